/*
 * Writes staged rows into the sheets of the new unit work, one staging row at a time. The place
 * written to is the sheet's cursor and not the staging index: each written row moves the cursor
 * on, while a row passed over leaves it where it is, so no gaps arise. Norms and bills are first
 * filled by the target from its library, and the old edition's own texts are then laid over the
 * result. Renumbering and totals come after the loop, when the outline is complete. Rows whose
 * norm system cannot be used are collected in the result for notConvertedMessage.
 */
#include "imports/oldedition/OldEditionWriters.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "imports/core/ImportTarget.h"
#include "imports/core/PreviewWriters.h"
#include "imports/core/SheetPreparation.h"
#include "imports/oldedition/OldEditionCodes.h"
#include "imports/oldedition/OldEditionStaging.h"
#include "platform/grid/GridModel.h"

namespace imports::oldedition {

namespace SC = SheetColumns;

namespace {

constexpr int kSubItemSheet = EditorGrid::SubItems;

double numberOf(const QString& text)
{
    return modFuction::LeadingNumber(text);
}

QString withoutLeadingBlanks(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    return text.mid(start);
}

// The row of the norm an entry operation has just written: the current row, or the norm above a
// main material it left the cursor on; the row it started on when nothing was written there.
int enteredNormRow(const grid::GridModel& g, int before)
{
    // The cursor tells where the entry ended, so this has to be called before the cursor is moved
    // again.
    const int r = g.row();
    if (r < SC::FirstDataRow || r >= g.rows())
        return before;
    // One step up the outline is taken; a main material without a parent among the data rows falls
    // back to the starting row.
    if (g.outlineLevel(r) >= SheetLevel::MainMaterial) {
        const int parent = g.outlineParent(r);
        return parent >= SC::FirstDataRow ? parent : before;
    }
    return r;
}

// A row the library did not fill stays a norm of the sheet's outline, so that renumbering does
// not take it for a bill.
void keepAsNorm(grid::GridModel& g, int row)
{
    // A filled row already has its level and is left alone.
    if (g.text(row, SC::Level).isEmpty())
        makeNode(g, row, SheetLevel::Norm);
}

void notConverted(OldWriteResult& result, const grid::GridModel& staging, int i, int codeCol, int nameCol, const QString& reason)
{
    // The number recorded is the staging row, which can differ from the row in the new sheet.
    result.notConverted.push_back({i, staging.text(i, codeCol).trimmed(), staging.text(i, nameCol).trimmed(), reason});
}

QString noSystemReason(long system)
{
    return QStringLiteral("本程序没有定额体系%1").arg(system);
}

}  // namespace

OldWriteResult OutDEToMVPX(ImportTarget& target, const grid::GridModel& staging, long mlDEID)
{
    OldWriteResult result;
    grid::GridModel& g = target.sheet(kSubItemSheet);
    const int rows = staging.rows();
    // Must come before the loop, which relies on the cursor position that the prepared sheet
    // offers.
    prepareSheet(g, rows, SheetFill::Replace, SheetLevel::Norm);
    ProgressRun progress(target, rows);
    for (int i = 1; i < rows; ++i) {
        target.addProgress();
        const bool last = i == rows - 1;
        const QString code = staging.text(i, layoutA::Code);
        // Taken before any entry operation moves the cursor; it is also the fallback for
        // enteredNormRow.
        const int row = g.row();
        if (code.isEmpty()) {
            const double marker = numberOf(staging.text(i, layoutA::Marker));
            if (marker == -1) {
                g.setText(row, SC::Name, staging.text(i, layoutA::Name));
                g.setText(row, SC::RowKind, rowKindText(SheetRowKind::Title));
            } else if (marker == -2) {
                // The old subtotal text is replaced by the fixed name here, while OutToMVPX keeps
                // the old one.
                g.setText(row, SC::Name, SubtotalName);
                g.setText(row, SC::RowKind, rowKindText(SheetRowKind::Subtotal));
                g.setText(row, SC::RecordId, QString::number(static_cast<int>(RowMarker::Subtotal)));
            } else {
                // Neither code nor marker: this is what a left-out item looks like after staging.
                // It is neither counted nor reported.
                continue;
            }
            makeNode(g, row, SheetLevel::Norm);
            stepForwardWithGrowth(g, SheetLevel::Norm);
            ++result.rowsWritten;
            continue;
        }
        const double quantity = numberOf(staging.text(i, layoutA::Quantity));
        // Tested before the norm system, since a supplementary item needs no library and must be
        // written even when its System cell is empty. It gets the caller's mlDEID as its system.
        if (isSupplementaryCode(code)) {
            const QString price = staging.text(i, layoutA::Price);
            // The amount is worked out here and not taken from the old file: a price of 12.5 and a
            // quantity of 3 give "37.50", written as both amount and base amount.
            const QString amount = modFuction::FormatNumber(numberOf(price) * quantity, QStringLiteral("0.00"));
            const QString unit = staging.text(i, layoutA::Unit);
            g.setText(row, SC::Code, withoutLeadingBlanks(code));
            g.setText(row, SC::Name, staging.text(i, layoutA::Name));
            g.setText(row, SC::Unit, unit);
            g.setText(row, SC::AuxText, unit);
            g.setText(row, SC::BaseQuantity, numberText(quantity));
            g.setText(row, SC::Quantity, numberText(quantity));
            g.setText(row, SC::UnitPrice, price);
            g.setText(row, SC::Amount, amount);
            g.setText(row, SC::BaseUnitPrice, price);
            g.setText(row, SC::BaseAmount, amount);
            g.setText(row, SC::RowKind, rowKindText(SheetRowKind::SupplementaryBeforeTax));
            g.setText(row, SC::RowSystem, QString::number(mlDEID));
            makeNode(g, row, SheetLevel::Norm);
            stepForwardWithGrowth(g, SheetLevel::Norm);
            ++result.rowsWritten;
            continue;
        }
        const QString systemText = staging.text(i, layoutA::System).trimmed();
        if (systemText.isEmpty()) {
            notConverted(result, staging, i, layoutA::Code, layoutA::Name, QStringLiteral("定额分类代码不对应任何定额体系"));
            continue;
        }
        // A text without a leading whole number becomes system 0, which then has to pass the same
        // test as any other.
        const qint32 system = checked::leadingIntegerOr<qint32>(systemText, 0);
        if (!target.hasNormSystem(system)) {
            notConverted(result, staging, i, layoutA::Code, layoutA::Name, noSystemReason(system));
            continue;
        }
        // The system must be known to exist before this call. The cursor may end on another row
        // than it began on, hence the lookup that follows.
        target.fillDeInfo(code.trimmed(), system, quantity);
        const int norm = enteredNormRow(g, row);
        // The older editions' own codes and names stand for the norms of the systems 1, 2 and 4.
        if (system < 5) {
            // These must follow fillDeInfo, or the library's own texts would replace them.
            g.setText(norm, SC::Code, code);
            g.setText(norm, SC::Name, staging.text(i, layoutA::Name).trimmed());
            keepAsNorm(g, norm);
        }
        // After the last staging row there is nothing more to write, so the cursor stays on the
        // node. "Last" goes by staging position, so a row before a passed-over final row still
        // steps on.
        if (!last)
            stepPastNode(g);
        ++result.rowsWritten;
    }
    // Done once for the whole sheet, because the outline levels set in the loop decide what is
    // numbered as what.
    target.renumber();
    target.totalPrice(kSubItemSheet);
    target.markChanged();
    return result;
}

OldWriteResult OutToMVPX(ImportTarget& target, const grid::GridModel& staging, int sendIndex)
{
    OldWriteResult result;
    grid::GridModel& g = target.sheet(sendIndex);
    const int rows = staging.rows();
    prepareSheet(g, rows, SheetFill::Replace, SheetLevel::Bill);
    ProgressRun progress(target, rows);
    // Writing starts at staging row 1, so row 0 is never converted.
    for (int i = 1; i < rows; ++i) {
        target.addProgress();
        const bool last = i == rows - 1;
        const double level = numberOf(staging.text(i, layoutB::Level));
        const double rowType = numberOf(staging.text(i, layoutB::RowType));
        const QString code = staging.text(i, layoutB::Code);
        const QString name = staging.text(i, layoutB::Name);
        const QString unit = staging.text(i, layoutB::Unit);
        const double quantity = numberOf(staging.text(i, layoutB::Quantity));
        const int row = g.row();
        if (level == 1) {
            // Titles and subtotals are handled before the code is looked at, as they may have
            // none. They need no library entry.
            if (rowType == 7 || rowType == 8) {
                g.setText(row, SC::Name, name);
                if (rowType == 7) {
                    g.setText(row, SC::RowKind, rowKindText(SheetRowKind::Title));
                } else {
                    g.setText(row, SC::RowKind, rowKindText(SheetRowKind::Subtotal));
                    g.setText(row, SC::RecordId, QString::number(static_cast<int>(RowMarker::Subtotal)));
                }
                makeNode(g, row, SheetLevel::Bill);
                stepForwardWithGrowth(g, SheetLevel::Bill);
                ++result.rowsWritten;
                continue;
            }
            // A bill row without a code has nothing to be found by; it is dropped without a
            // report.
            if (code.isEmpty())
                continue;
            // A bill is found by the first nine characters of its code; the whole code stays.
            target.fillOneBill(code.left(9));
            // The old values go in after the lookup so that they win over what it filled in. For
            // the code "010101001002" the lookup gets "010101001", while the cell keeps all twelve
            // digits.
            g.setText(row, SC::BaseQuantity, numberText(quantity));
            g.setText(row, SC::Code, code);
            g.setText(row, SC::Name, name);
            g.setText(row, SC::Unit, unit);
            g.setText(row, SC::AuxText, unit);
            makeNode(g, row, SheetLevel::Bill);
            g.setBold(grid::CellRange{row, 0, row, g.cols() - 1}, true);
            // Told to the target as an edit of the base quantity, so that cell has to be filled
            // before the call.
            target.afterEdit(sendIndex, row, SC::BaseQuantity);
            if (!last)
                g.setCurrentCell(std::min(row + 1, g.rows() - 1), SC::Code);
            ++result.rowsWritten;
            continue;
        }
        if (level != 2)
            continue;
        // Tested before the row type, so a supplementary norm is written whatever its type says.
        // No price or amount is set on this path.
        if (isSupplementaryCode(code)) {
            g.setText(row, SC::Code, withoutLeadingBlanks(code));
            g.setText(row, SC::Name, name);
            g.setText(row, SC::Unit, unit);
            g.setText(row, SC::AuxText, unit);
            g.setText(row, SC::BaseQuantity, numberText(quantity));
            g.setText(row, SC::Quantity, numberText(quantity));
            g.setText(row, SC::RowKind, rowKindText(SheetRowKind::SupplementaryBeforeTax));
            makeNode(g, row, SheetLevel::Norm);
            stepForwardWithGrowth(g, SheetLevel::Bill);
            ++result.rowsWritten;
            continue;
        }
        // Norm-level rows of other types are passed over and do not appear among the rows not
        // converted.
        if (rowType != 1 && rowType != 2 && rowType != 3)
            continue;
        const long system = normSystemOfNormClass(staging.text(i, layoutB::NormClass));
        // Checked before fillDeInfo, so a row with a missing system leaves the sheet and its
        // cursor untouched and ends up in the report.
        if (!target.hasNormSystem(system)) {
            notConverted(result, staging, i, layoutB::Code, layoutB::Name, noSystemReason(system));
            continue;
        }
        target.fillDeInfo(code.trimmed(), static_cast<qint32>(system), quantity);  // checked: a table's code
        const int norm = enteredNormRow(g, row);
        // The 2004 edition's own codes and names stand for the norms of system 1.
        if (system == 1) {
            g.setText(norm, SC::Code, withoutLeadingBlanks(code));
            // On other sheets the name that fillDeInfo left in the row stays, although the code is
            // replaced.
            if (sendIndex == kSubItemSheet)
                g.setText(norm, SC::Name, name);
            // The mark is carried over for system 1 alone, and a row without it keeps its cell as
            // it is.
            if (numberOf(staging.text(i, layoutB::Check)) == 1)
                g.setText(norm, SC::Check, QStringLiteral("1"));
            keepAsNorm(g, norm);
        }
        if (!last)
            stepPastNode(g);
        ++result.rowsWritten;
    }
    // These closing steps run even when no row was written, so an empty conversion also leaves the
    // target marked as changed.
    target.fitNameColumn(sendIndex);
    target.renumber();
    target.totalPrice(sendIndex);
    target.markChanged();
    return result;
}

QString notConvertedMessage(const std::vector<NotConverted>& rows)
{
    if (rows.empty())
        return QString();
    QStringList lines;
    // The heading counts all rows, including those cut from the list below. With 35 rows the
    // message shows 30 of them and a last line speaks of 5 more.
    lines << QStringLiteral("以下%1行没有转换：").arg(rows.size());
    constexpr size_t kShown = 30;
    for (size_t i = 0; i < rows.size() && i < kShown; ++i) {
        const NotConverted& r = rows[i];
        // Code, name and reason are put in by a single arg call, so a percent sign with a digit in
        // an old name is not replaced by the next text.
        lines << QStringLiteral("第%1行 %2 %3：%4").arg(r.stagedRow).arg(r.code, r.name, r.reason);
    }
    if (rows.size() > kShown)
        lines << QStringLiteral("……另有%1行").arg(rows.size() - kShown);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace imports::oldedition
