/*
 * Fills and reads back the result grid of the two data checks. InitVsfData must come first, since
 * both checks append group rows and findings below the header it leaves. Every finding of the
 * self-check and every matching row of the comparison stores its sheet row and page number as text
 * in the grid, and findingLocation turns these two cells back into a tab, a grid and a row. The
 * grid is thus the sole link between a finding and its source, and changing what those columns
 * hold breaks the locating.
 */
#include "analysis/checks/DataChecks.h"

#include "analysis/AnalysisNumbers.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridModel.h"

#include <QColor>

#include <cmath>

namespace analysis::checks {

namespace R = ResultColumns;
namespace C = SheetColumns;
namespace G = CJGridColumns;
namespace N = numbers;

namespace {

const QColor kRed(255, 0, 0);
constexpr int kLikeItemPrefix = 9;
constexpr double kTolerance = 0.001;
constexpr int kRowHeight = 300;

// Appends a body row, an outline node of the level; returns its number.
int append(grid::GridModel& t, int level)
{
    // The old row count is the index of the new row.
    const int r = t.rows();
    t.setRows(r + 1);
    t.setNode(r, true);
    t.setOutlineLevel(r, level);
    t.setRowHeight(r, kRowHeight);
    return r;
}

// The caption goes into the Line column, where findings keep their row number; a group row gets no
// page, so it leads nowhere.
void group(grid::GridModel& t, const QString& caption)
{
    t.setText(append(t, 0), R::Line, caption);
}

void mark(grid::GridModel& t, int row, int col, const QString& text)
{
    t.setText(row, col, text);
    t.setForeColor(grid::CellRange(row, col), kRed);
}

// Where one page keeps the five values the check reads. The materials page has a different column
// order from the two sheets, and this lets one routine serve all three.
struct PageColumns {
    int code, name, unit, quantity, price;
};

void checkPage(grid::GridModel& t, const QString& caption, const grid::GridModel* sheet, int page, const PageColumns& c)
{
    group(t, caption);
    if (!sheet || sheet->rows() <= 1)
        return;
    const QString pageText = QString::number(page);
    for (int r = 1; r < sheet->rows(); ++r) {
        const QString code = sheet->text(r, c.code);
        // Rows without a code are not checked at all, however incomplete they are.
        if (code.isEmpty())
            continue;
        const double quantity = N::value(*sheet, r, c.quantity);
        const double price = N::value(*sheet, r, c.price);
        const bool noUnit = sheet->text(r, c.unit).isEmpty();
        // One row gives one finding, whatever the number of its problems. With a code, no unit,
        // quantity 0 and price 12, it gets a single line with red unit and quantity cells and an
        // empty price cell.
        if (quantity != 0 && price != 0 && !noUnit)
            continue;
        const int f = append(t, 1);
        t.setText(f, R::Line, QString::number(r));
        t.setText(f, R::Code, code);
        t.setText(f, R::Name, sheet->text(r, c.name));
        if (noUnit)
            mark(t, f, R::Unit, QStringLiteral("单位为空"));
        if (quantity == 0)
            mark(t, f, R::Quantity, QStringLiteral("数量为空"));
        if (price == 0)
            mark(t, f, R::Price, QStringLiteral("单价为空"));
        t.setText(f, R::Page, pageText);
    }
}

void sheetRow(grid::GridModel& t, const grid::GridModel& s, int i, int line)
{
    t.setText(line, R::Line, QString::number(i));
    t.setText(line, R::Code, s.text(i, C::Code));
    t.setText(line, R::Name, s.text(i, C::Name));
    t.setText(line, R::Unit, s.text(i, C::Unit));
    t.setText(line, R::Quantity, s.text(i, C::Quantity));
    t.setText(line, R::Price, s.text(i, C::UnitPrice));
}

}  // namespace

void InitVsfData(grid::GridModel& t, CheckKind kind)
{
    t.clear();
    t.setCols(R::Count);
    t.setRows(1);
    t.setFixedRows(1);
    t.setFixedCols(0);
    const bool check = kind == CheckKind::SelfCheck;
    // The captions depend on the kind and are built per call. Their order and that of the widths
    // must follow ResultColumns.
    const QString captions[R::Count] = {QString(),
                                        QStringLiteral("所在行"),
                                        QStringLiteral("编码"),
                                        QStringLiteral("项目名称"),
                                        check ? QStringLiteral("单位问题") : QStringLiteral("单位"),
                                        check ? QStringLiteral("数量问题") : QStringLiteral("数量"),
                                        QStringLiteral("单价问题"),
                                        QStringLiteral("所在页面")};
    static constexpr int widths[R::Count] = {500, 1000, 1300, 3000, 1000, 1000, 1000, 0};
    for (int c = 0; c < R::Count; ++c) {
        t.setText(0, c, captions[c]);
        t.setColWidth(c, widths[c]);
    }
    t.setRowHeight(0, kRowHeight);
    t.setOutlineCol(0);
}

void CheckGCData(const CheckPages& pages, grid::GridModel& t)
{
    grid::GridModel::BatchUpdate batch(t);
    const PageColumns sheet{C::Code, C::Name, C::Unit, C::Quantity, C::UnitPrice};
    // The EditorGrid index passed here ends up in the Page column, and findingLocation switches on
    // the same constants.
    checkPage(t, QStringLiteral("分部分项"), pages.subItems, EditorGrid::SubItems, sheet);
    checkPage(t, QStringLiteral("措施项目"), pages.measures, EditorGrid::Measures, sheet);
    checkPage(t, QStringLiteral("材机汇总"), pages.materials, EditorGrid::Materials,
              {G::Code, G::Name, G::Unit, G::Quantity, G::TaxIncludedPrice});
}

bool isLikeItem(const QString& currentCode, double currentLevel, const QString& code, double level, int pricingMode)
{
    // Here the level of the other row plays no part; equal codes suffice.
    if (pricingMode == 1 || currentLevel > 0)
        return code == currentCode;
    if (level != currentLevel || code.isEmpty())
        return false;
    // For current code 010101001001 at level 0 the key is 010101001: 010101001002 at level 0 is a
    // like item, 010101002001 is not. At a level below 0 the whole current code serves as the
    // prefix.
    const QString key = currentLevel == 0 ? currentCode.left(kLikeItemPrefix) : currentCode;
    return code.startsWith(key);
}

bool pricesDiffer(double a, double b)
{
    // A difference of exactly 0.001 between the prices as typed never counts, whatever error the
    // subtraction of two binary fractions leaves behind (far below a billionth).
    return std::abs(a - b) > kTolerance + 1e-9;
}

void CompareDJ(const CompareRequest& q, grid::GridModel& t)
{
    const grid::GridModel* s = q.sheet;
    // A tab without a sheet grid (the reports) leaves the header row alone.
    if (!s)
        return;
    grid::GridModel::BatchUpdate batch(t);
    group(t, QStringLiteral("当前行"));
    // A grid without the sheet's columns gives nothing to compare.
    if (s->rows() <= 1 || s->cols() <= C::Level)
        return;
    const int c = q.currentRow;
    // Row 0 is the header and -1 means no current row; either way the list ends with the first
    // group caption.
    if (c < 1 || c >= s->rows())
        return;
    // The current row is listed without a page, so a double click on it does not locate; the
    // matches below do get one.
    sheetRow(t, *s, c, append(t, 1));
    group(t, QStringLiteral("匹配行"));
    const double L = N::value(*s, c, C::Level);
    const double P = N::value(*s, c, C::UnitPrice);
    const QString name = s->text(c, C::Name);
    const QString code = s->text(c, C::Code);
    const QString page = QString::number(q.tab + 1);
    for (int i = 1; i < s->rows(); ++i) {
        // The current row would match itself, so it is left out by number.
        if (i == c || !isLikeItem(code, L, s->text(i, C::Code), N::value(*s, i, C::Level), q.pricingMode))
            continue;
        if (q.sameName && s->text(i, C::Name) != name)
            continue;
        const int line = append(t, 1);
        sheetRow(t, *s, i, line);
        t.setText(line, R::Page, page);
        // Compares with the current row's price, not with the match before it, and colours just
        // the price cell.
        if (!q.sameName && pricesDiffer(N::value(*s, i, C::UnitPrice), P))
            t.setForeColor(grid::CellRange(line, R::Price), kRed);
    }
}

std::optional<Location> findingLocation(const grid::GridModel& t, int row)
{
    // Also turns away a negative row, such as a grid with no current row would give.
    if (row < t.fixedRows() || row >= t.rows())
        return std::nullopt;
    const double line = N::value(t, row, R::Line);
    const double page = N::value(t, row, R::Page);
    if (line <= 0 || page <= 0)
        return std::nullopt;
    Location at;
    at.row = static_cast<int>(N::whole(line));
    switch (N::whole(page)) {
    case EditorGrid::SubItems:
        at.tab = 1;
        at.gridIndex = EditorGrid::SubItems;
        break;
    case EditorGrid::Measures:
        at.tab = 2;
        at.gridIndex = EditorGrid::Measures;
        break;
    case EditorGrid::Materials:
        at.tab = 4;
        at.gridIndex = EditorGrid::Materials;
        at.col = G::TaxIncludedPrice;
        break;
    default:
        return std::nullopt;
    }
    // The row is tested again as a whole number, since a fraction above 0 passes the first test.
    if (at.row <= 0)
        return std::nullopt;
    return at;
}

}  // namespace analysis::checks
