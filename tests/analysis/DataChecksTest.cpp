// The self-check and the same-code comparison: findings per page and problem as tables of cases,
// the like-item key per pricing mode and level, the price tolerance at its bound, where each
// finding leads; the two windows bound to their editor (locating, an out-of-date list, re-running,
// closing with the editor, the workbook), and road tests with keys, double clicks and a real box.
#include "AnalysisFixture.h"
#include "common/WindowFit.h"

#include "analysis/checks/DataCheckWindows.h"
#include "analysis/checks/DataChecks.h"
#include "analysis/export/PuttoExcel.h"
#include "platform/grid/GridWidget.h"
#include "platform/office/XlsxReader.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/AppFolders.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace antest;
namespace K = analysis::checks;
namespace R = analysis::checks::ResultColumns;

namespace {

const QColor kRed(255, 0, 0);

void sheetLine(grid::GridModel& s, const char* level, const char* code, const char* name, const char* unit,
               const char* quantity, const char* price)
{
    addRow(s, {QString::fromLatin1(level), "", QString::fromUtf8(code), QString::fromUtf8(name), QString::fromUtf8(unit),
               QString::fromLatin1(quantity), "", "", "", "", "", "", "", "", "", QString::fromLatin1(price), ""});
}

void materialLine(grid::GridModel& m, const char* code, const char* unit, const char* quantity, const char* price)
{
    const int r = m.rows();
    m.setRows(r + 1);
    m.setText(r, G::Code, QString::fromLatin1(code));
    m.setText(r, G::Name, QStringLiteral("材料"));
    m.setText(r, G::Unit, QString::fromUtf8(unit));
    m.setText(r, G::Quantity, QString::fromLatin1(quantity));
    m.setText(r, G::TaxIncludedPrice, QString::fromLatin1(price));
}

// The findings as "group|row code unit quantity price page" lines, red cells in brackets.
QStringList lines(const grid::GridModel& t)
{
    QStringList out;
    for (int r = 1; r < t.rows(); ++r) {
        if (t.outlineLevel(r) == 0) {
            out << QStringLiteral("#") + t.text(r, R::Line);
            continue;
        }
        QStringList cells;
        for (int c = R::Line; c <= R::Page; ++c) {
            const QString text = t.text(r, c);
            cells << (t.cellForeColor(r, c) == kRed ? QStringLiteral("[%1]").arg(text) : text);
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

TEST(DataChecks, SelfCheckFindingsPerPageAndProblem)
{
    grid::GridModel sub = emptySheet();
    sheetLine(sub, "0", "010101001001", "挖土", "m3", "10", "25");    // 1: fine
    sheetLine(sub, "1", "1-1-1", "人工挖土", "m3", "0", "125.5");   // 2: quantity 0
    sheetLine(sub, "1", "", "说明", "", "0", "");                  // 3: no code, never listed
    sheetLine(sub, "1", "1-1-2", "运土", " ", "1", "3");            // 4: a blank unit is a unit
    sheetLine(sub, "1", "1-1-3", "运土", "m3", "0.0001", "3");      // 5: small but not zero
    sheetLine(sub, "1", "1-1-4", "回填", "", "abc", "-2");          // 6: no unit, quantity not a number
    sheetLine(sub, "0", " ", "空白编码", "m3", "1", "");             // 7: a code of blanks is examined
    grid::GridModel measures = emptySheet();                      // header only: its group alone
    grid::GridModel mat = emptyMaterials();
    materialLine(mat, "5", "t", "0", "");                         // 1: quantity 0, no price
    materialLine(mat, "6", "t", "2", "3.5");                      // 2: fine
    grid::GridModel t;
    K::InitVsfData(t, K::CheckKind::SelfCheck);
    EXPECT_EQ(t.text(0, R::Unit), QStringLiteral("单位问题"));
    EXPECT_EQ(t.colWidth(R::Page), 0);
    K::CheckGCData({&sub, &measures, &mat}, t);
    EXPECT_EQ(lines(t), (QStringList{QStringLiteral("#分部分项"),
                                     QStringLiteral("2|1-1-1|人工挖土||[数量为空]||2"),
                                     QStringLiteral("6|1-1-4|回填|[单位为空]|[数量为空]||2"),
                                     QStringLiteral("7| |空白编码|||[单价为空]|2"),
                                     QStringLiteral("#措施项目"),
                                     QStringLiteral("#材机汇总"),
                                     QStringLiteral("1|5|材料||[数量为空]|[单价为空]|5")}));
    EXPECT_EQ(t.outlineLevel(2), 1);
    EXPECT_TRUE(t.isNode(2));

    // Nothing to find: the three group rows alone; a page the unit work has not still has its group.
    grid::GridModel fine = emptySheet();
    sheetLine(fine, "0", "A", "a", "m", "1", "1");
    K::InitVsfData(t, K::CheckKind::SelfCheck);
    K::CheckGCData({&fine, nullptr, &fine}, t);
    EXPECT_EQ(lines(t), (QStringList{QStringLiteral("#分部分项"), QStringLiteral("#措施项目"), QStringLiteral("#材机汇总")}));
}

struct LikeCase {
    const char* current;
    double currentLevel;
    const char* code;
    double level;
    int mode;
    bool like;
};

TEST(DataChecks, LikeItemsPerModeAndLevel)
{
    const LikeCase cases[] = {
        // bill mode, a bill item: same level, the code beginning with the first nine characters
        {"010101001001", 0, "010101001002", 0, 2, true},
        {"010101001001", 0, "010101002001", 0, 2, false},
        {"010101001001", 0, "X010101001001", 0, 2, false},  // containing them elsewhere is no match
        {"010101001001", 0, "010101001002", 1, 2, false},   // another level
        {"0101", 0, "010199", 0, 2, true},                  // a short code is the whole key
        {"", 0, "010101001001", 0, 2, true},                // an empty key: every coded row of the level
        {"", 0, "", 0, 2, false},                           // an empty code holds no key
        {"010101001001", -1, "010101001001X", -1, 2, true}, // below 0: the whole code
        {"010101001001", -1, "0101010010", -1, 2, false},
        // bill mode, a norm: the exact code, at any level
        {"1-1-1", 1, "1-1-1", 0, 2, true},
        {"1-1-1", 1, "1-1-10", 1, 2, false},
        {"1-1-1", 1, "1-1-1 ", 1, 2, false},                // no trimming
        // norm mode: the exact code, whatever the level
        {"010101001001", 0, "010101001002", 0, 1, false},
        {"1-1-1", 0, "1-1-1", 1, 1, true},
        {"a-1", 0, "A-1", 0, 1, false},                     // case-sensitive
    };
    for (const LikeCase& c : cases)
        EXPECT_EQ(K::isLikeItem(QString::fromLatin1(c.current), c.currentLevel, QString::fromLatin1(c.code), c.level, c.mode),
                  c.like)
            << c.current << " / " << c.code << " mode " << c.mode;
    EXPECT_FALSE(K::pricesDiffer(10.001, 10));
    EXPECT_FALSE(K::pricesDiffer(125.5, 125.501));
    EXPECT_TRUE(K::pricesDiffer(10.0011, 10));
    EXPECT_TRUE(K::pricesDiffer(0, 0.002));
}

grid::GridModel compareSheet()
{
    grid::GridModel s = emptySheet();
    sheetLine(s, "0", "010101001001", "挖土", "m3", "10", "25.00");  // 1
    sheetLine(s, "1", "1-1-1", "人工挖土", "m3", "10", "20.00");     // 2
    sheetLine(s, "0", "010101001002", "挖土", "m3", "5", "25.001");  // 3: within the tolerance
    sheetLine(s, "1", "1-1-1", "人工挖土", "m3", "5", "21.00");      // 4
    sheetLine(s, "0", "010101001003", "挖沟槽", "m3", "5", "26.00"); // 5
    sheetLine(s, "0", "010102001001", "挖土", "m3", "5", "25.00");   // 6: another kind
    sheetLine(s, "1", "1-1-1", "人工挖土方", "m3", "5", "");         // 7: no price
    return s;
}

TEST(DataChecks, ComparisonOfABillItemAndOfANorm)
{
    grid::GridModel s = compareSheet();
    grid::GridModel t;
    K::InitVsfData(t, K::CheckKind::Comparison);
    EXPECT_EQ(t.text(0, R::Unit), QStringLiteral("单位"));
    K::CompareDJ({&s, 1, 1, 2, false}, t);
    EXPECT_EQ(lines(t), (QStringList{QStringLiteral("#当前行"), QStringLiteral("1|010101001001|挖土|m3|10|25.00|"),
                                     QStringLiteral("#匹配行"), QStringLiteral("3|010101001002|挖土|m3|5|25.001|2"),
                                     QStringLiteral("5|010101001003|挖沟槽|m3|5|[26.00]|2")}));

    K::InitVsfData(t, K::CheckKind::Comparison);
    K::CompareDJ({&s, 2, 2, 2, false}, t);  // a norm on the measures tab: page 3
    EXPECT_EQ(lines(t), (QStringList{QStringLiteral("#当前行"), QStringLiteral("2|1-1-1|人工挖土|m3|10|20.00|"),
                                     QStringLiteral("#匹配行"), QStringLiteral("4|1-1-1|人工挖土|m3|5|[21.00]|3"),
                                     QStringLiteral("7|1-1-1|人工挖土方|m3|5|[]|3")}));

    // Only the same name, and no price marks then.
    K::InitVsfData(t, K::CheckKind::Comparison);
    K::CompareDJ({&s, 1, 2, 2, true}, t);
    EXPECT_EQ(lines(t), (QStringList{QStringLiteral("#当前行"), QStringLiteral("2|1-1-1|人工挖土|m3|10|20.00|"),
                                     QStringLiteral("#匹配行"), QStringLiteral("4|1-1-1|人工挖土|m3|5|21.00|2")}));

    // Norm mode: the bill item's exact code only.
    K::InitVsfData(t, K::CheckKind::Comparison);
    K::CompareDJ({&s, 1, 1, 1, false}, t);
    EXPECT_EQ(lines(t), (QStringList{QStringLiteral("#当前行"), QStringLiteral("1|010101001001|挖土|m3|10|25.00|"),
                                     QStringLiteral("#匹配行")}));

    // A sheet of its header row: the group row alone; the reports tab: the header row alone.
    grid::GridModel header = emptySheet();
    K::InitVsfData(t, K::CheckKind::Comparison);
    K::CompareDJ({&header, 1, 1, 2, false}, t);
    EXPECT_EQ(lines(t), QStringList{QStringLiteral("#当前行")});
    K::InitVsfData(t, K::CheckKind::Comparison);
    K::CompareDJ({nullptr, 6, 1, 2, false}, t);
    EXPECT_EQ(t.rows(), 1);
}

TEST(DataChecks, WhereAFindingLeads)
{
    grid::GridModel t;
    K::InitVsfData(t, K::CheckKind::SelfCheck);
    const auto row = [&](const char* line, const char* page) {
        const int r = t.rows();
        t.setRows(r + 1);
        t.setText(r, R::Line, QString::fromUtf8(line));
        t.setText(r, R::Page, QString::fromLatin1(page));
        return r;
    };
    struct Case {
        int row;
        bool leads;
        int tab, gridIndex, sheetRow, col;
    };
    const Case cases[] = {
        {0, false, 0, 0, 0, 0},
        {row("分部分项", ""), false, 0, 0, 0, 0},
        {row("12", ""), false, 0, 0, 0, 0},    // no page: the current row of the comparison
        {row("12", "2"), true, 1, EditorGrid::SubItems, 12, -1},
        {row("3", "3"), true, 2, EditorGrid::Measures, 3, -1},
        {row("7", "5"), true, 4, EditorGrid::Materials, 7, G::TaxIncludedPrice},
        {row("7", "4"), false, 0, 0, 0, 0},    // the other items cannot be located
        {row("0", "2"), false, 0, 0, 0, 0},
        {row("x", "2"), false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::optional<K::Location> at = K::findingLocation(t, c.row);
        ASSERT_EQ(at.has_value(), c.leads) << c.row;
        if (!at)
            continue;
        EXPECT_EQ(at->tab, c.tab);
        EXPECT_EQ(at->gridIndex, c.gridIndex);
        EXPECT_EQ(at->row, c.sheetRow);
        EXPECT_EQ(at->col, c.col);
    }
}

TEST(DataChecks, TheFourExportOptionSetsReadBack)
{
    QTemporaryDir dir;
    grid::GridModel g;
    g.setCols(30);
    g.setRows(3);
    for (int c = 0; c < 30; ++c) {
        g.setColWidth(c, 1000);
        g.setText(0, c, QStringLiteral("列%1").arg(c));
        g.setText(1, c, QStringLiteral("0123"));
        g.setText(2, c, QStringLiteral("12.5"));
    }
    g.setText(0, 2, QStringLiteral("编码"));
    g.setText(0, 4, QStringLiteral("项目编码  "));
    g.setColWidth(1, 0);  // the columns after it move left
    namespace X = analysis::exporting;
    struct Case {
        const char* name;
        X::PutOptions options;
        int codeColumn;     // sheet column of the column written as text (-1: all)
        QString first;      // header of sheet column A
        bool ruled;
    };
    const Case cases[] = {
        {"bill", X::billCodeOptions(), 3, QStringLiteral("列0"), true},
        {"keys", X::keyItemsOptions(), 2, QStringLiteral("编码"), false},
        {"resources", X::resourceAnalysisOptions(), -1, QStringLiteral("编码"), true},
        {"checks", X::dataCheckOptions(), 1, QStringLiteral("列0"), true},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".xlsx"));
        ASSERT_TRUE(X::PuttoExcel(g, path, c.options).ok) << c.name;
        office::XlsxReadSheet s;
        ASSERT_TRUE(office::readXlsxSheet(path, 0, s)) << c.name;
        EXPECT_EQ(s.text(0, 0), c.first) << c.name;
        const int columns = c.first == QStringLiteral("列0") ? 29 : 28;
        EXPECT_EQ(s.text(0, columns - 1), QStringLiteral("列29")) << c.name;  // letters past Z
        EXPECT_NEAR(s.characterWidth(columns - 1), 8, 0.2) << c.name;
        for (int k = 0; k < columns; ++k) {
            const bool text = c.codeColumn < 0 || k == c.codeColumn;
            EXPECT_EQ(s.isNumber.value(QPoint(k, 2)), !text) << c.name << " column " << k;
            EXPECT_EQ(s.text(1, k), QStringLiteral("0123")) << c.name;
            if (text)
                EXPECT_EQ(s.numberFormat.value(QPoint(k, 1)), QStringLiteral("@")) << c.name;
        }
        // Thin lines over the table and three rows past it, where the set draws them.
        const office::XlsxSheet sheet = X::putSheet(g, c.options);
        EXPECT_EQ(sheet.rows, c.ruled ? 6 : 3) << c.name;
        EXPECT_EQ(sheet.styles[sheet.cell(sheet.rows - 1, 0).style].border, c.ruled) << c.name;
    }
}

class CheckWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor = new FakeEditor;
        editor->subItems = compareSheet();
        editor->slot.PricingMode = 2;
        editor->windowObject = editorWindow;
        materialLine(editor->materials, "5", "t", "0", "3");
    }
    void TearDown() override { delete editorWindow; }
    ui::RecordingResponder boxes;
    QObject* editorWindow = new QObject;  // stands for the editor window
    FakeEditor* editor = nullptr;
};

TEST_F(CheckWindows, SelfCheckLocatesRerunsAndTellsAnOutOfDateList)
{
    auto* w = new frmEdit_GCCheck(editor);
    QPointer<frmEdit_GCCheck> guard(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("工程数据自检"));
    EXPECT_EQ(lines(w->table()), (QStringList{QStringLiteral("#分部分项"), QStringLiteral("7|1-1-1|人工挖土方|||[单价为空]|2"),
                                             QStringLiteral("#措施项目"), QStringLiteral("#材机汇总"),
                                             QStringLiteral("1|5|材料||[数量为空]||5")}));
    // The materials finding: tab 4, its row and the tax-included price.
    w->Locate(5);
    EXPECT_EQ(editor->tab, 4);
    EXPECT_EQ(editor->materials.row(), 1);
    EXPECT_EQ(editor->materials.col(), G::TaxIncludedPrice);
    // Group rows lead nowhere.
    w->Locate(1);
    EXPECT_EQ(editor->tabSwitches, 1);
    // Rows deleted since the run: the editor stays on its row, the list offers a new run.
    editor->subItems.setCurrentCell(3, C::Code);
    editor->subItems.setRows(5);
    boxes.queueAnswers({ui::Answer::No});
    w->Locate(2);
    EXPECT_EQ(editor->tab, 1);
    EXPECT_EQ(editor->subItems.row(), 3);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("重新自检"))) << boxes.lastText().toStdString();
    EXPECT_EQ(w->table().rows(), 6);  // No: the list stays
    // A fix, then Yes: the new run lists fewer.
    editor->materials.setText(1, G::Quantity, QStringLiteral("2"));
    boxes.queueAnswers({ui::Answer::Yes});
    w->Locate(2);
    EXPECT_EQ(lines(w->table()), (QStringList{QStringLiteral("#分部分项"), QStringLiteral("#措施项目"), QStringLiteral("#材机汇总")}));
    // The window closes with its editor.
    w->show();
    delete editorWindow;  // the editor window goes
    editorWindow = nullptr;
    editor = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(CheckWindows, ComparisonRunsOnTheCurrentRowAndExports)
{
    const QString savedExcel = modStart::AppFolders.Excel;
    QTemporaryDir dir;
    modStart::AppFolders.Excel = dir.path();
    ui::RecordingFileDialogResponder files;
    sys::RecordingUrlOpener opened;
    editor->subItems.setCurrentCell(2, C::Code);
    frmEdit_GCDJBD w(editor);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("同类项单价对比"));
    EXPECT_FALSE(w.chkMC->isChecked());
    ASSERT_EQ(w.table().rows(), 6);
    EXPECT_EQ(w.table().text(4, R::Line), QStringLiteral("4"));
    // The name box restricts the list on the next run.
    w.chkMC->setChecked(true);
    QTest::mouseClick(w.cmdCheck, Qt::LeftButton);
    EXPECT_EQ(w.table().rows(), 5);
    // A double click on the current row's line changes nothing; on a match it locates.
    w.Locate(2);
    EXPECT_EQ(editor->tabSwitches, 0);
    w.Locate(4);
    EXPECT_EQ(editor->subItems.row(), 4);
    // The reports tab: the header row only, no failure.
    editor->tab = 6;
    w.Rerun();
    EXPECT_EQ(w.table().rows(), 1);
    editor->tab = 1;
    w.Rerun();
    const QString proposal = dir.filePath(QStringLiteral("同类项单价对比.xlsx"));
    files.queueAnswer(proposal);
    QTest::mouseClick(w.cmdExcel, Qt::LeftButton);
    office::XlsxReadSheet s;
    ASSERT_TRUE(office::readXlsxSheet(proposal, 0, s));
    EXPECT_EQ(s.text(0, 2), QStringLiteral("编码"));
    EXPECT_EQ(s.text(0, 6), QStringLiteral("单价问题"));
    EXPECT_EQ(s.text(0, 7), QString());  // the page column is not written
    EXPECT_EQ(s.numberFormat.value(QPoint(2, 2)), QStringLiteral("@"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    modStart::AppFolders.Excel = savedExcel;
}

// The middle of a result row on screen.
QPoint rowCentre(grid::GridWidget* view, int row)
{
    const QModelIndex index = view->model()->index(row - view->grid()->fixedRows(), R::Name);
    return view->visualRect(index).center();
}

// Road test: the self-check shown beside the editor; a finding double-clicked leads the editor to
// it; rows deleted meanwhile: the double click brings up the real box, answered Yes by a timer,
// and the list is renewed; 关闭 pressed with the space key closes the window.
TEST_F(CheckWindows, RoadTestDoubleClicksKeysAndARealBox)
{
    auto* w = new frmEdit_GCCheck(editor);
    QPointer<frmEdit_GCCheck> guard(w);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Opened at a size that shows every column of the findings.
    EXPECT_TRUE(ColumnsFit(*w->vsfData));
    QTest::mouseClick(w->vsfData->viewport(), Qt::LeftButton, {}, rowCentre(w->vsfData, 2));
    QTest::mouseDClick(w->vsfData->viewport(), Qt::LeftButton, {}, rowCentre(w->vsfData, 2));
    EXPECT_EQ(editor->tab, 1);
    EXPECT_EQ(editor->subItems.row(), 7);

    editor->subItems.setRows(3);
    QString seen;
    {
        BoxCloser closer(QMessageBox::Yes);
        QTest::mouseDClick(w->vsfData->viewport(), Qt::LeftButton, {}, rowCentre(w->vsfData, 2));
        seen = closer.seen;
    }
    EXPECT_TRUE(seen.contains(QStringLiteral("第7行已不存在"))) << seen.toStdString();
    EXPECT_EQ(lines(w->table()), (QStringList{QStringLiteral("#分部分项"), QStringLiteral("#措施项目"), QStringLiteral("#材机汇总"),
                                             QStringLiteral("1|5|材料||[数量为空]||5")}));
    pressSpace(w->cmdClose);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

}  // namespace
