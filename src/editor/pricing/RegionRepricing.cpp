/*
 * Re-prices norm rows in two passes over the sheet, both held by Run. The first pass finds which
 * norm systems the rows name and opens one connection for each, so a failure there stops the run
 * before a cell has changed. The second pass takes each row either through a database lookup and
 * normPrices, which picks the calculation by the row's marker, or through ChangeHSCorePrice when
 * the row has its own conversions. Systems without a position and conversions that fail don't stop
 * the run: they gather in a report that is told at the end. The two entry points differ in what
 * they put around that run.
 */
#include "editor/pricing/RegionRepricing.h"

#include <QFileInfo>
#include <QMap>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "editor/entry/DEMainMate.h"
#include "editor/entry/NormRecord.h"
#include "editor/pricing/PricingCells.h"
#include "editor/pricing/modManagerDE.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "foundation/modSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

namespace pricing {

namespace C = SheetColumns;

namespace {

using modFuction::Round2;

// Columns of a conversion file read here.
namespace HS {
// Shares column 13 with Kind: row 0 holds the coefficients there, while the lines from row 1 on
// hold their kind.
constexpr int Coefficients = 13;  // row 0: "labour;material;machine;"
constexpr int Quantity = 6;
constexpr int BasePrice = 7;
constexpr int RegionPrice = 8;
constexpr int MaterialId = 10;
constexpr int Kind = 13;
}  // namespace HS

// The eight price cells, in the order they are written.
constexpr int kPriceCols[8] = {C::UnitPrice,     C::LabourPrice,     C::MaterialPrice,     C::MachinePrice,
                               C::BaseUnitPrice, C::BaseLabourPrice, C::BaseMaterialPrice, C::BaseMachinePrice};

// The index ties the figures to the sheet: values[i] goes to column kPriceCols[i]. Each base
// figure lies 4 places after its regional counterpart, which is why normPrices can fill the second
// half through v + 4.
struct Prices {
    double values[8] = {};  // unit, labour, material, machine; then the base ones
};

void writePrices(grid::GridModel& sheet, int row, const Prices& p)
{
    for (int i = 0; i < 8; ++i)
        writeFixed(sheet, row, kPriceCols[i], p.values[i]);
}

bool repricedKind(long kind)
{
    return kind == static_cast<int>(SheetRowKind::Norm) || kind == static_cast<int>(SheetRowKind::ConversionVariant)
           || kind == static_cast<int>(SheetRowKind::OwnConversions);
}

// A norm row the run re-prices: outline level 1, kind 1 to 3.
bool candidate(const grid::GridModel& sheet, int row)
{
    // Both passes of Run use this test, so a row that reaches the price lookup has already had its
    // norm system either opened or listed as missing.
    return sheet.outlineLevel(row) == SheetLevel::Norm && repricedKind(cellWhole(sheet, row, C::RowKind));
}

// The result is the key of the opened links, so rows holding 0 and rows that name the main system
// outright share one connection.
long rowSystem(const grid::GridModel& sheet, int row, const RegionPricingContext& ctx)
{
    const long s = cellWhole(sheet, row, C::RowSystem);
    return s == 0 ? ctx.mainSystem : s;
}

// One norm system's database with the queries of the run, built once.
struct SystemLink {
    // Not owned: nothing here closes or deletes it.
    db::Connection* conn = nullptr;
    // The SQL stays the same from row to row; only the record id is bound anew for each lookup.
    modSQL::Query normPrices;
};

// The regional prices as the marker of a kind 1 or 2 row wants them; nullopt keeps the row.
std::optional<Prices> normPrices(const editor::NormRecord& n, long marker, double k, const QString& name,
                                 db::Connection& conn, const RegionPricingContext& ctx)
{
    // The marker picks the case: 0 takes the norm's prices as read, 1 and above or -1 correct the
    // unit price first, -2 raises labour and machine by a factor from the name, and anything below
    // -2 falls through to the end.
    Prices p;
    double* v = p.values;
    if (marker == 0) {
        v[0] = Round2(n.CorePrice * k);
        v[1] = Round2(n.ManPrice * k);
        v[2] = Round2(n.MatePrice * k);
        v[3] = Round2(n.MachPrice * k);
        v[4] = Round2(n.CorePriceZ * k);
        v[5] = Round2(n.ManPriceZ * k);
        v[6] = Round2(n.MatePriceZ * k);
        v[7] = Round2(n.MachPriceZ * k);
        return p;
    }
    if (marker >= 1 || marker == -1) {
        // The info goes in with the norm's own unit prices already set; what it holds after the
        // call is what gets split into parts below.
        modFuction::DEMainMateInfo info;
        info.CorePrice = n.CorePrice;
        info.CorePriceZ = n.CorePriceZ;
        if (marker >= 1)
            modFuction::FillDEMainMate(info, conn, n, marker, ctx.coreCode, ctx.baseCode, ctx.djCode);
        else
            modFuction::FillDEMainMate2(info, conn, n, 0, ctx.coreCode, ctx.baseCode, ctx.djCode);
        if (info.Name.isEmpty())
            return std::nullopt;  // nothing to correct: the row keeps its prices
        // The correction falls wholly on the material part, which is what remains of the unit
        // price after the norm's unchanged labour and machine. With a corrected price of 100,
        // labour 30, machine 20 and k 2, material is 50, and the cells become 200, 60, 100 and 40.
        const auto parts = [k](double P, double labour, double machine, double* out) {
            out[0] = Round2(P * k);
            const double material = Round2(P - labour - machine);
            out[1] = Round2(labour * k);
            out[3] = Round2(machine * k);
            out[2] = Round2(k * material);
        };
        parts(info.CorePrice, n.ManPrice, n.MachPrice, v);
        parts(info.CorePriceZ, n.ManPriceZ, n.MachPriceZ, v + 4);
        return p;
    }
    if (marker == -2) {
        // The first match wins, so a name containing both 制作 and 安装 gets 1.3. A name with none of
        // these words keeps the factor 1.
        double f = 1;
        if (name.contains(QStringLiteral("制作")))
            f = 1.3;
        else if (name.contains(QStringLiteral("安装")) || name.contains(QStringLiteral("安执")))
            f = 1.35;
        // The factor raises labour and machine but not material, and the unit price is the sum of
        // the rounded parts instead of the norm's own, so the four cells agree. Labour 10,
        // material 50 and machine 4 with k 1 and f 1.35 give 13.5, 50 and 5.4, hence a unit price
        // of 68.9.
        const auto parts = [k, f](double labour, double material, double machine, double* out) {
            out[1] = Round2(labour * k * f);
            out[3] = Round2(machine * k * f);
            out[2] = Round2(k * material);
            out[0] = Round2(out[1] + out[3] + out[2]);
        };
        parts(n.ManPrice, n.MatePrice, n.MachPrice, v);
        parts(n.ManPriceZ, n.MatePriceZ, n.MachPriceZ, v + 4);
        return p;
    }
    return std::nullopt;  // a marker entry never writes: the row keeps its prices
}

// The run shared by both entry points. Opens what the rows need, then re-prices; the report
// collects what the user is told afterwards.
class Run {
public:
    // Sheet and context are kept by reference, so both must outlive the run.
    Run(grid::GridModel& sheet, const RegionPricingContext& ctx) : m_sheet(sheet), m_ctx(ctx) {}

    // Every database the rows need, opened before anything changes. False (and the error
    // shown, or given to `error`) when one cannot be opened or its queries not built.
    bool prepare(QString* error = nullptr)
    {
        try {
            for (int r = C::FirstDataRow; r < m_sheet.rows(); ++r) {
                if (!candidate(m_sheet, r))
                    continue;
                const long s = rowSystem(m_sheet, r, m_ctx);
                // Each system is looked up once, at the first row that names it, whether it ended
                // up opened or missing.
                if (m_links.contains(s) || m_report.missingSystems.contains(s))
                    continue;
                const int position = m_ctx.position ? m_ctx.position(s) : editor::normSystemPosition(s);
                // A system without a position is no failure: its rows are skipped later and the
                // others are still re-priced.
                if (position <= 0) {
                    m_report.missingSystems.append(s);
                    continue;
                }
                SystemLink link;
                link.conn = m_ctx.open ? m_ctx.open(position) : editor::openNormSystem(position);
                // A null or closed connection is turned into an exception so that it ends in the
                // same handler as an opening that throws.
                if (!link.conn || !link.conn->isOpen())
                    throw AppError(-2147467259, QStringLiteral("AdoConnectionClass"),
                                   QStringLiteral("定额库未能打开。"));
                link.normPrices = modSQL::SQLDMByIdParam(m_ctx.coreCode, m_ctx.baseCode, m_ctx.djCode);
                m_links.insert(s, link);
            }
        } catch (const std::exception& e) {
            if (!error) {
                modFuction::ShowErrorBox(e);
                return false;
            }
            *error = errorDescription(e);
            return false;
        }
        return true;
    }

    void reprice(const std::function<void()>& advance)
    {
        for (int r = C::FirstDataRow; r < m_sheet.rows(); ++r) {
            if (m_sheet.outlineLevel(r) != SheetLevel::Norm)
                continue;
            // The step comes before the kind test, so norm-level rows that aren't re-priced move
            // the bar as well.
            if (advance)
                advance();
            if (!candidate(m_sheet, r))
                continue;
            const auto link = m_links.constFind(rowSystem(m_sheet, r, m_ctx));
            if (link == m_links.constEnd())
                continue;  // a norm system missing from the table: told once at the end
            if (cellWhole(m_sheet, r, C::RowKind) == static_cast<int>(SheetRowKind::OwnConversions)) {
                // A failed conversion leaves its row as it was and is noted by row number; the
                // pass goes on with the next row.
                if (!ChangeHSCorePrice(m_sheet, r, *link->conn, m_ctx))
                    m_report.failedConversions.append(r);
                continue;
            }
            // Only the size of the multiple counts: -2 prices the row like 2.
            const double k = std::fabs(GetBSNum(m_sheet.text(r, C::Code)));
            db::Recordset rs = link->conn->query(link->normPrices.sql,
                                                 link->normPrices.bind({qint64(cellWhole(m_sheet, r, C::RecordId))}));
            if (rs.eof())
                continue;  // a norm no longer in its database keeps its prices
            const editor::NormRecord norm = editor::readNormRecord(rs);
            const std::optional<Prices> prices = normPrices(norm, cellWhole(m_sheet, r, C::Adjustment), k,
                                                            m_sheet.text(r, C::Name), *link->conn, m_ctx);
            if (prices)
                writePrices(m_sheet, r, *prices);
        }
    }

    // Shows message boxes, so it is called after the sheet has been worked through. Missing
    // systems come first, then failed conversions, each only when there are some.
    void tell() const
    {
        if (!m_report.missingSystems.isEmpty())
            ui::Warning(missingSystemsText(m_report.missingSystems));
        if (!m_report.failedConversions.isEmpty())
            ui::Warning(conversionFailureText(m_report.failedConversions));
    }

private:
    grid::GridModel& m_sheet;
    const RegionPricingContext& m_ctx;
    QMap<long, SystemLink> m_links;
    RepricingReport m_report;
};

// Takes the progress bar out of the status pane however the run ends.
class ProgressShown {
public:
    explicit ProgressShown(const RegionProgress& progress) : m_progress(progress) {}
    ~ProgressShown()
    {
        if (m_progress.hide)
            m_progress.hide();
    }
    // A copy would call hide a second time when it is destroyed.
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;

private:
    const RegionProgress& m_progress;
};

}  // namespace

double GetBSNum(const QString& SendTxt)
{
    const qsizetype star = SendTxt.indexOf(QLatin1Char('*'));
    if (star < 0)
        return 1;
    // Reading starts right after the first star, so a code such as 1-5*1.5 gives 1.5.
    return modFuction::LeadingNumber(SendTxt.mid(star + 1));
}

QString conversionFailureText(const QList<int>& rows)
{
    QStringList numbers;
    for (int r : rows)
        numbers << QString::number(r);
    return QStringLiteral("第") + numbers.join(QStringLiteral("、")) + QStringLiteral("行换算转换有误!");
}

QString missingSystemsText(const QList<long>& systems)
{
    // The numbers come in the order the rows first named them, without repeats, because prepare
    // adds a system only once.
    QStringList numbers;
    for (long s : systems)
        numbers << QString::number(s);
    return QStringLiteral("定额体系%1不在定额体系表中，其定额行未重新取价!").arg(numbers.join(QStringLiteral("、")));
}

bool ChangeHSCorePrice(grid::GridModel& sheet, int row, db::Connection& conn, const RegionPricingContext& ctx)
{
    // The sheet is written only at the very end, after all lines have been read and totalled, so
    // every earlier return leaves the row as it was.
    const long n = cellWhole(sheet, row, C::ConversionFile);
    const QString path = ctx.workFolder + QLatin1Char('/') + QString::number(n) + UnitWorkFiles::ConversionSuffix;
    if (!QFileInfo(path).isFile())
        return true;  // no conversion file: the row keeps its prices
    try {
        grid::GridModel hs;
        const grid::FileResult loaded = grid::GridFile::load(path, hs);
        if (!loaded)
            return false;
        // A cell outside the loaded grid reads as empty text, so a file with fewer columns or no
        // rows at all can still be read by fixed positions.
        const auto cell = [&hs](int r, int c) { return (c < hs.cols() && r < hs.rows()) ? hs.text(r, c) : QString(); };

        // Labour, material and machine coefficients; a missing or empty piece is 1.
        double coefficient[3] = {1, 1, 1};
        // For example, "1.2;;0.9" gives labour 1.2, material 1 and machine 0.9.
        const QStringList pieces = cell(0, HS::Coefficients).split(QLatin1Char(';'));
        for (int i = 0; i < 3 && i < pieces.size(); ++i)
            if (!pieces[i].trimmed().isEmpty())
                coefficient[i] = modFuction::LeadingNumber(pieces[i]);

        const modSQL::Query byId = modSQL::SQLCJById(ctx.coreCode, ctx.baseCode, ctx.djCode);
        // Row 0 is no line. The lower bound of 0 keeps a grid without rows from giving -1, which
        // would become a huge size for the vector.
        const int count = std::max(0, hs.rows() - 1);
        std::vector<modManagerDE::DSLine> lines(static_cast<size_t>(count));
        for (int r = 1; r < hs.rows(); ++r) {
            // The file's own prices stand when the line has no positive material id or the
            // database has no such material.
            double basePrice = modFuction::LeadingNumber(cell(r, HS::BasePrice));
            double regionPrice = modFuction::LeadingNumber(cell(r, HS::RegionPrice));
            const double idValue = modFuction::LeadingNumber(cell(r, HS::MaterialId));
            // The size is checked before the conversion so that the number fits 64 bits; a larger
            // one counts as no id.
            const qint64 id = std::fabs(idValue) < 1e15 ? checked::roundedIntegerOr<qint64>(idValue, 0) : 0;
            if (id > 0) {
                db::Recordset rs = conn.query(byId.sql, byId.bind({id}));
                if (!rs.eof()) {
                    if (rs.isNull(QStringLiteral("CorePriceZ")) || rs.isNull(QStringLiteral("CorePrice")))
                        return false;  // a material without a price of the region
                    // Going through the format rounds the price to at most three decimals before
                    // it is used: 12.3456 becomes 12.346.
                    basePrice = modFuction::LeadingNumber(
                        modFuction::FormatNumber(rs.number(QStringLiteral("CorePriceZ")), QStringLiteral("0.00#")));
                    regionPrice = modFuction::LeadingNumber(
                        modFuction::FormatNumber(rs.number(QStringLiteral("CorePrice")), QStringLiteral("0.00#")));
                }
            }
            modManagerDE::DSLine& line = lines[static_cast<size_t>(r - 1)];
            line.Kind = modFuction::TrimTrailing(cell(r, HS::Kind));
            // The line holds only 32 bits, so the id is clamped here; the query above has already
            // used the full value.
            line.MateID = qint32(std::clamp<qint64>(id, INT32_MIN, INT32_MAX));
            line.BasePrice = basePrice;
            line.RegionPrice = regionPrice;
            line.Merged = 0;
            // The coefficient scales the quantity and leaves the prices alone. A line of kind AB
            // with quantity 4 and a material coefficient of 1.1 counts as 4.4; a kind not listed
            // here keeps its quantity.
            double factor = 1;
            if (line.Kind == QLatin1String("AA"))
                factor = coefficient[0];
            else if (line.Kind == QLatin1String("AB") || line.Kind == QLatin1String("AC")
                     || line.Kind == QLatin1String("BA") || line.Kind == QLatin1String("CA"))
                factor = coefficient[1];
            else if (line.Kind == QLatin1String("AD"))
                factor = coefficient[2];
            line.Number = modFuction::LeadingNumber(cell(r, HS::Quantity)) * factor;
        }
        if (count == 0)
            return true;  // no lines: nothing to re-price
        const long system = rowSystem(sheet, row, ctx);
        const int position = ctx.position ? ctx.position(system) : editor::normSystemPosition(system);
        modManagerDE::DEPriceTotals totals;
        modManagerDE::TotalDEPrice(totals, lines, static_cast<qint16>(editor::normSystemTotalKind(position)), count, 0,
                                   QString());
        const double k = std::fabs(GetBSNum(sheet.text(row, C::Code)));
        Prices p;
        // The order must be that of Prices: the regional total with its labour, material and
        // machine parts, then the base ones. The row's multiple is applied to these totals, not to
        // the single lines.
        const double values[8] = {totals.RegionalTotal, totals.LabourRegional, totals.MaterialRegional,
                                  totals.MachineRegional, totals.BaseTotal,    totals.LabourBase,
                                  totals.MaterialBase,   totals.MachineBase};
        for (int i = 0; i < 8; ++i)
            p.values[i] = values[i] * k;
        writePrices(sheet, row, p);
        return true;
    } catch (const std::exception&) {
        // Whatever is thrown on the way, by the file or the database, becomes a plain false, so
        // one bad row can't end the pass over the sheet.
        return false;
    }
}

bool ChangeCorePrice(grid::GridModel& sheet, const RegionPricingContext& context, const std::function<void()>& killFY,
                     const RegionProgress& progress)
{
    Run run(sheet, context);
    if (!run.prepare())
        return false;
    // Comes only after every database is open, so a failed opening leaves the fee pages in place.
    if (killFY)
        killFY();
    {
        // Declared before the batch and therefore destroyed after it: the batch update ends first,
        // then the bar goes. The block closes before tell, so both are done when a message box
        // appears.
        ProgressShown shown(progress);
        if (progress.show)
            progress.show(1, sheet.rows() - 1);
        grid::GridModel::BatchUpdate batch(sheet);
        run.reprice(progress.add);
    }
    run.tell();
    return true;
}

bool ChangeCorePrice1(grid::GridModel& vsfDEB, const RegionPricingContext& context, QString* error)
{
    Run run(vsfDEB, context);
    // With a null error, prepare shows the failure itself.
    if (!run.prepare(error))
        return false;
    run.reprice({});
    // Skipped systems and failed conversions are shown in message boxes even when the caller
    // passed an error text; that text only receives a failure of prepare.
    run.tell();
    return true;
}

}  // namespace pricing
