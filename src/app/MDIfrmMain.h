#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <memory>

class QMdiArea;
class QMdiSubWindow;
class QProgressBar;
class QTimer;
class cMRU;

namespace ui {
class CommandBars;
}

// The main window: an MDI area holding one editor window per open unit work, with the command
// bars ABMain (menus, tool bar, popups, docked guide bands, the window band and the status band)
// and the command dispatcher (see MainCommandTable.h).
class MDIfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIfrmMain(QWidget* parent = nullptr);
    ~MDIfrmMain() override;

    QMdiArea* mdiArea() const { return m_mdi; }
    ui::CommandBars& ABMain() const { return *m_bars; }
    // The recent files; popFile shows them as miFMru1 ….
    cMRU& MRU() { return *m_mru; }
    // The recent-file list kept in the settings under the key path: read now, shown on the File
    // menu, and written at every change, so that it outlives the program.
    void KeepRecentFiles(const QString& keyPath);
    // The same with the list kept in the program folder (its file RecentFiles.txt), so that each
    // program folder lists its own unit works.
    void KeepRecentFilesOf(const QString& programFolder);

    // The widget of the current child window, or nullptr.
    QWidget* ActiveForm() const;
    // True for an editor window (class or object name "frmEdit").
    static bool IsEditorForm(const QWidget* window);
    // The inner width of the main window in twips.
    int ScaleWidth() const;

    // Opens a unit-work file (.ZQWJ/.ZDWJ) in a new editor window: 0 opened, 1 refused (a unit
    // work of the same name is open), 2 not opened. A missing file says "该工程文件不存在！"; a
    // call while another opening runs returns 2 at once. The open date and time go into row 38
    // and the version "16.5.9" into row 39 of the unit work's information grid; the slot's
    // save-on-close flag is set. Errors are shown in a warning box captioned "OpenPro".
    // A file already open is refused with the box that names it (SameFileOpenText), and its
    // window is brought forward.
    qint32 OpenPro(const QString& filePath);
    // The refusal of a file already open in the editor window of a slot: "不能打开同名工程，请检查！"
    // with the unit work and its file.
    static QString SameFileOpenText(int slot);

    // The status bar's progress bar in pane miStatusP. ShowProgress puts it there and, when lMax
    // is at least lMin and not 0, gives it that range and the value lMin. AddProgress moves it on
    // by one, back to 1 after the maximum (to the minimum when that is above 1), while it is in
    // its pane.
    void ShowProgress(qint32 lMin, qint32 lMax);
    void AddProgress();
    QProgressBar* progressBar() const;

    // The window band: one button per editor window, keyed 20000 + slot, captioned with the
    // unit-work file's name; ShowBandOfChildForm checks the button of a slot. The 窗口 menu lists
    // the same windows under the same keys and captions, the active one checked.
    void ModifyBandOfChildForm();
    void ShowBandOfChildForm(int windowIndex);
    // 窗口 → 下一个窗口 (Ctrl+F6): the next editor window in the order they were opened.
    void ActivateNextWindow();
    // The status band as it is with no unit work open ("就绪", "地区:", the other panes empty).
    // An editor window fills it with its unit work whenever it becomes active; it is cleared when
    // the last one closes.
    void ClearStatusBar();

    // The guide bands: CloseToolForm hides barLeft and barBottom; ShowbarLeft (miVBill) hides
    // barLeft when it is shown, and shows it when the active editor window is maximised.
    void CloseToolForm();
    // Under the maximised active editor: the item pane docked in barBottom, bound to that editor.
    void OpenToolForm();
    void ShowbarLeft();

    // The dispatcher: runs the action of a tool key; errors are shown (warning, product title).
    enum class CommandResult { Done, Disabled, Unknown };
    CommandResult RunCommand(const QString& key);
    // Enables the tools of live commands and disables the others; the editor's commands are off
    // while no editor window is open (the edit tools of the editor's tabs it sets itself).
    void RefreshCommandStates();

    // Closing: first every window that is not an editor window (the project manager's close
    // handling among them), then the editor windows. False when one of them stays open.
    bool MDIForm_QueryUnload();
    // Deletes the slot folders under Prj.
    void MDIForm_Unload();

    // The main window's own dialogs; virtual so that a test can see the commands reach them.
    virtual void ShowSettingsDialog();
    virtual void ShowCalculator();
    virtual void ShowBackupBrowser();
    virtual void ShowAbout();

public slots:
    // The command line of a first start: a .BS/.YS file goes to the project manager, an older
    // edition's project file is refused, any other path is opened with OpenPro, and without a
    // file the project manager is shown.
    void MDIForm_Load(const QString& commandLine);
    // A command handed over by a second start: "MAX" brings the window up maximised,
    // "CommandLine=" + text is handled as a first start's command line, once no modal window is
    // up: a dialog the user is typing into (新建, a question) is never closed under them; the
    // command waits until it has gone. A file already open there brings its window forward.
    void MDIForm_LinkExecute(const QString& command);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onSubWindowActivated(QMdiSubWindow* window);
    void onBandClosed(const QString& band);
    void onEditorWindowGone();
    void activateSlot(int slot);
    // The command lines handed over and not yet run: each runs once no modal window is up.
    void runHandedOverCommandLines();

    QMdiArea* m_mdi = nullptr;
    ui::CommandBars* m_bars = nullptr;
    std::unique_ptr<cMRU> m_mru;
    QPointer<QProgressBar> m_progress;
    bool m_opening = false;
    QStringList m_handedOver;
    QTimer* m_handOverWait = nullptr;
};
