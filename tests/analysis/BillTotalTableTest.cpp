// The bill total-price table on a small sheet (rows under the bill items removed, the six
// amounts, block and running sums, empty quantities) and its workbook read back; the window
// built from its editor's sheet.
#include "AnalysisFixture.h"

#include "analysis/export/PuttoExcel.h"
#include "analysis/tables/BillTotalTable.h"
#include "analysis/tables/frmEdit_CreatQDHJB.h"
#include "platform/office/XlsxReader.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "platform/system/DesktopOpen.h"
#include "startup/AppFolders.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace antest;
namespace T = analysis::tables;

namespace {

// Sheet rows: 0 header, 1 to 4 the first block (two bill items, with a norm and a main material
// under the first), 5 and 6 subtotals, 7 a bill item, 8 a subtotal, 9 the total. The tests' row
// numbers depend on this order.
grid::GridModel billSheet()
{
    grid::GridModel s = emptySheet();
    s.setText(0, C::Code, QStringLiteral("项目编码"));
    // Every bill item gets the composite material price 1.005, which a double holds slightly too
    // low, so the half-cent case depends on how the product is rounded.
    const auto bill = [&](const char* code, const char* q, const char* price, const char* labour) {
        addRow(s, {"0", "", QString::fromLatin1(code), QStringLiteral("项"), "m3", QString::fromLatin1(q), "", "", "", "",
                   QString::fromLatin1(labour), "1.005", "", "", "", QString::fromLatin1(price), ""});
    };
    // The value goes into RecordId: -2 for a subtotal, -5 for the total. The 9s are stale prices
    // that must not reach the table.
    const auto marker = [&](int value) {
        addRow(s, {"0", "", "", value == -2 ? QStringLiteral("  小    计") : QStringLiteral("  合    计"), "", "", "", "", "", "",
                   "9", "9", "", "", "", "9", QString::number(value)});
    };
    bill("010101001001", "3", "10.00", "2.00");   // 1
    addRow(s, {"1", "1", "1-1", QStringLiteral("定额"), "m3", "3", "", "", "", "", "", "", "", "", "", "", ""});
    addRow(s, {"2", "5", QStringLiteral("主材-1"), QStringLiteral("主材"), "t", "1", "", "", "", "", "", "", "", "", "", "", ""});
    bill("010101002001", "", "5.00", "1.00");     // empty quantity
    marker(-2);
    marker(-2);                                  // a second subtotal shows zeros
    bill("010101003001", "2", "7.50", "0.50");
    marker(-2);
    marker(-5);
    return s;
}

TEST(BillTotalTable, RowsAmountsAndSums)
{
    grid::GridModel t;
    T::CreatQDHJB(billSheet(), t);
    // Ten sheet rows less the two at levels 1 and 2 leave eight, so the bill item in sheet row 7
    // becomes table row 5.
    ASSERT_EQ(t.rows(), 8);  // header, three bills, three subtotals, the total
    EXPECT_EQ(t.text(0, C::UnitPrice), QStringLiteral("综合单价"));
    EXPECT_EQ(t.text(0, C::CompositeAmount), QStringLiteral("合价"));
    EXPECT_EQ(t.text(1, C::CompositeAmount), QStringLiteral("30.00"));
    EXPECT_EQ(t.text(1, C::CompositeAmount + 1), QStringLiteral("6.00"));
    EXPECT_EQ(t.text(1, C::CompositeAmount + 2), QStringLiteral("3.02"));  // 3 x 1.005 = 3.015, half away
    // An empty quantity counts as zero: the amount reads 0.00 although the unit price is 5.00.
    EXPECT_EQ(t.text(2, C::CompositeAmount), QStringLiteral("0.00"));
    EXPECT_EQ(t.text(3, C::CompositeAmount), QStringLiteral("30.00"));
    EXPECT_EQ(t.text(3, C::UnitPrice), QString());
    // The block sum starts again after each subtotal, so the second one in a row has nothing to
    // add.
    EXPECT_EQ(t.text(4, C::CompositeAmount), QStringLiteral("0.00"));
    EXPECT_EQ(t.text(5, C::CompositeAmount), QStringLiteral("15.00"));
    EXPECT_EQ(t.text(6, C::CompositeAmount), QStringLiteral("15.00"));
    // 30.00 + 0.00 + 15.00; counting the subtotals as well would give 90.00.
    EXPECT_EQ(t.text(7, C::CompositeAmount), QStringLiteral("45.00"));  // every row above, not the sums
    EXPECT_EQ(t.text(7, C::CompositeAmount + 2), QStringLiteral("5.03"));  // 3.02 + 0 + 2.01
    EXPECT_EQ(t.colWidth(C::Amount), 0);
    EXPECT_EQ(t.colWidth(C::CompositeAmount), 1000);
    EXPECT_EQ(t.colWidth(C::UnitPrice), 900);
}

TEST(BillTotalTable, WorkbookKeepsTheCodeColumnAsText)
{
    grid::GridModel t;
    T::CreatQDHJB(billSheet(), t);
    // Columns of width 0 are left out of the workbook, so Code, Name and UnitPrice land in its
    // columns 0, 1 and 2.
    for (int c = 0; c < C::UnitPrice; ++c)
        if (c != C::Code && c != C::Name)
            t.setColWidth(c, 0);
    t.setColWidth(C::Code, 1200);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.xlsx"));
    ASSERT_TRUE(analysis::exporting::PuttoExcel(t, path, analysis::exporting::billCodeOptions()).ok);
    office::XlsxReadSheet s;
    ASSERT_TRUE(office::readXlsxSheet(path, 0, s));
    EXPECT_EQ(s.text(0, 0), QStringLiteral("项目编码"));
    // As a number the code would lose its leading zero.
    EXPECT_EQ(s.text(1, 0), QStringLiteral("010101001001"));
    // The point is (column, row), the reverse of text(row, column); "@" is Excel's text format.
    EXPECT_EQ(s.numberFormat.value(QPoint(0, 1)), QStringLiteral("@"));
    // 编码, 名称, then 综合单价, five parts, six amounts
    EXPECT_EQ(s.text(0, 2), QStringLiteral("综合单价"));
    EXPECT_TRUE(s.isNumber.value(QPoint(2, 1)));
    // 1200 twips at 0.008 characters each come to 9.6 characters.
    EXPECT_NEAR(s.characterWidth(0), 1200 * 0.008, 0.2);
    EXPECT_TRUE(s.wrap.isEmpty());
}

TEST(BillTotalTable, WindowBuildsFromItsEditorAndExports)
{
    QTemporaryDir dir;
    const QString saved = modStart::AppFolders.Excel;
    modStart::AppFolders.Excel = dir.path();
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    sys::RecordingUrlOpener opened;
    auto* e = new FakeEditor;
    // Filled before the window is made, because the table is expected right after construction,
    // with no button pressed.
    e->subItems = billSheet();
    frmEdit_CreatQDHJB w(e);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("生成清单合价表"));
    ASSERT_EQ(w.table().rows(), 8);
    const QString proposal = dir.filePath(QStringLiteral("清单合价表.xlsx"));
    // Queued before the click, since the save dialog asks for its answer while the click is being
    // handled.
    files.queueAnswer(proposal);
    QTest::mouseClick(w.cmdExcel, Qt::LeftButton);
    EXPECT_EQ(files.lastRequest().start, proposal);
    EXPECT_TRUE(QFile::exists(proposal));
    EXPECT_TRUE(boxes.texts().isEmpty());
    modStart::AppFolders.Excel = saved;
}

// Road test: the window run modally, closed by its 关闭 with the space key.
TEST(BillTotalTable, RoadTestCloseByKey)
{
    ui::RecordingResponder boxes;
    auto* e = new FakeEditor;
    e->subItems = billSheet();
    frmEdit_CreatQDHJB w(e);
    bool ran = false;
    // Posted before exec(), which blocks: the callback runs once the dialog's own event loop is
    // turning.
    QTimer::singleShot(0, &w, [&] {
        pressSpace(w.cmdClose);
        ran = true;
    });
    EXPECT_EQ(w.exec(), QDialog::Rejected);
    // Shows that the dialog ended through the key press and not before the callback ran.
    EXPECT_TRUE(ran);
    EXPECT_EQ(w.table().rows(), 8);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

}  // namespace
