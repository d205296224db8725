#pragma once
#include "ProjectsTestSupport.h"

#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "projects/frmNewTree.h"
#include "storage/PrjTreeColumns.h"

namespace pmtest {

// The project manager window over a bill-mode project P (single works S with a and b, and its
// own unit work own), shown on its Open tab.
class BillProjectTreeTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        if (IsSkipped())
            return;
        context.openPro = [](const QString&) { return 0; };
        frmNewTree::setContext(context);
        root = context.billRoot;
        makeFolder(root + QStringLiteral("/P"), QStringLiteral("\\P\\S,2;\\P\\own.ZQWJ,3;"));
        makeFolder(root + QStringLiteral("/P/S"), QStringLiteral("\\P\\S\\a.ZQWJ,3;\\P\\S\\b.ZQWJ,3;"));
        for (const char* u : {"P/S/a", "P/S/b", "P/own"})
            makeUnitWork(root + QLatin1Char('/') + QLatin1String(u) + QStringLiteral(".ZQWJ"));
        w = frmNewTree::instance();
        w->show();
        w->selectTab(1);
    }
    void TearDown() override
    {
        editors.detach();
        frmNewTree::unloadInstance();
        frmNewTree::setContext({});
        ProgramFolderTest::TearDown();
    }
    // The row of the tree named so, or -1.
    int rowOf(const QString& name) const
    {
        for (int r = 1; r < w->vsfOpen().rows(); ++r)
            if (w->vsfOpen().text(r, PrjTreeColumns::Name) == name)
                return r;
        return -1;
    }
    // The bill index as saved on disk.
    grid::GridModel savedIndex() const
    {
        grid::GridModel g;
        EXPECT_TRUE(grid::GridFile::load(context.billIndex, g));
        return g;
    }

    frmNewTree* w = nullptr;
    QString root;
    FakeEditors editors;
};

}  // namespace pmtest
