/*
 * Builds a region's price table as a grid of texts and saves it to a file, and fills and reads the
 * panel that describes it. A JMBInfo shown by FillJMBPanel comes back through JMBPanelValues with
 * the user's edits, and BuildJMBTable writes such a record above the price lists. JMBFilePath and
 * WriteJMBFile then give the file its name and contents. No state is kept between calls; the grids
 * carry everything.
 */
#include "libraries/data/PriceTableExport.h"

#include <QColor>
#include <QRegularExpression>

#include "foundation/modSQL.h"
#include "libraries/data/NormSystems.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

namespace normlib {

namespace {

namespace L = JMBLayout;

// The index is the panel row, so entry 0 is unused. Entries 7 and 8 must stay equal, because the
// grid merges neighbouring cells with the same text.
const char* const kCaptions[9] = {"", "类    型", "地区代号", "地区名称", "发布日期", "发 布 人", "存盘路径", "说    明", "说    明"};
const QString kBlank = QStringLiteral(" ");

// Row n of the table, grown by the layout's step once n reaches the last row but one.
void reach(grid::GridModel& table, int n)
{
    // Keeps a spare row below n. With 2000 rows, row 1998 still fits, while row 1999 makes the
    // table 2050 rows long.
    while (n >= table.rows() - 1)
        table.setRows(table.rows() + L::Growth);
}

// One list of the region's prices from row 11: the named fields of every row, in the order the
// database gives them, into the columns from `col` on.
void writeList(grid::GridModel& table, db::Connection& norm, const QString& priceTable, const QString& coreCode, int col,
               int fields, bool nullAsZero)
{
    // The field order here is the column order in the file, as field f goes to column col + f. Any
    // count other than 5 selects the two-column list.
    const QString names = fields == 5 ? QStringLiteral("DMID, CorePrice, ManPrice, MatePrice, MachPrice")
                                      : QStringLiteral("MateID, CorePrice");
    // Starts one row early because n is raised before each write: the first record lands in row
    // 11, and a region without prices writes nothing.
    int n = L::FirstPriceRow - 1;
    for (db::Recordset rs = norm.query(QStringLiteral("SELECT %1 FROM %2 WHERE CoreCode=?").arg(names, priceTable), {coreCode});
         !rs.eof(); rs.moveNext()) {
        ++n;
        reach(table, n);
        // Field 0 is the ID and is never replaced by "0"; only the prices after it are.
        for (int f = 0; f < fields; ++f)
            table.setText(n, col + f, rs.isNull(f) && nullAsZero && f > 0 ? QStringLiteral("0") : rs.text(f));
    }
}

}  // namespace

// These row numbers must match the order in FillJMBPanel and JMBPanelValues.
bool JMBRowEditable(int row)
{
    return row == 3 || row == 5 || row == 7;
}

void FillJMBPanel(grid::GridModel& panel, const JMBInfo& info)
{
    panel.clear();
    panel.setCols(2);
    panel.setRows(9);
    panel.setFixedRows(1);
    panel.setFixedCols(1);
    panel.setColWidth(0, 1000);
    panel.setColWidth(1, 3600);
    panel.setText(0, 1, QStringLiteral("价目表文件信息"));
    for (int r = 1; r < 9; ++r)
        panel.setText(r, 0, QString::fromUtf8(kCaptions[r]));
    // An empty remark is shown as one blank so that rows 7 and 8 are equal and merge.
    // JMBPanelValues then returns that blank, not an empty text.
    const QString values[7] = {info.kind, info.coreCode, info.coreName, info.date, info.publisher, info.folder,
                               info.remark.isEmpty() ? kBlank : info.remark};
    for (int r = 1; r <= 7; ++r)
        panel.setText(r, 1, values[r - 1]);
    panel.setText(8, 1, kBlank);
    panel.setBold(grid::CellRange(0, 0, 7, 0), true);
    panel.setBold(grid::CellRange(0, 1), true);
    panel.setForeColor(grid::CellRange(1, 1, 7, 1), QColor(0, 0, 192));
    // The two remark captions show as one cell, and so do the two remark values while both hold
    // the blank.
    panel.setMergeCells(grid::MergeMode::Free);
    panel.setMergeCol(0, true);
    panel.setMergeCol(1, true);
    panel.setCurrentCell(1, 1);
}

JMBInfo JMBPanelValues(const grid::GridModel& panel)
{
    JMBInfo info;
    // A panel with too few rows or columns gives empty texts for the missing cells.
    const auto at = [&](int r) { return r < panel.rows() && panel.cols() > 1 ? panel.text(r, 1) : QString(); };
    info.kind = at(1);
    info.coreCode = at(2);
    info.coreName = at(3);
    info.date = at(4);
    info.publisher = at(5);
    info.folder = at(6);
    info.remark = at(7);
    return info;
}

// Row 8 is rewritten with row 7 so that the two are equal again and merge. A remark with any text
// in it is left alone.
void RestoreJMBRemark(grid::GridModel& panel)
{
    if (panel.rows() > 8 && panel.cols() > 1 && panel.text(7, 1).isEmpty()) {
        panel.setText(7, 1, kBlank);
        panel.setText(8, 1, kBlank);
    }
}

void BuildJMBTable(grid::GridModel& table, db::Connection& norm, const SystemRecord& system, const RegionRecord& region,
                   const JMBInfo& info)
{
    // Every export starts from an empty table of the first block's size.
    table.clear();
    table.setCols(L::Cols);
    table.setRows(L::Rows);
    table.setFixedRows(1);
    table.setFixedCols(1);
    const QString head[7] = {info.kind, info.coreCode, info.coreName, info.date, info.publisher, info.folder, info.remark};
    for (int c = 1; c <= 7; ++c)
        table.setText(1, c, head[c - 1]);
    // The values carry no captions, so their column is all that identifies them: column 3 is the
    // price-table suffix, for example.
    const QString second[7] = {system.systemCode, region.baseCode,   region.djCode,
                               region.baseDJCode, region.orderCodeTX, region.baseName,
                               QString::number(region.dqKind)};
    for (int c = 1; c <= 7; ++c)
        table.setText(2, c, second[c - 1]);
    // The table names are checked before any is named.
    const QString norms = modSQL::PriceTable(QStringLiteral("D_DMDJ"), region.djCode);
    const QString materials = modSQL::PriceTable(QStringLiteral("D_CJDJ"), region.djCode);
    // The lists use separate columns (1 to 5, 10 to 11, 15 to 16) and all start at row 11. Their
    // rows are not related to each other, and the longest list decides how far the table grows.
    writeList(table, norm, norms, region.coreCode, L::NormCol, 5, false);
    writeList(table, norm, materials, region.coreCode, L::MaterialCol, 2, true);
    // The main-material table is named only for these systems, so others can be exported without
    // having one.
    if (system.zc == 1)
        writeList(table, norm, modSQL::PriceTable(QStringLiteral("D_ZCDJ"), region.djCode), region.coreCode,
                  L::MainMaterialCol, 2, false);
}

QString JMBFilePath(const QString& folder, const QString& systemName, const QString& coreName)
{
    // Only the name is cleaned, not the folder, whose separators must stay. System "A/B" and
    // region "C" give "A_B-C价目表.JMB".
    static const QRegularExpression notInNames(QStringLiteral(R"([\\/:*?"<>|\x00-\x1f])"));
    QString name = systemName + QLatin1Char('-') + coreName + QStringLiteral("价目表.JMB");
    name.replace(notInNames, QStringLiteral("_"));
    return folder + name;
}

bool WriteJMBFile(const grid::GridModel& table, const QString& path, QString* error)
{
    const grid::FileResult saved = grid::GridFile::save(table, path, grid::FileContent::CellTexts);
    // The error text is set only on failure, so a caller's earlier text survives a successful
    // save.
    if (!saved && error)
        *error = saved.error;
    return saved.ok;
}

}  // namespace normlib
