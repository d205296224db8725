// 项目特征输入 over an editor's sheet and its view: it steps among the bill items of one level and
// puts the bill it shows at the top of the sheet, writes nothing by stepping, runs its row tools
// into the row, writes the long form until 只提取描述内容 is picked and fits the name column after
// the long form only; the item pane's bill panel fits it after either form and steps the same way.
// What a bill row is, for the name cell's button and the pane alike.
#include "ItemPaneFixture.h"

#include "editor/iteminfo/BillPanel.h"
#include "editor/iteminfo/BillRowTarget.h"
#include "editor/iteminfo/frmEdit_TZ.h"
#include "libraries/data/BillCharacteristics.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "storage/modMDI.h"

#include <QApplication>
#include <QWidget>

namespace panetest {
namespace {

namespace tz = billlib::tzcol;

// An editor window as the dialog finds it: slot 1's window, showing its sub-item sheet.
class WidgetEditor : public QWidget, public iteminfo::ItemPaneEditor {
public:
    explicit WidgetEditor(UnitWorkPages& pages) : m_pages(pages)
    {
        setProperty(modMDI::kTagProperty, QStringLiteral("1"));
        resize(900, 400);
        m_view = new grid::GridWidget(&pages.vsfEdit(EditorGrid::SubItems), this);
        m_view->setGeometry(0, 0, 900, 400);
    }
    bool isLoaded() const override { return true; }
    UnitWorkPages& pages() override { return m_pages; }
    PrjWindowInfo& slotRecord() override { return m_pages.slot(); }
    int Tab() const override { return 1; }
    qint32 Get_mlQDType() const override { return 2; }
    void TotalCurrentPrice(grid::GridModel&, int) override {}
    int GetHZKind() override { return 1; }
    bool FillDeInfo(const QString&, qint32, double&) override { return false; }
    grid::GridWidget* gridView(int index) const override { return index == EditorGrid::SubItems ? m_view : nullptr; }

private:
    UnitWorkPages& m_pages;
    grid::GridWidget* m_view = nullptr;
};

class CharacteristicsDialogTest : public ItemPaneFixture {
protected:
    void SetUp() override
    {
        ItemPaneFixture::SetUp();
        for (const char* twin : {"", "_2"}) {
            const QString t = QString::fromLatin1(twin);
            mainConn.execute("CREATE TABLE IF NOT EXISTS Bill" + t +
                             " (ID INTEGER PRIMARY KEY, Code TEXT, BeWrite TEXT COLLATE NOCASE, Ruler TEXT)");
            mainConn.execute("CREATE TABLE IF NOT EXISTS BillWrite" + t +
                             " (ID INTEGER PRIMARY KEY, BeWrite TEXT COLLATE NOCASE, bak INTEGER)");
            mainConn.execute("CREATE TABLE IF NOT EXISTS BillWriteValue" + t +
                             " (ID INTEGER PRIMARY KEY AUTOINCREMENT, BeID INTEGER, Name TEXT COLLATE NOCASE)");
        }
        useMode(kBillPricing);
        editorWindow = std::make_unique<WidgetEditor>(*pages);
        EditWindows.reset();
        EditWindows.grow();
        EditWindows.set(1, editorWindow.get());

        // Three bill items of level 0, each with norms under it; the last has neither a text nor a
        // library item (and an empty kind), and many norms, so that each bill can stand at the top.
        grid::GridModel& s = fb();
        s.setRows(1);
        s.setRows(kRows);
        for (int r = 1; r < kRows; ++r)
            sheetRow(r, SheetLevel::Norm, "", "1-1-1", "人工挖土方", "1", "");
        sheetRow(kFirst, SheetLevel::Bill, "1", "010101001001", "平整场地", "0", "土壤类别:三类土$弃土运距:$");
        sheetRow(kSecond, SheetLevel::Bill, "2", "010101002001", "挖一般土方", "0", "挖土深度:2m$");
        sheetRow(kThird, SheetLevel::Bill, "3", "999999999001", "无库清单", "", "");
        editorWindow->show();
        QApplication::processEvents();
        view()->setTopRow(1);
    }
    void TearDown() override
    {
        EditWindows.reset();
        editorWindow.reset();
        ItemPaneFixture::TearDown();
    }

    void sheetRow(int r, int level, const char* seq, const char* code, const char* name, const char* kind,
                  const char* features)
    {
        grid::GridModel& s = fb();
        s.setNode(r, true);
        s.setOutlineLevel(r, level);
        s.setText(r, S::Level, QString::number(level));
        s.setText(r, S::Sequence, QString::fromUtf8(seq));
        s.setText(r, S::Code, QString::fromUtf8(code));
        s.setText(r, S::Name, QString::fromUtf8(name));
        s.setText(r, S::RowKind, QString::fromUtf8(kind));
        s.setText(r, S::Features, QString::fromUtf8(features));
    }

    grid::GridWidget* view() const { return editorWindow->gridView(EditorGrid::SubItems); }

    std::unique_ptr<frmEdit_TZ> openDialog(int row)
    {
        fb().setCurrentCell(row, S::Name);
        auto dialog = std::make_unique<frmEdit_TZ>(editorWindow.get());
        dialog->setGetBillRow(row);
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }

    static QStringList shown(grid::GridModel& g)
    {
        QStringList rows;
        for (int r = 1; r < g.rows(); ++r)
            rows << g.text(r, tz::kCharacteristic) + u'=' + g.text(r, tz::kDescription);
        return rows;
    }

    // A description typed into the grid and the cell left.
    static void type(grid::GridWidget* grid, grid::GridModel& g, int row, const QString& text)
    {
        g.setCurrentCell(row, tz::kDescription);
        g.setText(row, tz::kDescription, text);
        emit grid->afterEdit(row, tz::kDescription);
    }

    static constexpr int kFirst = 1, kSecond = 4, kThird = 8, kRows = 120;
    std::unique_ptr<WidgetEditor> editorWindow;
};

TEST_F(CharacteristicsDialogTest, StepsAmongTheBillsOfItsLevelWithEachAtTheTopAndWritesNothing)
{
    ui::RecordingResponder boxes;
    const std::unique_ptr<frmEdit_TZ> dialog = openDialog(kFirst);
    grid::GridModel& g = dialog->vsfTZ();
    EXPECT_EQ(shown(g), QStringList({"土壤类别=三类土", "弃土运距=", "="}));
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.col(), tz::kDescription);
    EXPECT_EQ(dialog->bars()->caption(QStringLiteral("Code")).toStdString(), "1:[010101001001]");
    const QString firstName = fb().text(kFirst, S::Name);

    struct Step {
        const char* key;
        int row;  // GetBillRow, the sheet's current and top row after it
        QStringList rows;
        const char* status;
    };
    const std::vector<Step> steps = {
        {"DownBill", kSecond, {"挖土深度=2m", "="}, "2:[010101002001]"},
        // neither text nor library item: exactly one empty data row
        {"DownBill", kThird, {"="}, "3:[999999999001]"},
        {"DownBill", kThird, {"="}, "3:[999999999001]"},  // the last of its level: stays
        {"UpBill", kSecond, {"挖土深度=2m", "="}, "2:[010101002001]"},
        {"UpBill", kFirst, {"土壤类别=三类土", "弃土运距=", "="}, "1:[010101001001]"},
        {"UpBill", kFirst, {"土壤类别=三类土", "弃土运距=", "="}, "1:[010101001001]"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.key) + " to " + std::to_string(s.row));
        dialog->onToolClick(QString::fromLatin1(s.key));
        QApplication::processEvents();
        EXPECT_EQ(dialog->GetBillRow(), s.row);
        EXPECT_EQ(fb().row(), s.row);
        EXPECT_EQ(view()->topRow(), s.row);
        EXPECT_EQ(shown(g), s.rows);
        EXPECT_EQ(dialog->bars()->caption(QStringLiteral("Code")).toStdString(), s.status);
    }
    EXPECT_EQ(fb().text(kFirst, S::Name), firstName);
    EXPECT_EQ(fb().text(kFirst, S::Features).toStdString(), "土壤类别:三类土$弃土运距:$");
    EXPECT_EQ(fb().text(kThird, S::Name).toStdString(), "无库清单");
    EXPECT_EQ(fb().text(kThird, S::Features), QString());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
}

// The long form is written at first and fits the name column; 只提取描述内容 writes the short form
// without fitting. A description typed on a bill without text or library item writes the row.
TEST_F(CharacteristicsDialogTest, WritesTheLongFormUntilTheShortIsPickedAndFitsTheNameColumnAfterTheLongOnly)
{
    ui::RecordingResponder boxes;
    const std::unique_ptr<frmEdit_TZ> dialog = openDialog(kFirst);
    grid::GridModel& g = dialog->vsfTZ();
    EXPECT_TRUE(dialog->bars()->isChecked(QStringLiteral("PutKind2")));
    fb().setColWidth(S::Name, 300);
    type(dialog->view(), g, 2, QStringLiteral("5km以内，运输距离较长的一段说明文字"));
    EXPECT_EQ(fb().text(kFirst, S::Name).toStdString(),
              "平整场地\r\n1.土壤类别:三类土\r\n2.弃土运距:5km以内，运输距离较长的一段说明文字\r\n");
    EXPECT_EQ(fb().text(kFirst, S::Features).toStdString(),
              "土壤类别:三类土$弃土运距:5km以内，运输距离较长的一段说明文字$");
    EXPECT_GT(fb().colWidth(S::Name), 300);
    EXPECT_EQ(pages->slot().NeedSave, -1);

    dialog->onToolClick(QStringLiteral("PutKind1"));
    EXPECT_TRUE(dialog->bars()->isChecked(QStringLiteral("PutKind1")));
    EXPECT_FALSE(dialog->bars()->isChecked(QStringLiteral("PutKind2")));
    fb().setColWidth(S::Name, 300);
    type(dialog->view(), g, 1, QStringLiteral("四类土"));
    EXPECT_EQ(fb().text(kFirst, S::Name).toStdString(), "平整场地;四类土,5km以内，运输距离较长的一段说明文字");
    EXPECT_EQ(fb().colWidth(S::Name), 300);

    // a bill with neither text nor library item: typing there still writes the row
    dialog->onToolClick(QStringLiteral("DownBill"));
    dialog->onToolClick(QStringLiteral("DownBill"));
    ASSERT_EQ(dialog->GetBillRow(), kThird);
    g.setText(1, tz::kCharacteristic, QStringLiteral("材质"));
    type(dialog->view(), g, 1, QStringLiteral("钢"));
    EXPECT_EQ(fb().text(kThird, S::Name).toStdString(), "无库清单;钢");
    EXPECT_EQ(fb().text(kThird, S::Features).toStdString(), "材质:钢$");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
}

// Add and insert change only the grid; a deletion and a paste write the rows left into the bill;
// a paste with nothing copied says so and changes nothing.
TEST_F(CharacteristicsDialogTest, RowToolsWriteTheRowsLeftIntoTheBill)
{
    ui::RecordingResponder boxes;
    const std::unique_ptr<frmEdit_TZ> dialog = openDialog(kFirst);
    grid::GridModel& g = dialog->vsfTZ();
    type(dialog->view(), g, 2, QStringLiteral("1km"));
    const QString written = fb().text(kFirst, S::Features);
    ASSERT_EQ(written.toStdString(), "土壤类别:三类土$弃土运距:1km$");

    g.setCurrentCell(1, tz::kDescription);
    dialog->onToolClick(QStringLiteral("AddOneRow"));
    dialog->onToolClick(QStringLiteral("InertOneRow"));
    EXPECT_EQ(g.rows(), 6);
    EXPECT_EQ(fb().text(kFirst, S::Features), written);

    int soil = -1;
    for (int r = 1; r < g.rows(); ++r)
        if (g.text(r, tz::kCharacteristic) == QStringLiteral("土壤类别"))
            soil = r;
    ASSERT_GT(soil, 0);
    g.setCurrentCell(soil, tz::kDescription);
    dialog->onToolClick(QStringLiteral("DelOneRow"));
    EXPECT_EQ(g.rows(), 5);
    EXPECT_EQ(fb().text(kFirst, S::Features).toStdString(), "弃土运距:1km$");
    EXPECT_EQ(fb().text(kFirst, S::Name).toStdString(), "平整场地\r\n1.弃土运距:1km\r\n");

    // copied here, pasted into the next bill: its rows and its row rewritten
    const QStringList copied = shown(g);
    dialog->onToolClick(QStringLiteral("CopyTZ"));
    dialog->onToolClick(QStringLiteral("DownBill"));
    ASSERT_EQ(dialog->GetBillRow(), kSecond);
    dialog->onToolClick(QStringLiteral("PasteTZ"));
    EXPECT_EQ(shown(g), copied);
    EXPECT_EQ(fb().text(kSecond, S::Name).toStdString(), "挖一般土方\r\n1.弃土运距:1km\r\n");
    EXPECT_EQ(fb().text(kSecond, S::Features).toStdString(), "弃土运距:1km$");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();

    billlib::TZClipboard().clear();
    const QString before = fb().text(kSecond, S::Features);
    dialog->onToolClick(QStringLiteral("PasteTZ"));
    EXPECT_EQ(boxes.texts(), QStringList({billlib::kTZNothingCopiedMessage}));
    EXPECT_EQ(fb().text(kSecond, S::Features), before);
}

// The pane fits the name column after the short form too, and its stepping puts the bill at the
// top of the sheet as the dialog's does.
TEST_F(CharacteristicsDialogTest, ThePaneFitsTheNameColumnAfterEitherFormAndStepsTheSheet)
{
    ui::RecordingResponder boxes;
    iteminfo::BillPanel panel;
    panel.bind(editorWindow.get());
    panel.setQDType(2);
    fb().setCurrentCell(kFirst, S::Name);
    panel.LoadTZ();
    grid::GridModel& g = panel.vsfTZ();
    ASSERT_EQ(shown(g), QStringList({"土壤类别=三类土", "弃土运距=", "="}));
    EXPECT_TRUE(panel.bars()->isChecked(QStringLiteral("PutKind1")));
    fb().setColWidth(S::Name, 300);
    type(panel.view(), g, 2, QStringLiteral("5km以内，运输距离较长的一段说明文字"));
    EXPECT_EQ(fb().text(kFirst, S::Name).toStdString(), "平整场地;三类土,5km以内，运输距离较长的一段说明文字");
    EXPECT_GT(fb().colWidth(S::Name), 300);

    panel.onToolClick(QStringLiteral("DownBill"));
    QApplication::processEvents();
    EXPECT_EQ(fb().row(), kSecond);
    EXPECT_EQ(view()->topRow(), kSecond);
    EXPECT_EQ(shown(g), QStringList({"挖土深度=2m", "="}));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
}

// A bill row is one whose kind cell reads as the number 0: an empty cell or one without a number
// included, a fraction or a number too large for a kind not. The name cell's button asks the same.
TEST_F(CharacteristicsDialogTest, ABillRowIsOneWhoseKindReadsAsZero)
{
    const std::vector<std::pair<const char*, bool>> cases = {
        {"0", true},    {"", true},  {" 0", true}, {"abc", true}, {"0.5", false},
        {"1", false},   {"6", false}, {"-1", false}, {"1e30", false}, {"99999999999", false}};
    for (const auto& [kind, bill] : cases) {
        fb().setText(kSecond, S::RowKind, QString::fromLatin1(kind));
        EXPECT_EQ(iteminfo::IsBillSheetRow(fb(), kSecond), bill) << "kind \"" << kind << "\"";
    }
}

}  // namespace
}  // namespace panetest

namespace panetest {
namespace {

// The outline's own definition of a sibling: the same level and the same enclosing node.
int siblingByDefinition(const grid::GridModel& g, int row, bool next)
{
    const int level = g.outlineLevel(row);
    const int parent = g.outlineParent(row);
    for (int r = row + (next ? 1 : -1); r >= 1 && r < g.rows(); r += next ? 1 : -1) {
        if (g.outlineLevel(r) == level && g.outlineParent(r) == parent)
            return r;
        if (r == parent)
            return -1;
    }
    return -1;
}

// Stepping finds the rows the outline's definition gives, from every row and both ways, on a
// sheet of nodes of several levels and rows that are not nodes, without walking to its top.
TEST(BillSiblings, StepsToTheRowsOfTheSameLevelUnderTheSameParent)
{
    grid::GridModel g;
    g.setCols(S::Count);
    // (node, level) per row from 1; row 0 the header
    const std::vector<std::pair<bool, int>> rows = {
        {true, 0}, {true, 1}, {false, 1}, {true, 2}, {false, 0}, {true, 1}, {true, 0}, {false, 0},
        {true, 1}, {true, 1}, {false, 2}, {true, 0}, {true, 2}, {true, 1}, {false, 1}, {true, 0},
        {false, 0}, {false, 1}, {true, 1}, {true, 0}};
    g.setRows(int(rows.size()) + 1);
    for (int r = 1; r < g.rows(); ++r) {
        g.setNode(r, rows[size_t(r - 1)].first);
        g.setOutlineLevel(r, rows[size_t(r - 1)].second);
    }
    for (int r = 1; r < g.rows(); ++r)
        for (const bool next : {true, false})
            EXPECT_EQ(iteminfo::SiblingBillRow(g, r, next), siblingByDefinition(g, r, next))
                << "row " << r << (next ? " down" : " up");
}

}  // namespace
}  // namespace panetest
