/*
 * Works out the sand that the mortars of a sheet need and plans the rows that would carry it,
 * leaving the sheet itself unchanged. PlanSandScreening chooses the rows to examine and asks
 * rowSand for the sum of each; rowSand takes mortar amounts from the norm database or from a
 * conversion file and multiplies them by the sand content that SandReader looks up. One SandReader
 * lives for a single run and remembers its answers, so repeated norms and mixes cost one query.
 * Failures below travel as exceptions and become the plan's error, with the row added.
 */
#include "editor/dialogs/SandScreening.h"

#include "editor/commands/CellEdit.h"
#include "editor/sheets/EntryCells.h"
#include "foundation/CheckedNumber.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <exception>
#include <map>
#include <optional>
#include <utility>

namespace editor {

namespace C = SheetColumns;

namespace {

// Conversion-file columns read here.
constexpr int kHsConsumption = 6;
constexpr int kHsResourceId = 10;

struct MortarLine {
    long mixId = 0;
    double number = 0;
};

// The readings of one run, each made once.
class SandReader {
public:
    explicit SandReader(const NormSystemByCode& systemOf) : m_systemOf(systemOf) {}

    // The returned reference stays good while more norms are read, because a std::map does not
    // move its entries on insertion. A norm without mortar is remembered as an empty list, so it
    // is not queried again.
    const std::vector<MortarLine>& mortarLines(long systemCode, long long normId)
    {
        const auto key = std::make_pair(systemCode, normId);
        auto found = m_lines.find(key);
        if (found != m_lines.end())
            return found->second;
        std::vector<MortarLine> lines;
        db::Recordset rs = connection(systemCode).query(QStringLiteral("select * from D_DS where dmid=?"),
                                                        {QVariant(static_cast<qlonglong>(normId))});
        for (; !rs.eof(); rs.moveNext()) {
            // The fallback 0 lies outside both mortar ranges, so a record that falls back to it is
            // dropped by the next test.
            const long id = checked::toIntegerOr<long>(rs.number(QStringLiteral("MateID")), 0);
            if (IsMortarMixId(id))
                lines.push_back({id, rs.number(QStringLiteral("Number"))});
        }
        return m_lines.emplace(key, std::move(lines)).first->second;
    }

    // The sand per unit of a mortar, nothing when the mix has no sand component.
    std::optional<double> sandOf(long systemCode, long mixId)
    {
        // The system code is part of the key because the same mix id is looked up in a different
        // database for each norm system.
        const auto key = std::make_pair(systemCode, mixId);
        auto found = m_sand.find(key);
        if (found != m_sand.end())
            return found->second;
        // An empty optional is stored too: it means "looked up, no sand", which differs from a mix
        // not yet looked up.
        std::optional<double> sand;
        db::Recordset rs = connection(systemCode).query(
            QStringLiteral("select * from D_CJPB where mateid=? and mixMateID=?"),
            {QVariant(static_cast<qlonglong>(kSandComponentId)), QVariant(static_cast<qlonglong>(mixId))});
        if (!rs.eof())
            sand = rs.number(QStringLiteral("Number"));
        return m_sand.emplace(key, sand).first->second;
    }

private:
    db::Connection& connection(long systemCode)
    {
        // Calling an empty std::function would throw its own exception, so it is treated like an
        // unknown system and gives the same message.
        db::Connection* conn = m_systemOf ? m_systemOf(systemCode) : nullptr;
        if (!conn || !conn->isOpen())
            throw std::runtime_error(QStringLiteral("定额体系%1无法打开").arg(systemCode).toStdString());
        return *conn;
    }

    // Held by reference, so the caller's function must outlive the reader; PlanSandScreening keeps
    // the reader as a local.
    const NormSystemByCode& m_systemOf;
    std::map<std::pair<long, long long>, std::vector<MortarLine>> m_lines;
    std::map<std::pair<long, long>, std::optional<double>> m_sand;
};

// Rows of systems other than 1 and 3, or of kinds outside 1 to 3, give 0. Kinds 1 and 2 read the
// norm's lines by record id; kind 3 reads the row's own conversion file.
double rowSand(const grid::GridModel& sheet, int r, const QString& workFolder, SandReader& reader)
{
    const long system = cells::whole(sheet, r, C::RowSystem);
    const long kind = cells::whole(sheet, r, C::RowKind);
    if ((system != 1 && system != 3) || kind < 1 || kind > 3)
        return 0;
    // Quantity 5 with a code ending in "*2" gives factor 10; a mortar line of 0.5 with 1.2 sand
    // per unit then adds 1.2 * (10 * 0.5) = 6.
    const double factor = cells::number(sheet, r, C::Quantity) * CodeMultiple(sheet.text(r, C::Code));
    // A multiple or quantity beyond the amounts a cell holds plans no screening from it.
    if (!checked::isAmountInRange(factor))
        throw std::runtime_error(kValueOutOfRangeText.toStdString());
    double sum = 0;
    if (kind == 1 || kind == 2) {
        const long long normId = cells::whole<long long>(sheet, r, C::RecordId);
        for (const MortarLine& line : reader.mortarLines(system, normId))
            if (const std::optional<double> sand = reader.sandOf(system, line.mixId))
                sum += *sand * (factor * line.number);
        return sum;
    }
    const long n = cells::whole(sheet, r, C::ConversionFile);
    const QString path = QDir(workFolder).filePath(QString::number(n) + UnitWorkFiles::ConversionSuffix);
    // A file that does not exist counts as no sand, while one that exists but fails to load throws
    // and ends the whole plan.
    if (!QFileInfo(path).isFile())
        return 0;
    grid::GridModel hs;
    const grid::FileResult loaded = grid::GridFile::load(path, hs);
    if (!loaded)
        throw std::runtime_error(loaded.error.toStdString());
    // Row 0 is skipped as the caption, so two rows are the least with data. Checking the resource
    // column also covers the consumption column, which lies before it.
    if (hs.rows() < 2 || hs.cols() <= kHsResourceId)
        return 0;
    for (int i = 1; i < hs.rows(); ++i) {
        const long id = cells::whole(hs, i, kHsResourceId);
        // A file too narrow to have the marker column reads as marker 0, so its mortar rows still
        // count. A row with a nonzero marker is left out.
        const long marker = hs.cols() > ConversionColumns::TempRow ? cells::whole(hs, i, ConversionColumns::TempRow) : 0;
        if (!IsMortarMixId(id) || marker != 0)
            continue;
        const double number = cells::number(hs, i, kHsConsumption);
        if (const std::optional<double> sand = reader.sandOf(system, id))
            sum += *sand * (factor * number);
    }
    return sum;
}

}  // namespace

bool IsMortarMixId(long id)
{
    // Both ends of each range are included: 1841 and 1903 are mortars, 1842 is not.
    return (id >= kMortarIdsFirstLow && id <= kMortarIdsFirstHigh)
           || (id >= kMortarIdsSecondLow && id <= kMortarIdsSecondHigh);
}

double CodeMultiple(const QString& code)
{
    const int star = code.indexOf(QLatin1Char('*'));
    // Covers both no star (-1) and a leading star (0): "3-1" and "*2" give 1, "3-1*0.5" gives 0.5.
    if (star < 1)
        return 1;
    return std::fabs(modFuction::LeadingNumber(code.mid(star + 1)));
}

SandPlan PlanSandScreening(const grid::GridModel& sheet, SandMode mode, int currentRow, long unitDisplay,
                           const QString& workFolder, const NormSystemByCode& systemOf)
{
    SandPlan plan;
    SandReader reader(systemOf);
    const double divisor = unitDisplay == kNormUnitDisplay ? kNormUnitDivisor : 1;
    std::vector<int> rows;
    // A current row outside the data rows leaves the list empty, and the result is a successful
    // plan with nothing to insert.
    if (mode == SandMode::ThisItem) {
        if (currentRow >= C::FirstDataRow && currentRow < sheet.rows())
            rows.push_back(currentRow);
    } else {
        for (int r = sheet.rows() - 1; r >= C::FirstDataRow; --r)
            rows.push_back(r);
    }
    for (int r : rows) {
        double sum = 0;
        try {
            sum = rowSand(sheet, r, workFolder, reader);
        } catch (const std::exception& e) {
            // One failing row gives up the whole plan, including insertions already collected. The
            // total keeps what earlier rows added, so callers must look at ok before using it.
            plan.ok = false;
            plan.error = QString::fromUtf8(e.what()) + QStringLiteral("[%1行]").arg(r);
            plan.insertions.clear();
            return plan;
        }
        plan.total += sum;
        // The running total is checked in every mode, so a row whose own sum is in range can still
        // stop the plan.
        if (!checked::isAmountInRange(sum) || !checked::isAmountInRange(plan.total)) {
            plan.ok = false;
            plan.error = kValueOutOfRangeText + QStringLiteral("[%1行]").arg(r);
            plan.insertions.clear();
            return plan;
        }
        // The new row goes directly below its source. With sand in rows 5 and 3 the plan holds 6,
        // then 4, and inserting at 6 leaves row 3 in place.
        if (mode != SandMode::Total && sum != 0)
            plan.insertions.push_back({r + 1, sum / divisor});
    }
    // The upper limit equals the row count, so the total may also be placed just after the last
    // row. In norm-unit display a total of 25 is entered as 2.5.
    if (mode == SandMode::Total && plan.total != 0) {
        // The total goes in where the current row was; never above the first data row.
        const int at = std::clamp(currentRow, static_cast<int>(C::FirstDataRow), std::max(sheet.rows(), 1));
        plan.insertions.push_back({at, plan.total / divisor});
    }
    return plan;
}

}  // namespace editor
