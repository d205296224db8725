/*
 * Builds, edits, totals and saves the six detail pages behind the other-items sheet. Load first
 * gathers the specialist-work estimates, then reads or lays out each page and refreshes the linked
 * bases of pages 1 and 5. Edits recompute a row's amount and usually its page's subtotals and
 * total. Close hands the page totals to the other-items sheet, returns the supply kinds to the
 * materials sheet and then saves the loaded pages. Row data tells subtotal and total rows from
 * ordinary ones, and per-page loaded marks keep a page that failed to load from being totalled or
 * written over its file.
 */
#include "editor/measures/QTDetails.h"

#include "editor/measures/OtherItems.h"
#include "editor/sheets/InfoGrid.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "foundation/modSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/MessageBox.h"

#include <QColor>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace measures {
namespace {

constexpr int kSubtotal = static_cast<int>(RowMarker::Subtotal);   // -2
constexpr int kTotal = static_cast<int>(RowMarker::OtherItemsTotal);  // -10
constexpr long kFileAccessError = 75;
const QString kSource = QStringLiteral("frmEdit_QTMX");
// The base region of the day-work prices looked up by code.
const QString kDayWorkBaseCode = QStringLiteral("Z6");
// Two decimals with an optional third: 12.5 is written 12.50, while 12.345 keeps its third
// decimal.
const QString kPriceFormat = QStringLiteral("0.00#");
const QString kTwoDecimals = QStringLiteral("0.00");

// Columns of the rows the details read from the editor's sheets.
namespace Sub = SheetColumns;
namespace Mat = CJGridColumns;
namespace OtherItemsCols {
// These numbers must stay equal to those of OtherItemsColumns, because TotalHJ writes through them
// into the sheet that TotalQTPrice then reads.
inline constexpr int Quantity = 4;
inline constexpr int UnitPrice = 5;
inline constexpr int Amount = 6;
}  // namespace OtherItemsCols

// Columns of the pages.
namespace P2 {
// Source holds the materials-sheet row a line was copied from. FillZGCJ writes it and
// writeBackSupplyKinds starts from it to find the line again.
inline constexpr int Code = 1, Name = 2, Unit = 3, Quantity = 4, Price = 5, Amount = 6, Supply = 7, Source = 8;
}
namespace P4 {
inline constexpr int Code = 1, Name = 3, Unit = 4, Quantity = 5, Price = 6, Amount = 7;
}
// The specialist-work estimates grid.
namespace Zygc {
// SheetRow keeps the sub-items row that an estimate was computed from.
inline constexpr int Number = 0, Name = 1, Estimate = 3, Empty = 4, SheetRow = 6, Count = 7;
}

double value(const grid::GridModel& g, int row, int col)
{
    return modFuction::LeadingNumber(g.text(row, col));
}

// A row without row data, or with row data that does not start with an integer, gives 0 and so
// counts as an ordinary row. Subtotals and totals are the negative values -2 and -10, which
// RenumberDayWork relies on when it tests for marker >= 0.
int marker(const grid::GridModel& g, int row)
{
    const QVariant data = g.rowData(row);
    return data.isValid() && !data.isNull() ? checked::leadingIntegerOr<int>(data.toString(), 0) : 0;
}

QString amountText(double v)
{
    return modFuction::FormatNumber(v, modFuction::AmountFormat);
}

// A cell rewritten in a format; a text that is not a number stays as typed.
void rewrite(grid::GridModel& g, int row, int col, const QString& format)
{
    const QString text = g.text(row, col).trimmed();
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (ok && std::isfinite(v))
        g.setText(row, col, modFuction::FormatNumber(v, format));
}

bool inPageRange(int n)
{
    return n >= 1 && n <= kDetailPages;
}

// Replaces the whole model, so old texts, row data and colours go with it. One column is enough at
// this point because LayoutPage sets the real columns from the layout table.
void freshPage(grid::GridModel& g)
{
    g = grid::GridModel();
    g.setRows(kDetailPageRows);
    g.setCols(1);
    g.setFixedRows(1);
}

}  // namespace

// Gives the name column and the amount column of a page. The totalling code goes through these two
// numbers, so a page whose columns move in the layout table needs its pair changed here as well.
DetailPageRoles detailPageRoles(int page)
{
    switch (page) {
    case 1: return {1, 5};
    case 2: return {2, 6};
    case 3: return {1, 5};
    case 4: return {3, 7};
    case 5: return {1, 5};
    case 6: return {1, 5};
    default: return {};
    }
}

QString detailTabCaption(int page)
{
    static const QString captions[kDetailPages] = {
        QStringLiteral("1.暂列金额明细表"), QStringLiteral("2.材料暂估单价表"), QStringLiteral("3.特殊项目暂估价"),
        QStringLiteral("4.计日工表"),       QStringLiteral("5.总承包服务费计价表"), QStringLiteral("6.索赔及现场签证")};
    return inPageRange(page) ? captions[page - 1] : QString();
}

QString detailSubtotalName()
{
    return SubtotalName;  // "  小    计"
}

QString detailTotalName()
{
    return TotalName;  // "  合    计"
}

// Prices one provisional sub-item from quantity q, unit price u, fee base f and the sum p of its
// labour, material and machine parts. The leading "01" of the bill code picks the first formula,
// which does not use p. The rounding after each step is part of the result, so merging steps would
// shift the amounts.
double specialistWorkEstimate(const QString& billCode, double q, double u, double f, double p)
{
    using modFuction::Round2;
    if (billCode.startsWith(QLatin1String("01"))) {
        // With q 2, u 100 and f 50: r is 1.22, c is 101.22 x 0.0633 = 6.41, d is 107.63 x 0.0348 =
        // 3.75, and the result is 111.38 x 2 = 222.76.
        const double r = Round2(f * 0.0225 * 1.081);
        const double c = Round2((u + r) * 0.0633);
        const double d = Round2((u + r + c) * 0.0348);
        return (u + r + c + d) * q;
    }
    // With q 2, u 100, f 50 and p 80: s1 is 6.05, s2 0.12, a 6.17 and b 0.7943, which is left
    // unrounded. Then v is 106.9643, c 7.54, d 3.98, w 118.48 and the result 236.96.
    const double s1 = f * 0.121;
    const double s2 = p * 0.0015;
    const double a = Round2(s1 + s2);
    const double b = (s1 * 0.2 + s2 * 0.1) * 0.65;
    const double v = a + u + b;
    const double c = Round2(v * 0.0705);
    const double d = Round2((v + c) * 0.0348);
    const double w = Round2(v + c + d);
    return q * w;
}

// The callbacks in the editor may be left empty. Each use in this class tests for that first, and
// a new use has to do the same.
QTDetails::QTDetails(DetailEditor editor, DetailInputs inputs)
    : m_editor(std::move(editor)), m_inputs(std::move(inputs))
{
}

grid::GridModel* QTDetails::editorGrid(int index) const
{
    return m_editor.grid ? m_editor.grid(index) : nullptr;
}

void QTDetails::setAmount(grid::GridModel& g, int row, int col, double v) const
{
    g.setText(row, col, amountText(v));
}

// ---- layout ------------------------------------------------------------------------------------

void QTDetails::LayoutPage(int n)
{
    if (!inPageRange(n))
        return;
    // Without the main database there is no column layout, so this throws instead of leaving a
    // page with one column. Load turns the exception into its message.
    db::Connection* main = m_editor.mainConnection ? m_editor.mainConnection() : nullptr;
    if (!main)
        throw AppError(3704, kSource, QStringLiteral("主数据库未打开。"));
    grid::GridModel& g = page(n);
    if (g.rows() < 1)
        g.setRows(1);
    if (g.fixedRows() < 1)
        g.setFixedRows(1);
    // The columns come from the layout table; rows, row data and column 0 stay.
    ApplyTableHead(*main, QStringLiteral("QT_") + QString::number(n), g);
    // Plain row numbers go in first. On page 4 the default rows then put the section numbers over
    // some of them, and the renumbering needs those in place because it finds the sections by the
    // text in column 0.
    for (int r = 1; r < g.rows(); ++r)
        g.setText(r, 0, QString::number(r));
    writeDefaultRows(n);
    if (n == 4)
        RenumberRows(4);
}

void QTDetails::writeDefaultRows(int n)
{
    grid::GridModel& g = page(n);
    // The last column is the link flag of pages 1 and 5. It is read after the table head has been
    // applied, since the column count is not final before that.
    const int flag = g.cols() - 1;
    const auto need = [&g](int rows) {
        if (g.rows() < rows)
            g.setRows(rows);
    };
    switch (n) {
    case 1:
        need(2);
        g.setText(1, 1, QStringLiteral("暂列金额"));
        g.setText(1, 2, QStringLiteral("项"));
        g.setText(1, flag, QStringLiteral("1"));
        break;
    case 4: {
        // Header plus 21 rows: labour lines in 2 to 5, material lines in 8 to 12 and machine lines
        // in 15 to 19, each block between its heading and its subtotal, with the total in row 21.
        need(22);
        const auto section = [&g](int row, const QString& number, const QString& name) {
            g.setText(row, 0, number);
            g.setText(row, P4::Name, name);
        };
        section(1, QStringLiteral("一"), QStringLiteral("人工"));
        section(7, QStringLiteral("二"), QStringLiteral("材料"));
        section(14, QStringLiteral("三"), QStringLiteral("施工机械"));
        for (int row : {6, 13, 20}) {
            g.setText(row, P4::Name, detailSubtotalName());
            g.setRowData(row, kSubtotal);
        }
        g.setText(21, P4::Name, detailTotalName());
        g.setRowData(21, kTotal);
        break;
    }
    case 5:
        need(3);
        g.setText(1, 1, QStringLiteral("专业工程总承包服务费"));
        g.setText(2, 1, QStringLiteral("发包人供应材料总承包服务费"));
        // A flag of "1" links the row: RefreshGDBase works out its base and amount until the user
        // fixes it.
        g.setText(1, flag, QStringLiteral("1"));
        g.setText(2, flag, QStringLiteral("1"));
        break;
    default:
        break;
    }
}

void QTDetails::RenumberRows(int n)
{
    if (!inPageRange(n))
        return;
    grid::GridModel& g = page(n);
    if (n != 4) {
        for (int r = 1; r < g.rows(); ++r)
            g.setText(r, 0, QString::number(r));
        return;
    }
    RenumberDayWork(g);
}

// ---- the day-work page ---------------------------------------------------------------------------

QString dayWorkSectionName(DayWorkSection section)
{
    switch (section) {
    case DayWorkSection::Labour: return QStringLiteral("人工");
    case DayWorkSection::Material: return QStringLiteral("材料");
    case DayWorkSection::Machine: return QStringLiteral("施工机械");
    }
    return QString();
}

// Labour is tested before machines, so a unit that holds both marks counts as labour. A unit with
// neither, an empty one included, falls to materials.
DayWorkSection dayWorkSectionOfUnit(const QString& unit)
{
    if (unit.contains(QStringLiteral("工日")))
        return DayWorkSection::Labour;
    if (unit.contains(u'台'))
        return DayWorkSection::Machine;
    return DayWorkSection::Material;
}

// Recognises a section heading however it is spaced or numbered. "二、材 料" loses its space, then the
// number, then the mark, and leaves "材料". Just one number character is taken off, so "12.材料"
// leaves "2.材料" and is no heading.
std::optional<DayWorkSection> dayWorkSectionOfHeading(const QString& text)
{
    QString name;
    for (const QChar c : text)
        if (!c.isSpace())
            name += c;
    // The section's number before it: 一 二 三 (or 1 2 3), then a 、 or a point.
    static const QString kNumbers = QStringLiteral("一二三123");
    static const QString kMarks = QStringLiteral("、.．");
    if (!name.isEmpty() && kNumbers.contains(name.front())) {
        name.remove(0, 1);
        if (!name.isEmpty() && kMarks.contains(name.front()))
            name.remove(0, 1);
    }
    if (name == QStringLiteral("人工"))
        return DayWorkSection::Labour;
    if (name == QStringLiteral("材料"))
        return DayWorkSection::Material;
    if (name == QStringLiteral("施工机械") || name == QStringLiteral("机械"))
        return DayWorkSection::Machine;
    return std::nullopt;
}

// Finds the heading and subtotal rows of the three sections, reading up to the first total row. A
// subtotal closes the section whose heading was met last. The default page gives headings 1, 7 and
// 14 with subtotals 6, 13 and 20.
DayWorkLayout dayWorkLayout(const grid::GridModel& g)
{
    DayWorkLayout layout;
    if (g.cols() <= P4::Name)
        return layout;
    int open = -1;  // the section whose subtotal is looked for
    for (int r = 1; r < g.rows(); ++r) {
        const int m = marker(g, r);
        if (m == kTotal)
            break;
        if (m == kSubtotal) {
            // A subtotal with no open section belongs to none of the three and is passed over.
            if (open >= 0)
                layout.subtotal[static_cast<size_t>(open)] = r;
            open = -1;
            continue;
        }
        for (int s = 0; s < kDayWorkSections; ++s) {
            const size_t i = static_cast<size_t>(s);
            // The first row with a section's name is its heading. A later row of the same name is
            // an ordinary line and does not reopen the section.
            if (g.text(r, P4::Name).trimmed() == dayWorkSectionName(static_cast<DayWorkSection>(s)) && layout.heading[i] < 0) {
                layout.heading[i] = r;
                open = s;
            }
        }
    }
    // A heading that got no subtotal is withdrawn, so callers find either both rows of a section
    // or neither.
    for (int s = 0; s < kDayWorkSections; ++s)
        if (layout.subtotal[static_cast<size_t>(s)] < 0)
            layout.heading[static_cast<size_t>(s)] = -1;
    return layout;
}

// Numbers the lines of each section from 1. A row with 一, 二 or 三 in column 0 restarts the count
// and keeps its text, and subtotal and total rows are left blank. On the default page rows 2 to 5
// become 1 to 4 and row 8 starts at 1 again.
void RenumberDayWork(grid::GridModel& g)
{
    int counter = 0;
    for (int r = 1; r < g.rows(); ++r) {
        const QString head = g.text(r, 0);
        if (head == QStringLiteral("一") || head == QStringLiteral("二") || head == QStringLiteral("三")) {
            counter = 0;
        } else if (marker(g, r) >= 0) {
            g.setText(r, 0, QString::number(++counter));
        } else {
            g.setText(r, 0, QString());
        }
    }
}

// Lays the page out again on top of what it holds: the default cells are rewritten and the other
// rows stay. Pages 2, 4 and 6 are left alone.
void QTDetails::MoRen(int n)
{
    if (n == 1 || n == 3 || n == 5)
        LayoutPage(n);
}

// ---- editing -----------------------------------------------------------------------------------

QString QTDetails::editList(int n, int col)
{
    if (!inPageRange(n))
        return {};
    grid::GridModel& g = page(n);
    if (n == 2 && col == P2::Supply) {
        g.setColComboList(col, kSupplyKindList);
        return kSupplyKindList;
    }
    const bool unitColumn = (n == 1 && col == 2) || (n == 3 && col == 3) || (n == 4 && col == P4::Unit) ||
                            (n == 6 && col == 2);
    if (!unitColumn)
        return {};
    // Without a database the cell simply offers no list. Unlike in LayoutPage this is no error,
    // because a unit can still be typed.
    db::Connection* main = m_editor.mainConnection ? m_editor.mainConnection() : nullptr;
    if (!main)
        return {};
    // FillUnitComboList is given the grid but no column, and the list is read back from this
    // column, so the cursor must be in it before the call. A cursor on the header goes to row 1.
    if (g.col() != col)
        g.setCurrentCell(g.row() >= 1 ? g.row() : 1, col);
    modFuction::FillUnitComboList(g, *main);
    return g.colComboList(col);
}

void QTDetails::AfterEdit(int n, int row, int col)
{
    if (!inPageRange(n))
        return;
    grid::GridModel& g = page(n);
    if (row < 1 || row >= g.rows())
        return;
    // A base or an amount typed into a linked row would be recomputed at the next load: the row
    // keeps what was typed as a fixed row.
    if (isLinked(n, row) && ((n == 1 && (col == 3 || col == 5)) || (n == 5 && (col == 2 || col == 5))))
        setFixed(n, row, true);
    // Each case first brings the typed cell into its format and then computes from the cell's
    // text, so the amount agrees with the figures shown. A percentage rate is divided by 100: on
    // page 1 a base of 200000 at 10 gives 20000.
    switch (n) {
    case 1:
        if (col == 3 || col == 4) {
            rewrite(g, row, col, kPriceFormat);
            setAmount(g, row, 5, value(g, row, 3) * value(g, row, 4) / 100);
            TotalSB(1);
        } else if (col == 5) {
            rewrite(g, row, col, modFuction::AmountFormat);
            TotalSB(1);
        }
        break;
    case 2:
        if (col == P2::Quantity || col == P2::Price) {
            rewrite(g, row, col, kPriceFormat);
            setAmount(g, row, P2::Amount, value(g, row, P2::Quantity) * value(g, row, P2::Price));
        }
        break;
    case 3:
        if (col == 5) {
            rewrite(g, row, col, kTwoDecimals);
            TotalSB(3);
        }
        break;
    case 4:
        if (col == P4::Code) {
            FindCJBySysCode(row, g.text(row, col));
        } else if (col == P4::Quantity || col == P4::Price) {
            if (col == P4::Quantity)
                rewrite(g, row, col, kPriceFormat);
            else
                g.setText(row, col, modFuction::FormatNumber(modFuction::EvalExpression(g.text(row, col)), kTwoDecimals));
            setAmount(g, row, P4::Amount, value(g, row, P4::Quantity) * value(g, row, P4::Price));
            TotalSB(4);
        }
        break;
    case 5:
        if (col == 2 || col == 4) {
            rewrite(g, row, col, kTwoDecimals);
            setAmount(g, row, 5, value(g, row, 2) * value(g, row, 4) / 100);
            TotalSB(5);
        }
        break;
    case 6:
        if (col == 3 || col == 4) {
            rewrite(g, row, col, kPriceFormat);
            setAmount(g, row, 5, value(g, row, 3) * value(g, row, 4));
            TotalSB(6);
        }
        break;
    default:
        break;
    }
}

// Switches between the two owner kinds. Any text other than owner-supplied, an empty cell
// included, becomes owner-supplied.
void QTDetails::cycleSupplyKind(int row)
{
    grid::GridModel& g = page(2);
    if (row < 1 || row >= g.rows() || g.cols() <= P2::Supply)
        return;
    const QString kind = g.text(row, P2::Supply);
    g.setText(row, P2::Supply, kind == kOwnerSupplied ? kOwnerNamed : kOwnerSupplied);
}

void QTDetails::AddBC(int n)
{
    if (!inPageRange(n))
        return;
    grid::GridModel& g = page(n);
    if (g.rows() < 1)
        return;
    // Row 0 is the header, so a cursor on it, or no cursor, inserts at row 1 and keeps the header
    // on top.
    int row = g.row() >= 1 ? g.row() : 1;
    if (row > g.rows())
        row = g.rows();
    g.insertRows(row);
    RenumberRows(n);
}

void QTDetails::DelBC(int n)
{
    if (!inPageRange(n))
        return;
    grid::GridModel& g = page(n);
    const int row = g.row();
    // The header row is refused, so a page keeps at least that row.
    if (row < 1 || row >= g.rows())
        return;
    g.removeRows(row);
    RenumberRows(n);
}

// Tells where the cursor goes after Enter, or nothing when there is no target of its own. It may
// lengthen the page, so it is more than a query.
std::optional<std::pair<int, int>> QTDetails::enterTarget(int n, int row, int col)
{
    if (!inPageRange(n))
        return std::nullopt;
    grid::GridModel& g = page(n);
    if (row < 1 || row >= g.rows() || col < 0 || col >= g.cols())
        return std::nullopt;
    const bool nextRow = row + 1 < g.rows();
    // Day work goes from code to quantity to price and on to the next row's code. Name and unit
    // are passed by because the code lookup fills them.
    if (n == 4) {
        if (col == P4::Code)
            return std::make_pair(row, P4::Quantity);
        if (col == P4::Quantity)
            return std::make_pair(row, P4::Price);
        if (col == P4::Price)
            return nextRow ? std::optional(std::make_pair(row + 1, P4::Code)) : std::nullopt;
        if (col + 1 < g.cols())
            return std::make_pair(row, col + 1);
        return std::nullopt;
    }
    if (n == 2) {
        if (col >= P2::Amount && nextRow)
            return std::make_pair(row + 1, col);
        return std::nullopt;
    }
    if (col == g.cols() - 1)
        return std::nullopt;
    for (int c = col + 1; c < g.cols(); ++c)
        if (g.colWidth(c) != 0)  // -1 is the default width
            return std::make_pair(row, c);
    // Enter past the last visible column of the last row adds a row, so that typing can go on in
    // its first column.
    if (!nextRow)
        g.setRows(g.rows() + 1);
    return std::make_pair(row + 1, 1);
}

void QTDetails::insertBelow(int n, int row)
{
    if (!inPageRange(n))
        return;
    grid::GridModel& g = page(n);
    if (row < 1 || row >= g.rows())
        return;
    g.insertRows(row + 1);
    g.setCurrentCell(row + 1, g.col() >= 0 ? g.col() : 1);
}

// ---- totals ------------------------------------------------------------------------------------

void QTDetails::InsertXJ(int n)
{
    if (!inPageRange(n))
        return;
    grid::GridModel& g = page(n);
    const int row = g.row();
    // Row 1 is refused because a subtotal needs at least one row above it to sum.
    if (row < 2 || row >= g.rows())
        return;
    const int name = detailPageRoles(n).nameCol;
    // Called right below a subtotal, this makes the current row the total row, replacing any name
    // in it. Otherwise a row without a name becomes the subtotal itself, and a named row keeps its
    // text and gets a new subtotal row below it.
    if (marker(g, row - 1) == kSubtotal) {
        g.setText(row, name, detailTotalName());
        g.setRowData(row, kTotal);
    } else if (g.text(row, name).isEmpty()) {
        g.setText(row, name, detailSubtotalName());
        g.setRowData(row, kSubtotal);
    } else {
        g.insertRows(row + 1);
        g.setText(row + 1, name, detailSubtotalName());
        g.setRowData(row + 1, kSubtotal);
    }
    TotalSB(n);
}

// The total row goes below the last row that holds a name or an amount (a total row itself not
// counted): a row with an amount but no name is never taken over as the total row.
int QTDetails::placeTotalRow(int n)
{
    if (!inPageRange(n))
        return -1;
    grid::GridModel& g = page(n);
    const DetailPageRoles roles = detailPageRoles(n);
    if (g.rows() < 2 || g.cols() <= roles.amountCol)
        return -1;
    // Searches upwards from the last row. With the last filled row at 4 the total goes to row 5.
    // On an empty page the search ends at 0 and the total goes to row 1.
    int stop = g.rows() - 1;
    for (; stop >= 1; --stop) {
        if (marker(g, stop) == kTotal)
            continue;
        if (!g.text(stop, roles.nameCol).isEmpty() || !g.text(stop, roles.amountCol).isEmpty())
            break;
    }
    if (stop < 0)
        stop = 0;
    // The last row of the page is filled, so there is no room below it. No row is added, and -1
    // says that no total was placed.
    if (stop >= g.rows() - 1)
        return -1;
    const int total = stop + 1;
    g.setText(total, roles.nameCol, detailTotalName());
    g.setRowData(total, kTotal);
    return total;
}

// Sums the page from top to bottom. Amounts of 100 and 50, a subtotal, 30, a subtotal and a total
// give 150, 30 and 180. A subtotal restarts its section sum, while the total takes the running sum
// of the ordinary rows and so does not count subtotals twice.
void QTDetails::TotalSB(int n)
{
    if (!inPageRange(n))
        return;
    placeTotalRow(n);
    grid::GridModel& g = page(n);
    const int a = detailPageRoles(n).amountCol;
    if (g.cols() <= a)
        return;
    double section = 0;
    double whole = 0;
    for (int r = 1; r < g.rows(); ++r) {
        const int m = marker(g, r);
        if (m == kSubtotal) {
            setAmount(g, r, a, section);
            section = 0;
        } else if (m == kTotal) {
            setAmount(g, r, a, whole);
        } else {
            const double v = value(g, r, a);
            section += v;
            whole += v;
        }
    }
}

// Totals the loaded pages and carries each total to its item on the other-items sheet. A total
// without a row to go to is reported by an exception after the loop, so the remaining pages are
// still handed over.
void QTDetails::TotalHJ()
{
    QString unplaced;
    for (int n = 1; n <= kDetailPages; ++n) {
        // A page that was not built (its load failed) hands nothing over.
        if (!pageLoaded(n))
            continue;
        placeTotalRow(n);
        grid::GridModel& g = page(n);
        const DetailPageRoles roles = detailPageRoles(n);
        double sum = 0;
        if (g.cols() > roles.amountCol) {
            for (int r = 1; r < g.rows(); ++r) {
                const int m = marker(g, r);
                if (m == kSubtotal)
                    continue;
                if (m == kTotal) {
                    setAmount(g, r, roles.amountCol, sum);
                    g.setText(r, 0, QString());
                } else {
                    sum += value(g, r, roles.amountCol);
                }
            }
        }
        // Page 2 feeds no item: its total stays on the page and serves as a base for page 5.
        if (DetailPageItem(n).isEmpty())
            continue;
        grid::GridModel* sheet = editorGrid(EditorGrid::OtherItems);
        if (!sheet)
            continue;
        // The total goes to the list's item of the page, found by its name: rows the user added
        // keep what was typed into them, wherever they stand.
        const int row = DetailFedRow(*sheet, n);
        if (row < 0 || sheet->cols() <= OtherItemsCols::Amount) {
            // A total that has no row would be counted nowhere: the user is told.
            if (modFuction::Round2(sum) != 0 && unplaced.isEmpty())
                unplaced = QStringLiteral("其他项目表中没有“%1”项，“%2”的合计%3没有计入其他项目。")
                               .arg(DetailPageItem(n), detailTabCaption(n), amountText(sum));
            continue;
        }
        sheet->setText(row, OtherItemsCols::Amount, amountText(sum));
        // Quantity 1 with the total as price makes the sheet's own quantity x price come out at
        // this same amount when it is totalled next.
        sheet->setText(row, OtherItemsCols::Quantity, QStringLiteral("1"));
        sheet->setText(row, OtherItemsCols::UnitPrice, amountText(sum));
        if (m_editor.TotalQTPrice)
            m_editor.TotalQTPrice();
    }
    if (!unplaced.isEmpty())
        throw AppError(9, kSource, unplaced);
}

// ---- pages fed from the editor -----------------------------------------------------------------

void QTDetails::FillZGCJ()
{
    const grid::GridModel* materials = editorGrid(EditorGrid::Materials);
    if (!materials || materials->rows() < 2)
        return;
    grid::GridModel& g = page(2);
    if (g.cols() <= P2::Source)
        g.setCols(P2::Source + 1);
    // Cutting back to the header drops the lines of an earlier fill before the marked materials
    // are listed again.
    g.setRows(1);
    for (int r = Mat::FirstDataRow; r < materials->rows(); ++r) {
        if (value(*materials, r, Mat::Provisional) == 0)
            continue;
        const int row = g.rows();
        g.setRows(row + 1);
        g.setText(row, 0, QString::number(row));
        g.setText(row, P2::Code, materials->text(r, Mat::Code));
        g.setText(row, P2::Name, materials->text(r, Mat::Name));
        g.setText(row, P2::Unit, materials->text(r, Mat::Unit));
        g.setText(row, P2::Quantity, materials->text(r, Mat::Quantity));
        g.setText(row, P2::Price, materials->text(r, Mat::MarketPrice));
        g.setText(row, P2::Amount, materials->text(r, Mat::MarketAmount));
        g.setText(row, P2::Supply, materials->text(r, Mat::SupplyKind));
        // The number of the source row goes with the line, so that a supply kind chosen here can
        // find its way back.
        g.setText(row, P2::Source, QString::number(r));
    }
    // Blank rows follow the materials. They carry no source row, so nothing is written back from
    // them.
    g.setRows(g.rows() + kAddedProvisionalRows);
}

// Copies the supply kinds of page 2 to the materials sheet. The stored row number is tried first,
// and code, name and a material id that is not negative must confirm it before anything is
// written.
void QTDetails::writeBackSupplyKinds()
{
    grid::GridModel* materials = editorGrid(EditorGrid::Materials);
    if (!materials || !pageLoaded(2))
        return;
    const grid::GridModel& g = page(2);
    if (g.cols() <= P2::Source || materials->cols() <= Mat::SupplyKind)
        return;
    const int lastLine = materials->rows() - 1;  // the row below the lines is not a line
    const auto sameLine = [&](int line, int row) {
        return materials->text(line, Mat::Code) == g.text(row, P2::Code) &&
               materials->text(line, Mat::Name) == g.text(row, P2::Name) &&
               value(*materials, line, Mat::MaterialId) >= 0;
    };
    for (int row = 1; row < g.rows(); ++row) {
        const long source = checked::toIntegerOr<long>(value(g, row, P2::Source), 0);
        if (source <= 0 || source >= lastLine)
            continue;
        int line = static_cast<int>(source);
        if (!sameLine(line, row)) {
            // A new analysis moved the lines: the line with the same code and name, if any.
            line = -1;
            // When several lines share the code and name, the first one takes the supply kind.
            // When none matches, the choice is dropped and no other line is touched.
            for (int r = Mat::FirstDataRow; r < lastLine; ++r)
                if (sameLine(r, row)) {
                    line = r;
                    break;
                }
            if (line < 0)
                continue;
        }
        materials->setText(line, Mat::SupplyKind, g.text(row, P2::Supply));
    }
}

// Lists the level-0 sub-items marked as provisional sums, one row each, with their estimated
// price. The list is emptied first, so without a sub-items sheet it holds the header alone and
// TotalZYGC gives 0.
void QTDetails::FillZYGC()
{
    m_zygc.clear();
    m_zygc.setCols(Zygc::Count);
    m_zygc.setRows(1);
    m_zygc.setFixedRows(1);
    const grid::GridModel* sheet = editorGrid(EditorGrid::SubItems);
    if (!sheet)
        return;
    for (int r = Sub::FirstDataRow; r < sheet->rows(); ++r) {
        if (value(*sheet, r, Sub::MeasureFlag) != MeasureMark::ProvisionalSum || value(*sheet, r, Sub::Level) != 0)
            continue;
        const double parts = value(*sheet, r, Sub::CompositeLabour) + value(*sheet, r, Sub::CompositeMaterial) +
                             value(*sheet, r, Sub::CompositeMachine);
        const double estimate = specialistWorkEstimate(sheet->text(r, Sub::Code), value(*sheet, r, Sub::Quantity),
                                                       value(*sheet, r, Sub::UnitPrice),
                                                       value(*sheet, r, Sub::FeeBase), parts);
        const int row = m_zygc.rows();
        m_zygc.setRows(row + 1);
        m_zygc.setText(row, Zygc::Number, QString::number(row));
        m_zygc.setText(row, Zygc::Name, sheet->text(r, Sub::Name));
        m_zygc.setText(row, Zygc::Estimate, amountText(estimate));
        m_zygc.setText(row, Zygc::Empty, QString());
        m_zygc.setText(row, Zygc::SheetRow, QString::number(r));
    }
}

double QTDetails::TotalZYGC() const
{
    double sum = 0;
    for (int r = 1; r < m_zygc.rows(); ++r)
        sum += value(m_zygc, r, Zygc::Estimate);
    return sum;
}

// Sums a page's amounts except for rows with 乙 in column 7, which on page 2 is the supply kind. An
// existing total row receives the sum so far. Subtotal rows are neither added nor rewritten here.
double QTDetails::TotalPageBase(int n)
{
    if (!inPageRange(n))
        return 0;
    if (n != 2)
        placeTotalRow(n);
    grid::GridModel& g = page(n);
    const int a = detailPageRoles(n).amountCol;
    if (g.cols() <= a)
        return 0;
    double sum = 0;
    for (int r = 1; r < g.rows(); ++r) {
        const int m = marker(g, r);
        if (m == kSubtotal)
            continue;
        if (m == kTotal) {
            setAmount(g, r, a, sum);
        } else if (!g.text(r, 7).contains(QStringLiteral("乙"))) {
            sum += value(g, r, a);
        }
    }
    return sum;
}

// Tells whether RefreshGDBase may recompute the row: just on pages 1 and 5, and while the last
// column reads 1.
bool QTDetails::isLinked(int n, int row) const
{
    if (n != 1 && n != 5)
        return false;
    const grid::GridModel& g = page(n);
    if (row < 1 || row >= g.rows() || g.cols() < 2)
        return false;
    return modFuction::LeadingNumber(g.text(row, g.cols() - 1)) == 1;
}

// Recomputes the linked rows of pages 1 and 5. Page 2 has to be summed before page 5, whose second
// row takes that sum as its base. The column checks let this run during Load while later pages are
// not built yet.
void QTDetails::RefreshGDBase()
{
    grid::GridModel& first = page(1);
    if (first.cols() > 5)
        for (int r = 1; r < first.rows(); ++r)
            if (isLinked(1, r)) {
                setAmount(first, r, 3, m_inputs.GetFBPrice);
                setAmount(first, r, 5, value(first, r, 3) * value(first, r, 4) / 100);
            }
    TotalPageBase(1);
    const double z = TotalZYGC();
    const double o = TotalPageBase(2);
    grid::GridModel& fifth = page(5);
    if (fifth.cols() > 5)
        for (int r = 1; r < fifth.rows(); ++r) {
            if (!isLinked(5, r))
                continue;
            // Without any specialist-work estimate the first row keeps the base it has, and its
            // amount is still computed from that base and the rate.
            if (r == 1 && z != 0)
                setAmount(fifth, r, 2, z);
            else if (r == 2)
                setAmount(fifth, r, 2, o);
            setAmount(fifth, r, 5, value(fifth, r, 2) * value(fifth, r, 4) / 100);
        }
    TotalPageBase(5);
}

// Writes the flag that isLinked reads, 0 for fixed and 1 for linked, and colours the row yellow or
// white to match. Setting the flag elsewhere would leave the colour wrong.
void QTDetails::setFixed(int n, int row, bool fixed)
{
    grid::GridModel& g = page(n);
    const int last = g.cols() - 1;
    if (last < 1 || row < 1 || row >= g.rows())
        return;
    g.setText(row, last, fixed ? QStringLiteral("0") : QStringLiteral("1"));
    g.setBackColor(grid::CellRange(row, 1, row, last), fixed ? QColor(255, 255, 0) : QColor(Qt::white));
}

void QTDetails::ToggleGDBase(int n)
{
    if (n != 1 && n != 5)
        return;
    grid::GridModel& g = page(n);
    if (g.cols() < 2)
        return;
    for (int row = 1; row <= (n == 5 ? 2 : 1); ++row) {
        if (row >= g.rows())
            break;
        // A linked row becomes fixed and a fixed one linked, since the present state is passed as
        // the new fixed state. This covers the default rows alone: row 1 of page 1, and rows 1 and
        // 2 of page 5.
        setFixed(n, row, isLinked(n, row));
    }
}

// Replaces the content of page 1 or 3 by the given lines. An empty list leaves a page of blank
// rows with its total.
void QTDetails::putCarriedLines(int n, const QList<CarriedDetailLine>& lines)
{
    if (n != 1 && n != 3)
        return;
    grid::GridModel& g = page(n);
    if (g.cols() < 7)
        g.setCols(8);
    g.setRows(1);
    // The extra 2 are the header and a row for the total. Forty lines need at least 42 rows, with
    // the total in row 41; without that spare row placeTotalRow would find no place.
    g.setRows(std::max(kDetailPageRows, static_cast<int>(lines.size()) + 2));
    int row = 0;
    for (const CarriedDetailLine& line : lines) {
        ++row;
        g.setText(row, 1, line.name);
        g.setText(row, 2, line.second);
        setAmount(g, row, 5, line.amount);
        g.setText(row, 6, line.remark);
        // Carried amounts on page 1 are fixed, otherwise the next refresh would put the linked
        // base and its percentage in their place.
        if (n == 1)
            setFixed(1, row, true);
    }
    RenumberRows(n);
    TotalSB(n);
}

// Gives the reason why a cell does not take typing, or an empty text when it does.
QString QTDetails::refusedEditText(int n, int row, int col) const
{
    if (!inPageRange(n))
        return QString();
    const grid::GridModel& g = page(n);
    if (row < 1 || row >= g.rows())
        return QString();
    // The provisional materials are the materials sheet's, rebuilt at every load: only their
    // supply kind is chosen here, and it goes back to the materials sheet.
    if (n == 2 && col != P2::Supply)
        return QStringLiteral("“%1”列出材机汇总中的暂估价材料，其数量和单价请在材机汇总中修改；这里只选择供应方式。")
            .arg(detailTabCaption(2));
    // Subtotal and total rows are summed afresh at every total.
    const int m = marker(g, row);
    if ((m == kSubtotal || m == kTotal) && col == detailPageRoles(n).amountCol)
        return QStringLiteral("小计和合计由明细行自动汇总，不能输入。");
    return QString();
}

// ---- day work ----------------------------------------------------------------------------------

bool QTDetails::FindCJBySysCode(int row, const QString& typed)
{
    grid::GridModel& g = page(4);
    if (row < 1 || row >= g.rows())
        return false;
    // The typed text may carry more than the code, so its leading number is taken and rounded. The
    // negated comparison also turns away a NaN, and such input ends without a message.
    const double code = std::nearbyint(modFuction::LeadingNumber(typed));
    if (!(code > 0))
        return false;
    try {
        // The query takes a 32-bit code. A larger number is refused before the cast, which could
        // not represent it, and the user gets the same message as for a failed lookup.
        if (code > std::numeric_limits<qint32>::max())
            throw AppError(6, kSource, QStringLiteral("溢出"));
        db::Connection* norm = m_editor.normSystem ? m_editor.normSystem() : nullptr;
        if (!norm)
            throw AppError(3704, kSource, QStringLiteral("定额库未打开。"));
        const modSQL::Query q = modSQL::SQLCJBySysCode(m_inputs.GetCoreCode, kDayWorkBaseCode, m_inputs.GetDJCode,
                                                      static_cast<qint32>(code));
        db::Recordset rs = norm->query(q.sql, q.bind());
        // An unknown code is an ordinary outcome: the row stays as typed and no message appears.
        // The message below is for a lookup that failed.
        if (rs.eof())
            return false;
        const double price = rs.isNull(QStringLiteral("CorePrice")) ? 0 : rs.number(QStringLiteral("CorePrice"));
        // Row data 0 makes this an ordinary line, so a former subtotal or total row is summed and
        // numbered like the others.
        g.setRowData(row, 0);
        g.setText(row, P4::Code, rs.text(QStringLiteral("SysCode")));
        g.setText(row, P4::Name, rs.text(QStringLiteral("Name")));
        g.setText(row, P4::Unit, rs.text(QStringLiteral("Unit")));
        g.setText(row, P4::Price, modFuction::FormatNumber(price, kPriceFormat));
        return true;
    } catch (const std::exception&) {
        ui::MsgBox(QStringLiteral("找不到该项材机！"), ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return false;
    }
}

// Copies the picker's current row into the current day-work row. The cursor then moves down one
// row, so repeated picks fill one row after another; on the last row it stays where it is.
void QTDetails::FillCJ(const grid::GridModel& picker)
{
    const int source = picker.row() >= 1 ? picker.row() : 1;
    if (source >= picker.rows())
        return;
    grid::GridModel& g = page(4);
    const int target = g.row() >= 1 ? g.row() : 1;
    if (target >= g.rows() || g.cols() <= P4::Amount)
        return;
    g.setText(target, P4::Code, picker.text(source, 1));
    g.setText(target, P4::Name, picker.text(source, 2));
    g.setText(target, P4::Unit, picker.text(source, 3));
    g.setText(target, P4::Price, picker.text(source, 4));
    g.setRowData(target, 0);
    if (target + 1 < g.rows())
        g.setCurrentCell(target + 1, g.col() >= 0 ? g.col() : P4::Code);
    else
        g.setCurrentCell(target, g.col() >= 0 ? g.col() : P4::Code);
}

// ---- load and close ----------------------------------------------------------------------------

void QTDetails::buildPage(int n)
{
    grid::GridModel& g = page(n);
    const QString file = m_editor.workFolder ? m_editor.workFolder() + QLatin1Char('/') + UnitWorkFiles::QTn(n) : QString();
    if (n == 2) {
        // Rebuilt from the materials sheet at every load, whatever its file holds.
        freshPage(g);
        LayoutPage(2);
        FillZGCJ();
    } else if (file.isEmpty() || !QFileInfo(file).isFile()) {
        freshPage(g);
        LayoutPage(n);
    } else {
        // The file is read into a separate model and moved over afterwards, so a file that fails
        // to load leaves the page's model as it was.
        grid::GridModel loaded;
        const grid::FileResult result = grid::GridFile::load(file, loaded);
        if (!result)
            throw AppError(kFileAccessError, kSource, result.error);
        g = std::move(loaded);
    }
}

// Builds the pages in order and stops at the first failure with a message. Pages finished by then
// keep their loaded mark, and Close still totals and saves them.
bool QTDetails::Load()
{
    m_loadDone = false;
    m_loaded.fill(false);
    try {
        // The estimates must be there before the first refresh, which reads their sum for page 5.
        FillZYGC();
        for (int n = 1; n <= kDetailPages; ++n) {
            buildPage(n);
            m_loaded[static_cast<size_t>(n - 1)] = true;
            RefreshGDBase();
            page(n).setEditable(true);
        }
    } catch (const std::exception&) {
        ui::MsgBox(QStringLiteral("装载错误!"), ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return false;
    }
    m_loadDone = true;
    return true;
}

// Saves every loaded page even when one of them fails. The error text is that of the first
// failure, and the return value is false if any page could not be written.
bool QTDetails::SavePages(QString* error)
{
    const QString folder = m_editor.workFolder ? m_editor.workFolder() : QString();
    if (folder.isEmpty())
        return true;  // the unit work is gone: nothing of it is written
    bool ok = true;
    for (int n = 1; n <= kDetailPages; ++n) {
        if (!pageLoaded(n))
            continue;  // a page that did not load keeps its file
        const grid::FileResult result =
            grid::GridFile::save(page(n), folder + QLatin1Char('/') + UnitWorkFiles::QTn(n));
        if (!result) {
            if (ok && error)
                *error = result.error;
            ok = false;
        }
    }
    return ok;
}

// Runs all closing steps whatever the earlier ones did and keeps the first error for closeError.
// The saving comes last so that the files hold the totals just computed.
bool QTDetails::Close()
{
    QString first;
    const auto step = [&first](const std::function<void()>& run) {
        try {
            run();
        } catch (const std::exception& e) {
            if (first.isEmpty()) {
                const auto* app = dynamic_cast<const AppError*>(&e);
                first = app ? app->description() : QString::fromLocal8Bit(e.what());
                // An empty text stands for success at the end, so an exception without a
                // description is given one.
                if (first.isEmpty())
                    first = QStringLiteral("未知错误");
            }
        }
    };
    step([this] { TotalHJ(); });
    step([this] { writeBackSupplyKinds(); });
    QString saveError;
    if (!SavePages(&saveError) && first.isEmpty())
        first = saveError;
    m_closeError = first;
    return first.isEmpty();
}

// ---- the silent recalculation ------------------------------------------------------------------

void TotalQTMXPrice(const DetailEditor& editor, const DetailInputs& inputs, bool billMode, int billSpec)
{
    // The details feed the other-items sheet in bill mode under standards 1 and 2. In any other
    // case nothing is loaded or written.
    if (!billMode || (billSpec != 1 && billSpec != 2))
        return;
    try {
        QTDetails details(editor, inputs);
        // The result of Load is not needed here, because Close goes by the loaded mark of each
        // page and skips those that were not built.
        details.Load();
        if (!details.Close())
            throw AppError(kFileAccessError, QStringLiteral("TotalQTMXPrice"), details.closeError());
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e, QStringLiteral("TotalQTMXPrice"), modFuction::ProcedureName::After);
    }
}

}  // namespace measures
