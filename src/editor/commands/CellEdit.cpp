#include "editor/commands/CellEdit.h"

#include "editor/sheets/EntryCells.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorGlobals.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <QColor>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <optional>

namespace editor {
namespace {

namespace SC = SheetColumns;

constexpr int kFittedNameExtra = 100;          // twips beside the longest name
const QString kRatioFormat = QStringLiteral("0.00###");
const QString kPriceFormat = QStringLiteral("0.00");
const QString kRateFormat = QStringLiteral("0.0###");
const QColor kHighlight(214, 231, 255);
const QColor kWhite(255, 255, 255);

// Other-items columns.
namespace QTCol {
constexpr int Number = 1;
constexpr int Name = 2;
constexpr int Unit = 3;
constexpr int Quantity = 4;
constexpr int Price = 5;
}  // namespace QTCol

// The materials and fee grids' columns, named once with the editor's other columns.
namespace CJCol {
using namespace CJGridColumns;
constexpr int TaxedPrice = TaxIncludedPrice;
constexpr int MarkA = MainMaterialList;
constexpr int MarkB = OwnerSupplied;
constexpr int MarkTotals = Provisional;
}  // namespace CJCol
namespace FYCol = FeeColumns;

// Whether the import run under way has told its failure already.
bool g_importFaultTold = false;

double value(const QString& text)
{
    return modFuction::LeadingNumber(text);
}

QString quantityText(double q)
{
    return modFuction::FormatNumber(q, modFuction::QuantityFormat);
}

long settingOf(const CellEditContext& ctx, int id)
{
    return ctx.setting ? ctx.setting(id) : editor::setting(id);
}

void setFlags(const CellEditContext& ctx, bool analyse, bool analyseSJ)
{
    if (!ctx.record)
        return;
    ctx.record->NeedSave = -1;
    ctx.record->NeedCollect = -1;
    if (analyse)
        ctx.record->NeedAnalyse = -1;
    if (analyseSJ)
        ctx.record->NeedAnalyseSJ = -1;
}

// Tells a failed step once: always while the user edits, once per run while an import enters rows.
void tellFault(int row, const std::exception& e)
{
    if (!InteractiveEntry) {
        if (g_importFaultTold)
            return;
        g_importFaultTold = true;
    }
    ui::Warning(kCellEditFaultText.arg(row).arg(errorDescription(e)));
}

// Runs the steps of one edit; a step that throws is told and ends the edit of the row.
template <class Steps>
void guarded(int row, Steps steps)
{
    if (InteractiveEntry)
        g_importFaultTold = false;
    try {
        steps();
    } catch (const std::exception& e) {
        tellFault(row, e);
    }
}

int rowKind(const grid::GridModel& g, int row)
{
    return cells::whole<int>(g, row, SC::RowKind);
}

// 正算: a bill's quantity gives its rows' quantities (their content ratios times it).
bool forwardCalculation(const CellEditContext& ctx)
{
    const grid::GridModel* fb = ctx.grid ? ctx.grid(EditorGrid::SubItems) : nullptr;
    return fb && checked::toIntegerOr<long>(value(fb->colData(FBSettings::CalculationTypeCol).toString()), 0)
                     == FBSettings::ForwardCalculation;
}

// Whether an edit of the row's quantity or prices changes what the resource analysis counts: the
// rows it walks (norms, materials, main materials), and a bill whose quantity moves theirs. A
// bill's own quantity or price, under 反算, leaves every counted row as it was.
bool analysisCounts(const grid::GridModel& g, int row, const CellEditContext& ctx)
{
    const int kind = rowKind(g, row);
    if (kind >= static_cast<int>(SheetRowKind::Norm) && kind <= static_cast<int>(SheetRowKind::MainMaterial))
        return true;
    return ctx.pricingMode == kBillPricing && cells::whole<int>(g, row, SC::Level) == SheetLevel::Bill
           && forwardCalculation(ctx) && g.firstChild(row) >= 0;
}

// Column 7 of a quantity written by the program: in base units the quantity times the unit's
// factor, in norm units the quantity itself.
QString expressionOfQuantity(double quantity, const QString& unit, int unitDisplay)
{
    if (unitDisplay == UnitDisplay::BaseUnits) {
        const int f = modFuction::GetUnitFactor(unit);
        if (f > 0)
            return quantityText(quantity * f);
    }
    return quantityText(quantity);
}

// ---- the sheets ---------------------------------------------------------------------------

// Content ratios of bill mode; returns the row's quantity as it now stands.
double keepRatiosInStep(grid::GridModel& g, int row, int col, double q, const CellEditContext& ctx,
                        const CellEditHooks& hooks)
{
    const bool forward = forwardCalculation(ctx);
    if (cells::whole<int>(g, row, SC::Level) == SheetLevel::Bill) {
        const int first = g.firstChild(row);
        const int last = g.lastChild(row);
        if (first < 0 || last < first)
            return q;
        const double bill = value(g.text(row, SC::Quantity));
        for (int r = first; r <= last; ++r) {
            if (forward) {
                if (rowKind(g, r) == static_cast<int>(SheetRowKind::Explanation)
                    || g.text(r, SC::Unit) == QLatin1String("%"))
                    continue;
                g.setText(r, SC::Quantity, quantityText(value(g.text(r, SC::ContentRatio)) * bill));
                const double child = value(g.text(r, SC::Quantity));
                g.setText(r, SC::BaseQuantity, expressionOfQuantity(child, g.text(r, SC::Unit), ctx.unitDisplay));
                // A child whose quantity moved is priced again, so that its amount stays its
                // price times the quantity shown.
                hooks.TotalCurrentPrice(g, r);
            } else if (bill != 0) {
                g.setText(r, SC::ContentRatio,
                          modFuction::FormatNumber(value(g.text(r, SC::Quantity)) / bill, kRatioFormat));
            }
        }
        return q;
    }
    const int root = g.outlineRoot(row);
    if (root < SC::FirstDataRow || root == row)
        return q;
    const double bill = value(g.text(root, SC::Quantity));
    if (col == SC::ContentRatio) {
        g.setText(row, SC::Quantity, quantityText(value(g.text(row, SC::ContentRatio)) * bill));
        g.setText(row, SC::BaseQuantity,
                  expressionOfQuantity(value(g.text(row, SC::Quantity)), g.text(row, SC::Unit), ctx.unitDisplay));
    } else if (bill != 0) {
        g.setText(row, SC::ContentRatio, modFuction::FormatNumber(value(g.text(row, SC::Quantity)) / bill, kRatioFormat));
    }
    return value(g.text(row, SC::Quantity));
}

void normFollowUp(grid::GridModel& g, int index, int row, double q, double q0, double m, const CellEditContext& ctx,
                  const CellEditHooks& hooks)
{
    const long rowSystem = cells::whole(g, row, SC::RowSystem);
    long code = ctx.mainSystemCode;
    int position = ctx.mainSystemIndex;
    if (rowSystem != 0) {
        code = rowSystem;
        position = ctx.normSystemPosition ? ctx.normSystemPosition(rowSystem) : editor::normSystemPosition(rowSystem);
    }
    if (ctx.setCurrentSystem)
        ctx.setCurrentSystem(code, position);
    // The rows that follow read the norm system's database: it must open.
    if (ctx.openNormSystem)
        ctx.openNormSystem(position);
    else
        editor::openNormSystem(position);
    const qint64 id = cells::whole<qint64>(g, row, SC::RecordId);

    if (code > 4) {
        const double work = q * m;
        if (g.firstChild(row) > 0) {
            hooks.ModifyZC(id, work, 0);
            const int last = g.lastChild(row);
            for (int r = g.firstChild(row); r >= 0 && r <= last; ++r)
                hooks.TotalCurrentPrice(g, r);
            hooks.TotalXJ(index);
        } else if (settingOf(ctx, kSettingNoMainMaterials) == 0) {
            // The main-material rows go under the current row.
            if (g.row() != row)
                g.setCurrentCell(row, g.col() >= 0 ? g.col() : SC::Quantity);
            hooks.CallZCFromDSorHS(id, work, 0);
        }
    }

    if (!InteractiveEntry || settingOf(ctx, kSettingNoOffers) != 0)
        return;
    NormQuantityEdit edit;
    edit.gridIndex = index;
    edit.row = row;
    edit.normId = id;
    edit.systemCode = code;
    edit.systemIndex = position;
    edit.typedValue = q0;
    edit.multiple = m;
    edit.measureMark = cells::whole(g, row, SC::MeasureFlag);
    const long mix = cells::whole(g, row, SC::Adjustment);
    if (mix > 0) {
        edit.mixCode = mix;
        const QString rowCode = g.text(row, SC::Code);
        const int dot = rowCode.indexOf(QLatin1Char('.'));
        edit.mixSuffix = dot >= 0 ? rowCode.mid(dot) : QString();
    }
    const int rowsBefore = g.rows();
    hooks.AfterNormQuantity(edit);
    // The follow-ups (a multiple's norm, associated norms, measure links) add and price rows:
    // the subtotal and total rows follow them.
    if (g.rows() != rowsBefore)
        hooks.TotalXJ(index);
}

void quantitySteps(grid::GridModel& g, int index, int row, int col, const CellEditContext& ctx,
                   const CellEditHooks& hooks)
{
    setFlags(ctx, analysisCounts(g, row, ctx), false);
    if (col == SC::Quantity)
        g.setText(row, SC::BaseQuantity, g.text(row, SC::Quantity));
    const double q0 = modFuction::EvalExpression(g.text(row, SC::BaseQuantity));
    double q = quantityInNormUnits(q0, g.text(row, SC::Unit), ctx.unitDisplay);
    double m = 0;
    if (cells::whole<int>(g, row, SC::Level) == SheetLevel::Norm)
        m = hooks.GetBSNum.isSet() ? hooks.GetBSNum(g.text(row, SC::Code)) : codeMultiple(g.text(row, SC::Code));
    if (m < 0) {
        q = -std::fabs(q);
        m = std::fabs(m);
    }
    g.setText(row, SC::Quantity, quantityText(q));
    // From here on the quantity is the one shown.
    q = value(g.text(row, SC::Quantity));
    if (ctx.pricingMode == kBillPricing && InteractiveEntry)
        q = keepRatiosInStep(g, row, col, q, ctx, hooks);

    hooks.TotalCurrentPrice(g, row);
    hooks.TotalXJ(index);
    if (q == 0)
        return;
    // The quantity the row had, typed again: nothing follows it (no offer, no new main material,
    // no move to the price).
    if (ctx.textBefore && CompareQuantityText(col, *ctx.textBefore, g.text(row, col)) != QuantityChange::New)
        return;

    const int kind = rowKind(g, row);
    if (kind == static_cast<int>(SheetRowKind::Norm) || kind == static_cast<int>(SheetRowKind::ConversionVariant)
        || kind == static_cast<int>(SheetRowKind::OwnConversions)) {
        normFollowUp(g, index, row, q, q0, m, ctx, hooks);
    } else if (kind == static_cast<int>(SheetRowKind::MainMaterial)) {
        // After its quantity the user types the main material's price.
        g.setCurrentCell(row, SC::UnitPrice);
        hooks.StartCellEdit(index, row, SC::UnitPrice);
        hooks.TotalCurrentPrice(g, row);
        hooks.TotalXJ(index);
    }
}

void nameSteps(grid::GridModel& g, int index, int row, const CellEditContext& ctx, const CellEditHooks& hooks)
{
    hooks.FitColumnWidth(index, SC::Name, kFittedNameExtra);
    const QString name = g.text(row, SC::Name);
    if (!name.isEmpty() && g.text(row, SC::Code).isEmpty() && g.text(row, SC::Amount).isEmpty()) {
        g.setText(row, SC::RowKind, rowKindText(SheetRowKind::Title));
        g.setRowData(row, static_cast<int>(RowMarker::Title));
        g.setText(row, SC::RecordId, QString::number(static_cast<int>(RowMarker::Title)));
        return;
    }
    if (rowKind(g, row) != static_cast<int>(SheetRowKind::MainMaterial))
        return;
    if (name.startsWith(QLatin1Char('='))) {
        if (g.row() != row)
            g.setCurrentCell(row, SC::Name);
        hooks.CopyNameFromRow(name, index);
    } else {
        g.setCurrentCell(row, ctx.unitDisplay == UnitDisplay::BaseUnits ? SC::BaseQuantity : SC::Quantity);
    }
    setFlags(ctx, false, true);
}

void unitPriceSteps(grid::GridModel& g, int index, int row, const CellEditContext& ctx, const CellEditHooks& hooks)
{
    setFlags(ctx, analysisCounts(g, row, ctx), false);
    const int kind = rowKind(g, row);
    if (kind == static_cast<int>(SheetRowKind::MainMaterial) || kind == static_cast<int>(SheetRowKind::SupplementaryBeforeTax)) {
        g.setText(row, SC::MaterialPrice, g.text(row, SC::UnitPrice));
        g.setText(row, SC::UnitPrice, modFuction::FormatNumber(value(g.text(row, SC::UnitPrice)), kPriceFormat));
    }
    hooks.TotalCurrentPrice(g, row);
    hooks.TotalXJ(index);
    // Entry goes on with the next code.
    g.setCurrentCell(row + 1 < g.rows() ? row + 1 : row, SC::Code);
    hooks.EditCode(index);
}

void sheetEdit(grid::GridModel& g, int index, int row, int col, const CellEditContext& ctx, const CellEditHooks& hooks)
{
    if (col == SC::BaseQuantity || col == SC::Quantity || col == SC::ContentRatio) {
        // The cursor passing an empty row leaves it empty: no quantity and no amount appear in it.
        if (g.text(row, col).trimmed().isEmpty() && g.text(row, SC::Code).isEmpty() && g.text(row, SC::Name).isEmpty()
            && g.text(row, SC::RowKind).isEmpty())
            return;
        quantitySteps(g, index, row, col, ctx, hooks);
    }
    else if (col == SC::Name)
        nameSteps(g, index, row, ctx, hooks);
    else if (col == SC::UnitPrice)
        unitPriceSteps(g, index, row, ctx, hooks);
    else if ((col >= SC::LabourPrice && col <= SC::MachinePrice) || (col >= SC::BaseUnitPrice && col <= SC::BaseMachinePrice)) {
        // A price typed into the other price columns reprices the row too, so that no amount
        // stays behind its price.
        setFlags(ctx, analysisCounts(g, row, ctx), false);
        hooks.TotalCurrentPrice(g, row);
        hooks.TotalXJ(index);
    }
}

// ---- other items, materials, fees ------------------------------------------------------------

void otherItemsEdit(grid::GridModel& g, int row, int col, const CellEditHooks& hooks)
{
    const bool lastRow = row >= g.rows() - 1;
    switch (col) {
    case QTCol::Number: {
        const QString typed = g.text(row, QTCol::Number);
        if (typed == QLatin1String("0")) {
            const bool total = row > SC::FirstDataRow
                               && g.rowData(row - 1).toInt() == static_cast<int>(RowMarker::Subtotal);
            g.setText(row, QTCol::Number, QString());
            g.setText(row, QTCol::Name, total ? OtherItemsTotalName : OtherItemsSubtotalName);
            for (const int c : {QTCol::Unit, QTCol::Quantity, QTCol::Price})
                g.setText(row, c, QString());
            g.setRowData(row, static_cast<int>(total ? RowMarker::OtherItemsTotal : RowMarker::Subtotal));
            if (!lastRow)
                g.setCurrentCell(row + 1, g.col() >= 0 ? g.col() : QTCol::Number);
            hooks.TotalQTPrice();
        } else if (!typed.contains(QLatin1Char('.'))) {
            // A number no item can have (beyond the range of item numbers) fills nothing.
            const std::optional<long> number = checked::leadingInteger<long>(typed);
            if (!number)
                break;
            if (g.row() != row)
                g.setCurrentCell(row, QTCol::Number);
            hooks.FillUserQT(*number);
        }
        break;
    }
    case QTCol::Name:
    case QTCol::Unit:
        g.setCurrentCell(row, col + 1);
        break;
    case QTCol::Quantity:
        if (g.rowData(row).toInt() < 0)
            g.setRowData(row, 0);
        g.setCurrentCell(row, col + 1);
        hooks.TotalQTPrice();
        break;
    case QTCol::Price:
        // A price typed into a marker row makes it an item row, as a typed quantity does: the
        // totals would empty it otherwise.
        if (g.rowData(row).toInt() < 0)
            g.setRowData(row, 0);
        g.setText(row, QTCol::Price, modFuction::FormatNumber(value(g.text(row, QTCol::Price)), kPriceFormat));
        hooks.TotalQTPrice();
        if (lastRow) {
            // The list grows below the row just priced.
            g.insertRows(row + 1);
            g.setNode(row + 1, true);
            g.setOutlineLevel(row + 1, 1);
        }
        g.setCurrentCell(row + 1, QTCol::Number);
        break;
    default:
        break;
    }
}

void materialsEdit(grid::GridModel& g, int row, int col, const CellEditContext& ctx, const CellEditHooks& hooks)
{
    switch (col) {
    case CJCol::TaxedPrice:
    case CJCol::TaxRate:
        hooks.ChangeCJPrice(0);
        hooks.TotalCurrentCJPrice();
        break;
    case CJCol::MarketPrice:
        hooks.ChangeCJPrice(2);
        hooks.TotalCurrentCJPrice();
        break;
    case CJCol::BasePrice:
        hooks.TotalCurrentCJPrice();
        break;
    case CJCol::MarkA:
    case CJCol::MarkB:
    case CJCol::MarkTotals:
        g.setBackColor(grid::CellRange(row, 1, row, g.cols() - 1), value(g.text(row, col)) != 0 ? kHighlight : kWhite);
        if (col == CJCol::MarkTotals && ctx.pricingMode == kBillPricing)
            hooks.TotalCJXJ();
        break;
    default:
        break;
    }
}

void copyFeeRow(grid::GridModel& g, int from, int to)
{
    for (const int c : {FYCol::Rate, FYCol::BaseText, FYCol::Formula})
        g.setText(to, c, g.text(from, c));
}

void feeEdit(grid::GridModel& g, int row, int col, const CellEditHooks& hooks)
{
    switch (col) {
    case FYCol::Rate: {
        if (g.text(row, FYCol::Formula).isEmpty())
            g.setText(row, FYCol::Formula, QStringLiteral(" "));
        if (!g.text(row, FYCol::Formula).startsWith(QLatin1Char(' '))) {
            QString rate = g.text(row, FYCol::Rate);
            const int percent = rate.indexOf(QLatin1Char('%'));
            if (percent >= 0)
                rate = rate.left(percent);
            const double v = value(rate);
            g.setText(row, FYCol::Rate, v != 0 ? modFuction::FormatNumber(v, kRateFormat) + QLatin1Char('%') : QString());
        }
        hooks.RefreshFY();
        break;
    }
    case FYCol::BaseText: {
        const QString text = g.text(row, FYCol::BaseText);
        if (!text.startsWith(QLatin1Char('=')))
            break;
        if (text == QLatin1String("=")) {
            if (row > SC::FirstDataRow) {
                copyFeeRow(g, row - 1, row);
                hooks.RefreshFY();
            }
            break;
        }
        // "=n" copies row n; a number beyond the rows copies nothing.
        const int source = checked::leadingIntegerOr<int>(text.mid(1), 0);
        if (source >= SC::FirstDataRow && source < g.rows() - 1) {
            copyFeeRow(g, source, row);
            hooks.RefreshFY();
        }
        break;
    }
    case FYCol::Amount: {
        const QString formula = g.text(row, FYCol::Formula);
        static const QString kBaseLetters = QStringLiteral("ABCDEJQRS");
        if (!formula.isEmpty() && kBaseLetters.contains(formula.at(0)))
            hooks.SetFeeBase(formula.at(0).unicode() - u'A', value(g.text(row, FYCol::Amount)));
        hooks.RefreshFY();
        break;
    }
    case FYCol::Formula: {
        const QString formula = g.text(row, FYCol::Formula);
        g.setText(row, FYCol::Formula, formula.isEmpty() ? QStringLiteral(" ") : formula.toUpper());
        hooks.RefreshFY();
        break;
    }
    default:
        break;
    }
}

// ---- typed numbers out of range ---------------------------------------------------------------

using checked::spellsNonFinite;
using checked::typedNumber;

bool productInRange(double a, double b)
{
    return checked::isAmountInRange(a * b);
}

// A sheet row's quantity as it would stand after the typed text, or nothing when out of range.
std::optional<double> typedSheetQuantity(const grid::GridModel& g, int row, int col, const QString& text,
                                         const CellEditContext& ctx)
{
    if (col == SC::ContentRatio) {
        const std::optional<double> ratio = typedNumber(text);
        if (!ratio)
            return std::nullopt;
        const int root = g.outlineRoot(row);
        if (ctx.pricingMode != kBillPricing || root < SC::FirstDataRow || root == row)
            return value(g.text(row, SC::Quantity));
        const double q = *ratio * value(g.text(root, SC::Quantity));
        return checked::isAmountInRange(q) ? std::optional<double>(q) : std::nullopt;
    }
    if (spellsNonFinite(text))
        return std::nullopt;
    const modFuction::ExpressionResult typed = modFuction::TryEvalExpression(text);
    if (!typed.ok())
        return value(g.text(row, SC::Quantity));  // the handler tells the illegal expression
    const double q = quantityInNormUnits(typed.value, g.text(row, SC::Unit), ctx.unitDisplay);
    if (!checked::isAmountInRange(typed.value) || !checked::isAmountInRange(q))
        return std::nullopt;
    return q;
}

// Whether a quantity q of a row keeps every amount of the row within range.
bool rowAmountsInRange(const grid::GridModel& g, int row, double q)
{
    if (!checked::isAmountInRange(q))
        return false;
    for (const int price : {SC::UnitPrice, SC::LabourPrice, SC::MaterialPrice, SC::MachinePrice, SC::BaseUnitPrice,
                            SC::BaseLabourPrice, SC::BaseMaterialPrice, SC::BaseMachinePrice})
        if (!productInRange(q, value(g.text(row, price))))
            return false;
    return true;
}

// A bill's quantity under forward calculation moves its rows' quantities (their content ratios
// times it): those must keep their amounts within range too.
bool billRowsInRange(const grid::GridModel& g, int row, double q, const CellEditContext& ctx)
{
    if (ctx.pricingMode != kBillPricing || cells::whole<int>(g, row, SC::Level) != SheetLevel::Bill)
        return true;
    const bool forward = forwardCalculation(ctx);
    const int first = g.firstChild(row);
    const int last = g.lastChild(row);
    if (!forward || first < 0 || last < first)
        return true;
    for (int r = first; r <= last; ++r) {
        if (rowKind(g, r) == static_cast<int>(SheetRowKind::Explanation) || g.text(r, SC::Unit) == QLatin1String("%"))
            continue;
        if (!rowAmountsInRange(g, r, value(g.text(r, SC::ContentRatio)) * q))
            return false;
    }
    return true;
}

bool sheetTextInRange(const grid::GridModel& g, int row, int col, const QString& text, const CellEditContext& ctx)
{
    if (col == SC::BaseQuantity || col == SC::Quantity || col == SC::ContentRatio) {
        const std::optional<double> q = typedSheetQuantity(g, row, col, text, ctx);
        return q && rowAmountsInRange(g, row, *q) && billRowsInRange(g, row, *q, ctx);
    }
    if (col == SC::UnitPrice || (col >= SC::LabourPrice && col <= SC::MachinePrice)
        || (col >= SC::BaseUnitPrice && col <= SC::BaseMachinePrice)) {
        const std::optional<double> price = typedNumber(text);
        return price && productInRange(*price, value(g.text(row, SC::Quantity)));
    }
    return true;
}

bool otherItemsTextInRange(const grid::GridModel& g, int row, int col, const QString& text)
{
    if (col != QTCol::Quantity && col != QTCol::Price)
        return true;
    const std::optional<double> v = typedNumber(text);
    return v && productInRange(*v, value(g.text(row, col == QTCol::Quantity ? QTCol::Price : QTCol::Quantity)));
}

bool materialsTextInRange(const grid::GridModel& g, int row, int col, const QString& text)
{
    if (col != CJCol::TaxedPrice && col != CJCol::TaxRate && col != CJCol::MarketPrice && col != CJCol::BasePrice)
        return true;
    const std::optional<double> v = typedNumber(text);
    return v && (col == CJCol::TaxRate || productInRange(*v, value(g.text(row, CJCol::Quantity))));
}

bool feeTextInRange(int col, const QString& text)
{
    if (col != FYCol::Amount && col != FYCol::Rate)
        return true;
    return typedNumber(text).has_value();
}

// The amount column of a price column of the sheets (the price times the row's quantity).
int amountOfPrice(int priceCol)
{
    switch (priceCol) {
    case SC::LabourPrice: return SC::LabourAmount;
    case SC::MaterialPrice: return SC::MaterialAmount;
    case SC::MachinePrice: return SC::MachineAmount;
    case SC::BaseUnitPrice: return SC::BaseAmount;
    case SC::BaseLabourPrice: return SC::BaseLabourAmount;
    case SC::BaseMaterialPrice: return SC::BaseMaterialAmount;
    case SC::BaseMachinePrice: return SC::BaseMachineAmount;
    default: return SC::Amount;
    }
}

// The text a refused cell goes back to, from what the rest of its row still holds: a sheet's
// quantity from its other quantity column, a content ratio from the quantity and its bill's, a
// price from the row's amount and quantity; empty where the row holds nothing to go back to.
QString valueTheRowHolds(const grid::GridModel& g, int index, int row, int col, const CellEditContext& ctx)
{
    if (index != EditorGrid::SubItems && index != EditorGrid::Measures)
        return QString();
    const double q = value(g.text(row, SC::Quantity));
    switch (col) {
    case SC::BaseQuantity: return expressionOfQuantity(q, g.text(row, SC::Unit), ctx.unitDisplay);
    case SC::Quantity: {
        const modFuction::ExpressionResult typed = modFuction::TryEvalExpression(g.text(row, SC::BaseQuantity));
        if (!typed.ok() || !checked::isAmountInRange(typed.value))
            return QString();
        return quantityText(quantityInNormUnits(typed.value, g.text(row, SC::Unit), ctx.unitDisplay));
    }
    case SC::ContentRatio: {
        const int root = g.outlineRoot(row);
        const double bill = root >= SC::FirstDataRow && root != row ? value(g.text(root, SC::Quantity)) : 0;
        return bill != 0 ? modFuction::FormatNumber(q / bill, kRatioFormat) : QString();
    }
    case SC::UnitPrice:
    case SC::LabourPrice:
    case SC::MaterialPrice:
    case SC::MachinePrice:
    case SC::BaseUnitPrice:
    case SC::BaseLabourPrice:
    case SC::BaseMaterialPrice:
    case SC::BaseMachinePrice:
        return q != 0 ? modFuction::FormatNumber(value(g.text(row, amountOfPrice(col))) / q, kPriceFormat) : QString();
    default: return QString();
    }
}

}  // namespace

QString RefusedCellText(int Index, int Row, int Col, const QString& text, const CellEditContext& ctx)
{
    const grid::GridModel* g = ctx.grid ? ctx.grid(Index) : nullptr;
    if (!g || Row < 0 || Row >= g->rows() || Col < 0 || Col >= g->cols())
        return QString();
    bool accepted = true;
    switch (Index) {
    case EditorGrid::SubItems:
    case EditorGrid::Measures: accepted = sheetTextInRange(*g, Row, Col, text, ctx); break;
    case EditorGrid::OtherItems: accepted = otherItemsTextInRange(*g, Row, Col, text); break;
    case EditorGrid::Materials: accepted = materialsTextInRange(*g, Row, Col, text); break;
    case EditorGrid::Fees: accepted = feeTextInRange(Col, text); break;
    default: break;
    }
    return accepted ? QString() : kValueOutOfRangeText;
}

bool vsfEdit_ValidateEdit(int Index, int Row, int Col, const QString& text, const CellEditContext& ctx)
{
    const QString message = RefusedCellText(Index, Row, Col, text, ctx);
    if (message.isEmpty())
        return false;
    ui::Warning(message);
    return true;
}

bool AcceptTypedQuantity(int col, QString& text)
{
    if (col != SC::BaseQuantity && col != SC::Quantity && col != SC::ContentRatio)
        return true;
    const modFuction::ExpressionResult typed = modFuction::TryEvalExpression(text);
    switch (typed.error) {
    case modFuction::ExpressionError::None: break;
    case modFuction::ExpressionError::DivisionByZero:
        ui::MsgBox(QStringLiteral("除数为0!"), ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
        return false;
    case modFuction::ExpressionError::Illegal:
        ui::MsgBox(QStringLiteral("表达式非法!"), ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
        return false;
    }
    if (col == SC::ContentRatio && !text.trimmed().isEmpty()) {
        bool plain = false;
        text.trimmed().toDouble(&plain);
        if (!plain)
            text = modFuction::FormatNumber(typed.value, kRatioFormat);
    }
    return true;
}

QuantityChange CompareQuantityText(int col, const QString& before, const QString& after)
{
    if (before == after)
        return QuantityChange::SameText;
    const modFuction::ExpressionResult was = modFuction::TryEvalExpression(before);
    const modFuction::ExpressionResult now = modFuction::TryEvalExpression(after);
    if (!was.ok() || !now.ok() || before.trimmed().isEmpty() || after.trimmed().isEmpty())
        return QuantityChange::New;
    const QString& format = col == SC::ContentRatio ? kRatioFormat : modFuction::QuantityFormat;
    return modFuction::FormatNumber(was.value, format) == modFuction::FormatNumber(now.value, format)
               ? QuantityChange::SameQuantity
               : QuantityChange::New;
}

double codeMultiple(const QString& code)
{
    const int star = code.indexOf(QLatin1Char('*'));
    if (star < 0)
        return 1;
    int consumed = 0;
    const double m = modFuction::LeadingNumber(code.mid(star + 1), &consumed);
    return consumed > 0 ? m : 1;
}

double quantityInNormUnits(double typedValue, const QString& unit, int unitDisplay)
{
    if (unitDisplay == UnitDisplay::BaseUnits) {
        const int f = modFuction::GetUnitFactor(unit);
        if (f > 0)
            return typedValue / f;
    }
    return typedValue;
}

void vsfEdit_AfterEdit(int Index, int Row, int Col, const CellEditContext& ctx, const CellEditHooks& hooks)
{
    if (Index < EditorGrid::Info || Index >= EditorGrid::Count || !ctx.grid)
        return;
    grid::GridModel* g = ctx.grid(Index);
    if (!g || Row < 0 || Row >= g->rows() || Col < 0 || Col >= g->cols())
        return;
    // The cursor passed through a quantity cell of a sheet, which opens as the cursor enters it:
    // nothing changed.
    if ((Index == EditorGrid::SubItems || Index == EditorGrid::Measures)
        && (Col == SC::BaseQuantity || Col == SC::Quantity || Col == SC::ContentRatio) && ctx.textBefore
        && *ctx.textBefore == g->text(Row, Col))
        return;
    // Every accepted edit changes the unit work: a typed name is not lost to autosave or closing.
    setFlags(ctx, false, false);
    // A text that reached the cell without the typing check (an import, a program's own write) is
    // refused here: told, the cell given back the value the row still holds, and nothing repriced,
    // so that the amounts and totals stay as they were.
    if (!RefusedCellText(Index, Row, Col, g->text(Row, Col), ctx).isEmpty()) {
        ui::Warning(kValueOutOfRangeText);
        // What the row holds may be out of range too (a program's own write of both columns).
        const QString back = valueTheRowHolds(*g, Index, Row, Col, ctx);
        g->setText(Row, Col, RefusedCellText(Index, Row, Col, back, ctx).isEmpty() ? back : QString());
        return;
    }
    guarded(Row, [&] {
        switch (Index) {
        case EditorGrid::SubItems:
        case EditorGrid::Measures:
            sheetEdit(*g, Index, Row, Col, ctx, hooks);
            break;
        case EditorGrid::OtherItems:
            otherItemsEdit(*g, Row, Col, hooks);
            break;
        case EditorGrid::Materials:
            materialsEdit(*g, Row, Col, ctx, hooks);
            break;
        case EditorGrid::Fees:
            feeEdit(*g, Row, Col, hooks);
            break;
        default:
            break;  // the information grid is InfoGridEdits'
        }
    });
}

}  // namespace editor
