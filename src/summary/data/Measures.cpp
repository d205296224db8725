/*
 * Moves the measures of a unit work into the summary database: the measure summary page row by
 * row, and the measures sheet as a two-level tree. In the sheet, a row of level 0 is inserted at
 * once as an item, and the ID the database gives it becomes the parent of the named rows that
 * follow until the next item. The order of the sheet's rows therefore decides which item a row
 * belongs to. The item's category and fee-base text are worked out from its code by
 * measureCategory and measureFeeBase.
 */
#include "summary/data/Measures.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "platform/db/Connection.h"
#include "platform/db/RowWriter.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QFileInfo>

namespace summary {

namespace C = SheetColumns;

namespace {

// 35 fields and 35 placeholders, filled by position in CollectMeasures. [ChargeM&L] needs its
// brackets because of the & in the name.
const QString kInsertItem = QStringLiteral(
    "INSERT INTO h_ProjectCS (TreeID, dtTreeID, pbID, CorpCode, JFJC, Type, CorpID, Title, Unit, Code, gclNumber, dRate,"
    " dExpress, Price, RatePrice, Total, ZHDJ, RateRG, HaveDE, SumR, SumC, SumJ, SumR_P, SumC_P, SumJ_P, ZgPrice,"
    " JFPrice, RateGLF, RateLR, ChargeManager, ChargeLR, [ChargeM&L], qdKind, jfFlag, tjKind)"
    " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");

// Labour, material and machine costs (Rgf, Clf, Jxf) each take three fields in the order base
// price, price, composite price; the values added in CollectMeasures keep the same order.
const QString kRowFields = QStringLiteral(
    "ClassID, TreeID, pbID, CorpID, bFlag, QuotaKindID, QuotaID, nVolumn, nChapter, nItem,"
    " bCompensatory, Code, Name, Unit, Number, AdjustR, AdjustC, AdjustJ, Rgf_P, Rgf_C, Rgf_ZH,"
    " Clf_P, Clf_C, Clf_ZH, Jxf_P, Jxf_C, Jxf_ZH, DEPrice, DEZHDJ, DEGLF, DELR, [DEG&L], Price, ZHJF,"
    " DELX");

// The page of a folder, loaded whole; PageError when it cannot be read or is narrower than the
// columns read.
grid::GridModel loadPage(const QString& path, const QString& page, int columnsRead)
{
    grid::GridModel grid;
    const grid::FileResult loaded = grid::GridFile::load(path, grid);
    if (!loaded)
        throw PageError(page, loaded.error);
    if (grid.rows() > 1 && grid.cols() < columnsRead)
        throw PageError(page, QStringLiteral("页面只有%1列，少于所读的%2列").arg(grid.cols()).arg(columnsRead));
    return grid;
}

}  // namespace

int measureCategory(const QString& code)
{
    // For "010402" the two characters are "04", which gives 4; for "010902" they give 9, which is
    // out of range and becomes 1. A code of two characters or fewer leaves an empty text to read.
    const long n = checked::roundedIntegerOr<long>(cellNumber(code.mid(2, 2)), 1);
    return n < 1 || n > 5 ? 1 : int(n);
}

QString measureFeeBase(int category)
{
    switch (category) {
    case 4: return QStringLiteral("人机费");
    case 2:
    case 3:
    case 5: return QStringLiteral("人工费");
    // Category 1 ends here, as would any number outside 2 to 5.
    default: return QStringLiteral("直接费");
    }
}

void CollectMeasureSummary(const QString& folder, qint32 unitWorkId, db::Connection& conn, CollectMode)
{
    const QString path = folder + QLatin1Char('/') + UnitWorkFiles::CS_HZ;
    if (!QFileInfo(path).isFile())
        return;
    const grid::GridModel page = loadPage(path, UnitWorkFiles::CS_HZ, 4);
    // Row 0 is the heading. The four columns asked for above cover index 3, the price, which is
    // the highest one read.
    for (int row = 1; row < page.rows(); ++row)
        conn.execute(QStringLiteral("INSERT INTO h_ProjectCSHZ (lType, dtTreeID, strTitle, dblPrice) VALUES (?,?,?,?)"),
                     {page.text(row, 1).isEmpty() ? 1 : 0, unitWorkId, page.text(row, 2), cellNumber(page.text(row, 3))});
}

void CollectMeasures(const QString& folder, qint32 unitWorkId, db::Connection& conn, CollectMode)
{
    const QString cs = folder + QLatin1Char('/') + UnitWorkFiles::CS;
    // CS decides even when CS_FX is the page read: a folder with CS_FX alone gives no measures.
    if (!QFileInfo(cs).isFile())
        return;
    const QString analysed = folder + QLatin1Char('/') + UnitWorkFiles::CS_FX;
    const bool useAnalysed = QFileInfo(analysed).isFile();
    // The page name goes along with the path, so that a PageError names the sheet that was really
    // opened.
    const grid::GridModel page = loadPage(useAnalysed ? analysed : cs, useAnalysed ? UnitWorkFiles::CS_FX : UnitWorkFiles::CS, C::Count);
    const auto text = [&page](int row, int col) { return page.text(row, col); };
    const auto number = [&page](int row, int col) { return cellNumber(page.text(row, col)); };
    db::RowWriter rows(conn, QStringLiteral("h_ProjectCSDE"), kRowFields);
    qint32 running = 1;
    // The database ID of the latest item, used as TreeID by the rows below it. It is 0 until the
    // first item is inserted.
    qint32 item = 0;
    for (int row = C::FirstDataRow; row < page.rows(); ++row) {
        if (text(row, C::Name).isEmpty())
            continue;
        if (number(row, C::Level) == 0) {
            const bool measureItem = number(row, C::RowKind) == 0;
            // Only rows of kind 0 use up a number: three items of kinds 0, 1 and 0 get 1, 0 and 2.
            // The others also go without a fee-base text.
            const qint32 corpCode = measureItem ? running++ : 0;
            const int category = measureCategory(text(row, C::Code));
            const QString feeBase = measureItem ? measureFeeBase(category) : QString(QLatin1String(""));
            // Marker rows (negative record IDs) keep the default category.
            const int kind = number(row, C::RecordId) >= 0 ? category - 1 : 0;
            const double management = number(row, C::ManagementFee);
            const double profit = number(row, C::Profit);
            conn.execute(kInsertItem,
                         {-1, unitWorkId, -1, corpCode, feeBase, number(row, C::RowKind), -1, text(row, C::Name),
                          text(row, C::Unit), text(row, C::Code), number(row, C::Quantity), 0, 0, number(row, C::UnitPrice),
                          number(row, C::Features), number(row, C::Amount), number(row, C::CompositePrice), 0,
                          number(row, C::MainMaterialPrice) > 0 ? 0 : -1, number(row, C::CompositeLabour),
                          number(row, C::CompositeMaterial), number(row, C::CompositeMachine), number(row, C::BaseLabourPrice),
                          number(row, C::BaseMaterialPrice), number(row, C::BaseMachinePrice),
                          number(row, C::ProvisionalPrice), number(row, C::FeeBase), 0, 0, management, profit,
                          management + profit, kind, 0, 0});
            // Taken straight after the insert, because a later insert on the same connection would
            // replace the value. This is also why items are executed one by one instead of going
            // through a RowWriter.
            item = rowId(conn.lastInsertId());
        } else {
            const double management = number(row, C::ManagementFee);
            const double profit = number(row, C::Profit);
            // The code is cut to its first 10 characters here, while an item's code is stored
            // whole. Management fee and profit are stored singly and as their sum, as in the item
            // row.
            rows.add({-1, item, -1, -1, 3, 0, number(row, C::RecordId), number(row, C::Volume), number(row, C::Chapter),
                          number(row, C::Item), 0, text(row, C::Code).left(10), text(row, C::Name), text(row, C::Unit),
                          number(row, C::Quantity), 0, 0, 0, number(row, C::BaseLabourPrice), number(row, C::LabourPrice),
                          number(row, C::CompositeLabour), number(row, C::BaseMaterialPrice), number(row, C::MaterialPrice),
                          number(row, C::CompositeMaterial), number(row, C::BaseMachinePrice), number(row, C::MachinePrice),
                          number(row, C::CompositeMachine), number(row, C::BaseAmount), number(row, C::CompositePrice),
                          management, profit, management + profit, number(row, C::UnitPrice), number(row, C::FeeBase),
                          number(row, C::RowKind)});
        }
    }
    // Rows the writer still holds must be written before it goes out of scope at the end of the
    // function.
    rows.flush();
}

}  // namespace summary
