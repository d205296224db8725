#pragma once
// Storage of a GridModel, shared by the model and the file reader and writer only.
#include "platform/grid/GridModel.h"

#include <QRgb>

namespace grid {

struct CellFormat {
    enum : quint8 { HasBack = 1, HasFore = 2, Bold = 4 };
    QRgb back = 0;
    QRgb fore = 0;
    quint8 flags = 0;
    bool operator==(const CellFormat&) const = default;
};

struct FormattedCell {
    int col;
    CellFormat format;
    bool operator==(const FormattedCell&) const = default;
};

struct RowRecord {
    enum : quint8 { Node = 1, Collapsed = 2, Hidden = 4, MergeRow = 8 };
    std::vector<QString> cells;           // may be shorter than the column count: the rest is empty
    std::vector<FormattedCell> formats;   // sorted by column, only cells that have a format
    QVariant data;
    int level = 0;
    quint8 flags = 0;
};

struct ColumnRecord {
    enum : quint8 { Hidden = 1, MergeCol = 2, CheckBox = 4 };
    QVariant data;
    QString comboList;
    int width = -1;
    Alignment alignment = Alignment::General;
    Alignment fixedAlignment = Alignment::General;
    quint8 flags = 0;
};

struct GridData {
    std::vector<RowRecord> rows;
    std::vector<ColumnRecord> cols;
    int fixedRows = 0;
    int fixedCols = 0;
    int outlineCol = 0;
    MergeMode mergeCells = MergeMode::Never;
    bool editable = false;
    int row = -1, col = -1, rowSel = -1, colSel = -1;
};

// Same type and same value (QVariant's own == converts between numeric types).
bool sameVariant(const QVariant& a, const QVariant& b);
bool sameContent(const GridData& a, const GridData& b);

// Finds the format entry of a column in a row, or nullptr.
const CellFormat* findFormat(const RowRecord& row, int col);

struct GridFileAccess {
    static GridData& data(GridModel& grid) { return *grid.d; }
    static const GridData& data(const GridModel& grid) { return *grid.d; }
};

}  // namespace grid
