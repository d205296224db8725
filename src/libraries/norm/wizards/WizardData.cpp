/*
 * Reads the lists a norm wizard shows and writes a finished norm's prices and lines, keeping no
 * state between calls. The readers copy records into string lists, grids or a region record. On
 * the writing side, StoreRegionPrices and StoreGenerationPrices choose the table and region and
 * leave the row itself to StoreNormPrices, while StoreDSLines takes its lines straight from the
 * grid.
 */
#include "libraries/norm/wizards/WizardData.h"

#include <algorithm>
#include <utility>

#include "foundation/CheckedNumber.h"
#include "foundation/modSQL.h"
#include "libraries/data/NormConsumption.h"
#include "libraries/norm/wizards/WizardConsumption.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

namespace normwiz {

namespace D = normlib::DSGridColumns;

namespace {

// A Null field becomes an empty string, so the lists and grids need no test for Null.
QString textOf(const db::Recordset& rs, int i)
{
    return rs.isNull(i) ? QString() : rs.text(i);
}

}  // namespace

void SetListHeader(grid::GridModel& g, int col, const char* caption, int width, grid::Alignment align)
{
    g.setText(0, col, QString::fromUtf8(caption));
    g.setColWidth(col, width);
    g.setColHidden(col, width == 0);
    g.setColAlignment(col, align);
    g.setFixedAlignment(col, grid::Alignment::CenterCenter);
}

QString BannerText(const char* first, const char* second)
{
    QString text = QStringLiteral("　　") + QString::fromUtf8(first);
    if (*second)
        text += QLatin1Char('\n') + QString::fromUtf8(second);
    return text;
}

// The whole result is read before a list is touched, so a query that throws leaves the grids as
// they were. Captions and widths go by position, so the statement must return its columns in the
// order of the table below.
void FillNormLists(db::Connection& norm, const QString& sql, int cols, const std::vector<grid::GridModel*>& lists)
{
    using A = grid::Alignment;
    struct Column {
        const char* caption;
        int width;
        A align;
    };
    static const Column columns[] = {
        {"定额号", 1200, A::LeftCenter}, {"定 额 名 称", 5000, A::LeftCenter}, {"单位", 600, A::CenterCenter},
        {"册号", 0, A::General},         {"章号", 0, A::General},             {"子项号", 0, A::General},
        {"ID", 0, A::General},           {"Type", 0, A::General},             {"JF", 0, A::General},
        {"HSCode", 0, A::General},       {"JS", 0, A::General},               {"GLDMID", 0, A::General},
    };
    // columns[] has 12 entries and is indexed by c below: a cols of 15 becomes 12, and -1 becomes
    // 0.
    cols = std::clamp(cols, 0, int(std::size(columns)));
    std::vector<std::vector<std::pair<int, QString>>> rows;
    for (db::Recordset rs = norm.query(sql); !rs.eof(); rs.moveNext()) {
        std::vector<std::pair<int, QString>> row;
        row.reserve(size_t(cols));
        for (int c = 0; c < cols; ++c)
            row.emplace_back(c, textOf(rs, c));
        rows.push_back(std::move(row));
    }
    for (grid::GridModel* g : lists) {
        grid::GridModel::BatchUpdate batch(*g);
        g->clear();
        g->setCols(cols);
        // One row more than the records, for the heading: 3 records give 4 rows with the data in
        // rows 1 to 3, and an empty result leaves the heading alone.
        g->setRows(int(rows.size()) + 1);
        g->setFixedRows(1);
        g->setFixedCols(0);
        g->setEditable(false);
        for (int c = 0; c < cols; ++c)
            SetListHeader(*g, c, columns[c].caption, columns[c].width, columns[c].align);
        for (size_t r = 0; r < rows.size(); ++r)
            g->setRowTexts(int(r) + 1, rows[r].data(), rows[r].size());
    }
}

QStringList ReadBaseRegions(db::Connection& billMain, const QString& dqTabe)
{
    QStringList regions;
    const QString table = normlib::RegionTableName(dqTabe);
    for (db::Recordset z =
             billMain.query(QStringLiteral("SELECT CoreCode FROM %1 WHERE Mid(CoreCode,1,1)='Z' ORDER BY rowid").arg(table));
         !z.eof(); z.moveNext())
        regions << textOf(z, 0);
    return regions;
}

QStringList ReadUnits(db::Connection& billMain)
{
    QStringList units;
    for (db::Recordset rs = billMain.query(QStringLiteral("SELECT UnitName FROM Unit ORDER BY rowid")); !rs.eof(); rs.moveNext())
        units << textOf(rs, 0);
    return units;
}

normlib::RegionRecord WizardRegion(db::Connection& billMain, const QString& dqTabe, const QString& coreCode,
                                   const QString& djCode)
{
    normlib::RegionRecord region;
    region.coreCode = coreCode;
    region.djCode = djCode;
    // A code missing from the table is no error here: the name stays empty and the suffix stays as
    // given.
    if (auto found = normlib::LookUpCore(billMain, dqTabe, coreCode)) {
        region.coreName = found->coreName;
        if (region.djCode.isEmpty())
            region.djCode = found->djCode;
    }
    return region;
}

void StoreNormPrices(db::Connection& conn, const QString& table, long long dmId, const QString& coreCode,
                     const NormPrices& prices)
{
    // Both statements take the five prices first, then DMID and CoreCode, so one list serves them.
    // Changing the order in one means changing the other and this list.
    const QVariantList params{prices.man, prices.mate, prices.mach, prices.core, prices.jf, dmId, coreCode};
    // The insert runs only when the update reports 0 rows, so storing the same norm and region
    // again replaces the prices instead of adding a second row.
    if (conn.execute(QStringLiteral("UPDATE %1 SET ManPrice=?, MatePrice=?, MachPrice=?, CorePrice=?, JFPrice=? "
                                    "WHERE DMID=? AND CoreCode=?")
                         .arg(table),
                     params)
        == 0)
        conn.execute(QStringLiteral("INSERT INTO %1 (ManPrice, MatePrice, MachPrice, CorePrice, JFPrice, DMID, CoreCode) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)")
                         .arg(table),
                     params);
}

void StoreRegionPrices(db::Connection& conn, const normlib::RegionRecord& region, long long dmId, const NormPrices& prices)
{
    StoreNormPrices(conn, modSQL::PriceTable(QStringLiteral("D_DMDJ"), region.djCode), dmId, region.coreCode, prices);
}

void StoreGenerationPrices(db::Connection& conn, long long dmId, const QStringList& regions,
                           const std::vector<modManagerDE::DEPriceTotals>& totals, const QString& skip)
{
    // regions and totals are matched by index, so a skipped code still uses up its slot. With 4
    // regions and 3 totals the loop ends after index 2 and the fourth region gets no row.
    for (int i = 0; i < regions.size() && i < int(totals.size()); ++i) {
        const QString& code = regions[i];
        if (code.isEmpty() || code == skip)
            continue;
        const modManagerDE::DEPriceTotals& t = totals[size_t(i)];
        StoreNormPrices(conn, QStringLiteral("D_DMDJZ"), dmId, code,
                        {t.LabourRegional, t.MaterialRegional, t.MachineRegional, t.RegionalTotal, t.FeeBasisRegional});
    }
}

// Lines already stored under dmId are left in place, so a caller that means to replace them has to
// delete them first.
int StoreDSLines(db::Connection& conn, long long dmId, const grid::GridModel& lines, bool coefficients)
{
    int written = 0;
    for (int r = 1; r < lines.rows(); ++r) {
        // Text without a number counts as 0 and the row is left out. Of the IDs 152, -2 and 0, the
        // first is written in either case, -2 only with coefficients, and 0 not at all.
        const long long mateId = checked::leadingIntegerOr<long long>(lines.text(r, D::MateID), 0);
        if (mateId == 0 || (mateId < 0 && !coefficients))
            continue;
        conn.execute(QStringLiteral("INSERT INTO D_DS (DMID, MateID, Number, MateType) VALUES (?, ?, ?, ?)"),
                     {dmId, mateId, checked::leadingNumberOf(lines.text(r, D::Number)), DSMateType(lines, r)});
        ++written;
    }
    return written;
}

}  // namespace normwiz
