#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>
#include <vector>

#include "summary/preview/PreviewBuild.h"

namespace db {
class Recordset;
}

// The frame the three multi-unit report builders share: the dispatch on the report's code, the
// skeleton of a table over the chosen unit works (one query, name rows at each new unit work,
// one row per record, a total row where the next record belongs to another work), the serial
// numbers of column 0, the sums of shown amounts and the exits.
namespace summary::reports {

// The message of a table whose project-wide form is not built yet; the preview stays as it was.
extern const QString kTableNotBuilt;

// Thrown by the dispatch for such a table: the window tells it and keeps its preview.
class TableNotBuilt : public std::runtime_error {
public:
    explicit TableNotBuilt(const QString& code) : std::runtime_error(code.toStdString()), m_code(code) {}
    const QString& code() const { return m_code; }

private:
    QString m_code;
};

// How a section ended: with records (the grid is finished, with the column types when given),
// or with none (no rows at all, nothing finished).
struct SectionEnd {
    bool emptyResult = false;
    QString columnTypes;
};
using Section = std::function<SectionEnd(PreviewBuild& build, const ReportInputs& inputs)>;

// One row of a builder's dispatch table: the codes it serves (compared exactly) and what runs.
enum class Entry {
    Table,     // the section builds the table
    NotBuilt,  // a table of its own whose project-wide form comes later
    None,      // the builder has no such table: an empty grid
};
struct DispatchEntry {
    QStringList codes;
    Entry kind = Entry::None;
    Section section;
    // Codes served by a rule rather than listed ("FY_" and a sheet number).
    std::function<bool(const QString& code)> rule = {};
};
using DispatchTable = std::vector<DispatchEntry>;

// The entry that serves a code: the first whose codes hold it exactly or whose rule takes it;
// nullptr for none.
const DispatchEntry* findEntry(const DispatchTable& table, const QString& code);

// A whole build: the build started afresh, the entry of the code run, the common exit (column
// types, the spare row removed, the grid finished) or the empty-result exit (no rows). A code
// without an entry or with Entry::None gives an empty grid and no message; Entry::NotBuilt
// throws TableNotBuilt before anything is built. Failures are thrown on: the grid keeps the rows
// written so far and its spare row, unfinished.
void runReport(PreviewBuild& build, const ReportInputs& inputs, const DispatchTable& table);

// The serial numbers of column 0. The counter starts at 1 and is 32-bit: one more than its
// largest value is an overflow (a failure of the build), never a wrapped number.
enum class SerialRule {
    None,
    // With 连续编排序号 on, the counter on rows whose own code is not empty, running on over the
    // whole report; off, the row's own code.
    CounterOrOwnCode,
    // Every row the counter; back to 1 at each new unit work unless 连续编排序号 is on.
    RestartPerWork,
    // With 连续编排序号 on, the counter on every row, never restarting; off, the row's own code
    // without its leading letter (G1.2 shows 1.2), the counter still advancing unseen.
    CounterOrOwnCodeTail,
};
class SerialNumbers {
public:
    SerialNumbers(SerialRule rule, bool continuous, qint32 first = 1) : m_rule(rule), m_continuous(continuous), m_counter(first) {}
    void newWork();
    // Column 0 of a row whose own code or number text is `own`.
    QString next(const QString& own);

private:
    QString take();
    SerialRule m_rule;
    bool m_continuous;
    qint32 m_counter = 1;
};

// An amount as its row shows it, read back as a number: a blank cell is 0.
double shownNumber(const QString& text);
// A total with the pattern "0.00" ("0.00" for nothing).
QString moneyText(double value);
// A total as a plain number: 15 digits at most, no trailing zeros (1234.5; 0).
QString plainText(double value);

// The skeleton of a table: the query, then per record name rows at a new unit work, the
// section's cells, the row style; after a record whose next record is of another unit work (or
// none), the total row where the section has one. The loop runs to the recordset's end.
struct Walk {
    QString sql;
    QVariantList params;
    QString keyField;  // the unit-work key: dtTreeID or TreeID
    int nameColumn = 1;
    std::function<void(const db::Recordset& rs)> atNewWork;           // resets
    std::function<void(const db::Recordset& rs, int row)> writeCells;  // into the write row
    std::function<void(int row)> writeTotal;                          // the work's total row, or none
    QString columnTypes;
};
SectionEnd walk(PreviewBuild& build, const Walk& w);

// The query of a section: select & from & "WHERE " & filter & tail, the tail right after the
// filter's closing parenthesis.
QString sectionSql(const QString& select, const QString& from, const QString& filter, const QString& tail);

// The formats of field cells.
enum class Format {
    Text,          // the stored text; empty for 0
    Stored,        // the stored value as text, 0 included
    Money,         // "0.00"; empty for 0
    MoneyZero,     // "0.00", 0 shown as 0.00
    ShortRate,     // at most two decimals, "0.##"; empty for 0
    LongQuantity,  // at most three decimals, "0.###"; empty for 0
    Quantity,      // two or three decimals, "0.00#"; empty for 0
    QuantityZero,  // "0.00#", 0 shown as 0.00
    ThreeZero,     // "0.000", 0 shown
    Three,         // "0.000"; empty for 0
    Content,       // at most four decimals, "0.####"; empty for 0
    Percent,       // a fee sheet's rate followed by "%": two decimals, more as the rate has them
                   // (0.105 shows as 0.105%, 2 as 2.00%); empty for 0
    RatePercent,   // ShortRate followed by "%"; empty for 0
    FeeRate,       // a fee sheet's rate with the decimals it has, none added (0.105, 3.7); empty for 0
};
QString formatted(const QVariant& value, Format format);

}  // namespace summary::reports
