// The item pane's bill panel over a real unit work's sheet: it fills from the row's library item
// of the unit work's edition, writes a typed description back into the row's name and column 48
// as one change, learns it into the same edition's values, and steps among the bill items.
#include "ItemPaneFixture.h"

#include "editor/iteminfo/BillPanel.h"
#include "libraries/data/BillCharacteristics.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"

#include <QTextEdit>

namespace panetest {
namespace {

// Both editions of the library tables are filled with different contents, and the panel is set to
// the second, so a read or write that goes to the wrong twin shows up in the results.
class BillPanelTest : public ItemPaneFixture {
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
        // Record 10 exists in both editions. In Bill_2 its BeWrite '5;6' names two BillWrite_2
        // records, giving 砖品种 and 基础类型; in Bill it is '1', giving 砖品种 alone.
        mainConn.executeScript(QStringLiteral(
            "INSERT INTO Bill (ID, Code, BeWrite, Ruler) VALUES (10, '010301001', '1', '按设计图示尺寸以体积计算');"
            "INSERT INTO BillWrite (ID, BeWrite) VALUES (1, '砖品种');"
            "INSERT INTO BillWriteValue (BeID, Name) VALUES (1, '标准砖');"
            "INSERT INTO Bill_2 (ID, Code, BeWrite, Ruler) VALUES (10, '010401001', '5;6', '按体积计算');"
            "INSERT INTO BillWrite_2 (ID, BeWrite) VALUES (5, '砖品种'), (6, '基础类型');"
            "INSERT INTO BillWriteValue_2 (BeID, Name) VALUES (5, '页岩砖');"));
        useMode(kBillPricing);
        panel = std::make_unique<iteminfo::BillPanel>();
        // Bound after useMode, so the panel meets a unit work that is already set up.
        panel->bind(fake.get());
        panel->setQDType(2);
    }
    void TearDown() override
    {
        // Goes before the base fixture takes down the editor it is bound to.
        panel.reset();
        ItemPaneFixture::TearDown();
    }

    // Appends a bill item and returns its row. The new row also becomes the current one, so a test
    // adding several has to select the one it wants.
    int billRow(const QString& name, long recordId, const QString& features = {})
    {
        grid::GridModel& s = fb();
        // Row 0 stays the header even when the grid is still empty.
        const int r = std::max(1, s.rows());
        s.setRows(r + 1);
        s.setText(r, S::Code, QStringLiteral("010401001001"));
        s.setText(r, S::Name, name);
        s.setText(r, S::RowKind, rowKindText(SheetRowKind::BillItem));
        s.setText(r, S::RecordId, QString::number(recordId));
        s.setText(r, S::Features, features);
        s.setText(r, S::Level, QStringLiteral("0"));
        s.setCurrentCell(r, S::Code);
        return r;
    }

    // Each data row as characteristic=description; a blank row reads as "=".
    QStringList shown() const
    {
        QStringList rows;
        const grid::GridModel& g = panel->vsfTZ();
        for (int r = 1; r < g.rows(); ++r)
            rows << g.text(r, 3) + u'=' + g.text(r, 4);
        return rows;
    }

    std::unique_ptr<iteminfo::BillPanel> panel;
};

TEST_F(BillPanelTest, ATypedDescriptionRewritesTheRowOnceAndIsOfferedNextTime)
{
    ui::RecordingResponder boxes;
    const int r = billRow(QStringLiteral("砖基础"), 10);
    panel->LoadTZ();
    panel->FillRule();
    // The row has no text of its own, so the names come from library item 10 with empty
    // descriptions.
    EXPECT_EQ(shown(), QStringList({"砖品种=", "基础类型="}));
    EXPECT_EQ(panel->rtRule()->toPlainText().toStdString(), "按体积计算");

    grid::GridModel& g = panel->vsfTZ();
    g.setText(1, 4, QStringLiteral("烧结砖:MU10"));
    // Setting the text from code is not an edit, so the signal is sent by hand to run the panel's
    // handler.
    emit panel->view()->afterEdit(1, 4);
    EXPECT_EQ(g.row(), 2);  // on to the next description
    EXPECT_EQ(fb().text(r, S::Name).toStdString(), "砖基础;烧结砖：MU10");
    // Column 48 joins name and description with ':' and closes each pair with '$'. The typed ':'
    // is stored as the full-width '：', so it can't be taken for that separator. Empty descriptions
    // are kept here but left out of the name.
    EXPECT_EQ(fb().text(r, S::Features).toStdString(), "砖品种:烧结砖：MU10$基础类型:$");
    EXPECT_EQ(pages->slot().NeedSave, -1);
    // learned into the 2013 edition, and the drop-down reads the same table
    EXPECT_EQ(billlib::TZValueList(mainConn, billlib::BillTablesOf(2), QStringLiteral("砖品种")).toStdString(),
              "|页岩砖|烧结砖：MU10|");
    grid::EditEvent start{1, 4, {}, false};
    // The drop-down list is built when editing starts, so it already offers the value just
    // learned.
    emit panel->view()->beforeEdit(&start);
    EXPECT_EQ(g.colComboList(4).toStdString(), "|页岩砖|烧结砖：MU10|");

    // the long form once picked
    panel->onToolClick(QStringLiteral("PutKind2"));
    EXPECT_TRUE(panel->bars()->isChecked(QStringLiteral("PutKind2")));
    EXPECT_FALSE(panel->bars()->isChecked(QStringLiteral("PutKind1")));
    emit panel->view()->afterEdit(1, 4);
    // The short ending is replaced, not added to: the name is built again from 砖基础, with the
    // filled descriptions numbered.
    EXPECT_EQ(fb().text(r, S::Name).toStdString(), "砖基础\r\n1.砖品种:烧结砖：MU10\r\n");

    // filled again from the row's own text
    panel->LoadTZ();
    // The row's own text now takes the place of the library's list. Filling from text leaves a
    // blank row at the end, which filling from the library did not.
    EXPECT_EQ(shown(), QStringList({"砖品种=烧结砖：MU10", "基础类型=", "="}));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(BillPanelTest, OtherRowsShowNothingAndPasteWithoutACopyIsRefused)
{
    ui::RecordingResponder boxes;
    // No library record has the number 999 and the row has no text, which leaves a single blank
    // row.
    billRow(QStringLiteral("砖基础"), 999);
    panel->LoadTZ();
    panel->FillRule();
    EXPECT_EQ(shown(), QStringList({"="}));
    EXPECT_TRUE(panel->rtRule()->toPlainText().isEmpty());

    const int n = normRow(1);
    panel->LoadTZ();
    EXPECT_TRUE(shown().isEmpty());
    // Loading a norm row must not write anything into it.
    EXPECT_EQ(fb().text(n, S::Features).toStdString(), "");

    // The clipboard is shared by the whole program, so a copy from another test could still be in
    // it.
    billlib::TZClipboard().clear();
    panel->onToolClick(QStringLiteral("PasteTZ"));
    EXPECT_EQ(boxes.texts(), QStringList({billlib::kTZNothingCopiedMessage}));
}

TEST_F(BillPanelTest, StepsToTheNextAndPreviousBillItem)
{
    const int first = billRow(QStringLiteral("砖基础"), 10);
    const int second = billRow(QStringLiteral("砖墙"), 10, QStringLiteral("墙厚:240$"));
    // Adding the second bill made it the current row; stepping down has to begin at the first.
    fb().setCurrentCell(first, S::Code);
    panel->LoadTZ();
    panel->onToolClick(QStringLiteral("DownBill"));
    EXPECT_EQ(fb().row(), second);
    // The row's own text wins over library item 10, which both bills share.
    EXPECT_EQ(shown(), QStringList({"墙厚=240", "="}));
    panel->onToolClick(QStringLiteral("DownBill"));  // the last one: stays
    EXPECT_EQ(fb().row(), second);
    panel->onToolClick(QStringLiteral("UpBill"));
    EXPECT_EQ(fb().row(), first);
    // Still filled from the library, which shows that stepping away and back wrote no text into
    // the row.
    EXPECT_EQ(shown(), QStringList({"砖品种=", "基础类型="}));
}

}  // namespace
}  // namespace panetest

#include "editor/iteminfo/frmEdit_TZModify.h"

namespace panetest {
namespace {

// The value editor over the 2013 edition: adds, inserts, deletes and orders values; OK stores
// them in order, Cancel stores nothing, and a failed OK keeps the dialog and the old list.
TEST_F(BillPanelTest, TheValueEditorReplacesTheListInTheOrderShown)
{
    ui::RecordingResponder boxes;
    const billlib::BillTables twin = billlib::BillTablesOf(2);
    // Queries the table on each call, so it shows what was stored and not what a dialog holds.
    const auto stored = [&](const char* name) {
        return billlib::TZValueList(mainConn, twin, QString::fromUtf8(name)).toStdString();
    };
    {
        frmEdit_TZModify dialog(mainConn, twin);
        dialog.setTZName(QStringLiteral("砖品种"));
        // 5 is the record of 砖品种 in the second edition; the first edition has it as 1.
        EXPECT_EQ(dialog.GetTZID(), 5);
        grid::GridModel& g = dialog.vsfTZ();
        ASSERT_EQ(g.rows(), 2);
        g.setCurrentCell(1, 2);
        dialog.cmdAdd();
        g.setText(2, 2, QStringLiteral("多孔砖"));
        dialog.cmdInsert();  // at row 2, the new value moving down
        g.setText(2, 2, QStringLiteral("空心砖"));
        // The blank row goes in below the current row 2, which pushes 多孔砖 from row 3 to row 4.
        dialog.cmdAdd();  // an empty row: dropped
        g.setCurrentCell(4, 2);  // 多孔砖 up above the empty row
        dialog.cmdUP();
        EXPECT_EQ(g.row(), 3);
        g.setCurrentCell(1, 2);
        dialog.cmdUP();  // the first: nothing
        // Swaps 页岩砖 with 空心砖. The rows are now 空心砖, 页岩砖, 多孔砖 and the blank one, which is the
        // stored order checked below.
        dialog.cmdDown();
        EXPECT_EQ(g.row(), 2);
        EXPECT_TRUE(dialog.cmdSure());
    }
    EXPECT_EQ(stored("砖品种"), "|空心砖|页岩砖|多孔砖|");
    {
        frmEdit_TZModify dialog(mainConn, twin);
        dialog.setTZName(QStringLiteral("砖品种"));
        // Row 1 is 空心砖 after the reordering; its deletion stays in the dialog because reject
        // stores nothing.
        dialog.vsfTZ().setCurrentCell(1, 2);
        dialog.cmdDel();
        dialog.reject();
    }
    EXPECT_EQ(stored("砖品种"), "|空心砖|页岩砖|多孔砖|");
    {
        // Makes the database refuse one particular value, so that storing fails after the dialog
        // has accepted the input.
        mainConn.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON BillWriteValue_2 WHEN NEW.Name = '坏' "
                                        "BEGIN SELECT RAISE(ABORT, '拒绝写入'); END"));
        frmEdit_TZModify dialog(mainConn, twin);
        dialog.setTZName(QStringLiteral("砖品种"));
        dialog.vsfTZ().setText(1, 2, QStringLiteral("坏"));
        EXPECT_FALSE(dialog.cmdSure());
        // The dialog was not closed as accepted, and the refused text is still in its grid to be
        // corrected.
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_EQ(boxes.texts().size(), 1);
        EXPECT_EQ(dialog.vsfTZ().text(1, 2).toStdString(), "坏");
    }
    // The whole old list is still there, so a failed replacement leaves no part of itself behind.
    EXPECT_EQ(stored("砖品种"), "|空心砖|页岩砖|多孔砖|");
    {
        // a characteristic the library does not hold: nothing is written anywhere
        frmEdit_TZModify dialog(mainConn, twin);
        dialog.setTZName(QStringLiteral("不在库中"));
        // 0 means the name has no record, so there is nothing to attach values to.
        EXPECT_EQ(dialog.GetTZID(), 0);
        dialog.cmdAdd();
        dialog.vsfTZ().setText(1, 2, QStringLiteral("x"));
        // Still counts as success and may close the dialog. The trigger above refuses 坏 alone, so
        // it is not what keeps x out of the table.
        EXPECT_TRUE(dialog.cmdSure());
        EXPECT_EQ(mainConn.query(QStringLiteral("SELECT COUNT(*) FROM BillWriteValue_2 WHERE Name = 'x'")).integer(0), 0);
    }
}

}  // namespace
}  // namespace panetest
