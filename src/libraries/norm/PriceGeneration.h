#pragma once
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "editor/pricing/modManagerDE.h"

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The regeneration of a norm system's regional price tables without a window: for each chosen
// region its resource prices are loaded, then the prices of its mixes, related resources and
// composite materials, its machine shifts, and the norm and conversion items of the chosen
// chapters are computed and written into the region's rows of D_CJDJ and D_DMDJ + its DJCode,
// asking through a decision callback before a stored price is changed. What it writes is
// committed at every stop point, so a stopped run leaves each price as it was or as computed.
namespace normlib {

struct SystemRecord;

// ---- Deciding a price

// The answers of the price-change prompt.
enum class PriceAnswer { Sure, Skip, All, Cancel };
// The prompt's result text: "Skip", "All" and "Cancel" are theirs; any other text is Sure.
PriceAnswer PriceAnswerOf(const QString& returnString);

// Two prices within this of each other are one price.
inline constexpr double kPriceTolerance = 0.005;

enum class PriceAction { Write, Keep, Ask };
// What becomes of a computed price beside the stored one (none: the region has no row, or its
// price is empty): "原价目表清零" writes; no stored price or a stored 0 writes; a difference within
// the tolerance keeps; a larger one asks while asking, else writes. With compareAfterAll false
// (conversion items) everything is written once asking has stopped.
PriceAction DecidePrice(std::optional<double> stored, double computed, bool clearMode, bool asking,
                        bool compareAfterAll = true);

// The prompt's two lines: the item's description followed by "的原价为：" and the stored price,
// and "现价为：", the new price and " 改动否？"; both prices in general number form.
QString PromptSourceText(const QString& description, double stored);
QString PromptNewText(double computed);

// ---- The region's resource prices

struct RegionPriceEntry {
    double price = 0;      // D_CJ.Price, the base price
    double corePrice = 0;  // the region's CorePrice, 0 without a row or price
    QString kind;          // D_CJ.Kind
};

// One entry per resource of D_CJ by ID; an ID without a resource has none (its lines count 0).
class RegionPriceTable {
public:
    void clear();
    void set(qint64 id, RegionPriceEntry entry);
    const RegionPriceEntry* find(qint64 id) const;
    int size() const { return m_count; }

private:
    std::vector<RegionPriceEntry> m_dense;  // ID i at i - 1, for the IDs a norm system uses
    std::vector<bool> m_present;
    QHash<qint64, RegionPriceEntry> m_sparse;  // IDs beyond the dense range
    int m_count = 0;
};

// ---- What a run is given

struct GenerationRegion {
    QString name;      // CoreName
    QString coreCode;
    QString djCode;
};

struct GenerationChapter {
    QString caption;  // the chapter list's column 1
    int tome = 0;
    int chart = 0;
};

// The item range of the one ticked chapter ("章内起始项"), both ends included.
struct ItemRange {
    qint64 start = 1;
    qint64 end = 1;
};
// The range of the two boxes: two whole numbers (digits only, blanks around them allowed), the
// first not above the second; none otherwise.
std::optional<ItemRange> ParseItemRange(const QString& start, const QString& end);

struct GenerationOptions {
    bool clearMode = false;    // 原价目表清零
    bool mixes = false;        // 生成配比材料及复合材料价目表 (only for a system whose PBHS is 1)
    bool machines = false;     // 生成机械台班地区单价表
    bool norms = false;        // 生成定额价目表
    bool conversions = false;  // 生成换算价目表
    std::vector<GenerationChapter> chapters;  // the ticked chapters, in the list's order
    std::optional<ItemRange> range;           // only while exactly one chapter is ticked
};

// The norm system's settings a run reads: System's TotalKind, ChartCode, PBHS, FHCJ and JF, and
// with JF 1 the fee bases of BillMain.mdb's table JF by ID (coefficient and rule).
struct GenerationSettings {
    int totalKind = 0;
    int chartCode = 0;
    int pbhs = 0;
    int fhcj = 0;
    int jf = 0;
    QHash<qint64, std::pair<double, QString>> feeBases;
};
GenerationSettings LoadGenerationSettings(db::Connection& billMain, const SystemRecord& system);

// The steps of one region, in the order they run.
enum class ProduceStep { Load, Mixes, Composites, Machines, Norms, Conversions };
std::vector<ProduceStep> ProduceSteps(const GenerationOptions& options, const GenerationSettings& settings);

// The first table a region lacks for the options (its resource prices, and for norm or conversion
// prices its norm prices); empty when it has them. A price-table suffix that is not plain is named
// as missing.
QString MissingRegionTable(db::Connection& norm, const GenerationRegion& region, const GenerationOptions& options);

// What the window does for a run.
struct GenerationHooks {
    // The price-change prompt (empty: Sure).
    std::function<PriceAnswer(const QString& sourceLine, const QString& newLine)> ask;
    // A stop point: pending events run; true when the run is to stop (the window was closed).
    std::function<bool()> stop;
    std::function<void(const QString& line)> log;
    // A message box (a region skipped, a failed write).
    std::function<void(const QString& text)> warn;
    // The label and the progress bar.
    std::function<void(const QString& label, int maximum)> showProgress;
    std::function<void(int value, int maximum)> progress;
    std::function<void()> hideProgress;
    // A generator step finished for a region.
    std::function<void(ProduceStep step)> stepDone;
};

// ---- The run

class PriceGenerator {
public:
    PriceGenerator(db::Connection& norm, GenerationSettings settings, GenerationHooks hooks);
    ~PriceGenerator();
    PriceGenerator(const PriceGenerator&) = delete;
    PriceGenerator& operator=(const PriceGenerator&) = delete;

    // Stop points let events run and commit what was written at most this often (milliseconds);
    // 0: before every row and item.
    void setStopInterval(int milliseconds) { m_interval = milliseconds; }

    // The driver: the regions one after the other, each through ProduceSteps. A region whose
    // tables are missing is named once, before anything runs, and passed over. A failed write
    // ends the run with its reason; what was committed before stays. False when the run stopped.
    bool Run(const std::vector<GenerationRegion>& regions, const GenerationOptions& options);

    // The steps, for one region, with the options of the run (or of setOptions).
    void setOptions(GenerationOptions options) { m_options = std::move(options); }
    void InitCJDJ(const GenerationRegion& region);
    void ProducePBDJ(const GenerationRegion& region);
    void ProduceFHDJ(const GenerationRegion& region);
    void ProduceJXDJ(const GenerationRegion& region);
    void ProduceDEDJ(const GenerationRegion& region);
    void ProduceHSDJ(const GenerationRegion& region);

    // What the steps wrote so far, committed (the driver does so after every step).
    void commit() { commitBatch(); }

    bool stopRequested() const { return m_stopped; }
    const RegionPriceTable& priceTable() const { return m_table; }
    // The rows written and the prompts shown since the generator was made.
    long long written() const { return m_written; }
    int prompts() const { return m_prompts; }

private:
    struct Item;
    bool stopPoint();
    PriceAnswer ask(const QString& description, double stored, double computed);
    // An Ask turned into Write or Keep by the prompt's answer (All also ends the asking); false
    // for Cancel, which ends the generator for this region.
    bool settle(PriceAction& action, const QString& description, double stored, double computed, bool& asking);
    void beginBatch();
    void commitBatch();
    void rollbackBatch();
    void log(const QString& line);
    void produceItems(const GenerationRegion& region, bool conversions);
    QString chapterFilter(const GenerationChapter& chapter, QVariantList& params) const;
    std::vector<Item> chapterItems(const GenerationChapter& chapter, bool conversions);
    void readChapter(const GenerationChapter& chapter, bool conversions, const QString& priceTable, const QString& coreCode);
    modManagerDE::DSLine pricedLine(qint64 mateId, double number) const;
    void writeResourcePrice(const QString& table, const QString& coreCode, qint64 mateId, double price, bool rowExists);
    double linePrice(qint64 mateId, double number) const;

    db::Connection& m_norm;
    GenerationSettings m_settings;
    GenerationHooks m_hooks;
    GenerationOptions m_options;
    RegionPriceTable m_table;
    QElapsedTimer m_sinceStop;
    int m_interval = 40;
    bool m_inBatch = false;
    bool m_stopped = false;
    long long m_written = 0;
    int m_prompts = 0;
    // The chapter being priced: the lines of its rows and their stored prices by ID.
    std::unordered_map<qint64, std::vector<modManagerDE::DSLine>> m_lines;
    std::unordered_map<qint64, std::optional<double>> m_stored;
};

// ---- The dialog's lists and the log

// The chapter list: D_DMSY's chapters (Col 2) when the system's ChartCode is 1, else its books
// (Col 1), by KindCode; column 0 the check mark "0", 1 the caption ("[" tome "-" chart "]  " name,
// or "[" tome "]  " name), 2 TomeCode, 3 ChartCode, 4 BCKindCode, 5 KindCode. Throws on a failed
// query.
void FillDMSYGrid(db::Connection& norm, grid::GridModel& grid, int chartCode);
// The chapters ticked in the chapter list.
std::vector<GenerationChapter> TickedChapters(const grid::GridModel& chapters);
// The norm items (not conversions) of a chapter: by its book, and by its chapter when that is
// above 0.
long long CountChapterNorms(db::Connection& norm, int tome, int chart);

// The region list: every region of the table by OrderCodeTX as an outline on column 1, column 0
// the check mark ("-1" for the region given, "0" for the others), 1 the name, 2 the code, 4 ID,
// 5 DJCode, 6 BaseCode. Throws for a bad table name or a failed query.
void FillDQGrid(db::Connection& billMain, grid::GridModel& grid, const QString& regionTable, const QString& currentCore);
// The regions ticked in the region list.
std::vector<GenerationRegion> TickedRegions(const grid::GridModel& regions);

// A check mark reads as ticked when its number is not 0.
bool IsTicked(const QString& mark);

// The log as a workbook: one sheet, column A the line's number from 1, column B its text; an
// empty log gives an empty sheet. Written whole or not at all; false with the reason.
bool WritePriceLog(const QString& path, const QStringList& lines, QString* error);

}  // namespace normlib
