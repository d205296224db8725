/*
 * Copies three materials pages of a unit work's folder into summary tables, one database row for
 * each page row taken. The collectors share one path: loadPage reads and checks the page, a
 * RowWriter takes the rows in the order of a field list, and a flush ends the page. A missing page
 * ends a collector quietly, while an unreadable or too narrow one throws PageError before any row
 * is added. The helpers for h_Project_CLB rows are open to other collectors, which may supply
 * their own kind and index fields.
 */
#include "summary/data/Materials.h"

#include "editor/lookup/PriceAdjustment.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/db/Connection.h"
#include "platform/db/RowWriter.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QFileInfo>

namespace summary {

namespace M = CJGridColumns;
namespace T = lookup::CJTZColumns;

namespace {

// The page, loaded whole; PageError when it cannot be read or is narrower than the columns read.
bool loadPage(const QString& folder, const QString& name, int columnsRead, grid::GridModel& page)
{
    const QString path = folder + QLatin1Char('/') + name;
    if (!QFileInfo(path).isFile())
        return false;
    const grid::FileResult loaded = grid::GridFile::load(path, page);
    if (!loaded)
        throw PageError(name, loaded.error);
    // The width counts only when there is a row below the first, so a page with nothing but a
    // heading row passes at any width.
    if (page.rows() > 1 && page.cols() < columnsRead)
        throw PageError(name, QStringLiteral("页面只有%1列，少于所读的%2列").arg(page.cols()).arg(columnsRead));
    return true;
}

double number(const grid::GridModel& g, int row, int col)
{
    return cellNumber(g.text(row, col));
}

// A flag cell: true (-1) when its number is not 0.
int flag(const grid::GridModel& g, int row, int col)
{
    // True is stored as -1, not 1, so a query on these columns must test for -1 or for not 0.
    return number(g, row, col) != 0 ? -1 : 0;
}

// The order here is the order of the values in appendMaterialRow. The writer gets both as plain
// lists, so a field added, dropped or moved in one must be changed in the other as well.
const QString kMaterialFields = QStringLiteral(
    "pbID, TreeID, CorpID, bFlag, bMain, MaterialKind, MaterialID, CorpCode, DeKind, nIndex, Code,"
    " jcName, jcGuage, jcUnit, Price_P, Price_PHJ, Price_C, Price_CHJ, Price_S, Price_SHJ, DQCJ,"
    " DQCE, Price_ZB, bZL, bJB, bZG, bYJ, Number_xh, Number_jgsl, Coefficient, GCL");

const QString kAdjustFields = QStringLiteral(
    "TreeID, MaterialKind, MaterialID, DeKind, Code, jcName, jcUnit, JZJ, SCHJ, SGQJ, DQHJ, DJCE,"
    " HJCE, DEDJ, DEHJ, bZL, bJB, bZG, Number_xh, BZ");

const QString kInfoPriceFields = QStringLiteral(
    "TreeID, MaterialID, CorpCode, Code, jcName, jcUnit, jcSL, Price_XXJ, Price_SCXJ, Price_P,"
    " Price_S, ZY");

}  // namespace

int materialKindOfCode(const QString& kindCode)
{
    if (kindCode == QStringLiteral("AA"))
        return 10;
    if (kindCode == QStringLiteral("AD"))
        return 30;
    if (kindCode == QStringLiteral("ZC"))
        return 40;
    // An empty code ends here too, so rows without a kind are stored as 20.
    return 20;
}

MaterialRowFields summaryMaterialFields(const grid::GridModel& page, int row)
{
    // The group key goes to DeKind and nIndex stays 0. A collector that needs other values in
    // these fields passes its own MaterialRowFields to appendMaterialRow.
    return {materialKindOfCode(page.text(row, M::KindCode)), number(page, row, M::GroupKey), 0};
}

db::RowWriter materialRows(db::Connection& conn)
{
    return db::RowWriter(conn, QStringLiteral("h_Project_CLB"), kMaterialFields);
}

void appendMaterialRow(db::RowWriter& rows, const grid::GridModel& page, int row, qint32 treeId,
                       const MaterialRowFields& fields)
{
    // The 31 values follow kMaterialFields. treeId ties the row to its unit work, the
    // specification field jcGuage gets one blank, and the last three, Number_jgsl, Coefficient and
    // GCL, are the constants 0, 0 and 1.
    rows.add({-1, treeId, -1, 1, 0, fields.materialKind, number(page, row, M::MaterialId), number(page, row, M::Sequence),
                  fields.deKind, fields.nIndex, page.text(row, M::Code), page.text(row, M::Name), QStringLiteral(" "),
                  page.text(row, M::Unit), number(page, row, M::BasePrice), number(page, row, M::BaseAmount),
                  number(page, row, M::RegionPrice), number(page, row, M::RegionAmount), number(page, row, M::MarketPrice),
                  number(page, row, M::MarketAmount), number(page, row, M::PriceDifference),
                  number(page, row, M::DifferenceAmount), number(page, row, M::AreaIndex), flag(page, row, M::MainMaterialList),
                  flag(page, row, M::OwnerSupplied), flag(page, row, M::Provisional), 0, number(page, row, M::Quantity), 0, 0, 1});
}

void CollectMaterials(const QString& folder, qint32 unitWorkId, db::Connection& conn, CollectMode)
{
    grid::GridModel page;
    // AreaIndex is the highest column this collector requires, and columns count from 0, hence the
    // 1 added.
    if (!loadPage(folder, UnitWorkFiles::CJ, M::AreaIndex + 1, page))
        return;
    // Quantities of an analysis older than the sheets are not the unit work's: told, not summed.
    if (M::isOutOfDate(page)) {
        notePageProblem(UnitWorkFiles::CJ, M::kOutOfDateText);
        return;
    }
    db::RowWriter rows = materialRows(conn);
    for (int row = M::FirstDataRow; row < page.rows(); ++row)
        if (!page.text(row, M::MaterialId).isEmpty())
            appendMaterialRow(rows, page, row, unitWorkId, summaryMaterialFields(page, row));
    rows.flush();
}

void CollectMaterialAdjust(const QString& folder, qint32 unitWorkId, db::Connection& conn, CollectMode)
{
    grid::GridModel page;
    // Two more than the group key's index, so that at least one column lies behind it. At exactly
    // that width the last column is GroupKey + 1, which leaves the remark a column of its own.
    if (!loadPage(folder, UnitWorkFiles::CJ_TZ, M::GroupKey + 2, page))
        return;
    const int remarks = T::remarks(page);
    db::RowWriter rows(conn, QStringLiteral("h_Project_CLBTZ"), kAdjustFields);
    // The columns named M:: are positions of the materials page used on this page too, for the
    // kind, the group key and two of the flags; moving them there changes what is read here.
    for (int row = T::FirstDataRow; row < page.rows(); ++row)
        rows.add({unitWorkId, materialKindOfCode(page.text(row, M::KindCode)), number(page, row, T::MaterialId),
                      number(page, row, M::GroupKey), page.text(row, T::Code), page.text(row, T::Name), page.text(row, T::Unit),
                      number(page, row, T::BasePrice), number(page, row, 8), number(page, row, T::FinalPrice),
                      number(page, row, 10), number(page, row, T::UnitDifference), number(page, row, T::AmountDifference),
                      number(page, row, 13), number(page, row, 14), flag(page, row, M::MainMaterialList),
                      flag(page, row, M::OwnerSupplied), flag(page, row, T::Provisional), number(page, row, T::Quantity),
                      page.text(row, remarks)});
    rows.flush();
}

void CollectInfoPrices(const QString& folder, qint32 unitWorkId, db::Connection& conn, CollectMode)
{
    grid::GridModel page;
    // 15 columns because the highest one read below is 14.
    if (!loadPage(folder, UnitWorkFiles::CJXXJ, 15, page))
        return;
    db::RowWriter rows(conn, QStringLiteral("h_Project_XXJ"), kInfoPriceFields);
    // The cells do not follow the order of the fields: Price_P comes from column 10 and Price_S
    // from column 9, and CorpCode, third in the list, from column 14.
    for (int row = 2; row < page.rows(); ++row)
        rows.add({unitWorkId, number(page, row, 11), number(page, row, 14), page.text(row, 2), page.text(row, 3),
                      page.text(row, 4), number(page, row, 5), number(page, row, 6), number(page, row, 7),
                      number(page, row, 10), number(page, row, 9), number(page, row, 12)});
    rows.flush();
}

}  // namespace summary
