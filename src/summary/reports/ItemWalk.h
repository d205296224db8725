#pragma once
#include <QString>

#include <functional>
#include <vector>

#include "summary/reports/RowTable.h"

// The tables of items with their child rows (bill and measure items with their norms, the
// composite-price analysis): one walk for all. A record is an item with one of its children (or
// with none: the child fields are Null), so an item's row is written when the item key changes,
// then the child's row, kept only when the child has a name.
namespace summary::reports {

struct ItemTable {
    QString select;  // item and child fields by alias: the names both tables have would read the child's
    QString from;
    QString tail;  // after the filter
    bool bracketFilter = false;  // "WHERE (" filter tail, the tail closing the bracket
    QString workField = QStringLiteral("WorkID");
    QString itemField = QStringLiteral("ItemID");
    int nameColumn = 2;
    QString serialField = QStringLiteral("CorpCode");
    std::vector<RowColumn> itemColumns;
    std::vector<RowColumn> childColumns;
    // The child columns marked onCondition are written only where this holds (unset: always).
    std::function<bool(const db::Recordset& rs)> childCondition;
    // The item row's style: 1 data row, 2 heading, 0 none.
    std::function<int(const db::Recordset& rs)> itemStyle;
    // The analysis: each child row repeats the item's serial, the runs of equal column-1 text
    // become merge ranges of columns 0 to 2, and column 2 is the marked column.
    bool analysis = false;
    QString columnTypes;
};

SectionEnd runItemTable(PreviewBuild& build, const ReportInputs& inputs, const ItemTable& table);

}  // namespace summary::reports
