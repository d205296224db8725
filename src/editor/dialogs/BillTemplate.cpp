#include "editor/dialogs/BillTemplate.h"

#include "editor/commands/CopyList.h"
#include "editor/dialogs/BillTemplateFiles.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

#include <QColor>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace editor {
namespace {

namespace C = SheetColumns;
namespace T = BillTemplateColumns;

constexpr int kKeyLength = 9;
constexpr long kTemplateError = 5;
const QColor kMatchedColor(255, 0, 0);  // colour value 255: red
const QString kPercentUnit = QStringLiteral("%");

bool isKind(const grid::GridModel& grid, int row, SheetRowKind wanted)
{
    SheetRowKind kind;
    return row >= C::FirstDataRow && row < grid.rows() && C::RowKind < grid.cols()
           && parseRowKind(grid.text(row, C::RowKind), &kind) && kind == wanted;
}

bool isBillItem(const grid::GridModel& grid, int row)
{
    return isKind(grid, row, SheetRowKind::BillItem);
}

QString cell(const grid::GridModel& grid, int row, int col)
{
    return row >= 0 && row < grid.rows() && col >= 0 && col < grid.cols() ? grid.text(row, col) : QString();
}

int matchedRow(const grid::GridModel& current, int row)
{
    return checked::toIntegerOr<int>(std::round(modFuction::LeadingNumber(cell(current, row, T::MatchedRow))), 0);
}

}  // namespace

QString& LastQDMBPath()
{
    static QString path;
    return path;
}

QString TemplateFolderOf(const QString& templateFile)
{
    return templateFile.isEmpty() ? QString() : QFileInfo(templateFile).absolutePath();
}

std::vector<int> TemplateScopeRows(const grid::GridModel& current, TemplateScope scope)
{
    std::vector<int> rows;
    switch (scope) {
    case TemplateScope::CurrentRow:
        if (current.row() >= C::FirstDataRow && current.row() < current.rows())
            rows.push_back(current.row());
        break;
    case TemplateScope::SelectedRows:
        for (int row : current.selectedRows())
            if (row >= C::FirstDataRow && row < current.rows())
                rows.push_back(row);
        break;
    case TemplateScope::AllRows:
        for (int row = C::FirstDataRow; row < current.rows(); ++row)
            rows.push_back(row);
        break;
    }
    return rows;
}

std::optional<int> FindOneQDCode(const grid::GridModel& source, int currentColumns, const QString& key,
                                 const QString& name, const TemplateMatchRule& rule)
{
    if (source.cols() < currentColumns || key.isEmpty())
        return std::nullopt;
    for (int row = C::FirstDataRow; row < source.rows(); ++row) {
        if (!isBillItem(source, row) || !source.text(row, C::Code).contains(key))
            continue;
        // The name check, when ticked, must hold too; cleared, the code decides alone.
        if (!rule.sameName || source.text(row, C::Name) == name)
            return row;
    }
    return std::nullopt;
}

void SetCorrespondence(grid::GridModel& current, int row, const grid::GridModel& source, int sourceRow)
{
    if (current.cols() <= T::MatchedRow)
        current.setCols(T::MatchedRow + 1);
    current.setText(row, T::MatchedCode, cell(source, sourceRow, C::Code));
    current.setForeColor(grid::CellRange(row, T::MatchedCode), kMatchedColor);
    current.setText(row, T::MatchedRow, QString::number(sourceRow));
}

int FindQDCode(grid::GridModel& current, const grid::GridModel& source, const std::vector<int>& rows,
               const TemplateMatchRule& rule)
{
    int found = 0;
    for (int row : rows) {
        if (!isBillItem(current, row))
            continue;
        const QString code = current.text(row, C::Code);
        if (code.isEmpty())
            continue;
        const QString key = rule.firstNineDigits ? code.left(kKeyLength) : code;
        if (const std::optional<int> match = FindOneQDCode(source, current.cols(), key, current.text(row, C::Name), rule)) {
            SetCorrespondence(current, row, source, *match);
            ++found;
        }
    }
    return found;
}

void ClearQDCode(grid::GridModel& current, const std::vector<int>& rows)
{
    if (current.cols() <= T::MatchedRow)
        return;
    for (int row : rows) {
        if (!isBillItem(current, row) || current.text(row, T::MatchedCode).isEmpty())
            continue;
        current.setText(row, T::MatchedCode, QString());
        current.setText(row, T::MatchedRow, QString());
    }
}

bool SetCorrespondenceByHand(grid::GridModel& current, int row, const grid::GridModel& source, int sourceRow)
{
    if (!isBillItem(source, sourceRow) || !isBillItem(current, row))
        return false;
    SetCorrespondence(current, row, source, sourceRow);
    return true;
}

std::optional<int> FilterSourceQD(const grid::GridModel& current, int row, grid::GridModel& source)
{
    if (row < C::FirstDataRow || row >= current.rows() || source.cols() < current.cols())
        return std::nullopt;
    const QString key = cell(current, row, C::Code).left(kKeyLength);
    const QString matched = cell(current, row, T::MatchedCode);
    std::optional<int> currentRow;
    grid::GridModel::BatchUpdate batch(source);
    for (int r = C::FirstDataRow; r < source.rows(); ++r) {
        if (isBillItem(source, r)) {
            const QString code = source.text(r, C::Code);
            if (code.contains(key)) {
                source.setRowHidden(r, false);
                if (source.isNode(r))
                    source.setCollapsed(r, true);
                if (!matched.isEmpty() && code == matched && !currentRow)
                    currentRow = r;
            } else {
                source.setRowHidden(r, true);
            }
        } else if (isKind(source, r, SheetRowKind::Subtotal)) {
            source.setRowHidden(r, true);
        }
    }
    return currentRow;
}

void FoldOutline(grid::GridModel& list)
{
    grid::GridModel::BatchUpdate batch(list);
    for (int row = 0; row < list.rows(); ++row)
        if (list.isNode(row) && !list.isCollapsed(row) && list.groupEnd(row) > row)
            list.setCollapsed(row, true);
}

std::vector<TemplateApplication> PlanTemplateApplications(const grid::GridModel& current,
                                                          const grid::GridModel& source)
{
    std::vector<TemplateApplication> plan;
    for (int row = current.rows() - 1; row >= C::FirstDataRow; --row) {
        if (!isBillItem(current, row))
            continue;
        const int sourceRow = matchedRow(current, row);
        if (sourceRow > 0 && isBillItem(source, sourceRow))
            plan.push_back({row, sourceRow});
    }
    return plan;
}

std::optional<ScaledQuantity> ScaleTemplateRow(const grid::GridModel& source, int sourceRow, double billQuantity,
                                               double templateBillQuantity)
{
    const QString unit = cell(source, sourceRow, C::Unit);
    if (isKind(source, sourceRow, SheetRowKind::Explanation) || unit == kPercentUnit)
        return std::nullopt;
    const int factor = modFuction::GetUnitFactor(unit);
    const double value = modFuction::EvalExpression2(cell(source, sourceRow, C::BaseQuantity));
    const double ratio = templateBillQuantity == 0 ? 0 : value / templateBillQuantity;
    ScaledQuantity scaled;
    scaled.expression = modFuction::FormatNumber(billQuantity * ratio, QStringLiteral("0.00"));
    // The quantity is worked out from the expression as written, so that the two agree.
    scaled.quantity = factor < 1 ? QStringLiteral("0")
                                 : modFuction::FormatNumber(modFuction::LeadingNumber(scaled.expression) / factor,
                                                            QStringLiteral("0.00#"));
    return scaled;
}

int BlockEnd(const grid::GridModel& grid, int row)
{
    const int level = grid.outlineLevel(row);
    int last = row;
    while (last + 1 < grid.rows() && grid.outlineLevel(last + 1) > level)
        ++last;
    return last;
}

TemplateApplyResult ApplyBillTemplate(grid::GridModel& sheet, const grid::GridModel& source,
                                      const std::vector<TemplateApplication>& applications,
                                      const QString& templateFolder, const QString& workFolder)
{
    TemplateApplyResult result;
    if (applications.empty())
        return result;
    const grid::GridModel before = sheet;
    WorkFolderFilesGuard files(workFolder);
    try {
        grid::GridModel::BatchUpdate batch(sheet);
        const int columns = std::min(sheet.cols(), source.cols());
        // A number above every conversion number on the sheet, the rows put in so far included.
        long number = GetMaxOrderNo(sheet, EditorGrid::SubItems);
        for (const TemplateApplication& a : applications) {
            if (!isBillItem(sheet, a.row) || !isBillItem(source, a.sourceRow))
                throw AppError(kTemplateError, QStringLiteral("ApplyQDMB"),
                               QStringLiteral("第%1行不是清单项，无法套用模板。").arg(a.row));
            const double quantity = modFuction::LeadingNumber(sheet.text(a.row, C::Quantity));
            const int ownEnd = BlockEnd(sheet, a.row);
            if (ownEnd > a.row) {
                sheet.removeRows(a.row + 1, ownEnd - a.row);
                result.rowsRemoved += ownEnd - a.row;
            }
            const double templateQuantity = modFuction::LeadingNumber(source.text(a.sourceRow, C::Quantity));
            const int count = BlockEnd(source, a.sourceRow) - a.sourceRow;
            if (count > 0)
                sheet.insertRows(a.row + 1, count);
            for (int k = 1; k <= count; ++k) {
                const int row = a.row + k;
                const int from = a.sourceRow + k;
                for (int c = 1; c < columns; ++c)
                    sheet.setText(row, c, source.text(from, c));
                if (const std::optional<ScaledQuantity> scaled = ScaleTemplateRow(source, from, quantity, templateQuantity)) {
                    sheet.setText(row, C::BaseQuantity, scaled->expression);
                    sheet.setText(row, C::Quantity, scaled->quantity);
                }
                SheetRowKind kind;
                const bool known = parseRowKind(source.text(from, C::RowKind), &kind);
                if (known && kind == SheetRowKind::OwnConversions) {
                    const long old = checked::toIntegerOr<long>(
                        std::round(modFuction::LeadingNumber(source.text(from, C::ConversionFile))), 0);
                    number = FreeConversionNumber(workFolder, number + 1);
                    sheet.setText(row, C::ConversionFile, QString::number(number));
                    files.noteNewConversionFile(number);
                    RowPasteHSInfo(templateFolder, old, number, workFolder);
                    result.conversionNumbers.push_back(number);
                } else if (!(known && kind == SheetRowKind::BillItem)) {
                    const double value = modFuction::LeadingNumber(sheet.text(row, C::ConversionFile));
                    if (value > number)
                        number = checked::toIntegerOr<long>(std::round(value), number);
                }
                sheet.setOutlineLevel(row, std::max(0, checked::leadingIntegerOr<int>(sheet.text(row, C::Level), 0)));
                sheet.setNode(row, true);
            }
            result.rowsInserted += std::max(count, 0);
            ++result.items;
        }
    } catch (...) {
        sheet = before;
        files.restore();
        throw;
    }
    return result;
}

}  // namespace editor
