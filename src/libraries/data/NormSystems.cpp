/*
 * Reads the norm systems and their regions from the BillMain database and keeps one system open
 * with one current region. Table names taken from data pass through RegionTableName or
 * modSQL::PriceTable before they enter SQL text, because a table name cannot be a bound parameter.
 * NormManager ties the free functions together: load fills the list and opens a system, then
 * changeSystem and setCoreCode replace parts of that state. Both switches do the steps that can
 * fail on local values and assign the members last. The manager's bool methods turn standard
 * exceptions from those steps into an error text.
 */
#include "libraries/data/NormSystems.h"

#include <QDir>

#include "foundation/AppError.h"
#include "foundation/modSQL.h"
#include "platform/db/Recordset.h"

namespace normlib {

namespace {

constexpr long kInvalidArgument = 5;

// A column the table lacks and a null both read as empty text, so a table without some of the
// columns still loads.
QString textOf(const db::Recordset& rs, const char* name)
{
    const int i = rs.fieldIndex(QString::fromLatin1(name));
    return i < 0 || rs.isNull(i) ? QString() : rs.text(i);
}

// A missing column and a null both read as 0; a caller cannot tell them from a stored 0.
long long integerOf(const db::Recordset& rs, const char* name)
{
    const int i = rs.fieldIndex(QString::fromLatin1(name));
    return i < 0 || rs.isNull(i) ? 0 : rs.integer(i);
}

double numberOf(const db::Recordset& rs, const char* name)
{
    const int i = rs.fieldIndex(QString::fromLatin1(name));
    return i < 0 || rs.isNull(i) ? 0.0 : rs.number(i);
}

// Reads the row the record set stands on, so callers test eof() first.
RegionRecord regionOf(const db::Recordset& rs)
{
    RegionRecord r;
    r.coreCode = textOf(rs, "CoreCode");
    r.coreName = textOf(rs, "CoreName");
    r.baseCode = textOf(rs, "BaseCode");
    r.baseName = textOf(rs, "BaseName");
    r.baseDJCode = textOf(rs, "BaseDJCode");
    r.djCode = textOf(rs, "DJCode");
    r.dqKind = static_cast<qint32>(integerOf(rs, "DQKind"));
    r.orderCodeTX = textOf(rs, "OrderCodeTX");
    return r;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

}  // namespace

// The Code order fixes the positions: the row read third is position 3 until the next load.
SystemList LoadSystemList(db::Connection& billMain, const QString& dataFolder)
{
    SystemList list;
    db::Recordset rs = billMain.query(QStringLiteral("SELECT * FROM System Order BY Code"));
    for (; !rs.eof(); rs.moveNext()) {
        SystemRecord s;
        s.manPrice = numberOf(rs, "ManPrice");
        s.maxChartCode = static_cast<int>(integerOf(rs, "MaxChartCode"));
        s.fhcj = static_cast<int>(integerOf(rs, "FHCJ"));
        s.coreKind = static_cast<int>(integerOf(rs, "CoreKind"));
        s.pbhs = static_cast<int>(integerOf(rs, "PBHS"));
        s.totalKind = static_cast<int>(integerOf(rs, "TotalKind"));
        s.zc = static_cast<int>(integerOf(rs, "ZC"));
        s.zcPrice = static_cast<int>(integerOf(rs, "ZCPrice"));
        s.jx = static_cast<int>(integerOf(rs, "JX"));
        s.jf = static_cast<int>(integerOf(rs, "JF"));
        s.chartCode = static_cast<int>(integerOf(rs, "ChartCode"));
        s.sb = static_cast<int>(integerOf(rs, "SB"));
        s.code2 = static_cast<int>(integerOf(rs, "Code2"));
        s.xhl = static_cast<int>(integerOf(rs, "XHL"));
        s.mixMateStart = static_cast<qint32>(integerOf(rs, "MixMateStart"));
        s.deIndex = static_cast<qint32>(integerOf(rs, "DEIndex"));
        s.baseCore = textOf(rs, "BaseCore");
        s.name = textOf(rs, "Name");
        s.systemCode = textOf(rs, "SystemCode");
        s.dqTabe = textOf(rs, "DQTabe");
        s.codeName = textOf(rs, "CodeName");
        // A refused or empty name leaves databasePath empty. The system still enters the list, so
        // the positions after it do not shift, and load and changeSystem refuse to open it.
        const QString dbName = textOf(rs, "DBName");
        // A DBName is a file of the data folder, never a path elsewhere.
        if (!dbName.isEmpty() && !dbName.contains(u'/') && !dbName.contains(u'\\') && dbName != QStringLiteral("..")
            && dbName != QStringLiteral("."))
            s.databasePath = QDir(dataFolder).filePath(dbName);
        s.listed = 1;
        list.push_back(s);
    }
    return list;
}

// Positions start at 1, which leaves 0 free for "none". When two systems share a DEIndex the first
// in Code order wins.
int PositionOfDEIndex(const SystemList& list, qint32 deIndex)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].deIndex == deIndex)
            return i + 1;
    return 0;
}

// The part after "S_" must not be empty, hence the minimum of 3 characters. "S_DQ" is split into
// "S_" and "DQ", and PriceTable checks the suffix and joins them again.
QString RegionTableName(const QString& dqTabe)
{
    if (!dqTabe.startsWith(QStringLiteral("S_")) || dqTabe.size() < 3)
        throw AppError(kInvalidArgument, QStringLiteral("modSQL"), QStringLiteral("地区表“%1”无效。").arg(dqTabe));
    return modSQL::PriceTable(QStringLiteral("S_"), dqTabe.mid(2));
}

// Gives only the wanted code: 6 and 10 give "Z", 5 and 11 give "Z8". ChooseRegion falls back when
// the region table has no such row.
QString SwitchRegionOfPosition(int position)
{
    return position >= 6 && position <= 10 ? QStringLiteral("Z") : QStringLiteral("Z8");
}

// Only the checked table name is put into the text; the code is bound as a parameter. The first
// row counts if several match.
std::optional<RegionRecord> LookUpCore(db::Connection& billMain, const QString& regionTable, const QString& code)
{
    const QString table = RegionTableName(regionTable);
    db::Recordset rs = billMain.query(QStringLiteral("SELECT * FROM %1 WHERE CoreCode=?").arg(table), {code});
    if (rs.eof())
        return std::nullopt;
    return regionOf(rs);
}

// Falls back only when a row is absent. A failed query or a bad table name throws out of the first
// lookup and does not lead to the next choice.
RegionRecord ChooseRegion(db::Connection& billMain, const SystemRecord& system, const QString& wanted)
{
    if (!wanted.isEmpty())
        if (auto r = LookUpCore(billMain, system.dqTabe, wanted))
            return *r;
    if (!system.baseCore.isEmpty())
        if (auto r = LookUpCore(billMain, system.dqTabe, system.baseCore))
            return *r;
    const QString table = RegionTableName(system.dqTabe);
    db::Recordset rs = billMain.query(QStringLiteral("SELECT * FROM %1 ORDER BY OrderCodeTX").arg(table));
    if (rs.eof())
        throw AppError(kInvalidArgument, QStringLiteral("frmManagerDE"),
                       QStringLiteral("定额体系“%1”的地区表%2没有地区。").arg(system.name, table));
    return regionOf(rs);
}

// The suffix is checked before either table is looked for, so a bad one throws even when D_DM is
// missing too. D_DM is the one reported when both are absent.
QString MissingNormTable(db::Connection& norm, const RegionRecord& region)
{
    const QString prices = modSQL::PriceTable(QStringLiteral("D_DMDJ"), region.djCode);
    for (const QString& table : {QStringLiteral("D_DM"), prices})
        if (!norm.tableExists(table))
            return table;
    return {};
}

// billMain is kept by reference, so that connection must outlive the manager.
NormManager::NormManager(db::Connection& billMain, QString dataFolder, QString password)
    : m_billMain(billMain), m_dataFolder(std::move(dataFolder)), m_password(std::move(password))
{
}

// The pointer leads into m_systems, which load clears: do not keep it across a load.
const SystemRecord* NormManager::current() const
{
    return m_position >= 1 && m_position <= m_systems.size() ? &m_systems[m_position - 1] : nullptr;
}

// Unlike the switches, load drops the old state first, so after a failure there is no current
// system. If only the opening failed, the list stays filled and setSystemSysCode can still open a
// system. Neither callback is called here.
bool NormManager::load(qint32 deIndex, const QString& region, QString* error)
{
    unload();
    m_systems.clear();
    m_position = 0;
    m_region = RegionRecord();
    try {
        m_systems = LoadSystemList(m_billMain, m_dataFolder);
    } catch (const std::exception& e) {
        setError(error, errorDescription(e));
        return false;
    }
    if (m_systems.isEmpty())
        return true;
    // For DEIndex values 3, 1, 5 and a wanted 9, nothing matches, so DEIndex 1 is taken, at
    // position 2. Without a DEIndex 1 it would be position 1.
    int position = PositionOfDEIndex(m_systems, deIndex);
    if (position == 0)
        position = PositionOfDEIndex(m_systems, 1);
    if (position == 0)
        position = 1;
    const SystemRecord& s = m_systems[position - 1];
    try {
        if (s.databasePath.isEmpty())
            throw AppError(kInvalidArgument, QStringLiteral("frmManagerDE"),
                           QStringLiteral("定额体系“%1”没有数据库。").arg(s.name));
        // Region and position are stored only after the database has opened, so a failure leaves
        // position 0 and an empty region.
        RegionRecord r = ChooseRegion(m_billMain, s, region);
        m_norm.open(s.databasePath, m_password);
        m_region = r;
        m_position = position;
    } catch (const std::exception& e) {
        m_norm.close();
        setError(error, errorDescription(e));
        return false;
    }
    return true;
}

// Choosing the current position again succeeds without reopening the database or calling
// onSystemChanged.
bool NormManager::setSystemSysCode(int position, QString* error)
{
    if (position == m_position)
        return true;
    return changeSystem(m_position, position, error);
}

bool NormManager::changeSystem(int oldPosition, int newPosition, QString* error)
{
    if (oldPosition == newPosition)
        return true;
    if (newPosition < 1 || newPosition > m_systems.size()) {
        setError(error, QStringLiteral("没有第%1个定额体系。").arg(newPosition));
        return false;
    }
    const SystemRecord& s = m_systems[newPosition - 1];
    // The new database opens in a local connection while m_norm keeps the old one. Every early
    // return below therefore leaves the old system usable, and the local connection is simply
    // dropped.
    db::Connection opened;
    RegionRecord region;
    try {
        if (s.databasePath.isEmpty())
            throw AppError(kInvalidArgument, QStringLiteral("frmManagerDE"),
                           QStringLiteral("定额体系“%1”没有数据库。").arg(s.name));
        opened.open(s.databasePath, m_password);
        // The region comes from the new position, not from the region shown so far.
        region = ChooseRegion(m_billMain, s, SwitchRegionOfPosition(newPosition));
        const QString missing = MissingNormTable(opened, region);
        if (!missing.isEmpty())
            throw AppError(kInvalidArgument, QStringLiteral("frmManagerDE"),
                           QStringLiteral("定额库中没有数据表%1（地区“%2”）。").arg(missing, region.coreName));
    } catch (const std::exception& e) {
        setError(error, QStringLiteral("未能切换到定额体系“%1”：%2").arg(s.name, errorDescription(e)));
        return false;
    }
    // All checks are done by now. The members are set before the callback runs, so it already sees
    // the new system, region and connection. It runs outside the try block: an exception it throws
    // reaches the caller with the switch already made.
    m_norm.close();
    m_norm = std::move(opened);
    m_position = newPosition;
    m_region = region;
    if (onSystemChanged)
        onSystemChanged();
    return true;
}

bool NormManager::setCoreCode(const QString& code, QString* error)
{
    const SystemRecord* s = current();
    if (!s) {
        setError(error, QStringLiteral("没有打开的定额体系。"));
        return false;
    }
    // An equal code returns before any query, so this call does not reread the region's row.
    if (code == m_region.coreCode)
        return true;
    try {
        std::optional<RegionRecord> r = LookUpCore(m_billMain, s->dqTabe, code);
        if (!r) {
            setError(error, QStringLiteral("地区“%1”不在定额体系“%2”的地区表中。").arg(code, s->name));
            return false;
        }
        // Checked against the open database, since a region change keeps the system and its
        // connection. m_region is assigned only after this check passes.
        const QString missing = MissingNormTable(m_norm, *r);
        if (!missing.isEmpty()) {
            setError(error, QStringLiteral("未能切换到地区“%1”：定额体系“%2”的定额库中没有它的价格表%3。")
                                .arg(r->coreName, s->name, missing));
            return false;
        }
        m_region = *r;
    } catch (const std::exception& e) {
        setError(error, QStringLiteral("未能切换到地区“%1”：%2").arg(code, errorDescription(e)));
        return false;
    }
    if (onRegionChanged)
        onRegionChanged();
    return true;
}

// Closes the connection only. The list, position and region stay, so current() still names the
// system; load resets them itself.
void NormManager::unload()
{
    m_norm.close();
}

}  // namespace normlib
