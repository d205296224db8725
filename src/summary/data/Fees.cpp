/*
 * Copies the fee sheets of one unit work into the database, one insert per row that has a title.
 * Bill mode reads the single fee sheet and then the summary sheet, each optional, into separate
 * tables. Norm mode first reads the total page to learn which fee classes count, then loads the
 * sheet of each and tags its rows with the class when there is more than one. One grid object is
 * reused for the sheets, so each must be used up before the next is loaded.
 */
#include "summary/data/Fees.h"

#include "editor/measures/CostRollUp.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QFileInfo>


namespace summary {

namespace {

// Each count is the highest column index read plus one, as columns start at 0: index 27 needs 28
// columns. FY<n> must have all 9 too, although column 8 is used in bill mode only.
constexpr int kFeeColumnsRead = 9;       // FY and FY<n>: columns 1 to 8
constexpr int kSummaryColumnsRead = 5;   // FY_HZ: columns 1 to 4
constexpr int kTotalColumnsRead = 28;    // TotalFY: columns 3, 4 and 27
constexpr int kClassName = 3;
constexpr int kClassCost = 27;

const QString kInsertFee = QStringLiteral(
    "INSERT INTO h_ProjectCharge (ClassID, TreeID, dtTreeID, bFlag, pbID, CorpID, Title, CalcExpress, strRate, TitlePrint,"
    " Remark, Code, bCalc, bPrinted, bTop, dRate, Result, dResultExpress, dResultBL, strDEZY, tjKind, partBL)"
    " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");

// There are three outcomes: false for a missing file, which callers may pass over, an exception
// for one that fails to load or is too narrow, and true with the page filled. The width is not
// checked when there is no row after the first.
bool loadPage(const QString& folder, const QString& name, int columnsRead, grid::GridModel& page)
{
    const QString path = folder + QLatin1Char('/') + name;
    if (!QFileInfo(path).isFile())
        return false;
    const grid::FileResult loaded = grid::GridFile::load(path, page);
    if (!loaded)
        throw PageError(name, loaded.error);
    if (page.rows() > 1 && page.cols() < columnsRead)
        throw PageError(name, QStringLiteral("页面只有%1列，少于所读的%2列").arg(page.cols()).arg(columnsRead));
    return true;
}

double number(const grid::GridModel& g, int row, int col)
{
    return cellNumber(g.text(row, col));
}

// The rows of one fee sheet; the last three fields as the mode and the fee classes decide.
void appendFeeSheet(db::Connection& conn, const grid::GridModel& page, qint32 unitWorkId, bool billMode,
                    const QVariant& resultBL, const QVariant& className, qint32 feeClass)
{
    // Row 0 is skipped, and so is any row with an empty column 2, the title.
    for (int row = 1; row < page.rows(); ++row) {
        if (page.text(row, 2).isEmpty())
            continue;
        const QString remark = billMode ? page.text(row, 8).trimmed() : QStringLiteral(" ");
        // The values follow the field order of kInsertFee. Column 5 is written twice, as Result
        // and as dResultExpress; strRate takes column 4 as text, while dRate is worked out from
        // column 3.
        conn.execute(kInsertFee, {-1, -1, unitWorkId, 0, -1, number(page, row, 7), page.text(row, 2), page.text(row, 6),
                                  page.text(row, 4), QStringLiteral(" "), remark, number(page, row, 1), 0, 0, 0,
                                  feeRatePercent(page.text(row, 3)), number(page, row, 5), number(page, row, 5), resultBL,
                                  className, feeClass, 0});
    }
}

}  // namespace

// The result is in percent either way: "3.5%" gives 3.5, and a plain "0.035" is taken as a
// fraction and gives 3.5 as well.
double feeRatePercent(const QString& cell)
{
    const double value = cellNumber(cell);
    return cell.contains(QLatin1Char('%')) ? value : value * 100;
}

void CollectFees(const QString& folder, qint32 unitWorkId, db::Connection& conn, CollectMode mode)
{
    grid::GridModel page;
    if (mode == CollectMode::Bill) {
        if (loadPage(folder, UnitWorkFiles::FY, kFeeColumnsRead, page))
            appendFeeSheet(conn, page, unitWorkId, true, 0, QStringLiteral(""), 0);
        // The summary is read whether or not the fee sheet existed.
        if (loadPage(folder, UnitWorkFiles::FY_HZ, kSummaryColumnsRead, page)) {
            for (int row = 1; row < page.rows(); ++row) {
                if (page.text(row, 2).isEmpty())
                    continue;
                // The order differs from kInsertFee: ZgResult is added, strDEZY is absent, and
                // partBL comes before tjKind. Code is stored as the cell's text here, not as a
                // number.
                conn.execute(QStringLiteral("INSERT INTO h_ProjectCharge08 (ClassID, TreeID, dtTreeID, bFlag, pbID, CorpID, Title,"
                                            " CalcExpress, strRate, TitlePrint, Remark, Code, bCalc, bPrinted, bTop, dRate, Result,"
                                            " ZgResult, dResultExpress, dResultBL, partBL, tjKind)"
                                            " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                             {-1, -1, unitWorkId, 0, -1, -1, page.text(row, 2), QStringLiteral(" "), QStringLiteral(" "),
                              QStringLiteral(" "), QStringLiteral(" "), page.text(row, 1), 0, 0, 0, 0, number(page, row, 3),
                              number(page, row, 4), 0, 0, 0, 0});
            }
        }
        return;
    }

    grid::GridModel total;
    const QString totalPath = folder + QLatin1Char('/') + UnitWorkFiles::TotalFY;
    if (!QFileInfo(totalPath).isFile())
        return;
    const grid::FileResult loaded = grid::GridFile::load(totalPath, total);
    if (!loaded)
        throw PageError(UnitWorkFiles::TotalFY, loaded.error);
    // Unlike in loadPage, a page that is too narrow is noted and ends the collection without an
    // exception; one that fails to load still throws.
    if (total.rows() > 0 && total.cols() < kTotalColumnsRead) {
        notePageProblem(UnitWorkFiles::TotalFY,
                        QStringLiteral("页面只有%1列，少于所读的%2列，未汇总费用表").arg(total.cols()).arg(kTotalColumnsRead));
        return;
    }
    // The classes whose sheets make the unit work's total, as its fee tab lists them.
    const QList<int> used = measures::feeClassRows(total);
    // Counted from the list, not from the sheets found: with two classes listed and one sheet
    // missing, the other's rows still carry their class.
    const bool several = used.size() > 1;
    for (const int n : used) {
        const QString name = UnitWorkFiles::FYn(n);
        if (!loadPage(folder, name, kFeeColumnsRead, page)) {
            notePageProblem(name, QStringLiteral("费用类别“%1”的费用表不存在").arg(total.text(n, kClassName)));
            continue;
        }
        // The number n is both the row in the total page and the number of the sheet. With classes
        // 2 and 5, rows from FY2 get the cost and name from row 2 of the total page, and 2 as
        // tjKind. A single class is written with 0, an empty name and 0, as in bill mode.
        if (several)
            appendFeeSheet(conn, page, unitWorkId, false, number(total, n, kClassCost), total.text(n, kClassName), n);
        else
            appendFeeSheet(conn, page, unitWorkId, false, 0, QStringLiteral(""), 0);
    }
}

}  // namespace summary
