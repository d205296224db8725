// The report tables of a priced unit work as the estimator compares them with the tabs they come
// from. The bill-mode 人工、材料、机械台班汇总表 of a bill whose norm brings main materials, after a
// market price was typed on 材机汇总: its lines numbered as items, its totals not, the main
// materials going on from the last resource, and the price column headed for the price it shows,
// on the reports tab, on paper, in Word and in a workbook. And the norm-mode 工程预算表 beside the
// fee table: a figure printed as 计费基础 is the same figure in both.
#include "ProjectRoad.h"

#include "common/QStringPrinter.h"

#include "app/PrintWindowCatalog.h"
#include "app/WindowCatalog.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/window/ReportsTab.h"
#include "editor/window/frmEdit.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/office/DocxReader.h"
#include "platform/office/XlsxReader.h"
#include "platform/system/DesktopOpen.h"
#include "platform/system/Printers.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "print/output/PrintOutput.h"
#include "reports/PrintTable.h"
#include "reports/ReportIndex.h"
#include "reports/ReportList.h"
#include "reports/ReportsOwner.h"
#include "reports/export/SpreadsheetOutputs.h"
#include "reports/export/WordExport.h"

#include <QAction>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>

namespace {

namespace C = SheetColumns;
namespace G = CJGridColumns;
namespace P = reports::PrintRow;

class MaterialTablesRoadTest : public road::ProjectRoad {
protected:
    void SetUp() override
    {
        road::ProjectRoad::SetUp();
        // As the program's start registers them.
        app::registerPrintWindows();
        reports::xlsx::installSpreadsheetHooks();
        reports::word::installWordOutput();
        print::forgetPrinterChoices();
    }
    void TearDown() override
    {
        road::ProjectRoad::TearDown();
        reports::outputHooks() = {};
        app::WindowCatalog::clear();
        print::forgetPrinterChoices();
    }
    // Clicks the offered index row of the report with the table code; its table is then shown.
    static bool chooseReport(editor::ReportsTab* page, const QString& tableCode)
    {
        const grid::GridModel& index = page->reportIndex();
        for (int r = 1; r < index.rows(); ++r) {
            if (index.text(r, reports::IndexCol::TableCode) != tableCode || !reports::isOffered(index, r))
                continue;
            grid::GridWidget* view = page->indexView();
            const QModelIndex cell = view->model()->index(r, reports::IndexCol::Name);
            view->scrollTo(cell);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
            flushEvents();
            return page->currentReportRow() == r;
        }
        return false;
    }
    static void clickTool(ui::CommandBars* bars, const QString& name)
    {
        QAction* action = bars->action(name);
        ASSERT_NE(action, nullptr) << name.toStdString();
        QWidget* button = nullptr;
        for (QObject* o : action->associatedObjects())
            if (auto* bar = qobject_cast<QToolBar*>(o))
                button = bar->widgetForAction(action);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        flushEvents();
    }
    // The body row of the print data whose column holds the text; -1 when none does.
    static int printRowOf(const grid::GridModel& data, int col, const QString& text)
    {
        for (int r = P::Metadata; r < data.rows(); ++r)
            if (data.text(r, col).trimmed() == text.trimmed())
                return r;
        return -1;
    }
    static double number(const grid::GridModel& g, int row, int col)
    {
        return modFuction::LeadingNumber(g.text(row, col));
    }
};

// The totals of the materials page, each a line of the table without a number.
bool isTotalName(const QString& name)
{
    static const QRegularExpression total(QStringLiteral("(小\\s*计|合\\s*计|暂估材料费)$"));
    return total.match(name.trimmed()).hasMatch();
}

TEST_F(MaterialTablesRoadTest, TheMaterialSummaryNumbersItsItemsAndHeadsTheMarketPrice)
{
    ui::RecordingFileDialogResponder files;
    sys::RecordingUrlOpener opener;
    frmEdit* editor = newUnitWork(QStringLiteral("一号楼"), QStringLiteral("土建"));
    ASSERT_NE(editor, nullptr) << m_boxes->texts().join(u'|').toStdString();
    // 预制钢筋混凝土管桩 with a norm of its chapter, and a pipe pile typed in as its main material.
    enterBillWithNorm(editor, 1, QStringLiteral("010301002"), QStringLiteral("100"), QStringLiteral("3-1-3"));
    typeCode(editor, 3, QStringLiteral("*12"));
    typeQuantity(editor, 3, QStringLiteral("101"));
    const grid::GridModel& sheet = *editor->vsfEdit(EditorGrid::SubItems);
    ASSERT_EQ(sheet.text(3, C::RowKind), QStringLiteral("5")) << m_boxes->texts().join(u'|').toStdString();

    // A material repriced on 材机汇总: its market price leaves the region's.
    editor->setTab(frmEdit::MaterialsTab);
    flushEvents();
    const grid::GridModel& materials = *editor->vsfEdit(EditorGrid::Materials);
    int line = -1;
    for (int r = materials.fixedRows(); r < materials.rows() && line < 0; ++r) {
        const QString kind = materials.text(r, G::KindCode);
        if (kind != QStringLiteral("AA") && kind != QStringLiteral("AD") && kind != QStringLiteral("ZC")
            && number(materials, r, G::RegionPrice) > 0)
            line = r;
    }
    ASSERT_GE(line, 0);
    const QString repriced = materials.text(line, G::Name);
    const QString price = modFuction::FormatNumber(number(materials, line, G::RegionPrice) + 7, QStringLiteral("0.00"));
    grid::GridWidget* view = editor->gridView(EditorGrid::Materials);
    editor->vsfEdit(EditorGrid::Materials)->setCurrentCell(line, G::MarketPrice);
    QLineEdit* edit = nullptr;
    if (view->editCell(line, G::MarketPrice))
        for (QLineEdit* e : view->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                edit = e;
    ASSERT_NE(edit, nullptr) << "no cell editor";
    edit->selectAll();
    QTest::keyClicks(edit, price);
    QTest::keyClick(edit, Qt::Key_Return);
    flushEvents();
    ASSERT_EQ(materials.text(line, G::MarketPrice), price);
    const QString region = materials.text(line, G::RegionPrice);

    editor->setTab(frmEdit::ReportsTab);
    flushEvents();
    editor::ReportsTab* page = editor->reportsPage();
    ASSERT_TRUE(chooseReport(page, QStringLiteral("C1")));
    const grid::GridModel data = page->printData();
    // The price column shows the market price and says so; no heading names the region.
    int priceCol = -1;
    for (int c = 0; c < data.cols(); ++c) {
        EXPECT_FALSE(data.text(P::Header1, c).contains(QStringLiteral("济南"))) << data.text(P::Header1, c).toStdString();
        if (data.colData(c).toInt() == G::MarketPrice)
            priceCol = c;
    }
    ASSERT_GE(priceCol, 0);
    EXPECT_EQ(data.text(P::Header1, priceCol), QStringLiteral("市场价(元)"));
    const int repricedRow = printRowOf(data, 2, repriced);
    ASSERT_GE(repricedRow, 0) << repriced.toStdString();
    EXPECT_EQ(data.text(repricedRow, priceCol), price);
    EXPECT_NE(data.text(repricedRow, priceCol), region);

    // Items numbered 1, 2, ... in their order, the main materials included; the totals unnumbered.
    QStringList names, numbers, items;
    int totals = 0;
    for (int r = P::Metadata; r < data.rows(); ++r) {
        const QString name = data.text(r, 2);
        if (isTotalName(name)) {
            ++totals;
            EXPECT_EQ(data.text(r, 0), QString()) << name.toStdString();
            continue;
        }
        items << name;
        EXPECT_EQ(data.text(r, 0), QString::number(items.size())) << name.toStdString();
    }
    EXPECT_GE(totals, 5);  // 小计, 合计 and its parts
    const QString pile = items.filter(QStringLiteral("PHC-400")).value(0);
    ASSERT_FALSE(pile.isEmpty()) << items.join(u'|').toStdString();
    const QString pileNumber = QString::number(items.indexOf(pile) + 1);
    const QString pileCode = data.text(printRowOf(data, 2, pile), 1);
    ASSERT_FALSE(pileCode.isEmpty());
    const int subtotal = printRowOf(data, 2, QStringLiteral("小      计"));
    ASSERT_GE(subtotal, 0);
    EXPECT_GT(printRowOf(data, 2, pile), subtotal) << "the main materials follow the subtotal";

    // On paper: the heading, and no total line opening with a number.
    print::keepPrinterName(sys::kPdfPrinterName);
    const QString pdf = temp() + QStringLiteral("/材料汇总.pdf");
    files.queueAnswer(pdf);
    clickTool(page->bars(), QStringLiteral("tool_Print"));
    ASSERT_GE(pdfPages(pdf), 1) << m_boxes->texts().join(u'|').toStdString();
    QString run = pdfText(pdf, false);
    run.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(run.contains(QStringLiteral("市场价(元)"))) << run.toStdString();
    EXPECT_FALSE(run.contains(QStringLiteral("济南市单价"))) << run.toStdString();
    const QString laid = pdfText(pdf, true);
    bool pileLine = false;
    for (const QString& text : laid.split(u'\n')) {
        const QStringList tokens = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (tokens.isEmpty())
            continue;
        if (text.contains(QStringLiteral("费合计")) || text.contains(QStringLiteral("暂估材料费"))
            || QRegularExpression(QStringLiteral("^\\s*(小\\s+计|合\\s*计)")).match(text).hasMatch())
            EXPECT_FALSE(QRegularExpression(QStringLiteral("^\\d+$")).match(tokens.first()).hasMatch()) << text.toStdString();
        // A long name wraps; the line with the number holds the code.
        if (tokens.size() > 1 && tokens[1] == pileCode && tokens.first() == pileNumber)
            pileLine = true;
    }
    EXPECT_TRUE(pileLine) << laid.toStdString();

    // In a workbook and in Word: the same numbers in the first column, the same heading.
    const QString xlsx = temp() + QStringLiteral("/材料汇总.xlsx");
    files.queueAnswer(xlsx);
    clickTool(page->bars(), QStringLiteral("tool_Excel"));
    office::XlsxReadSheet s;
    ASSERT_TRUE(office::readXlsxSheet(xlsx, 0, s)) << m_boxes->texts().join(u'|').toStdString();
    QMap<int, QString> sheetNames, sheetNumbers;
    bool heading = false;
    for (auto it = s.cells.cbegin(); it != s.cells.cend(); ++it) {
        heading = heading || it.value() == QStringLiteral("市场价(元)");
        if (it.key().x() == 2)
            sheetNames.insert(it.key().y(), it.value());
        if (it.key().x() == 0)
            sheetNumbers.insert(it.key().y(), it.value());
    }
    EXPECT_TRUE(heading);
    int listed = 0;
    for (auto it = sheetNames.cbegin(); it != sheetNames.cend(); ++it) {
        const int index = int(items.indexOf(it.value()));
        if (isTotalName(it.value())) {
            EXPECT_EQ(sheetNumbers.value(it.key()), QString()) << it.value().toStdString();
        } else if (index >= 0) {
            ++listed;
            EXPECT_EQ(sheetNumbers.value(it.key()), QString::number(index + 1)) << it.value().toStdString();
        }
    }
    EXPECT_EQ(listed, items.size());

    clickTool(page->bars(), QStringLiteral("tool_Word"));
    ASSERT_FALSE(opener.urls().isEmpty());
    office::DocxReadDocument d;
    ASSERT_TRUE(office::readDocx(opener.urls().last().toLocalFile(), d));
    ASSERT_EQ(d.tables.size(), 1);
    const office::DocxReadTable& table = d.tables[0];
    bool wordHeading = false;
    int wordListed = 0;
    for (int r = 0; r < table.rowCount(); ++r) {
        wordHeading = wordHeading || table.text(r, priceCol) == QStringLiteral("市场价(元)");
        const QString name = table.text(r, 2);
        if (isTotalName(name))
            EXPECT_EQ(table.text(r, 0), QString()) << name.toStdString();
        else if (const int index = int(items.indexOf(name)); index >= 0 && ++wordListed)
            EXPECT_EQ(table.text(r, 0), QString::number(index + 1)) << name.toStdString();
    }
    EXPECT_TRUE(wordHeading);
    EXPECT_EQ(wordListed, items.size());
}

// Norm mode: the fee table charges management fee and profit on the province-price labour; the
// budget table's 计费基础 is the base of the norms' fee class. A line of either table that reads
// 计费基础 shows that one figure, and the fee table's labour base is the budget table's.
TEST_F(MaterialTablesRoadTest, TheBudgetTableAndTheFeeTableShowOneFeeBase)
{
    m_mode = kNormPricing;
    frmEdit* editor = newUnitWork(QStringLiteral("一号楼"), QStringLiteral("定额土建"));
    ASSERT_NE(editor, nullptr) << m_boxes->texts().join(u'|').toStdString();
    enterNorm(editor, 1, QStringLiteral("3-1-3"), QStringLiteral("5"));
    enterNorm(editor, 2, QStringLiteral("1-1-1"), QStringLiteral("20"));
    editor->setTab(frmEdit::FeeTab);
    flushEvents();
    editor->setTab(frmEdit::ReportsTab);
    flushEvents();
    editor::ReportsTab* page = editor->reportsPage();

    ASSERT_TRUE(chooseReport(page, QStringLiteral("YS")));
    const grid::GridModel budget = page->printData();
    int direct = -1;
    for (int r = P::Metadata; r < budget.rows(); ++r)
        if (budget.text(r, 2).endsWith(QStringLiteral("直接工程费")))
            direct = r;
    ASSERT_GE(direct, 0);
    ASSERT_EQ(budget.text(P::Caption, 18), QStringLiteral("计费基础合价"));
    const double feeBase = number(budget, direct, 18);
    ASSERT_EQ(budget.colData(12).toInt(), C::BaseLabourAmount);
    const double baseLabour = number(budget, direct, 12);
    ASSERT_GT(baseLabour, 0);
    QStringList dump;
    for (int r = P::Metadata; r < budget.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < budget.cols(); ++c)
            cells << budget.text(r, c);
        dump << cells.join(u',');
    }
    ASSERT_GT(feeBase, baseLabour) << "building works: the whole norm's base price\n" << dump.join(u'\n').toStdString();

    ASSERT_TRUE(chooseReport(page, QStringLiteral("FY")));
    const grid::GridModel fees = page->printData();
    int labourRow = -1;
    for (int r = P::Metadata; r < fees.rows(); ++r) {
        const QString name = fees.text(r, 1).trimmed();
        if (name == QStringLiteral("计费基础"))
            EXPECT_EQ(road::cents(number(fees, r, 2)), road::cents(feeBase)) << "计费基础 of the fee table";
        if (name == QStringLiteral("省价人工费"))
            labourRow = r;
    }
    ASSERT_GE(labourRow, 0);
    EXPECT_EQ(road::cents(number(fees, labourRow, 2)), road::cents(baseLabour));
}

}  // namespace
