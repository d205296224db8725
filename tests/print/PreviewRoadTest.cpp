// The road of a preview from the editor window's reports page: tool_Pre on a table and on the
// cover, and Print_D's 预览 of two tables, each shown for the page that asked.
#include "editor/window/ReportsTab.h"
#include "editor/window/WindowTestSupport.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"
#include "print/window/PreviewHook.h"
#include "print/window/frmPrint_Preview.h"
#include "reports/PrintData.h"
#include "reports/PrintTable.h"
#include "reports/ReportIndex.h"
#include "reports/ReportList.h"
#include "reports/ReportsOwner.h"

#include <QApplication>
#include <QTest>
#include <QToolBar>

using namespace wintest;

namespace {

// Runs previews without a modal window: the installed hook hands each preview to seen and counts
// it in shown, then returns, so the click that asked for it goes on at once. A test puts its
// checks into seen before it triggers the preview and afterwards compares shown, since checks in a
// callback that never ran would pass unnoticed.
class PreviewRoadTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        printwindow::PreviewSource source;
        source.runModal = [this](frmPrint_Preview& preview) {
            ++shown;
            seen(preview);
        };
        printwindow::installPreviewHook(source);
    }
    void TearDown() override
    {
        // The installed hook captures this, and outputHooks outlives the fixture. Clearing it here
        // keeps a later test from calling into a destroyed object.
        reports::outputHooks() = {};
        WindowFixture::TearDown();
    }
    // The window is given a size and shown, and events are processed, because the helpers below
    // send mouse clicks to positions that exist only once the widgets are laid out.
    frmEdit* enterReports()
    {
        frmEdit* w = openUnitWork({});
        w->resize(1300, 800);
        w->show();
        w->setTab(frmEdit::ReportsTab);
        QApplication::processEvents();
        return w;
    }
    static void clickIndexRow(editor::ReportsTab* page, int row)
    {
        grid::GridWidget* view = page->indexView();
        const QModelIndex cell = view->model()->index(row, reports::IndexCol::Name);
        // Has to come before visualRect: the rectangle of a row outside the visible part would put
        // the click beside the viewport.
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        QApplication::processEvents();
    }
    static void clickTool(ui::CommandBars* bars, const QString& key)
    {
        QAction* action = bars->action(key);
        ASSERT_NE(action, nullptr);
        // The action does not know its button, so the toolbars it belongs to are asked for it. The
        // first button found is clicked. ASSERT_NE and FAIL end only this helper, not the calling
        // test, which is why callers also check shown.
        for (QObject* o : action->associatedObjects())
            if (auto* bar = qobject_cast<QToolBar*>(o))
                if (QWidget* button = bar->widgetForAction(action)) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    QApplication::processEvents();
                    return;
                }
        FAIL() << key.toStdString();
    }
    // Does nothing until a test replaces it. The test's version captures locals by reference, so
    // it may only be called while that test body runs.
    std::function<void(frmPrint_Preview&)> seen = [](frmPrint_Preview&) {};
    int shown = 0;
};

TEST_F(PreviewRoadTest, TablesAndTheCoverArePreviewedForThePageThatAsked)
{
    // Records the message boxes asked for during the test. The checks for an empty list make a box
    // shown in place of a preview a failure that prints the box's text.
    ui::RecordingResponder boxes;
    frmEdit* w = enterReports();
    editor::ReportsTab* page = w->reportsPage();
    EXPECT_TRUE(page->bars()->isEnabled(QStringLiteral("tool_Pre")));
    const grid::GridModel& index = w->reportTab()->index;
    QList<int> tables;
    int cover = -1;
    for (int r = 1; r < index.rows(); ++r) {
        // A row is taken as a table when it is built, is not of level 0, has a definition count of
        // at least 3, and its data file loads with rows beyond the metadata. The first offered FM
        // row that fails the first three of these tests becomes the cover; cover stays -1 if there
        // is none, and the cover part below is then skipped.
        if (reports::isBuilt(index, r) && index.text(r, reports::IndexCol::Level) != QStringLiteral("0")
            && index.text(r, reports::IndexCol::DefinitionCount).toInt() >= 3) {
            // A table with body rows.
            grid::GridModel g;
            if (grid::GridFile::load(reports::printDataPathOf(page->reportInputs().workFolder, index.text(r, 0).toInt()), g)
                && g.rows() > reports::PrintRow::Metadata)
                tables << r;
        }
        else if (cover < 0 && reports::isOffered(index, r) && index.text(r, reports::IndexCol::DataKind) == QStringLiteral("FM"))
            cover = r;
    }
    // Two are needed: the first is previewed alone, and both together form the list at the end.
    ASSERT_GE(tables.size(), 2);
    clickIndexRow(page, tables[0]);
    {
        // Showing the report leaves its data file whole (it once wrote the half-shown table back).
        grid::GridModel g;
        ASSERT_TRUE(grid::GridFile::load(reports::printDataPathOf(page->reportInputs().workFolder, index.text(tables[0], 0).toInt()), g));
        EXPECT_EQ(g.cols(), page->printData().cols());
        EXPECT_EQ(g.rows(), page->printData().rows());
    }
    const int number = index.text(tables[0], 0).toInt();
    seen = [&](frmPrint_Preview& p) {
        EXPECT_EQ(p.owner(), static_cast<reports::ReportsOwner*>(page));
        EXPECT_EQ(frmPrint_Preview::properties().tableCode, number);
        EXPECT_FALSE(p.isCover());
        EXPECT_GE(p.pageCount(), 1);
        EXPECT_GT(p.printData().cols(), 0);
        // Ruler markers belong to the preview of a single table. The cover and the list are
        // expected to have none, and tool_Save is disabled for both.
        EXPECT_FALSE(p.ruler().markers.isEmpty());
        // The work line names the project and the unit work.
        bool named = false;
        for (const print::PageText& t : p.screenPages().pages.at(0).texts)
            named = named || t.text.contains(QStringLiteral("办公楼"));
        EXPECT_TRUE(named);
    };
    clickTool(page->bars(), QStringLiteral("tool_Pre"));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();

    if (cover > 0) {
        clickIndexRow(page, cover);
        ASSERT_EQ(page->pageMode(), QStringLiteral("FM"));
        // Kept to compare after the preview, which must leave the row heights of the page's own
        // cover grid as they were.
        const int rowHeight = page->coverGrid().rowHeight(0);
        seen = [&](frmPrint_Preview& p) {
            EXPECT_TRUE(p.isCover());
            EXPECT_EQ(p.pageCount(), 1);
            EXPECT_FALSE(p.bars()->isEnabled(QStringLiteral("tool_Save")));
            EXPECT_TRUE(p.ruler().markers.isEmpty());
        };
        clickTool(page->bars(), QStringLiteral("tool_Pre"));
        EXPECT_EQ(shown, 2);
        EXPECT_EQ(page->coverGrid().rowHeight(0), rowHeight);
    }

    // Print_D's 预览: the list, continuous.
    reports::OutputRequest r;
    r.reportNumbers = {index.text(tables[0], 0), index.text(tables[1], 0)};
    r.printKind = QStringLiteral("L");
    r.billSpec = w->Get_mlQDType();
    seen = [&](frmPrint_Preview& p) {
        EXPECT_TRUE(p.isListMode());
        EXPECT_EQ(p.state().reportCount, 2);
        EXPECT_EQ(frmPrint_Preview::properties().printKind, QStringLiteral("L"));
        EXPECT_TRUE(p.ruler().markers.isEmpty());
        EXPECT_FALSE(p.bars()->isEnabled(QStringLiteral("tool_Save")));
    };
    // Calls the hook directly with a request for two reports, so no dialog has to be operated.
    // seen must be replaced before this line, because the preview runs inside the call.
    reports::outputHooks().preview(*page, r);
    const int before = shown;
    // One preview for the table, one for the cover if the index has one, and one for the list.
    EXPECT_EQ(before, cover > 0 ? 3 : 2);
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
}

}  // namespace
