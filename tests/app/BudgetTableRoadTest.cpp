// Printed tables and covers as an estimator reads them. The norm-mode budget table (工程预算表):
// three norms of three chapters typed into a new unit work, sorted by chapter with titles
// (排序 → 分章排序(带章标题)), shown on the reports tab, printed to a PDF, written to Word and to
// a workbook, each read back. The covers of a unit work with a long project name, on screen and
// printed.
#include "EditorAppTest.h"

#include "app/MDIfrmMain.h"
#include "app/PrintWindowCatalog.h"
#include "app/WindowCatalog.h"
#include "editor/entry/CodeEntry.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/EditorParts.h"
#include "editor/window/ReportsTab.h"
#include "editor/window/frmEdit.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/office/DocxReader.h"
#include "platform/office/XlsxReader.h"
#include "platform/system/DesktopOpen.h"
#include "platform/system/Printers.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "print/output/PrintOutput.h"
#include "reports/ColumnFit.h"
#include "reports/PrintTable.h"
#include "reports/ReportIndex.h"
#include "reports/ReportList.h"
#include "reports/ReportsOwner.h"
#include "reports/export/SpreadsheetOutputs.h"
#include "reports/export/WordExport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {

namespace C = SheetColumns;

const QString kTitles[] = {QStringLiteral("第一章 土石方工程"), QStringLiteral("第四章 砌筑工程"),
                           QStringLiteral("第五章 钢筋及混凝土工程")};

class BudgetTableRoadTest : public EditorAppTest {
protected:
    void SetUp() override
    {
        EditorAppTest::SetUp();
        // As the program's start registers them.
        app::registerPrintWindows();
        reports::xlsx::installSpreadsheetHooks();
        reports::word::installWordOutput();
        print::forgetPrinterChoices();
    }
    void TearDown() override
    {
        ProjectManager::Unload();
        reports::outputHooks() = {};
        app::WindowCatalog::clear();
        print::forgetPrinterChoices();
        EditorAppTest::TearDown();
    }
    static void typeHere(const QString& text)
    {
        for (const QChar ch : text) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            QTest::keyClicks(target, QString(ch));
            flushEvents();
        }
    }
    static void key(Qt::Key k)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, k);
        flushEvents();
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
    // A norm typed into the code cell of the first empty row, its quantity typed after it.
    static void enterNorm(frmEdit* editor, const QString& code, const QString& quantity)
    {
        grid::GridModel& sheet = *editor->vsfEdit(EditorGrid::SubItems);
        grid::GridWidget* view = editor->gridView(EditorGrid::SubItems);
        int row = sheet.fixedRows();
        while (row < sheet.rows() && !sheet.text(row, C::Code).isEmpty())
            ++row;
        sheet.setCurrentCell(row, C::Code);
        view->setFocus();
        flushEvents();
        typeHere(code);
        key(Qt::Key_Return);
        if (editor->parts().codeEditor().codeEntry()->lastOutcome() == editor::EntryOutcome::ChooseConversion)
            key(Qt::Key_Return);
        ASSERT_EQ(sheet.text(row, C::Code).left(code.size()), code);
        sheet.setCurrentCell(row, C::Quantity);
        view->setFocus();
        flushEvents();
        typeHere(quantity);
        key(Qt::Key_Return);
    }
    // Clicks the index row of the report or cover with the table code.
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
    // Other offers after a norm (associated norms and the like) declined as they come up.
    void declineOffers()
    {
        m_offers.setInterval(20);
        QObject::connect(&m_offers, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()); dialog && dialog->isVisible())
                dialog->reject();
        });
        m_offers.start();
    }
    QString out(const QString& name) const { return temp() + QLatin1Char('/') + name; }

    QTimer m_offers;
};

// The budget table prints as the sheet reads: each chapter title once across its row (never one
// character a line in 序号, 定额编号 and 单位), every figure whole on its line, every heading whole,
// 小计 with two decimals, three norms on one A4 page; the Word document and the workbook give
// each title one cell across the table too, and the reports tab shows each title once.
TEST_F(BudgetTableRoadTest, TheSortedBudgetTablePrintsAsItsSheetReads)
{
    ui::RecordingResponder boxes;
    boxes.setDefaultAnswer(ui::Answer::No);  // 相同定额是否进行合并？ No
    ui::RecordingFileDialogResponder files;
    sys::RecordingUrlOpener opener;
    MDIfrmMain w;
    w.show();
    w.activateWindow();
    frmEdit* editor = makeNewUnitWork(w, kNormPricing);
    ASSERT_NE(editor, nullptr) << boxes.lastText().toStdString();
    editor->setTab(frmEdit::SubItemTab);
    flushEvents();
    declineOffers();
    enterNorm(editor, QStringLiteral("5-1-1"), QStringLiteral("12.5"));
    enterNorm(editor, QStringLiteral("1-1-1"), QStringLiteral("35"));
    enterNorm(editor, QStringLiteral("4-1-1"), QStringLiteral("8.4"));
    m_offers.stop();
    QAction* sort = editor->barEdit(frmEdit::SubItemTab)->action(QStringLiteral("FBPX2"));
    ASSERT_NE(sort, nullptr);
    sort->trigger();
    flushEvents();
    const grid::GridModel& sheet = *editor->vsfEdit(EditorGrid::SubItems);
    int titled = 0;
    for (int r = sheet.fixedRows(); r < sheet.rows(); ++r)
        titled += sheet.text(r, C::RowKind) == QStringLiteral("7");
    ASSERT_EQ(titled, 3) << boxes.texts().join(QLatin1Char('|')).toStdString();

    editor->setTab(frmEdit::ReportsTab);
    flushEvents();
    editor::ReportsTab* page = editor->reportsPage();
    ASSERT_TRUE(chooseReport(page, QStringLiteral("YS")));
    const grid::GridModel data = page->printData();
    const int bodyRows = data.rows() - reports::PrintRow::Metadata;
    ASSERT_GE(bodyRows, 9);

    // On screen: each title one merged run from the second column on, no taller than two lines.
    const grid::GridModel& body = page->bodyGrid();
    int normRow = -1;
    for (int r = 0; r < body.rows(); ++r)
        if (body.text(r, 1) == QStringLiteral("1-1-1"))
            normRow = r;
    ASSERT_GE(normRow, 0);
    for (const QString& title : kTitles) {
        int rows = 0;
        for (int r = 0; r < body.rows(); ++r) {
            if (body.text(r, 2) != title)
                continue;
            ++rows;
            EXPECT_EQ(body.rowData(r).toInt(), reports::kFullWidthRow);
            EXPECT_TRUE(body.mergeRow(r));
            EXPECT_TRUE(body.text(r, 0).isEmpty()) << title.toStdString();
            for (int c = 1; c < body.cols(); ++c)
                EXPECT_EQ(body.text(r, c), title) << c;
            EXPECT_LE(body.rowHeight(r), body.rowHeight(normRow)) << title.toStdString();
        }
        EXPECT_EQ(rows, 1) << title.toStdString();
    }
    // The subtotals' fee bases are money.
    for (int r = reports::PrintRow::Metadata; r < data.rows(); ++r)
        if (data.text(r, 2).contains(QStringLiteral("小")))
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d\\d$")).match(data.text(r, 18)).hasMatch())
                << data.text(r, 18).toStdString();

    // On paper.
    print::keepPrinterName(sys::kPdfPrinterName);
    const QString pdf = out(QStringLiteral("预算表.pdf"));
    files.queueAnswer(pdf);
    clickTool(page->bars(), QStringLiteral("tool_Print"));
    ASSERT_EQ(pdfPages(pdf), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
    const QString laid = pdfText(pdf, true);
    QString run = pdfText(pdf, false);
    run.remove(QRegularExpression(QStringLiteral("\\s")));
    for (const QString& title : kTitles)
        EXPECT_EQ(laid.count(title), 1) << title.toStdString() << "\n" << laid.toStdString();
    // No line holds a title's first character alone, as a title one character a line did.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("(^|\\s)第(\\s|$)"), QRegularExpression::MultilineOption).match(laid).hasMatch())
        << laid.toStdString();
    for (int c = 0; c < data.cols(); ++c)
        if (data.colWidth(c) > 0)
            EXPECT_TRUE(run.contains(data.text(reports::PrintRow::Header1, c))) << data.text(reports::PrintRow::Header1, c).toStdString();
    const QStringList tokens = laid.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    int figures = 0;
    for (int r = reports::PrintRow::Metadata; r < data.rows(); ++r) {
        if (data.rowData(r).toInt() == reports::kFullWidthRow)
            continue;
        for (int c = 0; c < data.cols(); ++c) {
            const QString text = data.text(r, c);
            if (data.colWidth(c) <= 0 || text.isEmpty() || !reports::isUnbreakable(text))
                continue;
            if (data.text(reports::PrintRow::BlankZero, c) == QStringLiteral("1") && text.toDouble() == 0)
                continue;  // a zero printed empty
            ++figures;
            EXPECT_TRUE(tokens.contains(text)) << text.toStdString() << " does not stand whole\n" << laid.toStdString();
        }
    }
    EXPECT_GE(figures, 3 * 8);

    // In Word: each title one cell across from the second column; nothing else holds it.
    clickTool(page->bars(), QStringLiteral("tool_Word"));
    ASSERT_FALSE(opener.urls().isEmpty());
    const QString docx = opener.urls().last().toLocalFile();
    ASSERT_TRUE(docx.endsWith(QStringLiteral(".docx"))) << docx.toStdString();
    office::DocxReadDocument d;
    ASSERT_TRUE(office::readDocx(docx, d));
    ASSERT_EQ(d.tables.size(), 1);
    const office::DocxReadTable& table = d.tables[0];
    const int cols = table.gridWidths.size();
    for (const QString& title : kTitles) {
        int cells = 0, row = -1;
        for (int r = 0; r < table.rowCount(); ++r)
            for (int c = 0; c < cols; ++c)
                if (table.text(r, c) == title)
                    ++cells, row = r;
        EXPECT_EQ(cells, 1) << title.toStdString();
        EXPECT_TRUE(table.merges().contains(office::DocxMerge{row, 1, row, cols - 1})) << title.toStdString();
    }

    // In a workbook: the same, each title one merged cell from column B.
    const QString xlsx = out(QStringLiteral("预算表.xlsx"));
    files.queueAnswer(xlsx);
    clickTool(page->bars(), QStringLiteral("tool_Excel"));
    office::XlsxReadSheet s;
    ASSERT_TRUE(office::readXlsxSheet(xlsx, 0, s)) << boxes.texts().join(QLatin1Char('|')).toStdString();
    int lastCol = 0;
    for (auto it = s.cells.cbegin(); it != s.cells.cend(); ++it)
        lastCol = std::max(lastCol, it.key().x());
    for (const QString& title : kTitles) {
        QList<QPoint> cells;
        for (auto it = s.cells.cbegin(); it != s.cells.cend(); ++it)
            if (it.value() == title)
                cells << it.key();
        ASSERT_EQ(cells.size(), 1) << title.toStdString();
        const int row = cells[0].y();
        EXPECT_EQ(cells[0].x(), 1);
        bool merged = false;
        for (const auto& m : s.merges)
            merged = merged || (m.row1 == row && m.row2 == row && m.col1 == 1 && m.col2 == lastCol);
        EXPECT_TRUE(merged) << title.toStdString();
    }
}

// A long project name stands whole on the covers of both modes, on screen and on paper: across
// the cover's first row of the bill-mode tender cover, and as 工程名称 of the norm-mode budget
// cover, which names the unit work in full as the bill-mode covers do.
TEST_F(BudgetTableRoadTest, CoversShowTheWholeName)
{
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    const QString project = QStringLiteral("历城区港沟街道住宅小区");
    const QString single = QStringLiteral("1#楼");
    const QString unit = QStringLiteral("土建工程");
    const QString whole = project + single + unit;
    struct Case {
        qint32 mode;
        QStringList covers;  // the first the unit work's budget kind offers
    };
    for (const Case& c : {Case{kBillPricing, {"FM16", "FM15", "FM23", "FM61", "FM1", "FM2", "FM4"}}, Case{kNormPricing, {"FM51"}}}) {
        SCOPED_TRACE(c.covers.join(QLatin1Char(' ')).toStdString());
        MDIfrmMain w;
        w.show();
        w.activateWindow();
        frmEdit* editor = newUnitWorkInEditor(w, c.mode, project, single, unit);
        ASSERT_NE(editor, nullptr) << boxes.lastText().toStdString();
        editor->setTab(frmEdit::ReportsTab);
        flushEvents();
        editor::ReportsTab* page = editor->reportsPage();
        QString shown;
        for (const QString& code : c.covers)
            if (shown.isEmpty() && chooseReport(page, code))
                shown = code;
        ASSERT_FALSE(shown.isEmpty());
        ASSERT_EQ(page->pageMode(), QStringLiteral("FM"));
        // On screen the name's cells make one merged cell wide enough for it.
        const grid::GridModel& cover = page->coverGrid();
        int row = -1;
        for (int r = 1; r < cover.rows() && row < 0; ++r)
            for (int col = 1; col <= 6; ++col)
                if (cover.text(r, col) == whole)
                    row = r;
        ASSERT_GT(row, 0);
        int twips = 0;
        for (int col = 1; col <= 6; ++col)
            if (cover.text(row, col) == whole)
                twips += std::max(cover.colWidth(col), 0);
        EXPECT_TRUE(cover.mergeRow(row));
        QFont font(cover.cellFontName(row, 2).isEmpty() ? QStringLiteral("宋体") : cover.cellFontName(row, 2));
        font.setPointSizeF(cover.cellFontSize(row, 2));
        font.setBold(cover.cellBold(row, 2));
        const QFontMetricsF metrics(font);
        EXPECT_LE(metrics.horizontalAdvance(whole) * 72.0 / metrics.fontDpi() * 20.0, twips);
        // On paper the whole name stands on one line.
        print::keepPrinterName(sys::kPdfPrinterName);
        const QString pdf = out(shown + QStringLiteral(".pdf"));
        files.queueAnswer(pdf);
        clickTool(page->bars(), QStringLiteral("tool_Print"));
        const QString text = pdfText(pdf, true);
        EXPECT_TRUE(text.contains(whole)) << text.toStdString();
        ProjectManager::Unload();
    }
}

}  // namespace
