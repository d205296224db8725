/*
 * Reads the norm-system databases lazily and keeps every result in memory for as long as the set
 * lives. NormSystemSet turns a position into a NormSystemData, opening the database through the
 * functions of NormSystemAccess and remembering the outcome, good or bad. Each connection gets one
 * transaction when it is first used, and the destructor ends it. The connections are borrowed
 * pointers, so they have to outlive the set.
 */
#include "editor/materials/NormSystemCache.h"

#include "editor/sheets/EditorEnvironment.h"
#include "foundation/AppError.h"
#include "platform/db/Connection.h"
#include "startup/NormBase.h"

#include <algorithm>

namespace materials {

NormSystemData::NormSystemData(db::Connection& connection) : m_connection(connection) {}

const ResourceInfo* NormSystemData::resource(long id)
{
    // The flag, not the size of the map, tells whether the table was read, so an empty D_CJ is not
    // queried again. The rows are gathered in a local map and moved in after the last one; a read
    // error therefore leaves the flag false and the next call starts afresh.
    if (!m_resourcesLoaded) {
        QHash<long, ResourceInfo> all;
        for (db::Recordset rs = m_connection.query(QStringLiteral("select ID, SysCode, Kind from D_CJ")); !rs.eof();
             rs.moveNext())
            all.insert(static_cast<long>(rs.integer(0)), ResourceInfo{static_cast<long>(rs.integer(1)), rs.text(2)});
        m_resources = std::move(all);
        m_resourcesLoaded = true;
    }
    const auto it = m_resources.constFind(id);
    return it == m_resources.constEnd() ? nullptr : &it.value();
}

const std::vector<ConsumptionLine>& NormSystemData::consumption(long dmid)
{
    // A norm without consumption lines is stored as an empty vector, so it too is queried only
    // once.
    auto it = m_consumption.find(dmid);
    if (it != m_consumption.end())
        return it.value();
    std::vector<ConsumptionLine> lines;
    for (db::Recordset rs = m_connection.query(
             QStringLiteral("select MateID, MateType, Number from D_DS where DMID=?"), {qlonglong(dmid)});
         !rs.eof(); rs.moveNext())
        lines.push_back({static_cast<long>(rs.integer(0)), static_cast<long>(rs.integer(1)), rs.number(2)});
    return m_consumption.insert(dmid, std::move(lines)).value();
}

const std::vector<Component>& NormSystemData::components(QHash<long, std::vector<Component>>& cache,
                                                         const char* table, long id)
{
    auto it = cache.find(id);
    if (it != cache.end())
        return it.value();
    std::vector<Component> parts;
    // A table name cannot be bound as a parameter, so it is put into the text; it comes from the
    // two literals of the callers below. The ID is bound.
    for (db::Recordset rs = m_connection.query(
             QStringLiteral("select MateID, Number from %1 where MixMateID=?").arg(QLatin1String(table)), {qlonglong(id)});
         !rs.eof(); rs.moveNext())
        parts.push_back({static_cast<long>(rs.integer(0)), rs.number(1)});
    return cache.insert(id, std::move(parts)).value();
}

const std::vector<Component>& NormSystemData::mixComponents(long mixId)
{
    // Mixes and machine shifts are looked up in different tables, so each has its own cache and
    // equal IDs cannot collide.
    return components(m_mixes, "D_CJPB", mixId);
}

const std::vector<Component>& NormSystemData::machineComponents(long machineId)
{
    return components(m_machines, "D_CJJX", machineId);
}

std::optional<CompositeDefinition> NormSystemData::composite(long compositeId)
{
    auto it = m_composites.find(compositeId);
    if (it != m_composites.end())
        return it.value();
    // An absent record is cached as nullopt, which keeps "asked and not found" apart from "not
    // asked yet".
    std::optional<CompositeDefinition> def;
    db::Recordset rs = m_connection.query(
        QStringLiteral("select DMID, UnitBase from D_FHCJ where FHMateID=?"), {qlonglong(compositeId)});
    if (!rs.eof())
        def = CompositeDefinition{static_cast<long>(rs.integer(0)), rs.number(1)};
    rs.close();
    m_composites.insert(compositeId, def);
    return def;
}

const std::vector<SteelTableEntry>& NormSystemData::steelTable()
{
    // The outer optional marks whether the table was read; an empty table still sets it.
    if (!m_steel) {
        std::vector<SteelTableEntry> entries;
        for (db::Recordset rs = m_connection.query(QStringLiteral("select HMID, MateID1, MateID2, Base from D_SteelB"));
             !rs.eof(); rs.moveNext())
            entries.push_back({static_cast<long>(rs.integer(0)), static_cast<long>(rs.integer(1)),
                               static_cast<long>(rs.integer(2)), rs.number(3)});
        m_steel = std::move(entries);
    }
    return *m_steel;
}

NormSystemAccess NormSystemAccess::program()
{
    NormSystemAccess a;
    a.position = [](long systemCode) { return editor::normSystemPosition(systemCode); };
    a.open = [](int position) { return editor::openNormSystem(position); };
    a.jx = [](int position) -> long {
        // The table counts from 1, so position 0, the answer for an unknown system code, gives JX
        // 0 here.
        if (position < 1 || position > modStart::NormBaseInfo.count())
            return 0;
        return modStart::NormBaseInfo[position].JX;
    };
    a.totalKind = [](int position) { return editor::normSystemTotalKind(position); };
    return a;
}

NormSystemSet::NormSystemSet(NormSystemAccess access) : m_access(std::move(access)) {}

NormSystemSet::~NormSystemSet()
{
    // Nothing may leave a destructor, so a failed commit falls back to a rollback whose own
    // failure is swallowed. The level check passes over a connection that was closed or whose
    // transaction has already ended.
    for (auto it = m_held.rbegin(); it != m_held.rend(); ++it) {
        db::Connection& c = **it;
        try {
            if (c.isOpen() && c.transactionLevel() > 0)
                c.commit();
        } catch (...) {
            try {
                c.rollback();
            } catch (...) {
            }
        }
    }
}

int NormSystemSet::position(long systemCode) const
{
    return m_access.position ? m_access.position(systemCode) : 0;
}

long NormSystemSet::jx(int position) const
{
    return m_access.jx ? m_access.jx(position) : 0;
}

long NormSystemSet::totalKind(int position) const
{
    return m_access.totalKind ? m_access.totalKind(position) : 0;
}

NormSystemData* NormSystemSet::data(int position, QString* error)
{
    Entry& e = m_entries[position];
    if (!e.tried) {
        // Set before the attempt, so that a throwing open counts as tried and later calls return
        // the stored error.
        e.tried = true;
        try {
            db::Connection* c = m_access.open ? m_access.open(position) : nullptr;
            if (!c || !c->isOpen())
                throw AppError(0, QStringLiteral("ResourceAnalysis"), QStringLiteral("对象关闭时，不允许操作。"));
            // The walk only reads the norm system: one read transaction for the whole run, not
            // one for every query. Deferred, it locks nothing before the first read.
            if (std::find(m_held.begin(), m_held.end(), c) == m_held.end()) {
                // Two positions may share a connection; the search in m_held keeps a second
                // transaction from being begun on it.
                c->beginTransaction();
                m_held.push_back(c);
            }
            e.data = std::make_unique<NormSystemData>(*c);
        } catch (const std::exception& ex) {
            e.error = errorDescription(ex);
        }
    }
    // The caller's text is written only on failure; on success it keeps what it held.
    if (!e.data && error)
        *error = e.error;
    return e.data.get();
}

}  // namespace materials
