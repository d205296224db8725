/*
 * Writes the shown rows of a quantity file into a sheet of the unit work, one file row at a time
 * at the sheet's current row. OutToMVPX serves bill mode and nests norms under bills; OutDEToMVPX
 * serves norm mode and fills the sub-items alone. Both let the target's entry operations fill in
 * library data first, then put the file's own texts over it, make the row an outline node and step
 * on. The sheet must be prepared, its tab current and the takeoff system numbers checked before
 * either runs.
 */
#include "imports/core/QuantityWriters.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "imports/core/ImportTarget.h"
#include "imports/core/QuantityRows.h"
#include "imports/core/SheetPreparation.h"
#include "platform/grid/GridModel.h"

namespace imports {

namespace SC = SheetColumns;
using namespace quantity;

namespace {

constexpr int kSubItemSheet = EditorGrid::SubItems;

bool isReadyMix(const QString& name, const QString& code)
{
    // Both signs are needed: a name starting with a capital C, such as "C30", and an apostrophe in
    // the code.
    return name.trimmed().startsWith(QLatin1Char('C')) && code.contains(QLatin1Char('\''));
}

double numberOf(const QString& text)
{
    return modFuction::LeadingNumber(text);
}

// The number after "主材-" or "说明-"; 0 (found nowhere) for one out of range.
qint32 mainMaterialId(const QString& code)
{
    // Both prefixes are three characters long, so "主材-125" leaves "125" and gives 125.
    return checked::leadingIntegerOr<qint32>(code.mid(3), 0);
}

// The SystemCode of a row whose takeoff number the import checked before writing.
qint32 systemOf(const grid::GridModel& file, int row)
{
    return static_cast<qint32>(takeoffSystem(takeoffNumberText(file, row)).value_or(0));  // checked: the table's codes are 0..15
}

}  // namespace

QuantityWriteResult OutToMVPX(ImportTarget& target, const grid::GridModel& file, int sendIndex)
{
    QuantityWriteResult result;
    grid::GridModel& g = target.sheet(sendIndex);
    const int rows = file.rows();
    ProgressRun progress(target, rows);
    // Carries the quantity of the latest bill to the norms below it. It is 0 until a bill has been
    // written, and a title does not reset it.
    double billQuantity = 0;
    for (int e = 1; e < rows; ++e) {
        target.addProgress();
        const RowKind kind = classifyBillMode(file, e);
        if (kind == RowKind::Skipped)
            continue;
        const bool last = e == rows - 1;
        const QString code = file.text(e, kCodeCol);
        const QString name = file.text(e, kNameCol);
        const QString unit = file.text(e, kUnitCol);
        switch (kind) {
        case RowKind::Bill: {
            // The row is noted before the fill, so the writes below do not depend on where
            // fillOneBill leaves the current row.
            const int row = g.row();
            // The library lookup takes nine characters, so "010101001002" is found as "010101001";
            // the full code goes into the cell afterwards.
            target.fillOneBill(code.trimmed().left(9));
            const double q = numberOf(file.text(e, kBillQuantityCol));
            g.setText(row, SC::BaseQuantity, numberText(q));
            g.setText(row, SC::Code, code);
            g.setText(row, SC::Name, name);
            g.setText(row, SC::Unit, unit);
            g.setText(row, SC::AuxText, unit);
            billQuantity = q;
            makeNode(g, row, SheetLevel::Bill);
            g.setBold(grid::CellRange{row, 0, row, g.cols() - 1}, true);
            // Comes after the cells and the node level are set, so that the edit handling meets a
            // complete bill row.
            target.afterEdit(sendIndex, row, SC::BaseQuantity);
            // The column is kept while stepping down; a negative one, meaning no current cell, is
            // replaced by the code column. After the file's last row the cursor stays put.
            if (!last)
                g.setCurrentCell(row + 1, g.col() >= 0 ? g.col() : SC::Code);
            break;
        }
        case RowKind::SupplementaryNorm: {
            const int row = g.row();
            // No library entry is asked for, so the cells a fill would provide are written by
            // hand, both quantity columns included.
            const double q = numberOf(file.text(e, kNormQuantityCol));
            g.setText(row, SC::Code, code.trimmed());
            g.setText(row, SC::Name, name);
            g.setText(row, SC::Unit, unit);
            g.setText(row, SC::AuxText, unit);
            g.setText(row, SC::BaseQuantity, numberText(q));
            g.setText(row, SC::Quantity, numberText(q));
            // The ratio is norm quantity per unit of the bill: 25 under a bill of 200 gives 0.125.
            // The test avoids a division by zero, for norms above the first bill as well as for
            // bills without a quantity.
            if (billQuantity != 0)
                g.setText(row, SC::ContentRatio, modFuction::FormatNumber(q / billQuantity, QStringLiteral("0.00###")));
            g.setText(row, SC::RowKind, QStringLiteral("9"));
            // Bill mode uses the unit work's own system and ignores the row's takeoff number,
            // which is why the check beforehand does not demand one for these rows.
            g.setText(row, SC::RowSystem, QString::number(target.mainSystem()));
            g.setText(row, SC::Mark, QStringLiteral("0"));
            if (target.specialty() == 2)
                g.setText(row, SC::Volume, QStringLiteral("9"));
            makeNode(g, row, SheetLevel::Norm);
            // There is no test for the last row here or for titles, so the cursor moves on even at
            // the end of the file.
            stepForwardWithGrowth(g, SheetLevel::Bill);
            break;
        }
        case RowKind::MainMaterial:
        case RowKind::Norm: {
            // The row is noted here and read again after the fill. Code, name and ratio go to the
            // first, the ready-mix value to the second.
            const int before = g.row();
            const QString trimmed = code.trimmed();
            const double q = numberOf(file.text(e, kNormQuantityCol));
            if (kind == RowKind::MainMaterial)
                target.fillOneZC(mainMaterialId(trimmed), before, q);
            else
                target.fillDeInfo(lookupCode(trimmed), systemOf(file, e), q);
            // The code cell gets the file's code with its system letter, although the lookup went
            // without it: "A1-20" is searched as "1-20" and shown as "A1-20".
            g.setText(before, SC::Code, trimmed);
            if (billQuantity != 0)
                g.setText(before, SC::ContentRatio, modFuction::FormatNumber(q / billQuantity, QStringLiteral("0.00###")));
            g.setText(before, SC::Name, name);
            const int row = g.row();
            if (isReadyMix(name, lookupCode(trimmed))) {
                g.setText(row, SC::Check, readyMixValue(file, e).trimmed());
                result.readyMix = true;
            } else {
                g.setText(row, SC::Check, QStringLiteral("0"));
            }
            // An empty level means the fill made no node of the row, so it is made one here; a
            // level already set is left alone.
            if (g.text(before, SC::Level).isEmpty())
                makeNode(g, before, SheetLevel::Norm);
            if (!last)
                stepPastNode(g);
            break;
        }
        case RowKind::Title: {
            const int row = g.row();
            g.setText(row, SC::Name, name);
            g.setText(row, SC::RowKind, QStringLiteral("7"));
            // A title stands at bill level here, as a sibling of the bills, whereas norm mode puts
            // it at norm level.
            makeNode(g, row, SheetLevel::Bill);
            stepForwardWithGrowth(g, SheetLevel::Bill);
            break;
        }
        case RowKind::Skipped: break;
        }
        ++result.rowsWritten;
    }
    target.fitNameColumn(sendIndex);
    target.renumber();
    // The bound is the file's row count, header included.
    trimAfterLastNamedRow(g, file.rows(), SheetLevel::Bill);
    target.markChanged();
    return result;
}

QuantityWriteResult OutDEToMVPX(ImportTarget& target, const grid::GridModel& file)
{
    QuantityWriteResult result;
    grid::GridModel& g = target.sheet(kSubItemSheet);
    const int rows = file.rows();
    ProgressRun progress(target, rows);
    for (int i = 1; i < rows; ++i) {
        target.addProgress();
        const RowKind kind = classifyNormMode(file, i);
        if (kind == RowKind::Skipped)
            continue;
        const bool last = i == rows - 1;
        const QString code = file.text(i, kCodeCol).trimmed();
        const QString name = file.text(i, kNameCol);
        const QString unit = file.text(i, kUnitCol);
        const double q = numberOf(file.text(i, kNormQuantityCol));
        // One row variable serves the direct writes; the norm case below reads the current row
        // again after its fill.
        const int row = g.row();
        switch (kind) {
        case RowKind::Title:
            g.setText(row, SC::Name, name);
            g.setText(row, SC::RowKind, QStringLiteral("7"));
            makeNode(g, row, SheetLevel::Norm);
            stepForwardWithGrowth(g, SheetLevel::Norm);
            break;
        case RowKind::SupplementaryNorm:
            g.setText(row, SC::Code, code);
            g.setText(row, SC::Name, name);
            g.setText(row, SC::Unit, unit);
            g.setText(row, SC::AuxText, unit);
            g.setText(row, SC::BaseQuantity, numberText(q));
            g.setText(row, SC::Quantity, numberText(q));
            g.setText(row, SC::RowKind, QStringLiteral("9"));
            // Dereferenced without a fallback: firstUnknownTakeoffSystem must have passed the file
            // in norm mode, as an empty optional here would be undefined behaviour.
            g.setText(row, SC::RowSystem, QString::number(*takeoffSystem(takeoffNumberText(file, i))));
            g.setText(row, SC::Mark, QStringLiteral("0"));
            if (target.specialty() == 2)
                g.setText(row, SC::Volume, QStringLiteral("9"));
            // In norm mode there is no separate measures sheet to fill, so a name starting with
            // "[措]" sets the measure flag on its row.
            if (name.trimmed().startsWith(QStringLiteral("[措]")))
                g.setText(row, SC::MeasureFlag, QStringLiteral("1"));
            makeNode(g, row, SheetLevel::Norm);
            stepForwardWithGrowth(g, SheetLevel::Norm);
            break;
        case RowKind::MainMaterial:
        case RowKind::Norm: {
            if (kind == RowKind::MainMaterial) {
                target.fillOneZC(mainMaterialId(code), row, q);
                g.setText(row, SC::Name, name);
            } else {
                target.fillDeInfo(lookupCode(code), systemOf(file, i), q);
            }
            // Read after the fill, so code, name and marks go to whichever row is current by then.
            const int at = g.row();
            g.setText(at, SC::Code, code);
            g.setText(at, SC::Name, name.trimmed());
            if (isReadyMix(name, lookupCode(code))) {
                g.setText(at, SC::Check, readyMixValue(file, i).trimmed());
                result.readyMix = true;
            } else {
                g.setText(at, SC::Check, QStringLiteral("0"));
            }
            if (name.trimmed().startsWith(QStringLiteral("[措]")))
                g.setText(at, SC::MeasureFlag, QStringLiteral("1"));
            if (g.text(at, SC::Level).isEmpty())
                makeNode(g, at, SheetLevel::Norm);
            // Stepping is left out after the file's last row, so the cursor stays on the norm just
            // written.
            if (!last)
                stepPastNode(g);
            break;
        }
        // classifyNormMode does not return Bill and skipped rows have left the loop already; the
        // cases only complete the switch over the enum.
        case RowKind::Bill:
        case RowKind::Skipped: break;
        }
        ++result.rowsWritten;
    }
    target.renumber();
    target.markChanged();
    return result;
}

}  // namespace imports
