// The norm library window offscreen on the two-system fixture: the system and region it opens
// on, its caption and status, the marks from the help table, the switches and their failures,
// and closing with Esc and 返回.
#include "libraries/norm/frmManagerDE.h"
#include "libraries/norm/frmManagerDE_Find.h"

#include "NormWindowSupport.h"
#include "libraries/data/NormConsumption.h"
#include "libraries/data/NormList.h"
#include "libraries/norm/DSLines.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace C = normlib::DMGridColumns;

// Turns a QString into std::string, so that it compares with plain UTF-8 literals and prints
// readably when a check fails.
std::string s(const QString& text) { return text.toStdString(); }

using normwindowtest::typeIntoCell;

// Adds the help table in two sizes and a file writer to the shared fixture. They have to be called
// before a window is loaded, since load() reads the help table.
class ManagerWindow : public normwindowtest::Fixture {
protected:

    // The help table of the first system: errata for norm 1, a supplementary basis for norm 3.
    void writeHelpTable()
    {
        // The row is the norm's number and the column the kind of entry: column 2 holds errata and
        // column 4 a supplementary basis. Row 1 thus marks norm 1 and row 3 marks norm 3.
        grid::GridModel help;
        help.setRows(5);
        help.setCols(5);
        help.setText(1, 2, QStringLiteral("勘误"));
        help.setText(3, 4, QStringLiteral("补充依据"));
        ASSERT_TRUE(grid::GridFile::save(help, dir.filePath(QStringLiteral("SysFile/HelpSM/HJ_GC.GZ")))); 
    }

    // The help table with every section for norm 1 (work content, conversion basis naming the
    // conversion and a code the system lacks, errata with a document) and none for norm 3.
    void writeFullHelpTable(const QString& errataDocument = QStringLiteral("勘误/HJ勘误.htm"))
    {
        // Texts and their links sit in neighbouring columns: errata in 2 with the document in 3,
        // supplement in 4 with 5, conversion basis in 6 with the codes in 7. Work content in 9 has
        // no link.
        grid::GridModel help;
        help.setRows(5);
        help.setCols(10);
        help.setText(1, 9, QStringLiteral("挖土、装土"));
        help.setText(1, 6, QStringLiteral("厚度不同时换算"));
        help.setText(1, 7, QStringLiteral("1-1-1-1;9-9"));
        help.setText(1, 2, QStringLiteral("单价勘误"));
        help.setText(1, 3, errataDocument);
        help.setText(4, 4, QStringLiteral("补充说明"));
        help.setText(4, 5, QStringLiteral("定额/说明.htm"));
        ASSERT_TRUE(grid::GridFile::save(help, dir.filePath(QStringLiteral("SysFile/HelpSM/HJ_GC.GZ"))));
    }

    // Makes the parent folders as needed and replaces a file that is there. A failed ASSERT marks
    // the test as failed but leaves only this helper, so the caller runs on.
    void writeFile(const QString& relative, const QByteArray& bytes = "x")
    {
        const QString path = dir.filePath(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

};

TEST_F(ManagerWindow, ItOpensOnTheUnitWorksSystemAndRegionWithCaptionStatusAndMarks)
{
    // Written before the window is built, because the marks checked below are set while it loads.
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
    // The header row and four norms: 1-1-1, its conversion 1-1-1-1, 1-1-2 and 2-1.
    ASSERT_EQ(list.rows(), 5);
    EXPECT_EQ(s(list.text(1, C::CorePrice)), "120.5");
    EXPECT_EQ(s(list.text(1, C::Errata)), "1");
    EXPECT_EQ(s(list.text(3, C::Supplement)), "1");
    // A norm without a price in the region shows an empty cell, not a zero.
    EXPECT_TRUE(list.text(3, C::CorePrice).isEmpty());
}

TEST_F(ManagerWindow, WithoutAnEditorItOpensOnTheDefaultsAndADamagedHelpTableOnlyLeavesTheMarksEmpty)
{
    QFile f(dir.filePath(QStringLiteral("SysFile/HelpSM/HJ_GC.GZ")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a grid");
    // Closed before the window loads, so that the bad bytes are really on disk when the help table
    // is read.
    f.close();
    ui::RecordingResponder boxes;
    // Position 0 names no system, as the positions used in these tests start at 1. The window
    // falls back to the first system, and Z8 is its base region 定额15(76).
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
    // Two files, each once removed and once overwritten. The data folder is built anew in every
    // round, because the round before spoiled it.
    for (const Case c : {Case{"no BillMain", "BillMain.mdb", true}, Case{"damaged BillMain", "BillMain.mdb", false},
                         Case{"no norm database", "A.mdb", true}, Case{"damaged norm database", "A.mdb", false}}) {
        ASSERT_TRUE(QDir(dataFolder()).removeRecursively());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("SysData")));
        normfixture::MakeTwoSystems(dataFolder());
        const QString path = QDir(dataFolder()).filePath(QString::fromLatin1(c.file));
        if (c.remove) {
            QFile::remove(path);
        } else {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // Filler that is no database, so the file is found but cannot be opened as one.
            f.write(QByteArray(2048, 'x'));
        }
        // Taken after the file was removed or spoiled and before the window exists. Equal lists
        // afterwards prove that trying to open a missing database did not create an empty one.
        const QStringList before = QDir(dataFolder()).entryList(QDir::Files);
        ui::RecordingResponder boxes;
        {
            // The window is gone before the checks, so a message or file from its closing would be
            // counted as well.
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
        // The connection lives in its own block, so it is closed before the window opens the same
        // database.
        db::Connection bill;
        bill.open(QDir(dataFolder()).filePath(QStringLiteral("BillMain.mdb")));
        bill.execute(QStringLiteral("DELETE FROM System"));
    }
    ui::RecordingResponder boxes;
    frmManagerDE w(inputs());
    // An empty registry is not a failed load: load() returns true, one message is shown, and the
    // list keeps only its header row.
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

    // setProperty returns true only for a property the class declares, so this also checks that
    // the name exists.
    ASSERT_TRUE(w.setProperty("GetCoreCode", QStringLiteral("02")));
    EXPECT_EQ(s(w.windowTitle()), "定额库管理 - [建筑] - [青岛]");
    EXPECT_EQ(s(w.normList().text(1, C::CorePrice)), "999");
    // The price column's header carries the region's name, so a switch has to rewrite row 0 as
    // well as the prices.
    EXPECT_EQ(s(w.normList().text(0, C::CorePrice)), "青岛基价");

    // A region the system lacks: a message, nothing else changes.
    w.setProperty("GetCoreCode", QStringLiteral("05"));
    // The refused region is told once, and the property still reads the region shown before.
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(s(w.property("GetCoreCode").toString()), "02");

    // The other system: its base region, its norms, no marks (it has no help table).
    w.setProperty("GetSystemSysCode", 2);
    EXPECT_EQ(boxes.texts().size(), 1) << s(boxes.lastText());
    EXPECT_EQ(s(w.windowTitle()), "定额库管理 - [安装] - [定额03]");
    // The header row and the single norm of the second system.
    ASSERT_EQ(w.normList().rows(), 2);
    EXPECT_EQ(s(w.normList().text(1, C::Name)), "安装管道");
    EXPECT_FALSE(w.helpLoaded());

    // Back, then a switch to a system whose database is gone.
    w.setProperty("GetSystemSysCode", 1);
    EXPECT_TRUE(w.helpLoaded());
    EXPECT_EQ(s(w.normList().text(1, C::Errata)), "1");
    // The file goes while the first system is shown, so only the switch that follows can notice
    // it.
    QFile::remove(QDir(dataFolder()).filePath(QStringLiteral("B.mdb")));
    w.setProperty("GetSystemSysCode", 2);
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_NE(boxes.lastText().indexOf(QStringLiteral("安装")), -1);
    EXPECT_EQ(w.property("GetSystemSysCode").toInt(), 1);
    // The region is 定额15(76) and no longer 青岛, because the switch back to the first system took
    // its base region. The failed switch then left that as it was.
    EXPECT_EQ(s(w.windowTitle()), "定额库管理 - [建筑] - [定额15(76)]");
    ASSERT_EQ(w.normList().rows(), 5);
}

TEST_F(ManagerWindow, RoadEscAndReturnCloseTheWindow)
{
    ui::RecordingResponder boxes;
    // Two rounds with a new window each, since the first way of closing uses the window up: first
    // the Esc key, then the 返回 tool.
    for (const bool byKey : {true, false}) {
        frmManagerDE w(inputs());
        ASSERT_TRUE(w.load());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // Only show() was called, so the window makes itself maximized.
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


TEST_F(ManagerWindow, TheBarHoldsEveryToolAndOnlyTheBuiltCommandsAreLive)
{
    ui::RecordingResponder boxes;
    frmManagerDE w(inputs());
    ASSERT_TRUE(w.load());
    ui::CommandBars& bar = w.barDE();
    struct Tool {
        const char* key;
        const char* caption;
        bool live;
    };
    // Key, caption and whether the tool is enabled right after loading. No window seam is set in
    // this test, so tools that hand over to another window, such as Wizard_DE, are expected to be
    // disabled.
    const Tool tools[] = {
        {"Edit_ShowViewBar", "目录", false}, {"DE_DS", "数据", true},        {"DE_ShowKind", "查看", true},
        {"DE_Print", "打印", false},         {"DE_Modify", "修改", false},    {"DE_Add", "添加", false},
        {"Wizard", "维护", false},           {"DE_Del", "删除", true},        {"DJ_Produce", "生成", false},
        {"DJ_CallDJ", "调用", true},         {"DJ_SaveAs", "另存", true},    {"Find_Find", "查找", true},
        {"CJ_CJ", "材机库", false},          {"Find_SM", "说明", true},      {"DJ_Help", "帮助", false},
        {"DE_Unload", "返回", true},         {"Show_DEHS", "显示定额及换算", true}, {"Show_DE", "只显示定额", true},
        {"Show_HS", "只显示换算", true},    {"Show_KW", "勘误定额", true},  {"Show_BC", "补充定额", true},
        {"DE_AddDE", "添加定额(&A)", false}, {"DE_AddHS", "添加一般换算", false}, {"DE_AddPBHS", "添加配比换算(&P)", false},
        {"Wizard_DE", "定额维护(&D)", false}, {"Wizard_HS", "换算维护(&H)", false}, {"CJ_BrowCL", "材机库(&C)...", false},
        {"CJ_BrowZC", "主材库(&Z)...", false}, {"CJ_BrowPB", "配比材料(&P)...", false}, {"CJ_BrowFH", "复合材料", false},
        {"tool_BrowJX", "机械台班库", false}, {"DJ_BrowDJ", "浏览", true},     {"DE_HM", "换算", false},
        {"DJ_LoadDJ", "调入价目表文件(&L)...", true}, {"DJ_CopyDJ", "调用其他地区价目表(&R)...", true},
        {"DJ_SaveDJ", "保存为价目表文件(&S)...", true}};
    // The presence check is an ASSERT because the caption and the state are only worth reading for
    // a tool that exists.
    for (const Tool& t : tools) {
        const QString key = QString::fromLatin1(t.key);
        ASSERT_TRUE(bar.hasTool(key)) << t.key;
        EXPECT_EQ(s(bar.caption(key)), t.caption) << t.key;
        EXPECT_EQ(bar.isEnabled(key), t.live) << t.key;
    }
    EXPECT_TRUE(bar.hasTool(QStringLiteral("DE_FindTxt")));
    // The second argument names the band to look in. The tools of toolCJ are there although the
    // band itself is hidden.
    EXPECT_TRUE(bar.hasTool(QStringLiteral("toolCJ"), QStringLiteral("CJ_ShowView")));
    EXPECT_FALSE(bar.isBandVisible(QStringLiteral("toolCJ")));
    EXPECT_TRUE(bar.hasTool(QStringLiteral("Band_SM"), QStringLiteral("ShowSM")));
    // The status band names the system and region.
    EXPECT_EQ(s(w.statusText(QStringLiteral("Status_DEName"))), "建筑");
    EXPECT_EQ(s(w.statusText(QStringLiteral("Status_CoreName"))), "定额15(76)");
}

TEST_F(ManagerWindow, ASwitchShowsAndHidesTheToolsOfTheSystemsFlags)
{
    ui::RecordingResponder boxes;
    frmManagerDE w(inputs());
    ASSERT_TRUE(w.load());
    ui::CommandBars& bar = w.barDE();
    w.setProperty("GetSystemSysCode", 2);  // 安装: no mixes, no composites, main materials
    // Visibility is checked apart from the enabled state here. The switch back further down proves
    // that hidden tools are shown again and not just removed.
    EXPECT_FALSE(bar.isVisible(QStringLiteral("DE_AddPBHS")));
    EXPECT_FALSE(bar.isVisible(QStringLiteral("CJ_BrowPB")));
    EXPECT_FALSE(bar.isVisible(QStringLiteral("CJ_BrowFH")));
    EXPECT_TRUE(bar.isVisible(QStringLiteral("CJ_BrowZC")));
    w.setProperty("GetSystemSysCode", 1);  // 建筑: mixes and composites, no main materials
    EXPECT_TRUE(bar.isVisible(QStringLiteral("DE_AddPBHS")));
    EXPECT_TRUE(bar.isVisible(QStringLiteral("CJ_BrowPB")));
    EXPECT_TRUE(bar.isVisible(QStringLiteral("CJ_BrowFH")));
    EXPECT_FALSE(bar.isVisible(QStringLiteral("CJ_BrowZC")));
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
}

TEST_F(ManagerWindow, DataShowsTheCurrentNormsLinesAndInformationInTheLowerPanel)
{
    writeFullHelpTable();
    ui::RecordingResponder boxes;
    frmManagerDE w(inputs(1, QStringLiteral("01")));
    ASSERT_TRUE(w.load());
    EXPECT_FALSE(w.lowerPanelShown());
    w.barDE().action(QStringLiteral("DE_DS"))->trigger();
    EXPECT_TRUE(w.lowerPanelShown());
    EXPECT_TRUE(w.barDE().isChecked(QStringLiteral("DE_DS")));
    // Showing the panel leaves the first norm current, and the grids below are filled for it.
    ASSERT_EQ(w.normList().row(), 1);
    // Norm 1: its two lines and its three sections, each a title row and a text row.
    const grid::GridModel& ds = w.consumptionGrid();
    EXPECT_EQ(s(ds.text(1, 1)), "10001");
    EXPECT_EQ(s(ds.text(2, 1)), "20001");
    // The price panel holds the norm's four prices, hidden.
    EXPECT_FALSE(w.pricePanelShown());
    // The price panel formats with two decimals, so the price that the norm list shows as 120.5
    // reads 120.50 here, and a zero reads 0.00.
    EXPECT_EQ(s(w.priceGrid().text(0, 0)), "基  价");
    EXPECT_EQ(s(w.priceGrid().text(0, 1)), "120.50");
    EXPECT_EQ(s(w.priceGrid().text(1, 1)), "100.00");
    EXPECT_EQ(s(w.priceGrid().text(3, 1)), "0.00");
    // The row after the last line stays blank; a new line can be typed there.
    EXPECT_TRUE(ds.text(3, 1).isEmpty());
    const grid::GridModel& info = w.infoGrid();
    // Three sections of two rows each. In a title row column 1 is the link and column 2 what it
    // leads to: the codes for 更多换算, the path for 勘误文件. The row below holds the text.
    ASSERT_EQ(info.rows(), 6);
    const char* expected[6][3] = {{"工作内容", "", ""},          {"", "挖土、装土", ""},
                                  {"换算依据", "更多换算...", "1-1-1-1;9-9"}, {"", "厚度不同时换算", ""},
                                  {"定额勘误", "勘误文件...", "勘误/HJ勘误.htm"}, {"", "单价勘误", ""}};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(s(info.text(r, c)), expected[r][c]) << r << "," << c;

    // Another norm without information: the grid empties; 数据 again hides the panel, and
    // turned on with a later row current it keeps that row.
    w.normList().setCurrentCell(3, 1);
    // The handler is called directly, so the check does not depend on the grid reporting the move.
    // The test with arrow keys covers that way.
    w.mshgDM_EnterCell();
    EXPECT_EQ(w.infoGrid().rows(), 0);
    EXPECT_TRUE(w.consumptionGrid().text(1, 1).isEmpty());
    EXPECT_TRUE(w.priceGrid().text(0, 1).isEmpty());  // norm 3 has no price in the region
    // The tool is a toggle: this click hides the panel and the next one shows it again, with row 3
    // still current.
    w.barDE().action(QStringLiteral("DE_DS"))->trigger();
    EXPECT_FALSE(w.lowerPanelShown());
    w.barDE().action(QStringLiteral("DE_DS"))->trigger();
    EXPECT_EQ(w.normList().row(), 3);
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
}

TEST_F(ManagerWindow, TheInformationLinksListConversionsAndOpenOnlyDocumentsInsideTheHelpFolder)
{
    writeFile(QStringLiteral("SysFile/HelpSM/勘误/HJ勘误.htm"));
    writeFile(QStringLiteral("SysFile/HelpSM/定额/说明.htm"));
    struct Case {
        const char* what;
        QString document;
        bool opens;
    };
    // Both files really exist. A refusal of run.bat is therefore owed to its kind, and one of
    // outside.htm to its place, not to a file that could not be found.
    writeFile(QStringLiteral("SysFile/HelpSM/run.bat"));
    writeFile(QStringLiteral("SysFile/outside.htm"));
    const Case cases[] = {{"a document in a sub-folder", QStringLiteral("勘误/HJ勘误.htm"), true},
                          {"a backslash path", QStringLiteral("勘误\\HJ勘误.htm"), true},
                          {"a missing document", QStringLiteral("勘误/none.htm"), false},
                          {"a way out", QStringLiteral("../outside.htm"), false},
                          {"an absolute path", dir.filePath(QStringLiteral("SysFile/outside.htm")), false},
                          {"a program", QStringLiteral("run.bat"), false},
                          {"no document: the folder", QString(), true}};
    // Each case writes its path into the errata document cell and opens a new window, because the
    // help table is read as the window loads.
    for (const Case& c : cases) {
        writeFullHelpTable(c.document);
        ui::RecordingResponder boxes;
        // Collects the addresses the window wants opened, so that no program starts during the
        // test and they can be counted.
        sys::RecordingUrlOpener opened;
        frmManagerDE w(inputs(1, QStringLiteral("01")));
        ASSERT_TRUE(w.load());
        w.mshgDM_EnterCell();
        // Row 4 is the title row of the errata, the third section, and column 1 its link cell: two
        // rows each for work content and conversion basis come first.
        w.infoGrid().setCurrentCell(4, 1);  // 勘误文件...
        w.vsgDEInFo_DblClick();
        ASSERT_EQ(opened.urls().size(), c.opens ? 1 : 0) << c.what;
        if (c.opens) {
            const QString path = opened.urls().first().toLocalFile();
            EXPECT_TRUE(path.contains(QStringLiteral("SysFile/HelpSM"))) << c.what;
        }
        // The text row under the title and the title cell do nothing.
        w.infoGrid().setCurrentCell(5, 1);
        // The count must stay what it was: only a link cell reacts to a double click, not the text
        // row and not the title beside the link.
        w.vsgDEInFo_DblClick();
        w.infoGrid().setCurrentCell(4, 0);
        w.vsgDEInFo_DblClick();
        EXPECT_EQ(opened.urls().size(), c.opens ? 1 : 0) << c.what;
        EXPECT_TRUE(boxes.requests().isEmpty()) << c.what;
    }
    // The supplement link of norm 4 opens its norm document.
    writeFullHelpTable();
    sys::RecordingUrlOpener opened;
    frmManagerDE w(inputs(1, QStringLiteral("01")));
    ASSERT_TRUE(w.load());
    w.normList().setCurrentCell(4, 1);
    ASSERT_EQ(s(w.normList().text(4, C::DECode)), "2-1");
    // Norm 4 has a supplement and nothing else, so its section begins in row 0 instead of
    // following others.
    w.mshgDM_EnterCell();
    ASSERT_EQ(s(w.infoGrid().text(0, 0)), "补充依据");
    w.infoGrid().setCurrentCell(0, 1);
    w.vsgDEInFo_DblClick();
    ASSERT_EQ(opened.urls().size(), 1);
    EXPECT_TRUE(opened.urls().first().toLocalFile().endsWith(QStringLiteral("定额/说明.htm")));
}

TEST_F(ManagerWindow, MoreConversionsListsTheNormsTheBasisNamesAndANewRowHidesIt)
{
    writeFullHelpTable();
    ui::RecordingResponder boxes;
    frmManagerDE w(inputs(1, QStringLiteral("01")));
    ASSERT_TRUE(w.load());
    w.show();
    w.mshgDM_EnterCell();
    w.infoGrid().setCurrentCell(2, 1);  // 更多换算...
    w.vsgDEInFo_DblClick();
    EXPECT_TRUE(w.moreConversionsShown());
    const grid::GridModel& hm = w.moreConversions();
    // The basis "1-1-1-1;9-9" is split at the semicolon into two codes, which with the header
    // makes three rows. The unknown code keeps its row, left blank, and does not shorten the list.
    ASSERT_EQ(hm.rows(), 3);
    EXPECT_EQ(s(hm.text(1, 1)), "1-1-1-1");
    EXPECT_EQ(s(hm.text(1, 2)), "挖土 换");
    EXPECT_TRUE(hm.text(2, 1).isEmpty());  // 9-9 is no norm of the system
    w.normList().setCurrentCell(2, 1);
    w.mshgDM_EnterCell();
    // The list belongs to the norm it was opened from, so moving to another norm must hide it.
    EXPECT_FALSE(w.moreConversionsShown());
}

TEST_F(ManagerWindow, WithoutAHelpTableTheInformationStaysEmpty)
{
    ui::RecordingResponder boxes;
    frmManagerDE w(inputs(1, QStringLiteral("01")));
    ASSERT_TRUE(w.load());
    w.barDE().action(QStringLiteral("DE_DS"))->trigger();
    // Only the information depends on the help table. The lines of the norm come from the database
    // and are shown all the same.
    EXPECT_EQ(w.infoGrid().rows(), 0);
    EXPECT_EQ(s(w.consumptionGrid().text(2, 2)), "水泥");
    EXPECT_TRUE(boxes.requests().isEmpty());
}

TEST_F(ManagerWindow, RoadDataThenArrowKeysFollowTheNormsInTheLowerPanel)
{
    writeFullHelpTable();
    ui::RecordingResponder boxes;
    frmManagerDE w(inputs(1, QStringLiteral("01")));
    ASSERT_TRUE(w.load());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* list = w.findChild<grid::GridWidget*>(QStringLiteral("mshgDM"));
    ASSERT_NE(list, nullptr);
    w.barDE().action(QStringLiteral("DE_DS"))->trigger();
    // Checked before any key is pressed, so that the change to 0 rows below is owed to the arrow
    // key.
    ASSERT_EQ(w.infoGrid().rows(), 6);
    // The arrow keys go to the list itself. No handler is called by hand here, so the lower panel
    // has to follow through the grid's own report of the move.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);  // the conversion item: no information
    EXPECT_EQ(w.normList().row(), 2);
    EXPECT_EQ(w.infoGrid().rows(), 0);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(w.normList().row(), 1);
    EXPECT_EQ(w.infoGrid().rows(), 6);
    EXPECT_EQ(s(w.consumptionGrid().text(1, 2)), "综合工日");
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
}

TEST_F(ManagerWindow, TheActiveUnitWorksInputsAreTheDefaultsWithoutAnEditor)
{
    // With no editor open the static function gives position 1 and region Z8, the same system and
    // region that the window falls back to.
    const frmManagerDE::Inputs in = frmManagerDE::ActiveUnitWorkInputs();
    EXPECT_EQ(in.deIndex, 1);
    EXPECT_EQ(s(in.coreCode), "Z8");
}


TEST_F(ManagerWindow, TheQuickSearchChoosesItsColumnByTheTextsLeadingNumber)
{
    struct Case {
        const char* text;
        int current;
        int col;
    };
    // The limit lies between 12 and 13: "12" picks the code column 1 although column 5 is current,
    // while "13" stays in the current column 2 and "1234.5" in 6. Text, zero, a negative number
    // and an empty text pick the name column 2.
    for (const Case c : {Case{"3-1", 5, 1}, Case{"12", 5, 1}, Case{"1234.5", 6, 6}, Case{"13", 2, 2}, Case{"挖土", 6, 2},
                         Case{"0", 6, 2}, Case{"-5", 6, 2}, Case{"", 6, 2}})
        EXPECT_EQ(normlib::QuickSearchColumn(QString::fromUtf8(c.text), c.current), c.col) << c.text;

    ui::RecordingResponder boxes;
    frmManagerDE w(inputs(1, QStringLiteral("01")));
    ASSERT_TRUE(w.load());
    // With false the text may stand anywhere in the cell, and 填 is first found in the name of row
    // 3.
    w.QuickSearch(QStringLiteral("填"), false);
    EXPECT_EQ(w.normList().row(), 3);
    w.QuickSearch(QStringLiteral("1-1-1-1"), false);  // contains: the conversion
    EXPECT_EQ(w.normList().row(), 2);
    w.QuickSearch(QStringLiteral("-1-2"), false);     // no leading number above 0: the names
    // The code 1-1-2 in row 3 does contain this text. That the row stays 2 shows that the codes
    // were not searched.
    EXPECT_EQ(w.normList().row(), 2);
    w.QuickSearch(QStringLiteral("1-1-2"), true);     // Enter: begins with
    EXPECT_EQ(w.normList().row(), 3);
    w.QuickSearch(QStringLiteral("1-1-1"), true);
    // Both 1-1-1 and 1-1-1-1 begin with this text. The search starts at the top although row 3 was
    // current, so the first of them wins.
    EXPECT_EQ(w.normList().row(), 1);
    w.QuickSearch(QStringLiteral("1-1.*"), false);    // taken literally: nothing
    // As a pattern this text would match several codes. Searched as plain characters it matches
    // none, and the current row stays.
    EXPECT_EQ(w.normList().row(), 1);
    EXPECT_TRUE(boxes.requests().isEmpty());
}

TEST_F(ManagerWindow, RoadLinesAreEditedWithRealKeys)
{
    ui::RecordingResponder boxes;
    frmManagerDE w(inputs(1, QStringLiteral("01")));
    ASSERT_TRUE(w.load());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The lower panel is opened first, because the grid for the lines can only take the focus
    // while it is shown.
    w.barDE().action(QStringLiteral("DE_DS"))->trigger();
    auto* ds = w.findChild<grid::GridWidget*>(QStringLiteral("mshgDS"));
    ASSERT_NE(ds, nullptr);
    grid::GridModel& lines = w.consumptionGrid();
    ds->setFocus();

    // A quantity expression: rounded to 4 places, the amount with the regional price.
    lines.setCurrentCell(1, 4);
    // 2*1.5 gives 3, shown as 3.00, and at the regional price of 100 the amount becomes 300.00.
    // Enter then moves to column 1 of the next line.
    typeIntoCell(ds, QStringLiteral("2*1.5"));
    EXPECT_EQ(s(lines.text(1, 4)), "3.00");
    EXPECT_EQ(s(lines.text(1, 8)), "300.00");
    EXPECT_EQ(lines.row(), 2);
    EXPECT_EQ(lines.col(), 1);
    EXPECT_TRUE(w.consumptionChanged());

    // A code on the blank row fills the line and moves to its quantity; an unknown code says so
    // and leaves the row as it was.
    lines.setCurrentCell(3, 1);
    // 20001 is cement, already a line of this norm; typing its code again is accepted and fills in
    // the name. The cursor skips to column 4, the quantity, which is the next thing to enter.
    typeIntoCell(ds, QStringLiteral("20001"));
    EXPECT_EQ(s(lines.text(3, 2)), "水泥");
    EXPECT_EQ(lines.col(), 4);
    lines.setCurrentCell(4, 1);
    typeIntoCell(ds, QStringLiteral("99999"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("无此项材机")});
    EXPECT_TRUE(lines.text(4, 1).isEmpty());
    // A main material in a system without them.
    lines.setCurrentCell(4, 1);
    // The star marks a main material. The first system has none, so the code is refused before it
    // is looked up, with a message of its own.
    typeIntoCell(ds, QStringLiteral("*12"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("本系统内不含主材！"));
    // Sent to whichever widget has the focus, so that an editor still open after the refusal is
    // closed and the keys that follow reach the grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    boxes.clear();

    // "+" copies the current line below it, "-" removes it again.
    ds->setFocus();
    // Column 2 is the name, not an edited quantity or code, so the plus sign acts on the line. The
    // copy goes into row 2 and cement moves down to row 3.
    lines.setCurrentCell(1, 2);
    QTest::keyClick(ds, '+');
    EXPECT_EQ(s(lines.text(2, 1)), "10001");
    EXPECT_EQ(s(lines.text(3, 1)), "20001");
    lines.setCurrentCell(2, 2);
    QTest::keyClick(ds, '-');
    EXPECT_EQ(s(lines.text(2, 1)), "20001");

    // Copy, and paste after moving to another norm whose lines are then the copied ones; moving
    // with unsaved changes asks first: "No" stays, "Yes" moves.
    w.barSX().action(QStringLiteral("DS_Copy"))->trigger();
    // The question comes from inside setCurrentCell, so the answer is queued before the move.
    // After No the list is back on row 1.
    boxes.queueAnswers({ui::Answer::No});
    w.normList().setCurrentCell(3, 1);
    EXPECT_EQ(w.normList().row(), 1);
    EXPECT_EQ(boxes.requests().size(), 1);
    boxes.queueAnswers({ui::Answer::Yes});
    // Yes drops the changes: norm 3 has no lines of its own, so row 1 is blank and the changed
    // mark is cleared.
    w.normList().setCurrentCell(3, 1);
    EXPECT_EQ(w.normList().row(), 3);
    EXPECT_TRUE(lines.text(1, 1).isEmpty());
    EXPECT_FALSE(w.consumptionChanged());
    // What was copied outlives the move to another norm, with the edited quantity 3.00. Pasting
    // marks the lines as changed, which the closing below depends on.
    w.barSX().action(QStringLiteral("DS_Paste"))->trigger();
    EXPECT_EQ(s(lines.text(1, 1)), "10001");
    EXPECT_EQ(s(lines.text(1, 4)), "3.00");
    // Closing with those unsaved lines asks too; "No" keeps the window open.
    boxes.queueAnswers({ui::Answer::No});
    // close() asks the same question. No makes the window ignore the request, so it stays visible
    // and can be closed a second time.
    w.close();
    EXPECT_TRUE(w.isVisible());
    boxes.queueAnswers({ui::Answer::Yes});
    w.close();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ManagerWindow, PastingNothingSaysSoAndWhereUsedListsTheNormsOfALine)
{
    ui::RecordingResponder boxes;
    frmManagerDE w(inputs(1, QStringLiteral("01")));
    ASSERT_TRUE(w.load());
    w.show();
    w.barDE().action(QStringLiteral("DE_DS"))->trigger();
    w.barSX().action(QStringLiteral("DS_Paste"))->trigger();
    // Pasting with nothing copied must not mark the lines as changed, or closing would ask about
    // changes nobody made.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("无复制内容！")});
    EXPECT_FALSE(w.consumptionChanged());
    w.consumptionGrid().setCurrentCell(2, 2);
    w.barSX().action(QStringLiteral("DS_FindDE"))->trigger();
    EXPECT_TRUE(w.whereUsedShown());
    ASSERT_EQ(w.whereUsed().rows(), 2);
    EXPECT_EQ(s(w.whereUsed().text(1, 1)), "1-1-1");
    EXPECT_EQ(s(w.whereUsed().text(1, 3)), "1.2");
    EXPECT_EQ(boxes.texts().size(), 1);
    // The list was made for one line, so stepping to another line hides it.
    w.consumptionGrid().setCurrentCell(1, 2);
    EXPECT_FALSE(w.whereUsedShown());
}


TEST_F(ManagerWindow, FindOpensOverTheNormListWithTheColumnsOfTheCurrentCell)
{
    ui::RecordingResponder boxes;
    frmManagerDE w(inputs(1, QStringLiteral("01")));
    ASSERT_TRUE(w.load());
    struct Case {
        int current;
        int findCol;
        int priceCol;
        const char* priceCaption;
    };
    // A price column such as 6 is searched itself and lends its caption to the price option. From
    // the name or code column the price option falls back to column 4, the regional price. Column
    // 9 cannot be searched, so the code column 1 is taken.
    for (const Case c : {Case{6, 6, 6, "材料费"}, Case{2, 2, 4, "济南基价"}, Case{1, 1, 4, "济南基价"}, Case{9, 1, 4, "济南基价"}}) {
        w.normList().setCurrentCell(1, c.current);
        // The dialog is made but not shown, and the test owns it. Its presets can thus be read
        // without a modal loop.
        std::unique_ptr<frmManagerDE_Find> find = w.MakeFindDialog();
        EXPECT_EQ(find->objectName(), QStringLiteral("frmManagerDE_Find"));
        EXPECT_EQ(find->property("GetFindCol").toInt(), c.findCol) << c.current;
        EXPECT_EQ(find->property("GetPriceCol").toInt(), c.priceCol) << c.current;
        EXPECT_EQ(s(find->property("GetOptPriceCaption").toString()), c.priceCaption) << c.current;
        EXPECT_EQ(s(find->property("GetOptCodeCaption").toString()), "定额号");
        EXPECT_EQ(find->property("GetCodeCol").toInt(), 1);
        EXPECT_EQ(find->property("GetNameCol").toInt(), 2);
    }
    // A name found from the top, then the end of the search.
    w.normList().setCurrentCell(1, 2);
    std::unique_ptr<frmManagerDE_Find> find = w.MakeFindDialog();
    // Called by hand because the dialog is never shown here.
    find->Form_Load();
    find->cboFindText->setEditText(QStringLiteral("土"));
    find->cmdFindNext_Click();
    // The search starts with the current row itself, so row 1 is the first hit and not skipped.
    // Rows 2 and 3 follow, and the fourth click finds nothing more and says so.
    EXPECT_EQ(w.normList().row(), 1);
    find->cmdFindNext_Click();
    EXPECT_EQ(w.normList().row(), 2);
    find->cmdFindNext_Click();
    EXPECT_EQ(w.normList().row(), 3);
    EXPECT_TRUE(boxes.requests().isEmpty());
    find->cmdFindNext_Click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("已搜索指定区域。")});
    // Without captions the options read as the dialog's own.
    frmManagerDE_Find plain;
    // A dialog made without the window has captions of its own: 定额子项号 where the window sets 定额号,
    // and 定额基价 where it names the region's price.
    EXPECT_EQ(s(plain.property("GetOptCodeCaption").toString()), "定额子项号");
    EXPECT_EQ(s(plain.property("GetOptPriceCaption").toString()), "定额基价");
}

TEST_F(ManagerWindow, TheExplanationOpensOnlyTheSystemsOwnFileInsideTheHelpFolder)
{
    ui::RecordingResponder boxes;
    sys::RecordingUrlOpener opened;
    frmManagerDE w(inputs());
    ASSERT_TRUE(w.load());
    w.barDE().action(QStringLiteral("Find_SM"))->trigger();
    EXPECT_TRUE(opened.urls().isEmpty());  // none shipped: nothing, no message
    writeFile(QStringLiteral("SysFile/HelpSM/HJ_SM.htm"));
    // The file name is made from the system's code, HJ followed by _SM. The first trigger with no
    // such file opened nothing.
    w.ShowExplanation();
    ASSERT_EQ(opened.urls().size(), 1);
    EXPECT_TRUE(opened.urls().back().toLocalFile().endsWith(QStringLiteral("HelpSM/HJ_SM.htm")));
    // The .htm file is still there, so this checks which one goes first when both exist: the .CHM
    // file.
    writeFile(QStringLiteral("SysFile/HelpSM/HJ_SM.CHM"));
    w.ShowExplanation();
    ASSERT_EQ(opened.urls().size(), 2);
    EXPECT_TRUE(opened.urls().back().toLocalFile().endsWith(QStringLiteral("HelpSM/HJ_SM.CHM")));
    EXPECT_TRUE(boxes.requests().isEmpty());
}


TEST_F(ManagerWindow, EveryHandOverToolWaitsForItsWindowAndSetsItsInputsInOrder)
{
    ui::RecordingResponder boxes;
    // Both lists are captured by reference in the functions given to the seam, so they have to
    // live longer than the seam is in use.
    QStringList log;
    QStringList there;
    // The first function says whether a window of that name can be opened, and the third is called
    // in place of opening it. It logs the name and the inputs in the order given. Pointers are
    // logged as conn, because their addresses differ from run to run.
    frmManagerDE::setWindowSeam({[&](const QString& name) { return there.contains(name); }, nullptr,
                                 [&](const QString& name, QWidget*, const frmManagerDE::Inputs_& inputs) {
                                     QStringList names;
                                     for (const auto& [property, value] : inputs)
                                         names << QString::fromLatin1(property) + QLatin1Char('=') +
                                                      (value.typeId() == QMetaType::VoidStar ? QStringLiteral("conn")
                                                                                             : value.toString());
                                     log << name + QLatin1Char(' ') + names.join(QLatin1Char(' '));
                                 }});
    // The seam is static and would carry over into the next test. Declared after log and there,
    // this is destroyed before them, so the seam never refers to lists that are gone.
    struct Cleanup {
        ~Cleanup() { frmManagerDE::setWindowSeam({}); }
    } cleanup;
    {
        // The list of names is still empty, so no window can be opened and the tools that need one
        // must be disabled.
        frmManagerDE w(inputs(1, QStringLiteral("01")));
        ASSERT_TRUE(w.load());
        for (const char* key : {"Wizard_DE", "Wizard_HS", "DE_AddDE", "DE_AddHS", "DE_AddPBHS", "DJ_Produce", "CJ_CJ",
                                "CJ_BrowCL", "DJ_Help"})
            EXPECT_FALSE(w.barDE().isEnabled(QString::fromLatin1(key))) << key;
    }
    // Now the windows exist. A second window is built after this, with its tools enabled
    // accordingly.
    there = QStringList{QStringLiteral("frmManagerDE_DEWizard"), QStringLiteral("frmManagerDE_HSWizard"),
                        QStringLiteral("frmManagerDE_MixHS"), QStringLiteral("frmManagerDE_ProduceCorePrice"),
                        QStringLiteral("frmManagerCJ")};
    {
        // Norms 1 and 3 hold a mix material, which a mix conversion needs.
        db::Connection norm;
        // Added before the window loads, through a connection that is closed at the end of the
        // block.
        norm.open(QDir(dataFolder()).filePath(QStringLiteral("A.mdb")));
        norm.execute(QStringLiteral("INSERT INTO D_DS VALUES (1, 2, 3, 0.2)"));
        norm.execute(QStringLiteral("INSERT INTO D_DS VALUES (3, 2, 3, 0.2)"));
    }
    frmManagerDE w(inputs(1, QStringLiteral("01")));
    ASSERT_TRUE(w.load());
    w.normList().setCurrentCell(3, 1);  // 1-1-3, chapter 1
    for (const char* key : {"Wizard_DE", "Wizard_HS", "DE_AddDE", "DE_AddHS", "DE_AddPBHS", "DJ_Produce", "CJ_CJ",
                            "CJ_BrowCL"}) {
        // An ASSERT, because triggering a disabled action does nothing and would only show later
        // as a gap in the log.
        ASSERT_TRUE(w.barDE().isEnabled(QString::fromLatin1(key))) << key;
        w.barDE().action(QString::fromLatin1(key))->trigger();
    }
    EXPECT_FALSE(w.barDE().isEnabled(QStringLiteral("CJ_BrowZC")));  // 建筑 has no main materials
    // One entry for each trigger, in the order of the loop above. The order of the properties is
    // part of the comparison. Wizard and add tools open the same window and differ in GetFormKind,
    // empty or Add, and adding a norm also passes its book and chapter.
    const QStringList expected{
        "frmManagerDE_DEWizard GetConnection=conn GetDEConnection=conn GetCoreCode=01 GetDJCode=A GetSystem=HJ GetFormKind=",
        // Each wizard refills the list, which stays on the norm it stood on.
        "frmManagerDE_HSWizard GetConnection=conn GetCoreCode=01 GetSystemCode=HJ GetFormKind= GetDEConnection=conn GetDJCode=A GetDMID=3",
        "frmManagerDE_DEWizard GetConnection=conn GetDEConnection=conn GetCoreCode=01 GetDJCode=A GetSystem=HJ GetFormKind=Add GetTomeCode=1 GetChartCode=1",
        "frmManagerDE_HSWizard GetConnection=conn GetCoreCode=01 GetSystemCode=HJ GetFormKind=Add GetDEConnection=conn GetDJCode=A GetDMID=3",
        "frmManagerDE_MixHS GetConnection=conn GetDMID=3 GetSystemCode=HJ",
        "frmManagerDE_ProduceCorePrice ",
        "frmManagerCJ GetSystemCode=1 GetCJKind=CJKind_All GetFormKind=frmKind_CL GetConnection=conn GetSCoreName=济南 GetDJCode=A GetScoreCode=01",
        "frmManagerCJ GetSystemCode=1 GetCJKind=CJKind_All GetFormKind=frmKind_CL GetConnection=conn GetSCoreName=济南 GetDJCode=A GetScoreCode=01",
    };
    // Guards the loop below, which reads log by the index of expected; on a mismatch the whole log
    // is printed.
    ASSERT_EQ(log.size(), expected.size()) << s(log.join(QLatin1Char('\n')));
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(s(log[i]), s(expected[i])) << i;
    EXPECT_EQ(w.normList().text(w.normList().row(), normlib::DMGridColumns::Id), QStringLiteral("3"));
    // 添加定额 on a norm listed from another book than the one chosen (as a find lists it): the
    // wizard starts on that norm's book and chapter.
    log.clear();
    // Only the list's cell is changed, not the chosen book. GetTomeCode=4 in the log therefore
    // proves that the book is taken from the current row.
    w.normList().setText(w.normList().row(), normlib::DMGridColumns::TomeCode, QStringLiteral("4"));
    w.barDE().action(QStringLiteral("DE_AddDE"))->trigger();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].endsWith(QStringLiteral("GetFormKind=Add GetTomeCode=4 GetChartCode=1"))) << s(log[0]);
    // The generator reads the window's region, BillMain.mdb and the system's DEIndex.
    EXPECT_EQ(w.property("GetDEIndex").toInt(), 1);
    // The connection is handed over as a bare pointer inside a QVariant; a null would mean the
    // generator has no database to read.
    EXPECT_NE(w.property("GetCNsystem").value<void*>(), nullptr);
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
}


TEST_F(ManagerWindow, RoadFindIsAModalDialogDrivenWithRealKeys)
{
    ui::RecordingResponder boxes;
    frmManagerDE w(inputs(1, QStringLiteral("01")));
    ASSERT_TRUE(w.load());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.normList().setCurrentCell(1, 2);
    bool seen = false;
    // The dialog's modal loop holds up the trigger below until it closes. The steps are scheduled
    // first, so that the timer runs them inside that loop.
    QTimer::singleShot(0, &w, [&] {
        auto* find = qobject_cast<frmManagerDE_Find*>(QApplication::activeModalWidget());
        if (!find)
            return;
        // Set only once the dialog was really found. Without it a dialog that never opened would
        // pass unnoticed.
        seen = true;
        find->cboFindText->setFocus();
        find->cboFindText->setEditText(QStringLiteral("填"));  // Chinese input is no key of the test
        QTest::keyClick(find->cboFindText->lineEdit(), Qt::Key_Return);  // the default button
        // Closes the dialog; otherwise the trigger would not return and the test would hang.
        QTest::keyClick(find, Qt::Key_Escape);
    });
    w.barDE().action(QStringLiteral("Find_Find"))->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(w.normList().row(), 3);
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
}


TEST_F(ManagerWindow, TheViewMenuShowsOneKindOfNormAndARefillShowsThemAll)
{
    writeHelpTable();  // errata for norm 1, a supplement for norm 3
    ui::RecordingResponder boxes;
    frmManagerDE w(inputs(1, QStringLiteral("01")));
    ASSERT_TRUE(w.load());
    struct Case {
        const char* key;
        std::vector<int> shown;  // data rows left visible (1-1-1, 1-1-1-1, 1-1-2, 2-1)
    };
    // Show_DE leaves out row 2, the conversion 1-1-1-1, and Show_HS shows only that one. Show_KW
    // and Show_BC follow the marks from the help table: errata in row 1, supplement in row 3.
    for (const Case& c : {Case{"Show_DE", {1, 3, 4}}, Case{"Show_HS", {2}}, Case{"Show_KW", {1}}, Case{"Show_BC", {3}},
                          Case{"Show_DEHS", {1, 2, 3, 4}}}) {
        w.barDE().action(QString::fromLatin1(c.key))->trigger();
        // The header row is no norm and must stay visible under every choice.
        EXPECT_FALSE(w.normList().isRowHidden(0)) << c.key;
        for (int r = 1; r <= 4; ++r)
            EXPECT_EQ(!w.normList().isRowHidden(r), std::count(c.shown.begin(), c.shown.end(), r) == 1) << c.key << " row " << r;
        // Goes through all five tools, so that the chosen one is checked and the other four are
        // not. QByteArray makes it a comparison of the text and not of pointers.
        for (const char* other : {"Show_DEHS", "Show_DE", "Show_HS", "Show_KW", "Show_BC"})
            EXPECT_EQ(w.barDE().isChecked(QString::fromLatin1(other)), QByteArray(other) == c.key) << c.key;
    }
    // A region switch refills the list: every row again, the mark where it was.
    w.barDE().action(QStringLiteral("Show_HS"))->trigger();
    w.setProperty("GetCoreCode", QStringLiteral("02"));
    for (int r = 1; r <= 4; ++r)
        EXPECT_FALSE(w.normList().isRowHidden(r)) << r;
    EXPECT_TRUE(w.barDE().isChecked(QStringLiteral("Show_HS")));
    EXPECT_TRUE(boxes.requests().isEmpty());
}


TEST_F(ManagerWindow, UnsavedLinesAskBeforeARegionOrSystemSwitchDropsThem)
{
    ui::RecordingResponder boxes;
    frmManagerDE w(inputs(1, QStringLiteral("01")));
    ASSERT_TRUE(w.load());
    w.barDE().action(QStringLiteral("DE_DS"))->trigger();
    // Adding on row 1 copies that line, 10001, into row 2 and marks the lines as changed. A failed
    // ASSERT inside leaves only the lambda.
    const auto change = [&] {
        w.consumptionGrid().setCurrentCell(1, 2);
        w.barSX().action(QStringLiteral("DS_Add"))->trigger();
        ASSERT_TRUE(w.consumptionChanged());
    };
    // Each case brings its own way of switching and its own test for having switched, so that the
    // loop below can put both through the same questions.
    struct Case {
        const char* what;
        std::function<void()> switchTo;
        std::function<bool()> switched;
    };
    const Case cases[] = {
        {"region", [&] { w.setProperty("GetCoreCode", QStringLiteral("02")); }, [&] { return w.coreCode() == QLatin1String("02"); }},
        {"system", [&] { w.setProperty("GetSystemSysCode", 2); }, [&] { return w.systemPosition() == 2; }},
    };
    for (const Case& c : cases) {
        change();
        boxes.clear();
        boxes.queueAnswers({ui::Answer::No});
        c.switchTo();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("当前定额的材机数据已修改但未保存，是否放弃修改？")}) << c.what;
        EXPECT_FALSE(c.switched()) << c.what;
        // After No both the mark and the added line must still be there: a refused switch may not
        // reload the lines.
        EXPECT_TRUE(w.consumptionChanged()) << c.what;
        EXPECT_EQ(s(w.consumptionGrid().text(2, 1)), "10001") << c.what;  // the copied line is there
        boxes.queueAnswers({ui::Answer::Yes});
        c.switchTo();
        EXPECT_TRUE(c.switched()) << c.what;
        EXPECT_FALSE(w.consumptionChanged()) << c.what;
        // Back to the start for the next round. The system goes first, because switching it also
        // sets the region to its base. Nothing is unsaved by now, so no question comes up.
        w.setProperty("GetSystemSysCode", 1);
        w.setProperty("GetCoreCode", QStringLiteral("01"));
    }
}

TEST_F(ManagerWindow, TheRollUpTakesThePricedLinesWithoutMainMaterialsAndBlankRows)
{
    ui::RecordingResponder boxes;
    frmManagerDE w(inputs(1, QStringLiteral("01")));
    ASSERT_TRUE(w.load());
    grid::GridModel& ds = w.consumptionGrid();
    // Norm 1: labour 0.5 at 100 and cement 1.2 at 3.3375; a main material and a blank row added.
    ds.setText(3, 1, QStringLiteral("*12"));
    // Column 11 holds the material's number. This line has one and is left out all the same,
    // because its code begins with a star.
    ds.setText(3, 11, QStringLiteral("1"));
    // Row 4 is skipped on purpose and stays blank, so the roll-up has to go on past a gap instead
    // of stopping at it.
    ds.setText(5, 1, QStringLiteral("R"));
    ds.setText(5, 4, QStringLiteral("1.1"));
    ds.setText(5, 11, QStringLiteral("-1"));
    const std::vector<modManagerDE::DSLine> lines = modForDE::GetDSArray(ds);
    // Of five rows, the main material in row 3 and the blank row 4 drop out, which leaves rows 1,
    // 2 and 5.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].MateID, 1);
    EXPECT_DOUBLE_EQ(lines[0].Number, 0.5);
    EXPECT_DOUBLE_EQ(lines[0].RegionPrice, 100);
    // The same line carries two prices, 100 in the region and 76 as the base, and they must not be
    // mixed up.
    EXPECT_DOUBLE_EQ(lines[0].BasePrice, 76);
    EXPECT_EQ(lines[1].MateID, 2);
    EXPECT_DOUBLE_EQ(lines[1].RegionPrice, 3.3375);
    EXPECT_EQ(s(lines[1].Kind), "CL");
    // A number of -1 does not make a line blank: it is kept with its quantity 1.1.
    EXPECT_EQ(lines[2].MateID, -1);
    EXPECT_DOUBLE_EQ(lines[2].Number, 1.1);
    EXPECT_EQ(lines[2].Merged, 0);
}

// Every tool of the bar reaches its action, or its hand-over, or is a waiting tool that is
// disabled and does nothing; the text tool's key reaches the quick search.
TEST_F(ManagerWindow, EveryKeyOfTheBarReachesItsActionOrWaits)
{
    // Gives Find_SM a document to open; without one the tool does nothing and could not be told
    // from a dead one.
    writeFile(QStringLiteral("SysFile/HelpSM/HJ_SM.htm"));
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    sys::RecordingUrlOpener opened;
    frmManagerDE w(inputs(1, QStringLiteral("01")));
    ASSERT_TRUE(w.load());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ui::CommandBars& bar = w.barDE();
    // A modal dialog a key opens is closed again by Esc.
    QString modal;
    // Run just before the trigger, since a modal dialog blocks it. The timer fires inside the
    // dialog's loop, notes its name and closes it.
    const auto closeModal = [&] {
        QTimer::singleShot(0, &w, [&] {
            if (QWidget* d = QApplication::activeModalWidget()) {
                modal = d->objectName();
                QTest::keyClick(d, Qt::Key_Escape);
            }
        });
    };
    struct Live {
        const char* key;
        std::function<void()> before;
        std::function<bool()> reached;
    };
    // reached looks at what the tool left behind in the window, the boxes, the file dialogs or the
    // opened addresses. Order counts: Show_DEHS comes after Show_HS and must bring back the row it
    // hid. The file dialogs get no answer and so count as cancelled.
    const Live live[] = {
        {"DE_DS", {}, [&] { return w.lowerPanelShown(); }},
        {"Show_HS", {}, [&] { return bar.isChecked(QStringLiteral("Show_HS")) && w.normList().isRowHidden(1); }},
        {"Show_DEHS", {}, [&] { return bar.isChecked(QStringLiteral("Show_DEHS")) && !w.normList().isRowHidden(1); }},
        {"DJ_BrowDJ", {}, [&] { return w.priceBrowsing(); }},
        {"Find_Find", closeModal, [&] { return modal == QLatin1String("frmManagerDE_Find"); }},
        {"Find_SM", {}, [&] { return opened.urls().size() == 1; }},
        {"DE_Del", {}, [&] { return boxes.lastText() == QStringLiteral("系统内容无法删除！"); }},
        {"DJ_LoadDJ", {}, [&] { return files.lastRequest().caption == QStringLiteral("调入价目表文件"); }},
        {"DJ_SaveDJ", {}, [&] { return files.lastRequest().caption == QStringLiteral("价目表文件另存"); }},
        {"DJ_CopyDJ", closeModal, [&] { return modal == QLatin1String("CopyRegionPrices"); }},
        {"DJ_SaveAs", {}, [&] { return w.jmbPanelShown(); }},
    };
    for (const Live& k : live) {
        const QString key = QString::fromLatin1(k.key);
        ASSERT_TRUE(bar.isEnabled(key)) << k.key;
        w.normList().setCurrentCell(1, 1);
        // An empty function tests as false, so tools without a preparation skip the call.
        if (k.before)
            k.before();
        bar.action(key)->trigger();
        EXPECT_TRUE(k.reached()) << k.key << " " << s(boxes.texts().join(QLatin1Char('|'))) << " " << files.requests().size();
    }
    // The tools waiting for their windows or commands: disabled, and nothing happens.
    boxes.clear();
    // Forgets the dialogs of the live tools, so that the empty lists below speak for the waiting
    // tools alone.
    files.clear();
    for (const char* key : {"Edit_ShowViewBar", "DE_Print", "DE_Modify", "DE_Add", "Wizard", "DJ_Produce",
                            "CJ_CJ", "DJ_Help", "DE_AddDE", "DE_AddHS", "DE_AddPBHS", "Wizard_DE", "Wizard_HS", "CJ_BrowCL",
                            "CJ_BrowZC", "CJ_BrowPB", "CJ_BrowFH", "tool_BrowJX", "DE_HM"}) {
        EXPECT_FALSE(bar.isEnabled(QString::fromLatin1(key))) << key;
        // The handler is called directly, because a disabled action would not pass a trigger on.
        // The handler itself has to ignore these keys.
        w.barDE_ToolClick(QString::fromLatin1(key));
    }
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
    EXPECT_TRUE(files.requests().isEmpty());
    EXPECT_TRUE(w.isVisible());
    // The quick-search box: its text searched after a key, and as a beginning on Enter.
    auto* box = w.findChild<QLineEdit*>(QStringLiteral("DE_FindTxt"));
    ASSERT_NE(box, nullptr);
    box->setFocus();
    // The characters arrive one by one as real key presses, and the search follows them. With the
    // whole text 1-1-2 typed, row 3 must be current, and Enter then finds the same row as a
    // beginning.
    QTest::keyClicks(box, QStringLiteral("1-1-2"));
    ASSERT_EQ(s(bar.text(QStringLiteral("DE_FindTxt"))), "1-1-2");
    EXPECT_EQ(w.normList().row(), 3);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(w.normList().row(), 3);
    // 返回 closes.
    bar.action(QStringLiteral("DE_Unload"))->trigger();
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
