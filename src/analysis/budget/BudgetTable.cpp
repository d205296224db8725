/*
 * Builds the budget table as an edited copy of the sub-item sheet and prepares it for the
 * workbook. CreatYSB checks that the sheet and its repriced twin match, lays out the copy with
 * SetYSBCols, fills the regional columns row by row and inserts the total at the end.
 * FillTempFromYSB later picks the columns to export by the widths and hidden flags SetYSBCols
 * left, so a width changed there also changes the workbook. Differences and the total are worked
 * out from figures read back from formatted text, which keeps them in step with what the table
 * shows.
 */
#include "analysis/budget/BudgetTable.h"

#include "analysis/AnalysisNumbers.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridModel.h"

#include <algorithm>
#include <vector>

namespace analysis::budget {

namespace C = SheetColumns;
namespace B = BudgetColumns;
namespace N = numbers;

namespace {

constexpr int kRowHeight = 300;

// A money figure as the table shows it; 0 when it rounds to nothing.
bool nonZeroCents(double x)
{
    return N::value(N::money(x)) != 0;
}

}  // namespace

void SetYSBCols(grid::GridModel& t)
{
    grid::GridModel::BatchUpdate batch(t);
    for (int r = 0; r < t.rows(); ++r)
        t.setRowHeight(r, std::max(t.rowHeight(r), kRowHeight));
    // Closes everything from LabourPrice on first; the list below then reopens the columns the
    // table shows. In the opposite order this loop would wipe the listed widths in that range.
    for (int c = C::LabourPrice; c < t.cols(); ++c)
        t.setColWidth(c, 0);
    struct Width {
        int col, twips;
    };
    static constexpr Width widths[] = {
        {C::Code, 1000},         {C::Name, 3000},           {C::Unit, 600},           {C::BaseQuantity, 0},
        {C::Quantity, 900},      {C::UnitPrice, 900},       {C::Amount, 900},         {B::RegionalPrice, 900},
        {B::RegionalAmount, 900}, {B::PriceDifference, 900}, {B::AmountDifference, 900}, {C::BaseUnitPrice, 900},
        {C::BaseAmount, 900},
    };
    for (const Width& w : widths) {
        // Listed columns the grid does not have are passed over, so a narrower grid can be laid
        // out too.
        if (w.col >= t.cols())
            continue;
        t.setColWidth(w.col, w.twips);
        // Width and hidden flag are separate: a copied sheet can bring hidden columns along, and a
        // width alone would not show them. BaseQuantity, with width 0, keeps its flag as it is.
        if (w.twips > 0)
            t.setColHidden(w.col, false);
    }
    if (t.rows() > 0) {
        t.setText(0, B::RegionalPrice, QStringLiteral("地区单价"));
        t.setText(0, B::RegionalAmount, QStringLiteral("地区合价"));
        t.setText(0, B::PriceDifference, QStringLiteral("差价"));
        t.setText(0, B::AmountDifference, QStringLiteral("差额"));
    }
}

bool CreatYSB(const grid::GridModel& sheet, const grid::GridModel& repriced, grid::GridModel& table, QString* message)
{
    const auto fail = [message](const QString& why) {
        if (message)
            *message = why;
        return false;
    };
    if (sheet.rows() < 1 || sheet.cols() < C::Count)
        return fail(QStringLiteral("分部分项的页面（FB）不完整，不能生成工程预算表。"));
    // Rows are paired by number alone below, so with unequal row counts a price could land beside
    // the wrong item or be read from a row that is not there.
    if (repriced.rows() != sheet.rows() || repriced.cols() < C::Count)
        return fail(QStringLiteral("分部分项按地区价重新取价的结果与页面（FB）的行不相符，不能生成工程预算表。"));
    // Work goes on in a local copy; the caller's table changes in one move at the end.
    grid::GridModel t = sheet;
    {
        grid::GridModel::BatchUpdate batch(t);
        SetYSBCols(t);
        double total = 0;
        for (int r = C::FirstDataRow; r < t.rows(); ++r) {
            // The four columns are the table's own: nothing of the page stays in them.
            for (int c = B::RegionalPrice; c <= B::AmountDifference; ++c)
                t.setText(r, c, QString());
            const QString regional = repriced.text(r, C::UnitPrice);
            t.setText(r, B::RegionalPrice, regional);
            const double regionalPrice = N::value(regional);
            // Quantity comes from the sheet's copy and the twin supplies just the unit price.
            // Quantity 10 at sheet price 5 and regional price 4.5, with amount 50, gives a
            // regional amount of 45, a price difference of 0.5 and an amount difference of 5.
            const double regionalAmount = N::value(t, r, C::Quantity) * regionalPrice;
            if (nonZeroCents(regionalAmount))
                t.setText(r, B::RegionalAmount, N::money(regionalAmount));
            const double difference = N::value(t, r, C::UnitPrice) - regionalPrice;
            // A unit-price difference that rounds to nothing leaves both difference cells blank
            // and adds nothing to the total.
            if (!nonZeroCents(difference))
                continue;
            t.setText(r, B::PriceDifference, N::money(difference));
            const QString amountDifference = N::money(N::value(t, r, C::Amount) - N::value(t, r, B::RegionalAmount));
            t.setText(r, B::AmountDifference, amountDifference);
            // Adds the rounded figure just written, so the total equals the sum of the column as a
            // reader would add it.
            total += N::value(amountDifference);
        }
        // The total directly below the last row with a name.
        for (int r = t.rows() - 1; r >= C::FirstDataRow; --r) {
            if (t.text(r, C::Name).isEmpty())
                continue;
            // Inserting shifts the rows below, which is harmless because the loop ends right
            // after. If no data row has a name, no total row is written.
            t.insertRows(r + 1);
            t.setRowHeight(r + 1, kRowHeight);
            t.setText(r + 1, C::Name, kTotalCaption);
            t.setText(r + 1, B::AmountDifference, N::money(total));
            break;
        }
    }
    table = std::move(t);
    return true;
}

void FillTempFromYSB(const grid::GridModel& t, grid::GridModel& temp)
{
    std::vector<int> columns;
    // Both tests are needed: a column can be closed by width 0 or by its hidden flag.
    for (int c = 0; c < t.cols(); ++c)
        if (t.colWidth(c) > 0 && !t.isColHidden(c))
            columns.push_back(c);
    grid::GridModel g;
    {
        grid::GridModel::BatchUpdate batch(g);
        g.setCols(1 + static_cast<int>(columns.size()));
        g.setRows(1 + t.rows());
        g.setFixedRows(1);
        g.setFixedCols(1);
        for (size_t k = 0; k < columns.size(); ++k) {
            const int c = columns[k];
            // Shifted by one for the empty column 0: the first visible column goes to column 1,
            // whatever its number in the table.
            const int to = 1 + static_cast<int>(k);
            g.setColWidth(to, t.colWidth(c));
            for (int r = 0; r < t.rows(); ++r)
                g.setText(r + 1, to, t.text(r, c));
        }
        if (g.cols() > 3)
            g.setColWidth(3, 3000);
    }
    temp = std::move(g);
}

office::GridToExcelSettings budgetSettings(const QString& unitWorkName)
{
    office::GridToExcelSettings s;
    s.landscape = true;
    s.pageBreaks = false;
    s.alignment = false;
    s.setRowHeight(20);
    s.title = QStringLiteral("工程预算表");
    s.headerLeft = QStringLiteral("工程名称:") + unitWorkName;
    // &P and &N are Excel's header codes for the page number and the page count; Excel fills them
    // in.
    s.headerRight = QStringLiteral("第&P页共&N页");
    return s;
}

}  // namespace analysis::budget
