#pragma once
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// What the resource analysis reads of the norm systems' databases, each table read once per
// run: the resource table whole on first use, and the consumption lines of a norm, the
// components of a mix or machine shift and the definition of a composite material the first
// time each is asked for. The databases do not change during a run, so later asks are answered
// from memory.
namespace db {
class Connection;
}

namespace materials {

// A resource of D_CJ as the analysis needs it.
struct ResourceInfo {
    long sysCode = 0;
    QString kind;  // empty when the field is Null
};

// One line of D_DS, in table order.
struct ConsumptionLine {
    long mateId = 0;
    long mateType = 0;
    double number = 0;
};

// One component of a mix (D_CJPB) or a machine shift (D_CJJX), in table order.
struct Component {
    long mateId = 0;
    double number = 0;
};

// The first D_FHCJ record of a composite material.
struct CompositeDefinition {
    long dmid = 0;
    double unitBase = 0;
};

// One record of the rebar table D_SteelB, in table order.
struct SteelTableEntry {
    long hmid = 0;
    long mateId1 = 0;
    long mateId2 = 0;
    double base = 0;
};

// The cached tables of one norm-system database. Reading errors (db::Error) reach the caller.
class NormSystemData {
public:
    explicit NormSystemData(db::Connection& connection);

    // The resource of an ID, or nullptr when D_CJ has none.
    const ResourceInfo* resource(long id);
    const std::vector<ConsumptionLine>& consumption(long dmid);
    const std::vector<Component>& mixComponents(long mixId);
    const std::vector<Component>& machineComponents(long machineId);
    // nullopt when D_FHCJ has no record of the composite.
    std::optional<CompositeDefinition> composite(long compositeId);
    const std::vector<SteelTableEntry>& steelTable();

private:
    const std::vector<Component>& components(QHash<long, std::vector<Component>>& cache, const char* table, long id);

    db::Connection& m_connection;
    bool m_resourcesLoaded = false;
    QHash<long, ResourceInfo> m_resources;
    QHash<long, std::vector<ConsumptionLine>> m_consumption;
    QHash<long, std::vector<Component>> m_mixes;
    QHash<long, std::vector<Component>> m_machines;
    QHash<long, std::optional<CompositeDefinition>> m_composites;
    std::optional<std::vector<SteelTableEntry>> m_steel;
};

// The norm systems of the program as the analysis reaches them.
struct NormSystemAccess {
    // The 1-based position of the system with that SystemCode in the norm-system table; 0 when
    // there is none.
    std::function<int(long systemCode)> position;
    // The connection of the system at a position, opened on first use; throws (AppError,
    // db::Error) when the position is outside the table or the database cannot be opened.
    std::function<db::Connection*(int position)> open;
    // The JX value of the system at a position (1: its machine shifts may be decomposed).
    std::function<long(int position)> jx;
    // The TotalKind of the system at a position (1: a roll-up rounds each line to cents first).
    std::function<long(int position)> totalKind;

    // The program's own: the editor's environment and the norm-system table of start-up.
    static NormSystemAccess program();
};

// The systems one run uses: each opened at most once; a database that cannot be opened is
// tried once and its failure remembered for the rest of the run.
class NormSystemSet {
public:
    explicit NormSystemSet(NormSystemAccess access);
    ~NormSystemSet();

    int position(long systemCode) const;
    long jx(int position) const;
    long totalKind(int position) const;
    // The data of a position, or nullptr with the reason in error when its database cannot be
    // opened (the same reason every time it is asked again).
    NormSystemData* data(int position, QString* error);

private:
    struct Entry {
        std::unique_ptr<NormSystemData> data;
        QString error;
        bool tried = false;
    };
    NormSystemAccess m_access;
    std::unordered_map<int, Entry> m_entries;
    std::vector<db::Connection*> m_held;  // read under one transaction while the set lives
};

}  // namespace materials
