/*
 * Holds the rules of the library's views: where a view's records come from, which grid column
 * holds what, and which cells can be edited. For a load, BuildViewQuery makes the SQL and its
 * parameters, ReadRows fetches the result and WriteRows puts it into the grid; SetVsgFormat lays
 * out the columns given by ViewLayout. The select lists, the column numbers and the layouts all
 * rest on field f standing in grid column f + 1, so moving a column in one means moving it in the
 * others. No state is kept between calls: view, sort, region and range arrive in the ViewContext.
 * The last functions build the joined prices of several regions and serve the kind-code tools.
 */
#include "libraries/materials/MaterialViews.h"

#include <cmath>

#include "foundation/CheckedNumber.h"
#include "foundation/modSQL.h"
#include "libraries/data/BillLibrary.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace matlib {

namespace {

using A = grid::Alignment;

struct ViewName {
    View view;
    const char* key;
    const char* caption;
};

// ViewKey and ViewCaption look up by view, ViewOfKey by key, so one row here serves both
// directions. The CL row must stay first because nameOf falls back to it.
const ViewName kNames[] = {
    {View::CL, "frmKind_CL", "材机库"},   {View::ZC, "frmKind_ZC", "主材库"},   {View::SJ, "frmKind_SJ", "市场价"},
    {View::SB, "frmKind_SB", "设备库"},   {View::QT, "frmKind_QT", "其他项目"}, {View::BC, "frmKind_BC", "补充项目"},
    {View::JX, "frmKind_JX", "机械台班"}, {View::PB, "frmKind_PB", "配合比"},
};

// A view without a row in the table gets the first row, so the returned reference is valid for
// whatever value comes in.
const ViewName& nameOf(View view)
{
    for (const ViewName& n : kNames)
        if (n.view == view)
            return n;
    return kNames[0];
}

// The three views that read D_CJ through one query shape and differ by a filter on Kind. SJ reads
// D_CJ too but has its own columns, so it is not one of them.
bool isMaterialView(View v)
{
    return v == View::CL || v == View::PB || v == View::JX;
}

// Captions written as literals are UTF-8 bytes and are converted here; the overload below takes
// captions put together at run time. A column given neither a fraction nor twips ends up with
// width 0, which SetColWidth turns into a hidden column.
ViewColumn col(const char* caption, A align, int editClass, double fraction, int twips = 0)
{
    return ViewColumn{QString::fromUtf8(caption), align, editClass, fraction, twips};
}

ViewColumn col(const QString& caption, A align, int editClass, double fraction, int twips = 0)
{
    return ViewColumn{caption, align, editClass, fraction, twips};
}

// "Name contains the text", the text taken literally.
QString nameContains(const QString& field)
{
    return field + QStringLiteral(" LIKE ?") + billlib::kLikeEscape;
}

// Must be paired with nameContains: LikeLiteral escapes the wildcards in the typed text and the
// clause there names the escape. Without both, a typed "%" would match any name.
QString containsPattern(const QString& text)
{
    return QLatin1Char('%') + billlib::LikeLiteral(text) + QLatin1Char('%');
}

}  // namespace

QString ViewKey(View view)
{
    return QString::fromLatin1(nameOf(view).key);
}

// Unlike nameOf this has no fallback: an unknown key gives nullopt, so a key that belongs to
// something else is not taken for CL.
std::optional<View> ViewOfKey(const QString& key)
{
    for (const ViewName& n : kNames)
        if (key == QLatin1String(n.key))
            return n.view;
    return std::nullopt;
}

QString ViewCaption(View view)
{
    return QString::fromUtf8(nameOf(view).caption);
}

bool OnMainDatabase(View view)
{
    return view == View::SB || view == View::QT || view == View::BC;
}

// The views built on D_CJ take no new records; main materials and the three views of the main
// database do.
bool AddsRecords(View view)
{
    return view == View::ZC || OnMainDatabase(view);
}

// PB and JX do show a regional price, joined from the same table as in CL, but nothing can be
// edited there, so they answer false.
bool HasRegionPrices(View view)
{
    return view == View::CL || view == View::ZC || view == View::SJ;
}

QString RangeKey(Range range)
{
    return range == Range::User ? QStringLiteral("CJKind_User") : QStringLiteral("CJKind_All");
}

QString RangeCaption(Range range)
{
    return range == Range::User ? QStringLiteral("用户材机") : QStringLiteral("全部材机");
}

// The result is put into the SQL as a column name, which a bound parameter cannot carry. An
// unlisted value falls to SysCode.
QString SortFieldName(SortField field)
{
    switch (field) {
    case SortField::Code: return QStringLiteral("Code");
    case SortField::Code2: return QStringLiteral("Code2");
    case SortField::SysCode: break;
    }
    return QStringLiteral("SysCode");
}

// Follows the place of ID in the select lists of BuildViewQuery: SB selects it sixth, QT fifth and
// BC ninth.
int IdColumn(View view)
{
    switch (view) {
    case View::SJ: return Col::MarketId;
    case View::SB: return 6;
    case View::QT: return 5;
    case View::BC: return 9;
    default: return Col::Id;
    }
}

// -1 means the view has no kind column, so test the result before using it as a column index.
int KindColumn(View view)
{
    if (view == View::SB)
        return 5;
    if (view == View::SJ || view == View::QT || view == View::BC)
        return -1;
    return Col::Kind;
}

int LastEnterColumn(View view)
{
    switch (view) {
    case View::QT: return 4;
    case View::BC: return 8;
    case View::SJ: return 16;
    default: return 5;
    }
}

int ColumnCount(View view)
{
    return view == View::SJ ? 18 : 10;
}

// Sorting by Code or Code2 puts that code in column 1 and moves SysCode to the other code column.
// In the views outside the three material views column 1 keeps the record's code whatever the
// sort.
int SysCodeColumn(const ViewContext& context)
{
    return isMaterialView(context.view) && context.sort != SortField::SysCode ? Col::OtherCode : Col::Code;
}

// In SJ this covers the region price in column 4 as well as the twelve market prices in 5 to 16,
// though the layout makes column 4 read-only.
bool IsPriceColumn(View view, int col)
{
    switch (view) {
    case View::SJ: return col >= 4 && col <= 16;
    case View::SB:
    case View::QT: return col == 4;
    case View::BC: return col >= 4 && col <= 8;
    default: return col == Col::Price || col == Col::CorePrice;
    }
}

// Wider than what is pasted: in CL and ZC column 6, the second code, is copied along. A copied
// text for column c therefore sits at index c - 2, with no gaps.
std::vector<int> CopiedColumns(View view)
{
    const int last = view == View::CL || view == View::ZC ? 7 : 8;
    std::vector<int> cols;
    for (int c = 2; c <= last; ++c)
        cols.push_back(c);
    return cols;
}

// Column 6 is left out in the default case because it holds a code, which has to stay with the row
// pasted into. Column 7 there is the kind.
std::vector<int> PastedColumns(View view)
{
    switch (view) {
    case View::SB: return {2, 3, 4, 5};
    case View::QT: return {2, 3, 4};
    case View::BC: return {2, 3, 4, 5, 6, 7, 8};
    default: return {2, 3, 4, 5, 7};
    }
}

// The parameters are positional, so they must be appended in the order their question marks appear
// in the finished SQL: the region codes of the joins first, then the find text of the WHERE
// clause.
ViewQuery BuildViewQuery(const ViewContext& c, const QString& findText)
{
    ViewQuery q;
    q.onMain = OnMainDatabase(c.view);
    QStringList where;
    QVariantList findParams;
    const double n = checked::leadingNumberOf(findText);
    const bool hasText = !findText.isEmpty();

    if (isMaterialView(c.view)) {
        const QString first = SortFieldName(c.sort);
        // Whichever code is sorted by is selected first; the other one goes to column 6. Sorting
        // by Code2 shows Code2 and SysCode, and Code is not selected at all.
        const QString other = c.sort == SortField::SysCode ? QStringLiteral("Code") : QStringLiteral("SysCode");
        const QString prices = modSQL::PriceTable(QStringLiteral("D_CJDJ"), c.djCode);
        // The region test belongs in the ON clause. In WHERE it would drop the items that have no
        // price row for the region, which now appear with an empty regional price.
        q.sql = QStringLiteral("SELECT D_CJ.%1, D_CJ.Name, D_CJ.Unit, D_CJ.Price, P.CorePrice, D_CJ.%2, D_CJ.Kind, D_CJ.ID,"
                               " D_CJ.Type FROM D_CJ LEFT JOIN %3 AS P ON P.MateID = D_CJ.ID AND P.CoreCode = ?")
                    .arg(first, other, prices);
        q.params << c.coreCode;
        if (c.view == View::PB)
            where << QStringLiteral("D_CJ.Kind = 'BA'");
        else if (c.view == View::JX)
            where << QStringLiteral("D_CJ.Kind = 'AD'");
        // User items are listed even when they have no code in the sorted field; the test for a
        // code above 0 applies to the full range alone.
        if (c.range == Range::User) {
            where << QStringLiteral("D_CJ.Type = 2");
        } else {
            // In the full range CL lists items of all types, while PB and JX are held to Type 1.
            if (c.view != View::CL)
                where << QStringLiteral("D_CJ.Type = 1");
            // A code of text is read by its leading number, so "00010010" is above 0 and "" is not.
            if (c.sort == SortField::Code)
                where << QStringLiteral("Val(D_CJ.Code) > 0");
            else if (c.sort == SortField::Code2)
                where << QStringLiteral("Val(D_CJ.Code2) > 0");
        }
        if (hasText) {
            // A find text that starts with a positive number also matches the regional price: "12"
            // finds items priced exactly 12 and items whose name contains "12". The parentheses
            // keep the OR from escaping the other AND conditions.
            if (n > 0) {
                where << QStringLiteral("(P.CorePrice = ? OR %1)").arg(nameContains(QStringLiteral("D_CJ.Name")));
                findParams << n << containsPattern(findText);
            } else {
                where << nameContains(QStringLiteral("D_CJ.Name"));
                findParams << containsPattern(findText);
            }
        }
        q.params << findParams;
        if (!where.isEmpty())
            q.sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
        q.sql += QStringLiteral(" ORDER BY D_CJ.%1").arg(first);
        return q;
    }

    switch (c.view) {
    case View::ZC:
        // SysCode is selected twice so that Kind, ID and Type fall in the same columns as in the
        // material views; ViewLayout hides the second copy in column 6.
        q.sql = QStringLiteral("SELECT D_ZC.SysCode, D_ZC.Name, D_ZC.Unit, D_ZC.Price, P.CorePrice, D_ZC.SysCode, D_ZC.Kind,"
                               " D_ZC.ID, D_ZC.Type FROM D_ZC LEFT JOIN %1 AS P ON P.MateID = D_ZC.ID AND P.CoreCode = ?")
                    .arg(modSQL::PriceTable(QStringLiteral("D_ZCDJ"), c.djCode));
        q.params << c.coreCode;
        if (c.range == Range::User)
            where << QStringLiteral("D_ZC.Type = 2");
        if (hasText) {
            where << nameContains(QStringLiteral("D_ZC.Name"));
            q.params << containsPattern(findText);
        }
        break;
    case View::SJ: {
        QStringList market;
        for (int i = 1; i <= kMarketColumns; ++i)
            market << QStringLiteral("S.RialtoPrice%1").arg(i);
        // Two price tables are joined, so the region code is bound twice. The inner join is in
        // parentheses because Access SQL demands it when more than one join follows FROM.
        q.sql = QStringLiteral("SELECT D_CJ.SysCode, D_CJ.Name, D_CJ.Unit, P.CorePrice, %1, D_CJ.ID FROM (D_CJ"
                               " LEFT JOIN %2 AS P ON P.MateID = D_CJ.ID AND P.CoreCode = ?)"
                               " LEFT JOIN %3 AS S ON S.MateID = D_CJ.ID AND S.CoreCode = ?")
                    .arg(market.join(QStringLiteral(", ")), modSQL::PriceTable(QStringLiteral("D_CJDJ"), c.djCode),
                         modSQL::PriceTable(QStringLiteral("D_CJSJ"), c.djCode));
        q.params << c.coreCode << c.coreCode;
        if (c.range == Range::User)
            where << QStringLiteral("D_CJ.Type = 2");
        if (hasText) {
            where << nameContains(QStringLiteral("D_CJ.Name"));
            q.params << containsPattern(findText);
        }
        break;
    }
    case View::SB:
        q.sql = QStringLiteral("SELECT Code, Name, Unit, Price, Kind, ID FROM D_SB");
        break;
    case View::QT:
        q.sql = QStringLiteral("SELECT Code, Name, Unit, Price, ID FROM D_QT");
        break;
    case View::BC:
        q.sql = QStringLiteral("SELECT Code, Name, Unit, BasePrice, CorePrice, ManPrice, MachPrice, JFPrice, ID FROM BC");
        break;
    default:
        break;
    }
    // The views of the main database filter by name alone; the item range has no effect on them.
    if (q.onMain && hasText) {
        where << nameContains(QStringLiteral("Name"));
        q.params << containsPattern(findText);
    }
    if (!where.isEmpty())
        q.sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    q.sql += q.onMain ? QStringLiteral(" ORDER BY Code")
                      : (c.view == View::ZC ? QStringLiteral(" ORDER BY D_ZC.SysCode") : QStringLiteral(" ORDER BY D_CJ.SysCode"));
    return q;
}

// Cells are stored row after row in one flat list, so field f of row r is at r * fields + f: with
// 9 fields, field 3 of row 2 is cell 21. The result is read whole before WriteRows can start, so a
// failing query does not leave the grid half filled.
QueryRows ReadRows(db::Connection& conn, const ViewQuery& query)
{
    QueryRows out;
    db::Recordset rs = conn.query(query.sql, query.params);
    out.fields = rs.fieldCount();
    for (; !rs.eof(); rs.moveNext())
        for (int f = 0; f < out.fields; ++f)
            out.cells.push_back(rs.text(f));
    return out;
}

// Takes the rows by rvalue because their texts are moved out. The grid's columns must be set
// beforehand, since fields beyond its last column are dropped.
void WriteRows(grid::GridModel& grid, QueryRows&& rows)
{
    const int count = rows.rows();
    grid::GridModel::BatchUpdate batch(grid);
    // Shrinking to the header row first removes the old data rows, so that nothing they carried
    // passes to the new records at the same positions.
    grid.setRows(1);
    grid.setRows(count + 1);
    std::vector<std::pair<int, QString>> row;
    for (int r = 0; r < count; ++r) {
        row.clear();
        // Column 0 is the mark column and row 0 the header, hence the + 1 on both: field 0 of the
        // first record lands in row 1, column 1.
        for (int f = 0; f < rows.fields && f + 1 < grid.cols(); ++f)
            row.emplace_back(f + 1, std::move(rows.cells[size_t(r) * size_t(rows.fields) + size_t(f)]));
        grid.setRowTexts(r + 1, row.data(), row.size());
    }
}

// Must return as many columns as ColumnCount gives, 18 for SJ and 10 for the others. Columns a
// view has no use for are still added with width 0, so that column numbers hold.
std::vector<ViewColumn> ViewLayout(const ViewContext& c, const MarketShown& shown)
{
    const QString regionPrice = c.coreName + QStringLiteral("价");
    // In the base region the regional price column gets fraction 0 and is hidden, and the name and
    // price columns take over its room. The column stays in the grid, so its number does not
    // shift.
    const bool base = c.baseRegion();
    std::vector<ViewColumn> cols;
    cols.push_back(col("", A::LeftCenter, kNeverEditable, 0, 300));
    switch (c.view) {
    case View::CL:
    case View::PB:
    case View::JX: {
        // The library keeps the names, units, base prices and kinds of mixes and machine shifts
        // through their compositions only: in those views nothing of the main grid is stored, so
        // nothing there can be edited.
        const bool stored = c.view == View::CL;
        const int userOnly = stored ? kUserRowsOnly : kNeverEditable;
        const bool bySysCode = c.sort == SortField::SysCode;
        // The caption follows the sort in the same way as the query's first field, and the caption
        // of column 6 is its counterpart. Changing one side alone would put a heading over the
        // wrong code.
        cols.push_back(col(bySysCode ? QStringLiteral("系统号") : c.codeName, A::LeftCenter, kNeverEditable, base ? 0.09 : 0.10));
        cols.push_back(col("材机名称", A::LeftCenter, userOnly, base ? 0.40 : 0.33));
        cols.push_back(col("单位", A::CenterCenter, userOnly, base ? 0.08 : 0.06));
        cols.push_back(col("单价", A::RightCenter, userOnly, base ? 0.16 : 0.12));
        cols.push_back(col(regionPrice, A::RightCenter, stored ? kAlwaysEditable : kNeverEditable, base ? 0 : 0.12));
        cols.push_back(col(bySysCode ? c.codeName : QStringLiteral("系统号"), A::LeftCenter, kNeverEditable, base ? 0.09 : 0.08));
        cols.push_back(col("类型", A::LeftCenter, userOnly, base ? 0.09 : 0.08));
        cols.push_back(col("", A::General, kNeverEditable, 0));
        cols.push_back(col("", A::General, kNeverEditable, 0));
        break;
    }
    case View::ZC:
        cols.push_back(col("系统号", A::LeftCenter, kNeverEditable, 0.10));
        cols.push_back(col("材机名称", A::LeftCenter, kAlwaysEditable, 0.39));
        cols.push_back(col("单位", A::CenterCenter, kAlwaysEditable, 0.09));
        cols.push_back(col("单价", A::RightCenter, kAlwaysEditable, 0.12));
        cols.push_back(col(regionPrice, A::RightCenter, kAlwaysEditable, base ? 0 : 0.12));
        cols.push_back(col("定额号", A::LeftCenter, kNeverEditable, 0));
        cols.push_back(col("类型", A::LeftCenter, kAlwaysEditable, 0.09));
        cols.push_back(col("", A::General, kNeverEditable, 0));
        cols.push_back(col("", A::General, kNeverEditable, 0));
        break;
    case View::SJ:
        cols.push_back(col("系统号", A::LeftCenter, kNeverEditable, 0, 800));
        cols.push_back(col("材机名称", A::LeftCenter, kNeverEditable, 0, 2800));
        cols.push_back(col("单位", A::CenterCenter, kNeverEditable, 0, 500));
        cols.push_back(col(regionPrice, A::RightCenter, kNeverEditable, 0, 1000));
        // Market price i (from 0) stands in column 5 + i whether shown or not; switching one off
        // sets its width to 0. Missing captions become empty.
        for (int i = 0; i < kMarketColumns; ++i)
            cols.push_back(col(i < c.marketCaptions.size() ? c.marketCaptions[i] : QString(), A::RightCenter, kAlwaysEditable, 0,
                               shown[size_t(i)] ? 1000 : 0));
        cols.push_back(col("", A::General, kNeverEditable, 0));
        break;
    case View::SB:
        cols.push_back(col("代号", A::LeftCenter, kNeverEditable, 0.12));
        cols.push_back(col("设备名称", A::LeftCenter, kAlwaysEditable, 0.5));
        cols.push_back(col("单位", A::CenterCenter, kAlwaysEditable, 0.08));
        cols.push_back(col("单价", A::RightCenter, kAlwaysEditable, 0.15));
        cols.push_back(col("类型", A::LeftCenter, kAlwaysEditable, 0, 500));
        cols.push_back(col("id", A::General, kNeverEditable, 0));
        for (int i = 7; i <= 9; ++i)
            cols.push_back(col("", A::General, kNeverEditable, 0));
        break;
    case View::QT:
        cols.push_back(col("代号", A::LeftCenter, kNeverEditable, 0.12));
        cols.push_back(col("项目名称", A::LeftCenter, kAlwaysEditable, 0.5));
        cols.push_back(col("单位", A::CenterCenter, kAlwaysEditable, 0.1));
        cols.push_back(col("单价", A::RightCenter, kAlwaysEditable, 0.2));
        cols.push_back(col("id", A::General, kNeverEditable, 0));
        for (int i = 6; i <= 9; ++i)
            cols.push_back(col("", A::General, kNeverEditable, 0));
        break;
    case View::BC:
        cols.push_back(col("代号", A::LeftCenter, kNeverEditable, 0.08));
        cols.push_back(col("名称", A::LeftCenter, kAlwaysEditable, 0.33));
        cols.push_back(col("单位", A::CenterCenter, kAlwaysEditable, 0.06));
        cols.push_back(col("基价", A::RightCenter, kAlwaysEditable, 0.1));
        cols.push_back(col("地区价", A::RightCenter, kAlwaysEditable, 0.12));
        cols.push_back(col("人工费", A::RightCenter, kAlwaysEditable, 0.08));
        cols.push_back(col("机械费", A::RightCenter, kAlwaysEditable, 0.08));
        // With jf at 0 the column is both hidden and locked, yet it keeps its place before the ID
        // in column 9.
        cols.push_back(col("计费价格", A::RightCenter, c.jf != 0 ? kAlwaysEditable : kNeverEditable, c.jf != 0 ? 0.08 : 0));
        cols.push_back(col("id", A::General, kNeverEditable, 0));
        break;
    }
    return cols;
}

// The columns have to exist before they are formatted, and the header row before it is fixed and
// given its captions. Data rows already present are kept.
void SetVsgFormat(grid::GridModel& grid, const ViewContext& context, const MarketShown& shown, int paneTwips)
{
    const std::vector<ViewColumn> cols = ViewLayout(context, shown);
    grid.setCols(int(cols.size()));
    if (grid.rows() < 1)
        grid.setRows(1);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    for (int c = 0; c < int(cols.size()); ++c) {
        const ViewColumn& v = cols[size_t(c)];
        grid.setText(0, c, v.caption);
        grid.setColAlignment(c, v.align);
        grid.setFixedAlignment(c, grid::Alignment::CenterCenter);
        grid.setColData(c, v.editClass);
    }
    SetColWidth(grid, context, shown, paneTwips);
}

// Called by itself when just the widths change, as after a resize. The check against the grid's
// own column count covers a grid that has not yet been laid out for this view.
void SetColWidth(grid::GridModel& grid, const ViewContext& context, const MarketShown& shown, int paneTwips)
{
    const std::vector<ViewColumn> cols = ViewLayout(context, shown);
    for (int c = 0; c < int(cols.size()) && c < grid.cols(); ++c) {
        const ViewColumn& v = cols[size_t(c)];
        // A fraction wins over fixed twips: 0.40 of a pane of 15000 twips gives 6000. A result
        // that does not fit an int becomes 0, and the column is then hidden.
        const int twips = v.widthFraction > 0 ? checked::roundedIntegerOr<int>(v.widthFraction * paneTwips, 0) : v.widthTwips;
        grid.setColWidth(c, twips);
        grid.setColHidden(c, twips == 0);
    }
}

// Reads widths and captions from the grid, so the grid must already be laid out for this view.
FindSetup FindSetupFor(const ViewContext& context, const grid::GridModel& grid, int currentCol)
{
    FindSetup f;
    const auto shown = [&](int c) { return c >= 0 && c < grid.cols() && grid.colWidth(c) != 0 && !grid.isColHidden(c); };
    switch (context.view) {
    case View::QT:
    case View::SB:
        f.priceCol = 4;
        break;
    case View::SJ:
        // The market column under the cursor is searched; from any other column it is the region
        // price in column 4.
        f.priceCol = currentCol >= 5 && currentCol <= 16 ? currentCol : 4;
        break;
    default:
        // 材机库 as written; the mixes, machine shifts, main materials and supplementary items
        // the same way, so that the price option never keeps another view's column.
        f.priceCol = currentCol == 4 ? 4 : 5;
        break;
    }
    // In the base region column 5 is hidden in the material views, so a search started from the
    // name column uses the base price in column 4.
    if (!shown(f.priceCol))
        f.priceCol = 4;
    f.findCol = currentCol;
    f.codeCaption = grid.text(0, f.codeCol);
    f.nameCaption = grid.text(0, f.nameCol);
    f.priceCaption = grid.text(0, f.priceCol);
    return f;
}

// Takes at most four regions even if count is larger. A name or price-table suffix lacking at the
// end of its list comes back empty.
std::vector<ChosenRegion> ChosenRegions(const QString& codes, const QString& names, const QString& djCodes, int count)
{
    const QStringList c = codes.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList n = names.split(QLatin1Char(';'));
    const QStringList d = djCodes.split(QLatin1Char(';'));
    std::vector<ChosenRegion> out;
    for (int i = 0; i < c.size() && i < count && i < 4; ++i)
        out.push_back({c[i], n.value(i), d.value(i)});
    return out;
}

// The first argument must be a plain table name, since it is also used in the ON clauses. For D_CJ
// and two regions the result has the form (D_CJ LEFT JOIN ... AS Core1 ON ...) LEFT JOIN ... AS
// Core2 ON .... Region codes are appended to params in join order, so parameters of a later WHERE
// must be added after this call.
QString JoinRegionPrices(const QString& from, const std::vector<ChosenRegion>& regions, QVariantList& params)
{
    QString sql = from;
    for (size_t k = 0; k < regions.size(); ++k) {
        const int n = int(k) + 1;
        // Wraps what has been joined so far, as Access requires from the second join on; a single
        // region needs no parentheses.
        if (k > 0)
            sql = QLatin1Char('(') + sql + QLatin1Char(')');
        sql += QStringLiteral(" LEFT JOIN (SELECT CorePrice AS CorePrice%1, MateID FROM %2 WHERE CoreCode=?) AS Core%1"
                              " ON %3.ID=Core%1.MateID")
                   .arg(n)
                   .arg(modSQL::PriceTable(QStringLiteral("D_CJDJ"), regions[k].djCode), from);
        params << regions[k].coreCode;
    }
    return sql;
}

// The names match the aliases made by JoinRegionPrices, so count must not exceed the number of
// regions joined there. The leading comma lets the text follow an existing select list, and a
// count of 0 adds nothing.
QString RegionPriceFields(int count)
{
    QString fields;
    for (int k = 1; k <= count; ++k)
        fields += QStringLiteral(", CorePrice%1").arg(k);
    return fields;
}

// The part of a key after its last underscore is the code itself, which KindCodeOfTool extracts.
// BA and AD are also the codes by which BuildViewQuery filters PB and JX.
const std::vector<KindTool>& KindTools()
{
    static const std::vector<KindTool> tools = {
        {QStringLiteral("frmKind_CL_AA"), QStringLiteral("AA - 人工")},
        {QStringLiteral("frmKind_CL_AC"), QStringLiteral("AC - 一般材料")},
        {QStringLiteral("frmKind_CL_AB"), QStringLiteral("AB - 甲方备料")},
        {QStringLiteral("frmKind_CL_BA"), QStringLiteral("BA - 配比材料")},
        {QStringLiteral("frmKind_CL_CA"), QStringLiteral("CA - 复合材料")},
        {QStringLiteral("frmKind_CL_AD"), QStringLiteral("AD - 机械台班")},
        {QStringLiteral("frmKind_CL_DA"), QStringLiteral("DA - 说明性材料")},
        {QStringLiteral("frmKind_SB_A"), QStringLiteral("A - 一般设备")},
        {QStringLiteral("frmKind_SB_B"), QStringLiteral("B - 说明系数")},
        {QStringLiteral("frmKind_ZC_ZC"), QStringLiteral("ZC - 一般主材")},
        {QStringLiteral("frmKind_ZC_ZS"), QStringLiteral("ZS - 主材说明系数")},
    };
    return tools;
}

// "frmKind_CL_AA" gives "AA". A key without an underscore gives an empty code, and so does one
// that ends in an underscore.
QString KindCodeOfTool(const QString& key)
{
    const int at = key.lastIndexOf(QLatin1Char('_'));
    return at < 0 ? QString() : key.mid(at + 1);
}

}  // namespace matlib
