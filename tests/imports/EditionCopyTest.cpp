// The edition copy of 工程文件转换工具: the index listed, ticks over a project's whole group, the
// copies under free names with the other edition's extensions, the report, the round trip to the
// older edition's folder and back byte for byte, and the window driven by real clicks and keys.
#include "imports/RoadSupport.h"

#include "common/TestFiles.h"
#include "imports/EditionCopy.h"
#include "imports/frmGC_UP.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/system/Registry.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/AppFolders.h"
#include "storage/PrjTreeColumns.h"
#include "storage/StorageFolders.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace imports::editioncopy;
using testfiles::readFile;
using testfiles::writeFile;
namespace PC = PrjTreeColumns;

namespace {

struct IndexRow {
    const char* name;
    const char* kind;  // "1" project, "2" single works, "3" unit work
    int level;
};

// A project index as the project manager saves it: 42 columns under a caption row, every row a
// node at its level.
void writeIndex(const QString& file, const std::vector<IndexRow>& rows)
{
    grid::GridModel g;
    g.setCols(PC::Count);
    g.setRows(int(rows.size()) + 1);
    g.setFixedRows(1);
    g.setText(0, PC::Name, QStringLiteral("名称"));
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = int(i) + 1;
        g.setText(r, PC::Name, QString::fromUtf8(rows[i].name));
        g.setText(r, 1, QStringLiteral("标签"));
        g.setText(r, PC::Level, QString::fromUtf8(rows[i].kind));
        g.setNode(r, true);
        g.setOutlineLevel(r, rows[i].level);
    }
    QDir().mkpath(QFileInfo(file).absolutePath());
    ASSERT_TRUE(grid::GridFile::save(g, file));
}

class EditionCopyTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString at(const QString& rel) const { return dir.path() + QLatin1Char('/') + rel; }

    // This program's folder and the older edition's, a norm-mode project of two single works in
    // the older one, a loose unit work beside it, and the older edition's index of them.
    void SetUp() override
    {
        old = at(QStringLiteral("老版"));
        self = at(QStringLiteral("新版"));
        const QString p = old + QStringLiteral("/定额文件/住宅");
        writeFile(p + QStringLiteral("/MVPJ.tag"), "P");
        writeFile(p + QStringLiteral("/一号楼/MVPJ.tag"), "S");
        writeFile(p + QStringLiteral("/一号楼/土建.MVDE"), "tujian");
        writeFile(p + QStringLiteral("/一号楼/安装.MVDE"), "anzhuang");
        writeFile(p + QStringLiteral("/一号楼/小写.mvde"), "lower case");
        writeFile(p + QStringLiteral("/一号楼/备份/深层.MVDE"), "deeper");
        writeFile(p + QStringLiteral("/二号楼/装饰.MVDE"), "zhuangshi");
        writeFile(p + QStringLiteral("/直接.MVDE"), "direct");
        writeFile(old + QStringLiteral("/定额文件/散件.MVDE"), "loose");
        writeIndex(old + QStringLiteral("/SysData/DEOpen.Buff"),
                   {{"住宅", "1", 0}, {"一号楼", "2", 1}, {"土建", "3", 2}, {"安装", "3", 2}, {"二号楼", "2", 1}, {"装饰", "3", 2},
                    {"散件", "3", 0}, {"没有", "3", 0}});
    }

    grid::GridModel list(Direction d = Direction::OldToNew)
    {
        grid::GridModel g;
        QString error;
        EXPECT_TRUE(LoadPrjIndex(sidesOf(d, FileType::Norm, old, self).index, g, &error)) << error.toStdString();
        return g;
    }
    static int rowOf(const grid::GridModel& g, const char* name)
    {
        for (int r = 1; r < g.rows(); ++r)
            if (g.text(r, PC::Name) == QString::fromUtf8(name))
                return r;
        return -1;
    }

    QString old, self;
};

// The index, roots and extensions of each choice; the older edition's folders are found in any
// letter case, and none of its paths exists without its folder.
TEST_F(EditionCopyTest, TheSidesOfEachChoice)
{
    QDir().rename(old + QStringLiteral("/SysData"), old + QStringLiteral("/SYSDATA"));
    const struct {
        Direction d;
        FileType t;
        QString index, source, target, from, to;
    } cases[] = {
        {Direction::OldToNew, FileType::Norm, old + "/SYSDATA/DEOpen.Buff", old + "/定额文件", self + "/定额文件", ".MVDE", ".ZDWJ"},
        {Direction::OldToNew, FileType::Bill, old + "/SYSDATA/QDOpen.Buff", old + "/清单文件", self + "/清单文件", ".MVQD", ".ZQWJ"},
        {Direction::NewToOld, FileType::Norm, self + "/SysData/DEOpen.Buff", self + "/定额文件", old + "/定额文件", ".ZDWJ", ".MVDE"},
        {Direction::NewToOld, FileType::Bill, self + "/SysData/QDOpen.Buff", self + "/清单文件", old + "/清单文件", ".ZQWJ", ".MVQD"},
    };
    for (const auto& c : cases) {
        const Sides s = sidesOf(c.d, c.t, old, self);
        EXPECT_EQ(s.index, c.index);
        EXPECT_EQ(s.sourceRoot, c.source);
        EXPECT_EQ(s.targetRoot, c.target);
        EXPECT_EQ(s.sourceExt, c.from);
        EXPECT_EQ(s.targetExt, c.to);
    }
    const Sides unknown = sidesOf(Direction::NewToOld, FileType::Norm, QString(), self);
    EXPECT_TRUE(unknown.targetRoot.isEmpty());
    EXPECT_TRUE(sidesOf(Direction::OldToNew, FileType::Norm, QString(), self).index.isEmpty());
}

// The index loads whole with its outline, column 1 the tick column, every tick cleared; a missing
// index leaves the caption row; a file that is no index is told.
TEST_F(EditionCopyTest, TheIndexLoadsWithItsTicksCleared)
{
    const grid::GridModel g = list();
    ASSERT_EQ(g.rows(), 9);
    EXPECT_TRUE(g.isColCheckBox(1));
    EXPECT_EQ(g.colWidth(1), 400);
    EXPECT_FALSE(g.isColHidden(1));
    for (int r = 1; r < g.rows(); ++r)
        EXPECT_FALSE(isTicked(g, r));
    EXPECT_EQ(g.outlineParent(rowOf(g, "土建")), rowOf(g, "一号楼"));

    grid::GridModel other = g;
    QString error;
    EXPECT_TRUE(LoadPrjIndex(at(QStringLiteral("没有.Buff")), other, &error));
    EXPECT_EQ(other.rows(), 1);
    writeFile(at(QStringLiteral("坏.Buff")), "not a grid file");
    EXPECT_FALSE(LoadPrjIndex(at(QStringLiteral("坏.Buff")), other, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("坏.Buff")));
    EXPECT_EQ(other.rows(), 1);
}

// Ticking a project ticks every row of its group, the last single works' unit works too;
// ticking again clears them; a unit work alone ticks itself.
TEST_F(EditionCopyTest, TickingAProjectTicksItsWholeGroup)
{
    grid::GridModel g = list();
    CheckGCRow(g, rowOf(g, "住宅"));
    for (const char* name : {"住宅", "一号楼", "土建", "安装", "二号楼", "装饰"})
        EXPECT_TRUE(isTicked(g, rowOf(g, name))) << name;
    EXPECT_FALSE(isTicked(g, rowOf(g, "散件")));
    CheckGCRow(g, rowOf(g, "住宅"));
    for (int r = 1; r < g.rows(); ++r)
        EXPECT_FALSE(isTicked(g, r));
    CheckGCRow(g, rowOf(g, "装饰"));
    EXPECT_TRUE(isTicked(g, rowOf(g, "装饰")));
    EXPECT_FALSE(isTicked(g, rowOf(g, "二号楼")));
}

// A ticked project is copied whole; the unit-work files directly in it and in its single works
// take the new extension (a lower-case one and deeper files keep theirs), each counted; a loose
// unit work is copied as a file; a unit work of a project ticked alone travels only with it; a
// source that is missing is listed, not counted.
TEST_F(EditionCopyTest, ProjectsAndLooseUnitWorksAreCopiedUnderTheOtherExtension)
{
    grid::GridModel g = list();
    CheckGCRow(g, rowOf(g, "住宅"));
    CheckGCRow(g, rowOf(g, "散件"));
    CheckGCRow(g, rowOf(g, "没有"));
    const CopyReport report = ChangeGCFiles(g, sidesOf(Direction::OldToNew, FileType::Norm, old, self));
    const QString p = self + QStringLiteral("/定额文件/住宅");
    EXPECT_EQ(readFile(p + QStringLiteral("/一号楼/土建.ZDWJ")), "tujian");
    EXPECT_EQ(readFile(p + QStringLiteral("/一号楼/安装.ZDWJ")), "anzhuang");
    EXPECT_EQ(readFile(p + QStringLiteral("/二号楼/装饰.ZDWJ")), "zhuangshi");
    EXPECT_EQ(readFile(p + QStringLiteral("/直接.ZDWJ")), "direct");
    EXPECT_EQ(readFile(p + QStringLiteral("/一号楼/小写.mvde")), "lower case");
    EXPECT_EQ(readFile(p + QStringLiteral("/一号楼/备份/深层.MVDE")), "deeper");
    EXPECT_EQ(readFile(p + QStringLiteral("/MVPJ.tag")), "P");
    EXPECT_EQ(readFile(self + QStringLiteral("/定额文件/散件.ZDWJ")), "loose");
    EXPECT_EQ(readFile(old + QStringLiteral("/定额文件/住宅/一号楼/土建.MVDE")), "tujian");  // the source stays
    EXPECT_EQ(report.count, 5);
    EXPECT_EQ(report.written, (QStringList{p, self + QStringLiteral("/定额文件/散件.ZDWJ")}));
    ASSERT_EQ(report.missing.size(), 1);
    EXPECT_TRUE(report.missing[0].endsWith(QStringLiteral("没有.MVDE")));
    EXPECT_EQ(report.summary(), QStringLiteral("共转换完成 5 文件!"));
    EXPECT_TRUE(report.log().startsWith(QStringLiteral("转换记录：\r\n")));
    EXPECT_TRUE(report.log().contains(QStringLiteral("没有.MVDE")));

    grid::GridModel alone = list();
    CheckGCRow(alone, rowOf(alone, "土建"));
    const CopyReport none = ChangeGCFiles(alone, sidesOf(Direction::OldToNew, FileType::Norm, old, self));
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.log(), QStringLiteral("转换记录：\r\n"));
    EXPECT_EQ(none.summary(), QStringLiteral("共转换完成 0 文件!"));
}

// A taken name is never overwritten: "复件", then "复件(2)", for folders and files alike.
TEST_F(EditionCopyTest, TakenNamesGetCopyNamesUntilFree)
{
    grid::GridModel g = list();
    CheckGCRow(g, rowOf(g, "住宅"));
    CheckGCRow(g, rowOf(g, "散件"));
    writeFile(self + QStringLiteral("/定额文件/散件.zdwj"), "mine");  // taken in another letter case
    const Sides sides = sidesOf(Direction::OldToNew, FileType::Norm, old, self);
    ChangeGCFiles(g, sides);
    ChangeGCFiles(g, sides);
    const CopyReport third = ChangeGCFiles(g, sides);
    EXPECT_EQ(readFile(self + QStringLiteral("/定额文件/散件.zdwj")), "mine");
    EXPECT_EQ(readFile(self + QStringLiteral("/定额文件/散件复件.ZDWJ")), "loose");
    EXPECT_EQ(readFile(self + QStringLiteral("/定额文件/散件复件(2).ZDWJ")), "loose");
    EXPECT_EQ(readFile(self + QStringLiteral("/定额文件/散件复件(3).ZDWJ")), "loose");
    EXPECT_EQ(readFile(self + QStringLiteral("/定额文件/住宅/一号楼/土建.ZDWJ")), "tujian");
    EXPECT_EQ(readFile(self + QStringLiteral("/定额文件/住宅复件/一号楼/土建.ZDWJ")), "tujian");
    EXPECT_EQ(readFile(self + QStringLiteral("/定额文件/住宅复件(2)/一号楼/土建.ZDWJ")), "tujian");
    EXPECT_EQ(third.written.first(), self + QStringLiteral("/定额文件/住宅复件(2)"));
    EXPECT_EQ(freeName(self + QStringLiteral("/定额文件"), QStringLiteral("新"), QString()), QStringLiteral("新"));
}

// A name from the index that would leave its root is refused and listed; nothing is copied.
TEST_F(EditionCopyTest, ANameThatWouldLeaveItsRootIsRefused)
{
    writeIndex(old + QStringLiteral("/SysData/DEOpen.Buff"), {{"../定额文件/住宅", "1", 0}, {"..", "3", 0}});
    grid::GridModel g = list();
    CheckGCRow(g, 1);
    CheckGCRow(g, 2);
    const CopyReport report = ChangeGCFiles(g, sidesOf(Direction::OldToNew, FileType::Norm, old, self));
    EXPECT_EQ(report.count, 0);
    EXPECT_EQ(report.failed.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(self + QStringLiteral("/定额文件")));
}

// A project copied into the older edition's folder and back is the same, byte for byte, under the
// same extensions.
TEST_F(EditionCopyTest, AProjectCopiedToTheOlderEditionAndBackIsTheSame)
{
    const QString p = self + QStringLiteral("/清单文件/办公楼");
    writeFile(p + QStringLiteral("/MVPJ.tag"), "P");
    writeFile(p + QStringLiteral("/主楼/土建.ZQWJ"), QByteArray("\x00\x01tujian\xff", 9));
    writeFile(p + QStringLiteral("/主楼/安装.ZQWJ"), "anzhuang");
    writeFile(p + QStringLiteral("/主楼/说明.txt"), "notes");
    writeIndex(self + QStringLiteral("/SysData/QDOpen.Buff"), {{"办公楼", "1", 0}, {"主楼", "2", 1}, {"土建", "3", 2}});
    const QMap<QString, QByteArray> before = testfiles::tree(p);

    grid::GridModel out;
    QString error;
    ASSERT_TRUE(LoadPrjIndex(sidesOf(Direction::NewToOld, FileType::Bill, old, self).index, out, &error));
    CheckGCRow(out, 1);
    EXPECT_EQ(ChangeGCFiles(out, sidesOf(Direction::NewToOld, FileType::Bill, old, self)).count, 2);
    EXPECT_EQ(readFile(old + QStringLiteral("/清单文件/办公楼/主楼/土建.MVQD")), QByteArray("\x00\x01tujian\xff", 9));

    QDir(p).removeRecursively();
    writeIndex(old + QStringLiteral("/SysData/QDOpen.Buff"), {{"办公楼", "1", 0}, {"主楼", "2", 1}, {"土建", "3", 2}});
    grid::GridModel back;
    ASSERT_TRUE(LoadPrjIndex(sidesOf(Direction::OldToNew, FileType::Bill, old, self).index, back, &error));
    CheckGCRow(back, 1);
    EXPECT_EQ(ChangeGCFiles(back, sidesOf(Direction::OldToNew, FileType::Bill, old, self)).count, 2);
    EXPECT_EQ(testfiles::tree(p), before);
}

// ---- the window ----

class EditionCopyWindowTest : public EditionCopyTest {
protected:
    void SetUp() override
    {
        EditionCopyTest::SetUp();
        sys::registry::setFile(at(QStringLiteral("registry.ini")));
        saved = modStart::AppFolders;
        modStart::RecordAppFolders(self);
    }
    void TearDown() override
    {
        sys::registry::setFile(QString());
        modStart::AppFolders = saved;
        storage::setProgramFolder(QString());
    }
    modStart::AppFolderSet saved;
    void registerOld()
    {
        sys::registry::writeString(sys::registry::RootKey::LocalMachine, kOldEditionKey, QStringLiteral("SystemPath"),
                                   QDir::toNativeSeparators(old));
    }
    // The centre of a cell of the list on screen.
    static QPoint cellCentre(frmGC_UP& w, int row, int col)
    {
        const QModelIndex index = w.vsfGCView()->tableModel()->indexOf(row, col);
        w.vsfGCView()->scrollTo(index);
        return w.vsfGCView()->visualRect(index).center();
    }
};

// Driven as a user: one click in the tick column ticks a project and its rows once, a double
// click on a name ticks once, Space in the tick column ticks; 转换 by key copies them and a real
// box reports the count, the report lists what was written.
TEST_F(EditionCopyWindowTest, RoadTicksByClicksAndKeysThenTheCopyIsReported)
{
    registerOld();
    frmGC_UP w;
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(w.optOld->isChecked());
    EXPECT_TRUE(w.optDE->isChecked());
    ASSERT_EQ(w.vsfGC().rows(), 9);
    EXPECT_TRUE(w.lb->text().startsWith(QStringLiteral("注意事项:")));

    QWidget* viewport = w.vsfGCView()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, cellCentre(w, 1, 1));
    EXPECT_TRUE(isTicked(w.vsfGC(), 1));
    EXPECT_TRUE(isTicked(w.vsfGC(), 6));  // the last single works' unit work
    QTest::mouseClick(viewport, Qt::LeftButton, {}, cellCentre(w, 1, 1));
    EXPECT_FALSE(isTicked(w.vsfGC(), 1));
    EXPECT_FALSE(isTicked(w.vsfGC(), 6));
    // A double click comes as a press and a release, then the double click itself.
    const auto doubleClick = [&](int row, int col) {
        QTest::mouseClick(viewport, Qt::LeftButton, {}, cellCentre(w, row, col));
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, cellCentre(w, row, col));
    };
    doubleClick(1, 0);
    EXPECT_TRUE(isTicked(w.vsfGC(), 1));
    doubleClick(7, 1);  // in the tick column too: once
    EXPECT_TRUE(isTicked(w.vsfGC(), 7));
    w.vsfGC().setCurrentCell(8, 1);
    w.vsfGCView()->setFocus();
    QTest::keyClick(w.vsfGCView(), Qt::Key_Space);
    EXPECT_TRUE(isTicked(w.vsfGC(), 8));

    qtest::RealBoxes boxes;
    w.cmdSure->setFocus();
    QTest::keyClick(w.cmdSure, Qt::Key_Space);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], QStringLiteral("共转换完成 5 文件!"));
    EXPECT_TRUE(w.RichTextBox1->toPlainText().startsWith(QStringLiteral("转换记录：\n")));
    EXPECT_TRUE(w.RichTextBox1->toPlainText().contains(QStringLiteral("散件.ZDWJ")));
    EXPECT_TRUE(QFileInfo::exists(self + QStringLiteral("/定额文件/住宅/一号楼/土建.ZDWJ")));
    EXPECT_TRUE(isTicked(w.vsfGC(), 1));  // the ticks stay
    EXPECT_TRUE(w.isVisible());

    // Another choice reloads the list with its ticks cleared: this program's own index.
    writeIndex(self + QStringLiteral("/SysData/DEOpen.Buff"), {{"住宅", "1", 0}});
    w.optNew->setFocus();
    QTest::keyClick(w.optNew, Qt::Key_Space);
    ASSERT_EQ(w.vsfGC().rows(), 2);
    EXPECT_FALSE(isTicked(w.vsfGC(), 1));
}

// Without the older edition's folder the user is asked; declined, the copy into it refuses with a
// message and nothing is written anywhere.
TEST_F(EditionCopyWindowTest, AnUnknownOlderEditionRefusesTheCopy)
{
    writeIndex(self + QStringLiteral("/SysData/DEOpen.Buff"), {{"住宅", "1", 0}});
    QDir().mkpath(self + QStringLiteral("/定额文件/住宅"));
    ui::RecordingResponder boxes;
    boxes.queueAnswers({ui::Answer::No});
    frmGC_UP w;
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(kOldEditionName));
    EXPECT_TRUE(w.msOldPath().isEmpty());
    EXPECT_EQ(w.vsfGC().rows(), 1);  // nothing to list from the older side
    w.optNew->click();
    ASSERT_EQ(w.vsfGC().rows(), 2);
    w.CheckGCRow(1);
    w.ChangeGCFiles();
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("不能转换"))) << boxes.lastText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/定额文件")));
    EXPECT_TRUE(w.RichTextBox1->toPlainText().isEmpty());

    // Chosen in the folder dialog, the folder is kept for the next opening.
    ui::RecordingFileDialogResponder folders;
    folders.queueAnswer(old);
    boxes.queueAnswers({ui::Answer::Yes});
    frmGC_UP chosen;
    EXPECT_EQ(chosen.msOldPath(), old);
    EXPECT_EQ(chosen.vsfGC().rows(), 9);
    frmGC_UP again;
    EXPECT_EQ(again.msOldPath(), old);
    EXPECT_EQ(boxes.requests().size(), 3);
}

}  // namespace
