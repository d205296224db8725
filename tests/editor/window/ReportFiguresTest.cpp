// The reports of a unit work priced through the editor on the shipped sample, read back as the
// reports tab built them: every offered report of every shipped report list is built, and each
// table shows the figures of the sheets it reads (amounts, fee rows, blocks, headings).
#include "PricedSampleFixture.h"

#include "common/RefData.h"
#include "editor/fees/FeeTab.h"
#include "editor/measures/CostRollUp.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/measures/QTDetails.h"
#include "editor/measures/frmEdit_QTMX.h"
#include "editor/dialogs/frmEdit_BC.h"
#include "editor/entry/SupplementaryItems.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/UserItemsPart.h"
#include "editor/window/MaterialsTabPart.h"
#include "editor/window/OtherItemsPart.h"
#include "editor/window/TabToolsPart.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/RecordingResponder.h"
#include "reports/PrintData.h"
#include "reports/PrintTable.h"
#include "reports/ReportIndex.h"
#include "reports/ReportList.h"
#include "startup/AppFolders.h"

#include <QApplication>
#include <QLineEdit>

using namespace wintest;
using testdata::refdata;

namespace {

namespace C = SheetColumns;
namespace F = fees::FeeGridColumns;
namespace IndexCol = reports::IndexCol;
namespace PrintRow = reports::PrintRow;

using ReportFiguresTest = PricedSampleFixture;

// Bill mode: bill items with their norms (one quantity typed as an expression) and a measure
// item priced by its norm, then the reports of every shipped list and budget kind.
TEST_F(ReportFiguresTest, BillModeReportsShowTheFiguresOfTheirSheets)
{
    const int slot = prepareUnitWork();
    listInProjectIndex(PrjWindows[slot]);
    frmEdit* w = showWindow(slot);
    ASSERT_TRUE(w->isLoaded());
    w->parts().tabTools().switchBillStandard(2);  // 国标13规范
    ASSERT_EQ(w->Get_mlQDType(), 2);
    ui::RecordingResponder boxes;
    grid::GridModel& items = *w->vsfEdit(EditorGrid::SubItems);

    // The sample's bill 平整场地 gets its norm; a second bill with an expression for its quantity.
    enterItem(w, EditorGrid::SubItems, 2, QStringLiteral("1-1-1"), QString());
    enterItem(w, EditorGrid::SubItems, nextFreeRow(items), QStringLiteral("010101003"), QStringLiteral("12.5*2"));
    enterItem(w, EditorGrid::SubItems, nextFreeRow(items), QStringLiteral("1-2-2"), QString());
    int bills = 0;
    for (int r = 1; r < items.rows(); ++r)
        if (number(items.text(r, C::Level)) == 0 && !items.text(r, C::Code).isEmpty()
            && number(items.text(r, C::RowKind)) == 0) {
            ++bills;
            EXPECT_GT(number(items.text(r, C::CompositeAmount)), 0) << items.text(r, C::Code).toStdString();
        }
    ASSERT_EQ(bills, 2);

    // The measure tab: the library's items come in on the first visit; a scaffolding item of 450 m2
    // priced by its norm (45 units of 10 m2).
    w->setTab(frmEdit::MeasureTab);
    settle();
    grid::GridModel& measures = *w->vsfEdit(EditorGrid::Measures);
    enterItem(w, EditorGrid::Measures, nextFreeRow(measures), QStringLiteral("011701002"), QString());
    int scaffold = -1;
    for (int r = 1; r < measures.rows(); ++r)
        if (measures.text(r, C::Code).startsWith(QStringLiteral("011701002")))
            scaffold = r;
    ASSERT_GT(scaffold, 0);
    {
        // The quantity as the grid's edit hands it over.
        grid::GridWidget* view = w->gridView(EditorGrid::Measures);
        measures.setCurrentCell(scaffold, C::BaseQuantity);
        grid::EditEvent before{scaffold, C::BaseQuantity, measures.text(scaffold, C::BaseQuantity), false};
        emit view->beforeEdit(&before);
        ASSERT_FALSE(before.cancel);
        measures.setText(scaffold, C::BaseQuantity, QStringLiteral("450"));
        emit view->afterEdit(scaffold, C::BaseQuantity);
        settle();
    }
    // Its norm on the empty row under it.
    ASSERT_TRUE(measures.text(scaffold + 1, C::Code).isEmpty() && measures.text(scaffold + 1, C::Name).isEmpty());
    enterItem(w, EditorGrid::Measures, scaffold + 1, QStringLiteral("17-1-1"), QString());
    ASSERT_EQ(measures.text(scaffold + 1, C::Code), QStringLiteral("17-1-1"));
    EXPECT_EQ(number(measures.text(scaffold, C::Quantity)), 450);
    EXPECT_EQ(number(measures.text(scaffold + 1, C::Quantity)), 45);
    const QString scaffoldAmount = measures.text(scaffold, C::CompositeAmount);
    ASSERT_GT(number(scaffoldAmount), 0);

    // The other items: a provisional sum, a day-work line and a contractor's service fee typed in
    // their detail lists, closed back into the other-items sheet.
    w->setTab(frmEdit::OtherItemsTab);
    settle();
    ASSERT_TRUE(w->parts().otherItems().onOtherItemDetailsTool(frmEdit::OtherItemsTab, QStringLiteral("QTMX")));
    frmEdit_QTMX* details = w->parts().otherItems().otherItemDetails();
    ASSERT_NE(details, nullptr);
    measures::QTDetails& lists = details->details();
    const auto typeInto = [&lists](int page, int row, int col, const QString& text) {
        lists.page(page).setText(row, col, text);
        lists.AfterEdit(page, row, col);
    };
    typeInto(1, 1, 4, QStringLiteral("10"));  // 10% of its linked base
    const int labour = 2;  // the first line under 人工
    typeInto(4, labour, 3, QStringLiteral("普工"));
    typeInto(4, labour, 4, QStringLiteral("工日"));
    typeInto(4, labour, 5, QStringLiteral("10"));
    typeInto(4, labour, 6, QStringLiteral("120"));
    typeInto(5, 1, 2, QStringLiteral("100000"));
    typeInto(5, 1, 4, QStringLiteral("2"));
    w->parts().otherItems().TotalQTMXPrice();
    ASSERT_EQ(w->parts().otherItems().otherItemDetails(), nullptr);

    // The materials tab: its recalculation makes the analysis pages the analysis tables read.
    w->setTab(frmEdit::MaterialsTab);
    settle();
    w->setTab(frmEdit::FeeTab);
    settle();
    const grid::GridModel fees = *w->vsfEdit(EditorGrid::Fees);
    ASSERT_GT(feeRow(fees, QStringLiteral("规费")), 0);
    ASSERT_GT(feeRow(fees, QStringLiteral("税金")), 0);

    w->pages().mlYSKind = BudgetKind::ControlPrice;
    w->setTab(frmEdit::ReportsTab);
    settle();
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    expectEveryOfferedReportBuilt(w);
    const QString work = w->slotRecord().WorkFolder;
    const grid::GridModel cs = loadGrid(work + QStringLiteral("/CS"));

    // 单价措施项目清单与计价表 of the measure group: the measure items priced by quantity, never the
    // norm rows under them; the scaffolding with its own quantity and amount.
    {
        SCOPED_TRACE("B113");
        const grid::GridModel t = table(w, QStringLiteral("25"));
        QStringList expected;
        for (int r = 1; r < cs.rows(); ++r)
            if (cs.text(r, C::Level) == QStringLiteral("0") && !cs.text(r, C::Code).isEmpty()
                && number(cs.text(r, 51)) < 100)
                expected << cs.text(r, C::Code);
        expected << QString();
        EXPECT_EQ(bodyColumn(t, 1), expected);
        const int at = int(bodyColumn(t, 1).indexOf(cs.text(scaffold, C::Code)));
        ASSERT_GE(at, 0);
        EXPECT_EQ(body(t, at, 5), cs.text(scaffold, C::Quantity));
        EXPECT_EQ(body(t, at, 7), scaffoldAmount);
        // The table of the same title among the detail tables agrees.
        const grid::GridModel b102 = table(w, QStringLiteral("57"));
        const int same = int(bodyColumn(b102, 1).indexOf(cs.text(scaffold, C::Code)));
        ASSERT_GE(same, 0);
        EXPECT_EQ(body(b102, same, 7), scaffoldAmount);
    }

    // 规费、税金项目计价表: the statutory fees and their parts and the tax, numbered as the fee
    // sheet numbers them, with the sheet's amounts, and their total.
    {
        SCOPED_TRACE("B13");
        const grid::GridModel t = table(w, QStringLiteral("40"));
        const QStringList names = {"规费", "安全文明施工费", "社会保险费", "住房公积金", "工程排污费", "建设项目工伤保险", "税金"};
        ASSERT_EQ(bodyRows(t), names.size() + 1);
        EXPECT_EQ(bodyColumn(t, 0), (QStringList{"1", "1.1", "1.2", "1.3", "1.4", "1.5", "2", ""}));
        for (int i = 0; i < names.size(); ++i) {
            const int r = feeRow(fees, names[i]);
            ASSERT_GT(r, 0) << names[i].toStdString();
            EXPECT_EQ(body(t, i, 1), names[i]);
            EXPECT_EQ(body(t, i, 5), fees.text(r, F::Amount)) << names[i].toStdString();
        }
        EXPECT_EQ(body(t, names.size(), 2), QStringLiteral("合 计"));
        const double total = number(fees.text(feeRow(fees, QStringLiteral("规费")), F::Amount))
                             + number(fees.text(feeRow(fees, QStringLiteral("税金")), F::Amount));
        EXPECT_EQ(body(t, names.size(), 5), money(total));
    }

    // 分部分项工程和单价措施项目清单与计价表: 其中：暂估价 shows the items' provisional amounts, not
    // their numbers.
    {
        SCOPED_TRACE("B6");
        const grid::GridModel t = table(w, QStringLiteral("20"));
        const int provisional = columnOf(t, QStringLiteral("其中：暂估价"));
        ASSERT_GE(provisional, 0);
        int numbered = 0;
        for (int r = 0; r < bodyRows(t); ++r) {
            if (body(t, r, 0).isEmpty())
                continue;
            ++numbered;
            EXPECT_EQ(number(body(t, r, provisional)), 0) << r;
        }
        EXPECT_EQ(numbered, bills + 1);  // the bills and the scaffolding
    }

    // 单项工程招标控制价汇总表: the unit work's line with its total, its safety fee and its statutory
    // fees as the fee sheet has them.
    {
        SCOPED_TRACE("B4");
        const grid::GridModel t = table(w, QStringLiteral("9"));
        ASSERT_EQ(bodyRows(t), 2);
        EXPECT_EQ(body(t, 0, 1), w->slotRecord().UnitName);
        const double safety = number(fees.text(feeRow(fees, QStringLiteral("安全文明施工费")), F::Amount));
        const double statutory = number(fees.text(feeRow(fees, QStringLiteral("规费")), F::Amount));
        ASSERT_GT(safety, 0);
        EXPECT_EQ(number(body(t, 0, columnOf(t, QStringLiteral("安全文明施工费")))), safety);
        EXPECT_EQ(number(body(t, 0, columnOf(t, QStringLiteral("规费")))), statutory);
        EXPECT_EQ(body(t, 1, columnOf(t, QStringLiteral("规费"))), money(statutory));
        EXPECT_EQ(number(body(t, 0, columnOf(t, QStringLiteral("暂估价")))), 0);
    }

    // The other items' detail tables: every value under its own heading.
    {
        SCOPED_TRACE("B71");
        const grid::GridModel t = table(w, QStringLiteral("31"));
        ASSERT_GE(bodyRows(t), 1);
        EXPECT_EQ(body(t, 0, 1), QStringLiteral("暂列金额"));
        EXPECT_EQ(body(t, 0, columnOf(t, QStringLiteral("计量单位"))), QStringLiteral("项"));
        const int amount = columnOf(t, QStringLiteral("暂定金额(元)"));
        ASSERT_GE(amount, 0);
        const grid::GridModel page = loadGrid(work + QStringLiteral("/QT_1"));
        ASSERT_GT(number(page.text(1, 5)), 0);
        EXPECT_EQ(body(t, 0, amount), page.text(1, 5));
    }
    {
        SCOPED_TRACE("B74");
        const grid::GridModel page = loadGrid(work + QStringLiteral("/QT_4"));
        const grid::GridModel t = table(w, QStringLiteral("34"));
        const int name = columnOf(t, QStringLiteral("项目名称")), unit = columnOf(t, QStringLiteral("单位")),
                  amount = columnOf(t, QStringLiteral("合价(元)"));
        ASSERT_GE(name, 0);
        ASSERT_GE(unit, 0);
        ASSERT_GE(amount, 0);
        const int line = int(bodyColumn(t, name).indexOf(QStringLiteral("普工")));
        ASSERT_GE(line, 0);
        EXPECT_EQ(body(t, line, unit), QStringLiteral("工日"));
        EXPECT_EQ(number(body(t, line, amount)), 1200);
        int sums = 0;
        for (int r = 0; r < bodyRows(t); ++r)
            if (body(t, r, name).contains(QStringLiteral("计"))) {
                ++sums;
                EXPECT_TRUE(body(t, r, unit).isEmpty()) << r;
            }
        EXPECT_EQ(sums, 4);  // three subtotals and the total
        EXPECT_EQ(number(body(t, bodyRows(t) - 1, amount)), 1200);
        EXPECT_EQ(page.text(labour, 7), body(t, line, amount));
    }
    {
        SCOPED_TRACE("B75");
        const grid::GridModel t = table(w, QStringLiteral("35"));
        ASSERT_GE(bodyRows(t), 2);
        EXPECT_EQ(body(t, 0, 1), QStringLiteral("专业工程总承包服务费"));
        EXPECT_EQ(number(body(t, 0, columnOf(t, QStringLiteral("项目价值(元)")))), 100000);
        EXPECT_EQ(number(body(t, 0, columnOf(t, QStringLiteral("费率(%)")))), 2);
        EXPECT_EQ(number(body(t, 0, columnOf(t, QStringLiteral("金额(元)")))), 2000);
        EXPECT_EQ(number(body(t, 1, columnOf(t, QStringLiteral("金额(元)")))), 0);
    }

    // The analysis tables: one block per priced item (its total row), closed by its composite
    // unit price.
    for (const char* number : {"21", "66", "67"}) {
        SCOPED_TRACE(number);
        const grid::GridModel t = table(w, QString::fromLatin1(number));
        const QStringList names = bodyColumn(t, 2);
        EXPECT_EQ(names.count(QStringLiteral("合计")), bills + 1) << names.join(u'|').toStdString();
    }
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();

    // Every list, with the budget kinds that offer different reports: every offered report is
    // built without a message.
    const std::pair<int, long> variants[] = {{0, 1}, {0, 3}, {1, 1}, {1, 4}, {2, 1}, {2, 3}, {2, 4}};
    for (const auto& [spec, kind] : variants) {
        SCOPED_TRACE(testing::Message() << "edition " << spec << " kind " << kind);
        w->setTab(frmEdit::SubItemTab);
        w->pages().setBillSpec(spec);
        w->pages().mlYSKind = kind;
        w->setTab(frmEdit::ReportsTab);
        settle();
        EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
        expectEveryOfferedReportBuilt(w);
    }
}

// Norm mode: norms priced directly, their fee sheet, and the budget and fee tables.
TEST_F(ReportFiguresTest, NormModeReportsShowTheFiguresOfTheirSheets)
{
    UnitWorkSetup setup;
    setup.mode = kNormPricing;
    frmEdit* w = showWindow(prepareUnitWork(setup));
    ASSERT_TRUE(w->isLoaded());
    ui::RecordingResponder boxes;
    grid::GridModel& items = *w->vsfEdit(EditorGrid::SubItems);
    enterItem(w, EditorGrid::SubItems, nextFreeRow(items), QStringLiteral("1-1-1"), QStringLiteral("12"));
    enterItem(w, EditorGrid::SubItems, nextFreeRow(items), QStringLiteral("1-2-2"), QStringLiteral("2.5*2"));
    w->setTab(frmEdit::FeeTab);
    settle();
    w->setTab(frmEdit::ReportsTab);
    settle();
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    expectEveryOfferedReportBuilt(w);
    const grid::GridModel fb = loadGrid(w->slotRecord().WorkFolder + QStringLiteral("/FB"));
    // The budget table lists each norm with the sheet's quantity and amount.
    const grid::GridModel ys = table(w, QStringLiteral("12"));
    const int code = columnOf(ys, QStringLiteral("定额编号")), quantity = columnOf(ys, QStringLiteral("工程量")),
              amount = columnOf(ys, QStringLiteral("合价"));
    ASSERT_GE(code, 0);
    for (const char* norm : {"1-1-1", "1-2-2"}) {
        int page = -1;
        for (int r = 1; r < fb.rows(); ++r)
            if (fb.text(r, C::Code) == QLatin1String(norm))
                page = r;
        ASSERT_GE(page, 0) << norm;
        const int shown = int(bodyColumn(ys, code).indexOf(QLatin1String(norm)));
        ASSERT_GE(shown, 0) << norm;
        EXPECT_EQ(body(ys, shown, quantity), fb.text(page, C::Quantity)) << norm;
        EXPECT_EQ(body(ys, shown, amount), fb.text(page, C::Amount)) << norm;
        EXPECT_GT(number(fb.text(page, C::Amount)), 0) << norm;
    }
    // The fee table: the fee sheet's rows with their amounts, down to the unit work's total.
    const grid::GridModel fees = *w->vsfEdit(EditorGrid::Fees);
    const grid::GridModel fy = table(w, QStringLiteral("15"));
    const int feeAmount = columnOf(fy, QStringLiteral("金额(元)"));
    ASSERT_GE(feeAmount, 0);
    ASSERT_GT(bodyRows(fy), 0);
    EXPECT_EQ(body(fy, bodyRows(fy) - 1, feeAmount), fees.text(fees.rows() - 1, F::Amount));
    EXPECT_GT(number(fees.text(fees.rows() - 1, F::Amount)), 0);
}

// Norm mode: a supplementary item (补-1, its labour 2 x 300.00) is a row of the budget table like
// the norms, and its labour, materials and machines are in the resource tables: the labour total
// of 人工、材料、机械汇总表 is the budget table's labour, 补-1's 600.00 with it.
TEST_F(ReportFiguresTest, NormModeResourceTablesCountASupplementaryItemsParts)
{
    UnitWorkSetup setup;
    setup.mode = kNormPricing;
    frmEdit* w = showWindow(prepareUnitWork(setup));
    ASSERT_TRUE(w->isLoaded());
    ui::RecordingResponder boxes;
    grid::GridModel& items = *w->vsfEdit(EditorGrid::SubItems);
    enterItem(w, EditorGrid::SubItems, nextFreeRow(items), QStringLiteral("1-1-1"), QStringLiteral("12"));
    items.setCurrentCell(nextFreeRow(items), C::Name);
    {
        namespace B = editor::SupplementaryColumns;
        frmEdit_BC dialog(&w->parts().userItems(), nullptr, path(QStringLiteral("UserData")));
        grid::GridModel& item = dialog.newItems();
        const std::pair<int, const char*> cells[] = {{B::Name, "成品栏杆"}, {B::Unit, "m"},       {B::Quantity, "2"},
                                                     {B::Price, "500"},     {B::Labour, "300"},   {B::Machine, "50"},
                                                     {B::BasePrice, "500"}, {B::BaseLabour, "300"}, {B::BaseMachine, "50"}};
        for (const auto& [col, text] : cells)
            item.setText(1, col, QString::fromUtf8(text));
        item.setCurrentCell(1, B::Name);
        dialog.cmdSure_Click();
    }
    int supplementary = -1;
    double sheetLabour = 0;
    for (int r = 1; r < items.rows(); ++r) {
        if (items.text(r, C::Code) == QStringLiteral("补-1"))
            supplementary = r;
        if (number(items.text(r, C::Level)) == 1)
            sheetLabour += number(items.text(r, C::LabourAmount));
    }
    ASSERT_GT(supplementary, 0);
    ASSERT_EQ(items.text(supplementary, C::LabourAmount), QStringLiteral("600.00"));
    w->setTab(frmEdit::ReportsTab);
    settle();
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    // The budget table's labour: its closing row, the sheet's.
    const grid::GridModel budget = table(w, QStringLiteral("12"));
    const int labourCol = columnOf(budget, QStringLiteral("人工费"));
    ASSERT_GE(labourCol, 0);
    ASSERT_GT(bodyRows(budget), 0);
    EXPECT_EQ(modFuction::FormatNumber(number(body(budget, bodyRows(budget) - 1, labourCol)), QStringLiteral("0.00")),
              modFuction::FormatNumber(sheetLabour, QStringLiteral("0.00")));
    // 人工、材料、机械汇总表: its labour total.
    QString resourceTable;
    const grid::GridModel& index = w->reportTab()->index;
    for (int r = 0; r < index.rows(); ++r)
        if (index.text(r, IndexCol::TableCode) == QStringLiteral("C1") && reports::isBuilt(index, r))
            resourceTable = index.text(r, IndexCol::Number);
    ASSERT_FALSE(resourceTable.isEmpty()) << "人工、材料、机械汇总表 is not built";
    const grid::GridModel resources = table(w, resourceTable);
    int labourTotal = -1;
    for (int r = 0; r < resources.rows() && labourTotal < 0; ++r)
        for (int c = 0; c < resources.cols(); ++c)
            if (resources.text(r, c).trimmed() == QStringLiteral("人工费合计"))
                labourTotal = r;
    ASSERT_GE(labourTotal, 0);
    bool found = false;
    for (int c = 0; c < resources.cols(); ++c)
        found = found || modFuction::FormatNumber(number(resources.text(labourTotal, c)), QStringLiteral("0.00"))
                             == modFuction::FormatNumber(sheetLabour, QStringLiteral("0.00"));
    EXPECT_TRUE(found) << "人工费合计 states the budget table's labour " << sheetLabour;
    const grid::GridModel& cj = *w->vsfEdit(EditorGrid::Materials);
    bool part = false;
    for (int r = 1; r < cj.rows(); ++r)
        part = part || (cj.text(r, CJGridColumns::Code) == QStringLiteral("补-1")
                        && cj.text(r, CJGridColumns::MarketAmount) == QStringLiteral("600.00"));
    EXPECT_TRUE(part) << "补-1's labour on the materials tab";
}

// Norm mode: each line of the materials tab is its quantity as shown times its price, and each
// total the sum of its lines, so that whoever multiplies a printed line gets its amount
// (1.237 x 2.45 + 0.575 x 4.45 = 5.5894 工日 shows as 5.589; 5.589 x 118 = 659.50, the rounding of the
// quantity against the norms' 357.62 + 301.93 = 659.55 of the sheet). A price typed reprices the
// line from the same quantity, and so does the price difference the fee sheet takes from the tab.
TEST_F(ReportFiguresTest, NormModeMaterialLinesAreTheirShownQuantityTimesTheirPrice)
{
    UnitWorkSetup setup;
    setup.mode = kNormPricing;
    frmEdit* w = showWindow(prepareUnitWork(setup));
    ASSERT_TRUE(w->isLoaded());
    ui::RecordingResponder boxes;
    grid::GridModel& items = *w->vsfEdit(EditorGrid::SubItems);
    enterItem(w, EditorGrid::SubItems, nextFreeRow(items), QStringLiteral("1-1-1"), QStringLiteral("12.37"));
    enterItem(w, EditorGrid::SubItems, nextFreeRow(items), QStringLiteral("1-2-2"), QStringLiteral("2.5*2.3"));
    double sheetSum = 0;
    for (int r = 1; r < items.rows(); ++r)
        if (number(items.text(r, C::RowKind)) == 1)
            sheetSum += number(items.text(r, C::Amount));
    ASSERT_EQ(modFuction::FormatNumber(sheetSum, QStringLiteral("0.00")), QStringLiteral("659.55"));
    w->setTab(frmEdit::MaterialsTab);
    settle();
    grid::GridModel& cj = *w->vsfEdit(EditorGrid::Materials);
    namespace G = CJGridColumns;
    const auto markerAmount = [&cj](int marker) {
        for (int r = 1; r < cj.rows(); ++r)
            if (cj.text(r, G::MaterialId) == QString::number(marker))
                return cj.text(r, G::MarketAmount);
        return QStringLiteral("<none>");
    };
    ASSERT_EQ(cj.text(1, G::Quantity), QStringLiteral("5.589"));
    EXPECT_EQ(cj.text(1, G::MarketAmount), QStringLiteral("659.50"));
    EXPECT_EQ(cj.text(1, G::RegionAmount), QStringLiteral("659.50"));
    EXPECT_EQ(markerAmount(-5), QStringLiteral("659.50"));
    EXPECT_EQ(markerAmount(-10), QStringLiteral("659.50"));
    // A market price typed: the line, the totals and the price difference from the shown quantity.
    cj.setCurrentCell(1, G::MarketPrice);
    cj.setText(1, G::MarketPrice, QStringLiteral("125"));
    w->parts().materialsTab().TotalCurrentCJPrice();
    EXPECT_EQ(cj.text(1, G::MarketAmount), QStringLiteral("698.63"));  // 5.589 x 125 = 698.625
    EXPECT_EQ(cj.text(1, G::DifferenceAmount), QStringLiteral("39.12"));  // 5.589 x 7
    EXPECT_EQ(markerAmount(-10), QStringLiteral("698.63"));
    w->parts().materialsTab().TotalCJPrice();
    const grid::GridModel totals = loadGrid(w->slotRecord().WorkFolder + QStringLiteral("/TotalFY"));
    const int feeClass = int(number(cj.text(1, G::GroupKey)));
    ASSERT_GT(feeClass, 0);
    EXPECT_EQ(totals.text(feeClass, TotalFYColumns::PriceDifference), QStringLiteral("39.12"));
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
}

}  // namespace
