/*
 * Lays out the wizards' consumption grid, fills it from the database or from typed codes and
 * quantities, and turns its rows into the lines of the price roll-up. The grid itself is the
 * shared state: row 0 is the header, and a row counts as filled through the resource ID in a
 * hidden column. SetDSGridHead or one of the fill functions prepares the grid, typing changes
 * single rows, and GetDSArray reads them back. BaseRegionTotals then reprices those lines for each
 * generation, taking the prices from one prior read.
 */
#include "libraries/norm/wizards/WizardConsumption.h"

#include <QVariantList>
#include <algorithm>
#include <map>
#include <utility>

#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "libraries/data/NormConsumption.h"
#include "libraries/data/NormSystems.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

namespace normwiz {

namespace D = normlib::DSGridColumns;

namespace {

const QString kNoMainMaterials = QStringLiteral("本系统内不含主材！");

struct Column {
    const char* caption;
    int width;  // twips; 0 hidden
};

// The columns of the supplementary-norm wizard's grid; its summary copy shows columns 0 to 4 only.
constexpr Column kColumns[D::Count] = {
    {"", 300},     {"编号", 700}, {"材机名称及规格", 2500}, {"单位", 600}, {"用量", 1100},
    {"定额用量", 0}, {"单价", 0},  {"单价", 800},           {"合价", 900}, {"定额号", 0},
    {"类型", 0},    {"", 0},      {"", 0},                 {"", 0},
};
constexpr int kSummaryWidths[5] = {300, 700, 2500, 600, 600};

// The conversion wizard's: the conversion's quantity beside the base norm's, both shown.
constexpr Column kConversionColumns[D::Count] = {
    {"", 300},   {"编号", 600}, {"材机名称及规格", 2300}, {"单位", 500}, {"换算量", 900},
    {"定额量", 800}, {"单价", 0},  {"单价", 800},           {"合价", 800}, {"定额号", 0},
    {"类型", 0},  {"", 0},      {"", 0},                 {"", 0},
};
constexpr int kConversionSummaryWidths[5] = {300, 600, 2300, 600, 600};

// The captions, widths and alignments; the rows are the caller's. The summary copy keeps the
// captions "用量" and "定额用量" in both layouts.
void layOutColumns(grid::GridModel& g, bool summary, DSGridKind kind = DSGridKind::Supplementary)
{
    using A = grid::Alignment;
    const bool conversion = kind == DSGridKind::Conversion;
    const Column* columns = conversion ? kConversionColumns : kColumns;
    const int* summaryWidths = conversion ? kConversionSummaryWidths : kSummaryWidths;
    g.setCols(D::Count);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setEditable(!summary);
    for (int c = 0; c < D::Count; ++c) {
        g.setText(0, c, QString::fromUtf8((summary ? kColumns : columns)[c].caption));
        const int width = summary ? (c < 5 ? summaryWidths[c] : 0) : columns[c].width;
        g.setColWidth(c, width);
        // Hidden columns still hold text that other code needs: GetDSArray takes the kind and the
        // resource ID from columns of width 0. In the summary copy everything from column 5 on is
        // hidden, whatever the kind of grid.
        g.setColHidden(c, width == 0);
        g.setColAlignment(c, c == D::Code ? A::LeftCenter : (c == D::Unit ? A::CenterCenter : A::General));
        g.setFixedAlignment(c, c >= D::Code && c <= D::MateID ? A::CenterCenter : A::General);
    }
}

void layOut(grid::GridModel& g, bool summary, DSGridKind kind)
{
    g.clear();
    g.setCols(D::Count);
    // The copy starts with its header only; CopyDSToSummary gives it rows later.
    g.setRows(summary ? 1 : kWizardDSRows);
    layOutColumns(g, summary, kind);
}

double numberOf(const QString& text)
{
    return checked::leadingNumberOf(text);
}

long long keyOf(const grid::GridModel& ds, int row)
{
    // A row without a readable ID yields 0, which GetDSArray takes as the sign of an unfilled row.
    return checked::leadingIntegerOr<long long>(ds.text(row, D::MateID), 0);
}

}  // namespace

void SetDSGridHead(grid::GridModel& ds, grid::GridModel& summary, DSGridKind kind)
{
    layOut(ds, false, kind);
    layOut(summary, true, kind);
}

DSMove EnterDSCode(const DSContext& context, grid::GridModel& ds, int row, const QString& typed, const QString& stored)
{
    if (row < 1 || row >= ds.rows())
        return DSMove::Stay;
    // Enter on an unchanged code never looks the resource up again, so a filled row keeps its
    // prices. On an empty row it ends the list.
    if (typed == stored) {
        ds.setText(row, D::Code, stored);
        return ds.text(row, D::Code).isEmpty() ? DSMove::ToNextButton : DSMove::ToQuantity;
    }
    // Whatever is not filled keeps the row as it was, its code included.
    ds.setText(row, D::Code, stored);
    const bool main = typed.startsWith(QLatin1Char('*'));
    if (main && !context.mainMaterials) {
        ui::Warning(kNoMainMaterials, ui::kShortTitle);
        return DSMove::Stay;
    }
    // The star only selects the main-material lookup and is cut off before the number is read:
    // "*12" looks up 12.
    const long long code = checked::roundedIntegerOr<long long>(numberOf(main ? typed.mid(1) : typed), 0);
    try {
        if (main) {
            // The 4 is the same type that DSMateType gives a code beginning with a star. The
            // quantity starts at 0.
            normlib::PutCJToDS(*context.conn, ds, row, 0, code, 4, 0, 0, *context.region);
            return DSMove::Stay;
        }
        // A code of 0 or below looks nothing up: the row keeps its contents and the cursor still
        // moves to the quantity.
        if (code > 0) {
            // Read before the lookup refills the row, so that replacing a resource keeps the
            // quantity already typed.
            const double quantity = numberOf(ds.text(row, D::Number));
            normlib::PutCJToDS(*context.conn, ds, row, 0, code, 1, quantity, quantity, *context.region);
        }
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e));
        return DSMove::Stay;
    }
    return DSMove::ToQuantity;
}

DSMove EnterDSQuantity(grid::GridModel& ds, int row, const QString& typed, const QString& stored)
{
    if (row < 1 || row >= ds.rows())
        return DSMove::Stay;
    if (typed != stored)
        normlib::ApplyDSQuantity(ds, row, typed);
    // With 50 rows, Enter in row 48 moves to row 49, and in row 49 it stays.
    return row + 1 < ds.rows() ? DSMove::ToNextRow : DSMove::Stay;
}

bool InsertDSLine(grid::GridModel& ds)
{
    const int row = ds.row();
    if (!normlib::InsertDSRow(ds, D::MateID))
        return false;
    // The new row is a copy of the current one, mark included; without this line two rows would
    // carry the current-row mark.
    ds.setText(row + 1, D::Marker, QString());
    return true;
}

bool DeleteDSLine(grid::GridModel& ds)
{
    return normlib::DeleteDSRow(ds, D::MateID);
}

// Cells are written only where the text has to change, so a second call for the same row writes
// nothing. A row outside the data rows just clears the marks.
void MarkDSRow(grid::GridModel& ds, int row)
{
    for (int r = 1; r < ds.rows(); ++r)
        if (r != row && !ds.text(r, D::Marker).isEmpty())
            ds.setText(r, D::Marker, QString());
    if (row >= 1 && row < ds.rows() && ds.text(row, D::Marker) != normlib::kRowMarker)
        ds.setText(row, D::Marker, normlib::kRowMarker);
}

std::vector<modManagerDE::DSLine> GetDSArray(const grid::GridModel& ds)
{
    std::vector<modManagerDE::DSLine> lines;
    for (int r = 1; r < ds.rows(); ++r) {
        // Only the star in the code leaves a line out here. A row of kind "ZC" without a star is
        // passed on with its kind.
        if (ds.text(r, D::Code).startsWith(QLatin1Char('*')))
            continue;
        const long long id = keyOf(ds, r);
        if (id == 0)
            continue;
        modManagerDE::DSLine line;
        // The line's ID field has 32 bits, so a larger ID is held at the limit instead of wrapping
        // round to another resource's number.
        line.MateID = qint32(std::clamp<long long>(id, INT32_MIN, INT32_MAX));
        line.Number = numberOf(ds.text(r, D::Number));
        // Both prices start out equal. BaseRegionTotals later replaces RegionPrice alone, and
        // BasePrice keeps the grid's price.
        line.BasePrice = line.RegionPrice = numberOf(ds.text(r, D::CorePrice));
        line.Kind = ds.text(r, D::Kind);
        lines.push_back(std::move(line));
    }
    return lines;
}

int DSMateType(const grid::GridModel& ds, int row)
{
    const QString kind = ds.text(row, D::Kind);
    // Tested before the mix, so a code with a star gives 4 even when the row's kind is "BA".
    if (kind == QLatin1String("ZC") || ds.text(row, D::Code).startsWith(QLatin1Char('*')))
        return 4;
    if (kind == QLatin1String("BA"))
        return 3;
    return 1;
}

void CopyDSToSummary(const grid::GridModel& ds, grid::GridModel& summary)
{
    grid::GridModel::BatchUpdate batch(summary);
    // Cutting the copy back to its header drops the previous contents. Only non-empty cells are
    // copied below, so old text would otherwise remain wherever the grid is now empty.
    summary.setRows(1);
    summary.setRows(std::max(1, ds.rows()));
    const int cols = std::min(ds.cols(), summary.cols());
    std::vector<std::pair<int, QString>> cells;
    for (int r = 1; r < ds.rows(); ++r) {
        cells.clear();
        for (int c = 0; c < cols; ++c)
            if (!ds.text(r, c).isEmpty())
                cells.emplace_back(c, ds.text(r, c));
        summary.setRowTexts(r, cells.data(), cells.size());
    }
}

namespace {

int lineCount(db::Connection& conn, long long dmId)
{
    db::Recordset count = conn.query(QStringLiteral("SELECT COUNT(*) FROM D_DS WHERE DMID=?"), {dmId});
    return count.eof() ? 0 : int(count.integer(0));
}

}  // namespace

void FillDSToGrid(grid::GridModel& ds, db::Connection& conn, long long dmId, const normlib::RegionRecord& region)
{
    const int lines = lineCount(conn, dmId);
    // The library's loader reads the lines and their resources in a few queries (a user norm's
    // own lines, in the table's order); the wizard's columns then go over its layout, and one
    // empty row always follows the lines.
    grid::GridModel::BatchUpdate batch(ds);
    normlib::FillDSToVsg(ds, conn, dmId, 0, 2, region, QString());
    layOutColumns(ds, false);
    // The 2 stands for the header and the empty row: 60 lines give 62 rows, while up to 48 lines
    // fit into the usual 50.
    ds.setRows(std::max(kWizardDSRows, lines + 2));
}

void FillHSDSToGrid(grid::GridModel& ds, db::Connection& conn, long long baseId, long long itemId,
                    const normlib::RegionRecord& region, bool summary)
{
    grid::GridModel::BatchUpdate batch(ds);
    // The library's loader merges a conversion with its base norm as the norm library shows it.
    if (itemId >= 1)
        normlib::FillDSToVsg(ds, conn, itemId, baseId, 0, region, QString());
    else
        normlib::FillDSToVsg(ds, conn, baseId, 0, 2, region, QString());
    // Every line written has its name ("无此项材机" for a resource gone).
    int filled = 0;
    // The last named row is searched for instead of counting stored lines, because a merged
    // conversion can hold lines from two norms. If row 55 is the last one named, the grid gets 57
    // rows.
    for (int r = 1; r < ds.rows(); ++r)
        if (!ds.text(r, D::Name).isEmpty())
            filled = r;
    layOutColumns(ds, summary, DSGridKind::Conversion);
    ds.setRows(std::max(kWizardDSRows, filled + 2));
}

std::map<std::pair<long long, QString>, double> ReadGenerationPrices(db::Connection& conn, std::vector<long long> ids)
{
    std::map<std::pair<long long, QString>, double> prices;
    std::sort(ids.begin(), ids.end());
    // unique removes only neighbouring duplicates, so the sort has to come first. Each ID then
    // falls into exactly one batch below.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // Batches keep the number of bound parameters in one statement bounded: 900 IDs are read as
    // 400, 400 and 100.
    for (size_t from = 0; from < ids.size(); from += 400) {
        const size_t n = std::min<size_t>(400, ids.size() - from);
        QVariantList params;
        QStringList marks;
        for (size_t i = 0; i < n; ++i) {
            params << ids[from + i];
            marks << QStringLiteral("?");
        }
        for (db::Recordset rs = conn.query(
                 QStringLiteral("SELECT MateID, CoreCode, CorePrice FROM D_CJDJZ WHERE MateID IN (%1)").arg(marks.join(u',')),
                 params);
             !rs.eof(); rs.moveNext()) {
            // The generation code is upper-cased here and again in BaseRegionTotals. Both sides
            // must fold it alike, or the lookup misses and the price becomes 0. A null price is
            // entered as 0 and still blocks later rows of the same pair.
            const auto key = std::make_pair(checked::leadingIntegerOr<long long>(rs.text(0), 0), rs.text(1).toUpper());
            // The first row of a generation counts, as a lookup of one row would find it.
            prices.emplace(key, rs.isNull(2) ? 0.0 : numberOf(rs.text(2)));
        }
    }
    return prices;
}

// Entry i of the result belongs to regions[i]. The lines are taken by value because their
// RegionPrice is overwritten for each generation, which must not reach the caller's lines.
std::vector<modManagerDE::DEPriceTotals> BaseRegionTotals(db::Connection& conn, std::vector<modManagerDE::DSLine> lines,
                                                          const QStringList& regions, qint16 totalKind, double coe,
                                                          const QString& priceDep)
{
    std::vector<modManagerDE::DEPriceTotals> totals;
    if (regions.isEmpty())
        return totals;
    std::vector<long long> ids;
    for (const modManagerDE::DSLine& l : lines)
        ids.push_back(l.MateID);
    const auto prices = ReadGenerationPrices(conn, std::move(ids));
    for (const QString& region : regions) {
        const QString code = region.toUpper();
        for (modManagerDE::DSLine& l : lines) {
            const auto found = prices.find({l.MateID, code});
            // Set for every line on each pass, so a resource without a price in this generation
            // counts 0 and does not keep the previous generation's price.
            l.RegionPrice = found == prices.end() ? 0.0 : found->second;
        }
        modManagerDE::DEPriceTotals t;
        modManagerDE::TotalDEPrice(t, lines, totalKind, qint32(lines.size()), coe, priceDep);
        totals.push_back(t);
    }
    return totals;
}

}  // namespace normwiz
