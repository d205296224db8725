/*
 * Turns a RowTable description into grid rows: runRowTable builds the query, wraps the column
 * rules in callbacks and lets walk drive them. The serial counter, the running total and the field
 * indexes live in runRowTable for one run and are shared by those callbacks. For each record the
 * serial number comes first, then the columns in their listed order, then the total, which reads
 * back the cell just written.
 */
#include "summary/reports/RowTable.h"

#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

namespace summary::reports {

const QString kTotalLabel = QStringLiteral("   合     计");

bool everyRow(const db::Recordset&)
{
    return true;
}

namespace {

// The field indexes of a table's columns, found once on the first record.
struct Fields {
    // Runs parallel to the table's columns; kinds that do not read one field of their own hold -1
    // to keep the positions aligned.
    std::vector<int> column;  // per RowColumn
    int serial = -1;
    int rate = -1, strRate = -1, title = -1, code = -1, second = -1;
};

int need(const db::Recordset& rs, const QString& name)
{
    return needField(rs, name);
}

}  // namespace

// Looks a field up by name and insists on it: for a missing one, value() is called only for the
// exception it raises, so callers need not test for -1.
int needField(const db::Recordset& rs, const QString& name)
{
    const int i = rs.fieldIndex(name);
    if (i < 0)
        rs.value(name);  // the database layer's "no such field"
    return i;
}

// Covers the kinds that need no more than the record and one index. FeeLine and SecondAmount give
// an empty text here; runRowTable composes those itself.
QString cellText(const RowColumn& column, const db::Recordset& rs, int field)
{
    switch (column.cell) {
    case RowCell::Field:
        return formatted(rs.value(field), column.format);
    case RowCell::Literal:
        return column.field;
    case RowCell::Computed:
        return formatted(column.value(rs), column.format);
    default:
        return QString();
    }
}

SectionEnd runRowTable(PreviewBuild& build, const ReportInputs& inputs, const RowTable& table)
{
    const bool tender = inputs.stage == 1;
    SerialNumbers serial(table.serial, build.options().SequenceNum);
    double total = 0;
    Fields f;
    // A flag of its own, because a table without columns would leave the index list empty even
    // after the lookup.
    bool resolved = false;
    // Runs on the first record, when the recordset is at hand, and returns at once for later ones.
    const auto resolve = [&](const db::Recordset& rs) {
        if (resolved)
            return;
        for (const RowColumn& c : table.columns) {
            switch (c.cell) {
            case RowCell::Field:
                f.column.push_back(need(rs, c.field));
                break;
            // These indexes are kept once per table, so several columns of this kind would read
            // the same fields.
            case RowCell::FeeLine:
                f.column.push_back(-1);
                f.title = need(rs, QStringLiteral("Title"));
                f.strRate = need(rs, QStringLiteral("strRate"));
                f.rate = need(rs, QStringLiteral("dRate"));
                break;
            case RowCell::SecondAmount:
                f.column.push_back(-1);
                f.code = need(rs, QStringLiteral("Code"));
                f.second = need(rs, QStringLiteral("ZgResult"));
                break;
            case RowCell::Literal:
            case RowCell::Computed:
                f.column.push_back(-1);
                break;
            }
        }
        if (!table.serialField.isEmpty())
            f.serial = need(rs, table.serialField);
        resolved = true;
    };

    Walk w;
    w.sql = sectionSql(table.select, table.from, inputs.filter, table.tail);
    w.params = table.params;
    w.keyField = table.keyField;
    w.nameColumn = table.nameColumn;
    // Walk calls this before the work's first record is written, so neither the total nor a
    // restarting serial carries over from the work before.
    w.atNewWork = [&](const db::Recordset&) {
        serial.newWork();
        total = 0;
    };
    w.writeCells = [&](const db::Recordset& rs, int row) {
        resolve(rs);
        const QString own = f.serial >= 0 ? formatted(rs.value(f.serial), Format::Text) : QString();
        // Rows refused by numbered do not call next(), so they leave no gap in the numbers.
        if (table.serial != SerialRule::None && (!table.numbered || table.numbered(rs)))
            build.setCell(row, 0, serial.next(own));
        for (size_t i = 0; i < table.columns.size(); ++i) {
            const RowColumn& c = table.columns[i];
            // Skipping a column leaves its cell untouched instead of writing an empty text.
            if ((c.blankAtTender && tender) || (c.withOwnCode && own.isEmpty()))
                continue;
            // Looks at the cell already in this row, so the column it depends on must stand
            // earlier in the list.
            if (c.whenShown >= 0 && build.data().text(row, c.whenShown).isEmpty())
                continue;
            QString text;
            switch (c.cell) {
            case RowCell::Field:
                text = formatted(rs.value(f.column[i]), c.format);
                break;
            case RowCell::FeeLine: {
                // Blank for a rate of 0, which drops the whole multiplier: a rate of 3.7 ends the
                // line with ×3.7%, a rate of 0 ends it after strRate.
                const QString rate = formatted(rs.value(f.rate), Format::FeeRate);
                text = formatted(rs.value(f.title), Format::Text) + QStringLiteral("  ") + formatted(rs.value(f.strRate), Format::Text)
                       + (rate.isEmpty() ? QString() : QStringLiteral(" ×") + rate + QLatin1Char('%'));
                break;
            }
            case RowCell::SecondAmount:
                // Without a code the cell is skipped; with one, a zero amount shows as a dash.
                if (formatted(rs.value(f.code), Format::Text).isEmpty())
                    continue;
                text = formatted(rs.value(f.second), Format::Money);
                if (text.isEmpty())
                    text = QStringLiteral("-");
                break;
            case RowCell::Literal:
            case RowCell::Computed:
                text = cellText(c, rs, -1);
                break;
            }
            build.setCell(row, c.column, text);
        }
        // Must come after the column loop, since it adds the amount as displayed, already rounded.
        if (table.counts && !(tender && table.totalBlankAtTender) && table.counts(rs))
            total += shownNumber(build.data().text(row, table.totalColumn));
    };
    // Without a counts rule the callback stays unset and walk writes no total rows.
    if (table.counts)
        w.writeTotal = [&](int row) {
            build.setCell(row, table.labelColumn, kTotalLabel);
            // When the total is blank at tender, the row still appears with its label alone.
            if (!(tender && table.totalBlankAtTender))
                build.setCell(row, table.totalColumn, table.totalFormat == TotalFormat::Money ? moneyText(total) : plainText(total));
        };
    w.columnTypes = table.columnTypes;
    // The callbacks hold this function's locals by reference, so the walk has to be completed here
    // and not kept for later.
    return walk(build, w);
}

}  // namespace summary::reports
