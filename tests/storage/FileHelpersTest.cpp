/*
 * Runs the modMDI file and folder helpers against real files below the fixture's folder and checks
 * what is left on disk. A test builds a small tree with writeFile, calls a helper, then compares
 * the result through QFileInfo, readFile or tree(), which maps relative paths to file contents.
 * Where a RecordingResponder is alive it collects the message boxes, so an empty requests() list
 * proves that the helpers stayed silent. The last two tests turn to the scratch and slot folders,
 * whose place depends on the program folder set in storage.
 */
#include "StorageTestSupport.h"

#include "foundation/AppError.h"
#include "foundation/TemporaryFiles.h"
#include "platform/ui/RecordingResponder.h"

using namespace storetest;

namespace {

class FileHelpersTest : public ProgramFolderTest {};

TEST_F(FileHelpersTest, MakeFoldersCreatesEveryMissingLevel)
{
    // False stands for a path that names no folder to make: empty, without a separator, or the
    // root alone. It is an ordinary answer here, unlike the AppError at the end of this test.
    EXPECT_FALSE(modMDI::MakeFolders(QString()));
    EXPECT_FALSE(modMDI::MakeFolders(QStringLiteral("noSeparator")));
    EXPECT_FALSE(modMDI::MakeFolders(QStringLiteral("/")));
    // Trailing separators are dropped, so "a/工程/c///" makes the three levels a, a/工程 and a/工程/c
    // and no nameless one below them.
    EXPECT_TRUE(modMDI::MakeFolders(at(QStringLiteral("a/工程/c///"))));
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("a/工程/c"))).isDir());
    // Plain folders get no marker; only MakePrjFolders leaves MVPJ.tag behind.
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("a/MVPJ.tag"))));
    EXPECT_TRUE(modMDI::MakeFolders(at(QStringLiteral("a/工程/c"))));  // already there

    writeFile(at(QStringLiteral("file")), "x");
    // A regular file standing where a level is needed cannot be passed over, so this throws
    // instead of returning false.
    EXPECT_THROW(modMDI::MakeFolders(at(QStringLiteral("file/sub"))), AppError);
}

TEST_F(FileHelpersTest, MakePrjFoldersMarksOnlyTheLevelsItMade)
{
    // The first two levels exist before the call. Of root/项目/单项/更深 only 单项 and 更深 are made by it,
    // so only these two may carry the marker.
    QDir().mkpath(at(QStringLiteral("root/项目")));
    EXPECT_TRUE(modMDI::MakePrjFolders(at(QStringLiteral("root/项目/单项/更深"))));
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("root/项目/MVPJ.tag"))));
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("root/项目/单项/MVPJ.tag"))).isFile());
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("root/项目/单项/更深/MVPJ.tag"))).isFile());
    // The marker holds no data; its presence is the whole message.
    EXPECT_EQ(QFileInfo(at(QStringLiteral("root/项目/单项/MVPJ.tag"))).size(), 0);
}

TEST_F(FileHelpersTest, DeleteFileOrFolder)
{
    ui::RecordingResponder boxes;
    writeFile(at(QStringLiteral("f.txt")), "x");
    writeFile(at(QStringLiteral("d/sub/g.txt")), "y");
    writeFile(at(QStringLiteral("kept/h.txt")), "z");
    ASSERT_TRUE(QFile::link(at(QStringLiteral("kept")), at(QStringLiteral("link"))));

    modMDI::DeleteFileOrFolder(modMDI::kFileKind, at(QStringLiteral("f.txt")));
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("f.txt"))));
    modMDI::DeleteFileOrFolder(modMDI::kFileKind, at(QStringLiteral("d")));  // a folder is not a file
    EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("d"))));
    // The trailing separator must not matter, and the folder goes although it still holds
    // sub/g.txt.
    modMDI::DeleteFileOrFolder(modMDI::kFolderKind, at(QStringLiteral("d/")));
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("d"))));
    modMDI::DeleteFileOrFolder(modMDI::kFolderKind, at(QStringLiteral("link")));
    // isSymLink looks at the link itself, while the next check looks at its target: the link is
    // gone and the folder behind it is untouched.
    EXPECT_FALSE(QFileInfo(at(QStringLiteral("link"))).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("kept/h.txt"))));
    modMDI::DeleteFileOrFolder(modMDI::kFolderKind, at(QStringLiteral("missing")));
    // QDir takes an empty path for the current folder, so an empty path has to be turned away
    // before any recursive delete.
    modMDI::DeleteFileOrFolder(modMDI::kFileKind, QString());
    modMDI::DeleteFileOrFolder(modMDI::kFolderKind, QString());
    EXPECT_TRUE(boxes.requests().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(home.path()));
}

TEST_F(FileHelpersTest, RenameFileOrFolder)
{
    writeFile(at(QStringLiteral("a.ZQWJ")), "new");
    writeFile(at(QStringLiteral("b.ZQWJ")), "old");
    // An existing target is replaced: b.ZQWJ ends with "new", not "old".
    modMDI::RenameFileOrFolder(at(QStringLiteral("a.ZQWJ")), at(QStringLiteral("b.ZQWJ")));
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("a.ZQWJ"))));
    EXPECT_EQ(readFile(at(QStringLiteral("b.ZQWJ"))), "new");

    writeFile(at(QStringLiteral("p1/x")), "1");
    writeFile(at(QStringLiteral("p2/y")), "2");
    // Folders are replaced whole, not merged: p2 held y before and holds only x afterwards.
    modMDI::RenameFileOrFolder(at(QStringLiteral("p1/")), at(QStringLiteral("p2/")));
    EXPECT_EQ(tree(at(QStringLiteral("p2"))), (QMap<QString, QByteArray>{{QStringLiteral("x"), "1"}}));
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("p1"))));

    // A change of case is a rename here.
    modMDI::RenameFileOrFolder(at(QStringLiteral("p2")), at(QStringLiteral("P2")));
    // A comparison that ignores case would take p2 and P2 for the same path and skip the rename.
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("P2/x"))).isFile());

    // Never into itself or over a folder that holds it; nothing at the old path: nothing happens.
    modMDI::RenameFileOrFolder(at(QStringLiteral("P2")), at(QStringLiteral("P2/inner")));
    // The target here is a folder above the source. Clearing the target first, as a replacement
    // does, would delete the source with it.
    modMDI::RenameFileOrFolder(at(QStringLiteral("P2/x")), home.path());
    // The target exists but the source does not, so the source has to be checked before the target
    // is removed; otherwise P2 would be lost for nothing.
    modMDI::RenameFileOrFolder(at(QStringLiteral("none")), at(QStringLiteral("P2")));
    EXPECT_EQ(tree(at(QStringLiteral("P2"))), (QMap<QString, QByteArray>{{QStringLiteral("x"), "1"}}));
}

TEST_F(FileHelpersTest, CopyFileOrFolder)
{
    ui::RecordingResponder boxes;
    writeFile(at(QStringLiteral("src/a.ZQWJ")), "unit work");
    writeFile(at(QStringLiteral("deep/t.ZQWJ")), "old");
    // Neither new nor new/level exists yet; the copy makes the missing folders of its target.
    modMDI::CopyFileOrFolder(modMDI::kFileKind, at(QStringLiteral("src/a.ZQWJ")), at(QStringLiteral("new/level/a.ZQWJ")));
    EXPECT_EQ(readFile(at(QStringLiteral("new/level/a.ZQWJ"))), "unit work");
    modMDI::CopyFileOrFolder(modMDI::kFileKind, at(QStringLiteral("src/a.ZQWJ")), at(QStringLiteral("deep/t.ZQWJ")));
    EXPECT_EQ(readFile(at(QStringLiteral("deep/t.ZQWJ"))), "unit work");
    modMDI::CopyFileOrFolder(modMDI::kFileKind, at(QStringLiteral("missing")), at(QStringLiteral("x")));
    // A missing source leaves no empty target file behind.
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("x"))));

    writeFile(at(QStringLiteral("tree/1/2/f")), "f");
    QDir().mkpath(at(QStringLiteral("tree/empty")));
    modMDI::CopyFileOrFolder(modMDI::kFolderKind, at(QStringLiteral("tree/")), at(QStringLiteral("copy")));
    EXPECT_EQ(tree(at(QStringLiteral("copy"))), tree(at(QStringLiteral("tree"))));
    EXPECT_TRUE(boxes.requests().isEmpty());

    // Into itself: refused with a box, nothing copied.
    modMDI::CopyFileOrFolder(modMDI::kFolderKind, at(QStringLiteral("tree")), at(QStringLiteral("tree/inner")));
    // The copies above raised no box, so this single request belongs to the refused copy.
    EXPECT_EQ(boxes.requests().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("tree/inner"))));
}

TEST_F(FileHelpersTest, ResetTempFolderLeavesThisRunsScratchFolderEmptyAndLocked)
{
    const QString scratch = storage::MVempPath();
    ASSERT_TRUE(scratch.startsWith(at(QStringLiteral("MVemp/run-")))) << scratch.toStdString();
    writeFile(scratch + QStringLiteral("/old/file"), "x");
    modMDI::ResetTempFolder();
    // The reset empties the folder in place and keeps its path, so a path fetched earlier in the
    // run stays valid.
    EXPECT_EQ(storage::MVempPath(), scratch);
    EXPECT_TRUE(QFileInfo(scratch).isDir());
    EXPECT_TRUE(QDir(scratch).isEmpty());
    testfiles::age(scratch);
    // Age alone does not make a folder a leftover: the run that owns this one is still alive.
    EXPECT_FALSE(tempfiles::isAbandoned(scratch)) << "no other run takes it for a leftover";
}

TEST_F(FileHelpersTest, NothingIsTouchedWithoutAProgramFolder)
{
    // With an empty program folder, a path such as "/MVemp" built by appending would land in the
    // root of the file system. The checks below look exactly there.
    storage::setProgramFolder(QString());
    EXPECT_TRUE(storage::PrjPath().isEmpty());
    modMDI::ResetTempFolder();
    modMDI::ResetSlotFolder(1);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/MVemp")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/Prj")));
}

}  // namespace
