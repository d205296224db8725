// The reports page driven as a user drives it: clicks on the index, real keys into the cover
// grid, clicks on the cover tools, a column border dragged with the mouse.
#include "editor/window/WindowTestSupport.h"
#include "common/RealBoxes.h"
#include "editor/window/ReportsTab.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/office/DocxReader.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"
#include "reports/CoverFill.h"
#include "reports/PrintData.h"
#include "reports/ReportIndex.h"
#include "reports/ReportList.h"
#include "reports/ReportTools.h"
#include "reports/ReportsOwner.h"
#include "reports/export/SummaryOutput.h"
#include "reports/export/WordExport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace wintest;

namespace {

class ReportsRoadTest : public WindowFixture {
protected:
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    static void press(QWidget* target, int key, const QString& text = QString())
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &up);
        QApplication::processEvents();
    }

    // The editor window on the reports tab, shown and active.
    frmEdit* reportsWindow()
    {
        frmEdit* w = openUnitWork();
        // Wide enough for every cover tool to stand on its band.
        w->resize(1800, 900);
        w->show();
        w->activateWindow();
        settle();
        w->setTab(frmEdit::ReportsTab);
        settle();
        return w;
    }

    // The first offered cover of the index.
    static int firstCover(const grid::GridModel& index)
    {
        for (int r = 1; r < index.rows(); ++r)
            if (reports::isOffered(index, r) && index.text(r, reports::IndexCol::DataKind) == QStringLiteral("FM"))
                return r;
        return -1;
    }

    static int indexRow(const grid::GridModel& index, const QString& number)
    {
        for (int r = 1; r < index.rows(); ++r)
            if (reports::isOffered(index, r) && index.text(r, reports::IndexCol::Number) == number)
                return r;
        return -1;
    }

    static void clickIndexRow(editor::ReportsTab* page, int row)
    {
        grid::GridWidget* view = page->indexView();
        const QModelIndex cell = view->model()->index(row, reports::IndexCol::Name);
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        settle();
    }

    // A click on cover cell (row, col); with shift held it extends the selection.
    static void clickCover(editor::ReportsTab* page, int row, int col, Qt::KeyboardModifiers keys = {})
    {
        grid::GridWidget* view = page->coverView();
        const grid::GridModel& g = page->coverGrid();
        const QModelIndex cell = view->model()->index(row - g.fixedRows(), col - g.fixedCols());
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, keys, view->visualRect(cell).center());
        settle();
    }

    // Types a text into the cover cell that is current: F2 opens the editor, Enter takes it.
    static void typeIntoCover(editor::ReportsTab* page, int row, int col, const QString& text)
    {
        grid::GridWidget* view = page->coverView();
        const grid::GridModel& g = page->coverGrid();
        const QModelIndex cell = view->model()->index(row - g.fixedRows(), col - g.fixedCols());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        settle();
        QLineEdit* line = nullptr;
        for (QLineEdit* candidate : view->findChildren<QLineEdit*>())
            if (candidate->isVisible())
                line = candidate;
        ASSERT_NE(line, nullptr) << "no cell editor open";
        line->selectAll();
        for (QChar c : text)
            press(line, 0, QString(c));
        press(line, Qt::Key_Return, QStringLiteral("\r"));
        settle();
    }

    // The tool button of a cover tool, clicked with the mouse.
    static void clickTool(editor::ReportsTab* page, const QString& key)
    {
        auto* band = qobject_cast<QToolBar*>(page->bars()->bandWidget(QStringLiteral("band_FM")));
        ASSERT_NE(band, nullptr);
        QAction* action = page->bars()->action(QStringLiteral("band_FM"), key);
        ASSERT_NE(action, nullptr) << key.toStdString();
        QWidget* button = band->widgetForAction(action);
        ASSERT_NE(button, nullptr) << key.toStdString();
        if (!button->isVisible()) {
            // A window narrower than the band keeps its last tools behind the extension arrow;
            // the tool's action is what the button's click triggers.
            action->trigger();
            settle();
            return;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
};

}  // namespace

// The compiler typed on a cover whose edits reach the unit work is the compiler of the unit
// work: the next cover that shows the compiler shows it, the information tab holds it, and it is
// still there when the reports tab is entered again.
TEST_F(ReportsRoadTest, ACompilerTypedOnACoverReachesTheNextCoverAndTheInformationTab)
{
    frmEdit* w = reportsWindow();
    ui::RecordingResponder boxes;
    editor::ReportsTab* page = w->reportsPage();
    const grid::GridModel& index = w->reportTab()->index;
    // The offered cover with a compiler row, and that row.
    int editable = -1, compilerRow = -1;
    for (const char* n : {"23", "15", "16"}) {
        const int row = indexRow(index, QString::fromLatin1(n));
        if (row < 0)
            continue;
        for (int r = 1; r < 12 && compilerRow < 0; ++r) {
            const auto target = reports::coverEditTarget(QString::fromLatin1(n).toInt(), r);
            if (target && target->infoRow == 11 && target->secondRow == 0)
                compilerRow = r;
        }
        editable = row;
        break;
    }
    ASSERT_GT(editable, 0);
    ASSERT_GT(compilerRow, 0);
    clickIndexRow(page, editable);
    ASSERT_EQ(page->pageMode(), QStringLiteral("FM"));
    const grid::GridModel& cover = page->coverGrid();
    clickCover(page, compilerRow, 2);
    ASSERT_EQ(cover.row(), compilerRow);
    const QString name = QStringLiteral("周建国");
    typeIntoCover(page, compilerRow, 2, name);
    EXPECT_EQ(cover.text(compilerRow, 2), name);
    EXPECT_EQ(w->slotRecord().InfoText.at(11), name);

    // The next offered cover that shows the compiler in column 2 shows the typed name.
    const auto compilerOn = [](const grid::GridModel& g) {
        for (int r = 1; r < g.rows(); ++r)
            if (reports::coverKey(g.text(r, reports::CoverCol::Key2)) == QStringLiteral("BZR"))
                return r;
        return -1;
    };
    int next = -1;
    for (int r = 1; r < index.rows() && next < 0; ++r) {
        if (r == editable || !reports::isOffered(index, r)
            || index.text(r, reports::IndexCol::DataKind) != QStringLiteral("FM"))
            continue;
        clickIndexRow(page, r);
        if (compilerOn(cover) > 0)
            next = r;
    }
    ASSERT_GT(next, 0);
    EXPECT_EQ(cover.text(compilerOn(cover), 2), name);

    // The information tab shows it, and leaving that tab keeps it for the covers.
    w->setTab(frmEdit::InfoTab);
    settle();
    EXPECT_EQ(w->vsfEdit(EditorGrid::Info)->text(11, InfoColumns::Value), name);
    w->setTab(frmEdit::ReportsTab);
    settle();
    page = w->reportsPage();
    clickIndexRow(page, next);
    EXPECT_EQ(page->coverGrid().text(compilerOn(page->coverGrid()), 2), name);
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    w->close();
}

// The cover tools by clicks: bold, borders and alignment change the selected cells and their
// attribute columns, and the tools show a cell's state again when the cursor comes back to it.
TEST_F(ReportsRoadTest, TheCoverToolsFormatTheSelectedCellsByClicks)
{
    frmEdit* w = reportsWindow();
    ui::RecordingResponder boxes;
    editor::ReportsTab* page = w->reportsPage();
    clickIndexRow(page, firstCover(w->reportTab()->index));
    ASSERT_EQ(page->pageMode(), QStringLiteral("FM"));
    const grid::GridModel& cover = page->coverGrid();
    ui::CommandBars* bars = page->bars();

    // Cells (4, 1) to (5, 2): a click and a shift-click.
    clickCover(page, 4, 1);
    clickCover(page, 5, 2, Qt::ShiftModifier);
    clickTool(page, QStringLiteral("FM_FontC"));
    EXPECT_TRUE(bars->isChecked(QStringLiteral("FM_FontC")));
    clickTool(page, QStringLiteral("FM_S"));
    clickTool(page, QStringLiteral("FM_AL4"));
    for (int r = 4; r <= 5; ++r)
        for (int c = 1; c <= 2; ++c) {
            EXPECT_TRUE(cover.cellBold(r, c)) << r << "," << c;
            EXPECT_EQ(cover.text(r, c + reports::CoverCol::Bold), QStringLiteral("1")) << r << "," << c;
            EXPECT_EQ(cover.text(r, c + reports::CoverCol::Borders), QStringLiteral("1000")) << r << "," << c;
            EXPECT_EQ(cover.cellAlignment(r, c), grid::Alignment(4)) << r << "," << c;
        }
    EXPECT_TRUE(bars->isChecked(QStringLiteral("FM_AL4")));
    EXPECT_FALSE(cover.cellBold(6, 2));

    // Away to a plain cell: the tools show its state; back: the formatted cell's again.
    clickCover(page, 7, 2);
    EXPECT_FALSE(bars->isChecked(QStringLiteral("FM_FontC")));
    EXPECT_FALSE(bars->isChecked(QStringLiteral("FM_S")));
    EXPECT_FALSE(bars->isChecked(QStringLiteral("FM_AL4")));
    clickCover(page, 5, 2);
    EXPECT_TRUE(bars->isChecked(QStringLiteral("FM_FontC")));
    EXPECT_TRUE(bars->isChecked(QStringLiteral("FM_S")));
    EXPECT_FALSE(bars->isChecked(QStringLiteral("FM_X")));
    EXPECT_TRUE(bars->isChecked(QStringLiteral("FM_AL4")));
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    w->close();
}

// A column border of the shown table dragged with the mouse: the neighbour gives up the
// difference, the table's data file keeps the widths, and the table shows them again after
// another report was chosen.
TEST_F(ReportsRoadTest, AColumnDragIsSavedAndShownAgain)
{
    frmEdit* w = reportsWindow();
    ui::RecordingResponder boxes;
    editor::ReportsTab* page = w->reportsPage();
    const grid::GridModel& index = w->reportTab()->index;
    int table = -1;
    for (int r = 1; r < index.rows() && table < 0; ++r)
        if (reports::isOffered(index, r) && index.text(r, reports::IndexCol::DataKind) == QStringLiteral("FB"))
            table = r;
    ASSERT_GT(table, 0);
    clickIndexRow(page, table);
    ASSERT_EQ(page->pageMode(), QStringLiteral("QT"));
    const QString number = index.text(table, reports::IndexCol::Number);
    const grid::GridModel& title = page->titleGrid();
    // The first column with a shown neighbour.
    int col = -1;
    for (int c = 0; c + 1 < title.cols() && col < 0; ++c)
        if (title.colWidth(c) > 0 && title.colWidth(c + 1) > 0)
            col = c;
    ASSERT_GE(col, 0);
    const int before = title.colWidth(col), neighbour = title.colWidth(col + 1);

    QHeaderView* header = page->titleView()->horizontalHeader();
    const int edge = header->sectionViewportPosition(col) + header->sectionSize(col) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(header->viewport(), QPoint(edge + 15, y));
    QTest::mouseMove(header->viewport(), QPoint(edge + 30, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 30, y));
    settle();
    const int after = title.colWidth(col);
    ASSERT_GT(after, before);
    EXPECT_EQ(title.colWidth(col + 1), std::max(100, neighbour - (after - before)));
    EXPECT_EQ(page->bodyGrid().colWidth(col), after);

    grid::GridModel saved;
    ASSERT_TRUE(grid::GridFile::load(reports::printTablePath(w->slotRecord().WorkFolder, number), saved));
    EXPECT_EQ(saved.colWidth(col), after);

    clickIndexRow(page, firstCover(index));
    clickIndexRow(page, table);
    EXPECT_EQ(page->titleGrid().colWidth(col), after);
    EXPECT_EQ(page->titleGrid().colWidth(col + 1), title.colWidth(col + 1));
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    w->close();
}

// The index shows the offered reports only, its name column as wide as their names.
TEST_F(ReportsRoadTest, TheIndexShowsTheOfferedNamesWhole)
{
    frmEdit* w = reportsWindow();
    ui::RecordingResponder boxes;
    editor::ReportsTab* page = w->reportsPage();
    const grid::GridModel& index = w->reportTab()->index;
    grid::GridWidget* view = page->indexView();
    int shown = 0;
    for (int r = 0; r < index.rows(); ++r) {
        EXPECT_EQ(view->isRowHidden(r), !reports::isOffered(index, r)) << r;
        if (view->isRowHidden(r))
            continue;
        ++shown;
        const QModelIndex cell = view->model()->index(r, reports::IndexCol::Name);
        QFont font = view->font();
        font.setBold(index.cellBold(r, reports::IndexCol::Name));
        const int need = QFontMetrics(font).horizontalAdvance(cell.data().toString());
        EXPECT_GE(view->columnWidth(reports::IndexCol::Name), need) << cell.data().toString().toStdString();
    }
    EXPECT_GT(shown, 5);
    // The pane shows the whole column.
    EXPECT_GE(view->viewport()->width(), view->columnWidth(reports::IndexCol::Name));
    w->close();
}

// The cover shows its template's row heights; its header row and column cannot be dragged, and
// dragging another row's border gives the row the new height, which saving the cover keeps.
TEST_F(ReportsRoadTest, CoverRowsKeepTheirHeightsAndOnlyInnerRowsResize)
{
    frmEdit* w = reportsWindow();
    ui::RecordingResponder boxes;
    editor::ReportsTab* page = w->reportsPage();
    clickIndexRow(page, firstCover(w->reportTab()->index));
    grid::GridWidget* view = page->coverView();
    const grid::GridModel& cover = page->coverGrid();
    ASSERT_EQ(cover.fixedRows(), 1);
    ASSERT_EQ(cover.rowHeight(1), 1100);
    ASSERT_EQ(cover.rowHeight(4), 600);
    // Row 1 (view row 0) is a title line, row 4 (view row 3) a plain line.
    EXPECT_GT(view->rowHeight(0), view->rowHeight(3));
    EXPECT_EQ(view->rowHeight(3), page->coverRowPixels(600));
    // Column 0 and row 0 are the headers: no section of them can be dragged.
    EXPECT_EQ(view->verticalHeader()->minimumWidth(), view->verticalHeader()->maximumWidth());

    QHeaderView* rows = view->verticalHeader();
    const int edge = rows->sectionViewportPosition(3) + rows->sectionSize(3) - 1;
    const int x = rows->width() / 2;
    QTest::mousePress(rows->viewport(), Qt::LeftButton, {}, QPoint(x, edge));
    QTest::mouseMove(rows->viewport(), QPoint(x, edge + 10));
    QTest::mouseMove(rows->viewport(), QPoint(x, edge + 20));
    QTest::mouseRelease(rows->viewport(), Qt::LeftButton, {}, QPoint(x, edge + 20));
    settle();
    EXPECT_GT(cover.rowHeight(4), 600);
    EXPECT_EQ(cover.rowHeight(5), 600);
    w->close();
}

// While a table or cover is written to a file the wait button stands in the middle of the page;
// it goes when the export is done, and the multi-table and summary outputs show none.
TEST_F(ReportsRoadTest, TheWaitButtonShowsWhileAnExportRuns)
{
    frmEdit* w = reportsWindow();
    editor::ReportsTab* page = w->reportsPage();
    QPushButton* wait = page->waitButton();
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->text(), QStringLiteral("正在输出文件，请稍等......"));
    bool shown = false, centred = false;
    reports::outputHooks().exportExcel = [&](reports::ReportsOwner&, const reports::OutputRequest&) {
        shown = wait->isVisible();
        const QWidget* area = wait->parentWidget();
        centred = std::abs(wait->geometry().center().x() - area->width() / 2) <= 1
               && std::abs(wait->geometry().center().y() - area->height() / 2) <= 1;
    };
    bool shownForSummary = true;
    reports::outputHooks().exportSummary = [&](reports::ReportsOwner&, const reports::OutputRequest&) {
        shownForSummary = wait->isVisible();
    };
    page->updateOutputTools();
    page->barPreview_ToolClick(QStringLiteral("tool_Excel"));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(centred);
    EXPECT_FALSE(wait->isVisible());
    page->barPreview_ToolClick(QStringLiteral("tool_ExcelHZ"));
    EXPECT_FALSE(shownForSummary);
    // A failing export still takes the button away.
    reports::outputHooks().exportExcel = [](reports::ReportsOwner&, const reports::OutputRequest&) {
        throw std::runtime_error("disk full");
    };
    ui::RecordingResponder boxes;
    page->barPreview_ToolClick(QStringLiteral("tool_Excel"));
    EXPECT_FALSE(wait->isVisible());
    EXPECT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    reports::outputHooks() = {};
    w->close();
}

namespace {

// The tool button a toolbar shows for a tool of the reports page.
QToolButton* toolButton(editor::ReportsTab* page, const QString& key)
{
    QAction* action = page->bars()->action(key);
    for (QToolButton* b : page->findChildren<QToolButton*>())
        if (action && b->defaultAction() == action && b->isVisible())
            return b;
    return nullptr;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Word on the toolbar writes the table on show into the program's Word folder and opens it; the
// next click brings up the real replace question, and Escape (No) keeps the file. A cover on show
// goes to Word/FM<n>.docx with its fields filled.
TEST_F(ReportsRoadTest, WordWritesTheShownTableAndTheCoverAndAsksBeforeReplacing)
{
    frmEdit* w = reportsWindow();
    reports::word::installWordOutput();
    editor::ReportsTab* page = w->reportsPage();
    page->updateOutputTools();
    EXPECT_TRUE(page->bars()->isEnabled(QStringLiteral("tool_Word")));
    const grid::GridModel& index = w->reportTab()->index;
    int table = -1;
    for (int r = 1; r < index.rows() && table < 0; ++r)
        if (reports::isOffered(index, r) && index.text(r, reports::IndexCol::DataKind) == QStringLiteral("FB"))
            table = r;
    ASSERT_GT(table, 0);
    clickIndexRow(page, table);
    QToolButton* word = toolButton(page, QStringLiteral("tool_Word"));
    ASSERT_NE(word, nullptr);
    sys::RecordingUrlOpener opener;
    QString tablePath;
    {
        ui::RecordingResponder boxes;
        QTest::mouseClick(word, Qt::LeftButton);
        settle();
        EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
        ASSERT_EQ(opener.urls().size(), 1);
        tablePath = opener.urls().first().toLocalFile();
    }
    EXPECT_EQ(QFileInfo(tablePath).absolutePath(), path(QStringLiteral("Word")));
    office::DocxReadDocument d;
    ASSERT_TRUE(office::readDocx(tablePath, d));
    ASSERT_EQ(d.tables.size(), 1);
    EXPECT_EQ(d.tables[0].rowCount(), page->bodyGrid().rows() + 2);
    const QByteArray before = fileBytes(tablePath);

    // The real box this time: no responder answers it.
    ui::MessageResponder* responder = ui::setMessageResponder(nullptr);
    QStringList asked;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&asked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || asked.contains(box->text()))
            return;
        asked << box->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    answer.start();
    QTest::mouseClick(word, Qt::LeftButton);
    settle();
    answer.stop();
    ui::setMessageResponder(responder);
    EXPECT_EQ(asked, QStringList{QStringLiteral("输出文件已经存在，是否覆盖？")});
    EXPECT_EQ(fileBytes(tablePath), before);
    EXPECT_EQ(opener.urls().size(), 1);

    const int cover = firstCover(index);
    ASSERT_GT(cover, 0);
    clickIndexRow(page, cover);
    {
        ui::RecordingResponder boxes;
        page->barPreview_ToolClick(QStringLiteral("tool_Word"));
        EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    }
    const QString coverPath = path(QStringLiteral("Word/FM%1.docx").arg(index.text(cover, reports::IndexCol::Number)));
    ASSERT_EQ(opener.urls().size(), 2);
    EXPECT_EQ(opener.urls().last().toLocalFile(), coverPath);
    ASSERT_TRUE(office::readDocx(coverPath, d));
    ASSERT_FALSE(d.tables.isEmpty());
    for (const auto& row : d.tables[0].rows)
        for (const office::DocxReadCell& c : row)
            EXPECT_FALSE(c.text.startsWith(QLatin1Char('&'))) << c.text.toStdString();
    reports::outputHooks() = {};
    ui::RecordingResponder closing;
    w->close();
}

namespace {

// The project-wide summary window as a stand-in: a dialog that keeps what it was handed.
struct SummaryHandedOver {
    QStringList properties;
    bool initialized = false;
    bool modal = false;
};

class FakeSummaryDialog : public QDialog {
public:
    explicit FakeSummaryDialog(SummaryHandedOver* seen) : m_seen(seen) {}
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::DynamicPropertyChange)
            m_seen->properties << property(static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName()).toString();
        return QDialog::event(e);
    }

private:
    SummaryHandedOver* m_seen;
};

}  // namespace

// 汇总输出 on a unit-work table: the templates go beside the unit-work file and the summary
// window, a real modal dialog here, gets the report's values and keeps the editor waiting until
// it is closed. Without that window the tool stays disabled.
TEST_F(ReportsRoadTest, TheSummaryToolHandsTheShownTableToTheSummaryWindow)
{
    SummaryHandedOver seen;
    std::unique_ptr<FakeSummaryDialog> dialog;
    bool registered = false;
    applyEnvironment([&](editor::Environment& env) {
        env.hasWindow = [&](const QString& name) { return registered && name == QStringLiteral("frmOutPut_AllProject"); };
        env.loadWindow = [&](const QString&) -> QWidget* {
            dialog = std::make_unique<FakeSummaryDialog>(&seen);
            return dialog.get();
        };
        env.showWindow = [&](const QString&, bool modal, QWidget* owner, const QVariantMap&) -> QWidget* {
            seen.modal = modal;
            dialog->setParent(owner, Qt::Dialog);
            dialog->exec();
            return nullptr;
        };
    });
    frmEdit* w = reportsWindow();
    reports::summary::installSummaryOutput();
    editor::ReportsTab* page = w->reportsPage();
    const grid::GridModel& index = w->reportTab()->index;
    int table = -1;
    for (int r = 1; r < index.rows() && table < 0; ++r)
        if (reports::isOffered(index, r) && index.text(r, reports::IndexCol::DataKind) == QStringLiteral("FB")
            && index.text(r, reports::IndexCol::Scope) == QStringLiteral("DW")
            && !reports::isExcelHZExcluded(kBillPricing, page->inputs().billSpec,
                                           index.text(r, reports::IndexCol::TableCode)))
            table = r;
    ASSERT_GT(table, 0);
    clickIndexRow(page, table);
    EXPECT_FALSE(page->bars()->isEnabled(QStringLiteral("tool_ExcelHZ"))) << "no summary window yet";

    registered = true;
    page->updateOutputTools();
    ASSERT_TRUE(page->bars()->isEnabled(QStringLiteral("tool_ExcelHZ")));
    QToolButton* summary = toolButton(page, QStringLiteral("tool_ExcelHZ"));
    ASSERT_NE(summary, nullptr);
    bool closedByTimer = false;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal == dialog.get()) {
            closedByTimer = true;
            QTest::keyClick(modal, Qt::Key_Escape);
        }
    });
    closer.start();
    ui::RecordingResponder boxes;
    QTest::mouseClick(summary, Qt::LeftButton);
    settle();
    closer.stop();
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    EXPECT_TRUE(closedByTimer);
    EXPECT_TRUE(seen.modal);
    const PrjWindowInfo& r = PrjWindows[1];
    const QString folder = r.FileFolder;
    EXPECT_EQ(seen.properties,
              (QStringList{index.text(table, reports::IndexCol::TableCode), index.text(table, reports::IndexCol::Name),
                           folder + QStringLiteral("/Title.vsf"), folder + QStringLiteral("/Data.vsf"),
                           QString::number(page->inputs().billSpec), QString::number(page->inputs().budgetKind)}));
    grid::GridModel data;
    ASSERT_TRUE(grid::GridFile::load(folder + QStringLiteral("/Data.vsf"), data));
    EXPECT_EQ(data.rows(), page->bodyGrid().rows());
    reports::outputHooks() = {};
    w->close();
}

// 汇总输出 on a unit-work table that holds nothing: a real box says so by the report's name, and
// neither template nor summary window comes of it.
TEST_F(ReportsRoadTest, TheSummaryToolOnAnEmptyTableSaysSoAndOpensNothing)
{
    bool loaded = false;
    applyEnvironment([&](editor::Environment& env) {
        env.hasWindow = [](const QString& name) { return name == QStringLiteral("frmOutPut_AllProject"); };
        env.loadWindow = [&](const QString&) -> QWidget* {
            loaded = true;
            return nullptr;
        };
    });
    frmEdit* w = reportsWindow();
    reports::summary::installSummaryOutput();
    editor::ReportsTab* page = w->reportsPage();
    const grid::GridModel& index = w->reportTab()->index;
    int empty = -1;
    for (int r = 1; r < index.rows() && empty < 0; ++r) {
        if (!reports::isOffered(index, r) || index.text(r, reports::IndexCol::Scope) != QStringLiteral("DW")
            || index.text(r, reports::IndexCol::DataKind) == QStringLiteral("FM")
            || reports::isExcelHZExcluded(kBillPricing, page->inputs().billSpec, index.text(r, reports::IndexCol::TableCode)))
            continue;
        clickIndexRow(page, r);
        const grid::GridModel& body = page->bodyGrid();
        const int column = reports::summary::testColumn(index.text(r, reports::IndexCol::TableCode), kBillPricing,
                                                        page->inputs().billSpec, body.cols());
        bool any = false;
        for (int row = 0; column >= 0 && row < body.rows() && !any; ++row)
            any = !body.text(row, column).isEmpty();
        if (!any && page->bars()->isEnabled(QStringLiteral("tool_ExcelHZ")))
            empty = r;
    }
    ASSERT_GT(empty, 0) << "a table of the unit work with nothing in it";
    const QString folder = PrjWindows[1].FileFolder;
    QFile::remove(folder + QStringLiteral("/Title.vsf"));
    QFile::remove(folder + QStringLiteral("/Data.vsf"));
    QToolButton* summary = toolButton(page, QStringLiteral("tool_ExcelHZ"));
    ASSERT_NE(summary, nullptr);
    {
        testsupport::RealBoxes boxes;
        QTest::mouseClick(summary, Qt::LeftButton);
        settle();
        EXPECT_EQ(boxes.texts, QStringList{reports::summary::EmptyReportText(index.text(empty, reports::IndexCol::Name))});
    }
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Data.vsf")));
    reports::outputHooks() = {};
    ui::RecordingResponder closing;
    w->close();
}
