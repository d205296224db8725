/*
 * Generates the regional price tables of a norm system. Run walks the usable regions and, for each
 * one, the steps that ProduceSteps lists. InitCJDJ loads a region's resource prices into m_table,
 * and the later steps compute from it but write to the database, so a further Load is needed
 * before a step can see new prices. A computed price is compared with the stored one, may be put
 * to the user, and is written inside a batch that is committed before a prompt, at a stop check
 * and after each step. The last functions fill and read the dialog's grids and save the log.
 */
#include "libraries/norm/PriceGeneration.h"

#include <QColor>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "foundation/modSQL.h"
#include "libraries/data/CompositionPrice.h"
#include "libraries/data/NormList.h"
#include "libraries/data/NormSystems.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/office/XlsxWriter.h"

namespace normlib {

namespace {

// Resource IDs up to this are kept in a plain array; a norm system's IDs lie far below it.
constexpr qint64 kDenseIds = 1'000'000;

const QString kTotal = QStringLiteral("0.00");
constexpr int kListCaptionTwips = 3100;

QString total(double value)
{
    return modFuction::FormatNumber(value, kTotal);
}

QString generalNumber(double value)
{
    return modFuction::FormatNumber(value, QString());
}

std::optional<double> storedOf(const db::Recordset& rs, int field)
{
    if (rs.isNull(field))
        return std::nullopt;
    return rs.number(field);
}

// The region's djCode selects the table. PriceTable can throw, which MissingRegionTable catches
// before a run begins; the steps then call this without a guard of their own.
QString resourcePrices(const GenerationRegion& region)
{
    return modSQL::PriceTable(QStringLiteral("D_CJDJ"), region.djCode);
}

QString normPrices(const GenerationRegion& region)
{
    return modSQL::PriceTable(QStringLiteral("D_DMDJ"), region.djCode);
}

// "[ 济南价目表 ]": the region as the resource steps name it.
QString tableTag(const GenerationRegion& region)
{
    return QStringLiteral("[ ") + region.name + QStringLiteral("价目表 ]");
}

// One resource of D_CJ with its stored regional price (none: no row of the region, or no price).
struct Resource {
    qint64 id = 0;
    QString sysCode;
    QString name;
    // Kept apart from stored because a row can exist with a null price. Such a row needs an
    // UPDATE, while a resource without a row needs an INSERT.
    bool hasRow = false;
    std::optional<double> stored;
};

// Every resource of a kind with the region's row, read whole before anything is written.
std::vector<Resource> resourcesOfKind(db::Connection& norm, const GenerationRegion& region, const QString& kind)
{
    std::vector<Resource> list;
    // The region is filtered inside the subquery, so a resource the region has no row for still
    // comes back, with a null MateID. A condition on CoreCode in the outer WHERE would drop it,
    // and it would never get a price.
    for (db::Recordset rs = norm.query(QStringLiteral("SELECT D_CJ.ID, D_CJ.SysCode, D_CJ.Name, T.MateID, T.CorePrice FROM D_CJ "
                                                      "LEFT JOIN (SELECT MateID, CorePrice FROM %1 WHERE CoreCode=?) AS T "
                                                      "ON D_CJ.ID=T.MateID WHERE D_CJ.Kind=?")
                                           .arg(resourcePrices(region)),
                                       {region.coreCode, kind});
         !rs.eof(); rs.moveNext()) {
        Resource r;
        r.id = rs.integer(0);
        r.sysCode = rs.text(1);
        r.name = rs.text(2);
        r.hasRow = !rs.isNull(3);
        r.stored = r.hasRow ? storedOf(rs, 4) : std::nullopt;
        list.push_back(std::move(r));
    }
    return list;
}

// A composition (D_CJPB or D_CJJX) read once: the lines of each parent in table order.
std::unordered_map<qint64, std::vector<std::pair<qint64, double>>> compositions(db::Connection& norm, const QString& table)
{
    std::unordered_map<qint64, std::vector<std::pair<qint64, double>>> map;
    for (db::Recordset rs = norm.query(QStringLiteral("SELECT MixMateID, MateID, Number FROM %1").arg(table)); !rs.eof();
         rs.moveNext())
        map[rs.integer(0)].emplace_back(rs.integer(1), rs.number(2));
    return map;
}

}  // namespace

// ---- Deciding a price

PriceAnswer PriceAnswerOf(const QString& returnString)
{
    if (returnString == QLatin1String("Skip"))
        return PriceAnswer::Skip;
    if (returnString == QLatin1String("All"))
        return PriceAnswer::All;
    if (returnString == QLatin1String("Cancel"))
        return PriceAnswer::Cancel;
    // Any other text, an empty one included, counts as consent to write this one price.
    return PriceAnswer::Sure;
}

// Decides without side effects whether a price is written, kept or put to the user. A stored price
// that is absent or 0 is overwritten without a question. With 10.00 stored and 10.01 computed the
// answer is Ask, or Write once asking is off. After "All", compareAfterAll decides whether equal
// prices are still recognised: produceItems passes true for norms, which are then kept, and false
// for conversions, which are rewritten. The 1e-9 absorbs binary noise in a difference that equals
// the tolerance on paper.
PriceAction DecidePrice(std::optional<double> stored, double computed, bool clearMode, bool asking, bool compareAfterAll)
{
    if (clearMode || !stored || *stored == 0)
        return PriceAction::Write;
    if (!asking && !compareAfterAll)
        return PriceAction::Write;
    // Prices are compared at their cents: a difference of half a cent or less is no change.
    if (std::fabs(computed - *stored) <= kPriceTolerance + 1e-9)
        return PriceAction::Keep;
    return asking ? PriceAction::Ask : PriceAction::Write;
}

QString PromptSourceText(const QString& description, double stored)
{
    return description + QStringLiteral("的原价为：") + generalNumber(stored);
}

QString PromptNewText(double computed)
{
    return QStringLiteral("现价为：") + generalNumber(computed) + QStringLiteral(" 改动否？");
}

// ---- The region's resource prices

void RegionPriceTable::clear()
{
    m_dense.clear();
    m_present.clear();
    m_sparse.clear();
    m_count = 0;
}

// IDs from 1 to kDenseIds go to slot id - 1, the others to the hash. The array at least doubles
// when it grows: ID 5 on an empty table makes 5 slots, and ID 6 then makes 10. m_present must keep
// the same length, as find checks only the length of m_dense, and it marks which slots were really
// set. A repeated ID replaces its entry and is counted once.
void RegionPriceTable::set(qint64 id, RegionPriceEntry entry)
{
    if (id >= 1 && id <= kDenseIds) {
        const size_t at = size_t(id - 1);
        if (at >= m_dense.size()) {
            m_dense.resize(std::max(at + 1, m_dense.size() * 2));
            m_present.resize(m_dense.size(), false);
        }
        if (!m_present[at])
            ++m_count;
        m_present[at] = true;
        m_dense[at] = std::move(entry);
        return;
    }
    if (!m_sparse.contains(id))
        ++m_count;
    m_sparse.insert(id, std::move(entry));
}

// Returns null for an unknown ID. The pointer leads into the table itself, so it holds only until
// the next set or clear.
const RegionPriceEntry* RegionPriceTable::find(qint64 id) const
{
    if (id >= 1 && id <= kDenseIds) {
        const size_t at = size_t(id - 1);
        return at < m_dense.size() && m_present[at] ? &m_dense[at] : nullptr;
    }
    const auto it = m_sparse.constFind(id);
    return it == m_sparse.constEnd() ? nullptr : &it.value();
}

// ---- What a run is given

std::optional<ItemRange> ParseItemRange(const QString& start, const QString& end)
{
    // At most nine digits, so the conversions below cannot overflow. "1" and "12" give a range,
    // while an empty text, "-1" or "1.5" gives none, and so does a start above the end.
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,9}$"));
    const QString s = start.trimmed(), e = end.trimmed();
    if (!whole.match(s).hasMatch() || !whole.match(e).hasMatch())
        return std::nullopt;
    ItemRange range{s.toLongLong(), e.toLongLong()};
    if (range.start > range.end)
        return std::nullopt;
    return range;
}

GenerationSettings LoadGenerationSettings(db::Connection& billMain, const SystemRecord& system)
{
    GenerationSettings s;
    s.totalKind = system.totalKind;
    s.chartCode = system.chartCode;
    s.pbhs = system.pbhs;
    s.fhcj = system.fhcj;
    s.jf = system.jf;
    // Without the flag or the table feeBases stays empty. produceItems then finds no entry and
    // uses a coefficient of 0 with an empty rule.
    if (s.jf == 1 && billMain.tableExists(QStringLiteral("JF")))
        for (db::Recordset rs = billMain.query(QStringLiteral("SELECT ID, Coe, PriceDep FROM JF")); !rs.eof(); rs.moveNext())
            s.feeBases.insert(rs.integer(0), {rs.number(1), rs.text(2)});
    return s;
}

std::vector<ProduceStep> ProduceSteps(const GenerationOptions& options, const GenerationSettings& settings)
{
    using S = ProduceStep;
    // With mixes on and pbhs and fhcj both 1, the list begins Load, Mixes, Load, Composites, Load,
    // Composites. The reload after Mixes lets the composites use the new mix prices. The second
    // round of composites sees the prices of the first, so a composite that is used in another
    // one's norm reaches it.
    std::vector<S> steps{S::Load};
    const bool mixes = options.mixes && settings.pbhs == 1;
    if (mixes) {
        steps.push_back(S::Mixes);
        steps.push_back(S::Load);
        if (settings.fhcj == 1)
            steps.push_back(S::Composites);
        steps.push_back(S::Load);
        if (settings.fhcj == 1)
            steps.push_back(S::Composites);
    }
    if (options.machines)
        steps.push_back(S::Machines);
    // The norm and conversion steps work from the prices the steps before them wrote.
    if (options.norms) {
        if (options.machines || mixes)
            steps.push_back(S::Load);
        steps.push_back(S::Norms);
    }
    if (options.conversions) {
        // When norms are generated too, their branch has already reloaded the table, and the norm
        // step writes no resource prices, so a second Load would bring nothing new.
        if ((options.machines || mixes) && !options.norms)
            steps.push_back(S::Load);
        steps.push_back(S::Conversions);
    }
    return steps;
}

QString MissingRegionTable(db::Connection& norm, const GenerationRegion& region, const GenerationOptions& options)
{
    QString resources, norms;
    // A price code from which no table name can be built is reported as a missing table, so the
    // region is passed over and the run goes on.
    try {
        resources = resourcePrices(region);
        norms = normPrices(region);
    } catch (const std::exception&) {
        return QStringLiteral("D_CJDJ") + region.djCode;
    }
    if (!norm.tableExists(resources))
        return resources;
    // The norm price table is asked for only when norms or conversions are to be generated. A run
    // of mixes or machines alone needs just the resource table.
    if ((options.norms || options.conversions) && !norm.tableExists(norms))
        return norms;
    return {};
}

// ---- The run

struct PriceGenerator::Item {
    qint64 id = 0;
    QString code;
    // The key into feeBases, read from the norm's JF column.
    qint64 feeFlag = 0;
};

PriceGenerator::PriceGenerator(db::Connection& norm, GenerationSettings settings, GenerationHooks hooks)
    : m_norm(norm), m_settings(std::move(settings)), m_hooks(std::move(hooks))
{
    m_sinceStop.start();
}

PriceGenerator::~PriceGenerator()
{
    // Commits what the open batch still holds. Exceptions are caught because one that leaves a
    // destructor ends the program.
    try {
        commitBatch();
    } catch (const std::exception&) {
        rollbackBatch();
    }
}

void PriceGenerator::beginBatch()
{
    // May be called before each write: the first call opens the transaction, and the following
    // ones join it until a commit or rollback ends the batch.
    if (!m_inBatch) {
        m_norm.beginTransaction();
        m_inBatch = true;
    }
}

void PriceGenerator::commitBatch()
{
    if (m_inBatch) {
        m_inBatch = false;
        m_norm.commit();
    }
}

void PriceGenerator::rollbackBatch()
{
    if (m_inBatch) {
        m_inBatch = false;
        try {
            m_norm.rollback();
        } catch (const std::exception&) {
        }
    }
}

// Called once per row or item. The stop hook runs only when m_interval has passed since the last
// check, or on each call when the interval is 0 or less. Once it has said stop, the answer stays
// true until Run resets it, and the callers return at once without logging their totals.
bool PriceGenerator::stopPoint()
{
    if (m_stopped)
        return true;
    if (m_interval > 0 && m_sinceStop.elapsed() < m_interval)
        return false;
    // What was written is whole before the window may close.
    commitBatch();
    const bool stop = m_hooks.stop && m_hooks.stop();
    // Restarted after the hook, so the time spent inside it does not count towards the next
    // interval.
    m_sinceStop.restart();
    m_stopped = stop;
    return stop;
}

PriceAnswer PriceGenerator::ask(const QString& description, double stored, double computed)
{
    // The batch is closed first, so no transaction stays open while the user thinks. Without an
    // ask hook the price is taken as confirmed and gets written.
    commitBatch();
    ++m_prompts;
    const PriceAnswer answer =
        m_hooks.ask ? m_hooks.ask(PromptSourceText(description, stored), PromptNewText(computed)) : PriceAnswer::Sure;
    m_sinceStop.restart();
    return answer;
}

// Turns Ask into Write or Keep and leaves the other actions alone. False comes only from Cancel,
// and the caller must then return. Cancel does not set m_stopped, so Run still goes on to the next
// step. asking is a local variable of the calling generator, so "All" holds for one step of one
// region and the next step asks again.
bool PriceGenerator::settle(PriceAction& action, const QString& description, double stored, double computed, bool& asking)
{
    if (action != PriceAction::Ask)
        return true;
    switch (ask(description, stored, computed)) {
    case PriceAnswer::Cancel:
        if (m_hooks.hideProgress)
            m_hooks.hideProgress();
        return false;
    case PriceAnswer::Skip:
        action = PriceAction::Keep;
        break;
    case PriceAnswer::All:
        // Written, and the rest of this generator's prices without asking.
        asking = false;
        action = PriceAction::Write;
        break;
    case PriceAnswer::Sure:
        action = PriceAction::Write;
        break;
    }
    return true;
}

void PriceGenerator::log(const QString& line)
{
    if (m_hooks.log)
        m_hooks.log(line);
}

// A resource that is not in the table counts with a price of 0. With totalKind 1 each line is
// rounded before it is added: two lines of 1.234 give 2.46, while unrounded they sum to 2.468,
// which the callers round to 2.47.
double PriceGenerator::linePrice(qint64 mateId, double number) const
{
    const RegionPriceEntry* e = m_table.find(mateId);
    const double amount = number * (e ? e->corePrice : 0.0);
    return m_settings.totalKind == 1 ? modFuction::Round2(amount) : amount;
}

void PriceGenerator::writeResourcePrice(const QString& table, const QString& coreCode, qint64 mateId, double price,
                                        bool rowExists)
{
    beginBatch();
    // Updates first and inserts when no row was hit. rowExists set to false merely saves the
    // UPDATE, and a caller that does not know may pass true and rely on the count.
    if (!rowExists || m_norm.execute(QStringLiteral("UPDATE %1 SET CorePrice=? WHERE MateID=? AND CoreCode=?").arg(table),
                                     {price, mateId, coreCode}) == 0)
        m_norm.execute(QStringLiteral("INSERT INTO %1 (MateID, CoreCode, CorePrice) VALUES (?, ?, ?)").arg(table),
                       {mateId, coreCode, price});
    ++m_written;
}

// Returns true when the steps were gone through for each usable region, even if some regions were
// passed over or a prompt was cancelled. It returns false after a stop or an exception.
bool PriceGenerator::Run(const std::vector<GenerationRegion>& regions, const GenerationOptions& options)
{
    m_options = options;
    m_stopped = false;
    m_sinceStop.restart();
    // A region whose price tables are missing is named before anything runs, and passed over.
    std::vector<const GenerationRegion*> runnable;
    QStringList skipped;
    for (const GenerationRegion& region : regions) {
        const QString missing = MissingRegionTable(m_norm, region, options);
        if (missing.isEmpty())
            runnable.push_back(&region);
        else
            skipped << QStringLiteral("%1（缺少价目表 %2）").arg(region.name, missing);
    }
    if (!skipped.isEmpty()) {
        for (const QString& s : skipped)
            log(QStringLiteral("[ %1 ] 已跳过").arg(s));
        if (m_hooks.warn)
            m_hooks.warn(QStringLiteral("以下地区没有价目表，未生成：\n") + skipped.join(QLatin1Char('\n')));
    }
    const std::vector<ProduceStep> steps = ProduceSteps(options, m_settings);
    try {
        for (const GenerationRegion* region : runnable) {
            for (const ProduceStep step : steps) {
                switch (step) {
                case ProduceStep::Load:
                    InitCJDJ(*region);
                    break;
                case ProduceStep::Mixes:
                    ProducePBDJ(*region);
                    break;
                case ProduceStep::Composites:
                    ProduceFHDJ(*region);
                    break;
                case ProduceStep::Machines:
                    ProduceJXDJ(*region);
                    break;
                case ProduceStep::Norms:
                    ProduceDEDJ(*region);
                    break;
                case ProduceStep::Conversions:
                    ProduceHSDJ(*region);
                    break;
                }
                // Each step ends with a commit, so an exception in a later step cannot undo it.
                // The stop flag is looked at only after that.
                commitBatch();
                if (m_stopped)
                    return false;
                if (step != ProduceStep::Load && m_hooks.stepDone)
                    m_hooks.stepDone(step);
            }
        }
    } catch (const std::exception& e) {
        // Undoes only the batch still open. Batches committed at stop checks, prompts and step
        // ends stay, which is what the warning tells the user.
        rollbackBatch();
        if (m_hooks.hideProgress)
            m_hooks.hideProgress();
        if (m_hooks.warn)
            m_hooks.warn(QStringLiteral("价目表生成未完成，已生成的价格保留：") + errorDescription(e));
        m_stopped = true;
        return false;
    }
    return true;
}

void PriceGenerator::InitCJDJ(const GenerationRegion& region)
{
    if (m_hooks.showProgress)
        m_hooks.showProgress(QStringLiteral("[ ") + region.name + QStringLiteral(" ]价目表 正在初始化……"), 800);
    // The table belongs to one region at a time and is rebuilt from nothing, so no price of the
    // region before it can remain.
    m_table.clear();
    int n = 0;
    for (db::Recordset rs = m_norm.query(QStringLiteral("SELECT D_CJ.ID, D_CJ.Price, D_CJ.Kind, T.CorePrice FROM D_CJ "
                                                        "LEFT JOIN (SELECT MateID, CorePrice FROM %1 WHERE CoreCode=?) AS T "
                                                        "ON D_CJ.ID=T.MateID ORDER BY D_CJ.ID")
                                             .arg(resourcePrices(region)),
                                         {region.coreCode});
         !rs.eof(); rs.moveNext()) {
        // Leaving here means a partly filled table, which does no harm: m_stopped is set, and Run
        // returns before another step reads it.
        if (stopPoint())
            return;
        // The number of rows is not known while reading, so the bar starts over after each 800.
        if (m_hooks.progress)
            m_hooks.progress(++n % 800, 800);
        RegionPriceEntry e;
        e.price = rs.number(1);
        e.kind = rs.text(2);
        e.corePrice = rs.number(3);
        m_table.set(rs.integer(0), std::move(e));
    }
    if (m_hooks.hideProgress)
        m_hooks.hideProgress();
}

void PriceGenerator::ProducePBDJ(const GenerationRegion& region)
{
    if (m_hooks.showProgress)
        m_hooks.showProgress(QStringLiteral("[ ") + region.name + QStringLiteral("价目表 ]正在生成配比材料……"), 100);
    const QString table = resourcePrices(region);
    const std::vector<Resource> mixes = resourcesOfKind(m_norm, region, QStringLiteral("BA"));
    const auto lines = compositions(m_norm, QStringLiteral("D_CJPB"));
    bool asking = true;
    double sum = 0;
    int n = 0;
    for (const Resource& mix : mixes) {
        if (stopPoint())
            return;
        if (m_hooks.progress)
            m_hooks.progress(++n % 100, 100);
        // The sum of quantity times price over the mix's lines: 0.3 at 100 and 0.7 at 50 give 65.
        // A mix without lines computes 0.
        double computed = 0;
        if (const auto found = lines.find(mix.id); found != lines.end())
            for (const auto& [mateId, number] : found->second)
                computed += linePrice(mateId, number);
        computed = modFuction::Round2(computed);
        const double stored = mix.stored.value_or(0);
        PriceAction action = DecidePrice(mix.stored, computed, m_options.clearMode, asking);
        // Cancel ends the generator for this region: no related prices, no total.
        if (!settle(action, mix.sysCode + QLatin1Char(' ') + mix.name, stored, computed, asking))
            return;
        if (action == PriceAction::Write) {
            writeResourcePrice(table, region.coreCode, mix.id, computed, mix.hasRow);
            sum += computed;
        } else {
            // The total takes the price that holds after the run, so a kept price enters with its
            // stored value.
            sum += stored;
        }
    }
    // Resources whose price follows another's: the source's price (as now written) over the divisor.
    struct Related {
        qint64 id, target;
        double divisor;
        QString sysCode, name;
    };
    // Collected before the loop below writes, so no reading of D_CJ is under way during the
    // updates.
    std::vector<Related> related;
    for (db::Recordset rs =
             m_norm.query(QStringLiteral("SELECT ID, GLCode, BaseNum, SysCode, Name FROM D_CJ WHERE GLCode>0"));
         !rs.eof(); rs.moveNext())
        related.push_back({rs.integer(0), rs.integer(1), rs.number(2), rs.text(3), rs.text(4)});
    for (const Related& r : related) {
        if (r.divisor == 0) {
            log(tableTag(region) + QStringLiteral(" ") + r.sysCode + QLatin1Char(' ') + r.name +
                QStringLiteral("：关联材料的折算基数为0，未生成价格"));
            continue;
        }
        double price = 0;
        // Read from the database and not from m_table, which still has the prices from before this
        // step. A source at 120 with a divisor of 2.5 gives the target 48. Without a source row, 0
        // is written. These prices are neither compared nor asked about.
        db::Recordset source = m_norm.query(QStringLiteral("SELECT CorePrice FROM %1 WHERE MateID=? AND CoreCode=?").arg(table),
                                            {r.id, region.coreCode});
        if (!source.eof())
            price = modFuction::Round2(source.number(0) / r.divisor);
        source.close();
        writeResourcePrice(table, region.coreCode, r.target, price, true);
    }
    if (m_hooks.hideProgress)
        m_hooks.hideProgress();
    log(QStringLiteral("[ ") + region.name + QStringLiteral("价目表 ] 配比材料合计：") + total(sum));
}

// Prices a composite material from the consumption lines of the norm it is linked to, divided by
// its unit base. It shows no progress and asks nothing: a price that differs, or is not there yet,
// is simply written.
void PriceGenerator::ProduceFHDJ(const GenerationRegion& region)
{
    const QString table = resourcePrices(region);
    struct Composite {
        qint64 mateId, dmid;
        qint64 unitBase;
        QString sysCode, name;
        bool hasRow;
    };
    std::vector<Composite> composites;
    for (db::Recordset rs = m_norm.query(QStringLiteral("SELECT D_FHCJ.FHMateID, D_FHCJ.DMID, D_FHCJ.UnitBase, D_CJ.SysCode, "
                                                        "D_CJ.Name FROM D_FHCJ LEFT JOIN D_CJ ON D_FHCJ.FHMateID=D_CJ.ID"));
         !rs.eof(); rs.moveNext())
        composites.push_back({rs.integer(0), rs.integer(1), rs.integer(2), rs.text(3), rs.text(4), false});
    for (const Composite& c : composites) {
        if (stopPoint())
            return;
        if (c.unitBase == 0) {
            log(tableTag(region) + QStringLiteral(" 复合材料 ") + c.sysCode + QLatin1Char(' ') + c.name +
                QStringLiteral("：单位基数为0，未生成价格"));
            continue;
        }
        // The price as of the last Load, so prices written earlier in this same step are not seen
        // here.
        const RegionPriceEntry* own = m_table.find(c.mateId);
        const double stored = own ? own->corePrice : 0.0;
        // The norm's lines at the region's prices; main materials are no resources of D_CJ.
        double sum = 0;
        for (db::Recordset rs = m_norm.query(QStringLiteral("SELECT MateID, Number FROM D_DS WHERE DMID=? AND MateType<>4"),
                                             {c.dmid});
             !rs.eof(); rs.moveNext())
            sum += linePrice(rs.integer(0), rs.number(1));
        // Rounded twice, before and after the division: a sum of 123.456 with a unit base of 10
        // becomes 123.46, then 12.346, and is stored as 12.35.
        const double computed = modFuction::Round2(modFuction::Round2(sum) / double(c.unitBase));
        if (!m_options.clearMode && stored != 0 && std::fabs(computed - stored) <= kPriceTolerance + 1e-9)
            continue;
        // m_table has an entry for a resource even when the region has no row for it, so only the
        // price table itself can tell whether to update or insert.
        db::Recordset row = m_norm.query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE MateID=? AND CoreCode=?").arg(table),
                                         {c.mateId, region.coreCode});
        const bool exists = row.integer(0) > 0;
        row.close();
        writeResourcePrice(table, region.coreCode, c.mateId, computed, exists);
    }
}

void PriceGenerator::ProduceJXDJ(const GenerationRegion& region)
{
    if (m_hooks.showProgress)
        m_hooks.showProgress(QStringLiteral("[ ") + region.name + QStringLiteral("价目表 ]正在生成机械台班单价表……"), 100);
    const QString table = resourcePrices(region);
    const std::vector<Resource> machines = resourcesOfKind(m_norm, region, QStringLiteral("AD"));
    const auto lines = compositions(m_norm, QStringLiteral("D_CJJX"));
    bool asking = true;
    double sum = 0;
    int n = 0;
    std::vector<CompositionLine> parts;
    for (const Resource& machine : machines) {
        if (stopPoint())
            return;
        if (m_hooks.progress)
            m_hooks.progress(++n % 100, 100);
        // The vector is reused from machine to machine. Without the clear, a machine would also be
        // charged with the lines of those before it.
        parts.clear();
        if (const auto found = lines.find(machine.id); found != lines.end())
            for (const auto& [mateId, number] : found->second) {
                const RegionPriceEntry* e = m_table.find(mateId);
                // The kind goes along because MachineShiftPrice takes kind, price and quantity for
                // each line. A part that is not in the table has an empty kind and a price of 0.
                parts.push_back({e ? e->kind : QString(), e ? e->corePrice : 0.0, number});
            }
        const double stored = machine.stored.value_or(0);
        const std::optional<double> price = MachineShiftPrice(parts);
        if (!price) {
            log(tableTag(region) + QStringLiteral(" ") + machine.sysCode + QLatin1Char(' ') + machine.name +
                QStringLiteral("：有人工而无年工作台班，保留原价"));
            // No price could be formed, so nothing is written and the stored one still counts in
            // the total.
            sum += stored;
            continue;
        }
        const double computed = *price;
        PriceAction action = DecidePrice(machine.stored, computed, m_options.clearMode, asking);
        if (!settle(action, machine.sysCode + QLatin1Char(' ') + machine.name, stored, computed, asking))
            return;
        if (action == PriceAction::Write) {
            writeResourcePrice(table, region.coreCode, machine.id, computed, machine.hasRow);
            sum += computed;
        } else {
            sum += stored;
        }
    }
    if (m_hooks.hideProgress)
        m_hooks.hideProgress();
    log(QStringLiteral("[ ") + region.name + QStringLiteral("价目表 ] 机械台班合计：") + total(sum));
}

void PriceGenerator::ProduceDEDJ(const GenerationRegion& region)
{
    produceItems(region, false);
}

void PriceGenerator::ProduceHSDJ(const GenerationRegion& region)
{
    produceItems(region, true);
}

// Returns conditions to append to a WHERE clause and adds their values to params in the same order
// as the question marks. Tome 3, chart 2 and the range 10 to 20, with chartCode 1, append 3, 2,
// 10, 20. The caller must put the values for its own earlier question marks in front of these.
QString PriceGenerator::chapterFilter(const GenerationChapter& chapter, QVariantList& params) const
{
    QString where = QStringLiteral(" AND D_DM.TomeCode=?");
    params << chapter.tome;
    // A chart of 0 or a system without charts selects the whole tome.
    if (m_settings.chartCode == 1 && chapter.chart > 0) {
        where += QStringLiteral(" AND D_DM.ChartCode=?");
        params << chapter.chart;
    }
    if (m_options.range) {
        where += QStringLiteral(" AND D_DM.NuchaCode>=? AND D_DM.NuchaCode<=?");
        params << m_options.range->start << m_options.range->end;
    }
    return where;
}

std::vector<PriceGenerator::Item> PriceGenerator::chapterItems(const GenerationChapter& chapter, bool conversions)
{
    // A row with HSCode 0 is a norm and one above 0 a conversion. chapterFilter fills params while
    // the text is being put together, before the query uses them.
    QVariantList params;
    const QString sql = QStringLiteral("SELECT ID, DECode, JF FROM D_DM WHERE ") +
                        (conversions ? QStringLiteral("HSCode>0") : QStringLiteral("HSCode=0")) + chapterFilter(chapter, params) +
                        (conversions ? QStringLiteral(" ORDER BY NuchaCode, HSCode") : QStringLiteral(" ORDER BY NuchaCode"));
    std::vector<Item> items;
    for (db::Recordset rs = m_norm.query(sql, params); !rs.eof(); rs.moveNext())
        items.push_back({rs.integer(0), rs.text(1), rs.integer(2)});
    return items;
}

modManagerDE::DSLine PriceGenerator::pricedLine(qint64 mateId, double number) const
{
    modManagerDE::DSLine l;
    // Held within 32 bits so that a larger ID cannot wrap round to another resource's number. The
    // price lookup below still uses the full ID.
    l.MateID = qint32(std::clamp<qint64>(mateId, INT32_MIN, INT32_MAX));
    l.Number = number;
    // A coefficient row (an ID of 0 or less) is no resource: no kind, no prices.
    if (mateId > 0)
        if (const RegionPriceEntry* e = m_table.find(mateId)) {
            l.BasePrice = e->price;
            l.RegionPrice = e->corePrice;
            l.Kind = e->kind;
        }
    return l;
}

void PriceGenerator::readChapter(const GenerationChapter& chapter, bool conversions, const QString& priceTable,
                                 const QString& coreCode)
{
    // The lines of the chapter's items, each item's in the table's order, main materials aside;
    // and the region's stored prices of the same items.
    m_lines.clear();
    m_stored.clear();
    QVariantList params;
    // The same selection as in chapterItems, so the two maps cover the items that produceItems
    // walks. Two reads per chapter replace two reads per item.
    const QString filter = (conversions ? QStringLiteral(" AND D_DM.HSCode>0") : QStringLiteral(" AND D_DM.HSCode=0")) +
                           chapterFilter(chapter, params);
    for (db::Recordset rs = m_norm.query(QStringLiteral("SELECT D_DS.DMID, D_DS.MateID, D_DS.Number FROM D_DS INNER JOIN D_DM "
                                                        "ON D_DS.DMID=D_DM.ID WHERE D_DS.MateType<>4") +
                                             filter,
                                         params);
         !rs.eof(); rs.moveNext())
        m_lines[rs.integer(0)].push_back(pricedLine(rs.integer(1), rs.number(2)));
    // The region's code comes first, because its question mark stands before those of the filter.
    QVariantList priceParams{coreCode};
    priceParams += params;
    for (db::Recordset rs = m_norm.query(QStringLiteral("SELECT P.DMID, P.CorePrice FROM %1 AS P INNER JOIN D_DM ON P.DMID=D_DM.ID "
                                                        "WHERE P.CoreCode=?")
                                                 .arg(priceTable) +
                                             filter,
                                         priceParams);
         !rs.eof(); rs.moveNext())
        m_stored.emplace(rs.integer(0), storedOf(rs, 1));  // the first row of a norm is its row
}

// One loop serves norms and conversions. They differ in the items selected, the roll-up used, the
// wording, and whether prices are still compared after "All". A stop or Cancel leaves it before
// the totals are logged, while an item without a price is logged and passed over.
void PriceGenerator::produceItems(const GenerationRegion& region, bool conversions)
{
    const QString table = normPrices(region);
    const QString noun = conversions ? QStringLiteral("换算项") : QStringLiteral("定额");
    const QString listName = conversions ? QStringLiteral("　换算价目表……") : QStringLiteral("　定额价目表……");
    const bool fees = m_settings.jf == 1;
    if (m_hooks.showProgress)
        m_hooks.showProgress(QString(), 1000);
    bool asking = true;
    double selection = 0;
    // UPDATE and INSERT name their values in the same order: the prices, the fee price if used,
    // then DMID and CoreCode. One value list therefore serves both, and a change to one statement
    // has to be made in the other as well.
    const QString upd = fees ? QStringLiteral("UPDATE %1 SET CorePrice=?, ManPrice=?, MatePrice=?, MachPrice=?, JFPrice=? "
                                              "WHERE DMID=? AND CoreCode=?")
                             : QStringLiteral("UPDATE %1 SET CorePrice=?, ManPrice=?, MatePrice=?, MachPrice=? "
                                              "WHERE DMID=? AND CoreCode=?");
    const QString ins = fees ? QStringLiteral("INSERT INTO %1 (CorePrice, ManPrice, MatePrice, MachPrice, JFPrice, DMID, CoreCode) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?)")
                             : QStringLiteral("INSERT INTO %1 (CorePrice, ManPrice, MatePrice, MachPrice, DMID, CoreCode) "
                                              "VALUES (?, ?, ?, ?, ?, ?)");
    for (const GenerationChapter& chapter : m_options.chapters) {
        const QString label = QStringLiteral("[ ") + region.name + QStringLiteral(" ] 正在生成") + chapter.caption + listName;
        if (!conversions && m_hooks.showProgress)
            m_hooks.showProgress(label, 1000);
        const std::vector<Item> items = chapterItems(chapter, conversions);
        readChapter(chapter, conversions, table, region.coreCode);
        // Conversions show the bar only now, as its length is their number of items. An empty
        // chapter takes 1000, so the length is never 0.
        if (conversions && m_hooks.showProgress)
            m_hooks.showProgress(label, items.empty() ? 1000 : int(items.size()));
        double chapterTotal = 0;
        int position = 0;
        for (const Item& item : items) {
            if (stopPoint())
                return;
            if (m_hooks.progress)
                m_hooks.progress(++position, int(items.size()));
            // An item without lines gets an empty vector here and is rolled up from nothing.
            const std::vector<modManagerDE::DSLine>& own = m_lines[item.id];
            double coe = 0;
            QString rule;
            if (fees)
                if (const auto f = m_settings.feeBases.constFind(item.feeFlag); f != m_settings.feeBases.constEnd()) {
                    coe = f->first;
                    rule = f->second;
                }
            modManagerDE::DEPriceTotals t;
            // Only an AppError is confined to its item. Any other exception goes up to Run and
            // ends the generation.
            try {
                const qint16 roundEach = qint16(m_settings.totalKind);
                if (conversions) {
                    // A conversion stores its whole consumption: priced from its own lines, its
                    // coefficients scaling them as the conversion wizard scales a base norm's.
                    modManagerDE::TotalStoredHSPrice(t, own, roundEach, rule, coe);
                } else {
                    modManagerDE::TotalDEPrice(t, own, roundEach, qint32(own.size()), coe, rule);
                }
            } catch (const AppError& e) {
                // Too many percentage lines (or a value beyond numbers): the roll-up has no
                // price, and the stored one stays.
                if (const auto found = m_stored.find(item.id); found != m_stored.end())
                    chapterTotal += found->second.value_or(0);
                // Error 9 is worded as too many percentage lines, with the limit of the roll-up
                // that was used. Other errors give their own description.
                const QString why = e.number() == 9
                                        ? QStringLiteral("百分比材机超过%1项").arg(conversions ? modManagerDE::kMaxConversionPercentLines
                                                                                                : modManagerDE::kMaxPercentLines)
                                        : e.description();
                log(QStringLiteral("[ ") + region.name + QStringLiteral(" ] ") +
                    (conversions ? QStringLiteral("换算 ") : QStringLiteral("定额 ")) + item.code + QStringLiteral("：") + why +
                    QStringLiteral("，价格未生成"));
                continue;
            }
            const double computed = t.RegionalTotal;
            const auto found = m_stored.find(item.id);
            const bool exists = found != m_stored.end();
            // Empty both for a missing row and for a null price. exists keeps the two apart for
            // the choice between UPDATE and INSERT below.
            const std::optional<double> stored = exists ? found->second : std::nullopt;
            PriceAction action = DecidePrice(stored, computed, m_options.clearMode, asking, !conversions);
            if (!settle(action, (conversions ? QStringLiteral("换算 ") : QStringLiteral("定额 ")) + item.code + QLatin1Char(' '),
                        stored.value_or(0), computed, asking))
                return;
            if (action == PriceAction::Keep) {
                chapterTotal += stored.value_or(0);
                continue;
            }
            beginBatch();
            QVariantList values{computed, t.LabourRegional, t.MaterialRegional, t.MachineRegional};
            if (fees)
                values << t.FeeBasisRegional;
            values << item.id << region.coreCode;
            // A row that has gone since it was read makes the UPDATE hit nothing, and the INSERT
            // then adds it.
            if (!exists || m_norm.execute(upd.arg(table), values) == 0)
                m_norm.execute(ins.arg(table), values);
            ++m_written;
            chapterTotal += computed;
        }
        log(chapter.caption + QStringLiteral("  ") + noun + QStringLiteral("合计：") + total(chapterTotal));
        selection += chapterTotal;
    }
    m_lines.clear();
    m_stored.clear();
    log(QString());
    log(QStringLiteral("[ ") + region.name + QStringLiteral(" ] 所选章节") + noun + QStringLiteral("合计：") + total(selection));
    log(QString());
    if (m_hooks.hideProgress)
        m_hooks.hideProgress();
}

// ---- The dialog's lists and the log

bool IsTicked(const QString& mark)
{
    // Any mark with a leading number other than 0 is a tick, so "1" counts as well as the "-1"
    // that FillDQGrid sets.
    return modFuction::LeadingNumber(mark) != 0;
}

void FillDMSYGrid(db::Connection& norm, grid::GridModel& grid, int chartCode)
{
    // bcKind stands before kind here, while the query returns KindCode before BCKindCode. The rows
    // are therefore filled with field 4 ahead of field 3.
    struct Row {
        QString tome, chart, name, bcKind, kind;
    };
    std::vector<Row> rows;
    for (db::Recordset rs = norm.query(QStringLiteral("SELECT TomeCode, ChartCode, Name, KindCode, BCKindCode FROM D_DMSY "
                                                      "WHERE Col=? ORDER BY KindCode"),
                                       {chartCode == 1 ? 2 : 1});
         !rs.eof(); rs.moveNext())
        rows.push_back({rs.text(0), rs.text(1), rs.text(2), rs.text(4), rs.text(3)});
    grid.clear();
    grid.setCols(6);
    grid.setRows(int(rows.size()));
    grid.setFixedRows(0);
    grid.setFixedCols(0);
    grid.setColCheckBox(0, true);
    // The caption takes the list's width, so that the chapters' names can be read.
    const int widths[6] = {300, kListCaptionTwips, 0, 0, 0, 0};
    // A width of 0 hides the column. The hidden ones still carry data: TickedChapters reads the
    // tome and chart from columns 2 and 3.
    for (int c = 0; c < 6; ++c) {
        grid.setColWidth(c, widths[c]);
        grid.setColHidden(c, widths[c] == 0);
    }
    for (int i = 0; i < grid.rows(); ++i) {
        const Row& r = rows[size_t(i)];
        grid.setText(i, 0, QStringLiteral("0"));
        // Tome 2 and chart 3 are shown as "[2-3]" before the name with chartCode 1, otherwise as
        // "[2]".
        grid.setText(i, 1, (chartCode == 1 ? QStringLiteral("[%1-%2]  ").arg(r.tome, r.chart) : QStringLiteral("[%1]  ").arg(r.tome)) +
                               r.name);
        grid.setText(i, 2, r.tome);
        grid.setText(i, 3, r.chart);
        grid.setText(i, 4, r.bcKind);
        grid.setText(i, 5, r.kind);
        grid.setRowHeight(i, kListRowHeight);
    }
}

// Turns the ticked rows into chapters. A chart text without a number becomes 0, which
// chapterFilter takes as the whole tome. A grid with fewer than four columns gives an empty list.
std::vector<GenerationChapter> TickedChapters(const grid::GridModel& chapters)
{
    std::vector<GenerationChapter> list;
    for (int r = chapters.fixedRows(); r < chapters.rows(); ++r)
        if (chapters.cols() > 3 && IsTicked(chapters.text(r, 0)))
            list.push_back({chapters.text(r, 1), checked::leadingIntegerOr<int>(chapters.text(r, 2), 0),
                            checked::leadingIntegerOr<int>(chapters.text(r, 3), 0)});
    return list;
}

long long CountChapterNorms(db::Connection& norm, int tome, int chart)
{
    // HSCode=0 leaves the conversions out of the count, and a chart of 0 or less counts the whole
    // tome.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM D_DM WHERE HSCode=0 AND TomeCode=?");
    QVariantList params{tome};
    if (chart > 0) {
        sql += QStringLiteral(" AND ChartCode=?");
        params << chart;
    }
    return norm.query(sql, params).integer(0);
}

void FillDQGrid(db::Connection& billMain, grid::GridModel& grid, const QString& regionTable, const QString& currentCore)
{
    // The region outline of the norm library window, with a check column.
    FillDQToVsg(billMain, grid, regionTable);
    grid.setColCheckBox(0, true);
    const int widths[7] = {300, kListCaptionTwips, 0, 0, 0, 0, 0};
    for (int c = 0; c < 7; ++c) {
        grid.setColWidth(c, widths[c]);
        grid.setColHidden(c, widths[c] == 0);
    }
    for (int i = 0; i < grid.rows(); ++i) {
        // Only the row of the current region starts ticked. Every group is opened, so that no
        // region is hidden from the user.
        grid.setText(i, 0, grid.text(i, 2) == currentCore ? QStringLiteral("-1") : QStringLiteral("0"));
        grid.setCollapsed(i, false);
    }
}

// Reads the name, the core code and the price code from columns 1, 2 and 5. The last two are
// hidden by FillDQGrid but must stay filled, as the price tables are found through them.
std::vector<GenerationRegion> TickedRegions(const grid::GridModel& regions)
{
    std::vector<GenerationRegion> list;
    for (int r = regions.fixedRows(); r < regions.rows(); ++r)
        if (regions.cols() > 5 && IsTicked(regions.text(r, 0)))
            list.push_back({regions.text(r, 1), regions.text(r, 2), regions.text(r, 5)});
    return list;
}

bool WritePriceLog(const QString& path, const QStringList& lines, QString* error)
{
    office::XlsxSheet sheet;
    // An empty log makes a sheet with no rows and no columns, which is why the widths are set only
    // when there are lines.
    sheet.resize(int(lines.size()), lines.isEmpty() ? 0 : 2);
    if (!lines.isEmpty()) {
        sheet.widths[0] = 6;
        sheet.widths[1] = 60;
    }
    for (int i = 0; i < lines.size(); ++i) {
        office::XlsxCell& number = sheet.cell(i, 0);
        number.isNumber = true;
        number.value = i + 1;
        number.text = QString::number(i + 1);
        sheet.cell(i, 1).text = lines[i];
    }
    const office::XlsxResult written = office::writeXlsx(path, {sheet});
    // The error text is set only on failure and only if the caller passed a place for it. On
    // success it is left untouched.
    if (!written && error)
        *error = written.error;
    return written.ok;
}

}  // namespace normlib
