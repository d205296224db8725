#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>

class QFont;

#include <functional>
#include <vector>

#include "summary/SummaryOptions.h"
#include "summary/data/SummaryDatabase.h"  // previewFilter

#include "platform/db/Recordset.h"

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The preview of the project summary window: the report builders of the bill and norm modes
// fill the body grid through these services, which keep the convention of the empty write row,
// write the name rows before each unit work's block and record what the workbook output needs
// beyond the cells (the name rows, the columns' alignments and the ranges to merge).
namespace summary {


struct NameRowInfo {
    int Row = 0;
    bool Merged = false;
    int NameColumn = 0;
    int Alignment = 0;
};
struct ColumnInfo {
    int Alignment = 0;
    bool IsNameColumn = false;
};
struct MergeRange {
    int Column = 0;
    int FirstRow = 0;
    int LastRow = 0;
};

// The tree as the services see it: the text and parent of each node by index from 1 (the root's
// parent is 0).
struct PreviewTree {
    std::vector<QString> texts;  // [0] unused
    std::vector<int> parents;    // [0] unused
    int root() const { return texts.size() > 1 ? 1 : 0; }
};

class PreviewBuild {
public:
    PreviewBuild(grid::GridModel& data, const SummaryOptions& options, PreviewTree tree);

    grid::GridModel& data() { return m_data; }
    const SummaryOptions& options() const { return m_options; }

    // The summary database the builders read, through GetRecordset only.
    void setConnection(db::Connection* conn) { m_conn = conn; }
    // A query on the summary database; a refused one throws the database's error.
    db::Recordset GetRecordset(const QString& sql, const QVariantList& params = {});
    // The text and values of the last query run (empty when none ran since the build began).
    const QString& lastQuery() const { return m_lastQuery; }
    const QVariantList& lastParams() const { return m_lastParams; }
    // One cell of the write row or above; a column outside the grid (a report layout narrower
    // than the table) stops the build rather than writing beside it.
    void setCell(int row, int col, const QString& text);

    // Step 1 of a build: no rows but the empty write row, the records reset.
    void begin();
    // The write row: the grid's last row.
    int writeRow() const;
    // Adds the next empty write row.
    void addRow();
    void InitColumnInfo(int nameColumn);
    void InsertNameRows(int node, int nameColumn);
    void StyleNameRow(int row);
    void AddNameRowInfo(int row, int nameColumn);
    void SetRowFont(int row, int kind);
    void SetColumnTypes(const QString& specification);
    // The runs of equal cells of the columns as merge ranges. A run covers the rows of one item
    // only: it never takes in a blank row or a name row, and never runs past a row marked as the
    // start of an item (markItemStart).
    void BuildMergeRanges(const QString& columnList, bool sameRowsForAll, int keyColumn);
    // The row begins an item of the table (a bill item with its norm rows below it).
    void markItemStart(int row);
    // Ranges end above `row` (the write row): none reaches a row that is not in the table.
    void endMergeRangesAbove(int row);
    // Empties every cell of a row.
    void clearRow(int row);
    // Step 4: the last empty row removed, then borders, alignments and wrapped rows.
    void finish();

    // The cell text of a value: empty for Null, and for 0 unless showZero; with decimals > 0 a
    // number with `decimals` places of which `fixedDecimals` always shown (-1: all).
    static QString FormatFieldValue(const QVariant& value, int decimals, int fixedDecimals, bool showZero);

    const std::vector<NameRowInfo>& nameRows() const { return m_nameRows; }  // without the free slot
    const std::vector<ColumnInfo>& columnInfos() const { return m_columnInfos; }
    const std::vector<MergeRange>& mergeRanges() const { return m_mergeRanges; }
    const std::vector<int>& columnTypes() const { return m_columnTypes; }  // 3, 8, 14 or 0

private:
    void writeNameRow(const QString& text, int nameColumn);

    grid::GridModel& m_data;
    SummaryOptions m_options;
    PreviewTree m_tree;
    std::vector<NameRowInfo> m_nameRows;
    std::vector<ColumnInfo> m_columnInfos;
    std::vector<MergeRange> m_mergeRanges;
    std::vector<int> m_itemStarts;  // rows, ascending
    std::vector<int> m_columnTypes;
    db::Connection* m_conn = nullptr;
    QString m_lastQuery;
    QVariantList m_lastParams;
    int m_lastParent = 0;
    bool m_projectRowDone = false;
    bool m_singleRowDone = false;
    QString m_rowFontName = QStringLiteral("宋体");
    double m_rowFontSize = 9;
    QColor m_rowBackColor;  // of the rows SetRowFont styles; invalid until the first
};

// Every row of the grid as tall as its wrapped texts need at the columns' shown widths (pixels,
// one per column; 0 or less: not shown), never lower than minTwips; the heights go into the grid
// in twips (pixelsPerTwip from the screen).
void fitRowHeights(grid::GridModel& grid, const QFont& font, const std::vector<int>& columnPixels, double pixelsPerTwip,
                   int minTwips);

// What a report builder is given beside the preview: the filter on the checked unit works, the
// report's code, the calling unit work's bill spec (0 2003, 1 2008, 2 2013) and document stage
// (1 tender bill, 2 control price, 3 bid, 4 settlement). The options come with the build.
struct ReportInputs {
    QString filter;
    QString code;
    int billSpec = 2;
    int stage = 1;
};

// A report builder fills the preview from the summary database; it throws to stop (the window
// tells "number  description").
using ReportBuilder = std::function<void(PreviewBuild& build, const ReportInputs& inputs)>;

// The builders of the three places, filled at start-up by the multi-unit report builders.
struct ReportBuilders {
    ReportBuilder norm;    // FillReportYS
    ReportBuilder bill03;  // FillReportQD03: bill spec 0 or below
    ReportBuilder bill13;  // FillReportQD13: 2008 and 2013
};
ReportBuilders& reportBuilders();
// The builder of a mode and bill spec; empty when none is there yet.
const ReportBuilder& builderFor(bool billMode, int billSpec);

}  // namespace summary
