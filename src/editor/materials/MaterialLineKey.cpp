/*
 * Turns rows of the materials grid into rounded four-part keys and records, for each key and each
 * pair of material ID and norm base, the data row that stands for it in lookups.
 */
#include "editor/materials/MaterialLineKey.h"

#include "editor/materials/MaterialsGrid.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

namespace materials {

namespace G = CJGridColumns;

LineKey roundedLineKey(const grid::GridModel& g, int row)
{
    return LineKey{roundedWhole(cellValue(g.text(row, G::MaterialId))), roundedWhole(cellValue(g.text(row, G::NormBase))),
                   roundedWhole(modFuction::LeadingNumber(g.text(row, G::TempLink))),
                   roundedWhole(modFuction::LeadingNumber(g.text(row, G::GroupKey)))};
}

LineIndex::LineIndex(const grid::GridModel& g)
{
    m_rows.reserve(g.rows());
    m_byMaterial.reserve(g.rows());
    for (int r = G::FirstDataRow; r < g.rows(); ++r) {
        const LineKey key = roundedLineKey(g, r);
        // Inserting only when absent keeps the upper of two rows with equal keys; a plain insert
        // would let the lower one replace it.
        if (!m_rows.contains(key))
            m_rows.insert(key, r);
        const QPair<long, long> material(key.id, key.base);
        if (!m_byMaterial.contains(material))
            m_byMaterial.insert(material, r);
    }
}

}  // namespace materials
