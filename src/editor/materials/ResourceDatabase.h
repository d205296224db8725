#pragma once
#include "editor/materials/ProvisionalAnalysis.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// The writer of a unit work's resource database GCCJ.mdb during one resource analysis.
//
// The new database is built beside the old one, from a copy of the template, inside one
// transaction, and replaces the old file only when it is complete (DMCJ and ZCB filled, CJHZ
// made): a run that fails on the way leaves the unit work's previous database as it was, and
// the next successful run replaces it.
//
// A large unit work gives a million DMCJ records. They are written in blocks of many rows per
// INSERT, in the order they come, so their IDs are those of one INSERT per record. The summary
// CJHZ is summed while they are written rather than by sorting them all again at the end: the
// table is made by the summary statement itself (so it has the statement's fields and types),
// and receives one record per group in the order of the statement's GROUP BY.
namespace db {
class Connection;
class RowWriter;
class Transaction;
}

namespace materials {

// One main-material row of a sheet, as ZCB keeps it.
struct MainMaterialRow {
    QString zcCode;    // sheet column 3
    long zcId = 0;     // column 47
    QString name;      // column 4
    QString unit;      // column 5
    double price = 0;  // column 10
    double basePrice = 0;  // column 29
    double quantity = 0;   // column 8
    long qflx = 0;     // the row's norm-system position
    long row = 0;      // the sheet row
};

// One part (labour, material or machines) of a supplementary item (补-n) of a sheet: its own price
// per unit of the item, as the item gives it, since no norm database holds its resources. Kept in
// the table BCB of GCCJ.mdb, which the materials tab lists beside the resources.
struct SupplementaryPart {
    QString code;        // sheet column 3 ("补-1")
    QString name;        // column 4
    QString unit;        // column 5
    QString kind;        // CJKind: "AA" labour, "AD" machines, empty for materials
    double price = 0;      // columns 11, 12, 13
    double basePrice = 0;  // columns 30, 31, 32
    double quantity = 0;   // column 8
    long bak1 = 0;       // the row's fee class (norm mode) or norm-system position (bill mode)
    long qflx = 0;       // the row's norm-system position, 0 when none
    long row = 0;        // the sheet row
    int tabXH = 2;       // 2 sub-item sheet, 3 measures
};
inline const QString kSupplementaryTable = QStringLiteral("BCB");

// The Code of a ZCB record: the number after the first "-" of the code when that "-" is not the
// code's first character; 0 otherwise.
long mainMaterialNumber(const QString& zcCode);

class ResourceDatabase {
public:
    // target: <work folder>/GCCJ.mdb; templatePath: UserData/GCCJ.mdb.
    ResourceDatabase(QString target, QString templatePath, QString password);
    ~ResourceDatabase();  // abandons an unfinished build
    ResourceDatabase(const ResourceDatabase&) = delete;
    ResourceDatabase& operator=(const ResourceDatabase&) = delete;

    // Copies the template beside the target and opens it. Throws AppError (a missing template,
    // a folder that cannot be written) or db::Error (the copy cannot be opened).
    void begin();

    // One DMCJ record. Every call adds a record, also for a quantity of 0.
    void addDMCJ(long cjid, long sysCode, double number, long qflx, long dmxh, long hsCode, long bak1, int tabXH);
    // The Number of every DMCJ record of the resource written so far, summed (all norm systems,
    // all sheets); nullopt when no record of it has been written.
    std::optional<double> analysedTotal(long cjid) const;

    // A main-material row: added to the record of the first row with the same ID, name and unit
    // price (its quantity summed), or kept as a new record in the order of first appearance.
    void addZCB(const MainMaterialRow& row);
    // A supplementary item's part, one record each, in the order they come.
    void addSupplementary(const SupplementaryPart& part);

    // Writes ZCB, makes CJHZ from DMCJ, commits, closes and puts the new database in the
    // target's place. Throws on failure; the target is then untouched.
    void finish();
    // Drops the unfinished database; the target stays as it was.
    void abandon();

    const QString& buildPath() const { return m_buildPath; }

private:
    // A group of CJHZ: resource, system code, temporary-material number, norm system, fee class
    // (Kind is never written, so it is Null in every group).
    struct GroupKey {
        long cjid, sysCode, hsCode, qflx, bak1;
        bool operator==(const GroupKey&) const = default;
    };
    struct GroupHash {
        size_t operator()(const GroupKey& k) const noexcept;
    };
    void flushRecords();
    void writeSummary();

    struct ZCBKey {
        long zcId;
        QString name;
        double price;
        bool operator==(const ZCBKey& o) const { return zcId == o.zcId && price == o.price && name == o.name; }
    };
    friend size_t qHash(const ZCBKey& key, size_t seed) noexcept;

    QString m_target;
    QString m_template;
    QString m_password;
    QString m_buildPath;
    std::unique_ptr<db::Connection> m_conn;
    std::unique_ptr<db::Transaction> m_transaction;
    std::unique_ptr<db::RowWriter> m_records;  // DMCJ
    bool m_handOver = false;                    // the database holds only the records written
    std::vector<AnalysedRecord> m_written;      // what was written into DMCJ, when handed over
    std::unordered_map<GroupKey, double, GroupHash> m_groups;
    std::unordered_map<long, double> m_totals;
    std::vector<MainMaterialRow> m_mainMaterials;
    QHash<ZCBKey, size_t> m_mainMaterialIndex;
    std::vector<SupplementaryPart> m_supplementary;
};

}  // namespace materials
