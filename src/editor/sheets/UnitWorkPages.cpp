#include "editor/sheets/UnitWorkPages.h"

#include "editor/sheets/InfoGrid.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/db/Connection.h"
#include "storage/PrjWindowInfo.h"

#include <stdexcept>

namespace {

// The layout routine skips a setting that does not apply (a column the layout did not make)
// and goes on with the next one.
template <class F>
void ignoringMissingColumn(F setting)
{
    try {
        setting();
    } catch (const std::out_of_range&) {
    }
}

}  // namespace

UnitWorkPages::UnitWorkPages(PrjWindowInfo& slot, db::Connection& mainConn)
    : m_slot(slot), m_mainConn(mainConn)
{
    applyPricingMode();
}

bool UnitWorkPages::isNormMode() const
{
    return m_slot.PricingMode == kNormPricing;
}

void UnitWorkPages::applyPricingMode()
{
    miBaseLevel = isNormMode() ? SheetLevel::BaseNormMode : SheetLevel::BaseBillMode;
}

void UnitWorkPages::SetColLayout()
{
    for (int index = 0; index < EditorGrid::Count; ++index) {
        grid::GridModel& grid = vsfEdit(index);
        grid::GridModel::BatchUpdate batch(grid);
        if (grid.rows() < 1)
            grid.setRows(1);
        grid.setFixedRows(1);
        grid.setEditable(index != EditorGrid::StructureList);
        try {
            ApplyTableHead(m_mainConn, EditorGrid::tableHeadKey(index), grid);
        } catch (const std::exception&) {
            // A layout that cannot be read leaves the grid as far as it got; the editor still opens.
        }

        if (index == EditorGrid::SubItems || index == EditorGrid::Measures) {
            ignoringMissingColumn([&] { grid.setColCheckBox(SheetColumns::Mark, true); });
            ignoringMissingColumn([&] { grid.setColCheckBox(SheetColumns::Check, true); });
            if (isNormMode()) {
                for (int col = SheetColumns::FirstCompositeCol; col <= SheetColumns::LastCompositeCol; ++col)
                    ignoringMissingColumn([&] { grid.setColWidth(col, 0); });
            }
        } else if (index == EditorGrid::Materials) {
            for (int col : MaterialColumns::CheckBoxes)
                ignoringMissingColumn([&] { grid.setColCheckBox(col, true); });
        }
    }
}
