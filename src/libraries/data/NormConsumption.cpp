/*
 * Loads a norm's consumption lines into a grid, lets them be edited there, and saves or prices
 * them from the cells. Loading reads D_DS, merges a conversion with its base norm, looks the
 * resources and prices up in bulk, and writes row by row; PutCJToDS does the same for a single row
 * with its own queries. The grid is the shared state: the MateID and Kind cells, though hidden,
 * decide what SaveDSData, MachineShiftPrice and MixPrice take from a row. InitDSGrid has to run
 * before rows are written, since it clears the grid and sets its columns. The where-used searches
 * are separate and fill a four-column grid of their own.
 */
#include "libraries/data/NormConsumption.h"

#include <QColor>
#include <QStringList>
#include <QVariantList>
#include <algorithm>
#include <map>
#include <vector>

#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "foundation/modSQL.h"
#include "libraries/data/CompositionPrice.h"
#include "libraries/data/NormPrices.h"
#include "libraries/data/NormSystems.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

namespace normlib {

namespace D = DSGridColumns;

namespace {

const QString kShortTitle = QStringLiteral("墨凡套价");
const QColor kRed(250, 0, 0);

// A column missing from the result reads as empty text, just like a null. resourceOf relies on
// this, because main materials are queried without a Code column.
QString field(const db::Recordset& rs, const char* name)
{
    const int i = rs.fieldIndex(QString::fromLatin1(name));
    return i < 0 || rs.isNull(i) ? QString() : rs.text(i);
}

double numberOf(const QString& text)
{
    return checked::leadingNumberOf(text);
}

struct OwnLine {
    long long mateId = 0;
    int mateType = 0;
    double number = 0;
    // Set once a base line has claimed this line, so that two lines of the same resource are not
    // both paired with one base line.
    bool matched = false;
};

// The query has no ORDER BY, so lines come in the order the database returns them, and that order
// carries through to the grid. A null MateID or MateType becomes 0.
std::vector<OwnLine> linesOf(db::Connection& conn, long long id)
{
    std::vector<OwnLine> lines;
    for (db::Recordset rs = conn.query(QStringLiteral("SELECT MateID, MateType, Number FROM D_DS WHERE DMID=?"), {id});
         !rs.eof(); rs.moveNext()) {
        OwnLine l;
        l.mateId = checked::leadingIntegerOr<long long>(field(rs, "MateID"), 0);
        l.mateType = checked::leadingIntegerOr<int>(field(rs, "MateType"), 0);
        l.number = numberOf(field(rs, "Number"));
        lines.push_back(l);
    }
    return lines;
}

}  // namespace

void InitDSGrid(grid::GridModel& ds, int type, const QString& regionName, const QString& codeName)
{
    using A = grid::Alignment;
    ds.clear();
    ds.setEditable(true);  // codes and quantities are typed (the window refuses the other columns)
    ds.setCols(D::Count);
    ds.setRows(kDSRows);
    ds.setFixedRows(1);
    ds.setFixedCols(1);
    struct Col {
        QString caption;
        int width;
        A align;
    };
    // Types 1 and 2 have no base norm to compare with, so the base quantity column gets width 0.
    // Its cells are still filled, and markChanged reads them.
    const bool own = type == 1 || type == 2;
    // Entries are matched to columns by position, so their order must follow DSGridColumns. The
    // three without captions are MateID (11) and two columns that have no name there.
    const Col cols[D::Count] = {
        {QString(), 300, A::CenterCenter},
        {QStringLiteral("编码"), 1000, A::CenterCenter},
        {QStringLiteral("材机名称及规格"), 3800, A::LeftCenter},
        {QStringLiteral("单位"), 600, A::CenterCenter},
        {own ? QStringLiteral("定额量") : QStringLiteral("换算量"), 1000, A::RightCenter},
        {QStringLiteral("定额量"), own ? 0 : 1000, A::RightCenter},
        {QStringLiteral("单价"), 0, A::RightCenter},
        {regionName + QStringLiteral("价"), 1000, A::RightCenter},
        {QStringLiteral("合价"), 1200, A::RightCenter},
        {codeName, 0, A::LeftCenter},
        {QStringLiteral("类型"), 0, A::LeftCenter},
        {QString(), 0, A::General},
        {QString(), 0, A::General},
        {QString(), 0, A::General},
    };
    for (int c = 0; c < D::Count; ++c) {
        ds.setText(0, c, cols[c].caption);
        ds.setColWidth(c, cols[c].width);
        ds.setColAlignment(c, cols[c].align);
        ds.setFixedAlignment(c, A::CenterCenter);
    }
}

namespace {

struct ResourceRow {
    QString sysCode, name, unit, price, code, kind;
    long long id = 0;
};

ResourceRow resourceOf(const db::Recordset& rs)
{
    ResourceRow r;
    r.sysCode = field(rs, "SysCode");
    r.name = field(rs, "Name");
    r.unit = field(rs, "Unit");
    r.price = field(rs, "Price");
    r.code = field(rs, "Code");
    r.kind = field(rs, "Kind");
    // Kept because a resource found by its number has no ID from the caller; the price lookup and
    // the MateID cell then use this one.
    r.id = checked::leadingIntegerOr<long long>(field(rs, "ID"), 0);
    return r;
}

// The names must match those read in resourceOf. Main materials leave out Code, which then reads
// as empty.
QString resourceColumns(bool main)
{
    return main ? QStringLiteral("SysCode,Name,Unit,Price,Kind,ID") : QStringLiteral("SysCode,Name,Unit,Price,Code,Kind,ID");
}

// Compares the cells as written, not the stored values, so both must be filled first. Resource
// quantities show at most 6 decimals: 0.1234567 and 0.1234568 both read 0.123457 and count as
// equal.
void markChanged(grid::GridModel& ds, int row)
{
    if (numberOf(ds.text(row, D::Number)) != numberOf(ds.text(row, D::BaseNumber)))
        ds.setForeColor(grid::CellRange(row, D::Number, row, D::Number), kRed);
}

void writeCoefficient(grid::GridModel& ds, int row, long long mateId, double number)
{
    static const char* codes[] = {"R", "C", "J"};
    static const char* names[] = {"人工系数", "材料系数", "机械系数"};
    // -1 picks "R", -2 picks "C" and any other value "J"; both callers let only -1 to -3 through.
    const size_t k = mateId == -1 ? 0 : (mateId == -2 ? 1 : 2);
    ds.setText(row, D::Code, QString::fromLatin1(codes[k]));
    ds.setText(row, D::Name, QString::fromUtf8(names[k]));
    ds.setText(row, D::Unit, QString());
    // Up to 15 significant digits are written, whereas resource quantities are cut to 6 decimals.
    ds.setText(row, D::Number, QString::number(number, 'g', 15));
    // This also empties the base quantity, so markChanged turns any coefficient other than 0 red.
    // With Kind empty, SaveDSData stores the row as MateType 1.
    for (int c = D::BaseNumber; c <= D::Kind; ++c)
        ds.setText(row, c, QString());
    ds.setText(row, D::MateID, QString::number(mateId));
    markChanged(ds, row);
}

// A line of a resource read (or none: "无此项材机") with its regional price (null: none).
void writeResource(grid::GridModel& ds, int row, long long mateId, bool main, double number, double baseNumber,
                   const ResourceRow* res, const QString& corePrice)
{
    if (!res) {
        ds.setText(row, D::Name, QStringLiteral("无此项材机"));
        ds.setText(row, D::Code, QString());
        for (int c = D::Unit; c <= D::Kind; ++c)
            ds.setText(row, c, QString());
        markChanged(ds, row);
        return;
    }
    ds.setText(row, D::Name, res->name);
    ds.setText(row, D::Unit, res->unit);
    ds.setText(row, D::Number, modFuction::FormatNumber(number, QStringLiteral("0.00####")));
    ds.setText(row, D::BaseNumber, modFuction::FormatNumber(baseNumber, QStringLiteral("0.00####")));
    ds.setText(row, D::Kind, res->kind);
    // With a lookup by number mateId is below 1, so the ID comes from the resource read.
    // SaveDSData skips rows whose MateID is 0.
    ds.setText(row, D::MateID, QString::number(mateId >= 1 ? mateId : res->id));
    if (main) {
        ds.setText(row, D::Code, QStringLiteral("*") + res->sysCode);
        // Clears columns 6 to 9, which removes prices left by an ordinary resource that stood in
        // this row before. Kind (10) is already written and lies outside the range.
        for (int c = D::Price; c <= D::SecondCode; ++c)
            ds.setText(row, c, QString());
    } else {
        ds.setText(row, D::Code, res->sysCode);
        ds.setText(row, D::Price, modFuction::FormatNumber(numberOf(res->price), QStringLiteral("0.00##")));
        // Empty text means the region has no price, and price and amount stay blank. A stored
        // price of 0 is not empty and shows as "0.00".
        if (!corePrice.isEmpty()) {
            const double p = numberOf(corePrice);
            ds.setText(row, D::CorePrice, modFuction::FormatNumber(p, QStringLiteral("0.00##")));
            // The amount uses the quantity as passed in, not the shortened cell text: a price of
            // 12.5 times 0.333 is 4.1625, written "4.16".
            ds.setText(row, D::Amount, modFuction::FormatNumber(modFuction::Round2(p * number), QStringLiteral("0.00")));
        } else {
            ds.setText(row, D::CorePrice, QString());
            ds.setText(row, D::Amount, QString());
        }
        ds.setText(row, D::SecondCode, res->code == QStringLiteral("0") ? QString() : res->code);
    }
    markChanged(ds, row);
}

QString priceTable(bool main, const RegionRecord& region)
{
    return modSQL::PriceTable(main ? QStringLiteral("D_ZCDJ") : QStringLiteral("D_CJDJ"), region.djCode);
}

}  // namespace

bool PutCJToDS(db::Connection& conn, grid::GridModel& ds, int row, long long mateId, long long sysCode, int mateType,
               double number, double baseNumber, const RegionRecord& region)
{
    // Coefficient rows are not resources, so they are handled before any query; sysCode, mateType
    // and baseNumber play no part in them.
    if (mateId >= -3 && mateId <= -1) {
        writeCoefficient(ds, row, mateId, number);
        return true;
    }
    const bool main = mateType == 4;
    const QString table = main ? QStringLiteral("D_ZC") : QStringLiteral("D_CJ");
    const QString prices = priceTable(main, region);
    // An ID from 1 up wins over sysCode. Values below 1 that are not coefficients, such as 0,
    // search by sysCode instead.
    db::Recordset rs =
        mateId >= 1 ? conn.query(QStringLiteral("SELECT %1 FROM %2 WHERE ID=?").arg(resourceColumns(main), table), {mateId})
                    : conn.query(QStringLiteral("SELECT %1 FROM %2 WHERE SysCode=?").arg(resourceColumns(main), table),
                                 {sysCode});
    if (rs.eof()) {
        // An unknown number was typed, so the message appears and the row is untouched. An unknown
        // ID comes from a line that already exists, so the row is written without a message and
        // the call still returns true.
        if (mateId < 1) {
            ui::Warning(main ? QStringLiteral("无此项主材") : QStringLiteral("无此项材机"), kShortTitle);
            return false;
        }
        writeResource(ds, row, mateId, main, number, baseNumber, nullptr, QString());
        return true;
    }
    const ResourceRow res = resourceOf(rs);
    QString corePrice;
    if (!main) {
        // Asks with the ID of the resource found, because mateId may be 0 here. Main materials
        // skip this step and show no regional price.
        db::Recordset price = conn.query(QStringLiteral("SELECT MateID,CorePrice FROM %1 WHERE MateID=? AND CoreCode=?").arg(prices),
                                         {res.id, region.coreCode});
        corePrice = price.eof() ? QString() : field(price, "CorePrice");
    }
    writeResource(ds, row, mateId, main, number, baseNumber, &res, corePrice);
    return true;
}

void FillDSToVsg(grid::GridModel& ds, db::Connection& conn, long long id, long long glDmId, int type,
                 const RegionRecord& region, const QString& codeName)
{
    InitDSGrid(ds, type, region.coreName, codeName);
    struct Line {
        long long mateId;
        int mateType;
        double number, baseNumber;
    };
    std::vector<Line> lines;
    std::vector<OwnLine> own = linesOf(conn, id);
    if (type == 1 || type == 2) {
        // The quantity doubles as its own base quantity, so no line of a Type 1 or 2 norm turns
        // red.
        for (const OwnLine& l : own)
            lines.push_back({l.mateId, l.mateType, l.number, l.number});
    } else {
        const std::vector<OwnLine> base = linesOf(conn, glDmId);
        bool coefficients = false;
        // A single negative MateID is enough to switch the whole norm to the coefficient layout.
        for (const OwnLine& l : own)
            coefficients = coefficients || l.mateId < 0;
        if (coefficients) {
            // Here the conversion's own lines decide what is shown, and base lines it does not
            // repeat are left out. The base quantity comes from the first base line with the same
            // ID and type, or is 0 when there is none, as for the coefficient rows themselves.
            for (const OwnLine& l : own) {
                double baseNumber = 0;
                if (l.mateId > 0) {
                    for (const OwnLine& b : base)
                        if (b.mateId == l.mateId && b.mateType == l.mateType) {
                            baseNumber = b.number;
                            break;
                        }
                }
                lines.push_back({l.mateId, l.mateType, l.number, baseNumber});
            }
        } else {
            // Base order leads. With base lines A 2 and B 3 and own lines A 2.5 and C 1, the rows
            // become A 2.5 against 2, B 3 against 3, and C 1 against 0; A and C turn red, B does
            // not.
            for (const OwnLine& b : base) {
                OwnLine* match = nullptr;
                for (OwnLine& l : own)
                    if (!l.matched && l.mateId == b.mateId && l.mateType == b.mateType) {
                        match = &l;
                        break;
                    }
                if (match) {
                    match->matched = true;
                    lines.push_back({match->mateId, match->mateType, match->number, b.number});
                } else {
                    lines.push_back({b.mateId, b.mateType, b.number, b.number});
                }
            }
            for (const OwnLine& l : own)
                if (!l.matched)
                    lines.push_back({l.mateId, l.mateType, l.number, 0});
        }
    }

    // The resources and their regional prices read once for all lines, a few hundred IDs a query.
    std::map<long long, ResourceRow> resources[2];
    // Index 0 holds ordinary resources and index 1 main materials, kept apart because they come
    // from different tables and may share an ID. prices[1] stays empty.
    std::map<long long, QString> prices[2];
    for (int kind = 0; kind < 2; ++kind) {
        const bool main = kind == 1;
        std::vector<long long> ids;
        for (const Line& l : lines)
            if (l.mateId >= 1 && (l.mateType == 4) == main)
                ids.push_back(l.mateId);
        // unique removes only neighbouring duplicates, so the IDs must be sorted first. A resource
        // used on several lines is then asked for once.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        const QString table = main ? QStringLiteral("D_ZC") : QStringLiteral("D_CJ");
        // Databases limit the parameters of one statement, so 1000 IDs go out as 400, 400 and 200.
        for (size_t from = 0; from < ids.size(); from += 400) {
            const size_t count = std::min<size_t>(400, ids.size() - from);
            QVariantList params;
            QStringList marks;
            for (size_t i = 0; i < count; ++i) {
                params << ids[from + i];
                marks << QStringLiteral("?");
            }
            const QString in = marks.join(QLatin1Char(','));
            for (db::Recordset rs = conn.query(
                     QStringLiteral("SELECT %1 FROM %2 WHERE ID IN (%3)").arg(resourceColumns(main), table, in), params);
                 !rs.eof(); rs.moveNext()) {
                ResourceRow r = resourceOf(rs);
                resources[kind].emplace(r.id, std::move(r));
            }
            if (main)
                continue;
            // The region code goes first because parameters are bound by position and CoreCode=?
            // stands before the IN list.
            QVariantList priced{region.coreCode};
            priced << params;
            for (db::Recordset rs = conn.query(QStringLiteral("SELECT MateID,CorePrice FROM %1 WHERE CoreCode=? AND MateID IN (%2)")
                                                   .arg(priceTable(false, region), in),
                                               priced);
                 !rs.eof(); rs.moveNext())
                prices[kind].emplace(checked::leadingIntegerOr<long long>(field(rs, "MateID"), 0), field(rs, "CorePrice"));
        }
    }

    // The queries are finished by now, so one that fails throws while the grid has its layout but
    // no lines yet.
    grid::GridModel::BatchUpdate batch(ds);
    int n = 0;
    for (const Line& l : lines) {
        ++n;
        if (ds.rows() <= n + 1)
            ds.setRows(n + 2);
        if (l.mateId >= -3 && l.mateId <= -1) {
            writeCoefficient(ds, n, l.mateId, l.number);
            continue;
        }
        const int kind = l.mateType == 4 ? 1 : 0;
        const auto found = resources[kind].find(l.mateId);
        // An ID that was not found gives a null pointer, which writeResource turns into the
        // "无此项材机" row.
        const ResourceRow* res = found == resources[kind].end() ? nullptr : &found->second;
        const auto price = prices[kind].find(l.mateId);
        writeResource(ds, n, l.mateId, kind == 1, l.number, l.baseNumber, res,
                      price == prices[kind].end() ? QString() : price->second);
    }
}

bool InsertDSRow(grid::GridModel& ds, int keyCol)
{
    const int r = ds.row();
    if (r < ds.fixedRows() || r >= ds.rows() || numberOf(ds.text(r, keyCol)) == 0)
        return false;
    ds.insertRows(r + 1);
    // Starts at column 1 so the marker is not copied. The hidden MateID and Kind are, which makes
    // the copy a full line that SaveDSData stores as well.
    for (int c = 1; c < ds.cols(); ++c)
        ds.setText(r + 1, c, ds.text(r, c));
    ds.setCurrentCell(r, 1);
    return true;
}

bool DeleteDSRow(grid::GridModel& ds, int keyCol)
{
    const int r = ds.row();
    // At least two data rows must be present, so one always remains to become current.
    if (ds.rows() - ds.fixedRows() < 2 || r < ds.fixedRows() || r >= ds.rows())
        return false;
    if (numberOf(ds.text(r, keyCol)) == 0)
        return false;
    ds.removeRows(r);
    // After the bottom row is removed, r points past the end: with 6 rows and r = 5, 5 rows remain
    // and row 4 becomes current. Otherwise the following row has moved up into r.
    const int now = std::min(r, ds.rows() - 1);
    ds.setText(now, D::Marker, kRowMarker);
    ds.setCurrentCell(now, 1);
    return true;
}

void LayOutWhereUsed(grid::GridModel& grid)
{
    using A = grid::Alignment;
    grid.setCols(4);
    grid.setRows(1);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    const char* captions[4] = {"序号", "定额号", "定额名称", "用量"};
    const int widths[4] = {600, 990, 3405, 900};
    const A aligns[4] = {A::CenterCenter, A::LeftCenter, A::LeftCenter, A::RightCenter};
    for (int c = 0; c < 4; ++c) {
        grid.setText(0, c, QString::fromUtf8(captions[c]));
        grid.setColWidth(c, widths[c]);
        grid.setColAlignment(c, aligns[c]);
    }
}

namespace {

// The where-used grid filled from rows of (code, name, quantity): it starts with 501 rows, grows
// as needed and ends with one row per use below its header; the first use becomes current.
class UsesGrid {
public:
    explicit UsesGrid(grid::GridModel& target) : m_target(target), m_batch(target)
    {
        if (m_target.cols() < 4)
            m_target.setCols(4);
        m_target.setRows(501);
    }
    void addAll(db::Recordset rs)
    {
        for (; !rs.eof(); rs.moveNext())
            add(rs.text(0), rs.text(1), rs.text(2));
    }
    void finish()
    {
        // Cuts off the unused part of the 501 rows, leaving just the header when nothing was
        // found. The current column is kept if it still exists, otherwise column 0 is taken.
        m_target.setRows(m_hits + 1);
        if (m_hits > 0)
            m_target.setCurrentCell(1, m_target.col() >= 0 && m_target.col() < m_target.cols() ? m_target.col() : 0);
    }

private:
    void add(const QString& code, const QString& name, const QString& number)
    {
        ++m_hits;
        // Row 0 is the header, so hit number n sits in row n and needs n + 1 rows.
        if (m_hits + 1 > m_target.rows())
            m_target.setRows(m_hits + 1);
        m_target.setText(m_hits, 0, QString::number(m_hits));
        m_target.setText(m_hits, 1, code);
        m_target.setText(m_hits, 2, name);
        m_target.setText(m_hits, 3, number);
    }

    grid::GridModel& m_target;
    grid::GridModel::BatchUpdate m_batch;
    int m_hits = 0;
};

}  // namespace

void FindCJUse(grid::GridModel& target, db::Connection& conn, long long mateId, int mixes, int machineShifts)
{
    // Stays alive across all the queries below, so their rows form one list within one batch
    // update.
    UsesGrid uses(target);
    // The condition on D_DS.MateID drops norms without lines despite the LEFT JOIN. MateType<>4 is
    // needed because a main material can have the same ID in its own table.
    uses.addAll(conn.query(QStringLiteral("SELECT  D_DM.DECode, D_DM.Name, D_DS.Number FROM D_DM LEFT JOIN D_DS ON D_DM.ID = D_DS.DMID"
                                          " Where D_DS.MateID = ? AND MateType<>4"
                                          " ORDER BY D_DM.TomeCode, D_DM.ChartCode, D_DM.NuchaCode,D_DM.HSCode"),
                           {mateId}));
    // MixMateID is the product and MateID its component, so this lists what the resource goes
    // into, with the product's SysCode in the code column.
    const auto made = [&](const QString& table) {
        uses.addAll(conn.query(QStringLiteral("SELECT D_CJ.SysCode, D_CJ.Name, %1.Number FROM %1 LEFT JOIN"
                                              " D_CJ ON %1.MixMateID = D_CJ.ID WHERE %1.MateID = ?"
                                              " ORDER BY D_CJ.SysCode")
                                   .arg(table),
                               {mateId}));
    };
    if (mixes == 1)
        made(QStringLiteral("D_CJPB"));
    if (machineShifts == 1)
        made(QStringLiteral("D_CJJX"));
    uses.finish();
}

void FindZCUse(grid::GridModel& target, db::Connection& conn, long long mateId)
{
    UsesGrid uses(target);
    uses.addAll(conn.query(QStringLiteral("SELECT  D_DM.DECode, D_DM.Name, D_DS.Number FROM D_DM LEFT JOIN D_DS ON D_DM.ID = D_DS.DMID"
                                          " Where D_DS.MateID = ? AND MateType=4"
                                          " ORDER BY D_DM.TomeCode, D_DM.ChartCode, D_DM.NuchaCode"),
                           {mateId}));
    uses.finish();
}

// The boundary is exclusive: "12.5" searches column 1, while "13" stays with the current column.
// Text without a leading number counts as 0 and goes to the name.
int QuickSearchColumn(const QString& text, int currentCol)
{
    const double v = checked::leadingNumberOf(text);
    if (v <= 0)
        return 2;
    if (v < 13)
        return 1;
    return currentCol;
}

// Blank rows and hidden columns are included, so positions survive and a pasted body still has the
// MateID and Kind that saving needs.
QString CopyDSBody(const grid::GridModel& ds)
{
    QStringList rows;
    for (int r = 1; r < ds.rows(); ++r) {
        QStringList cells;
        for (int c = 1; c < ds.cols(); ++c)
            cells << ds.text(r, c);
        rows << cells.join(QLatin1Char('\t'));
    }
    return rows.join(QLatin1Char('\n'));
}

void PasteDSBody(grid::GridModel& ds, const QString& text)
{
    const QStringList rows = text.split(QLatin1Char('\n'));
    grid::GridModel::BatchUpdate batch(ds);
    for (int r = 1; r < ds.rows(); ++r) {
        // The grid's size rules, not the text's: rows and cells the text lacks are emptied, and
        // any surplus in the text is dropped.
        const QStringList cells = r - 1 < rows.size() ? rows[r - 1].split(QLatin1Char('\t')) : QStringList();
        for (int c = 1; c < ds.cols(); ++c)
            ds.setText(r, c, c - 1 < cells.size() ? cells[c - 1] : QString());
    }
}

int SaveDSData(db::Connection& norm, const RegionRecord& region, qint64 dmid, const grid::GridModel& ds,
               const std::optional<std::array<double, 4>>& prices)
{
    // Built before the transaction starts, so a bad suffix throws before the old lines are
    // deleted.
    const QString priceTable = modSQL::PriceTable(QStringLiteral("D_DMDJ"), region.djCode);
    struct Line {
        long long mateId;
        int mateType;
        double number;
    };
    std::vector<Line> lines;
    for (int r = 1; r < ds.rows(); ++r) {
        // Only 0 is skipped; the negative IDs of coefficient rows are kept and saved.
        const long long mateId = checked::roundedIntegerOr<long long>(numberOf(ds.text(r, D::MateID)), 0);
        if (mateId == 0)
            continue;
        const QString kind = ds.text(r, D::Kind);
        // The type is derived from the Kind cell, not from what was loaded. The quantity is read
        // from its cell too, so it is stored with the decimals shown there.
        lines.push_back({mateId, kind == QStringLiteral("BA") ? 3 : (kind == QStringLiteral("ZC") ? 4 : 1),
                         numberOf(ds.text(r, D::Number))});
    }
    db::Transaction t(norm);
    // The old lines go first because the grid replaces the whole set. A grid without lines
    // therefore leaves the norm with none, and the call returns 0.
    norm.execute(QStringLiteral("DELETE FROM D_DS WHERE DMID=?"), {dmid});
    for (const Line& l : lines)
        norm.execute(QStringLiteral("INSERT INTO D_DS (DMID, MateID, MateType, Number) VALUES (?, ?, ?, ?)"),
                     {dmid, l.mateId, l.mateType, l.number});
    if (prices)
        UpsertNormPriceRow(norm, priceTable, region, dmid,
                           {QStringLiteral("CorePrice"), QStringLiteral("ManPrice"), QStringLiteral("MatePrice"),
                            QStringLiteral("MachPrice")},
                           {(*prices)[0], (*prices)[1], (*prices)[2], (*prices)[3]});
    // Nothing is final before this point; an exception in an insert or in the price update leaves
    // the function without committing.
    t.commit();
    return static_cast<int>(lines.size());
}

double ApplyDSQuantity(grid::GridModel& ds, int row, const QString& typed)
{
    // Rounding comes before the cell is written, so the cell, the amount and the returned value
    // agree. "1/3" gives 0.3333, and at a price of 12 the amount is 3.9996, written "4.00".
    const double quantity = modFuction::Round4(modFuction::EvalExpression(typed));
    ds.setText(row, D::Number, modFuction::FormatNumber(quantity, QStringLiteral("0.00###")));
    ds.setText(row, D::Amount,
               modFuction::FormatNumber(modFuction::Round2(numberOf(ds.text(row, D::Number)) * numberOf(ds.text(row, D::CorePrice))),
                                        QStringLiteral("0.00")));
    return quantity;
}

std::optional<double> MachineShiftPrice(const grid::GridModel& ds)
{
    std::vector<CompositionLine> lines;
    lines.reserve(ds.rows());
    for (int r = 1; r < ds.rows(); ++r) {
        // The test is for an empty cell, not for 0. Rows that pass go in with the numbers as
        // displayed, including their rounding.
        if (ds.text(r, D::MateID).isEmpty())
            continue;
        lines.push_back({ds.text(r, D::Kind), numberOf(ds.text(r, D::CorePrice)), numberOf(ds.text(r, D::Number))});
    }
    // The explicit span selects the overload that takes composition lines, which does the
    // calculation; this one only gathers the rows.
    return MachineShiftPrice(std::span<const CompositionLine>(lines));
}

double MixPrice(const grid::GridModel& ds, int totalKind)
{
    std::vector<PricedLine> lines;
    lines.reserve(ds.rows());
    for (int r = 1; r < ds.rows(); ++r)
        if (!ds.text(r, D::MateID).isEmpty())
            lines.push_back({numberOf(ds.text(r, D::Number)), numberOf(ds.text(r, D::CorePrice))});
    return MixPrice(std::span<const PricedLine>(lines), totalKind);
}

}  // namespace normlib
