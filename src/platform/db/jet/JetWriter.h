#pragma once
#include <QString>
#include <QVariant>
#include <memory>

#include "platform/db/jet/JetTypes.h"

// Writes an Access 2000 (Jet 4) database file: 4096-byte pages, the header page, the catalog
// MSysObjects and the other catalog tables a Jet reader expects (MSysACEs, MSysQueries,
// MSysRelationships, all empty), a table definition per table, usage maps (inline for tables
// whose pages lie close together, by reference pages otherwise), data pages with their row-offset
// tables, and long-value pages for memos that do not fit the row.
//
// What is written and what is not: texts in uncompressed UCS-2 (the column's compression flag is
// off); NULLs in the rows' null masks; an autonumber Long with its next value in the table
// definition; a column's default as its DefaultValue property (MSysObjects.LvProp). No indexes
// (not even on an autonumber field), no relationships, no other properties (captions, formats,
// database properties), no password, no encryption. A Yes/No field has no NULL in Jet: a NULL is
// written as No.
//
// Rows go to the file as their pages fill, so memory stays small whatever the row count. The
// writer writes the path it is given; callers that need an atomic file write a temporary name and
// rename it (ExchangeDb::saveAs does).
namespace db {
struct FieldView;
}

namespace jet {

class Writer {
public:
    Writer();
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Creates the file (throws db::Error naming it when it cannot).
    void open(const QString& path);
    // Starts a table; the rows that follow belong to it until the next table starts. Throws for
    // a duplicate or empty name, no columns, or more than 255 columns.
    void beginTable(const TableDef& table);
    // One row of the current table, a value per column in the table's order; a null QVariant is
    // NULL. Converts numbers, dates and texts to the column's type. Throws db::Error naming the
    // table and the field for a text longer than its field, a number outside its type's range or
    // a value that cannot be converted; the row is then not written.
    void addRow(const QVariant* values, int count);
    // The same from the fields of a working copy's row, as addRow() above writes their values.
    void addRow(const db::FieldView* values, int count);
    // Writes the catalog, the table definitions and usage maps, and closes the file. Nothing
    // valid stands in the file before this returns.
    void finish();
    // Closes the file without finishing it (after a failure); the caller removes it.
    void abandon();

    long long pageCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Days since 1899-12-30 as Jet stores a date: before that day the whole days count back and the
// time of day is added with the same sign (-1.25 is 1899-12-29 06:00).
double jetDateFromParts(long long daysSinceBase, double secondsOfDay);
// The date a text of the working copy names ("yyyy-MM-dd", "yyyy-MM-dd HH:mm[:ss]", "yyyy/M/d",
// optionally with "T"); false when it names none.
bool jetDateFromText(const QString& text, double* value);

}  // namespace jet
