/*
 * Holds the rules of the supplementary-items grids as free functions that keep no state of their
 * own and work on the grid passed in. SetBCGrid prepares an empty grid through LayOutBCGrid, and
 * FillOldBC lists the items found in a sheet. For an edit, RefusedBCText judges the typed text
 * before it enters the cell, and AfterBCEdit then reads the cell back, evaluates it and brings
 * dependent cells up to date. Specialty and type are also shown as marks inside the name, so code
 * that changes either column must rewrite the name as well.
 */
#include "editor/dialogs/SupplementaryRules.h"

#include "editor/commands/CellEdit.h"
#include "editor/entry/SupplementaryItems.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

#include <set>
#include <vector>

namespace dialogs {

namespace {

namespace B = editor::SupplementaryColumns;
namespace C = SheetColumns;

const QString kQuantityFormat = QStringLiteral("0.00#");
const QString kPriceFormat = QStringLiteral("0.00");
const QString kDecoration = QStringLiteral("装饰");
const QString kInstallation = QStringLiteral("安装");
const QString kAfterTax = QStringLiteral("税后");
const QString kBeforeTax = QStringLiteral("税前");
constexpr int kNormMode = 1;

double num(const QString& text)
{
    return modFuction::LeadingNumber(text.trimmed());
}

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written "0.3", not
// "0.30000000000000004".
QString plain(double v)
{
    return QString::number(v, 'g', 15);
}

QString withoutSpecialtyMark(const QString& name)
{
    // One cut length serves both marks because both are three characters long; a mark of another
    // length would need its own cut. A single leading mark is removed, and marks further inside
    // the name stay.
    if (name.startsWith(kDecorationMark) || name.startsWith(kInstallationMark))
        return name.mid(kDecorationMark.size());
    return name;
}

}  // namespace

void SetBCGrid(grid::GridModel& g, int rows)
{
    g.clear();
    g.setCols(B::Count);
    // The caption row is kept even when 0 or fewer rows are asked for.
    g.setRows(std::max(rows, 1));
    g.setFixedRows(1);
    g.setFixedCols(0);
    LayOutBCGrid(g);
}

// Data rows and their texts are left alone, which lets a filled grid be laid out again; the row
// count is raised to one at least, not lowered.
void LayOutBCGrid(grid::GridModel& g)
{
    // Captions and widths are indexed by column number, so both arrays need exactly B::Count
    // entries in the order of SupplementaryColumns. Adding a column means extending both.
    static const char* const captions[] = {"序号", "编码", "项目名称", "单位", "数量", "单价", "人工", "材料", "机械",
                                           "省价", "省人工", "省材料", "省机械", "专业", "ID", "类型", "暂估价", "系统"};
    // Width 0 also hides the column: code, material, base material and ID. Hidden columns still
    // carry data, such as the sheet row that FillOldBC stores under ID.
    static const int widths[] = {450, 0, 2500, 550, 650, 650, 650, 0, 650, 650, 650, 0, 650, 520, 0, 520, 650, 520};
    if (g.cols() != B::Count)
        g.setCols(B::Count);
    if (g.rows() < 1)
        g.setRows(1);
    if (g.fixedRows() < 1)
        g.setFixedRows(1);
    g.setEditable(true);
    for (int c = 0; c < B::Count; ++c) {
        g.setText(0, c, QString::fromUtf8(captions[c]));
        g.setColWidth(c, widths[c]);
        g.setColHidden(c, widths[c] == 0);
        // Right alignment relies on the numeric columns being contiguous from quantity to base
        // machine.
        g.setColAlignment(c, c >= B::Quantity && c <= B::BaseMachine ? grid::Alignment::RightCenter
                                                                      : grid::Alignment::LeftCenter);
        g.setFixedAlignment(c, grid::Alignment::CenterCenter);
    }
}

QString WithSpecialtyMark(const QString& name, const QString& specialty)
{
    // Stripping first keeps marks from piling up: "[安]门" set to "装饰" becomes "[饰]门", and setting
    // it again changes nothing.
    const QString bare = withoutSpecialtyMark(name);
    if (specialty == kDecoration)
        return kDecorationMark + bare;
    if (specialty == kInstallation)
        return kInstallationMark + bare;
    return bare;
}

QString WithTaxMark(const QString& name, const QString& type)
{
    // The mark is looked for anywhere in the name, so applying the type twice appends it once.
    if (type == kAfterTax)
        return name.contains(kAfterTaxMark) ? name : name + kAfterTaxMark;
    // The search starts at the second character, so a name that begins with the mark is kept whole
    // rather than cut to nothing. Text behind the mark goes with it: "砂浆[税后]A" becomes "砂浆".
    const int at = name.indexOf(kAfterTaxMark, 1);
    return at > 0 ? name.left(at) : name;
}

QString RefusedBCText(const grid::GridModel& g, int row, int col, const QString& text)
{
    if (row < 1 || row >= g.rows() || g.cols() < B::Count
        || (col != B::Quantity && col != B::Price && col != B::Labour && col != B::Machine))
        return QString();
    // Spellings of infinity or NaN are turned away before the evaluator sees them, since a text it
    // cannot evaluate is let through below.
    if (checked::spellsNonFinite(text))
        return editor::kValueOutOfRangeText;
    const modFuction::ExpressionResult typed = modFuction::TryEvalExpression(text);
    if (!typed.ok())
        return QString();
    // The typed value stands in for its own cell, and the other factor comes from the grid. For
    // labour and machine both factors come from the grid, so the row's present amount is checked
    // along with the typed value.
    const double quantity = col == B::Quantity ? typed.value : num(g.text(row, B::Quantity));
    const double price = col == B::Price ? typed.value : num(g.text(row, B::Price));
    if (!checked::isAmountInRange(typed.value) || !checked::isAmountInRange(quantity * price))
        return editor::kValueOutOfRangeText;
    return QString();
}

// Expects the new text to be in the cell already. Editing a column without a case, the name
// included, changes nothing here, so a mark removed by hand stays away until the specialty or type
// is set again.
void AfterBCEdit(grid::GridModel& g, int row, int col, bool sameBasePrice)
{
    if (row < 1 || row >= g.rows() || g.cols() < B::Count)
        return;
    const QString text = g.text(row, col);
    switch (col) {
    case B::Quantity:
        // "2+3" becomes "5.00"; the optional third decimal keeps 1.125 as it is, where the price
        // columns hold two decimals.
        g.setText(row, col, modFuction::FormatNumber(modFuction::EvalExpression(text), kQuantityFormat));
        break;
    case B::Price:
    case B::Labour:
    case B::Machine: {
        const QString value = modFuction::FormatNumber(modFuction::EvalExpression(text), kPriceFormat);
        g.setText(row, col, value);
        // The base column receives the formatted text, not the raw result, so both prices show the
        // same rounded value. With the option off, the base price keeps its old text.
        if (sameBasePrice)
            g.setText(row, col == B::Price ? B::BasePrice : col == B::Labour ? B::BaseLabour : B::BaseMachine, value);
        break;
    }
    case B::Specialty:
        // An empty name is skipped, otherwise it would turn into a bare mark.
        if (!g.text(row, B::Name).isEmpty())
            g.setText(row, B::Name, WithSpecialtyMark(g.text(row, B::Name), text.trimmed()));
        break;
    case B::Type:
        if (!g.text(row, B::Name).isEmpty())
            g.setText(row, B::Name, WithTaxMark(g.text(row, B::Name), text.trimmed()));
        break;
    default:
        break;
    }
}

void SetBCTaxKind(grid::GridModel& g, bool afterTax)
{
    if (g.rows() < 2 || g.cols() < B::Count)
        return;
    const QString type = afterTax ? kAfterTax : kBeforeTax;
    const std::vector<int> rows = g.selectedRows();
    // The set visits a row once even if the selection lists it repeatedly; the caption row and
    // rows beyond the grid are passed over.
    for (int row : std::set<int>(rows.begin(), rows.end())) {
        if (row < 1 || row >= g.rows())
            continue;
        g.setText(row, B::Type, type);
        if (!g.text(row, B::Name).isEmpty())
            g.setText(row, B::Name, WithTaxMark(g.text(row, B::Name), type));
    }
}

// Volume 9 is decoration in systems 1 and 3, but in 14 and 15 decoration is volume 1 and
// installation volume 2. System 14 with volume 5 gives "建筑"; an unlisted system gives an empty
// text.
QString SpecialtyOf(long system, long volume)
{
    if (system == 1 || system == 3)
        return volume == 9 ? kDecoration : QStringLiteral("建筑");
    if (system == 14 || system == 15)
        return volume == 1 ? kDecoration : volume == 2 ? kInstallation : QStringLiteral("建筑");
    return {};
}

void FillOldBC(const grid::GridModel& sheet, grid::GridModel& oldBC)
{
    if (oldBC.cols() < B::Count)
        LayOutBCGrid(oldBC);
    // Drops the earlier listing but keeps the caption row, so a refill does not mix old and new
    // items.
    oldBC.setRows(1);
    const int kBefore = static_cast<int>(SheetRowKind::SupplementaryBeforeTax);
    const int kAfter = static_cast<int>(SheetRowKind::SupplementaryAfterTax);
    // Pairs of target column and sheet column. These are rewritten as plain numbers, while the
    // provisional price and the system are copied as text.
    static const std::pair<int, int> numbers[] = {
        {B::Quantity, C::Quantity},          {B::Price, C::UnitPrice},           {B::Labour, C::LabourPrice},
        {B::Material, C::MaterialPrice},     {B::Machine, C::MachinePrice},      {B::BasePrice, C::BaseUnitPrice},
        {B::BaseLabour, C::BaseLabourPrice}, {B::BaseMaterial, C::BaseMaterialPrice}, {B::BaseMachine, C::BaseMachinePrice}};
    // The items first, then the list made in one go: a large sheet holds thousands.
    std::vector<std::pair<int, double>> items;
    for (int r = C::FirstDataRow; r < sheet.rows(); ++r) {
        if (sheet.text(r, C::Code).trimmed().isEmpty())
            continue;
        const QString kindText = sheet.text(r, C::RowKind).trimmed();
        const double kind = num(kindText);
        // The kind is compared as a number, so the cell text need not match exactly; an empty cell
        // is ruled out first.
        if (!kindText.isEmpty() && (kind == kBefore || kind == kAfter))
            items.emplace_back(r, kind);
    }
    oldBC.setRows(1 + static_cast<int>(items.size()));
    int n = 0;
    for (const auto& [r, kind] : items) {
        // Counting starts below the caption: items in sheet rows 4 and 9 land in list rows 1 and
        // 2, with 4 and 9 as their IDs.
        ++n;
        oldBC.setText(n, B::Sequence, QString::number(n));
        oldBC.setText(n, B::Name, sheet.text(r, C::Name));
        oldBC.setText(n, B::Unit, sheet.text(r, C::Unit));
        for (const auto& [to, from] : numbers)
            oldBC.setText(n, to, plain(num(sheet.text(r, from))));
        // A cell that falls back to 0 matches no system in SpecialtyOf, which leaves the specialty
        // empty.
        const long system = checked::leadingIntegerOr<long>(sheet.text(r, C::RowSystem).trimmed(), 0);
        const long volume = checked::leadingIntegerOr<long>(sheet.text(r, C::Volume).trimmed(), 0);
        oldBC.setText(n, B::Specialty, SpecialtyOf(system, volume));
        // This is a position, not a lasting key: inserting or deleting sheet rows above the item
        // makes it stale until the list is filled again.
        oldBC.setText(n, B::Id, QString::number(r));
        oldBC.setText(n, B::Type, kind == kAfter ? kAfterTax : kBeforeTax);
        oldBC.setText(n, B::Provisional, sheet.text(r, C::ProvisionalPrice));
        oldBC.setText(n, B::System, sheet.text(r, C::RowSystem));
    }
}

// The entries must stay spelled as SpecialtyOf and WithSpecialtyMark spell them, since the chosen
// text is compared literally to pick the mark.
QString SpecialtyList(int pricingMode, long system)
{
    if (pricingMode != kNormMode)
        return {};
    if (system == 1 || system == 3)
        return QStringLiteral("建筑|装饰");
    if (system == 14 || system == 15)
        return QStringLiteral("建筑|装饰|安装");
    return {};
}

// In the library the pricing mode plays no part; elsewhere a mode other than norm mode offers no
// list.
QString TypeList(int pricingMode, bool library)
{
    return library || pricingMode == kNormMode ? QStringLiteral("税前|税后") : QString();
}

// Each entry starts with its system number, so the leading-integer reading used in FillOldBC gets
// 14 from "14 修缮(01)". Keep the number in front when changing a text.
QStringList NormSystemChoices()
{
    return {QStringLiteral("1 建筑消耗量(06)"),    QStringLiteral("2 建筑综合(01)"),     QStringLiteral("3 装饰消耗量(06)"),
            QStringLiteral("4 装饰综合(01)"),      QStringLiteral("5 安装消耗量(06)"),   QStringLiteral("6 综合安装(01)"),
            QStringLiteral("7 全统安装(01)"),      QStringLiteral("8 市政消耗量(06)"),   QStringLiteral("9 市政养护维修(05)"),
            QStringLiteral("10 全统市政(01)"),     QStringLiteral("11 园林绿化消耗量(06)"), QStringLiteral("12 全统仿古园林(01)"),
            QStringLiteral("13 全统仿古园林(08)"), QStringLiteral("14 修缮(01)"),        QStringLiteral("15 修缮(08)")};
}

}  // namespace dialogs
