#pragma once
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class AdoConnectionClass;
namespace db {
class Connection;
}

namespace modStart {

// One norm system, one row of table DEIndex of BillMain.mdb.
struct NormBaseRecord {
    long XH = 0;            // its place in the table's order
    QString Name;
    long SystemCode = 0;    // the number unit works, sheet rows and typed codes name it by
    QString DbName;         // its database's file name in SysData
    QString PrintName;
    long ZCWithCode = 0;
    long ZC = 0;            // 1: the system has main materials and their look-ups
    long PBHS = 0;
    long MixmateStart = 0;  // + a mix number = the mix material's SysCode
    QString BaseCore;
    long Kind = 0;          // 1: three-level norm codes (volume-chapter-item)
    long JX = 0;            // 1: machine shifts may be decomposed
    // From the System row of the same number: 1 when each line of a roll-up (a norm's unit price,
    // a mix's price) is rounded to cents before it is added, as the library's prices were made.
    long TotalKind = 0;
};

// The norm-system table loaded at start-up, addressed from 1 in XH order.
class NormBaseTable {
public:
    // Reads "select * from DEIndex order by XH", each system's TotalKind from the System row
    // whose DEIndex is its SystemCode (0 without one); a failing read of DEIndex (db::Error)
    // leaves the table as it was.
    void Load(db::Connection& mainConn);
    void clear() { m_records.clear(); }

    int count() const { return static_cast<int>(m_records.size()); }
    // AppError 9 "下标越界" for a position outside 1..count().
    const NormBaseRecord& operator[](int position) const;
    // The position of the system with that SystemCode, 0 when there is none.
    int positionOfSystemCode(long systemCode) const;

private:
    QList<NormBaseRecord> m_records;
};

// One connection wrapper per norm system, at the same positions as the norm-system table.
class NormBaseConnectionTable {
public:
    NormBaseConnectionTable();
    ~NormBaseConnectionTable();
    NormBaseConnectionTable(const NormBaseConnectionTable&) = delete;
    NormBaseConnectionTable& operator=(const NormBaseConnectionTable&) = delete;

    // The wrapper at a position; an empty entry first gets a new, unopened wrapper. AppError 9
    // for a position outside the norm-system table.
    AdoConnectionClass& operator[](int position);
    // The same wrapper, opened on first use on SysData/<DbName> with the database password
    // (OpenAccess throws AppError when the database cannot be opened). Once open it stays open.
    AdoConnectionClass& Open(int position);
    // Closes and forgets every wrapper.
    void clear();

private:
    std::vector<std::unique_ptr<AdoConnectionClass>> m_connections;
};

extern NormBaseTable NormBaseInfo;
extern NormBaseConnectionTable NormBaseConnections;

}  // namespace modStart

namespace modMDI {

// The position (from 1) in NormBaseInfo of the norm system whose SystemCode is the number; 0 when
// there is none.
inline int GetSystemIndex(long systemNumber) { return modStart::NormBaseInfo.positionOfSystemCode(systemNumber); }

}  // namespace modMDI
