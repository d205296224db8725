#pragma once
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// How the e-bid tender imports (Rizhao and Jinan) lay a tender's bills and measure items into the
// open unit work's sub-item and measure sheets: each item one bold row at level 0 with its code,
// its name joined with the item characteristics, unit and quantity, linked to the bill library's
// or measure-item table's record of its code.
namespace ebid {

// The name of a sheet row: the name, and the item characteristics on the lines under it (an
// empty text: the name alone; one beginning with a line break follows the name at once).
QString joinedName(const QString& name, const QString& characteristics);

// One record of a tender's bill or measure table, its name already joined with the
// characteristics. A record without a code is listed but not written.
struct TenderRow {
    QString code;
    QString name;
    QString unit;
    double quantity = 0;
};

// The library records the rows are linked to, in the tables of the unit work's own bill edition
// (Bill_2 and csf_2 for a 2013 unit work): bills by their first nine characters, measure items by
// their first seven (nine in the 2013 table, whose codes are nine characters long). The commands
// are prepared once; each code is looked up once a run (the many bills of one library item share
// its answer); the first record found is used.
class LibraryLookup {
public:
    LibraryLookup(db::Connection& library, long billSpec);
    std::optional<qint64> bill(const QString& code);
    struct Measure {
        qint64 id = 0;
        QString type;
        QString system;
    };
    std::optional<Measure> measure(const QString& code);
    QString billTable() const { return m_bill; }
    QString measureTable() const { return m_measure; }

    // While one lives, the lookups read the library under one read transaction (deferred: it locks
    // nothing before the first read), not one for each query.
    class Reading {
    public:
        explicit Reading(LibraryLookup& lookup);
        ~Reading();
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

    private:
        db::Connection* m_library = nullptr;
        int m_level = 0;
    };

private:
    db::Connection& m_library;
    QString m_bill;
    QString m_measure;
    QString m_billQuery;
    QString m_measureQuery;
    int m_measurePrefix;
    QHash<QString, std::optional<qint64>> m_bills;
    QHash<QString, std::optional<Measure>> m_measures;
};

// Replaces a sheet's rows (2 sub-items, 3 measures) with the records: the sheet cut to its header
// row, then given the records + 30 rows at once (every record, coded or not), every row under the
// header an outline node at level 0; the coded records written from row 1 on without gaps, each
// bold over every column, with row kind 0 and level 0 and, when the library knows its code, the
// record's ID (a measure row also its system, type and row data). Quantities are written in
// `quantityFormat` (modFuction::FormatNumber), or as general numbers when it is empty. Database
// errors of the lookups reach the caller.
void writeTenderRows(grid::GridModel& sheet, const QList<TenderRow>& records, bool measures, LibraryLookup& lookup,
                     const QString& quantityFormat = QString());

}  // namespace ebid
