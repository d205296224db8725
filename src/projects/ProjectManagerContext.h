#pragma once
#include <QString>
#include <QVariantMap>
#include <functional>

#include "storage/PrjWindowInfo.h"

class AdoConnectionClass;
class QWidget;

namespace grid {
class GridModel;
}

// What the project manager takes from start-up and the main window: the program folders, the
// project roots and index files, the main database, the settings and the main window's
// operations. The program takes the first five from start-up's state as it stands at each use
// (FromStartup), so a new data folder setting moves the roots at once; the main window adds its
// operations. Tests fill in their own.
namespace projects {

struct ProjectManagerContext {
    // A context whose folders, main connection, password and settings are read from start-up's
    // state (AppFolders, ProjectRoots, ProjectIndex, MainConn, DatabasePassword, SettingsTable)
    // each time the project manager asks for its context.
    static ProjectManagerContext FromStartup();
    bool fromStartup = false;
    // Refreshes the members above from start-up's state (FromStartup's contexts).
    void readStartupState();

    QString appPath;      // the program folder (AppPath)
    QString sysDataPath;  // <AppPath>/SysData: BillMain.mdb, the norm-system databases

    // ProjectRoots: <data folder>/清单文件 and <data folder>/定额文件, no trailing separator.
    QString billRoot;
    QString normRoot;
    // ProjectIndex: the grid file of each mode's project tree.
    QString billIndex;
    QString normIndex;

    // MainConn: open on BillMain.mdb from start-up to exit.
    AdoConnectionClass* mainConn = nullptr;
    // DatabasePassword: passed when a norm system's database is opened, never shown.
    QString databasePassword;

    // SettingsTable: the value of a setting as text ("" for one that is not there).
    std::function<QString(int id)> setting;

    // MDIfrmMain.OpenPro: opens a unit-work file; 0 opened, 1 refused, 2 not opened.
    std::function<int(const QString& filePath)> openPro;
    // cMRU.Add on the global recent-files list, then cMRU.Update on the main window.
    std::function<void(const QString& filePath)> addRecentFile;
    // frmEdit.Get_msInProInfo on a new unit work's editor window ("1#path" / "0#path"). When
    // not set the text goes to the window's property "Get_msInProInfo".
    std::function<void(QWidget* editor, const QString& text)> handOverQuantityFile;
    // Reads the first worksheet of an Excel workbook into a grid, cells as text in their rows
    // and columns. False with an error text when the file cannot be read.
    std::function<bool(const QString& path, grid::GridModel& grid, QString* error)> loadWorkbook;
    // The windows of the e-bid exports, by class name: whether one is registered, and showing
    // it modally with its properties set (the window catalog). Unset: the tools stay disabled.
    std::function<bool(const QString& name)> hasWindow;
    std::function<void(const QString& name, const QVariantMap& properties)> showModal;

    // The root and the index file of a pricing mode (1 norm mode, any other value bill mode).
    QString root(qint32 pricingMode) const { return pricingMode == kNormPricing ? normRoot : billRoot; }
    QString indexFile(qint32 pricingMode) const { return pricingMode == kNormPricing ? normIndex : billIndex; }

    QString settingText(int id) const { return setting ? setting(id) : QString(); }
    // The setting's leading number; 0 for an empty or missing one.
    long settingNumber(int id) const;
};

// The setting numbers the project manager reads.
inline constexpr int kSettingPricingMode = 1;  // 0 norm mode, else bill mode
inline constexpr int kSettingUnitDisplay = 3;  // 0 基本单位, else 定额单位
inline constexpr int kSettingRegionDQ = 4;     // default region of the S_DQ norm systems
inline constexpr int kSettingRegionTDQ = 5;    // default region of the other norm systems

}  // namespace projects
