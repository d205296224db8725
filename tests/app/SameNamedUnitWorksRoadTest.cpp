// Two buildings with a 土建 each: both unit works open together, after 新建 and again from the
// project manager (Ctrl+O, the tree row clicked, 确定), each in a window of its own whose
// button in the window band names its single works; one file is still never open twice.
#include "ProjectRoad.h"

#include "common/ModalRoad.h"

#include "app/ProjectManagerSeam.h"
#include "ebid/bideval/BidEvalBuild.h"
#include "editor/window/frmEdit.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "projects/ProjectManager.h"
#include "projects/frmNewTree.h"
#include "storage/PrjTreeColumns.h"
#include "storage/PrjWindowInfo.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace {

class SameNamedUnitWorksRoadTest : public road::ProjectRoad {
protected:
    void SetUp() override
    {
        road::ProjectRoad::SetUp();
        app::setProjectManager({ProjectManager::Show, ProjectManager::CreatGCLFile, ProjectManager::Hide,
                                ProjectManager::Close});
        mainWindow().RefreshCommandStates();
    }

    // Ctrl+O on the main window, then in the project manager shown modally a click on the tree row
    // of the file and 确定.
    void openWithKeysAndMouse(const QString& file)
    {
        bool found = false;
        testroad::whileModal(
            [&] {
                testroad::activate(&mainWindow());
                QTest::keyClick(&mainWindow(), Qt::Key_O, Qt::ControlModifier);
                QApplication::processEvents();
            },
            [&](QWidget* modal) {
                auto* tree = qobject_cast<frmNewTree*>(modal);
                if (!tree) {
                    modal->close();
                    return;
                }
                auto* view = tree->findChild<grid::GridWidget*>(QStringLiteral("vsfOpen"));
                const grid::GridModel& rows = tree->vsfOpen();
                // The tree unfolded as its 展开 does.
                tree->ExpandNodes();
                tree->ExpandNodes();
                QApplication::processEvents();
                for (int r = rows.fixedRows(); r < rows.rows() && !found; ++r) {
                    if (QDir::cleanPath(rows.text(r, PrjTreeColumns::Path)) != QDir::cleanPath(file))
                        continue;
                    found = true;
                    const QModelIndex cell = view->model()->index(r - rows.fixedRows(), PrjTreeColumns::Name - rows.fixedCols());
                    view->scrollTo(cell);
                    // A click on the row, then 确定.
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
                    QApplication::processEvents();
                    if (rows.row() != r)
                        tree->vsfOpen().setCurrentCell(r, 0);
                    QTest::mouseClick(tree->findChild<QPushButton*>(QStringLiteral("cmdSure")), Qt::LeftButton);
                }
                if (!found || tree->isVisible())
                    tree->hide();
            });
        flushEvents();
        EXPECT_TRUE(found) << file.toStdString();
    }

    QStringList bandCaptions()
    {
        QStringList captions;
        for (const QString& key : mainWindow().ABMain().toolKeys(QStringLiteral("ChildForm")))
            captions << mainWindow().ABMain().caption(key);
        return captions;
    }
};

TEST_F(SameNamedUnitWorksRoadTest, BothOpenTogetherAndTheBandNamesTheirSingleWorks)
{
    QStringList files;
    for (const QString& single : {QStringLiteral("一号楼"), QStringLiteral("二号楼")}) {
        frmEdit* editor = newUnitWork(single, QStringLiteral("土建"));
        ASSERT_NE(editor, nullptr) << m_boxes->texts().join(u'|').toStdString();
        files << editor->slotRecord().FilePath();
    }
    EXPECT_EQ(bandCaptions(), (QStringList{QStringLiteral("一号楼/土建.ZQWJ"), QStringLiteral("二号楼/土建.ZQWJ")}));
    closeEditors();
    ASSERT_TRUE(mainWindow().mdiArea()->subWindowList().isEmpty());

    m_boxes->clear();
    for (const QString& file : files)
        openWithKeysAndMouse(file);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join(u'|').toStdString();
    ASSERT_EQ(mainWindow().mdiArea()->subWindowList().size(), 2);
    QStringList opened;
    for (QMdiSubWindow* sub : mainWindow().mdiArea()->subWindowList())
        if (auto* editor = qobject_cast<frmEdit*>(sub->widget()))
            opened << editor->slotRecord().FilePath();
    EXPECT_EQ(opened, files);
    EXPECT_EQ(bandCaptions(), (QStringList{QStringLiteral("一号楼/土建.ZQWJ"), QStringLiteral("二号楼/土建.ZQWJ")}));

    // The same file again, while the other window is in front, is refused with the box that names
    // it; nothing more opens, and its window comes forward.
    mainWindow().mdiArea()->setActiveSubWindow(mainWindow().mdiArea()->subWindowList().first());
    flushEvents();
    openWithKeysAndMouse(files.last());
    EXPECT_EQ(m_boxes->texts(), QStringList{QStringLiteral("不能打开同名工程，请检查！\n单位工程“二号楼/土建”（%1）已经打开，现转到它的窗口。")
                                                .arg(QDir::toNativeSeparators(files.last()))});
    EXPECT_EQ(mainWindow().mdiArea()->subWindowList().size(), 2);
    ASSERT_NE(mainWindow().mdiArea()->currentSubWindow(), nullptr);
    auto* front = qobject_cast<frmEdit*>(mainWindow().mdiArea()->currentSubWindow()->widget());
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->slotRecord().FilePath(), files.last());
}

// The same single works and unit work in two projects: while both are open the band and the
// questions name their projects too; with one project open again the band names the single works.
TEST_F(SameNamedUnitWorksRoadTest, SameNamedUnitWorksOfTwoProjectsAreNamedWithTheirProjects)
{
    QList<frmEdit*> editors;
    for (const QString& project : {QStringLiteral("办公楼"), QStringLiteral("住宅楼")}) {
        frmEdit* editor = newUnitWork(project, QStringLiteral("A座"), QStringLiteral("土建工程"));
        ASSERT_NE(editor, nullptr) << m_boxes->texts().join(u'|').toStdString();
        editors << editor;
    }
    EXPECT_EQ(bandCaptions(), (QStringList{QStringLiteral("办公楼/A座/土建工程.ZQWJ"), QStringLiteral("住宅楼/A座/土建工程.ZQWJ")}));

    // An unsaved change in 办公楼's, then its .qdz package: the question names which unit work.
    enterBillWithNorm(editors.first(), 1, QStringLiteral("010101002"), QStringLiteral("100"), QStringLiteral("1-1-1"));
    ASSERT_EQ(editors.first()->slotRecord().NeedSave, -1);
    m_boxes->clear();
    m_boxes->queueAnswers({ui::Answer::Cancel});
    const grid::GridModel& tree = projectTree();
    int project = -1;
    for (int r = 1; r < tree.rows() && project < 0; ++r)
        if (tree.text(r, PrjTreeColumns::Name) == QStringLiteral("办公楼"))
            project = r;
    ASSERT_GT(project, 0);
    bideval::PackageRequest request;
    request.tree = &tree;
    request.selectedRow = project;
    request.kind = bideval::kKindBid;
    request.programFolder = home();
    bideval::MakePackage(request);
    ASSERT_FALSE(m_boxes->texts().isEmpty());
    EXPECT_TRUE(m_boxes->texts().first().contains(QStringLiteral("    办公楼/A座/土建工程"))) << m_boxes->texts().first().toStdString();

    // 住宅楼's closed: one project open, the band names the single works alone.
    editors.last()->slotRecord().NeedSave = 0;
    editors.last()->slotRecord().SaveOnClose = 0;
    editors.last()->parentWidget()->close();
    flushEvents();
    EXPECT_EQ(bandCaptions(), QStringList{QStringLiteral("A座/土建工程.ZQWJ")});
}

}  // namespace
