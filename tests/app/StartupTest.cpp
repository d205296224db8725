/*
 * Drives program start-up against a temporary home folder: copying the reference set, opening the
 * main database, loading norm systems and settings, handling the database password, and finding
 * folders and fonts. Prepare returns false and shows one message box when start-up cannot go on,
 * and a RecordingResponder in scope collects such boxes. The results land in globals such as
 * MainConn, NormBaseInfo and ProjectRoots, which the tests read afterwards. A test that starts the
 * program again after a successful start calls Shutdown in between.
 */
#include "AppTestSupport.h"
#include "common/TestFiles.h"

#include "startup/AppFolders.h"
#include "startup/NormBase.h"
#include "startup/ReferenceData.h"
#include "startup/SettingsTable.h"
#include "app/modStart.h"
#include "foundation/AdoConnectionClass.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/system/Registry.h"
#include "platform/ui/RecordingResponder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace modStart;

namespace {

// Creates missing parent folders first, so a test can name a deep path in an empty home. The
// ASSERT leaves only this helper: the calling test records the failure but runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as empty, just like a file with no bytes.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST_F(AppTest, FirstStartFillsAnEmptyProgramFolder)
{
    prepareProgram();

    for (const char* folder : {"Prj", "清单文件", "定额文件", "备份", "Word", "Excel", "SysData", "SysFile", "UserData"})
        EXPECT_TRUE(QFileInfo(home() + "/" + QString::fromUtf8(folder)).isDir()) << folder;
    // Every file of the reference set is there, byte for byte.
    QDirIterator it(referenceData(), QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString source = it.next();
        // The path below the reference folder is kept: SysData/BillMain.mdb there is expected as
        // SysData/BillMain.mdb under home.
        const QString copy = home() + "/" + QDir(referenceData()).relativeFilePath(source);
        EXPECT_EQ(readFile(copy), readFile(source)) << copy.toStdString();
        ++files;
    }
    // With an empty or wrong reference folder the loop would compare nothing and still pass; the
    // count rules that out.
    EXPECT_GT(files, 5);
    EXPECT_FALSE(QFileInfo::exists(home() + "/SysData.partial"));

    EXPECT_EQ(AppFolders.AppPath, QDir::cleanPath(home()));
    EXPECT_EQ(AppFolders.SysDataPath, home() + "/SysData");
    EXPECT_EQ(AppFolders.UnZip, home() + "/UnZip");
    EXPECT_EQ(AppFolders.BakPath3, home() + "/备份3");
    EXPECT_EQ(MainConn.State(), 1);
    EXPECT_EQ(MainConn.DataSource(), home() + "/SysData/BillMain.mdb");
}

TEST_F(AppTest, StartUpLoadsNormSystemsSettingsFormatsAndProjectPaths)
{
    // The formats are globals that may still hold an earlier test's values. Resetting them means
    // the formats checked below come from this start.
    modFuction::SetAmountFormat(0);
    modFuction::SetNumberFormat(0);
    prepareProgram();

    // Positions count from 1: with one system loaded, index 1 is valid and index 2 throws.
    ASSERT_EQ(NormBaseInfo.count(), 1);
    const NormBaseRecord& system = NormBaseInfo[1];
    EXPECT_EQ(system.Name, QStringLiteral("山东省建筑工程消耗量定额(2016)"));
    EXPECT_EQ(system.SystemCode, 1);
    EXPECT_EQ(system.DbName, QStringLiteral("HJ.mdb"));
    EXPECT_EQ(system.ZC, 1);
    EXPECT_EQ(system.MixmateStart, 8000);
    EXPECT_EQ(system.Kind, 1);
    EXPECT_EQ(system.BaseCore, QStringLiteral("Z8"));
    EXPECT_EQ(system.TotalKind, 1);  // from its System row: each line of a roll-up rounded to cents
    EXPECT_EQ(NormBaseInfo.positionOfSystemCode(1), 1);
    // Since positions start at 1, 0 is free to mean that no system has this code.
    EXPECT_EQ(NormBaseInfo.positionOfSystemCode(99), 0);
    EXPECT_THROW(NormBaseInfo[2], AppError);

    EXPECT_EQ(SettingsTable.Records().size(), SettingsTableClass::kCount);
    EXPECT_EQ(SettingsTable.Text(4), QStringLiteral("JN"));
    EXPECT_EQ(SettingsTable.Value(7), 10);
    EXPECT_EQ(modFuction::AmountFormat, QStringLiteral("0.00"));  // setting 16 = 1
    EXPECT_EQ(modFuction::QuantityFormat, QStringLiteral("0.00#"));  // setting 17 = 3

    EXPECT_EQ(ProjectRoots.Bill, home() + "/清单文件");
    EXPECT_EQ(ProjectRoots.Norm, home() + "/定额文件");
    EXPECT_EQ(ProjectIndex.Bill, home() + "/SysData/QDOpen.Buff");
    EXPECT_EQ(ProjectIndex.Norm, home() + "/SysData/DEOpen.Buff");
}

TEST_F(AppTest, NormSystemConnectionsOpenOnFirstUseAndStayOpen)
{
    prepareProgram();
    // Kept as a reference so that the address comparisons below can show that Open works on this
    // very entry and makes no second connection.
    AdoConnectionClass& entry = NormBaseConnections[1];
    EXPECT_EQ(entry.State(), 0);  // made, not opened
    AdoConnectionClass& opened = NormBaseConnections.Open(1);
    EXPECT_EQ(&opened, &entry);
    EXPECT_EQ(opened.State(), 1);
    EXPECT_EQ(opened.DataSource(), home() + "/SysData/HJ.mdb");
    EXPECT_FALSE(opened.Connection().query("select * from D_DM").eof());
    EXPECT_EQ(&NormBaseConnections.Open(1), &entry);
    EXPECT_THROW(NormBaseConnections[2], AppError);
}

TEST_F(AppTest, AMissingNormDatabaseFailsOnFirstUseOnly)
{
    prepareProgram();
    // Removed after a successful start: looking up the entry still works, and the missing file is
    // noticed only when Open needs it.
    ASSERT_TRUE(QFile::remove(home() + "/SysData/HJ.mdb"));
    EXPECT_NO_THROW(NormBaseConnections[1]);
    EXPECT_THROW(NormBaseConnections.Open(1), AppError);
    // The failed open leaves the entry in place and closed, not half open.
    EXPECT_EQ(NormBaseConnections[1].State(), 0);
}

// The leftovers of a killed run go after the preparation, when the main window is on the screen;
// what a running program is still writing stays.
TEST_F(AppTest, TheSweepOfAKilledRunsLeftoversFollowsThePreparation)
{
    prepareProgram();
    const QString killed = home() + "/UnZip/0f8e3c1a-unpacked-on-its-way";
    const QString fresh = home() + "/UnZip/1a2b3c4d-unpacking-now";
    writeFile(killed + "/inside", "half unpacked");
    // Ageing comes after the writing, because creating a file renews its folder's modification
    // time. The other folder is filled the same way but not aged, so it looks like work in
    // progress.
    testfiles::age(killed + "/inside");
    testfiles::age(killed);
    writeFile(fresh + "/inside", "being unpacked");
    ASSERT_TRUE(QFileInfo(killed).isDir());
    RemoveAbandonedTemporaries();
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_TRUE(QFileInfo(fresh + "/inside").isFile());
}

TEST_F(AppTest, ALaterStartKeepsTheUsersFiles)
{
    prepareProgram();
    Shutdown();
    // Two traces of the user: a changed file, which must not be overwritten, and a deleted one,
    // which must not come back.
    writeFile(home() + "/UserData/GCCJ.mdb", "changed by the user");
    ASSERT_TRUE(QFile::remove(home() + "/ztb.mdb"));

    prepareProgram();
    EXPECT_EQ(readFile(home() + "/UserData/GCCJ.mdb"), QByteArray("changed by the user"));
    EXPECT_FALSE(QFileInfo::exists(home() + "/ztb.mdb"));  // not a first start: nothing is copied
}

TEST_F(AppTest, AFirstStartInterruptedHalfWayIsDoneAgain)
{
    // Only the partial folder exists, not SysData itself, so the start still counts as a first
    // one. The odd content would show up in the comparison below if the half copy were taken over.
    writeFile(home() + "/SysData.partial/BillMain.mdb", "half a copy");
    writeFile(home() + "/UserData/mine.txt", "mine");
    prepareProgram();
    EXPECT_FALSE(QFileInfo::exists(home() + "/SysData.partial"));
    EXPECT_EQ(readFile(home() + "/SysData/BillMain.mdb"), readFile(referenceData() + "/SysData/BillMain.mdb"));
    // A file outside the reference set survives the repeated copying.
    EXPECT_EQ(readFile(home() + "/UserData/mine.txt"), QByteArray("mine"));
}

// A BillMain.mdb that cannot be opened or read shows the error once and ends start-up cleanly.
TEST_F(AppTest, ABadMainDatabaseShowsTheErrorAndEndsStartUp)
{
    // The name labels the failure trace; the function puts the bad database at the given path, or
    // leaves the path empty for the missing case.
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
    };
    const QList<Case> cases = {
        {"missing", [](const QString&) {}},
        {"not a database", [](const QString& path) { writeFile(path, QByteArray(4096, 'x')); }},
        {"empty file", [](const QString& path) { writeFile(path, QByteArray()); }},
        {"no DEIndex",
         [](const QString& path) {
             // A genuine database that lacks a table, so the failure comes from reading it and not
             // from a file of the wrong format.
             db::Connection c;
             c.open(path, {}, db::Connection::OpenMode::CreateIfMissing);
             c.execute("create table SetInfo (ID integer, SetValue text)");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that no file of the previous one is left to be opened.
        QTemporaryDir dir;
        const QString folder = dir.path() + "/home";
        QDir().mkpath(folder + "/SysData");
        c.make(folder + "/SysData/BillMain.mdb");

        ui::RecordingResponder boxes;
        // The empty second argument names no reference set, so no good copy can replace the bad
        // database.
        EXPECT_FALSE(Prepare(folder, QString()));
        ASSERT_EQ(boxes.requests().size(), 1);
        EXPECT_EQ(boxes.requests().first().caption, ui::kProductTitle);
        EXPECT_EQ(boxes.requests().first().icon, ui::Icon::Warning);
        EXPECT_FALSE(boxes.lastText().isEmpty());
        // Even where the file itself could be opened, a failed start leaves the connection closed
        // and no norm systems loaded.
        EXPECT_EQ(MainConn.State(), 0);
        EXPECT_EQ(NormBaseInfo.count(), 0);
    }
}

TEST_F(AppTest, WithoutAReferenceSetAFirstStartEndsWithTheMissingDatabase)
{
    ui::RecordingResponder boxes;
    EXPECT_FALSE(Prepare(home(), QString()));
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains("BillMain.mdb")) << boxes.lastText().toStdString();
}

TEST_F(AppTest, TheDatabasePasswordComesFromTheEnvironmentOrTheSettings)
{
    // Sources are added one at a time: none gives an empty password, then the setting counts, then
    // the environment variable wins although the setting is still there.
    EXPECT_EQ(ReadDatabasePassword(), QString());
    ASSERT_TRUE(sys::registry::writeString(kSettingsKey, "DatabasePassword", "from-settings"));
    EXPECT_EQ(ReadDatabasePassword(), QStringLiteral("from-settings"));
    qputenv("MOFAN_DB_PASSWORD", "from-env");
    EXPECT_EQ(ReadDatabasePassword(), QStringLiteral("from-env"));
}

TEST_F(AppTest, APasswordProtectedMainDatabaseOpensOnlyWithThePassword)
{
    prepareProgram();
    MainConn.Connection().setPassword("geheim");
    // Ends the running program, so the next Prepare has to open the database afresh and meets the
    // new password.
    Shutdown();

    {
        // The block ends this recorder before the next one is made, so the second start is judged
        // by its own boxes alone.
        ui::RecordingResponder boxes;
        EXPECT_FALSE(Prepare(home(), referenceData()));
        EXPECT_EQ(boxes.requests().size(), 1);
    }
    qputenv("MOFAN_DB_PASSWORD", "geheim");
    ui::RecordingResponder boxes;
    EXPECT_TRUE(Prepare(home(), referenceData()));
    EXPECT_TRUE(boxes.requests().isEmpty());
    EXPECT_EQ(DatabasePassword, QStringLiteral("geheim"));
}

TEST_F(AppTest, APasswordGivenOnAFreshProgramFolderIsSetOnTheDatabasesThatUseIt)
{
    // Opens a database with a password: true when it opens, false when the password is refused.
    const auto opensWith = [](const QString& path, const QString& password) {
        // A new connection for each try, so a password accepted earlier cannot carry over to the
        // next.
        db::Connection c;
        try {
            c.open(path, password);
            return true;
        } catch (const db::Error&) {
            return false;
        }
    };
    // Set before the first start, so the password is already known when the databases are copied
    // into the empty folder.
    qputenv("MOFAN_DB_PASSWORD", "geheim");
    {
        ui::RecordingResponder boxes;
        ASSERT_TRUE(Prepare(home(), referenceData())) << boxes.lastText().toStdString();
        EXPECT_TRUE(boxes.requests().isEmpty());
    }
    EXPECT_EQ(MainConn.State(), 1);
    Shutdown();
    for (const char* protectedFile : {"SysData/BillMain.mdb", "SysData/HJ.mdb", "UserData/GCCJ.mdb"}) {
        const QString path = home() + "/" + QString::fromUtf8(protectedFile);
        EXPECT_FALSE(opensWith(path, QString())) << protectedFile;
        EXPECT_TRUE(opensWith(path, QStringLiteral("geheim"))) << protectedFile;
        // Only a salted hash is kept: the password itself is nowhere in the file.
        EXPECT_FALSE(readFile(path).contains("geheim")) << protectedFile;
    }
    // The databases opened without the password stay without one.
    for (const char* openFile : {"SysData/QDBH.mdb", "SysData/XMHZ.mdb", "SysData/BackData.mdb"})
        EXPECT_TRUE(opensWith(home() + "/" + QString::fromUtf8(openFile), QString())) << openFile;

    // Started again with the same password, the program runs; a wrong one is still refused.
    {
        ui::RecordingResponder boxes;
        EXPECT_TRUE(Prepare(home(), referenceData()));
        EXPECT_TRUE(boxes.requests().isEmpty());
        Shutdown();
    }
    qputenv("MOFAN_DB_PASSWORD", "falsch");
    ui::RecordingResponder boxes;
    EXPECT_FALSE(Prepare(home(), referenceData()));
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("无效的密码。"));
    // The refused start has not replaced the password: the old one still opens the database.
    EXPECT_TRUE(opensWith(home() + "/SysData/BillMain.mdb", QStringLiteral("geheim")));
}

TEST_F(AppTest, APasswordGivenLaterIsSetOnTheDatabasesOnTheNextStart)
{
    prepareProgram();  // without a password
    Shutdown();
    qputenv("MOFAN_DB_PASSWORD", "geheim");
    ui::RecordingResponder boxes;
    // The existing databases have no password yet, so the given one is set on them and start-up
    // succeeds, where a mismatch with a password already set is refused.
    ASSERT_TRUE(Prepare(home(), referenceData())) << boxes.lastText().toStdString();
    EXPECT_TRUE(boxes.requests().isEmpty());
    EXPECT_TRUE(MainConn.Connection().hasPassword());
}

TEST_F(AppTest, TheDataFolderSettingMovesRootsAndIndexesOnlyWhenItExists)
{
    prepareFoldersOnly();
    const QString data = temp() + "/数据";
    QDir().mkpath(data);

    SetProjectFolders(data);
    EXPECT_EQ(ProjectRoots.Bill, data + "/清单文件");
    EXPECT_EQ(ProjectRoots.Norm, data + "/定额文件");
    // Under a data folder each index lies inside its own root; without one, both lie in SysData
    // under other names, QDOpen.Buff and DEOpen.Buff.
    EXPECT_EQ(ProjectIndex.Bill, data + "/清单文件/QDProIndex");
    EXPECT_EQ(ProjectIndex.Norm, data + "/定额文件/DEProIndex");
    EXPECT_TRUE(QFileInfo(data + "/清单文件").isDir());

    // A folder that is not there sends roots and indexes back to the home folder, and it is not
    // created either, unlike the subfolders of an existing data folder.
    SetProjectFolders(temp() + "/removed drive");
    EXPECT_EQ(ProjectRoots.Bill, home() + "/清单文件");
    EXPECT_EQ(ProjectIndex.Norm, home() + "/SysData/DEOpen.Buff");
    EXPECT_FALSE(QFileInfo::exists(temp() + "/removed drive"));

    SetProjectFolders(QString());
    EXPECT_EQ(ProjectIndex.Bill, home() + "/SysData/QDOpen.Buff");
}

TEST_F(AppTest, TheReferenceSetIsFoundBesideTheProgramOrInTheInstalledLayout)
{
    // The variable takes precedence over the search and belongs to the whole process, so it is
    // removed for this test and put back at the end for later ones.
    const QByteArray saved = qgetenv("MOFAN_REFDATA_DIR");
    qunsetenv("MOFAN_REFDATA_DIR");
    const QString prefix = temp() + "/usr";
    QDir().mkpath(prefix + "/bin");
    EXPECT_EQ(FindReferenceData(prefix + "/bin"), QString());
    writeFile(prefix + "/share/mofan/refdata/SysData/BillMain.mdb", "db");
    EXPECT_EQ(FindReferenceData(prefix + "/bin"), prefix + "/share/mofan/refdata");
    // The installed copy under share is still there, so this answer shows that the folder beside
    // the program comes first.
    writeFile(prefix + "/bin/refdata/SysData/BillMain.mdb", "db");
    EXPECT_EQ(FindReferenceData(prefix + "/bin"), prefix + "/bin/refdata");

    // Both other places still hold a set, yet a variable naming a missing folder yields nothing:
    // there is no falling back to the search.
    qputenv("MOFAN_REFDATA_DIR", (temp() + "/nothing here").toUtf8());
    EXPECT_EQ(FindReferenceData(prefix + "/bin"), QString());
    qputenv("MOFAN_REFDATA_DIR", saved);
}

TEST_F(AppTest, ThePrivateCharacterFontIsRegisteredWhenItIsThere)
{
    const QString sysFile = temp() + "/SysFile";
    EXPECT_FALSE(RegisterPrivateFont(sysFile));
    // The file's presence is not enough: content that is no font gives false, just as the missing
    // file did.
    writeFile(sysFile + "/EUDC/EUDC.TTE", "not a font");
    EXPECT_FALSE(RegisterPrivateFont(sysFile));

    QString font;
    QDirIterator it("/usr/share/fonts", {"*.ttf"}, QDir::Files, QDirIterator::Subdirectories);
    if (it.hasNext())
        font = it.next();
    // The skip comes after the two refusals, so those are checked even on a machine without
    // TrueType fonts.
    if (font.isEmpty())
        GTEST_SKIP() << "no TrueType font on this machine";
    // QFile::copy does not overwrite, so the dummy file has to go before the real font can take
    // its place.
    QFile::remove(sysFile + "/EUDC/EUDC.TTE");
    ASSERT_TRUE(QFile::copy(font, sysFile + "/EUDC/EUDC.TTE"));
    EXPECT_TRUE(RegisterPrivateFont(sysFile));
}
