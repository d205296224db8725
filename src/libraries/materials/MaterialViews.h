#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <optional>
#include <vector>

#include "platform/grid/GridModel.h"

// The eight views of the material library (材机库管理) without a window: their keys and captions,
// the one query that loads each view, the main grid's columns (captions, alignment, edit classes,
// widths) and the find dialog's columns. Everything here only builds; nothing is run.
namespace db {
class Connection;
}

namespace matlib {

enum class View { CL, ZC, SJ, SB, QT, BC, JX, PB };
inline constexpr std::array<View, 8> kViews{View::CL, View::ZC, View::SJ, View::SB,
                                            View::QT, View::BC, View::JX, View::PB};

// "frmKind_CL" ... "frmKind_PB", the keys of the view tools.
QString ViewKey(View view);
std::optional<View> ViewOfKey(const QString& key);
// "材机库", "主材库", "市场价", "设备库", "其他项目", "补充项目", "机械台班", "配合比".
QString ViewCaption(View view);
// Equipment, other items and supplementary items live in BillMain.mdb; the rest in the norm
// system's own database.
bool OnMainDatabase(View view);
// The views whose rows are added and deleted here (main materials, equipment, other items,
// supplementary items).
bool AddsRecords(View view);
// The views with a price table of the region (materials, main materials, market prices).
bool HasRegionPrices(View view);

// The item range: every item, or the items a user added (Type 2).
enum class Range { All, User };
QString RangeKey(Range range);      // "CJKind_All", "CJKind_User"
QString RangeCaption(Range range);  // "全部材机", "用户材机"

// The first code column of the material views.
enum class SortField { SysCode, Code, Code2 };
QString SortFieldName(SortField field);  // "SysCode", "Code", "Code2"

// Columns of the material views (材机库, 配合比, 机械台班; 主材库 alike).
namespace Col {
inline constexpr int Mark = 0;
inline constexpr int Code = 1;  // SysCode, or Code / Code2 when sorted by them
inline constexpr int Name = 2;
inline constexpr int Unit = 3;
inline constexpr int Price = 4;
inline constexpr int CorePrice = 5;
inline constexpr int OtherCode = 6;
inline constexpr int Kind = 7;
inline constexpr int Id = 8;
inline constexpr int Type = 9;
inline constexpr int FirstMarket = 5;  // market prices 1 to 12 of 市场价 in columns 5 to 16
inline constexpr int MarketId = 17;
}  // namespace Col

inline constexpr int kMarketColumns = 12;
using MarketShown = std::array<bool, kMarketColumns>;

// Edit classes kept in a column's ColData.
inline constexpr int kNeverEditable = 0;
inline constexpr int kUserRowsOnly = 1;
inline constexpr int kAlwaysEditable = 2;

// What a view's query and layout depend on.
struct ViewContext {
    View view = View::CL;
    Range range = Range::All;
    SortField sort = SortField::SysCode;
    QString coreCode;    // the region whose prices are shown
    QString coreName;
    QString djCode;      // its price tables' suffix
    QString baseCore;    // the system's base region
    QString codeName;    // the caption of the norm-code column
    int jf = 0;          // the system keeps a fee-basis price of supplementary items
    QStringList marketCaptions;  // the captions of the twelve market-price columns
    // The base region: its price column is hidden and its price is the base price.
    bool baseRegion() const { return coreCode == baseCore; }
};

// The columns of a view: the ID of its records, the kind code, the last column that Enter walks
// through, and the column count.
int IdColumn(View view);
int KindColumn(View view);  // -1: the view has no kind code
int LastEnterColumn(View view);
int ColumnCount(View view);
// The code column (the number that adding and deleting renumber; the lookup by number).
inline constexpr int kCodeColumn = Col::Code;
// The column that holds the item's SysCode: the second code column when sorted by another code.
int SysCodeColumn(const ViewContext& context);
// The price columns of a view, where only numbers are typed.
bool IsPriceColumn(View view, int col);
// The columns a copied record takes (2 to 7, or 2 to 8) and those a paste writes.
std::vector<int> CopiedColumns(View view);
std::vector<int> PastedColumns(View view);

// One view's query: the text with ? for every value (the region, the find text), its values in
// order, and the database it runs on.
struct ViewQuery {
    QString sql;
    QVariantList params;
    bool onMain = false;
};

// The find text's rule: a text that begins with a number above 0 finds that regional price or
// the text in a name (材机库, 配合比, 机械台班), elsewhere the text in a name; quotes, "%" and "_"
// match themselves. Throws AppError for a price-table suffix no table can carry.
ViewQuery BuildViewQuery(const ViewContext& context, const QString& findText);

// A query's rows read whole (its cells as text, row by row), then written into a grid from row 1
// and column 1 of the grid as it is. Reading first: a failing query throws before the grid is
// touched.
struct QueryRows {
    int fields = 0;
    std::vector<QString> cells;
    int rows() const { return fields > 0 ? int(cells.size() / size_t(fields)) : 0; }
};
QueryRows ReadRows(db::Connection& conn, const ViewQuery& query);
// Sets the grid's row count to the header row and the rows, and writes them (as far as the
// grid's columns reach).
void WriteRows(grid::GridModel& grid, QueryRows&& rows);

// One column of a view's layout. The width is twips, or a fraction of the pane's width.
struct ViewColumn {
    QString caption;
    grid::Alignment align = grid::Alignment::LeftCenter;
    int editClass = kNeverEditable;
    double widthFraction = 0;  // of the pane's width
    int widthTwips = 0;        // used when widthFraction is 0
};
std::vector<ViewColumn> ViewLayout(const ViewContext& context, const MarketShown& shown);

// The layout applied to the main grid: captions, alignments, edit classes; then the widths for a
// pane of that width (twips).
void SetVsgFormat(grid::GridModel& grid, const ViewContext& context, const MarketShown& shown, int paneTwips);
void SetColWidth(grid::GridModel& grid, const ViewContext& context, const MarketShown& shown, int paneTwips);

// The find dialog over the main grid: the code, name and price columns, the column whose option
// starts chosen, and the option captions from the grid's header. Every view gives a price column
// of its own, and never a hidden one.
struct FindSetup {
    int codeCol = Col::Code;
    int nameCol = Col::Name;
    int priceCol = Col::Price;
    int findCol = Col::Code;
    QString codeCaption, nameCaption, priceCaption;
};
FindSetup FindSetupFor(const ViewContext& context, const grid::GridModel& grid, int currentCol);

// A region chosen for the side-by-side prices.
struct ChosenRegion {
    QString coreCode;
    QString name;
    QString djCode;
};
// The chosen regions from the picker's three ";"-joined lists (empty texts: none).
std::vector<ChosenRegion> ChosenRegions(const QString& codes, const QString& names, const QString& djCodes, int count);

// The picker's choice as a window's Get properties hold it (GetDJCount, GetDJCoreDJCodeStr,
// GetDJCoreNameStr, GetDJCoreCodeStr). The codes are written last; that write calls
// regionCodesSet, where a window rebuilds its side-by-side view.
class RegionPickProperties {
public:
    virtual ~RegionPickProperties() = default;
    int djCount() const { return m_djCount; }
    void setGetDJCount(int count) { m_djCount = count; }
    QString djCodes() const { return m_djCodes; }
    void setGetDJCoreDJCodeStr(const QString& codes) { m_djCodes = codes; }
    QString djNames() const { return m_djNames; }
    void setGetDJCoreNameStr(const QString& names) { m_djNames = names; }
    QString djCoreCodes() const { return m_djCoreCodes; }
    void setGetDJCoreCodeStr(const QString& codes)
    {
        m_djCoreCodes = codes;
        regionCodesSet();
    }
    std::vector<ChosenRegion> chosenRegions() const { return ChosenRegions(m_djCoreCodes, m_djNames, m_djCodes, m_djCount); }
    // No region chosen (the view shown without regions).
    void clearRegionPicks()
    {
        m_djCount = 0;
        m_djCoreCodes.clear();
    }

protected:
    virtual void regionCodesSet() {}

private:
    int m_djCount = 0;
    QString m_djCodes, m_djNames, m_djCoreCodes;
};

// `from` (a table whose ID the price tables' MateID names) left-joined, region by region, with
// each chosen region's prices as CorePrice1 ... CorePrice<n>: the FROM clause, nested from the
// left, with the region codes appended to params. Throws AppError for a suffix no table carries.
QString JoinRegionPrices(const QString& from, const std::vector<ChosenRegion>& regions, QVariantList& params);
// ", CorePrice1, ..., CorePrice<n>" for n regions.
QString RegionPriceFields(int count);

// The kind-code tools: key ("frmKind_CL_AA") and caption ("AA - 人工").
struct KindTool {
    QString key;
    QString caption;
};
const std::vector<KindTool>& KindTools();
// The kind code a tool writes: the text after its key's last "_".
QString KindCodeOfTool(const QString& key);

}  // namespace matlib
