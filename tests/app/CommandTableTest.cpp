/*
 * Runs the main window's commands by key, as menus and tool bars would, and checks what they
 * reach. The windows, the editor and the project manager behind the commands are replaced by fakes
 * that append a line to one shared log, which the tests compare with the expected lines. The
 * fixture empties that log and offers helpers that register the fakes and open a maximised fake
 * editor; the fakes have to be registered before the commands that need them count as live.
 * Message boxes, file dialogs and colour dialogs are answered by recording responders, so no test
 * waits for a user.
 */
#include "AppTestSupport.h"

#include "app/MDIfrmMain.h"
#include "app/MainCommandTable.h"
#include "app/ProjectManagerSeam.h"
#include "app/WindowCatalog.h"
#include "app/modStart.h"
#include "editor/iteminfo/frmEdit_info.h"
#include "editor/sheets/EditorEnvironment.h"
#include "foundation/cMRU.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingColorDialogResponder.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/PrjWindowInfo.h"
#include "storage/StandInEditorWindow.h"
#include "storage/modMDI.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

using app::MainCommand;
using Result = MDIfrmMain::CommandResult;

namespace {

// Shared by all the fakes. SetUp empties it for each test, and a test empties it again before a
// command whose lines it wants to see alone.
QStringList g_log;

// The dynamic "Get…" properties a caller set on a window, in name order.
QString propertiesOf(const QObject* o)
{
    QStringList names;
    for (const QByteArray& n : o->dynamicPropertyNames())
        if (n.startsWith("Get"))
            names << QString::fromUtf8(n);
    // Sorting makes the log line independent of the order in which the caller set the properties.
    // GetSetKind set to 1 on frmConcret gives "modal frmConcret GetSetKind=1"; a window without
    // such properties adds nothing after its name.
    names.sort();
    QString text;
    for (const QString& n : names)
        text += QStringLiteral(" %1=%2").arg(n, o->property(n.toUtf8().constData()).toString());
    return text;
}

// Stands in for the windows of other subsystems: records how it was shown and with what.
class FakeWindow : public QDialog {
    Q_OBJECT
public:
    explicit FakeWindow(QString name) : m_name(std::move(name)) {}
    // Returns at once instead of running an event loop, so a command that opens a modal window
    // cannot block the test. Since the dialog is never really shown on this path, showEvent adds
    // no second line.
    int exec() override
    {
        g_log << QStringLiteral("modal ") + m_name + propertiesOf(this);
        return QDialog::Accepted;
    }
    // Invokable so that it can be called by name. It logs no window name, which is why the miDCl
    // command is expected to leave just "ShowManagerCJ".
    Q_INVOKABLE void ShowManagerCJ() { g_log << QStringLiteral("ShowManagerCJ"); }

protected:
    void showEvent(QShowEvent* e) override
    {
        // Only the first show is logged: bringing a loaded window forward again leaves the log as
        // it was. The prefix tells a window with a parent ("shown") from an independent top-level
        // one ("shown-top").
        if (!m_shown)
            g_log << (parentWidget() ? QStringLiteral("shown ") : QStringLiteral("shown-top ")) + m_name + propertiesOf(this);
        m_shown = true;
        QDialog::showEvent(e);
    }

private:
    QString m_name;
    bool m_shown = false;
};

// Stands in for the editor window: its procedures record their calls.
class FakeEditor : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Tab MEMBER m_tab)
public:
    explicit FakeEditor(int slot) : m_slot(slot)
    {
        setObjectName(QStringLiteral("frmEdit"));
        // Closing deletes the widget, so a pointer to an editor must not be used once it has been
        // closed and the events have been processed.
        setAttribute(Qt::WA_DeleteOnClose);
        sheet.setRows(3);
        // Wide enough for column 52, which the tests fill in row 0; columns count from 0, so fewer
        // than 53 would not hold that cell.
        sheet.setCols(60);
    }
    grid::GridModel sheet;

    Q_INVOKABLE void RowAdd(int g, int m) { log("RowAdd", {g, m}); }
    Q_INVOKABLE void RowInsert(int g, int m) { log("RowInsert", {g, m}); }
    Q_INVOKABLE void RowDelete(int g) { log("RowDelete", {g}); }
    Q_INVOKABLE void RowDeleteNull(int g) { log("RowDeleteNull", {g}); }
    Q_INVOKABLE void RowCopy(int g) { log("RowCopy", {g}); }
    Q_INVOKABLE void RowCut(int g) { log("RowCut", {g}); }
    Q_INVOKABLE void RowPaster(int g) { log("RowPaster", {g}); }
    Q_INVOKABLE void Undo(int g) { log("Undo", {g}); }
    Q_INVOKABLE void Redo(int g) { log("Redo", {g}); }
    Q_INVOKABLE void ExpandNode(int g) { log("ExpandNode", {g}); }
    Q_INVOKABLE void CloseNode(int g) { log("CloseNode", {g}); }
    Q_INVOKABLE void FindAndReplace() { log("FindAndReplace", {}); }
    Q_INVOKABLE void FindGZNR() { log("FindGZNR", {}); }
    Q_INVOKABLE void ReplaceZF(int kind) { log("ReplaceZF", {kind}); }
    Q_INVOKABLE void SaveQDMB() { log("SaveQDMB", {}); }
    Q_INVOKABLE void AddSMXS() { log("AddSMXS", {}); }
    Q_INVOKABLE void GetSSYG() { log("GetSSYG", {}); }
    Q_INVOKABLE void ClearJXDE(int kind, const QString& code) { log("ClearJXDE", {kind, code}); }
    Q_INVOKABLE void SetBJX(int kind) { log("SetBJX", {kind}); }
    Q_INVOKABLE void ShowDEZCEdit() { log("ShowDEZCEdit", {}); }
    Q_INVOKABLE void SaveAs() { log("SaveAs", {}); }
    Q_INVOKABLE void BakPro(bool a, bool b, bool c) { log("BakPro", {a, b, c}); }
    Q_INVOKABLE void ChangeUnitDisplay(int kind) { log("ChangeUnitDisplay", {kind}); }
    Q_INVOKABLE void MakeAsZYGC() { log("MakeAsZYGC", {}); }
    Q_INVOKABLE void MakeAsJS() { log("MakeAsJS", {}); }
    Q_INVOKABLE void MakeQFLX(int kind, int qflx) { log("MakeQFLX", {kind, qflx}); }
    Q_INVOKABLE void MakeFontColor(const QColor& c) { log("MakeFontColor", {c}); }
    Q_INVOKABLE void MakeBackColor(const QColor& c) { log("MakeBackColor", {c}); }
    // Not logged, unlike the procedures around it, so a command that reads the number leaves no
    // trace in the log. The value 7 matters to the miCManage case, which expects GetMainXH=0
    // because the norm-system table there has no system 7.
    Q_INVOKABLE long Get_mlMainSystemID() const { return 7; }
    // One sheet answers for every index, and the index shows up only in the log. The sheet is a
    // member of the editor: the caller gets a borrowed pointer that ends with the window.
    Q_INVOKABLE grid::GridModel* vsfEdit(int index)
    {
        log("vsfEdit", {index});
        return &sheet;
    }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        g_log << QStringLiteral("close editor");
        // The slot is given back only while the table still lists this window under it. Without
        // the test, an editor closing late could free a slot that already belongs to another
        // window.
        if (EditWindows.find(m_slot) == this)
            modMDI::releaseSlot(m_slot);
        e->accept();
    }

private:
    // Builds one line per call from the arguments' text forms: RowAdd with 2 and 0 becomes
    // "RowAdd(2,0)", booleans become true or false, and a colour becomes its hex name, so
    // QColor(200, 0, 0) reads #c80000. Text is not quoted: "ClearJXDE(1,3-5-6)" holds two
    // arguments, the second being the string 3-5-6.
    void log(const char* name, const QVariantList& args)
    {
        QStringList texts;
        for (const QVariant& a : args)
            texts << a.toString();
        g_log << QString::fromLatin1(name) + "(" + texts.join(",") + ")";
    }
    int m_slot;
    int m_tab = 1;
};

// The main window with its own dialogs recorded instead of shown.
class RecordingMain : public MDIfrmMain {
public:
    // These overrides keep the main window's own dialogs from opening. The "own" prefix sets their
    // lines apart from those of catalogue windows.
    void ShowSettingsDialog() override { g_log << QStringLiteral("own ShowSettingsDialog"); }
    void ShowCalculator() override { g_log << QStringLiteral("own ShowCalculator"); }
    void ShowBackupBrowser() override { g_log << QStringLiteral("own ShowBackupBrowser"); }
    void ShowAbout() override { g_log << QStringLiteral("own ShowAbout"); }
};

// Every command key of the main window's menus, tool bars and popups.
const QStringList kAllKeys = {
    "miFNew", "miFOpen", "miFSave", "miFSaveAs", "miFCreatQDtoDE", "miFGCL", "miFChangeGCL", "miFGC_UP",
    "miFGetZB_JN", "miFFile", "miFFileOrder1", "miFBackup", "miFMru1", "miFExit",
    "miEAdd", "miEInsert", "miEDelete", "miEDelNullrow", "miECopy", "miECut", "miEPaste", "miEUndo", "miERedo",
    "NodeOpen", "NodeClose", "miEFind", "miEGznr", "miEZFTH", "miEZFTH1", "miEZFTH2", "miESaveQDDE",
    "miEGetQDDE", "miEAddJXDE", "miEAddSMXS", "miESSYG", "miEDelSSYG", "miEBJAll", "miEBJBT", "miEBJClear",
    "miEBJSelect", "miEConcrect", "miESPSJ", "miEDEZC", "miEDelde", "miECoe", "miEBaseunit", "miEDeunit",
    "miECreat_FXB", "miECreat_FXB2", "miECreat_QDHJB", "miECreat_FXB3", "miECreat_FXB4", "miECreat_GLJ",
    "miECreat_KJB", "miECreat_DE", "miECheck", "miEBDRow", "miECreat_QFJ", "miEGetCS", "miEJsj",
    "miECreatBJB", "miEAnalyz", "miEZYGC", "miEQF", "miEBJ", "miEQF_SetTJ", "miEQF_SetZS", "miEQF_Cancel",
    "miEJS", "miESetFont", "miESetBackcolor",
    "miCManage", "miDBill", "miDDe", "miDCl", "miDCj", "miDJx", "miDPb", "miDQfj", "miVBill",
    "miSSet", "miSCalc", "miWCascade", "miWTile", "miWNext", "miHAbout"};

class CommandTableTest : public AppTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the folders are prepared on top of what it sets up.
        AppTest::SetUp();
        prepareFoldersOnly();
        g_log.clear();
    }

    // Every window a command can reach, and the project manager.
    static void registerEverything()
    {
        for (const MainCommand& c : app::MainCommandTable())
            if (c.target == app::CommandTarget::Window || c.target == app::CommandTarget::Editor) {
                // A command may name two windows, the one it opens and one its editor procedure
                // needs, and either can be empty. The factory captures the name by value because
                // it is called long after this loop has ended.
                for (const QString& name : {c.window, c.needsWindow})
                    if (!name.isEmpty())
                        app::WindowCatalog::registerWindow(name, [name] { return new FakeWindow(name); });
            }
        // The four callbacks stand for showing a tab, creating a quantity file, hiding and
        // closing; the tab number is logged, so miFNew and miFOpen can be told apart as "pm Show
        // 0" and "pm Show 1".
        app::setProjectManager({[](int tab) { g_log << QStringLiteral("pm Show %1").arg(tab); },
                                [](const QString& t) { g_log << "pm CreatGCLFile " + t; },
                                [] { g_log << QStringLiteral("pm Hide"); },
                                [] { g_log << QStringLiteral("pm Close"); }});
    }

    // A bill-mode unit work open in a fake editor window, maximised.
    FakeEditor* openFakeEditor(MDIfrmMain& w)
    {
        // The factory has to be in place before OpenEditWindow below, which creates the window
        // through it. Each call of this helper opens a further editor, so a test can have two at
        // once.
        modMDI::setEditorFactory([](int slot) { return new FakeEditor(slot); });
        // Clears what an earlier opening left, so the new window is described by the fields set
        // here and nothing older.
        modMDI::ClearCurPrjInfo();
        CurPrjInfo.UnitName = QStringLiteral("测试工程");
        CurPrjInfo.FileFolder = temp();
        CurPrjInfo.FileExt = QStringLiteral(".ZQWJ");
        CurPrjInfo.InfoExt = QStringLiteral(".MVQ");
        CurPrjInfo.PricingMode = kBillPricing;
        // Comes back in the log: miCManage hands its window GetDQCode=JN when this editor is
        // active, and Z8 when there is none.
        CurPrjInfo.RegionCode = QStringLiteral("JN");
        CurPrjInfo.InfoCode[26] = 1;
        modMDI::OpenEditWindow();
        // The guide band and the item pane appear only beside a maximised editor, so the tests of
        // both rely on this state.
        w.mdiArea()->currentSubWindow()->showMaximized();
        // Null if the active form is not a FakeEditor; callers assert on the result before using
        // it.
        return qobject_cast<FakeEditor*>(w.ActiveForm());
    }
};

}  // namespace

TEST_F(CommandTableTest, EveryKeyOfTheMenusHasOneEntryAndOneTool)
{
    MDIfrmMain w;
    QStringList tableKeys;
    // The check runs both ways: each table entry needs a tool and a place in kAllKeys, and each
    // key of kAllKeys needs a table entry. A new command therefore has to be added to the table,
    // the tool bars and the key list together.
    for (const MainCommand& c : app::MainCommandTable()) {
        EXPECT_FALSE(tableKeys.contains(c.key)) << c.key.toStdString();
        tableKeys << c.key;
        // The recent-file commands share the single table entry miFMru, which has no tool of that
        // name; its first numbered tool, miFMru1, stands for it.
        const QString tool = c.key == QLatin1String("miFMru") ? QStringLiteral("miFMru1") : c.key;
        EXPECT_TRUE(w.ABMain().hasTool(tool)) << "no tool for " << c.key.toStdString();
        EXPECT_TRUE(kAllKeys.contains(tool)) << "no test case for " << c.key.toStdString();
    }
    for (const QString& key : kAllKeys)
        EXPECT_NE(app::FindMainCommand(key), nullptr) << key.toStdString();
    // Any number after miFMru leads to the same entry, so the list can grow without new table
    // rows.
    EXPECT_EQ(app::FindMainCommand("miFMru12"), app::FindMainCommand("miFMru1"));
    EXPECT_EQ(app::FindMainCommand("miFMru"), app::FindMainCommand("miFMru1"));
    EXPECT_EQ(app::FindMainCommand("miNothing"), nullptr);
    EXPECT_EQ(w.RunCommand("miNothing"), Result::Unknown);
}

TEST_F(CommandTableTest, KeysOfSubsystemsNotBuiltAreDisabledAndDoNothing)
{
    RecordingMain w;
    ui::RecordingResponder boxes;
    for (const MainCommand& c : app::MainCommandTable()) {
        // Commands carried out by the main window itself, or without any action, need nothing
        // registered. All other targets depend on a window or service that this test has not
        // supplied yet.
        const bool own = c.target == app::CommandTarget::MainWindow || c.target == app::CommandTarget::NoAction;
        const QString tool = c.key == QLatin1String("miFMru") ? QStringLiteral("miFMru1") : c.key;
        EXPECT_EQ(app::IsCommandLive(c), own) << c.key.toStdString();
        EXPECT_EQ(w.ABMain().isEnabled(tool), own) << c.key.toStdString();
        // Only the commands that should be off are run. Their result must be Disabled, and the
        // checks after the loop make sure they neither logged a call nor raised a message on the
        // way.
        if (!own) {
            EXPECT_EQ(w.RunCommand(tool), Result::Disabled) << c.key.toStdString();
        }
    }
    EXPECT_TRUE(g_log.isEmpty()) << g_log.join(" | ").toStdString();
    EXPECT_TRUE(boxes.requests().isEmpty());

    // The commands become live as their windows are registered.
    app::WindowCatalog::registerWindow("frmManagerBill", [] { return new FakeWindow("frmManagerBill"); });
    // Brings the tools' enabled state up to date with the catalogue. miDBill turns on while miDDe
    // stays off, since its window, frmManagerDE, is still not registered.
    w.RefreshCommandStates();
    EXPECT_TRUE(w.ABMain().isEnabled("miDBill"));
    EXPECT_FALSE(w.ABMain().isEnabled("miDDe"));
    EXPECT_EQ(w.RunCommand("miDBill"), Result::Done);
    EXPECT_EQ(g_log, QStringList{"modal frmManagerBill"});
}

// An editor procedure that opens another subsystem's window leaves its command disabled until
// that window is there; the row marks need nothing more than the editor.
TEST_F(CommandTableTest, EditorCommandsThatOpenAWindowWaitForIt)
{
    // Registering the name is enough here: no editor is opened in this test, yet the commands
    // count as live. Being live is about what is available, not about what is open.
    app::WindowCatalog::registerWindow("frmEdit", [] { return new FakeWindow("frmEdit"); });
    for (const char* key : {"miEBJAll", "miEBJBT", "miEBJClear", "miEBJSelect", "miEDelSSYG"})
        EXPECT_TRUE(app::IsCommandLive(QString::fromLatin1(key))) << key;
    const std::pair<const char*, const char*> waiting[] = {
        {"miEAddSMXS", "frmEdit_SMXS"}, {"miESSYG", "frmEdit_SSYG"}, {"miEDEZC", "frmEdit_DEZC"},
        {"miEAddJXDE", "frmEdit_JX"}, {"miEDelde", "frmEdit_DelDE"}, {"miEFind", "frmEdit_Find"}};
    // Each window is registered inside the loop, right between the two checks, so the change from
    // off to on can be put down to that one window.
    for (const auto& [key, window] : waiting) {
        EXPECT_FALSE(app::IsCommandLive(QString::fromLatin1(key))) << key;
        app::WindowCatalog::registerWindow(window, [w = QString::fromLatin1(window)] { return new FakeWindow(w); });
        EXPECT_TRUE(app::IsCommandLive(QString::fromLatin1(key))) << key;
    }
}

// Every key reaches its action, with an editor window of a bill-mode unit work active.
TEST_F(CommandTableTest, EveryLiveKeyReachesItsAction)
{
    // Registration comes before the refresh below, so the tools are enabled with all fakes already
    // in the catalogue.
    registerEverything();
    RecordingMain w;
    w.RefreshCommandStates();
    FakeEditor* editor = openFakeEditor(w);
    ASSERT_NE(editor, nullptr);
    const QString workFolder = PrjWindows[1].WorkFolder;
    editor->sheet.setText(0, 52, "1");  // the editor shows its sorted copy
    const QString quantityFile = temp() + "/工程量.bs";
    ui::RecordingFileDialogResponder dialogs;
    // Answers the file dialog of miFGCL; the chosen path is expected back as the window's
    // GetgclFile property.
    dialogs.queueAnswer(quantityFile);
    ui::RecordingColorDialogResponder colours;
    // Answers are used up in order, so the first goes to miESetFont and the second to
    // miESetBackcolor. Swapping those two cases would swap their results.
    colours.queueAnswer(QColor(200, 0, 0));
    colours.queueAnswer(QColor());  // the second dialog is cancelled

    // The last two members have defaults, so a row normally gives just a key and its log lines: no
    // message expected and the result Done.
    struct Case {
        QString key;
        QStringList log;
        QStringList messages = {};
        Result result = Result::Done;
    };
    // The order of the rows matters, since all commands run on the same window and meet the state
    // the earlier ones left. An empty log list still checks something: the command must finish
    // with Done, log no call and show no message.
    const QList<Case> cases = {
        {"miFNew", {"pm Show 0"}},
        {"miFOpen", {"pm Show 1"}},
        {"miFSave", {"BakPro(true,false,true)"}},
        {"miFSaveAs", {"SaveAs()"}},
        {"miFCreatQDtoDE", {"shown frmEdit_ChangeKind"}},
        {"miFGCL", {"shown frmGetQDGcl GetgclFile=" + quantityFile}},
        {"miFChangeGCL", {"shown frmEdit_ChangeOldGC"}},
        {"miFGC_UP", {"modal frmGC_UP"}},
        {"miFGetZB_JN", {"shown frmPBQD_JNGetZB"}},
        {"miFFile", {"vsfEdit(2)"}},
        {"miFFileOrder1", {"vsfEdit(2)"}},  // the sorted copy is shown already: nothing to switch
        {"miFBackup", {"own ShowBackupBrowser"}},
        {"miFMru1", {}},  // the list is empty
        {"miEAdd", {"RowAdd(2,0)"}},
        {"miEInsert", {"RowInsert(2,0)"}},
        {"miEDelete", {"RowDelete(2)"}},
        {"miEDelNullrow", {"RowDeleteNull(2)"}},
        {"miECopy", {"RowCopy(2)"}},
        {"miECut", {"RowCut(2)"}},
        {"miEPaste", {"RowPaster(2)"}},
        {"miEUndo", {"Undo(2)"}},
        {"miERedo", {"Redo(2)"}},
        {"NodeOpen", {"ExpandNode(2)"}},
        {"NodeClose", {"CloseNode(2)"}},
        {"miEFind", {"FindAndReplace()"}},
        {"miEGznr", {"FindGZNR()"}},
        {"miEZFTH", {"ReplaceZF(1)"}},
        {"miEZFTH1", {"ReplaceZF(1)"}},
        {"miEZFTH2", {"ReplaceZF(2)"}},
        {"miESaveQDDE", {"SaveQDMB()"}},
        {"miEGetQDDE", {"modal frmEdit_QDMB"}},
        {"miEAddJXDE", {"modal frmEdit_JX"}},
        {"miEAddSMXS", {"AddSMXS()"}},
        {"miESSYG", {"GetSSYG()"}},
        {"miEDelSSYG", {"ClearJXDE(1,3-5-6)"}},
        {"miEBJAll", {"SetBJX(1)"}},
        {"miEBJBT", {"SetBJX(2)"}},
        {"miEBJClear", {"SetBJX(3)"}},
        {"miEBJSelect", {"SetBJX(4)"}},
        {"miEConcrect", {"modal frmConcret GetSetKind=1"}},
        {"miESPSJ", {"modal frmConcret GetSetKind=2"}},
        {"miEDEZC", {"ShowDEZCEdit()"}},
        {"miEDelde", {"modal frmEdit_DelDE"}},
        {"miECoe", {"modal frmEdit_GclCoe"}},
        {"miEBaseunit", {"ChangeUnitDisplay(1)"}},
        {"miEDeunit", {"ChangeUnitDisplay(0)"}},
        {"miECreat_FXB", {"modal frmEdit_CreatFXB"}},
        {"miECreat_FXB2", {"modal frmEdit_CreatFXB2"}},
        {"miECreat_QDHJB", {"modal frmEdit_CreatQDHJB"}},
        {"miECreat_FXB3", {"modal frmEdit_CreatFXB3"}},
        {"miECreat_FXB4", {"modal frmEdit_CreatFXB4"}},
        {"miECreat_GLJ", {"modal frmEdit_midsub"}},
        {"miECreat_KJB", {"modal frmEdit_CreatBJB"}},
        {"miECreat_DE", {}},  // a norm-mode window: not for a bill-mode unit work
        {"miECheck", {"shown-top frmEdit_GCCheck"}},
        {"miEBDRow", {"shown-top frmEdit_GCDJBD"}},
        {"miECreat_QFJ", {"modal frmEdit_QFJ"}},
        {"miEGetCS", {}},
        {"miEJsj", {}},
        {"miECreatBJB", {}},
        {"miEBJ", {}},
        {"miEAnalyz", {"modal frmEditYS_Analyz GetShowKind=0"}},
        {"miEZYGC", {"MakeAsZYGC()"}},
        {"miEQF", {}},  // opens popQF
        {"miEQF_SetTJ", {"MakeQFLX(1,1)"}},
        {"miEQF_SetZS", {"MakeQFLX(1,2)"}},
        {"miEQF_Cancel", {"MakeQFLX(0,0)"}},
        {"miEJS", {"MakeAsJS()"}},
        {"miESetFont", {"MakeFontColor(#c80000)"}},
        {"miESetBackcolor", {}},  // cancelled: nothing is coloured
        // The window takes the norm system as its position in the norm-system table, which holds no
        // system 7 here.
        {"miCManage", {"modal frmManageFY GetDQCode=JN GetMainXH=0 GetYSkind=2 GetZYValue=1"}},
        {"miDBill", {"modal frmManagerBill"}},
        {"miDDe", {"shown-top frmManagerDE"}},
        {"miDCl", {"ShowManagerCJ"}},
        {"miDCj", {"modal frmManagerCJ_XHL"}},
        {"miDJx", {"modal frmManagerCJ_JX GetFormKind=D_JX"}},
        {"miDPb", {"modal frmManagerCJ_JX GetFormKind=D_PB"}},
        {"miDQfj", {"modal frmManagerDE_QFJ"}},
        {"miVBill", {}},
        {"miSSet", {"own ShowSettingsDialog"}},
        {"miSCalc", {"own ShowCalculator"}},
        {"miWCascade", {}},
        {"miWTile", {}},
        {"miWNext", {}},  // one window: it stays the active one
        {"miHAbout", {"own ShowAbout"}},
        {"miFExit", {"pm Close", "close editor"}},  // last: closes the main window
    };

    QStringList covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        covered << c.key;
        // Log and message recorder start empty for each case, so a line left by one command cannot
        // be counted for the next.
        g_log.clear();
        ui::RecordingResponder boxes;
        EXPECT_EQ(w.RunCommand(c.key), c.result);
        EXPECT_EQ(g_log, c.log);
        EXPECT_EQ(boxes.texts(), c.messages);
        // Some commands open a popup that would otherwise stay open into the next case. All three
        // are hidden each time, whichever command ran.
        for (const char* popup : {"popCreatBB", "popBJ", "popQF"})
            w.ABMain().popup(popup)->hide();
    }
    // Guards against a key that was added to the list but given no expected result.
    for (const QString& key : kAllKeys)
        EXPECT_TRUE(covered.contains(key)) << "no case for " << key.toStdString();
    // Has to stop the test on failure, because the next lines index into the list. Two requests
    // also show that the cancelled dialog was really opened.
    ASSERT_EQ(colours.requests().size(), 2);
    EXPECT_EQ(colours.requests()[0].initial, QColor(Qt::black));  // font colour
    EXPECT_EQ(colours.requests()[1].initial, QColor(Qt::white));  // back colour
}

TEST_F(CommandTableTest, CommandSideEffectsOnTheMainWindow)
{
    registerEverything();
    RecordingMain w;
    FakeEditor* editor = openFakeEditor(w);
    ASSERT_NE(editor, nullptr);

    // Unit display: marks, caption and the global; a second click on the checked one does nothing.
    ASSERT_EQ(w.RunCommand("miEDeunit"), Result::Done);
    EXPECT_TRUE(w.ABMain().isChecked("miEDeunit"));
    EXPECT_FALSE(w.ABMain().isChecked("miEBaseunit"));
    EXPECT_EQ(w.ABMain().caption("miStatusUnit"), QStringLiteral("定额单位"));
    EXPECT_EQ(modStart::UnitDisplayMode, 2);
    // Emptied so that the repeated command is seen alone: an empty log afterwards means the editor
    // was not called a second time.
    g_log.clear();
    w.RunCommand("miEDeunit");
    EXPECT_TRUE(g_log.isEmpty());
    w.RunCommand("miEBaseunit");
    EXPECT_EQ(modStart::UnitDisplayMode, 1);
    EXPECT_EQ(w.ABMain().caption("miStatusUnit"), QStringLiteral("基本单位"));

    // The sheet's sorted copy is saved before the view changes.
    editor->sheet.setText(0, 52, "1");
    w.RunCommand("miFFile");
    // PrjWindows[1] belongs to the one editor opened in this test. The file's presence in its work
    // folder is the proof that the sheet was saved.
    EXPECT_TRUE(QFileInfo(PrjWindows[1].WorkFolder + "/FB_2").isFile());

    // The popups and the guide band.
    w.RunCommand("miECreatBJB");
    EXPECT_TRUE(w.ABMain().popup("popCreatBB")->isVisible());
    w.ABMain().popup("popCreatBB")->hide();
    w.RunCommand("miEQF");
    EXPECT_TRUE(w.ABMain().popup("popQF")->isVisible());
    w.ABMain().popup("popQF")->hide();
    // miVBill works as a switch: hidden at first, shown after one run, hidden after the next. The
    // band is hidden again before the window is restored to normal size, so the last check shows
    // that the command does not open it there.
    EXPECT_FALSE(w.ABMain().isBandVisible("barLeft"));
    w.RunCommand("miVBill");
    EXPECT_TRUE(w.ABMain().isBandVisible("barLeft"));
    w.RunCommand("miVBill");
    EXPECT_FALSE(w.ABMain().isBandVisible("barLeft"));
    w.mdiArea()->currentSubWindow()->showNormal();
    w.RunCommand("miVBill");
    EXPECT_FALSE(w.ABMain().isBandVisible("barLeft"));  // only beside a maximised editor window

    // A modeless window of another subsystem is loaded once and brought forward after.
    w.RunCommand("miDDe");
    QWidget* library = app::WindowCatalog::loaded("frmManagerDE");
    ASSERT_NE(library, nullptr);
    // No parent means an independent window, the case that FakeWindow logs as "shown-top".
    EXPECT_EQ(library->parentWidget(), nullptr);
    w.RunCommand("miDDe");
    // The same pointer after the second run shows that the loaded window was reused and no second
    // one was made.
    EXPECT_EQ(app::WindowCatalog::loaded("frmManagerDE"), library);
    // The material library unloads the norm library window afterwards, even an open one.
    g_log.clear();
    w.RunCommand("miDCl");
    EXPECT_EQ(g_log, QStringList{"ShowManagerCJ"});
    // Asks the catalogue and leaves the library pointer alone, since the window behind it may be
    // gone by now.
    EXPECT_EQ(app::WindowCatalog::loaded("frmManagerDE"), nullptr);
}

TEST_F(CommandTableTest, WithoutAnEditorWindowEditorCommandsDoNothing)
{
    registerEverything();
    RecordingMain w;
    w.RefreshCommandStates();
    ui::RecordingResponder boxes;
    for (const char* key : {"miFSave", "miEAdd", "miEFind", "miEZFTH2", "miEDelSSYG", "miEAddJXDE", "miEConcrect",
                            "miEAnalyz", "miECoe", "miFFile", "miFFileOrder1", "miEBaseunit", "miECheck", "miEBDRow"}) {
        // The result is Done and not Disabled: with their windows registered these commands are
        // live, and they simply find no editor to work on. The tool itself can be off at the same
        // time, as miFSave is without an editor.
        EXPECT_EQ(w.RunCommand(key), Result::Done) << key;
    }
    EXPECT_TRUE(g_log.isEmpty()) << g_log.join(" | ").toStdString();
    EXPECT_TRUE(boxes.requests().isEmpty());

    // Commands that do not need one.
    w.RunCommand("miEGetQDDE");
    w.RunCommand("miCManage");
    // Without an editor the price window gets other values than in the case table: GetMainXH=1 and
    // GetYSkind=1 in place of 0 and 2, and no GetZYValue at all.
    EXPECT_EQ(g_log, (QStringList{"modal frmEdit_QDMB", "modal frmManageFY GetDQCode=Z8 GetMainXH=1 GetYSkind=1"}));
}

TEST_F(CommandTableTest, TheDispatcherShowsAnErrorAndCarriesOn)
{
    registerEverything();
    RecordingMain w;
    ui::RecordingResponder boxes;
    // The analysis windows read the open-window table first: before any editor window it fails.
    EXPECT_EQ(w.RunCommand("miECreat_FXB3"), Result::Done);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("下标越界"));
    EXPECT_EQ(boxes.requests().first().caption, ui::kProductTitle);
    EXPECT_EQ(boxes.requests().first().icon, ui::Icon::Warning);

    // An editor window without the procedure the command calls.
    modMDI::ClearCurPrjInfo();
    CurPrjInfo.UnitName = QStringLiteral("旧窗口");
    modMDI::OpenEditWindow();  // the stand-in window
    ASSERT_NE(qobject_cast<StandInEditorWindow*>(w.ActiveForm()), nullptr);
    // Drops the first error's box, so the comparison below sees the second message alone.
    boxes.clear();
    EXPECT_EQ(w.RunCommand("miEFind"), Result::Done);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("对象不支持该属性或方法")});
    EXPECT_TRUE(g_log.isEmpty());
}

#include "CommandTableTest.moc"

// The editor's commands look as they work: off while no editor window is open, on with one (the
// edit tools of the editor's tabs are the editor's to set), off again once the last one closes.
TEST_F(CommandTableTest, EditorCommandsAreOffWhileNoEditorWindowIsOpen)
{
    // With everything registered, a missing window cannot be the reason for a disabled tool; what
    // remains is the missing editor.
    registerEverything();
    RecordingMain w;
    w.RefreshCommandStates();
    const QStringList editorKeys{"miFSave", "miFSaveAs", "miFFile", "miFFileOrder1", "miEAdd", "miECopy",
                                 "miEPaste", "miEUndo", "miERedo", "miEFind", "miEDelNullrow", "miEBaseunit",
                                 "miEAnalyz", "miEConcrect", "miECheck", "miECreat_FXB"};
    for (const QString& key : editorKeys)
        EXPECT_FALSE(w.ABMain().isEnabled(key)) << key.toStdString() << " without an editor";
    for (const char* key : {"miFNew", "miFOpen", "miFBackup", "miSSet", "miHAbout"})
        EXPECT_TRUE(w.ABMain().isEnabled(key)) << key << " needs no editor";

    FakeEditor* e = openFakeEditor(w);
    ASSERT_NE(e, nullptr);
    // Leaves out edit tools such as miEAdd and miECopy, whose state belongs to the editor's tabs.
    // The next loop checks that the main window does not switch on undo and redo by itself; the
    // fake editor never sets them.
    for (const char* key : {"miFSave", "miFSaveAs", "miFFile", "miEDelNullrow", "miEBaseunit", "miEConcrect", "miECheck"})
        EXPECT_TRUE(w.ABMain().isEnabled(key)) << key << " with an editor";
    for (const char* key : {"miEUndo", "miERedo"})
        EXPECT_FALSE(w.ABMain().isEnabled(key)) << key << ": the editor's own to set";

    e->close();
    // The closed editor is deleted through the event loop, so pending events have to run before
    // the tools are read. From here on e must not be used.
    flushEvents();
    for (const QString& key : editorKeys)
        EXPECT_FALSE(w.ABMain().isEnabled(key)) << key.toStdString() << " after the last editor closed";
}

// Under the maximised active editor the item pane is docked in the bottom band and bound to that
// editor; each docking binds it to the editor active then, and the one pane is kept.
TEST_F(CommandTableTest, TheItemPaneIsDockedUnderTheActiveEditorAndBoundToIt)
{
    // The real pane is registered here in place of a fake, because the test reads the EditorSlot
    // property it is bound by.
    app::WindowCatalog::registerWindow(QStringLiteral("frmEdit_info"), [] { return new frmEdit_info; });
    RecordingMain w;
    FakeEditor* first = openFakeEditor(w);
    ASSERT_NE(first, nullptr);
    // The hook must be set before it is called; checking it first gives a plain test failure
    // instead of a call through an empty function.
    ASSERT_TRUE(editor::environment().openToolForm);
    editor::environment().openToolForm();
    QWidget* pane = app::WindowCatalog::loaded(QStringLiteral("frmEdit_info"));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->property("EditorSlot").toInt(), modMDI::slotOfWindow(first));
    EXPECT_EQ(w.ABMain().toolWidget(QStringLiteral("frmBillinfo")), pane);
    EXPECT_TRUE(w.ABMain().isBandVisible(QStringLiteral("barBottom")));

    // The first editor stays open. The new one becomes the active window, so the next docking has
    // to move the binding to its slot while the pane object stays the same.
    FakeEditor* second = openFakeEditor(w);
    ASSERT_NE(second, nullptr);
    editor::environment().openToolForm();
    EXPECT_EQ(app::WindowCatalog::loaded(QStringLiteral("frmEdit_info")), pane);
    EXPECT_EQ(pane->property("EditorSlot").toInt(), modMDI::slotOfWindow(second));

    // A window that is not maximised gets no pane.
    pane->setProperty("EditorSlot", 0);
    w.mdiArea()->currentSubWindow()->showNormal();
    // Lets the change of window state settle; the assertion that follows confirms the
    // precondition, without which the last check would prove nothing.
    flushEvents();
    ASSERT_FALSE(w.mdiArea()->currentSubWindow()->isMaximized());
    editor::environment().openToolForm();
    EXPECT_EQ(pane->property("EditorSlot").toInt(), 0);
}
