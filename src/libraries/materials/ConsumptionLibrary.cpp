/*
 * Builds the queries and grid layouts with which the browsers show D_CJ. The query functions only
 * compose SQL text and parameters; BindRows runs such a query and writes its rows into a grid, and
 * the layout functions give the columns captions, widths and alignments. Fields and captions match
 * by position, the first field belonging to column 1, so a select list and its layout have to
 * change together. LoadDS and FillCJIndex run their own queries and fill the composition grid and
 * the index.
 */
#include "libraries/materials/ConsumptionLibrary.h"

#include <QColor>
#include <algorithm>

#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace matlib::xhl {

namespace {

using A = grid::Alignment;

// Keeps the order of the book fields in kListFields, because BookField picks a name by its
// distance from kFirstBookCol; a swap here would filter by another column than the chosen one.
// Names starting with a digit need brackets in Access SQL.
const char* const kBookFields[8] = {"JZ", "AZ1", "AZ2", "SD", "[06YL]", "[08FG]", "[08XS]", "YH"};
// Field n belongs to grid column n: FiveCode to column 1, JZ to column 7, and ID to column 15,
// which the list layouts hide with width 0.
const QString kListFields = QStringLiteral(
    "FiveCode,Name,Unit,[06Price],[08fgPrice],[08xsPrice],JZ,AZ1,AZ2,SD,[06YL],[08FG],[08XS],YH,ID");
const QString kTick = QStringLiteral("√");

QString kindTest(BrowserKind kind)
{
    return kind == BrowserKind::Mixes ? QStringLiteral("Kind='BA'") : QStringLiteral("Kind='AD'");
}

// The test of an index row: its code's resources, or a group's kind of resource.
QString indexTest(int level, const QString& code, QVariantList& params)
{
    // An entry's code is compared with the first two characters of FiveCode, Mid counting from 1:
    // code 12 takes 120345. The code is appended to params, so parameters of earlier placeholders
    // have to be there already.
    if (level >= 1) {
        params << code;
        return QStringLiteral("Mid(FiveCode,1,2)=?");
    }
    // Groups have fixed tests: 00 takes Kind AA, 01 takes what is neither AA nor AD, and any other
    // code takes AD. A Null Kind passes none of them, as SQL comparisons with Null are not true.
    if (code == QLatin1String("00"))
        return QStringLiteral("Kind='AA'");
    if (code == QLatin1String("01"))
        return QStringLiteral("Kind<>'AD' AND Kind<>'AA'");
    return QStringLiteral("Kind='AD'");
}

struct Column {
    const char* caption;
    int width;
    A align;
};

// The captions, widths and alignments of the first `count` columns; a grid with fewer columns gets
// them, one with more keeps its others (and their cells).
void apply(grid::GridModel& g, const Column* cols, int count)
{
    if (g.cols() < count)
        g.setCols(count);
    if (g.rows() < 1)
        g.setRows(1);
    g.setFixedRows(1);
    g.setFixedCols(1);
    for (int c = 0; c < count; ++c) {
        g.setText(0, c, QString::fromUtf8(cols[c].caption));
        g.setColWidth(c, cols[c].width);
        g.setColHidden(c, cols[c].width == 0);
        g.setColAlignment(c, cols[c].align);
        g.setFixedAlignment(c, A::CenterCenter);
    }
}

void regionColumns(grid::GridModel& g, int first, const std::vector<ChosenRegion>& regions, const QString& suffix, int width)
{
    // Runs over all four price columns and not just the chosen regions, so that columns of an
    // earlier, longer choice are emptied and hidden. With first = 6 and two regions, columns 6 and
    // 7 show and 8 and 9 are hidden.
    for (int k = 0; k < 4; ++k) {
        const int c = first + k;
        const bool chosen = k < int(regions.size());
        g.setText(0, c, chosen ? regions[size_t(k)].name + suffix : QString());
        g.setColWidth(c, chosen ? width : 0);
        g.setColHidden(c, !chosen);
        g.setColAlignment(c, A::RightCenter);
    }
}

}  // namespace

// An empty result tells callers that the column is no book column. Only names from the table come
// back, so callers put the result into SQL text directly.
QString BookField(int col)
{
    return col >= kFirstBookCol && col <= kLastBookCol ? QString::fromLatin1(kBookFields[col - kFirstBookCol]) : QString();
}

BrowserKind KindOfForm(const QString& formKind)
{
    return formKind == QLatin1String("D_PB") ? BrowserKind::Mixes : BrowserKind::MachineShifts;
}

QString BrowserCaption(BrowserKind kind)
{
    return kind == BrowserKind::Mixes ? QStringLiteral("消耗量定额配比数据库") : QStringLiteral("消耗量定额机械台班库");
}

// No value means that the chosen column has no list of its own. A book column narrows the list to
// figures above 0 and sorts by them: for JZ the text ends in AND JZ>0 ORDER BY JZ, as arg replaces
// both %3.
std::optional<ViewQuery> MachineListQuery(BrowserKind kind, int chosenCol)
{
    ViewQuery q;
    q.onMain = true;
    if (chosenCol == kCodeCol)
        q.sql = QStringLiteral("SELECT %1 FROM D_CJ WHERE %2 ORDER BY FiveCode").arg(kListFields, kindTest(kind));
    else if (const QString book = BookField(chosenCol); !book.isEmpty())
        q.sql = QStringLiteral("SELECT %1 FROM D_CJ WHERE %2 AND %3>0 ORDER BY %3").arg(kListFields, kindTest(kind), book);
    else
        return std::nullopt;
    return q;
}

// kFirstPriceCol brings the whole table in code order. For a book column codeOrder changes only
// the sorting: JZ gives WHERE JZ>0 ORDER BY FiveCode with it and ORDER BY JZ without.
std::optional<ViewQuery> MaterialListQuery(int chosenCol, bool codeOrder)
{
    ViewQuery q;
    q.onMain = true;
    if (chosenCol == kFirstPriceCol)
        q.sql = QStringLiteral("SELECT %1 FROM D_CJ ORDER BY FiveCode").arg(kListFields);
    else if (const QString book = BookField(chosenCol); !book.isEmpty())
        q.sql = QStringLiteral("SELECT %1 FROM D_CJ WHERE %2>0 ORDER BY %3").arg(kListFields, book, codeOrder ? QStringLiteral("FiveCode") : book);
    else
        return std::nullopt;
    return q;
}

ViewQuery IndexListQuery(int level, const QString& code)
{
    ViewQuery q;
    q.onMain = true;
    const QString test = indexTest(level, code, q.params);
    q.sql = QStringLiteral("SELECT %1 FROM D_CJ WHERE %2 ORDER BY FiveCode").arg(kListFields, test);
    return q;
}

ViewQuery MachineRegionQuery(BrowserKind kind, const std::vector<ChosenRegion>& regions)
{
    ViewQuery q;
    q.onMain = true;
    // JoinRegionPrices gets q.params to fill besides returning the FROM text. The price fields
    // follow [06Price] without a comma in the text below, so RegionPriceFields has to supply its
    // own.
    const QString from = JoinRegionPrices(QStringLiteral("D_CJ"), regions, q.params);
    q.sql = QStringLiteral("SELECT FiveCode,Name,Unit,Kind,[06Price]%1 FROM %2 WHERE %3 ORDER BY FiveCode")
                .arg(RegionPriceFields(int(regions.size())), from, kindTest(kind));
    return q;
}

ViewQuery MaterialRegionQuery(int chosenCol, bool codeOrder, const std::vector<ChosenRegion>& regions)
{
    ViewQuery q;
    q.onMain = true;
    const QString from = JoinRegionPrices(QStringLiteral("D_CJ"), regions, q.params);
    q.sql = QStringLiteral("SELECT FiveCode,Name,Unit,JZ,AZ1,AZ2,SD,[06YL],[08FG],[08XS],YH%1 FROM %2")
                .arg(RegionPriceFields(int(regions.size())), from);
    // The book filter applies with either sorting. With no book column, no codeOrder and no
    // kFirstPriceCol, neither a filter nor an order is added.
    const QString book = BookField(chosenCol);
    if (!book.isEmpty())
        q.sql += QStringLiteral(" WHERE %1>0").arg(book);
    if (codeOrder || chosenCol == kFirstPriceCol)
        q.sql += QStringLiteral(" ORDER BY FiveCode");
    else if (!book.isEmpty())
        q.sql += QStringLiteral(" ORDER BY %1").arg(book);
    return q;
}

ViewQuery MaterialRegionQueryByIndex(int level, const QString& code, const std::vector<ChosenRegion>& regions)
{
    ViewQuery q;
    q.onMain = true;
    const QString from = JoinRegionPrices(QStringLiteral("D_CJ"), regions, q.params);
    // Has to follow JoinRegionPrices: placeholders are filled by position, and those of the FROM
    // part come before the one in WHERE.
    const QString test = indexTest(level, code, q.params);
    q.sql = QStringLiteral("SELECT FiveCode,Name,Unit,JZ,AZ1,AZ2,SD,[06YL],[08FG],[08XS],YH%1 FROM %2 WHERE %3 ORDER BY FiveCode")
                .arg(RegionPriceFields(int(regions.size())), from, test);
    return q;
}

void BindRows(grid::GridModel& g, db::Connection& conn, const ViewQuery& query)
{
    // The rows are read before the grid is written, so a failing query leaves the grid as it was.
    WriteRows(g, ReadRows(conn, query));
}

void LayOutMachineList(grid::GridModel& list, int gridTwips)
{
    const int nameWidth = gridTwips - 8700 < 1200 ? 1200 : gridTwips - 9300;
    const Column cols[16] = {
        {"", 300, A::CenterCenter},          {"编码", 800, A::CenterCenter},      {"材料名称及规格", nameWidth, A::LeftCenter},
        {"单位", 600, A::CenterCenter},      {"定额06", 1200, A::RightCenter},    {"定额08仿古", 1000, A::RightCenter},
        {"定额08修缮", 1000, A::RightCenter}, {"建筑", 1000, A::CenterCenter},     {"安装上", 1000, A::CenterCenter},
        {"安装下", 1000, A::CenterCenter},    {"市政", 1000, A::CenterCenter},     {"园林", 1000, A::CenterCenter},
        {"08仿古", 1000, A::CenterCenter},    {"08修缮", 1000, A::CenterCenter},   {"养护", 1000, A::CenterCenter},
        {"", 0, A::General},
    };
    apply(list, cols, 16);
}

void LayOutComposition(grid::GridModel& ds, const grid::GridModel& list)
{
    // Takes its widths from the list, which therefore has to be laid out first. Column 6 uses the
    // list's column 5 and column 8 its column 6.
    const Column cols[12] = {
        {"", list.colWidth(0), A::CenterCenter},        {"编码", list.colWidth(1), A::LeftCenter},
        {"材机名称及规格", list.colWidth(2), A::LeftCenter}, {"单位", list.colWidth(3), A::CenterCenter},
        {"用量", list.colWidth(4), A::RightCenter},     {"定额用量", 0, A::RightCenter},
        {"单价", list.colWidth(5), A::RightCenter},     {"价", 0, A::RightCenter},
        {"合价", list.colWidth(6), A::RightCenter},     {"03定额号", 0, A::LeftCenter},
        {"类型", 0, A::LeftCenter},                     {"", 0, A::General},
    };
    apply(ds, cols, 12);
}

void LayOutMachineRegions(grid::GridModel& g, const std::vector<ChosenRegion>& regions)
{
    const Column cols[6] = {
        {"", 300, A::CenterCenter},  {"编码", 800, A::CenterCenter}, {"机械名称及规格", 3000, A::LeftCenter},
        {"单位", 600, A::CenterCenter}, {"", 0, A::RightCenter},     {"单价", 1350, A::RightCenter},
    };
    // Six columns of its own and four for regions; apply only adds columns and would keep surplus
    // ones.
    if (g.cols() != 10)
        g.setCols(10);
    apply(g, cols, 6);
    regionColumns(g, 6, regions, QStringLiteral(" 价"), 1350);
    for (int c = 6; c < 10; ++c)
        g.setFixedAlignment(c, A::CenterCenter);
}

void LayOutMaterialList(grid::GridModel& list, int gridTwips)
{
    const int nameWidth = gridTwips - 8100 < 2000 ? 2000 : gridTwips - 8700;
    const Column cols[17] = {
        {"", 300, A::CenterCenter},          {"编码", 800, A::CenterCenter},     {"材料名称及规格", nameWidth, A::LeftCenter},
        {"单位", 600, A::CenterCenter},      {"定额06", 1000, A::RightCenter},   {"定额08仿古", 1000, A::RightCenter},
        {"定额08修缮", 1000, A::RightCenter}, {"建筑", 600, A::CenterCenter},     {"安装上", 600, A::CenterCenter},
        {"安装下", 600, A::CenterCenter},     {"市政", 600, A::CenterCenter},     {"06园林", 700, A::CenterCenter},
        {"08仿古", 700, A::CenterCenter},     {"08修缮", 700, A::CenterCenter},   {"养护", 600, A::CenterCenter},
        {"", 0, A::General},                  {"", 0, A::General},
    };
    apply(list, cols, 17);
}

void LayOutMaterialRegions(grid::GridModel& g, const std::vector<ChosenRegion>& regions, bool byIndex)
{
    const int book = byIndex ? 600 : 600;
    const Column cols[12] = {
        {"", 300, A::CenterCenter},
        {"编码", 800, A::CenterCenter},
        {"材料名称及规格", byIndex ? 3000 : 2000, A::LeftCenter},
        {"单位", 600, byIndex ? A::LeftCenter : A::CenterCenter},
        {"建筑", book, A::RightCenter},
        {byIndex ? "安装上" : "安上", book, A::RightCenter},
        {byIndex ? "安装下" : "安下", book, A::RightCenter},
        {"市政", book, A::RightCenter},
        {"06园林", book, A::RightCenter},
        {"08仿古", book, A::RightCenter},
        {"08修缮", book, A::RightCenter},
        {"养护", book, A::RightCenter},
    };
    if (g.cols() != 17)
        g.setCols(17);
    apply(g, cols, 12);
    regionColumns(g, 12, regions, byIndex ? QStringLiteral(" 价") : QStringLiteral("价"), byIndex ? 1320 : 1000);
    // The region columns end at 12 + 3 = 15, so neither helper above touches column 16 and it is
    // hidden here.
    g.setColWidth(16, 0);
    g.setColHidden(16, true);
    for (int c = 12; c < 17; ++c)
        g.setFixedAlignment(c, byIndex ? A::RightCenter : A::CenterCenter);
    if (byIndex)
        for (int c = 9; c <= 11; ++c)
            g.setFixedAlignment(c, A::RightCenter);
}

void TickHeader(grid::GridModel& list, int chosenCol)
{
    for (int c = 0; c < list.cols(); ++c) {
        QString caption = list.text(0, c);
        // The old mark is removed before a new one is set, so repeated calls do not pile up ticks.
        // The layout functions write plain captions, so this has to run after them; a chosenCol
        // outside the grid just clears the mark.
        if (caption.startsWith(kTick))
            caption = caption.mid(kTick.size());
        list.setText(0, c, c == chosenCol ? kTick + caption : caption);
    }
}

void LoadDS(db::Connection& conn, grid::GridModel& ds, BrowserKind kind, long long id)
{
    grid::GridModel::BatchUpdate batch(ds);
    ds.setRows(1);
    ds.setRows(50);
    struct Line {
        long long mateId;
        double number;
    };
    // Gathered first, because each line below runs a query of its own on the same connection.
    std::vector<Line> lines;
    for (db::Recordset rs = conn.query(QStringLiteral("SELECT MateID, Number FROM %1 WHERE MixMateID=?")
                                           .arg(kind == BrowserKind::Mixes ? QStringLiteral("D_CJPB") : QStringLiteral("D_CJJX")),
                                       {id});
         !rs.eof(); rs.moveNext())
        lines.push_back({rs.integer(0), rs.number(1)});
    int row = 0;
    for (const Line& l : lines) {
        ++row;
        if (row >= ds.rows() - 1)
            ds.setRows(row + 2);
        db::Recordset item = conn.query(QStringLiteral("SELECT FiveCode,Name,Unit,Price,ID FROM D_CJ WHERE ID=?"), {l.mateId});
        // A component whose item is missing from D_CJ keeps its row, with a notice in the name
        // column.
        if (item.eof()) {
            for (int c = 1; c <= 10; ++c)
                ds.setText(row, c, QString());
            ds.setText(row, 2, QStringLiteral("无此项材机"));
            continue;
        }
        ds.setText(row, 1, item.isNull(0) ? QString() : item.text(0));
        ds.setText(row, 2, item.text(1));
        ds.setText(row, 3, item.text(2));
        // The quantity goes into columns 4 and 5, of which LayOutComposition hides the second.
        // Column 11, hidden too, holds the item's id.
        ds.setText(row, 4, modFuction::FormatNumber(l.number, QStringLiteral("0.00####")));
        ds.setText(row, 5, modFuction::FormatNumber(l.number, QStringLiteral("0.00####")));
        ds.setText(row, 6, modFuction::FormatNumber(item.number(3), QStringLiteral("0.00##")));
        ds.setText(row, 11, QString::number(l.mateId));
    }
}

void FillCJIndex(db::Connection& conn, grid::GridModel& index)
{
    struct Row {
        QString code, name, kind;
    };
    std::vector<Row> rows;
    // The order puts a group ahead of its entries: Kind has one character on a group row, and a
    // string sorts before longer ones that begin with it, as A before AA.
    for (db::Recordset rs = conn.query(QStringLiteral("SELECT FiveCode,Name,Kind FROM D_CJIndex ORDER BY Kind,FiveCode")); !rs.eof();
         rs.moveNext())
        rows.push_back({rs.text(0), rs.text(1), rs.text(2)});
    grid::GridModel::BatchUpdate batch(index);
    index.clear();
    index.setCols(4);
    index.setRows(int(rows.size()));
    index.setOutlineCol(0);
    const QColor shade(214, 226, 226);
    for (int i = 0; i < int(rows.size()); ++i) {
        const Row& r = rows[size_t(i)];
        const bool group = r.kind.size() == 1;
        index.setNode(i, true);
        // Levels 0 and 1 are the ones indexTest tells apart. Columns 2 and 3 carry Kind and code
        // out of sight, their widths below being 0.
        index.setOutlineLevel(i, group ? 0 : 1);
        index.setText(i, 1, group ? r.name : QStringLiteral("[") + r.code + QStringLiteral("] ") + r.name);
        index.setText(i, 2, r.kind);
        index.setText(i, 3, r.code);
        index.setRowHeight(i, 300);
        if (group) {
            index.setCellAlignment(grid::CellRange(i, 1), A::CenterCenter);
            index.setBackColor(grid::CellRange(i, 1, i, 3), shade);
        }
    }
    const int widths[4] = {300, 1200, 0, 0};
    for (int c = 0; c < 4; ++c) {
        index.setColWidth(c, widths[c]);
        index.setColHidden(c, widths[c] == 0);
    }
    index.setColAlignment(0, A::CenterCenter);
    index.setColAlignment(1, A::LeftCenter);
}

}  // namespace matlib::xhl
