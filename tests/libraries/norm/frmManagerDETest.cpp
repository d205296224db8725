// The norm library window offscreen on the two-system fixture: the system and region it opens
// on, its caption and status, the marks from the help table, the switches and their failures,
// and closing with Esc and 返回.
#include "libraries/norm/frmManagerDE.h"

#include "../data/NormFixture.h"
#include "libraries/data/NormList.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/RecordingResponder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace C = normlib::DMGridColumns;

std::string s(const QString& text) { return text.toStdString(); }

class ManagerWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("SysData")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("SysFile/HelpSM")));
        normfixture::MakeTwoSystems(dataFolder());
    }

    QString dataFolder() const { return dir.filePath(QStringLiteral("SysData")); }

    // The help table of the first system: errata for norm 1, a supplementary basis for norm 3.
    void writeHelpTable()
    {
        grid::GridModel help;
        help.setRows(5);
        help.setCols(5);
        help.setText(1, 2, QStringLiteral("勘误"));
        help.setText(3, 4, QStringLiteral("补充依据"));
        ASSERT_TRUE(grid::GridFile::save(help, dir.filePath(QStringLiteral("SysFile/HelpSM/HJ_GC.GZ")))); 
    }

    frmManagerDE::Inputs inputs(qint32 deIndex = 1, const QString& region = QStringLiteral("Z8")) const
    {
        return {dir.path(), dataFolder(), {}, deIndex, region};
    }

    QTemporaryDir dir;
};

TEST_F(ManagerWindow, ItOpensOnTheUnitWorksSystemAndRegionWithCaptionStatusAndMarks)
{
    writeHelpTable();
    ui::RecordingResponder boxes;
    frmManagerDE w(inputs(1, QStringLiteral("01")));
    ASSERT_TRUE(w.load());
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
    EXPECT_EQ(s(w.windowTitle()), "定额库管理 - [建筑] - [济南]");
    EXPECT_EQ(s(w.statusText(QStringLiteral("Status_DEName"))), "建筑");
    EXPECT_EQ(s(w.statusText(QStringLiteral("Status_CoreName"))), "济南");
    EXPECT_TRUE(w.helpLoaded());
    const grid::GridModel& list = w.normList();
    ASSERT_EQ(list.rows(), 5);
    EXPECT_EQ(s(list.text(1, C::CorePrice)), "120.5");
    EXPECT_EQ(s(list.text(1, C::Errata)), "1");
    EXPECT_EQ(s(list.text(3, C::Supplement)), "1");
    EXPECT_TRUE(list.text(3, C::CorePrice).isEmpty());
}

TEST_F(ManagerWindow, WithoutAnEditorItOpensOnTheDefaultsAndADamagedHelpTableOnlyLeavesTheMarksEmpty)
{
    QFile f(dir.filePath(QStringLiteral("SysFile/HelpSM/HJ_GC.GZ")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a grid");
    f.close();
    ui::RecordingResponder boxes;
    frmManagerDE w(inputs(0, QStringLiteral("Z8")));
    ASSERT_TRUE(w.load());
    EXPECT_TRUE(boxes.requests().isEmpty());
    EXPECT_EQ(s(w.windowTitle()), "定额库管理 - [建筑] - [定额15(76)]");
    EXPECT_FALSE(w.helpLoaded());
    for (int r = 1; r < w.normList().rows(); ++r)
        EXPECT_TRUE(w.normList().text(r, C::Errata).isEmpty()) << r;
}

TEST_F(ManagerWindow, AMissingOrDamagedLibraryIsOneWarningAndNothingWritten)
{
    struct Case {
        const char* what;
        const char* file;
        bool remove;
    };
    for (const Case c : {Case{"no BillMain", "BillMain.mdb", true}, Case{"damaged BillMain", "BillMain.mdb", false},
                         Case{"no norm database", "A.mdb", true}}) {
        ASSERT_TRUE(QDir(dataFolder()).removeRecursively());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("SysData")));
        normfixture::MakeTwoSystems(dataFolder());
        const QString path = QDir(dataFolder()).filePath(QString::fromLatin1(c.file));
        if (c.remove) {
            QFile::remove(path);
        } else {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(2048, 'x'));
        }
        const QStringList before = QDir(dataFolder()).entryList(QDir::Files);
        ui::RecordingResponder boxes;
        {
            frmManagerDE w(inputs());
            EXPECT_FALSE(w.load()) << c.what;
        }
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("未成功加载定额库!")}) << c.what;
        EXPECT_EQ(QDir(dataFolder()).entryList(QDir::Files), before) << c.what;
    }
}

TEST_F(ManagerWindow, AnEmptyRegistryOpensEmptyAndSaysSo)
{
    {
        db::Connection bill;
        bill.open(QDir(dataFolder()).filePath(QStringLiteral("BillMain.mdb")));
        bill.execute(QStringLiteral("DELETE FROM System"));
    }
    ui::RecordingResponder boxes;
    frmManagerDE w(inputs());
    EXPECT_TRUE(w.load());
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(s(w.windowTitle()), "定额库管理");
    EXPECT_EQ(w.normList().rows(), 1);
}

TEST_F(ManagerWindow, TheSwitchPropertiesRefillTheListAndAFailureKeepsWhatWasShown)
{
    writeHelpTable();
    ui::RecordingResponder boxes;
    frmManagerDE w(inputs(1, QStringLiteral("01")));
    ASSERT_TRUE(w.load());

    ASSERT_TRUE(w.setProperty("GetCoreCode", QStringLiteral("02")));
    EXPECT_EQ(s(w.windowTitle()), "定额库管理 - [建筑] - [青岛]");
    EXPECT_EQ(s(w.normList().text(1, C::CorePrice)), "999");
    EXPECT_EQ(s(w.normList().text(0, C::CorePrice)), "青岛基价");

    // A region the system lacks: a message, nothing else changes.
    w.setProperty("GetCoreCode", QStringLiteral("05"));
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(s(w.property("GetCoreCode").toString()), "02");

    // The other system: its base region, its norms, no marks (it has no help table).
    w.setProperty("GetSystemSysCode", 2);
    EXPECT_EQ(boxes.texts().size(), 1) << s(boxes.lastText());
    EXPECT_EQ(s(w.windowTitle()), "定额库管理 - [安装] - [定额03]");
    ASSERT_EQ(w.normList().rows(), 2);
    EXPECT_EQ(s(w.normList().text(1, C::Name)), "安装管道");
    EXPECT_FALSE(w.helpLoaded());

    // Back, then a switch to a system whose database is gone.
    w.setProperty("GetSystemSysCode", 1);
    EXPECT_TRUE(w.helpLoaded());
    EXPECT_EQ(s(w.normList().text(1, C::Errata)), "1");
    QFile::remove(QDir(dataFolder()).filePath(QStringLiteral("B.mdb")));
    w.setProperty("GetSystemSysCode", 2);
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_NE(boxes.lastText().indexOf(QStringLiteral("安装")), -1);
    EXPECT_EQ(w.property("GetSystemSysCode").toInt(), 1);
    EXPECT_EQ(s(w.windowTitle()), "定额库管理 - [建筑] - [定额15(76)]");
    ASSERT_EQ(w.normList().rows(), 5);
}

TEST_F(ManagerWindow, RoadEscAndReturnCloseTheWindow)
{
    ui::RecordingResponder boxes;
    for (const bool byKey : {true, false}) {
        frmManagerDE w(inputs());
        ASSERT_TRUE(w.load());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
        EXPECT_GE(w.minimumWidth(), 808);
        w.setFocus();
        if (byKey)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            w.findChild<QAction*>(QStringLiteral("DE_Unload"))->trigger();
        EXPECT_FALSE(w.isVisible()) << byKey;
    }
}

}  // namespace
