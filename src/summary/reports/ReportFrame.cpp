/*
 * Runs a report from its code to the finished grid and holds the helpers its sections share.
 * runReport finds the dispatch entry, starts the build, calls the section and then finishes or
 * empties the grid according to the SectionEnd it gets back. Sections can hand their query and
 * callbacks to walk, which drives the record loop and finds the borders between works. Number
 * formatting and its reverse, shownNumber, live here too, so that totals can be added from what
 * the cells show.
 */
#include "summary/reports/ReportFrame.h"

#include "foundation/AppError.h"
#include "foundation/NumberText.h"
#include "foundation/modFuction.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

#include <cmath>
#include <limits>

namespace summary::reports {

const QString kTableNotBuilt = QStringLiteral("该报表的多工程汇总表尚未提供，无法预览。");

// Entries are tried in table order, and within an entry the listed codes come before its rule, so
// a broad rule belongs after the entries it would otherwise cover. The result points into the
// table and is valid only while that table is.
const DispatchEntry* findEntry(const DispatchTable& table, const QString& code)
{
    for (const DispatchEntry& e : table) {
        for (const QString& c : e.codes)
            if (c.compare(code, Qt::CaseSensitive) == 0)
                return &e;
        if (e.rule && e.rule(code))
            return &e;
    }
    return nullptr;
}

void runReport(PreviewBuild& build, const ReportInputs& inputs, const DispatchTable& table)
{
    const DispatchEntry* entry = findEntry(table, inputs.code);
    // Thrown before build.begin(), so the present preview is left alone.
    if (entry && entry->kind == Entry::NotBuilt)
        throw TableNotBuilt(inputs.code);
    build.begin();
    // The default means not empty and without column types; a code with no section therefore still
    // reaches finish().
    SectionEnd end;
    if (entry && entry->kind == Entry::Table && entry->section)
        end = entry->section(build, inputs);
    if (end.emptyResult) {
        build.data().setRows(0);
        return;
    }
    if (!end.columnTypes.isEmpty())
        build.SetColumnTypes(end.columnTypes);
    build.finish();
}

// Only RestartPerWork without continuous numbering reacts; under the other rules the call changes
// nothing.
void SerialNumbers::newWork()
{
    if (m_rule == SerialRule::RestartPerWork && !m_continuous)
        m_counter = 1;
}

QString SerialNumbers::take()
{
    // Tested before the increment, because overflowing a signed integer is undefined in C++.
    if (m_counter == std::numeric_limits<qint32>::max())
        throw AppError(6, QStringLiteral("SerialNumbers"), QStringLiteral("溢出"));
    return QString::number(m_counter++);
}

QString SerialNumbers::next(const QString& own)
{
    switch (m_rule) {
    case SerialRule::None:
        return QString();
    case SerialRule::CounterOrOwnCode:
        if (!m_continuous)
            return own;
        // A row without its own code uses up no number: codes A, blank, B give 1, blank, 2.
        return own.isEmpty() ? QString() : take();
    case SerialRule::RestartPerWork:
        return take();
    case SerialRule::CounterOrOwnCodeTail: {
        // Taken before the choice, so the counter advances even when the row's own code is shown.
        const QString counter = take();
        return m_continuous ? counter : own.mid(1);
    }
    }
    return QString();
}

double shownNumber(const QString& text)
{
    if (text.isEmpty())
        return 0;
    const double v = modFuction::LeadingNumber(text);
    // An infinite or undefined value counts as 0; otherwise one such cell would spoil the whole
    // total.
    return std::isfinite(v) ? v : 0;
}

QString moneyText(double value)
{
    return modFuction::FormatNumber(value, QStringLiteral("0.00"));
}

QString plainText(double value)
{
    return modFuction::PlainNumber(value);
}

QString sectionSql(const QString& select, const QString& from, const QString& filter, const QString& tail)
{
    return select + from + QStringLiteral("WHERE ") + filter + tail;
}

// The decimals a fee sheet's rate keeps in the tables: as many as a rate is typed with, so that no
// rate is rounded (0.105 % is not 0.11 %).
constexpr int kRateDecimals = 8;

// In the calls below the second argument is the most decimals, the third the fewest (-1 for no
// separate minimum) and the last whether 0 is shown. So 3, 2, false shows 1.5 as 1.50 and 1.234 in
// full, and leaves 0 blank.
QString formatted(const QVariant& value, Format format)
{
    switch (format) {
    case Format::Text:
        return PreviewBuild::FormatFieldValue(value, 0, -1, false);
    case Format::Stored:
        return PreviewBuild::FormatFieldValue(value, 0, -1, true);
    case Format::Money:
        return PreviewBuild::FormatFieldValue(value, 2, -1, false);
    case Format::MoneyZero:
        return PreviewBuild::FormatFieldValue(value, 2, 2, true);
    case Format::ShortRate:
        return PreviewBuild::FormatFieldValue(value, 2, 0, false);
    case Format::LongQuantity:
        return PreviewBuild::FormatFieldValue(value, 3, 0, false);
    case Format::Quantity:
        return PreviewBuild::FormatFieldValue(value, 3, 2, false);
    case Format::QuantityZero:
        return PreviewBuild::FormatFieldValue(value, 3, 2, true);
    case Format::ThreeZero:
        return PreviewBuild::FormatFieldValue(value, 3, -1, true);
    case Format::Three:
        return PreviewBuild::FormatFieldValue(value, 3, -1, false);
    case Format::Content:
        return PreviewBuild::FormatFieldValue(value, 4, 0, false);
    case Format::Percent:
    case Format::RatePercent: {
        const QString t = format == Format::Percent ? PreviewBuild::FormatFieldValue(value, kRateDecimals, 2, false)
                                                    : PreviewBuild::FormatFieldValue(value, 2, 0, false);
        // A blank rate stays blank rather than becoming a lone percent sign.
        return t.isEmpty() ? t : t + QLatin1Char('%');
    }
    case Format::FeeRate:
        return PreviewBuild::FormatFieldValue(value, kRateDecimals, 0, false);
    }
    return QString();
}

// Expects the query to return the records of one work next to each other, since only neighbouring
// keys are compared. For works 7, 7, 9 it writes name rows before the first and third records, and
// totals after the second and third.
SectionEnd walk(PreviewBuild& build, const Walk& w)
{
    db::Recordset rs = build.GetRecordset(w.sql, w.params);
    if (rs.eof())
        return {true, {}};
    const int key = rs.fieldIndex(w.keyField);
    if (key < 0)
        rs.value(w.keyField);  // throws the database layer's "no such field"
    // Stands for no work, both before the first record and after the last, so real keys must
    // differ from -1.
    long long lastWork = -1;
    while (!rs.eof()) {
        const long long work = rs.integer(key);
        if (work != lastWork) {
            build.InsertNameRows(int(work), w.nameColumn);
            if (w.atNewWork)
                w.atNewWork(rs);
        }
        // The write row is asked for after the name rows went in, not before.
        w.writeCells(rs, build.writeRow());
        lastWork = work;
        build.SetRowFont(build.writeRow(), 1);
        build.addRow();
        // The total depends on the next record's key, so the recordset moves first; writeTotal
        // therefore gets only a row and must rely on sums kept by the section.
        rs.moveNext();
        if (w.writeTotal) {
            const long long nextWork = rs.eof() ? -1 : rs.integer(key);
            if (nextWork != lastWork) {
                w.writeTotal(build.writeRow());
                build.SetRowFont(build.writeRow(), 1);
                build.addRow();
            }
        }
    }
    return {false, w.columnTypes};
}

}  // namespace summary::reports
