/*
 * Writes row marks straight into the grid: each marking command reads the mark, fee type or level
 * cells of a row, decides from them, and rewrites name, mark and colour together. The cells are
 * the only memory of a mark, so toggling depends on what the earlier call left there. MakeAsJS
 * acts on the current row, the other commands on the selected data rows. A command that altered
 * something ends by telling SheetContext, with contentChanged for marks and formatChanged for
 * plain colours; one that found nothing to do leaves the change flags alone.
 */
#include "editor/commands/RowMarks.h"

#include "editor/commands/SheetContext.h"
#include "editor/commands/SheetOutline.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

#include <QGuiApplication>
#include <QPalette>

namespace editor {
namespace {

constexpr int kDecorationVolume = 9;  // in norm systems 1 and 3 volume 9 is decoration work

double numberIn(const grid::GridModel& sheet, int row, int col)
{
    return modFuction::LeadingNumber(sheet.text(row, col));
}

// Starts one column after Sequence, so colouring a row leaves its sequence cell as it was.
grid::CellRange wholeRow(const grid::GridModel& grid, int row)
{
    return grid::CellRange(row, SheetColumns::Sequence + 1, row, grid.cols() - 1);
}

grid::CellRange wholeRows(const grid::GridModel& grid, int first, int last)
{
    return grid::CellRange(first, SheetColumns::Sequence + 1, last, grid.cols() - 1);
}

// The selected data rows, in the order of the grid's selection.
std::vector<int> selectedDataRows(const grid::GridModel& grid)
{
    std::vector<int> rows;
    // Fixed rows and indexes past the end are dropped here, so the commands can use each row
    // without checking it again.
    for (int row : grid.selectedRows())
        if (row >= SheetColumns::FirstDataRow && row < grid.rows())
            rows.push_back(row);
    return rows;
}

// The norm system of a row: its column 2, or the unit work's main system when that is empty or 0.
long rowSystem(const grid::GridModel& sheet, int row, const SheetContext& ctx)
{
    // With mainSystem 3, a row whose column 2 holds 0 counts as system 3, and one holding 5 stays
    // 5.
    const long system = static_cast<long>(numberIn(sheet, row, SheetColumns::RowSystem));
    return system == 0 ? ctx.mainSystem : system;
}

// The name without the fee-type mark that MakeQFLX put before it, also when a technical-measure
// mark was put before that; every other text of the name stays.
QString withoutFeeTypeMark(const QString& name)
{
    // Returns at the first match, so one call takes off one fee-type mark. "[措]" followed by the
    // Building mark and "X" becomes "[措]X": the technical-measure mark has to survive because
    // MakeAsJS looks for it at the start of the name.
    for (const QString& mark : {NameMark::Building, NameMark::Decoration}) {
        if (name.startsWith(mark))
            return name.mid(mark.size());
        if (name.startsWith(NameMark::TechnicalMeasure)
            && QStringView(name).mid(NameMark::TechnicalMeasure.size()).startsWith(mark))
            return NameMark::TechnicalMeasure + name.mid(NameMark::TechnicalMeasure.size() + mark.size());
    }
    return name;
}

}  // namespace

QColor clearedMarkColor()
{
    // A palette needs a QGuiApplication; under a plain QCoreApplication, or with no application
    // object, the cast gives null and white is used.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QGuiApplication::palette().color(QPalette::Active, QPalette::HighlightedText);
    return QColor(Qt::white);
}

void MakeAsJS(grid::GridModel& sheet, const SheetContext& ctx)
{
    const int r = sheet.row();
    if (r < SheetColumns::FirstDataRow || r >= sheet.rows())
        return;
    const double mark = numberIn(sheet, r, SheetColumns::MeasureFlag);
    const QString name = sheet.text(r, SheetColumns::Name);
    grid::GridModel::BatchUpdate batch(sheet);
    if (mark == MeasureMark::None) {
        sheet.setText(r, SheetColumns::Name, NameMark::TechnicalMeasure + name);
        sheet.setText(r, SheetColumns::MeasureFlag, QString::number(MeasureMark::TechnicalMeasure));
        sheet.setBackColor(wholeRow(sheet, r), kMeasureRowColor);
    } else if (mark == MeasureMark::TechnicalMeasure) {
        // A provisional-sum row (10) is not a technical measure: the toggle leaves it alone.
        if (name.startsWith(NameMark::TechnicalMeasure))
            sheet.setText(r, SheetColumns::Name, name.mid(NameMark::TechnicalMeasure.size()));
        sheet.setText(r, SheetColumns::MeasureFlag, QString::number(MeasureMark::None));
        sheet.setBackColor(wholeRow(sheet, r), clearedMarkColor());
    } else {
        // Leaves before contentChanged, so a refused toggle does not flag the unit work for
        // saving.
        return;
    }
    ctx.contentChanged();
}

void MakeAsZYGC(grid::GridModel& sheet, const SheetContext& ctx)
{
    if (ctx.isNormMode())
        return;
    bool changed = false;
    grid::GridModel::BatchUpdate batch(sheet);
    for (int r : selectedDataRows(sheet)) {
        // Selected norm rows are skipped here, yet they still take the colour when their bill item
        // is selected too.
        if (rowLevel(sheet, r) != SheetLevel::Bill)
            continue;
        // The item and the rows of its group: its norms and the rows under each of them.
        const int last = sheet.firstChild(r) > r ? sheet.groupEnd(r) : r;
        // Any positive mark is cleared, so an item marked 1 goes to 0 and not to 10. Each selected
        // item toggles by its own mark: a selection holding 0 and 10 ends as 10 and 0.
        if (numberIn(sheet, r, SheetColumns::MeasureFlag) > 0) {
            sheet.setText(r, SheetColumns::MeasureFlag, QString::number(MeasureMark::None));
            sheet.setBackColor(wholeRows(sheet, r, last), clearedMarkColor());
        } else {
            // Only the item row stores the mark; the rows of its group show it by colour alone.
            sheet.setText(r, SheetColumns::MeasureFlag, QString::number(MeasureMark::ProvisionalSum));
            sheet.setBackColor(wholeRows(sheet, r, last), kProvisionalSumColor);
        }
        changed = true;
    }
    if (changed)
        ctx.contentChanged();
}

void MakeQFLX(grid::GridModel& sheet, int SendKind, int SendQFLX, const SheetContext& ctx)
{
    if (!ctx.isNormMode())
        return;
    bool changed = false;
    grid::GridModel::BatchUpdate batch(sheet);
    for (int r : selectedDataRows(sheet)) {
        if (rowLevel(sheet, r) != SheetLevel::Norm)
            continue;
        const long system = rowSystem(sheet, r, ctx);
        const bool paired = system == 1 || system == 3;  // the systems whose volume 9 is decoration work
        const bool decorationVolume = numberIn(sheet, r, SheetColumns::Volume) == kDecorationVolume;
        const double feeType = numberIn(sheet, r, SheetColumns::FeeType);
        const QString name = sheet.text(r, SheetColumns::Name);
        if (SendKind == 1) {
            // The fee type must still be the default, otherwise a repeated call would put a second
            // mark before the name.
            if (!paired || feeType != 0)
                continue;
            // Only a departure from the volume's own fee type is recorded. In system 1, a volume 9
            // row accepts SendQFLX 1 and a volume 5 row accepts 2; the opposite pairs fall through
            // to the continue and stay unchanged.
            if (SendQFLX == 1 && decorationVolume) {
                sheet.setText(r, SheetColumns::Name, NameMark::Building + name);
                sheet.setText(r, SheetColumns::FeeType, NormFeeType::Building);
                sheet.setText(r, SheetColumns::FeeBase, sheet.text(r, SheetColumns::BuildingFeeBase));
            } else if (SendQFLX == 2 && !decorationVolume) {
                sheet.setText(r, SheetColumns::Name, NameMark::Decoration + name);
                sheet.setText(r, SheetColumns::FeeType, NormFeeType::Decoration);
                sheet.setText(r, SheetColumns::FeeBase, sheet.text(r, SheetColumns::DecorationFeeBase));
            } else {
                continue;
            }
        } else {
            // Rows without a set fee type are passed over, so their fee base and name are not
            // rewritten.
            if (feeType != 1 && feeType != 2)
                continue;
            sheet.setText(r, SheetColumns::FeeType, QString());
            // Goes back to the base that belongs to the volume: volume 9 reads DecorationFeeBase,
            // any other BuildingFeeBase, the reverse of the choice made when the type was set.
            sheet.setText(r, SheetColumns::FeeBase,
                          sheet.text(r, decorationVolume ? SheetColumns::DecorationFeeBase : SheetColumns::BuildingFeeBase));
            sheet.setText(r, SheetColumns::Name, withoutFeeTypeMark(name));
        }
        // Reached only by rows that were rewritten, since every refusal above continues the loop.
        changed = true;
    }
    if (changed)
        ctx.contentChanged();
}

void MakeFontColor(grid::GridModel& grid, const QColor& SendColor, const SheetContext& ctx)
{
    const std::vector<int> rows = selectedDataRows(grid);
    if (rows.empty())
        return;
    grid::GridModel::BatchUpdate batch(grid);
    for (int r : rows)
        grid.setForeColor(wholeRow(grid, r), SendColor);
    // Flags saving but not collecting, unlike the mark commands.
    ctx.formatChanged();
}

void MakeBackColor(grid::GridModel& grid, const QColor& SendColor, const SheetContext& ctx)
{
    const std::vector<int> rows = selectedDataRows(grid);
    if (rows.empty())
        return;
    grid::GridModel::BatchUpdate batch(grid);
    // Paints over the colour a mark gave the row while its mark cell stays, so the next toggle
    // still goes by the mark.
    for (int r : rows)
        grid.setBackColor(wholeRow(grid, r), SendColor);
    ctx.formatChanged();
}

}  // namespace editor
