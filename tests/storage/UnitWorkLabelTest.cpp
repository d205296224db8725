// How messages name a unit work: with its single works, and with its project while the open unit
// works belong to more than one project; from an open editor's record, a file and a tree row.
#include "common/QStringPrinter.h"

#include "platform/grid/GridModel.h"
#include "storage/PrjTreeColumns.h"
#include "storage/PrjWindowInfo.h"
#include "storage/UnitWorkLabel.h"

#include <gtest/gtest.h>

namespace {

// PrjWindows is a global table, so TearDown empties it after each test. Otherwise an editor record
// left by one test could make the next one see a second project.
class UnitWorkLabelTest : public ::testing::Test {
protected:
    void TearDown() override { PrjWindows.reset(); }
    // An editor's record of <root>/<project>/<single>/<unit>.ZQWJ, in use.
    PrjWindowInfo& open(const QString& project, const QString& single, const QString& unit)
    {
        // grow() yields the index of the new record. Callers keep the returned reference while
        // opening more editors, so the tests rely on growing to leave earlier records in place.
        PrjWindowInfo& r = PrjWindows[PrjWindows.grow()];
        // 0 marks the slot as in use; the band test sets -1 to close one.
        r.SlotState = 0;
        // An empty single works adds neither a folder nor a slash: 办公楼 alone gives /根/办公楼.
        r.FileFolder = QStringLiteral("/根/") + project + (single.isEmpty() ? QString() : u'/' + single);
        r.UnitName = unit;
        r.FileExt = QStringLiteral(".ZQWJ");
        r.InfoText[3] = project;
        r.InfoText[4] = single;
        return r;
    }
};

TEST_F(UnitWorkLabelTest, TheSingleWorksAlwaysAndTheProjectWhileTwoProjectsAreOpen)
{
    // The last row has no project name, so its label stays A座/安装 even while two projects are open.
    const struct {
        const char* project;
        const char* single;
        const char* unit;
        const char* alone;     // no editor of another project open
        const char* twoOpen;   // an editor of another project open
    } cases[] = {
        {"办公楼", "A座", "土建工程", "A座/土建工程", "办公楼/A座/土建工程"},
        {"办公楼", "", "室外工程", "室外工程", "办公楼/室外工程"},
        {"", "A座", "安装", "A座/安装", "A座/安装"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        // Without this reset the two projects of the previous row would still be open and the
        // EXPECT_FALSE below would fail.
        PrjWindows.reset();
        // The record needs a project that differs from 住宅楼, so an empty name is opened as 无名. The
        // label itself is still asked for with the empty name.
        open(QString::fromUtf8(c.project).isEmpty() ? QStringLiteral("无名") : QString::fromUtf8(c.project), QString::fromUtf8(c.single),
             QString::fromUtf8(c.unit));
        const QString project = QString::fromUtf8(c.project), single = QString::fromUtf8(c.single), unit = QString::fromUtf8(c.unit);
        EXPECT_FALSE(storage::OpenWorksOfSeveralProjects());
        EXPECT_EQ(storage::UnitWorkLabel(project, single, unit), QString::fromUtf8(c.alone));
        open(QStringLiteral("住宅楼"), QStringLiteral("A座"), unit);
        EXPECT_TRUE(storage::OpenWorksOfSeveralProjects());
        EXPECT_EQ(storage::UnitWorkLabel(project, single, unit), QString::fromUtf8(c.twoOpen));
    }
}

TEST_F(UnitWorkLabelTest, TheWindowBandTellsSameNamedUnitWorksOfTwoProjectsApart)
{
    const PrjWindowInfo& a = open(QStringLiteral("办公楼"), QStringLiteral("A座"), QStringLiteral("土建工程"));
    const PrjWindowInfo& b = open(QStringLiteral("办公楼"), QStringLiteral("B座"), QStringLiteral("土建工程"));
    EXPECT_EQ(a.BandCaption(), QStringLiteral("A座/土建工程.ZQWJ"));
    EXPECT_EQ(b.BandCaption(), QStringLiteral("B座/土建工程.ZQWJ"));
    // Opening c changes the caption of a, whose own record is untouched, so the caption depends on
    // the whole table at the time of the call.
    const PrjWindowInfo& c = open(QStringLiteral("住宅楼"), QStringLiteral("A座"), QStringLiteral("土建工程"));
    EXPECT_EQ(a.BandCaption(), QStringLiteral("办公楼/A座/土建工程.ZQWJ"));
    EXPECT_EQ(c.BandCaption(), QStringLiteral("住宅楼/A座/土建工程.ZQWJ"));
    // A closed editor's project no longer counts.
    PrjWindows[3].SlotState = -1;
    // Slots count from 1 here, so slot 3 is c. Without it only 办公楼 is open, and the project part
    // is dropped again.
    EXPECT_EQ(a.BandCaption(), QStringLiteral("A座/土建工程.ZQWJ"));
}

TEST_F(UnitWorkLabelTest, FilesAndTreeRowsAreNamedByTheirFolders)
{
    EXPECT_EQ(storage::UnitWorkLabelOfFile(QStringLiteral("/根/办公楼/A座/土建工程.ZQWJ")), QStringLiteral("A座/土建工程"));
    // The second argument is the project's folder. The file lies directly in it, so no single
    // works is named.
    EXPECT_EQ(storage::UnitWorkLabelOfFile(QStringLiteral("/根/办公楼/室外.ZQWJ"), QStringLiteral("/根/办公楼/")),
              QStringLiteral("室外"));
    // A file open in an editor is named as the editor names it.
    PrjWindowInfo& r = open(QStringLiteral("办公楼"), QStringLiteral("A座"), QStringLiteral("土建工程"));
    r.InfoText[4] = QStringLiteral("A座（主楼）");
    // The record's single works differs from the folder name A座, so this label can only come from
    // the record. The file is found although its extension is in lower case.
    EXPECT_EQ(storage::UnitWorkLabelOfFile(QStringLiteral("/根/办公楼/A座/土建工程.zqwj")), QStringLiteral("A座（主楼）/土建工程"));
    PrjWindows.reset();

    namespace T = PrjTreeColumns;
    grid::GridModel tree;
    tree.setCols(T::Count);
    // Row 0 stays blank and the lambda appends after it, so inSingle is 3, inProject is 4 and
    // other is 7.
    tree.setRows(1);
    const auto row = [&tree](int level, const QString& name, const QString& path) {
        const int r = tree.rows();
        tree.setRows(r + 1);
        tree.setText(r, T::Level, QString::number(level));
        tree.setText(r, T::Name, name);
        tree.setText(r, T::Path, path);
        return r;
    };
    row(1, QStringLiteral("办公楼"), QStringLiteral("/根/办公楼"));
    row(2, QStringLiteral("A座"), QStringLiteral("/根/办公楼/A座"));
    const int inSingle = row(3, QStringLiteral("土建工程"), QStringLiteral("/根/办公楼/A座/土建工程.ZQWJ"));
    // This row follows the A座 row, yet its path lies directly under 办公楼. The expected label 室外
    // shows that the folders decide, not the nearest level 2 row above.
    const int inProject = row(3, QStringLiteral("室外"), QStringLiteral("/根/办公楼/室外.ZQWJ"));
    row(1, QStringLiteral("住宅楼"), QString());
    row(2, QStringLiteral("B座"), QString());  // a tree without folder paths: the folder's name
    const int other = row(3, QStringLiteral("土建工程"), QStringLiteral("/根/住宅楼/B座/土建工程.ZQWJ"));
    // No editor is open after the reset, so no label carries a project, although the tree itself
    // holds two.
    EXPECT_EQ(storage::UnitWorkLabelOfTreeRow(tree, inSingle), QStringLiteral("A座/土建工程"));
    EXPECT_EQ(storage::UnitWorkLabelOfTreeRow(tree, inProject), QStringLiteral("室外"));
    EXPECT_EQ(storage::UnitWorkLabelOfTreeRow(tree, other), QStringLiteral("B座/土建工程"));
}

}  // namespace
