#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "platform/db/Connection.h"

// The norm systems and regions of BillMain.mdb as the norm library manager sees them, without
// a window: the System registry in Code order, a system addressed by its 1-based position, the
// region tables, the current region, and the switches between systems and regions.
namespace normlib {

// One System row as the manager keeps it.
struct SystemRecord {
    QString name;
    QString systemCode;
    int totalKind = 0;
    qint32 mixMateStart = 0;
    int maxChartCode = 0;
    double manPrice = 0;
    int zc = 0;
    int zcPrice = 0;
    int pbhs = 0;
    int fhcj = 0;
    QString baseCore;
    int coreKind = 0;
    int jx = 0;
    int jf = 0;
    int listed = 1;
    QString databasePath;  // the data folder's DBName
    QString dqTabe;
    QString codeName;
    qint32 deIndex = 0;
    int chartCode = 0;
    int sb = 0;     // the system has an equipment list
    int code2 = 0;  // its resources carry a second (lower-volume) norm code
    int xhl = 0;    // the kind of its price files
};

// Position p is SystemList[p - 1].
using SystemList = QList<SystemRecord>;

// "SELECT * FROM System Order BY Code" into the list, every system listed. Throws on a failed read.
SystemList LoadSystemList(db::Connection& billMain, const QString& dataFolder);

// The position of the system whose DEIndex is the number; 0 when none has it.
int PositionOfDEIndex(const SystemList& list, qint32 deIndex);

// The name of a system's region table: "S_" and a plain name ("S_DQ", "S_TDQ"). Anything else
// that data may hold is refused with AppError before it names a table.
QString RegionTableName(const QString& dqTabe);

// The region of a system's switch by its position: "Z" for positions 6 to 10, "Z8" otherwise.
QString SwitchRegionOfPosition(int position);

// One row of a region table: the manager's current region.
struct RegionRecord {
    QString coreCode;
    QString coreName;
    QString baseCode;
    QString baseName;
    QString baseDJCode;
    QString djCode;
    qint32 dqKind = 0;
    QString orderCodeTX;
};

// The row of the region table whose CoreCode is the code (exact); none when the table has no
// such row. Throws for a bad table name or a failed query.
std::optional<RegionRecord> LookUpCore(db::Connection& billMain, const QString& regionTable, const QString& code);

// The current region's record under the name the region switch gives it: one function.
inline std::optional<RegionRecord> LoadCoreInfo(db::Connection& billMain, const QString& regionTable, const QString& code)
{
    return LookUpCore(billMain, regionTable, code);
}

// The first table a system's database lacks for showing a region: its norms (D_DM) or the
// region's norm prices (D_DMDJ + DJCode); empty when both are there. A bad suffix throws.
QString MissingNormTable(db::Connection& norm, const RegionRecord& region);

// The region a system opens on when it is asked for `wanted`: that region when its region table
// holds it, else the system's BaseCore, else the table's first region by OrderCodeTX. Throws when
// the table has no region at all or cannot be read.
RegionRecord ChooseRegion(db::Connection& billMain, const SystemRecord& system, const QString& wanted);

// The manager's state: the registry, the current system with its open database and the current
// region. A switch that fails leaves the previous system and region as they were and usable.
class NormManager {
public:
    NormManager(db::Connection& billMain, QString dataFolder, QString password);

    // Reads the registry and opens on the system whose DEIndex is `deIndex` (the system of
    // DEIndex 1, then the first, when none has it) and on `region` (the system's BaseCore when
    // empty; a region its table lacks falls back as ChooseRegion does). False with `error` set when the registry cannot be read or the chosen
    // system cannot be opened; true with no current system for an empty registry.
    bool load(qint32 deIndex, const QString& region, QString* error = nullptr);

    const SystemList& systems() const { return m_systems; }
    int position() const { return m_position; }  // 0: no system
    const SystemRecord* current() const;
    const RegionRecord& region() const { return m_region; }
    db::Connection& normConnection() { return m_norm; }
    db::Connection& billMain() { return m_billMain; }

    // The side band's system choice: a position different from the current one switches.
    bool setSystemSysCode(int position, QString* error = nullptr);
    // The system switch from `oldPosition` to `newPosition`: the new database opened, the region
    // of its position (with the fallback) looked up and its tables checked, then the old database
    // closed. On failure nothing changes and `error` names what failed.
    bool changeSystem(int oldPosition, int newPosition, QString* error = nullptr);
    // The side band's region choice: a code different from the current one (exact) switches.
    // A code the region table lacks, or a region whose price table the database lacks, is refused
    // and changes nothing.
    bool setCoreCode(const QString& code, QString* error = nullptr);

    // Called after every successful switch, so the list is refilled with the prices shown.
    std::function<void()> onSystemChanged;
    std::function<void()> onRegionChanged;

    // Closes the current system's database.
    void unload();

private:
    db::Connection& m_billMain;
    QString m_dataFolder;
    QString m_password;
    SystemList m_systems;
    int m_position = 0;
    RegionRecord m_region;
    db::Connection m_norm;
};

}  // namespace normlib
