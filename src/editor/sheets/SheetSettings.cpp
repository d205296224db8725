// The unit work's settings kept in the column data of its sheets, as the sheet tabs show and
// change them.
#include "editor/sheets/UnitWorkPages.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "platform/grid/GridFile.h"
#include "storage/PrjWindowInfo.h"

#include <QFileInfo>

namespace {

// A setting as a number: numbers as they are, a text by its leading number, nothing as 0.
long numberOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    // A number no long holds is as unknown as a text that is no number.
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (ok)
        return checked::toInteger<long>(number).value_or(0);
    return checked::leadingInteger<long>(value.toString()).value_or(0);
}

long setting(const grid::GridModel& grid, int col)
{
    return numberOf(grid.colData(col));
}

// A cell compared with a number, as the sheets' code compares them: an empty or non-numeric
// text matches no number.
bool cellEquals(const grid::GridModel& grid, int row, int col, long value)
{
    bool ok = false;
    const double number = grid.text(row, col).trimmed().toDouble(&ok);
    return ok && number == static_cast<double>(value);
}

}  // namespace

BudgetKindChoices UnitWorkPages::LoadYSKind()
{
    BudgetKindChoices combo;
    const long stored = setting(vsfEdit(EditorGrid::SubItems), FBSettings::BudgetKindCol);
    if (isNormMode()) {
        combo.entries = {{QStringLiteral("预算"), BudgetKind::Budget},
                         {QStringLiteral("结算"), BudgetKind::NormSettlement},
                         {QStringLiteral("决算"), BudgetKind::FinalAccount}};
        combo.selected = stored == BudgetKind::NormSettlement ? 1 : stored == BudgetKind::FinalAccount ? 2 : 0;
    } else {
        combo.entries = {{QStringLiteral("招标清单"), BudgetKind::TenderBill},
                         {QStringLiteral("控制价"), BudgetKind::ControlPrice},
                         {QStringLiteral("投标"), BudgetKind::Bid},
                         {QStringLiteral("结算"), BudgetKind::Settlement}};
        combo.selected = stored >= BudgetKind::TenderBill && stored <= BudgetKind::Settlement
                             ? static_cast<int>(stored - 1)
                             : 2;  // "投标"
    }
    mlYSKind = combo.selected + 1;
    return combo;
}

SheetSettingsDisplay UnitWorkPages::LoadJJKind()
{
    grid::GridModel& sheet = vsfEdit(EditorGrid::SubItems);
    SheetSettingsDisplay view;

    view.calculationForward = setting(sheet, FBSettings::CalculationTypeCol) == FBSettings::ForwardCalculation;
    view.calculationCaption = view.calculationForward ? QStringLiteral("正算") : QStringLiteral("反算");
    mlCaleType = view.calculationForward ? 1 : 0;

    long spec = setting(sheet, FBSettings::BillSpecCol);
    if (spec != static_cast<long>(BillSpec::Spec2008) && spec != static_cast<long>(BillSpec::Spec2013)) {
        if (sheet.text(SheetColumns::FirstItemRow, SheetColumns::Name).isEmpty()) {
            // A new sheet starts on the 2013 edition.
            spec = static_cast<long>(BillSpec::Spec2013);
            sheet.setColData(FBSettings::BillSpecCol, static_cast<int>(spec));
        } else {
            spec = static_cast<long>(BillSpec::Spec2003);
        }
    }
    view.billSpec = static_cast<int>(spec);
    view.billSpecCaption = spec == static_cast<long>(BillSpec::Spec2008)   ? QStringLiteral("山东08规范")
                           : spec == static_cast<long>(BillSpec::Spec2013) ? QStringLiteral("国标13规范")
                                                                            : QStringLiteral("03规范");

    view.billLocked = setting(sheet, FBSettings::BillLockCol) == FBSettings::Locked;
    view.lockCaption = view.billLocked ? QStringLiteral("解除锁定") : QStringLiteral("锁定清单");

    view.secondMeasureVariant = setting(vsfEdit(EditorGrid::Measures), FBSettings::MeasureListVariantCol)
                                == FBSettings::SecondMeasureVariant;
    return view;
}

long UnitWorkPages::billSpec() const
{
    // Norm mode has no bill standard: it reads as the first edition, as it always did.
    if (isNormMode())
        return static_cast<long>(BillSpec::Spec2003);
    const long spec = setting(vsfEdit(EditorGrid::SubItems), FBSettings::BillSpecCol);
    return spec == static_cast<long>(BillSpec::Spec2008) || spec == static_cast<long>(BillSpec::Spec2013)
               ? spec
               : static_cast<long>(BillSpec::Spec2003);
}

void UnitWorkPages::setBillSpec(long spec)
{
    vsfEdit(EditorGrid::SubItems).setColData(FBSettings::BillSpecCol, static_cast<int>(spec));
}

bool UnitWorkPages::ChooseBudgetKind(std::optional<long> itemData)
{
    try {
        grid::GridModel& sheet = vsfEdit(EditorGrid::SubItems);
        const long before = setting(sheet, FBSettings::BudgetKindCol);
        sheet.setColData(FBSettings::BudgetKindCol, static_cast<int>(itemData.value_or(1)));
        mlYSKind = setting(sheet, FBSettings::BudgetKindCol);
        // The settlement list of other items differs from the others' (2008 and 2013 editions).
        const bool settlementChanged = (before == BudgetKind::Settlement) != (mlYSKind == BudgetKind::Settlement);
        return billSpec() >= static_cast<long>(BillSpec::Spec2008) && settlementChanged;
    } catch (const std::exception&) {
        return false;
    }
}

FeeSheetChoice UnitWorkPages::ChooseFeeSheet(long itemData)
{
    try {
        mlFYIndex = itemData;
        const QString folder = m_slot.WorkFolder + QLatin1Char('/');
        if (!QFileInfo(folder + UnitWorkFiles::TotalFY).isFile())
            return FeeSheetChoice::IndexOnly;
        if (!grid::GridFile::load(folder + UnitWorkFiles::TotalFY, m_total))
            return FeeSheetChoice::Stopped;
        const int row = static_cast<int>(mlFYIndex);
        mlDEValue = checked::leadingInteger<long>(m_total.text(row, TotalFYColumns::System)).value_or(0);
        mlQFCode = checked::leadingInteger<long>(m_total.text(row, TotalFYColumns::FeeClass)).value_or(0);

        grid::GridModel& fees = vsfEdit(EditorGrid::Fees);
        fees.setRows(1);
        const QString page = folder + UnitWorkFiles::FYn(mlFYIndex);
        if (!QFileInfo(page).isFile())
            return FeeSheetChoice::FillFromTemplate;
        if (!grid::GridFile::load(page, fees))
            return FeeSheetChoice::Stopped;
        return FeeSheetChoice::RefreshFY;
    } catch (const std::exception&) {
        return FeeSheetChoice::Stopped;
    }
}

void UnitWorkPages::ChangeRowSystem()
{
    long from = 0;
    long to = 0;
    switch (m_slot.MainSystem()) {
    case 1: from = 3; to = 1; break;
    case 3: from = 1; to = 3; break;
    default: return;
    }
    grid::GridModel& sheet = vsfEdit(EditorGrid::SubItems);
    for (int row = SheetColumns::FirstDataRow; row < sheet.rows(); ++row)
        if (cellEquals(sheet, row, SheetColumns::RowSystem, from))
            sheet.setText(row, SheetColumns::RowSystem, QString::number(to));
}
