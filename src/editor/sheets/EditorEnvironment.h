#pragma once
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "editor/sheets/UnitWorkPages.h"
#include "startup/NormBase.h"

class QWidget;
namespace db {
class Connection;
}
namespace ui {
class CommandBars;
}

// What the editor window takes from outside the editor: the start-up state (the main database
// connection, the settings, the norm-system table and its connections, the project roots) and the
// main window's command bars and bands. Every member is optional: without it the editor uses the
// default said beside it, which for the start-up state is the start-up layer's own globals
// (modStart::MainConn, SettingsTable, NormBaseInfo, NormBaseConnections, ProjectRoots). The
// main window, which lies above the editor, hands over its part once when it is made
// (editor::setEnvironment); tests replace what they need.
namespace editor {

struct Environment {
    // The main database (BillMain.mdb). Unset: modStart::MainConn. nullptr: a closed connection,
    // on which the editor's reads fail and are handled where they are made.
    std::function<db::Connection*()> mainConnection;

    // A setting's value as a number. Unset: modStart::SettingsTable; a setting it does not hold
    // gives 7 (autosave minutes) 0, 16 (amount format) 1, 17 (quantity decimals) 3, and 15
    // (backups kept) storage::backupsKept().
    std::function<long(int id)> setting;

    // The position (from 1) of the norm system with that SystemCode, 0 when none. Unset:
    // modStart::NormBaseInfo.
    std::function<int(long systemCode)> normSystemPosition;
    // The norm-system record at a position (from 1); throws AppError 9 for a position outside
    // the table. Unset: modStart::NormBaseInfo.
    std::function<modStart::NormBaseRecord(int position)> normSystem;
    // The connection of the norm system at a position, opened on first use; throws AppError when
    // the position is outside the table or the database cannot be opened. Unset:
    // modStart::NormBaseConnections.Open.
    std::function<db::Connection*(int position)> openNormSystem;

    // The bill and norm project roots (清单文件, 定额文件). Unset: modStart::ProjectRoots.
    std::function<ProjectRootFolders()> projectRoots;

    // MDIfrmMain.ABMain: the status band, the popups popEdit and popFile, the edit tools and
    // the bands barLeft and barBottom that the editor drives.
    QPointer<ui::CommandBars> mainBars;
    // Whether a main-window command has an action yet; the editor enables the edit tools on the
    // sheet tabs only where it says so. Unset: every command has one.
    std::function<bool(const QString& key)> commandAvailable;
    // cMRU.Add and cMRU.Update on the main window's recent files: a file saved under a new name.
    std::function<void(const QString& filePath)> addRecentFile;
    // MDIfrmMain.ShowBandOfChildForm, CloseToolForm and OpenToolForm.
    std::function<void(int slot)> showBandOfChildForm;
    std::function<void()> closeToolForm;
    std::function<void()> openToolForm;

    // The default instance of a window of another subsystem by its class name (the guides
    // "frmBillGuide", "frmDeGuide", "frmZCGuide", the finder "frmEdit_ZCFind"), nullptr when it
    // is not loaded or not registered. Unset: no such window is loaded.
    std::function<QWidget*(const QString& className)> loadedWindow;
    // The windows of other subsystems the tab bars' commands show, by class name (the catalog of
    // windows). hasWindow: whether one is registered (a command needing a window that is not is
    // disabled). showWindow: sets the properties (by name, as the window declares them) and shows
    // it, modally (returns when it is closed; nullptr) or beside the editor (returns it).
    // loadWindow: the default instance, loaded and not shown (the norm finder, hosted in a band).
    // Unset: no window is registered.
    std::function<bool(const QString& className)> hasWindow;
    std::function<QWidget*(const QString& className, bool modal, QWidget* owner, const QVariantMap& properties)>
        showWindow;
    std::function<QWidget*(const QString& className)> loadWindow;
    // The project manager's list follows a unit work whose file moved or was renamed from its
    // information grid (old and new path of the unit-work file).
    std::function<void(const QString& oldPath, const QString& newPath)> unitWorkMoved;
    // MDIfrmMain.ShowProgress and AddProgress: the status bar's progress bar in pane miStatusP;
    // hideProgress empties the pane again. Unset: no progress is shown.
    std::function<void(qint32 lMin, qint32 lMax)> showProgress;
    std::function<void()> addProgress;
    std::function<void()> hideProgress;

    // The system's default printer (empty when there is none). Unset: sys::defaultPrinterName().
    std::function<QString()> defaultPrinter;

    // MDIfrmMain.OpenPro: opens a unit-work file in a new editor window (0 opened, 1 refused, 2
    // not opened). Unset: the file is not opened.
    std::function<qint32(const QString& filePath)> openPro;
    // The quantity import frmGetQDGcl: importQuantities puts the rows of a quantity file into the
    // sheet of the editor's tab shown (GetgclFile, then "导入"); false when it failed.
    // showQuantityImport shows the dialog with the file for the user. importedReadyMix tells
    // whether the last import entered ready-mix concrete. Unset: there is no import yet.
    std::function<bool(QWidget* editor, const QString& path)> importQuantities;
    std::function<void(QWidget* editor, const QString& path)> showQuantityImport;
    std::function<bool()> importedReadyMix;
    // The market-price dialog frmEdit_SetSJ, modal, over the editor. Unset: not shown.
    std::function<void(QWidget* editor)> showMarketPrices;

    // The project index file of a pricing mode (1 norm, else bill). Unset: modStart::ProjectIndex.
    std::function<QString(qint32 pricingMode)> projectIndexFile;
    // The project manager's refill after the cost roll-up found no row for its unit work in the
    // index of a mode: the index walked afresh from the project folders (it replaces the file only
    // once complete) and the open list of that mode shown from it. Unset: the index stays as it is.
    std::function<void(qint32 pricingMode)> rebuildProjectIndex;
    // The cost roll-up has written the row of a unit-work file into the index of a mode: the
    // project manager takes that row over, so that saving its own tree never puts the older row
    // back. Unset: nothing is told.
    std::function<void(qint32 pricingMode, const QString& unitWorkFile)> projectIndexWritten;

    // The clock of the autosave and the pause after its done tip. Unset: the system clock, and a
    // pause that keeps painting the screen but takes no user input.
    std::function<QDateTime()> now;
    std::function<void(int milliseconds)> wait;
};

void setEnvironment(Environment environment);
const Environment& environment();

// ---- conveniences over the environment, with the defaults above ----

db::Connection& mainConnection();
long setting(int id);
int normSystemPosition(long systemCode);
modStart::NormBaseRecord normSystem(int position);
// The roll-up rule of the norm system at a position (its TotalKind: 1 rounds each line's amount
// to cents before it is added, as the library made its prices); 0 for a position outside the table.
// Every price the editor rolls up from lines (a norm, a conversion, a mix) takes it, so that a
// norm at unchanged prices keeps the library's price.
long normSystemTotalKind(int position);
db::Connection* openNormSystem(int position);
ProjectRootFolders projectRoots();
QString projectIndexFile(qint32 pricingMode);
// The setting numbers the editor reads.
inline constexpr int kSettingAutosaveMinutes = 7;
inline constexpr int kSettingRowLevelFees = 12;       // 1: bill items priced by the row-level fee method
inline constexpr int kSettingPercentFromAmounts = 14;  // not 0: percentage rows' base prices from the amounts
inline constexpr int kSettingBackupsKept = 15;
inline constexpr int kSettingAmountFormat = 16;
inline constexpr int kSettingQuantityDecimals = 17;

QDateTime now();
void wait(int milliseconds);
QString defaultPrinter();
ui::CommandBars* mainBars();
// The loaded window of a class (see Environment::loadedWindow), or nullptr.
QWidget* loadedWindow(const QString& className);
// Environment::hasWindow, showWindow and loadWindow; without them: false, nothing shown, nullptr.
bool hasWindow(const QString& className);
QWidget* showWindow(const QString& className, bool modal, QWidget* owner, const QVariantMap& properties = {});
QWidget* loadWindow(const QString& className);

}  // namespace editor
