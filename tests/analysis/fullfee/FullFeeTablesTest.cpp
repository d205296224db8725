// The main window's full-fee tables (全费价模式): style one by bill item and by norm, style two, the
// workbooks, and the window over a fake editor (no editor, a tab that is no sheet).
#include "analysis/fullfee/FullFeeTables.h"
#include "analysis/fullfee/frmEdit_QFJ.h"

#include "../AnalysisFixture.h"
#include "FullFeeFixture.h"

#include "analysis/AnalysisOutput.h"
#include "platform/office/XlsxReader.h"

#include <QCheckBox>
#include <QPushButton>

using namespace analysis::fullfee;
using antest::addRow;
using antest::Row;
using fftest::feeGrid;
namespace S = SheetColumns;
namespace F = FullFeeColumns;

namespace {

// Two bill items with a norm row each, a subtotal and the total.
grid::GridModel billSheet()
{
    grid::GridModel s = antest::emptySheet();
    addRow(s, Row{.level = "0", .kind = "0", .code = "010101001001", .name = "挖土方", .quantity = "2", .cLabour = "10",
                  .cMaterial = "20", .cMachine = "5", .management = "3", .profit = "2", .unitPrice = "40"});
    s.setText(1, S::Sequence, QStringLiteral("1"));
    addRow(s, Row{.level = "1", .kind = "1", .code = "1-1-1", .name = "人工挖土", .unit = "10m3", .content = "0.1",
                  .cLabour = "100", .unitPrice = "400"});
    addRow(s, Row{.level = "0", .kind = "0", .code = "010101002001", .name = "回填土", .quantity = "1", .unitPrice = "0"});
    addRow(s, Row{.level = "0", .kind = "8", .name = "  小    计", .recordId = "-2"});
    addRow(s, Row{.level = "0", .kind = "8", .name = "  合    计", .recordId = "-5"});
    return s;
}

}  // namespace

TEST(WindowTables, StyleOneByBillItemTakesTheFeeRowsByTheirNames)
{
    const grid::GridModel sheet = billSheet();
    // 规费 in row 2 and 增值税 in row 3, not at the positions 6 and n - 1.
    const grid::GridModel fy = feeGrid({{"直接费", "", "A", "0", ""}, {"规费", "5%", "1", "1", ""}, {"增值税", "10%", "1+2", "1", ""},
                                      {"合计", "", "1+2+3", "0", ""}});
    const auto run = [&](bool measures, bool onlyBills) {
        return styleOneByBill(WindowBillInput{&sheet, &fy, measures, onlyBills});
    };
    RunResult r = run(false, false);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const grid::GridModel& g = r.table;
    EXPECT_EQ(g.text(1, F::Regulatory), QStringLiteral("2.00"));
    EXPECT_EQ(g.text(1, F::Vat), QStringLiteral("4.20"));
    EXPECT_EQ(g.text(1, F::FullPrice), QStringLiteral("46.2"));
    EXPECT_EQ(g.text(1, F::FullAmount), QStringLiteral("92.40"));
    EXPECT_EQ(g.text(1, 19), QStringLiteral("3"));  // the sheet's own parts stay
    EXPECT_EQ(g.text(3, F::FullPrice), QString());  // unit price 0: not priced
    EXPECT_EQ(g.text(4, F::FullAmount), QStringLiteral("92.40"));
    EXPECT_EQ(g.text(5, F::FullAmount), QStringLiteral("92.40"));
    EXPECT_EQ(g.text(4, 16), QString());
    EXPECT_EQ(g.rows(), 6);
    // On the measure sheet the unit price is base B: the fee sheet's A row gives nothing.
    r = run(true, false);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.table.text(1, F::FullPrice), QStringLiteral("0"));
    // 只显示清单: the norm rows left out.
    r = run(false, true);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.table.rows(), 5);
    EXPECT_EQ(r.table.text(2, S::Name), QStringLiteral("回填土"));
}

TEST(WindowTables, StyleTwoListsEveryBillItemsNormRowsAndItsSubtotal)
{
    const grid::GridModel fy = feeGrid({{"直接费", "", "A", "0", ""}, {"合计", "", "1", "0", ""}});
    const grid::GridModel sheet = billSheet();
    const RunResult r = styleOneByBill(WindowBillInput{&sheet, &fy, false, false});
    ASSERT_TRUE(r.ok);
    grid::GridModel two;
    CreatQFJ2(r.table, two);
    ASSERT_EQ(two.cols(), 16);
    EXPECT_EQ(two.text(1, 4), QStringLiteral("工作内容"));
    EXPECT_EQ(two.rowHeight(0), 0);
    ASSERT_EQ(two.rows(), 2 + 2 + 1);  // 挖土方's norm and subtotal, 回填土's subtotal
    EXPECT_EQ(two.text(2, 2), QStringLiteral("010101001001"));
    EXPECT_EQ(two.text(2, 4), QStringLiteral("人工挖土"));
    EXPECT_EQ(two.text(2, 5), QStringLiteral("1-1-1"));
    EXPECT_EQ(two.text(2, 7), QStringLiteral("0.1"));
    EXPECT_EQ(two.text(2, 8), QStringLiteral("100"));
    EXPECT_EQ(two.text(2, 15), QStringLiteral("40"));
    EXPECT_EQ(two.text(3, 4), QStringLiteral("      小计"));
    EXPECT_EQ(two.text(3, 8), QStringLiteral("10"));
    EXPECT_EQ(two.text(4, 3), QStringLiteral("回填土"));
    EXPECT_TRUE(two.mergeCol(15));
    // Built again: the same table, not a doubled one.
    grid::GridModel again;
    CreatQFJ2(r.table, again);
    EXPECT_TRUE(again == two);
}

TEST(WindowTables, StyleOneByNormShowsTheFeePartsPerUnitAndInBaseUnits)
{
    grid::GridModel sub = antest::emptySheet();
    sub.setText(0, S::MarketDifferenceModeCol, QStringLiteral("1"));
    addRow(sub, Row{.level = "0", .kind = "1", .code = "1-1-1", .name = "人工挖土", .unit = "100m2", .quantity = "2.5",
                    .unitPrice = "400"});
    sub.setText(1, S::RowSystem, QStringLiteral("1"));
    sub.setText(1, S::Amount, QStringLiteral("1000"));  // the row's amounts are its bases
    sub.setText(1, S::LabourAmount, QStringLiteral("300"));
    addRow(sub, Row{.level = "0", .kind = "1", .code = "1-1-2", .name = "措施", .unit = "m3", .quantity = "0", .unitPrice = "10"});
    sub.setText(2, S::RowSystem, QStringLiteral("1"));
    sub.setText(2, S::Amount, QStringLiteral("10"));
    sub.setText(2, S::MeasureFlag, QStringLiteral("1"));
    for (int i = 0; i < 2; ++i)
        addRow(sub, Row{.level = "0", .kind = "8", .name = "费用汇总", .recordId = "-10"});
    grid::GridModel total;
    total.setCols(4);
    total.setRows(2);
    total.setText(1, 1, QStringLiteral("1"));
    total.setText(1, 2, QStringLiteral("1"));
    ClassSheets sheets;
    // B the measure base, A the direct cost, E its labour, the total 110 % of A.
    ASSERT_TRUE(LoadFYinfo(feeGrid({{"措施费", "", "C", "0", "B"}, {"直接费", "", "A", "0", "AB"}, {"人工", "", "E", "0", "E"},
                                 {"其他", "", "E", "0", "E1"}, {"合计", "110%", "2", "1", ""}}),
                           QStringLiteral("FY1"), sheets.slot[1], nullptr));
    EXPECT_EQ(sheets.slot[1].partRows, (std::array<int, 5>{1, 2, 0, 3, 0}));
    NormRunInput in;
    in.subItems = &sub;
    in.totalFY = &total;
    in.sheets = &sheets;
    in.windowTable = true;
    RunResult r = CreatQFJByDE(in);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const grid::GridModel& g = r.table;
    EXPECT_EQ(g.text(1, 19), QStringLiteral("400.00"));  // A: 1000 / 2.5
    EXPECT_EQ(g.text(1, 21), QStringLiteral("120.00"));  // E: 300 / 2.5
    EXPECT_EQ(g.text(1, F::FullPrice), QStringLiteral("440.00"));
    EXPECT_EQ(g.text(1, F::FullAmount), QStringLiteral("1100.00"));
    EXPECT_EQ(g.text(0, 18), QStringLiteral("措施费"));
    // The measure row of quantity 0: its 措施费 empty, its amounts those of the whole row.
    EXPECT_EQ(g.text(2, 18), QString());
    EXPECT_EQ(g.text(2, F::FullAmount), QStringLiteral("0.00"));
    EXPECT_EQ(g.text(2, S::Sequence), QString());  // the window does not renumber
    EXPECT_EQ(g.text(3, S::Name), QStringLiteral("  合    计"));
    EXPECT_EQ(g.text(3, S::Amount), QStringLiteral("1010.00"));

    in.baseUnits = true;
    r = CreatQFJByDE(in);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.table.text(1, S::AuxText), QStringLiteral("m2"));
    EXPECT_EQ(r.table.text(1, S::BaseQuantity), QStringLiteral("250"));
    EXPECT_EQ(r.table.text(1, F::FullPrice), QStringLiteral("4.40"));
    EXPECT_EQ(r.table.text(1, F::FullAmount), QStringLiteral("1100.00"));
    EXPECT_EQ(r.table.text(2, S::AuxText), QStringLiteral("m3"));
    EXPECT_EQ(r.table.colWidth(S::Quantity), 0);
}

class WindowTablesDialog : public antest::WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        modStart::RecordAppFolders(dir.path());
    }
};

// The editor with the fee grid.
class FeeEditor : public antest::FakeEditor {
public:
    const grid::GridModel& grid(int index) const override { return index == EditorGrid::Fees ? fy : FakeEditor::grid(index); }
    grid::GridModel fy;
};

TEST_F(WindowTablesDialog, TheWindowBuildsBothStylesAndWritesTheirWorkbooks)
{
    auto* editor = new FeeEditor;
    editor->slot.PricingMode = kBillPricing;
    editor->slot.InfoText[5] = QStringLiteral("教学楼");
    editor->subItems = billSheet();
    editor->fy = feeGrid({{"直接费", "", "A", "0", ""}, {"合计", "", "1", "0", ""}});
    editor->tab = 5;
    frmEdit_QFJ w(editor);
    w.show();
    EXPECT_TRUE(w.check(QStringLiteral("chkNoDE"))->isVisibleTo(&w));
    EXPECT_FALSE(w.check(QStringLiteral("chkUnit"))->isVisibleTo(&w));
    // On the fee tab there is no sheet to take: told which tab to use.
    w.button(QStringLiteral("cmdCreat"))->click();
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("分部分项"))) << boxes.lastText().toStdString();
    editor->tab = 1;
    w.button(QStringLiteral("cmdCreat2"))->click();  // style one first, then style two
    EXPECT_TRUE(w.showsStyleTwo());
    EXPECT_EQ(w.table().text(1, F::FullPrice), QStringLiteral("40"));
    EXPECT_EQ(w.styleTwo().rows(), 5);

    const QString one = analysis::proposedPath(kWindowStyleOneTitle);
    files.queueAnswer(one);
    w.button(QStringLiteral("cmdExcel"))->click();
    office::XlsxReadSheet sheet;
    ASSERT_TRUE(office::readXlsxSheet(one, 0, sheet));
    EXPECT_EQ(sheet.numberFormat.value(QPoint(1, 1)), QStringLiteral("@"));  // the second written column
    EXPECT_NE(sheet.numberFormat.value(QPoint(2, 1)), QStringLiteral("@"));
    const QString two = analysis::proposedPath(kWindowStyleTwoTitle);
    files.queueAnswer(two);
    w.button(QStringLiteral("cmdExcel2"))->click();
    office::XlsxReadSheet book;
    ASSERT_TRUE(office::readXlsxSheet(two, 0, book));
    EXPECT_EQ(book.orientation, QStringLiteral("landscape"));
    EXPECT_TRUE(book.header.contains(kWindowStyleTwoTitle));
}

TEST_F(WindowTablesDialog, WithoutAnEditorTheWindowSaysSoAndCloses)
{
    frmEdit_QFJ w(nullptr);
    bool stillOpen = false;
    // A guard: a window that stayed open is closed after a while and the test fails.
    QTimer::singleShot(2000, &w, [&] {
        stillOpen = w.isVisible();
        w.reject();
    });
    EXPECT_EQ(w.exec(), QDialog::Rejected);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("单位工程"))) << boxes.lastText().toStdString();
    EXPECT_FALSE(stillOpen);
}
