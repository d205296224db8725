// The column designer beside the reports and the multi-table choice, with the editor window's
// reports page as their owner.
#include "editor/window/WindowTestSupport.h"
#include "PrintTestSupport.h"
#include "editor/window/ReportsTab.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"
#include "platform/system/FontFamilies.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "reports/CoverFill.h"
#include "print/window/PrintHook.h"
#include "print/window/PrintWindows.h"
#include "print/window/frmPrint_BSet.h"
#include "print/window/frmPrint_DB.h"
#include "reports/PrintData.h"
#include "reports/PrintTable.h"
#include "reports/ReportIndex.h"
#include "reports/ReportList.h"
#include "reports/ReportsOwner.h"
#include "reports/export/OutputFile.h"
#include "reports/export/SpreadsheetOutputs.h"
#include "reports/export/WordExport.h"
#include "platform/grid/GridFile.h"
#include "platform/office/XlsxReader.h"
#include "platform/system/DesktopOpen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QAbstractButton>
#include <QMessageBox>
#include <QUrl>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <csignal>
#include <sys/resource.h>

using namespace wintest;

namespace {

class PrintWindowsTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        install();
    }
    void TearDown() override
    {
        reports::outputHooks() = {};
        WindowFixture::TearDown();
        delete pane.data();
    }
    // The hooks as start-up sets them, with a pane and dialogs of the test's own.
    void install(std::function<void(frmPrint_DB&)> runModal = {})
    {
        printwindow::WindowSource source;
        source.designer = [this] {
            if (!pane)
                pane = new frmPrint_BSet;
            return pane.data();
        };
        source.chooser = [this] {
            ++dialogsMade;
            return new frmPrint_DB;
        };
        source.unloadChooser = [](frmPrint_DB* dialog) { delete dialog; };
        source.runModal = std::move(runModal);
        printwindow::installOutputHooks(std::move(source));
    }

    frmEdit* enterReports(const UnitWorkSetup& setup = {})
    {
        frmEdit* w = openUnitWork(setup);
        w->resize(1300, 800);
        w->show();
        w->setTab(frmEdit::ReportsTab);
        QApplication::processEvents();
        return w;
    }

    // The first offered table report with at least three columns.
    static int tableRow(const grid::GridModel& index, int skip = 0)
    {
        for (int r = 1; r < index.rows(); ++r)
            if (reports::isBuilt(index, r) && index.text(r, reports::IndexCol::Level) != QStringLiteral("0")
                && index.text(r, reports::IndexCol::DefinitionCount).toInt() >= 3 && skip-- == 0)
                return r;
        return -1;
    }
    static void clickIndexRow(editor::ReportsTab* page, int row)
    {
        grid::GridWidget* view = page->indexView();
        const QModelIndex cell = view->model()->index(row, reports::IndexCol::Name);
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        QApplication::processEvents();
    }
    static void clickTool(ui::CommandBars* bars, const QString& key)
    {
        QAction* action = bars->action(key);
        ASSERT_NE(action, nullptr) << key.toStdString();
        QWidget* button = nullptr;
        for (QObject* o : action->associatedObjects())
            if (auto* bar = qobject_cast<QToolBar*>(o))
                button = bar->widgetForAction(action);
        ASSERT_NE(button, nullptr) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    // A double click on a cell, as the user makes it: the cell is clicked first.
    static void doubleClick(grid::GridWidget* view, int row, int col)
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellRect(view, row, col).center());
        QApplication::processEvents();
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cellRect(view, row, col).center());
        QApplication::processEvents();
    }
    static QRect cellRect(grid::GridWidget* view, int row, int col)
    {
        const QModelIndex cell = view->tableModel()->indexOf(row, col);
        view->scrollTo(cell);
        return view->visualRect(cell);
    }
    // Types a text into a design cell and presses Enter.
    static void typeInto(grid::GridWidget* view, int row, int col, const QString& text)
    {
        grid::GridModel* g = view->grid();
        if (!(view->isEditing() && g->row() == row && g->col() == col)) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellRect(view, row, col).center());
            QApplication::processEvents();
        }
        if (!view->isEditing())
            ASSERT_TRUE(view->editCell(row, col));
        QLineEdit* editor = nullptr;  // the open one: an editor closed before may not be gone yet
        for (QLineEdit* e : view->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        editor->insert(text);  // as typed (the test keyboard knows ASCII keys only)
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    QString listFile(frmEdit* w) const { return reports::reportListPath(dir.path(), w->Get_mlQDType()); }

    QPointer<frmPrint_BSet> pane;
    int dialogsMade = 0;
};

}  // namespace

// Every table report the page shows is told to the designer, which lists its columns (the
// members of a group indented under it); a cover leaves it as it was.
TEST_F(PrintWindowsTest, TheDesignerFollowsTheTableReportShown)
{
    ui::RecordingResponder boxes;
    frmEdit* w = enterReports();
    editor::ReportsTab* page = w->reportsPage();
    const grid::GridModel& index = w->reportTab()->index;
    const int row = tableRow(index, 1);
    ASSERT_GT(row, 0);
    clickIndexRow(page, row);
    ASSERT_NE(pane.data(), nullptr);
    EXPECT_EQ(pane->owner(), static_cast<reports::ReportsOwner*>(page));
    EXPECT_EQ(pane->qdType(), w->Get_mlQDType());
    const int listRow = index.rowData(row).toInt();
    EXPECT_EQ(pane->bFileRow(), listRow);
    grid::GridModel list;
    reports::loadReportList(listFile(w), list);
    const reports::ColumnDesign expected = reports::LoadBSet(list, listRow);
    ASSERT_EQ(pane->grid().rows(), expected.rows.size() + 1);
    EXPECT_EQ(pane->title(), expected.title);
    EXPECT_EQ(pane->grid().text(0, frmPrint_BSet::Caption), QStringLiteral("列 名 称"));
    EXPECT_EQ(pane->grid().colWidth(frmPrint_BSet::Caption), 2160);
    for (int k = 1; k < pane->grid().rows(); ++k) {
        EXPECT_EQ(pane->grid().text(k, frmPrint_BSet::Number), QString::number(k));
        EXPECT_EQ(pane->grid().text(k, frmPrint_BSet::Caption), expected.rows[k - 1].caption);
        EXPECT_EQ(pane->grid().outlineLevel(k), expected.rows[k - 1].outlineLevel);
        EXPECT_TRUE(pane->grid().isNode(k));
    }
    // A cover does not change what the designer shows.
    for (int r = 1; r < index.rows(); ++r)
        if (reports::isOffered(index, r) && index.text(r, reports::IndexCol::DataKind) == QStringLiteral("FM")) {
            clickIndexRow(page, r);
            break;
        }
    EXPECT_EQ(page->pageMode(), QStringLiteral("FM"));
    EXPECT_EQ(pane->bFileRow(), listRow);
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
}

// A report list damaged on disk (a first column row of 2^31-1 for the report shown): the designer
// says so in one box and shows no columns, instead of counting on past the list.
TEST_F(PrintWindowsTest, TheDesignerRefusesADamagedReportRowWithAMessage)
{
    ui::RecordingResponder boxes;
    frmEdit* w = enterReports();
    editor::ReportsTab* page = w->reportsPage();
    const grid::GridModel& index = w->reportTab()->index;
    const int row = tableRow(index, 1);
    ASSERT_GT(row, 0);
    const int listRow = index.rowData(row).toInt();
    grid::GridModel list;
    reports::loadReportList(listFile(w), list);
    list.setText(listRow, reports::IndexCol::FirstDefinition + 1, QStringLiteral("2147483647"));
    list.setText(listRow, reports::IndexCol::DefinitionCount + 1, QStringLiteral("20000000"));
    reports::saveReportList(listFile(w), list);
    clickIndexRow(page, row);
    ASSERT_NE(pane.data(), nullptr);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("报表列表已损坏"))) << boxes.lastText().toStdString();
    EXPECT_EQ(pane->grid().rows(), 1);
}

// The road of a redesign: tool_BSet docks the pane beside the report; a caption and a width are
// typed, the alignment stepped and a column hidden by double clicks, the title changed, and
// "保存" shows the report rebuilt at once, here and in another unit work of the same bill spec.
TEST_F(PrintWindowsTest, ARedesignShowsAtOnceAndInAnotherUnitWork)
{
    ui::RecordingResponder boxes;
    frmEdit* w = enterReports();
    editor::ReportsTab* page = w->reportsPage();
    const grid::GridModel& index = w->reportTab()->index;
    const int row = tableRow(index);
    ASSERT_GT(row, 0);
    clickIndexRow(page, row);
    EXPECT_TRUE(page->bars()->isEnabled(QStringLiteral("tool_BSet")));
    clickTool(page->bars(), QStringLiteral("tool_BSet"));
    ASSERT_NE(pane.data(), nullptr);
    EXPECT_TRUE(page->isAncestorOf(pane));
    EXPECT_TRUE(pane->isVisible());
    EXPECT_GT(pane->width(), 200);

    // Design rows that stand for print columns: level 0 rows (no group heading).
    grid::GridModel list;
    reports::loadReportList(listFile(w), list);
    const reports::ColumnDesign before = reports::LoadBSet(list, pane->bFileRow());
    int first = -1, second = -1;
    for (int k = 0; k < before.rows.size(); ++k)
        if (list.text(before.rows[k].listRow, reports::DefinitionCol::Level).toInt() == 0
            && before.rows[k].shown == QStringLiteral("是")) {
            if (first < 0)
                first = k + 1;
            else if (second < 0)
                second = k + 1;
        }
    ASSERT_GT(second, 0);
    grid::GridWidget* view = pane->view();
    typeInto(view, first, frmPrint_BSet::Caption, QStringLiteral("新列名"));
    // Entering a width cell starts its editor at once and frames the cell in dark blue.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellRect(view, first, frmPrint_BSet::Width).center());
    QApplication::processEvents();
    EXPECT_TRUE(view->isEditing());
    EXPECT_EQ(pane->grid().cellBorders(first, frmPrint_BSet::Width).color, QColor(0, 0, 125));
    typeInto(view, first, frmPrint_BSet::Width, QStringLiteral("33.5mm"));
    // Other columns cannot be typed into.
    EXPECT_FALSE(view->editCell(first, frmPrint_BSet::Align));
    EXPECT_FALSE(view->editCell(first, frmPrint_BSet::Number));
    const QString alignBefore = pane->grid().text(first, frmPrint_BSet::Align);
    doubleClick(view, first, frmPrint_BSet::Align);
    const QString alignAfter = pane->grid().text(first, frmPrint_BSet::Align);
    EXPECT_EQ(alignAfter, reports::nextAlignmentWord(alignBefore));
    doubleClick(view, second, frmPrint_BSet::Shown);
    EXPECT_EQ(pane->grid().text(second, frmPrint_BSet::Shown), QStringLiteral("否"));
    auto* titleBox = qobject_cast<QLineEdit*>(
        qobject_cast<QToolBar*>(pane->bars()->bandWidget(QStringLiteral("band_BSet")))
            ->widgetForAction(pane->bars()->action(QStringLiteral("tool_BName"))));
    ASSERT_NE(titleBox, nullptr);
    titleBox->selectAll();
    titleBox->insert(QStringLiteral("新表名"));
    clickTool(pane->bars(), QStringLiteral("tool_Save"));
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();

    // The list holds the design.
    reports::loadReportList(listFile(w), list);
    const int firstRow = before.rows[first - 1].listRow, secondRow = before.rows[second - 1].listRow;
    EXPECT_EQ(list.text(firstRow, reports::DefinitionCol::Caption), QStringLiteral("新列名"));
    EXPECT_EQ(list.text(firstRow, reports::DefinitionCol::Width), QStringLiteral("33.5"));
    EXPECT_EQ(list.text(firstRow, reports::DefinitionCol::Alignment), reports::alignmentCode(alignAfter));
    EXPECT_EQ(list.text(secondRow, reports::DefinitionCol::Shown), QStringLiteral("0"));
    EXPECT_EQ(list.text(pane->bFileRow(), reports::IndexCol::Title + 1), QStringLiteral("新表名"));

    // The page shows the rebuilt report at once.
    const auto column = [](const grid::GridModel& printData, int listRow) {
        for (int c = 0; c < printData.cols(); ++c)
            if (printData.text(10, c).toInt() == listRow)
                return c;
        return -1;
    };
    const grid::GridModel& data = page->printData();
    const int c1 = column(data, firstRow), c2 = column(data, secondRow);
    ASSERT_GE(c1, 0);
    ASSERT_GE(c2, 0);
    EXPECT_EQ(data.text(0, 0), QStringLiteral("新表名"));
    EXPECT_EQ(data.text(3, c1), QStringLiteral("新列名"));
    EXPECT_EQ(data.colWidth(c1), qRound(33.5 * 56.7));
    EXPECT_EQ(data.colWidth(c2), 0);
    EXPECT_EQ(page->titleGrid().text(0, c1), QStringLiteral("新列名"));
    EXPECT_EQ(page->titleGrid().colWidth(c2), 0);
    EXPECT_EQ(index.text(row, reports::IndexCol::Title), QStringLiteral("新表名"));
    // The pane shows what the list holds now.
    EXPECT_EQ(pane->grid().text(first, frmPrint_BSet::Width), QStringLiteral("33.5"));

    // Another unit work of the same bill spec builds the report with the new design.
    UnitWorkSetup other;
    other.name = QStringLiteral("安装工程");
    frmEdit* second2 = enterReports(other);
    ASSERT_EQ(second2->Get_mlQDType(), w->Get_mlQDType());
    grid::GridModel otherData;
    ASSERT_TRUE(grid::GridFile::load(
        reports::printTablePath(second2->slotRecord().WorkFolder, index.text(row, reports::IndexCol::Number)), otherData));
    EXPECT_EQ(otherData.text(3, c1), QStringLiteral("新列名"));
    EXPECT_EQ(otherData.colWidth(c2), 0);
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
}

// The pane saves for the page that last told it its report, whichever editor is active then.
TEST_F(PrintWindowsTest, ThePaneSavesForTheEditorThatLoadedIt)
{
    ui::RecordingResponder boxes;
    UnitWorkSetup second;
    second.name = QStringLiteral("安装工程");
    frmEdit* b = enterReports(second);
    frmEdit* a = enterReports();
    const int row = tableRow(a->reportTab()->index);
    clickIndexRow(a->reportsPage(), row);
    ASSERT_EQ(pane->owner(), static_cast<reports::ReportsOwner*>(a->reportsPage()));
    const QString number = a->reportTab()->index.text(row, reports::IndexCol::Number);
    const QString bFile = reports::printTablePath(b->slotRecord().WorkFolder, number);
    const QByteArray bBefore = readFile(bFile);
    b->activateWindow();
    b->setFocus();
    QApplication::processEvents();
    pane->setTitle(QStringLiteral("甲的表名"));
    ASSERT_TRUE(pane->SaveBSet());
    EXPECT_EQ(a->reportsPage()->printData().text(0, 0), QStringLiteral("甲的表名"));
    EXPECT_EQ(readFile(bFile), bBefore);
    // Once its page is gone, the pane saves the list but rebuilds nothing.
    delete a;
    QApplication::processEvents();
    EXPECT_EQ(pane->owner(), nullptr);
    pane->setTitle(QStringLiteral("无人重建"));
    EXPECT_TRUE(pane->SaveBSet());
    grid::GridModel list;
    reports::loadReportList(listFile(b), list);
    EXPECT_EQ(list.text(pane->bFileRow(), reports::IndexCol::Title + 1), QStringLiteral("无人重建"));
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
}

// A list that cannot be written: the box names it, the file and the report stay as they were.
TEST_F(PrintWindowsTest, AFailedWriteNamesTheListAndRebuildsNothing)
{
    frmEdit* w = enterReports();
    const int row = tableRow(w->reportTab()->index);
    clickIndexRow(w->reportsPage(), row);
    const QString number = w->reportTab()->index.text(row, reports::IndexCol::Number);
    const QString dataFile = reports::printTablePath(w->slotRecord().WorkFolder, number);
    const QByteArray listBefore = readFile(listFile(w));
    const QByteArray dataBefore = readFile(dataFile);
    pane->setTitle(QStringLiteral("写不进去"));
    ui::RecordingResponder boxes;
    bool saved = true;
    printtest::withFileSizeLimit(1024, [&] { saved = pane->SaveBSet(); });
    EXPECT_FALSE(saved);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QFileInfo(listFile(w)).fileName())) << boxes.lastText().toStdString();
    EXPECT_EQ(readFile(listFile(w)), listBefore);
    EXPECT_EQ(readFile(dataFile), dataBefore);
    EXPECT_NE(w->reportsPage()->printData().text(0, 0), QStringLiteral("写不进去"));
}

// A rebuild that fails says "调整格式有误!" once; the list is saved, the old data file stays.
TEST_F(PrintWindowsTest, AFailedRebuildSaysSoAndKeepsTheDataFile)
{
    frmEdit* w = enterReports();
    const int row = tableRow(w->reportTab()->index);
    clickIndexRow(w->reportsPage(), row);
    const QString folder = reports::printDataFolder(w->slotRecord().WorkFolder);
    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".kept")));
    writeFile(folder, QByteArray("a file where the folder was"));
    pane->setTitle(QStringLiteral("重建失败"));
    ui::RecordingResponder boxes;
    EXPECT_TRUE(pane->SaveBSet());
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("调整格式有误!"));
    EXPECT_EQ(boxes.requests().first().caption, ui::kProductTitle);
    EXPECT_EQ(boxes.requests().first().icon, ui::Icon::Warning);
    EXPECT_EQ(readFile(folder), QByteArray("a file where the folder was"));
    grid::GridModel list;
    reports::loadReportList(listFile(w), list);
    EXPECT_EQ(list.text(pane->bFileRow(), reports::IndexCol::Title + 1), QStringLiteral("重建失败"));
}

// ---- the multi-table choice ----

// The dialog offers the reports with print data; its buttons move them either way; the preview
// and Excel buttons live only with their outputs; an empty choice is refused.
TEST_F(PrintWindowsTest, TheChoiceOffersReportsWithDataAndReturnsThemInOrder)
{
    frmEdit* w = enterReports();
    const grid::GridModel& index = w->reportTab()->index;
    QStringList built;
    for (int r = 0; r < index.rows(); ++r)
        if (reports::isBuilt(index, r))
            built << index.text(r, reports::IndexCol::Number);
    ASSERT_GE(built.size(), 4);
    ASSERT_TRUE(QFile::remove(reports::printTablePath(w->slotRecord().WorkFolder, built[1])));

    {
        frmPrint_DB unhooked;
        ASSERT_TRUE(unhooked.load(*w->reportsPage()));
        EXPECT_FALSE(unhooked.goldBPre->isEnabled());
        EXPECT_FALSE(unhooked.goldBExcel->isEnabled());
    }
    reports::outputHooks().preview = [](reports::ReportsOwner&, const reports::OutputRequest&) {};
    reports::outputHooks().exportExcel = [](reports::ReportsOwner&, const reports::OutputRequest&) {};
    frmPrint_DB dialog;
    dialog.show();
    ASSERT_TRUE(dialog.load(*w->reportsPage()));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("多表打印"));
    EXPECT_TRUE(dialog.goldBPre->isEnabled());
    EXPECT_TRUE(dialog.goldBExcel->isEnabled());
    EXPECT_FALSE(dialog.goldBWps->isVisible());
    EXPECT_FALSE(dialog.goldBWord->isVisible());
    EXPECT_FALSE(dialog.goldBZ->isEnabled());
    EXPECT_FALSE(dialog.goldBAZ->isEnabled());
    grid::GridModel& source = dialog.sourceGrid();
    ASSERT_EQ(source.rows(), built.size());  // heading row + every report but the one without data
    EXPECT_EQ(source.text(0, 1), QStringLiteral("原始报表"));
    EXPECT_EQ(dialog.targetGrid().text(0, 1), QStringLiteral("打印报表"));
    EXPECT_EQ(source.text(1, 0), built[0]);
    EXPECT_EQ(source.text(2, 0), built[2]);

    ui::RecordingResponder boxes;
    QTest::mouseClick(dialog.goldBPre, Qt::LeftButton);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("请选择打印的报表！"));
    EXPECT_EQ(boxes.requests().first().caption, ui::kShortTitle);
    EXPECT_EQ(boxes.requests().first().icon, ui::Icon::Warning);
    EXPECT_TRUE(dialog.isVisible());

    // Rows 3 to 1 selected from the bottom up, then row 1 back: it shows again at its place.
    source.setSelection(3, 1, 1, 1);
    QTest::mouseClick(dialog.goldBY, Qt::LeftButton);
    EXPECT_EQ(dialog.targetGrid().rows(), 4);
    EXPECT_TRUE(source.isRowHidden(2));
    EXPECT_TRUE(dialog.goldBZ->isEnabled());
    dialog.targetGrid().setCurrentCell(1, 1);
    QTest::mouseClick(dialog.goldBZ, Qt::LeftButton);
    EXPECT_FALSE(source.isRowHidden(1));
    EXPECT_EQ(dialog.targetGrid().text(1, 0), built[2]);
    EXPECT_EQ(dialog.targetGrid().rowData(1).toInt(), 2);  // the source row it came from
    QTest::mouseClick(dialog.goldBAY, Qt::LeftButton);
    EXPECT_EQ(dialog.targetGrid().text(3, 0), built[0]);
    dialog.optL->setChecked(true);
    QTest::mouseClick(dialog.goldBExcel, Qt::LeftButton);
    EXPECT_EQ(dialog.GetFormState(), QStringLiteral("Excel"));
    EXPECT_EQ(dialog.PrintKind(), QStringLiteral("D"));
    QStringList expected{built[2], built[3], built[0]};
    for (int i = 4; i < built.size(); ++i)
        expected << built[i];
    EXPECT_EQ(dialog.PrintCodeArray(), expected.join(QLatin1Char(';')) + QLatin1Char(';'));
    QTest::mouseClick(dialog.goldBAZ, Qt::LeftButton);
    EXPECT_EQ(dialog.targetGrid().rows(), 1);
    for (int r = 1; r < source.rows(); ++r)
        EXPECT_FALSE(source.isRowHidden(r)) << r;
}

// The road of Print_D: the real modal dialog, two reports double-clicked in reverse order,
// "连续表打印" and "预览": the preview gets them in that order and continuous.
TEST_F(PrintWindowsTest, PrintDShowsTheDialogAndPreviewsTheChosenReports)
{
    install();  // the dialog runs modally
    reports::OutputRequest seen;
    int previews = 0;
    reports::outputHooks().preview = [&](reports::ReportsOwner&, const reports::OutputRequest& r) {
        seen = r;
        ++previews;
    };
    frmEdit* w = enterReports();
    editor::ReportsTab* page = w->reportsPage();
    page->updateOutputTools();
    EXPECT_TRUE(page->bars()->isEnabled(QStringLiteral("Print_D")));
    QString first, second;
    bool ran = false;
    std::function<void(int)> choose = [&](int triesLeft) {
        QTimer::singleShot(10, [&, triesLeft] {
            auto* dialog = qobject_cast<frmPrint_DB*>(QApplication::activeModalWidget());
            if (!dialog) {
                if (triesLeft > 0)
                    choose(triesLeft - 1);
                return;
            }
            ran = true;
            grid::GridWidget* view = dialog->sourceView();
            first = dialog->sourceGrid().text(2, 0);
            second = dialog->sourceGrid().text(1, 0);
            QApplication::processEvents();
            doubleClick(view, 2, 1);
            doubleClick(view, 1, 1);
            QTest::mouseClick(dialog->optL, Qt::LeftButton);
            QTest::mouseClick(dialog->goldBPre, Qt::LeftButton);
            if (dialog->isVisible())  // never left waiting
                dialog->reject();
        });
    };
    choose(500);
    ui::RecordingResponder boxes;
    clickTool(page->bars(), QStringLiteral("Print_D"));
    ASSERT_TRUE(ran);
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(seen.reportNumbers, (QStringList{first, second}));
    EXPECT_EQ(seen.printKind, QStringLiteral("L"));
    EXPECT_EQ(seen.pageMode, QStringLiteral("QT"));
    EXPECT_EQ(dialogsMade, 1);
}

// An index that cannot be read is named and the choice ends cancelled without a dialog shown.
TEST_F(PrintWindowsTest, AnUnreadableIndexIsNamedAndTheChoiceIsCancelled)
{
    int shown = 0;
    install([&](frmPrint_DB&) { ++shown; });
    frmEdit* w = enterReports();
    writeFile(reports::indexPath(w->slotRecord().WorkFolder), QByteArray("damaged"));
    ui::RecordingResponder boxes;
    const reports::MultiTableChoice choice = reports::outputHooks().chooseTables(*w->reportsPage(), w->Get_mlQDType());
    EXPECT_EQ(choice.state, QStringLiteral("Cancel"));
    EXPECT_TRUE(choice.reportNumbers.isEmpty());
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("DBIndex"))) << boxes.lastText().toStdString();
}

// One pane serves every page: told by another page, it leaves the page it was docked in, and
// 列设计 there brings it back with that page's own report.
TEST_F(PrintWindowsTest, ThePaneLeavesAPageWhenAnotherPageTellsIt)
{
    ui::RecordingResponder boxes;
    frmEdit* a = enterReports();
    editor::ReportsTab* pageA = a->reportsPage();
    const int row = tableRow(a->reportTab()->index);
    clickIndexRow(pageA, row);
    clickTool(pageA->bars(), QStringLiteral("tool_BSet"));
    ASSERT_TRUE(pageA->isAncestorOf(pane));
    const int rowA = pane->bFileRow();
    UnitWorkSetup second;
    second.name = QStringLiteral("安装工程");
    frmEdit* b = enterReports(second);
    clickIndexRow(b->reportsPage(), tableRow(b->reportTab()->index, 1));
    EXPECT_EQ(pane->owner(), static_cast<reports::ReportsOwner*>(b->reportsPage()));
    EXPECT_FALSE(pageA->isAncestorOf(pane));
    EXPECT_FALSE(pageA->bars()->isBandVisible(QStringLiteral("band_Pop")));
    clickTool(pageA->bars(), QStringLiteral("tool_BSet"));
    EXPECT_TRUE(pageA->isAncestorOf(pane));
    EXPECT_EQ(pane->owner(), static_cast<reports::ReportsOwner*>(pageA));
    EXPECT_EQ(pane->bFileRow(), rowA);
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
}

// ---- the spreadsheet outputs ----

// Print_D's Excel button and tool_Excel write the chosen reports into a workbook under the
// program folder's Excel folder, which the desktop opens; writing it again asks first, in a real
// box, and No keeps the file.
TEST_F(PrintWindowsTest, TablesGoToAWorkbookFromPrintDAndTheToolbar)
{
    install();  // the dialog runs modally
    reports::xlsx::installSpreadsheetHooks();
    frmEdit* w = enterReports();
    editor::ReportsTab* page = w->reportsPage();
    page->updateOutputTools();
    ASSERT_TRUE(page->bars()->isEnabled(QStringLiteral("tool_Excel")));
    ASSERT_TRUE(page->bars()->isEnabled(QStringLiteral("tool_Wps")));
    ui::RecordingFileDialogResponder dialogs;
    sys::RecordingUrlOpener opener;
    QString first, second;
    bool ran = false;
    std::function<void(int)> choose = [&](int triesLeft) {
        QTimer::singleShot(10, [&, triesLeft] {
            auto* dialog = qobject_cast<frmPrint_DB*>(QApplication::activeModalWidget());
            if (!dialog) {
                if (triesLeft > 0)
                    choose(triesLeft - 1);
                return;
            }
            ran = true;
            grid::GridWidget* view = dialog->sourceView();
            first = dialog->sourceGrid().text(2, 0);
            second = dialog->sourceGrid().text(1, 0);
            QApplication::processEvents();
            doubleClick(view, 2, 1);
            doubleClick(view, 1, 1);
            QTest::mouseClick(dialog->goldBExcel, Qt::LeftButton);
            if (dialog->isVisible())  // never left waiting
                dialog->reject();
        });
    };
    choose(500);
    const QString workFolder = w->slotRecord().WorkFolder;
    grid::GridModel firstTable;
    const QString programFolder = page->reportInputs().programFolder;
    const QString excel = QDir(programFolder).filePath(QStringLiteral("Excel/多表.xlsx"));
    dialogs.queueAnswer(excel);
    clickTool(page->bars(), QStringLiteral("Print_D"));
    ASSERT_TRUE(ran);
    ASSERT_EQ(dialogs.requests().size(), 1);
    ASSERT_TRUE(grid::GridFile::load(reports::printTablePath(workFolder, first), firstTable));
    EXPECT_EQ(dialogs.lastRequest().start,
              reports::output::outputPath(programFolder, reports::output::OfficeProgram::Excel,
                                          firstTable.text(reports::PrintRow::Title, 0)));
    ASSERT_EQ(office::xlsxSheetCount(excel), 2);
    office::XlsxReadSheet sheet;
    ASSERT_TRUE(office::readXlsxSheet(excel, 0, sheet));
    EXPECT_TRUE(sheet.name.startsWith(QStringLiteral("1 "))) << sheet.name.toStdString();
    ASSERT_EQ(opener.urls().size(), 1);
    EXPECT_EQ(opener.urls().first().toLocalFile(), excel);

    // The page opens on a cover: tool_Excel fills its shipped workbook template into Excel/FM<n>.xlsx.
    const grid::GridModel& index = w->reportTab()->index;
    const int coverRow = page->currentReportRow();
    if (coverRow >= 0 && index.text(coverRow, reports::IndexCol::DataKind) == QStringLiteral("FM")) {
        const QString cover = QDir(programFolder).filePath(
            QStringLiteral("Excel/FM%1.xlsx").arg(index.text(coverRow, reports::IndexCol::Number)));
        clickTool(page->bars(), QStringLiteral("tool_Excel"));
        EXPECT_EQ(dialogs.requests().size(), 1);  // a cover asks for no name
        ASSERT_TRUE(QFileInfo::exists(cover));
        ASSERT_EQ(opener.urls().size(), 2);
        EXPECT_EQ(opener.urls().last().toLocalFile(), cover);
    }
    const qsizetype opened = opener.urls().size();

    // tool_Excel on a table, saved over the workbook: the real question, answered No.
    clickIndexRow(page, tableRow(index));
    const QByteArray before = [&] {
        QFile f(excel);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QString asked;
    std::function<void(int)> answerNo = [&](int triesLeft) {
        QTimer::singleShot(10, [&, triesLeft] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                if (triesLeft > 0)
                    answerNo(triesLeft - 1);
                return;
            }
            asked = box->text();

            if (QAbstractButton* no = box->button(QMessageBox::No))
                QTest::mouseClick(no, Qt::LeftButton);
            if (box->isVisible())
                box->reject();
        });
    };
    answerNo(500);
    dialogs.queueAnswer(excel);
    ui::MessageResponder* guard = ui::setMessageResponder(nullptr);  // the real box
    clickTool(page->bars(), QStringLiteral("tool_Excel"));
    ui::setMessageResponder(guard);
    EXPECT_EQ(asked, QStringLiteral("输出文件已经存在，是否覆盖？"));
    QFile after(excel);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    EXPECT_EQ(opener.urls().size(), opened);
    EXPECT_FALSE(page->waitButton()->isVisible());
}

namespace {

int coverRow(const grid::GridModel& index)
{
    for (int r = 1; r < index.rows(); ++r)
        if (reports::isOffered(index, r) && index.text(r, reports::IndexCol::DataKind) == QStringLiteral("FM"))
            return r;
    return -1;
}

}  // namespace

// 打印 on the reports page: the table shown, laid out as the preview lays it out, goes whole as
// one job to the current printer without a dialog; a cover goes as one page.
TEST_F(PrintWindowsTest, ToolPrintPrintsTheShownReportWholeOnTheCurrentPrinter)
{
    printwindow::installPrintHook();
    printtest::RecordingPrinters printers({QStringLiteral("前台"), sys::kPdfPrinterName}, QStringLiteral("前台"));
    ui::RecordingResponder boxes;
    frmEdit* w = enterReports();
    editor::ReportsTab* page = w->reportsPage();
    page->updateOutputTools();
    EXPECT_TRUE(page->bars()->isEnabled(QStringLiteral("tool_Print")));
    const grid::GridModel& index = w->reportTab()->index;
    const int row = tableRow(index);
    ASSERT_GT(row, 0);
    // Showing the table leaves its data file as it was: the widths the views take while the page
    // is filled are not a resize by the user.
    const QString dataFile = reports::printTablePath(w->slotRecord().WorkFolder, index.text(row, reports::IndexCol::Number));
    const QByteArray dataBefore = readFile(dataFile);
    clickIndexRow(page, row);
    EXPECT_EQ(readFile(dataFile), dataBefore);
    clickTool(page->bars(), QStringLiteral("tool_Print"));
    ASSERT_EQ(printers.jobs().size(), 1u);
    const printtest::RecordedJob& job = printers.jobs()[0];
    EXPECT_EQ(job.printer, QStringLiteral("前台"));
    ASSERT_GE(job.pagesInSet, 1);
    QList<int> all;
    for (int p = 1; p <= job.pagesInSet; ++p)
        all << p;
    EXPECT_EQ(job.pages, all);
    EXPECT_EQ(job.copies, 1);
    EXPECT_EQ(job.title, page->printData().text(0, 0));

    const int cover = coverRow(index);
    ASSERT_GT(cover, 0);
    clickIndexRow(page, cover);
    ASSERT_EQ(page->pageMode(), QStringLiteral("FM"));
    clickTool(page->bars(), QStringLiteral("tool_Print"));
    ASSERT_EQ(printers.jobs().size(), 2u);
    EXPECT_EQ(printers.jobs()[1].pagesInSet, 1);
    EXPECT_EQ(printers.jobs()[1].pages, QList<int>{1});
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();

    // A printer chosen in the print dialog is the current one from then on.
    print::keepPrinterName(sys::kPdfPrinterName);
    EXPECT_EQ(print::currentPrinterName(), sys::kPdfPrinterName);
}

// Without a printer of the system the PDF printer prints: it asks for the file with the report's
// title proposed, and the file holds the report's Chinese text.
TEST_F(PrintWindowsTest, ToolPrintWithoutAPrinterWritesAPdfTheUserNames)
{
    printwindow::installPrintHook();
    printtest::RecordingPrinters printers({sys::kPdfPrinterName}, QString());
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    frmEdit* w = enterReports();
    editor::ReportsTab* page = w->reportsPage();
    const int row = tableRow(w->reportTab()->index);
    clickIndexRow(page, row);
    const QString title = page->printData().text(0, 0);
    ASSERT_FALSE(title.isEmpty());
    const QString pdf = path(QStringLiteral("报表.pdf"));
    files.queueAnswer(pdf);
    clickTool(page->bars(), QStringLiteral("tool_Print"));
    ASSERT_EQ(files.requests().size(), 1);
    EXPECT_TRUE(files.lastRequest().start.endsWith(QLatin1Char('/') + title + QStringLiteral(".pdf")))
        << files.lastRequest().start.toStdString();
    // The dialog opens in the program folder, not the home folder.
    EXPECT_EQ(QFileInfo(files.lastRequest().start).absolutePath(), QDir::cleanPath(page->reportInputs().programFolder));
    EXPECT_GE(printtest::pdfPages(pdf), 1);
    const QString text = printtest::popplerOutput(QStringLiteral("pdftotext"), pdf);
    EXPECT_TRUE(text.contains(title.left(4))) << text.toStdString();
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
}

// The Word tool on a table, as a user clicks it: the wait sign stands while the document is
// written and is gone when the real message box says where the file was saved (no desktop
// program opened it). The WPS tool proposes a name of its own beside the Excel output's.
TEST_F(PrintWindowsTest, TheWaitSignGoesBeforeTheSavedMessageAndWpsProposesItsOwnName)
{
    reports::word::installWordOutput();
    reports::xlsx::installSpreadsheetHooks();
    frmEdit* w = enterReports();
    editor::ReportsTab* page = w->reportsPage();
    clickIndexRow(page, tableRow(w->reportTab()->index));
    page->updateOutputTools();
    const QString title = page->printData().text(reports::PrintRow::Title, 0);
    ASSERT_FALSE(title.isEmpty());
    sys::RecordingUrlOpener opener;
    opener.setResult(false);
    QString told;
    bool waitBehind = true;
    std::function<void(int)> closeBox = [&](int triesLeft) {
        QTimer::singleShot(10, [&, triesLeft] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                if (triesLeft > 0)
                    closeBox(triesLeft - 1);
                return;
            }
            told = box->text();
            waitBehind = page->waitButton()->isVisible();
            QTest::keyClick(box, Qt::Key_Return);
            if (box->isVisible())
                box->accept();
        });
    };
    closeBox(500);
    ui::MessageResponder* guard = ui::setMessageResponder(nullptr);  // the real box
    clickTool(page->bars(), QStringLiteral("tool_Word"));
    ui::setMessageResponder(guard);
    EXPECT_TRUE(told.contains(QStringLiteral("文件已保存在"))) << told.toStdString();
    EXPECT_FALSE(waitBehind);
    EXPECT_FALSE(page->waitButton()->isVisible());
    ASSERT_EQ(opener.urls().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(opener.urls().first().toLocalFile()));

    ui::RecordingFileDialogResponder dialogs;  // no answer: the user cancels
    const QString programFolder = page->reportInputs().programFolder;
    clickTool(page->bars(), QStringLiteral("tool_Excel"));
    clickTool(page->bars(), QStringLiteral("tool_Wps"));
    ASSERT_EQ(dialogs.requests().size(), 2);
    EXPECT_EQ(QFileInfo(dialogs.requests()[0].start).fileName(),
              reports::output::validFileTitle(title) + QStringLiteral(".xlsx"));
    EXPECT_EQ(QFileInfo(dialogs.requests()[1].start).fileName(),
              reports::output::validFileTitle(title) + QStringLiteral("(WPS).xlsx"));
    EXPECT_EQ(QFileInfo(dialogs.requests()[1].start).absolutePath(), QDir(programFolder).filePath(QStringLiteral("Excel")));
    EXPECT_FALSE(page->waitButton()->isVisible());
}

// The cover's font list offers the settings' names first, then the installed families; a font a
// cover cell keeps that is neither is offered too, and shown chosen for that cell.
TEST_F(PrintWindowsTest, TheCoverFontListOffersStoredNames)
{
    ui::RecordingResponder boxes;
    frmEdit* w = enterReports();
    editor::ReportsTab* page = w->reportsPage();
    const QStringList& fonts = w->reportTab()->fonts;
    ASSERT_GE(fonts.size(), 5);
    EXPECT_EQ(fonts.mid(0, 5), sys::settingsFontNames());
    EXPECT_EQ(fonts.count(QStringLiteral("宋体")), 1);
    const int cover = coverRow(w->reportTab()->index);
    ASSERT_GT(cover, 0);
    clickIndexRow(page, cover);
    grid::GridModel& grid = page->coverGrid();
    ASSERT_GT(grid.cols(), 2 + reports::CoverCol::FontName);
    grid.setText(1, 2 + reports::CoverCol::FontName, QStringLiteral("宋体"));
    page->SetFMTools(1, 2);
    EXPECT_EQ(page->bars()->listIndex(QStringLiteral("FM_Font")), 0);
    const int offered = page->bars()->listCount(QStringLiteral("FM_Font"));
    grid.setText(1, 2 + reports::CoverCol::FontName, QStringLiteral("华文行楷"));
    page->SetFMTools(1, 2);
    EXPECT_EQ(page->bars()->listCount(QStringLiteral("FM_Font")), offered + 1);
    EXPECT_EQ(fonts.last(), QStringLiteral("华文行楷"));
    EXPECT_EQ(page->bars()->listIndex(QStringLiteral("FM_Font")), offered);
    page->SetFMTools(1, 2);  // offered once
    EXPECT_EQ(page->bars()->listCount(QStringLiteral("FM_Font")), offered + 1);
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
}
