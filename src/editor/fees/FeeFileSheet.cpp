/*
 * Moves a fee sheet between its three forms: grid cells, database records and input for the fee
 * engine. Cells are text, and nearly every rule turns on the base cell: a non-zero leading number
 * marks a row-number formula, a leading blank marks a row whose rate cell holds an amount, and a
 * single capital A to T names a base letter. Loading fills the grid record by record, and saving
 * pairs rows with records again by Code order. Checking, row shifting and the trial calculation
 * read the same cells, so a change to how one cell is written touches them all. The functions keep
 * no state of their own between calls.
 */
#include "editor/fees/FeeFileSheet.h"

#include <algorithm>
#include <cmath>

#include "editor/fees/FeeRowRefs.h"
#include "foundation/AppError.h"
#include "foundation/NumberText.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

namespace fees {
namespace {

namespace C = FeeFileColumns;

struct HeadColumn {
    const char16_t* caption;
    grid::Alignment alignment;
};

// The heading as the window has always laid it out; the blanks of a caption give the column's
// first width.
const HeadColumn kHead[C::Count] = {
    {u"  ", grid::Alignment::LeftCenter},
    {u"序号 ", grid::Alignment::LeftCenter},
    {u"费  用  名  称              ", grid::Alignment::LeftCenter},
    {u"费   率   ", grid::Alignment::RightCenter},
    {u"说          明            ", grid::Alignment::LeftCenter},
    {u"金   额          ", grid::Alignment::RightCenter},
    {u"计  算   基  数         ", grid::Alignment::LeftCenter},
    {u"FLCODE  ", grid::Alignment::RightCenter},
    {u"COLNAME ", grid::Alignment::RightCenter},
};

// The width of a caption: a wide character counts twice, at the width of a digit each.
int captionTwips(const QString& caption)
{
    // For example "序号 " is two wide characters and one blank, so 2+2+1 = 5 units and 300 twips.
    int units = 0;
    for (const QChar ch : caption)
        units += ch.unicode() >= 0x2E80 ? 2 : 1;
    return units * 60;
}

// A number written plainly, the way a rate or a code is shown ("3.41", "500", "0.105").
QString plainNumber(double value)
{
    return modFuction::PlainNumber(value);
}

// The whole-number value of a cell for a 16-bit field; a text beyond the range reads 0.
qint16 wholeNumber(const QString& text)
{
    // Rounds halves away from zero, so "2.5" gives 3. The range is tested before the cast because
    // converting an out-of-range double to a 16-bit integer is undefined.
    const double v = std::round(CellValue(text));
    if (!std::isfinite(v) || v < -32768 || v > 32767)
        return 0;
    return static_cast<qint16>(v);
}

// Renumbers the bases of every row-number formula of the grid, all or nothing.
void shiftBases(grid::GridModel& grid, int row, const QString& mode)
{
    // The new texts are collected first and written only after every row has been renumbered, so
    // an exception from any row leaves all bases as they were.
    const int n = FeeRowCount(grid);
    std::vector<std::pair<int, QString>> changed;
    for (int i = 1; i <= n; ++i) {
        QString base = grid.text(i, C::Base);
        // Letters, blanks and empty cells read as 0 and hold no row numbers, so they are left
        // alone.
        if (CellValue(base) == 0)
            continue;
        try {
            changed.emplace_back(i, modFuction::RenumberRowRefs(base, row, mode));
        } catch (const AppError&) {
            // Raised again with the row number, which the renumbering itself does not know.
            throw AppError(9, QStringLiteral("GetNewBase"), QStringLiteral("第%1项的费用基数超过20项，无法调整行号！").arg(i));
        }
    }
    for (const auto& [i, base] : changed)
        grid.setText(i, C::Base, base);
}

void numberRows(grid::GridModel& grid, int from)
{
    // Starting no lower than 1 keeps the heading's caption from being overwritten by a number.
    for (int i = std::max(from, 1); i < grid.rows(); ++i)
        grid.setText(i, C::Seq, QString::number(i));
}

QString selectSql(const QString& table)
{
    // The table name is put into the text because SQL cannot bind an identifier; the region code
    // stays a bound parameter.
    return QStringLiteral("SELECT * FROM %1 WHERE AreaCode=? ORDER BY Code").arg(table);
}

}  // namespace

double CellValue(const QString& text)
{
    return modFuction::LeadingNumber(text);
}

void RefreshTableHead(grid::GridModel& grid)
{
    grid::GridModel::BatchUpdate batch(grid);
    grid.clear();
    grid.setCols(C::Count);
    grid.setRows(1);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    for (int col = 0; col < C::Count; ++col) {
        const QString caption = QString::fromUtf16(kHead[col].caption);
        // The heading shows the trimmed caption, while the width below is measured on the
        // untrimmed one, so blanks in kHead are layout and not stray text.
        grid.setText(0, col, caption.trimmed());
        grid.setColAlignment(col, kHead[col].alignment);
        grid.setFixedAlignment(col, grid::Alignment::CenterCenter);
        grid.setColWidth(col, captionTwips(caption));
    }
    // These widths must follow the loop, which has just given every column its caption width.
    // Width 0 hides a column but its cells stay readable, and the other functions depend on that.
    grid.setColWidth(C::Blank, 240);
    grid.setColWidth(C::Amount, 0);
    grid.setColWidth(C::FLCode, 0);
    grid.setColWidth(C::ColName, 0);
}

void ClearFeeRows(grid::GridModel& grid)
{
    // Without the test a grid that has no rows at all would gain one.
    if (grid.rows() > 1)
        grid.setRows(1);
}

int FeeRowCount(const grid::GridModel& grid)
{
    return std::max(grid.rows() - 1, 0);
}

QString FeeTableName(long pricingMode, long currentKind)
{
    // The meaning of currentKind depends on the mode: 3 gives FY_BFY in norm mode but FY_3 in bill
    // mode.
    if (pricingMode == 1)
        return currentKind == 3 ? QStringLiteral("FY_BFY") : QStringLiteral("FY_FY");
    return QStringLiteral("FY_%1").arg(currentKind);
}

void AppendFeeRecord(grid::GridModel& grid, const FeeRecord& record)
{
    const int row = grid.rows();
    grid.setRows(row + 1);
    grid.setText(row, C::Seq, plainNumber(record.Code));
    grid.setText(row, C::Name, record.Name);
    grid.setText(row, C::Text, record.Description);
    grid.setText(row, C::FLCode, record.FLCode);
    grid.setText(row, C::ColName, record.ColName);
    QString rate;
    if (record.Costrate != 0) {
        // A rate of 3.41 on base "1+2" becomes "3.41%", and 500 on a blank-led base becomes "500".
        // The untrimmed stored base is tested here, since trimming would remove the blank that
        // decides. A null base does not count as blank-led, so its rate gets the "%" even though
        // its cell is filled with a blank.
        const bool blankLed = record.Base && record.Base->startsWith(QLatin1Char(' '));
        rate = plainNumber(record.Costrate) + (blankLed ? QString() : QStringLiteral("%"));
    }
    grid.setText(row, C::Rate, rate);
    grid.setText(row, C::Base, record.Base ? modFuction::TrimTrailing(*record.Base) : QStringLiteral(" "));
}

bool LoadSystemSheet(db::Connection& connection, const QString& table, const QString& areaCode,
                     grid::GridModel& grid)
{
    db::Recordset records;
    try {
        records = connection.query(selectSql(table), {areaCode});
    } catch (const std::exception&) {
        ui::Warning(FeeFileText::LoadFailed);
        return false;
    }
    grid::GridModel::BatchUpdate batch(grid);
    ClearFeeRows(grid);
    try {
        for (; !records.eof(); records.moveNext()) {
            // The exception only ends the reading: the handler below catches it and shows the
            // general load message, so this number and text never reach the user.
            if (records.isNull(QStringLiteral("Code")) || records.isNull(QStringLiteral("Costrate")))
                throw AppError(94, QStringLiteral("FillFYtoMsg"), QStringLiteral("无效使用 Null"));
            FeeRecord r;
            r.Code = records.number(QStringLiteral("Code"));
            r.Name = records.text(QStringLiteral("Name"));
            r.Costrate = records.number(QStringLiteral("Costrate"));
            r.Description = records.text(QStringLiteral("Description"));
            // Base stays unset for a null, which AppendFeeRecord treats differently from an empty
            // text.
            if (!records.isNull(QStringLiteral("Base")))
                r.Base = records.text(QStringLiteral("Base"));
            r.FLCode = records.isNull(QStringLiteral("FLCode")) ? QString() : records.value(QStringLiteral("FLCode")).toString();
            r.ColName = records.text(QStringLiteral("ColName"));
            AppendFeeRecord(grid, r);
        }
    } catch (const std::exception&) {
        ui::Warning(FeeFileText::LoadFailed);
        return false;
    }
    return true;
}

QString CheckFeeSheet(const grid::GridModel& grid)
{
    const int n = FeeRowCount(grid);
    for (int i = 1; i <= n; ++i) {
        if (grid.text(i, C::Name).isEmpty())
            return QStringLiteral("第%1项的费用名称不能为空!").arg(i);
        QString base = grid.text(i, C::Base);
        // Only row-number formulas are checked; a letter or blank base passes as it is.
        if (CellValue(base) == 0)
            continue;
        bool ok = false;
        try {
            // The limit is capped at 32767 before the cast, so a very long sheet cannot wrap to a
            // negative limit.
            ok = modFuction::CheckRowRefFormula(base, static_cast<qint16>(std::min(n + 1, 32767)));
        } catch (const AppError&) {
            return QStringLiteral("第%1项的费用基数超过20项，无法检查!").arg(i);
        }
        if (!ok)
            return QStringLiteral("第%1项的费用基数有误!").arg(i);
    }
    return {};
}

QString StoredFeeText(const QString& text)
{
    // An empty text is therefore stored as one blank, and storing a loaded text again does not
    // make it grow.
    return modFuction::TrimTrailing(text) + QLatin1Char(' ');
}

void WriteSystemSheet(db::Connection& connection, const QString& table, const QString& areaCode,
                      const grid::GridModel& grid)
{
    db::Transaction transaction(connection);
    std::vector<long long> stored;
    {
        // The rowids are gathered before anything is written, because the updates change Code, the
        // very column that orders the records. The block ends the recordset's life before the
        // first update.
        db::Recordset records =
            connection.query(QStringLiteral("SELECT rowid FROM %1 WHERE AreaCode=? ORDER BY Code").arg(table), {areaCode});
        for (; !records.eof(); records.moveNext())
            stored.push_back(records.integer(0));
    }
    const int n = FeeRowCount(grid);
    const QString update = QStringLiteral(
        "UPDATE %1 SET Code=?, Name=?, Costrate=?, Description=?, Base=?, FLCode=?, ColName=?, AreaCode=? WHERE rowid=?")
                               .arg(table);
    const QString insert = QStringLiteral(
        "INSERT INTO %1 (Code, Name, Costrate, Description, Base, FLCode, ColName, AreaCode) VALUES (?,?,?,?,?,?,?,?)")
                               .arg(table);
    for (int j = 1; j <= n; ++j) {
        QString rate = grid.text(j, C::Rate);
        rate.remove(QLatin1Char('%'));
        // The order must match the column lists of both statements. AreaCode comes last so that
        // the update only has to append the rowid for its WHERE clause.
        QVariantList values{CellValue(grid.text(j, C::Seq)),
                            StoredFeeText(grid.text(j, C::Name)),
                            CellValue(rate),
                            StoredFeeText(grid.text(j, C::Text)),
                            StoredFeeText(grid.text(j, C::Base)),
                            CellValue(grid.text(j, C::FLCode)),
                            StoredFeeText(grid.text(j, C::ColName)),
                            areaCode};
        // With 5 stored records and 3 rows, rows 1 to 3 update records 1 to 3 and the loop below
        // deletes the other two; with 3 records and 5 rows, rows 4 and 5 are inserted.
        if (static_cast<size_t>(j) <= stored.size()) {
            values.append(stored[static_cast<size_t>(j - 1)]);
            connection.execute(update, values);
        } else {
            connection.execute(insert, values);
        }
    }
    // The list counts from 0, so index n is the first record without a row. A sheet with no rows
    // deletes all the region's records.
    for (size_t k = static_cast<size_t>(n); k < stored.size(); ++k)
        connection.execute(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(table), {stored[k]});
    transaction.commit();
}

TrialInput BuildTrialInput(const grid::GridModel& grid)
{
    TrialInput input;
    const int n = FeeRowCount(grid);
    int typed = 0;
    for (int i = 1; i <= n; ++i) {
        FeeSheetRow row;
        row.Seq = wholeNumber(grid.text(i, C::Seq));
        row.Name = grid.text(i, C::Name);
        row.Text = grid.text(i, C::Text);
        const QString rate = grid.text(i, C::Rate);
        const QString base = grid.text(i, C::Base);
        // The percent sign is tested first, whatever the base. "10%" gives 0.1, "500" on a
        // blank-led base gives 500, and "500" or an empty rate on base "A" gives 1.
        if (rate.endsWith(QLatin1Char('%')))
            row.Rate = CellValue(rate.left(rate.size() - 1)) / 100;
        else if (!base.startsWith(QLatin1Char(' ')))
            row.Rate = 1;
        else
            row.Rate = CellValue(rate);
        row.Formula = TrimFeeFormula(base);
        // 'A' fills Letter[0] and 'T' Letter[19]. When two rows name the same letter, the lower
        // row's amount wins.
        if (row.Formula.size() == 1 && row.Formula[0] >= QLatin1Char('A') && row.Formula[0] <= QLatin1Char('T')) {
            input.bases.Letter[static_cast<size_t>(row.Formula[0].unicode() - 'A')] = CellValue(grid.text(i, C::Amount));
        } else if (row.Formula == QLatin1String(" ")) {
            // Typed amounts are filled from index 1, in row order, with the rate cell's number not
            // divided by 100. Rows past the limit are still counted in blankRows but their amounts
            // are not kept.
            ++input.blankRows;
            if (++typed <= kMaxTypedAmounts)
                input.bases.Typed[static_cast<size_t>(typed)] = CellValue(rate);
        }
        input.rows.push_back(std::move(row));
    }
    return input;
}

TrialResult CaleFY(grid::GridModel& grid)
{
    TrialInput input = BuildTrialInput(grid);
    TrialResult result;
    const int n = static_cast<int>(input.rows.size());
    // This return and the one in the loop below come before the engine runs, so the amount column
    // keeps its earlier texts.
    if (n > kMaxFeeRows) {
        result.run.ok = false;
        result.run.failure = FeeFailure::RowCount;
        result.message = QStringLiteral("费用项超过%1项，无法试算！").arg(kMaxFeeRows);
        return result;
    }
    // A blank-base row takes the next typed amount unless its description gives its base; the
    // engine holds 15 of them.
    int blank = 0;
    for (int i = 1; i <= n; ++i) {
        const FeeSheetRow& row = input.rows[static_cast<size_t>(i - 1)];
        if (row.Formula != QLatin1String(" "))
            continue;
        // The count rises for every blank-base row, even one whose description begins with a
        // number. Past the limit such a row is still accepted, while one without that number stops
        // the trial.
        if (++blank > kMaxTypedAmounts && CellValue(row.Text) == 0) {
            result.run.ok = false;
            result.run.failure = FeeFailure::TypedAmounts;
            result.run.row = i;
            result.message = QStringLiteral("计算基数为空的费用项超过%1项（第%2项），无法试算！").arg(kMaxTypedAmounts).arg(i);
            return result;
        }
    }
    result.run = CalcFeeSheet(input.bases, input.rows, n);
    {
        grid::GridModel::BatchUpdate batch(grid);
        for (int i = 1; i <= n; ++i) {
            // The engine's amounts are indexed by row number from 1, unlike input.rows. They are
            // written before the outcome is examined, so a failed run also replaces the column.
            const double amount = result.run.amounts[i];
            grid.setText(i, C::Amount, amount == 0 ? QString() : modFuction::FormatNumber(amount, QStringLiteral("0.00")));
        }
    }
    if (!result.run.ok) {
        // A row of 0 means the failure belongs to no single row, so the general message is used.
        if (result.run.row > 0)
            result.message = QStringLiteral("第%1项的计算基数无法计算，请检查！").arg(result.run.row);
        else
            result.message = QStringLiteral("费用文件有误，无法试算！");
    }
    return result;
}

QString NormalisedCell(const grid::GridModel& grid, int row, int col, const QString& typed)
{
    if (col == C::Rate && !typed.endsWith(QLatin1Char('%'))) {
        const double value = CellValue(typed);
        // "0" becomes "0%", but "0.0" or "abc" empties the cell.
        if (value == 0)
            return typed == QLatin1String("0") ? QStringLiteral("0%") : QString();
        const QString base = grid.text(row, C::Base);
        if (base.isEmpty() || base.startsWith(QLatin1Char(' ')))
            return plainNumber(value);
        // Only the leading number survives: "3.41" typed on base "1+2" becomes "3.41%".
        return plainNumber(value) + QLatin1Char('%');
    }
    // Capitals matter because the trial calculation recognises only 'A' to 'T' as base letters; a
    // typed "a" becomes "A".
    if (col == C::Base)
        return CellValue(typed) > 0 ? typed : typed.toUpper();
    return typed;
}

int CanInputPriceRow(const grid::GridModel& grid, int row, int direction)
{
    const int n = FeeRowCount(grid);
    // An empty base qualifies as well as a letter, since it has value 0 and no leading blank.
    auto qualifies = [&](int r) {
        const QString base = grid.text(r, C::Base);
        return CellValue(base) == 0 && !base.startsWith(QLatin1Char(' '));
    };
    if (row >= 1 && row <= n && qualifies(row))
        return row;
    // The start is clamped to the fee rows, so row 0 searches down from row 1 and a row past the
    // end searches up from the last one. Any direction other than 1 searches up.
    if (direction == 1) {
        for (int r = std::max(row, 1); r <= n; ++r)
            if (qualifies(r))
                return r;
    } else {
        for (int r = std::min(row, n); r >= 1; --r)
            if (qualifies(r))
                return r;
    }
    return 0;
}

void InsertFeeRow(grid::GridModel& grid, int p)
{
    // All the work is done on a copy that replaces the grid only at the end, because shiftBases
    // may throw after the rows have already moved and been renumbered.
    grid::GridModel copy = grid;
    copy.insertRows(p);
    numberRows(copy, p);
    shiftBases(copy, p, QStringLiteral("Add"));
    grid = std::move(copy);
}

void DeleteFeeRow(grid::GridModel& grid, int p)
{
    grid::GridModel copy = grid;
    copy.removeRows(p);
    // After the removal the row that followed p stands at p, so numbering starts there; when the
    // last row was removed there is nothing to number.
    numberRows(copy, p);
    shiftBases(copy, p, QStringLiteral("Del"));
    grid = std::move(copy);
}

std::vector<FeeCopyRow> CopyFeeRows(const grid::GridModel& grid)
{
    std::vector<FeeCopyRow> rows;
    const int n = FeeRowCount(grid);
    for (int i = 1; i <= n; ++i) {
        // The amount is left out of the buffer. Seq and FLCode shrink to 16 bits, so a text
        // without a number or out of range is kept as 0.
        FeeCopyRow r;
        r.Seq = wholeNumber(grid.text(i, C::Seq));
        r.Name = grid.text(i, C::Name);
        r.Rate = grid.text(i, C::Rate);
        r.Text = grid.text(i, C::Text);
        r.Formula = grid.text(i, C::Base);
        r.Kind = wholeNumber(grid.text(i, C::FLCode));
        r.ColName = grid.text(i, C::ColName);
        rows.push_back(std::move(r));
    }
    return rows;
}

void PasteFeeRows(grid::GridModel& grid, const std::vector<FeeCopyRow>& rows)
{
    grid::GridModel::BatchUpdate batch(grid);
    // Sets the exact size, growing or shrinking the grid; an empty buffer leaves only the heading.
    grid.setRows(static_cast<int>(rows.size()) + 1);
    for (size_t k = 0; k < rows.size(); ++k) {
        const int i = static_cast<int>(k) + 1;
        const FeeCopyRow& r = rows[k];
        grid.setText(i, C::Blank, QStringLiteral(" "));
        grid.setText(i, C::Seq, QString::number(r.Seq));
        grid.setText(i, C::Name, r.Name);
        grid.setText(i, C::Rate, r.Rate);
        grid.setText(i, C::Text, r.Text);
        // Formulas go back without shifting, because the buffer holds a whole sheet in order and
        // each row returns to the position it was copied from.
        grid.setText(i, C::Base, r.Formula);
        // An FLCode cell that was empty when copied comes back as "0".
        grid.setText(i, C::FLCode, QString::number(r.Kind));
        grid.setText(i, C::ColName, r.ColName);
    }
}

}  // namespace fees
