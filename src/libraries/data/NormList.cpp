/*
 * Fills the region outlines and the norm list from database queries, marks and filters that list,
 * and resolves help documents to a path on disk. The fill functions read their records into plain
 * vectors first and touch the grid afterwards, so a query that throws does not leave a half-filled
 * grid. FillDMToVsg drives the norm list: it places the texts, InitDMGrid then lays out the
 * columns, and ApplyDMFlags sets the errata and supplement marks. ShowDMKind works from the grid
 * alone, reading the conversion number and those marks back from the cells, so it has to run after
 * a fill.
 */
#include "libraries/data/NormList.h"

#include <QColor>
#include <algorithm>
#include <functional>
#include <QDir>
#include <QFileInfo>
#include <vector>

#include "foundation/CheckedNumber.h"
#include "foundation/modSQL.h"
#include "libraries/data/NormPrices.h"
#include "libraries/data/NormSystems.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

namespace normlib {

namespace C = DMGridColumns;

namespace {

// A database null becomes an empty string here, so callers can put the result into a cell or a
// record without a null test of their own.
QString cellText(const db::Recordset& rs, int i)
{
    return rs.isNull(i) ? QString() : rs.text(i);
}

}  // namespace

void FillDQToVsg(db::Connection& billMain, grid::GridModel& grid, const QString& regionTable)
{
    // A table name cannot be a bound parameter and goes into the SQL text, so it passes through
    // RegionTableName before the query is built.
    const QString table = RegionTableName(regionTable);
    db::Recordset rs = billMain.query(QStringLiteral("SELECT * FROM %1 ORDER BY  OrderCodeTX").arg(table));
    std::vector<RegionRecord> regions;
    // Runs parallel to regions: both vectors get one entry per record, so index i means the same
    // region in both. Pushing to one without the other would shift the IDs against the names.
    std::vector<QString> ids;
    const int idField = rs.fieldIndex(QStringLiteral("ID"));
    for (; !rs.eof(); rs.moveNext()) {
        RegionRecord r;
        r.coreCode = cellText(rs, rs.fieldIndex(QStringLiteral("CoreCode")));
        r.coreName = cellText(rs, rs.fieldIndex(QStringLiteral("CoreName")));
        r.djCode = cellText(rs, rs.fieldIndex(QStringLiteral("DJCode")));
        r.baseCode = cellText(rs, rs.fieldIndex(QStringLiteral("BaseCode")));
        r.orderCodeTX = cellText(rs, rs.fieldIndex(QStringLiteral("OrderCodeTX")));
        regions.push_back(r);
        // A region table without an ID column is accepted; its rows get an empty ID, and the two
        // vectors still keep the same length.
        ids.push_back(idField < 0 ? QString() : cellText(rs, idField));
    }

    grid.setCols(7);
    grid.setRows(static_cast<int>(regions.size()));
    grid.setOutlineCol(1);
    const QColor shade(228, 237, 237);
    for (int i = 0; i < static_cast<int>(regions.size()); ++i) {
        const RegionRecord& r = regions[static_cast<size_t>(i)];
        grid.setNode(i, true);
        // The length of OrderCodeTX gives the depth: a one-character code is level 0, a
        // three-character code level 2. An empty code would give -1, which the max lifts to 0. The
        // outline is right only because the query sorts by this code, which puts a parent before
        // the longer codes that begin with it.
        grid.setOutlineLevel(i, std::max<int>(0, static_cast<int>(r.orderCodeTX.size()) - 1));
        grid.setText(i, 0, QString());
        grid.setText(i, 1, r.coreName);
        grid.setText(i, 2, r.coreCode);
        grid.setText(i, 4, ids[static_cast<size_t>(i)]);
        grid.setText(i, 5, r.djCode);
        grid.setText(i, 6, r.baseCode);
        // Deeper rows are given an invalid QColor, which in Qt means no colour, rather than being
        // skipped, because a grid that is filled again may have had a shaded top-level row at the
        // same index.
        grid.setBackColor(grid::CellRange(i, 0, i, 6), r.orderCodeTX.size() == 1 ? shade : QColor());
        grid.setRowHeight(i, kListRowHeight);
    }
    // Shown down to level 1: deeper groups collapsed.
    for (int i = 0; i < grid.rows(); ++i)
        grid.setCollapsed(i, grid.outlineLevel(i) >= 1);
    // Columns 2 to 6 get width 0: the codes and the ID stay readable from the grid's cells but
    // take no room on screen.
    const int widths[7] = {150, 2000, 0, 0, 0, 0, 0};
    for (int c = 0; c < 7; ++c)
        grid.setColWidth(c, widths[c]);
}

void FillPricedRegions(db::Connection& billMain, db::Connection& prices, grid::GridModel& grid, const QString& regionTable,
                       const QString& priceStem)
{
    const QString table = RegionTableName(regionTable);
    // Keeps a region and its ID together while the rows are filtered, so a dropped region takes
    // its ID with it.
    struct Listed {
        RegionRecord region;
        QString id;
    };
    std::vector<Listed> listed;
    for (db::Recordset rs = billMain.query(QStringLiteral("SELECT * FROM %1 ORDER BY  OrderCodeTX").arg(table)); !rs.eof();
         rs.moveNext()) {
        Listed l;
        l.region.coreCode = cellText(rs, rs.fieldIndex(QStringLiteral("CoreCode")));
        l.region.coreName = cellText(rs, rs.fieldIndex(QStringLiteral("CoreName")));
        l.region.djCode = cellText(rs, rs.fieldIndex(QStringLiteral("DJCode")));
        const int baseField = rs.fieldIndex(QStringLiteral("BaseCode"));
        // BaseCode and ID may be absent from a region table, so their index is tested before the
        // field is read; a missing column gives an empty text.
        l.region.baseCode = baseField < 0 ? QString() : cellText(rs, baseField);
        l.region.orderCodeTX = cellText(rs, rs.fieldIndex(QStringLiteral("OrderCodeTX")));
        const int idField = rs.fieldIndex(QStringLiteral("ID"));
        l.id = idField < 0 ? QString() : cellText(rs, idField);
        // Listed only with prices of its own; a suffix no table carries lists nothing.
        if (RegionHasPrices(prices, priceStem, l.region))
            listed.push_back(std::move(l));
    }
    // Opened only after the reading loop, which may throw and also runs the price check for each
    // region; the grid stays untouched until the full list is known.
    grid::GridModel::BatchUpdate batch(grid);
    grid.setFixedRows(0);
    grid.setFixedCols(0);
    grid.setCols(7);
    grid.setRows(static_cast<int>(listed.size()));
    grid.setOutlineCol(1);
    grid.setColCheckBox(0, true);
    for (int i = 0; i < grid.rows(); ++i) {
        const Listed& l = listed[static_cast<size_t>(i)];
        grid.setNode(i, true);
        grid.setOutlineLevel(i, std::max<int>(0, static_cast<int>(l.region.orderCodeTX.size()) - 1));
        // The text "0" is the unticked state of the check box column, so a new fill starts with no
        // region chosen.
        grid.setText(i, 0, QStringLiteral("0"));
        grid.setText(i, 1, l.region.coreName);
        grid.setText(i, 2, l.region.coreCode);
        grid.setText(i, 3, QString());
        grid.setText(i, 4, l.id);
        grid.setText(i, 5, l.region.djCode);
        grid.setText(i, 6, l.region.baseCode);
        grid.setRowHeight(i, kListRowHeight);
    }
    const int widths[7] = {300, 1500, 0, 0, 0, 0, 0};
    for (int c = 0; c < 7; ++c) {
        grid.setColWidth(c, widths[c]);
        // The hidden state is set for all seven columns, the visible ones included, so a column
        // hidden by an earlier use of the grid comes back when its width is not 0.
        grid.setColHidden(c, widths[c] == 0);
    }
}

// Expects the data rows to exist already, because the row heights are set for the rows present at
// the time of the call. FillDMToVsg therefore calls it after the texts are in place. Only row 0
// gets text here, so the data cells are kept.
void InitDMGrid(grid::GridModel& list, const QString& regionName)
{
    using A = grid::Alignment;
    list.setCols(C::Count);
    // Row 0 carries the captions and is about to become a fixed row, so an empty grid gets that
    // one row first; a filled grid keeps its row count.
    if (list.rows() < 1)
        list.setRows(1);
    list.setFixedRows(1);
    list.setFixedCols(1);
    // One entry per grid column, in the order of the DMGridColumns constants. A change to those
    // constants needs the same change in this table, as nothing but the position links them.
    struct Col {
        const char* caption;
        int width;
        A align;
    };
    const Col cols[C::Count] = {
        {"", 300, A::CenterCenter},       {"定额号", 1000, A::LeftCenter}, {"定额名称", 3800, A::LeftCenter},
        {"单位", 600, A::CenterCenter},   {"", 1000, A::RightCenter},      {"人工费", 1000, A::RightCenter},
        {"材料费", 1000, A::RightCenter}, {"机械费", 1000, A::RightCenter}, {"计费价格", 0, A::RightCenter},
        {"", 0, A::General},              {"", 0, A::General},             {"", 0, A::General},
        {"", 0, A::General},              {"", 0, A::General},             {"", 0, A::General},
        {"", 0, A::General},              {"", 0, A::General},             {"", 0, A::General},
        {"勘误", 450, A::CenterCenter},   {"补充", 450, A::CenterCenter},
    };
    for (int c = 0; c < C::Count; ++c) {
        // The price column's caption is empty in the table because it depends on the region: the
        // region's name is put before the fixed word. The other captions are UTF-8 literals.
        list.setText(0, c, c == C::CorePrice ? regionName + QStringLiteral("基价") : QString::fromUtf8(cols[c].caption));
        list.setColWidth(c, cols[c].width);
        list.setColAlignment(c, cols[c].align);
        list.setFixedAlignment(c, A::CenterCenter);
    }
    for (int r = 0; r < list.rows(); ++r)
        list.setRowHeight(r, kListRowHeight);
}

// The norm's ID is used directly as the row index into the help table: ID 25 looks at help row 25.
// ID 0 would hit the heading row, so it counts as no match, as do an ID past the last row and an
// ID cell without a leading number. Data rows are walked from 1, since row 0 holds the captions.
void MarkHelpFlags(grid::GridModel& list, const grid::GridModel* help, int idCol, int errataCol, int supplementCol)
{
    for (int r = 1; r < list.rows(); ++r) {
        const long long id = checked::leadingIntegerOr<long long>(list.text(r, idCol), 0);
        const bool inside = help && id > 0 && id < help->rows();
        const auto flag = [&](int helpCol) {
            // The column count is tested as well, so a help table with fewer than five columns
            // gives no supplement marks instead of a read outside the grid.
            return inside && helpCol < help->cols() && !help->text(static_cast<int>(id), helpCol).isEmpty()
                       ? QStringLiteral("1")
                       : QString();
        };
        // The mark is written in both cases, so a second run with another help table, or with
        // none, clears what the first one set.
        list.setText(r, errataCol, flag(2));
        list.setText(r, supplementCol, flag(4));
    }
}

void ApplyDMFlags(grid::GridModel& list, const grid::GridModel* help)
{
    // Reads the ID column, so the norm texts must already be in the grid.
    MarkHelpFlags(list, help, C::Id, C::Errata, C::Supplement);
    list.setColCheckBox(C::Errata, true);
    list.setColCheckBox(C::Supplement, true);
}

void FillDMToVsg(grid::GridModel& list, db::Connection& norm, const RegionRecord& region, const grid::GridModel* help)
{
    const QString prices = modSQL::PriceTable(QStringLiteral("D_DMDJ"), region.djCode);
    // The CoreCode condition sits inside the joined subquery. As a WHERE on the joined result it
    // would drop the norms without a price row in this region, which the LEFT JOIN is there to
    // keep.
    const QString sql =
        QStringLiteral("SELECT D_DM.DECode, D_DM.Name, D_DM.Unit, P.CorePrice, P.ManPrice, P.MatePrice, P.MachPrice, "
                       "P.JFPrice, D_DM.ID, D_DM.TomeCode, D_DM.ChartCode, D_DM.NuchaCode, D_DM.Type, D_DM.Kind, "
                       "D_DM.GLDMID, D_DM.DMIndex, D_DM.HSCode FROM D_DM "
                       "LEFT JOIN (SELECT * FROM %1 WHERE CoreCode=?) AS P ON D_DM.ID=P.DMID "
                       "ORDER BY D_DM.TomeCode, D_DM.ChartCode, D_DM.NuchaCode, D_DM.HSCode")
            .arg(prices);
    db::Recordset rs = norm.query(sql, {region.coreCode});
    std::vector<QStringList> rows;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList texts;
        texts.reserve(17);
        // The 17 fields are selected in the order of grid columns 1 to 17, so field i lands in
        // column i + 1: field 8 is D_DM.ID and goes to column 9, C::Id. A field added to the
        // SELECT must keep this match with DMGridColumns, and the count here must follow.
        for (int i = 0; i < 17; ++i)
            texts << cellText(rs, i);
        rows.push_back(std::move(texts));
    }

    // Filled without drawing: the view takes the whole list once at the end.
    grid::GridModel::BatchUpdate batch(list);
    // Shrinking to the heading row first drops the old data rows, so the new ones do not inherit
    // what a previous list left in them.
    list.setRows(1);
    list.setCols(C::Count);
    list.setRows(static_cast<int>(rows.size()) + 1);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const QStringList& texts = rows[static_cast<size_t>(r)];
        for (int i = 0; i < texts.size(); ++i)
            list.setText(r + 1, i + 1, texts[i]);
        list.setRowData(r + 1, QVariant());
        list.setRowHidden(r + 1, false);
    }
    InitDMGrid(list, region.coreName);
    ApplyDMFlags(list, help);
    // An empty list puts the current cell on the heading row, since row 1 does not exist then.
    list.setCurrentCell(rows.empty() ? 0 : 1, 1);
}

}  // namespace normlib

namespace normlib {

namespace {

// Files the desktop would run rather than show.
bool runsAsProgram(const QFileInfo& file)
{
    // Compared with the last suffix in lower case, so "note.txt.EXE" counts as "exe". The list is
    // needed beside isExecutable because a script may lack the execute permission and still be
    // started by its file type.
    static const QStringList kPrograms = {
        QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bat"), QStringLiteral("cmd"),
        QStringLiteral("scr"), QStringLiteral("pif"), QStringLiteral("msi"), QStringLiteral("lnk"),
        QStringLiteral("vbs"), QStringLiteral("vbe"), QStringLiteral("js"), QStringLiteral("jse"),
        QStringLiteral("wsf"), QStringLiteral("wsh"), QStringLiteral("ps1"), QStringLiteral("hta"),
        QStringLiteral("cpl"), QStringLiteral("reg"), QStringLiteral("sh"), QStringLiteral("desktop"),
        QStringLiteral("appimage"), QStringLiteral("jar"), QStringLiteral("py"), QStringLiteral("pl"),
        QStringLiteral("run"), QStringLiteral("bin")};
    return file.isExecutable() || kPrograms.contains(file.suffix().toLower());
}

}  // namespace

std::optional<QString> HelpDocumentPath(const QString& appPath, const QString& name, bool folderWhenEmpty)
{
    const QDir folder(QDir(appPath).filePath(QStringLiteral("SysFile/HelpSM")));
    // The canonical form has links and ".." resolved and is empty when the folder does not exist.
    // It must be canonical because it is compared below with a target that is canonical too.
    const QString root = QFileInfo(folder.absolutePath()).canonicalFilePath();
    if (root.isEmpty())
        return std::nullopt;
    if (name.trimmed().isEmpty()) {
        if (folderWhenEmpty)
            return root;
        return std::nullopt;
    }
    QString relative = name.trimmed();
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // QDir::filePath returns an absolute path unchanged and would ignore the folder. The colon
    // test also catches forms such as "C:note.txt", which have a drive but are not absolute.
    if (QDir::isAbsolutePath(relative) || relative.contains(QLatin1Char(':')))
        return std::nullopt;
    const QFileInfo file(folder.filePath(relative));
    if (!file.exists() || !file.isFile())
        return std::nullopt;
    const QString target = file.canonicalFilePath();
    // The slash belongs to the comparison: without it a sibling folder such as "HelpSM2" would
    // also match the prefix "HelpSM".
    if (target.isEmpty() || !target.startsWith(root + QLatin1Char('/')))
        return std::nullopt;
    const QFileInfo resolved(target);
    // Both names are tested because they can differ through a link: "note.txt" may point to
    // "tool.exe", and the reverse.
    if (runsAsProgram(resolved) || runsAsProgram(file))
        return std::nullopt;
    return target;
}

// The key is first turned into a row test, and the grid is touched only once a test was found. The
// conversion tests read column HSCode, the mark tests the texts set by MarkHelpFlags, where an
// empty cell means no mark.
bool ShowDMKind(grid::GridModel& list, const QString& key)
{
    std::function<bool(int)> shown;
    if (key == QStringLiteral("Show_DEHS"))
        shown = [](int) { return true; };
    else if (key == QStringLiteral("Show_DE"))
        shown = [&](int r) { return checked::leadingNumberOf(list.text(r, C::HSCode)) == 0; };
    else if (key == QStringLiteral("Show_HS"))
        shown = [&](int r) { return checked::leadingNumberOf(list.text(r, C::HSCode)) != 0; };
    else if (key == QStringLiteral("Show_KW"))
        shown = [&](int r) { return !list.text(r, C::Errata).isEmpty(); };
    else if (key == QStringLiteral("Show_BC"))
        shown = [&](int r) { return !list.text(r, C::Supplement).isEmpty(); };
    else
        return false;
    grid::GridModel::BatchUpdate batch(list);
    if (list.rows() > 0)
        list.setRowHidden(0, false);
    // Each data row gets its state anew, so filters do not add up: choosing "Show_HS" after
    // "Show_DE" brings back the rows the first one hid.
    for (int r = 1; r < list.rows(); ++r)
        list.setRowHidden(r, !shown(r));
    return true;
}

}  // namespace normlib
