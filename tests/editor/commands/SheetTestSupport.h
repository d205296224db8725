#pragma once
#include <QString>

#include <gtest/gtest.h>

#include "editor/commands/SheetContext.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridModel.h"
#include "storage/PrjWindowInfo.h"

// Small sheets built by hand: the header row and data rows of the 53 sheet columns, each row
// given its level, code and name the way entry leaves them.
namespace sheettest {

// A sheet of `rows` rows (header included), every data row an empty node at `baseLevel`, as a
// new page.
inline grid::GridModel emptySheet(int rows, int baseLevel)
{
    grid::GridModel g;
    g.setRows(rows);
    g.setCols(SheetColumns::Count);
    g.setFixedRows(1);
    for (int r = 1; r < rows; ++r) {
        g.setNode(r, true);
        g.setOutlineLevel(r, baseLevel);
    }
    return g;
}

struct RowSpec {
    int level = 0;
    QString code;
    QString name;
    QString recordId;  // column 47
};

// Writes a row as entry does: column 49, the node mark and the grid level together.
inline void putRow(grid::GridModel& g, int row, const RowSpec& spec)
{
    g.setText(row, SheetColumns::Level, QString::number(spec.level));
    g.setText(row, SheetColumns::Code, spec.code);
    g.setText(row, SheetColumns::Name, spec.name);
    g.setText(row, SheetColumns::RecordId, spec.recordId);
    g.setNode(row, true);
    g.setOutlineLevel(row, spec.level);
}

// A context for a unit work of the pricing mode, with its change flags in `record`.
struct Context {
    explicit Context(qint32 mode, long mainSystem = 1)
    {
        record.PricingMode = mode;
        ctx.pricingMode = mode;
        ctx.topItemLevel = mode == kNormPricing ? SheetLevel::BaseNormMode : SheetLevel::BaseBillMode;
        ctx.mainSystem = mainSystem;
        ctx.record = &record;
    }
    PrjWindowInfo record;
    editor::SheetContext ctx;
};

}  // namespace sheettest
