#include "editor/materials/ProvisionalAnalysis.h"

#include "editor/materials/MaterialLineKey.h"
#include "editor/commands/MarkerRows.h"
#include "editor/materials/MaterialsGrid.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "startup/StartupState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace materials {

namespace G = CJGridColumns;
namespace C = SheetColumns;

namespace {

constexpr long kFileAccessError = 75;
const QString kPriceFormat = QStringLiteral("0.00");
const QString kQuantityFormat = QStringLiteral("0.0####");
const QString kTotalRowName = QStringLiteral("材料费中：暂估价合计");

QString amount(double x)
{
    return modFuction::FormatNumber(x, modFuction::AmountFormat);
}

QString money(double x)
{
    return modFuction::FormatNumber(x, kPriceFormat);
}

bool sameMoney(double a, double b)
{
    return money(a) == money(b);
}

QString databasePath(const ProvisionalInputs& in)
{
    return QDir(in.workFolder).filePath(UnitWorkFiles::GCCJ);
}

// True when the materials grid keeps the layout of the sheets its analysis numbered and that
// layout is no longer theirs. A grid without the key cannot tell and is trusted.
bool analysisOutOfDate(const ProvisionalInputs& in)
{
    const QString key = in.materials->colData(G::AnalysedLayoutCol).toString();
    return !key.isEmpty() && !layoutKeyFits(key, *in.subItems, *in.measures);
}

bool isProvisional(const grid::GridModel& m, int r)
{
    return isTicked(m.text(r, G::Provisional)) && cellValue(m, r, G::MaterialId) >= 0;
}

// A row with nothing in it: the spare rows at a sheet's end.
bool isBlankRow(const grid::GridModel& s, int r)
{
    return s.text(r, C::Code).isEmpty() && s.text(r, C::Name).isEmpty() && s.text(r, C::RowKind).isEmpty();
}

void savePage(const grid::GridModel& grid, const QString& folder, const QString& page)
{
    const QString path = QDir(folder).filePath(page);
    // A page of the working folder: it reaches the disk in the unit-work file it is packed into.
    const grid::FileResult r = grid::GridFile::save(grid, path, grid::FileContent::Everything, grid::FileSync::Scratch);
    if (!r)
        throw AppError(kFileAccessError, QStringLiteral("CreatQDFXB"), r.error);
}

// The records of both sheets, read in one pass: by sheet (TabXH) and sheet row (DMXH).
struct Record {
    long cjid = 0, sysCode = 0, qflx = 0, hscode = 0;
    QString bak1;
    double number = 0;
};
using SheetRecords = std::map<long, std::vector<Record>>;

using AllRecords = std::map<int, SheetRecords>;

std::map<int, SheetRecords> readAll(const QString& path)
{
    db::Connection conn;
    conn.open(path, modStart::DatabasePassword);
    std::map<int, SheetRecords> out;
    // The records of a row come one after the other: the row's list is looked up once per run.
    SheetRecords* sheet = nullptr;
    std::vector<Record>* list = nullptr;
    int lastTab = 0;
    long lastRow = 0;
    for (db::Recordset rs = conn.query(QStringLiteral("SELECT TabXH, DMXH, CJID, SysCode, QFLX, HSCode, Bak1, Number"
                                                      " FROM DMCJ WHERE TabXH IN (2, 3)"));
         !rs.eof(); rs.moveNext()) {
        const int tab = static_cast<int>(rs.integer(0));
        const long row = static_cast<long>(rs.integer(1));
        if (!sheet || tab != lastTab) {
            sheet = &out[tab];
            lastTab = tab;
            list = nullptr;
        }
        if (!list || row != lastRow) {
            list = &(*sheet)[row];
            lastRow = row;
        }
        list->push_back({static_cast<long>(rs.integer(2)), static_cast<long>(rs.integer(3)),
                         static_cast<long>(rs.integer(4)), static_cast<long>(rs.integer(5)), rs.text(6), rs.number(7)});
    }
    return out;
}

}  // namespace

// The records read under an AnalysisReading, with the database they came from.
struct AnalysisReading::Cache {
    QString path;
    std::shared_ptr<const AllRecords> records;
};

namespace {

// The innermost reading in force (the program's one thread).
AnalysisReading::Cache* g_reading = nullptr;

// A file as the disk keeps it: any write, replacement or touch changes one of these.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    qint64 modified = 0, changed = 0;  // nanoseconds
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                     qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

// The records the last analysis handed over, with the file they were written into.
struct HandedOver {
    QString path;
    FileStamp stamp;
    std::shared_ptr<const AllRecords> records;
};
HandedOver g_handedOver;

// The records of both sheets: from the database, or from the reading in force when it has read
// this database already.
std::shared_ptr<const AllRecords> readRecords(const ProvisionalInputs& in)
{
    const QString path = databasePath(in);
    if (g_reading && g_reading->records && g_reading->path == path)
        return g_reading->records;
    std::shared_ptr<const AllRecords> records;
    if (g_handedOver.records && g_handedOver.path == path) {
        if (stampOf(path) == std::optional<FileStamp>(g_handedOver.stamp))
            records = std::move(g_handedOver.records);
        g_handedOver = HandedOver();
    }
    if (!records)
        records = std::make_shared<const AllRecords>(readAll(path));
    if (g_reading) {
        g_reading->path = path;
        g_reading->records = records;
    }
    return records;
}

const SheetRecords& sheetRecords(const AllRecords& all, int sheet)
{
    static const SheetRecords none;
    const auto it = all.find(sheet);
    return it == all.end() ? none : it->second;
}

// ---- TotalDMCJ ----

struct Consumed {
    long sysCode = 0, qflx = 0, hsCode = 0;
    double number = 0;
};

void totalSheet(grid::GridModel& s, const SheetRecords& records, const grid::GridModel& m,
                const QList<int>& provisional)
{
    // The provisional lines (main materials apart) by code, norm base and link.
    QHash<LineKey, QList<int>> byCode;  // the grouping key unused
    for (int r : provisional)
        if (m.text(r, G::KindCode) != CJKind::MainMaterial)
            byCode[LineKey{roundedWhole(cellValue(m, r, G::Code)), roundedWhole(cellValue(m, r, G::NormBase)),
                           roundedWhole(cellValue(m, r, G::TempLink)), 0}]
                .append(r);
    // The records of each row summed by material, in the order of the material keys (as a
    // grouped query returns them).
    using Key = std::tuple<long, long, long>;
    QHash<long, std::vector<Consumed>> byRow;
    for (const auto& [row, rowRecords] : records) {
        std::map<Key, double> sums;
        for (const Record& r : rowRecords)
            sums[Key{r.sysCode, r.qflx, r.hscode}] += r.number;
        std::vector<Consumed>& list = byRow[row];
        for (const auto& [key, number] : sums)
            list.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), number});
    }

    grid::GridModel::BatchUpdate batch(s);
    double S = 0;
    int bill = 0;  // the bill item above: parent of level-1 rows, root of level-2 rows
    for (int r = C::FirstDataRow; r < s.rows(); ++r) {
        if (isBlankRow(s, r))
            continue;
        const double level = cellValue(s, r, C::Level);
        const long kind = checked::toIntegerOr<long>(std::round(cellValue(s, r, C::RowKind)), 0);
        const double Q = bill ? cellValue(s, bill, C::Quantity) : 0;
        const auto addToBill = [&](double part) {
            S += part;
            if (bill)
                s.setText(bill, C::ProvisionalPrice, amount(S));
        };
        if (level == 0 && editor::isMarkerRow(s, r)) {
            // Subtotal, total and title rows sum the bills' amounts in the marker step.
            bill = 0;
            S = 0;
        } else if (level == 0) {
            bill = r;
            S = 0;
            s.setText(r, C::ProvisionalPrice, QStringLiteral("0"));
        } else if (level == 1) {
            if (kind == static_cast<long>(SheetRowKind::SupplementaryBeforeTax)) {
                const double own = cellValue(s, r, C::ProvisionalPrice);
                if (own != 0) {
                    addToBill(cellValue(amount(cellValue(s, r, C::Quantity) * own)));
                    if (Q != 0)
                        s.setText(r, C::Unused44, money(cellValue(s, r, C::Quantity) * own / Q));
                }
                continue;
            }
            double A = 0;
            const auto it = byRow.constFind(r);
            if (it != byRow.constEnd()) {
                for (const Consumed& c : it.value()) {
                    const auto lines = byCode.constFind(LineKey{c.sysCode, c.qflx, c.hsCode, 0});
                    if (lines == byCode.constEnd())
                        continue;
                    for (int line : lines.value()) {
                        const double price = cellValue(m, line, G::MarketPrice);
                        addToBill(cellValue(amount(c.number * price)));
                        A += c.number * price;
                    }
                }
            }
            if (Q != 0) {
                const QString share = money(A / Q);
                s.setText(r, C::Unused44, cellValue(share) == 0 ? QString() : share);
            }
        } else if (level == 2 && kind == static_cast<long>(SheetRowKind::MainMaterial)) {
            double A = 0;
            const double quantity = cellValue(s, r, C::Quantity);
            const double price = cellValue(s, r, C::UnitPrice);
            for (int line : provisional) {
                if (roundedWhole(cellValue(m, line, G::MaterialId)) != roundedWhole(cellValue(s, r, C::RecordId)) ||
                    !sameMoney(cellValue(m, line, G::MarketPrice), price) || m.text(line, G::Name) != s.text(r, C::Name))
                    continue;
                addToBill(cellValue(amount(quantity * price)));
                A += quantity * price;
            }
            if (Q != 0)
                s.setText(r, C::Unused44, money(A / Q));
        }
    }
    for (int r = C::FirstDataRow; r < s.rows(); ++r) {
        const double quantity = cellValue(s, r, C::Quantity);
        if (cellValue(s, r, C::Level) != 0 || quantity == 0 || isBlankRow(s, r) || editor::isMarkerRow(s, r))
            continue;
        const QString unitPrice = money(cellValue(s, r, C::ProvisionalPrice) / quantity);
        s.setText(r, C::Unused44, cellValue(unitPrice) == 0 ? QString() : unitPrice);
    }
}

// ---- CreatQDFXB ----


using GroupKey = std::tuple<long, long, long, QString>;

void markAnalysisRow(grid::GridModel& s, int r)
{
    s.setText(r, C::Level, QStringLiteral("1"));
    s.setText(r, C::RowKind, QStringLiteral("4"));
    s.setOutlineLevel(r, 1);
    s.setNode(r, true);
}

// The rows that go below one bill item's last child row.
struct AnalysisRow {
    QString code, name, unit, quantity, ratio, amount;
    bool total = false;
};

void analyseSheet(grid::GridModel& s, const SheetRecords& byRow, const grid::GridModel& m)
{
    // The provisional lines by their four keys (the upper one wins), and the provisional main
    // materials.
    QHash<LineKey, int> lines;
    QList<int> mainMaterials;
    for (int r = G::FirstDataRow; r < m.rows(); ++r) {
        if (!isProvisional(m, r))
            continue;
        const LineKey key = roundedLineKey(m, r);
        if (!lines.contains(key))
            lines.insert(key, r);
        if (m.text(r, G::KindCode) == CJKind::MainMaterial)
            mainMaterials.prepend(r);  // searched from the grid's last row up
    }
    // Every bill item is worked out on the sheet as it stands (the rows go in afterwards, in one
    // pass, below the last child row of their bill item).
    std::map<int, std::vector<AnalysisRow>> below;  // by last child row
    int next = s.rows();                            // the first row after the current bill item's block
    for (int i = s.rows() - 1; i >= C::FirstDataRow; --i) {
        if (cellValue(s, i, C::Level) != 0) {
            continue;
        }
        const int blockEnd = next;
        next = i;
        if (s.text(i, C::Code).isEmpty())
            continue;
        const double Q = cellValue(s, i, C::Quantity);
        int F = 0, L = 0;
        for (int r = i + 1; r < blockEnd; ++r) {
            if (cellValue(s, r, C::Level) == 1) {
                if (!F)
                    F = r;
                L = r;
            }
        }
        if (Q == 0 || F <= 0 || L < F)
            continue;
        double T = 0;
        for (int j = F; j <= L; ++j) {
            if (checked::toIntegerOr<long>(std::round(cellValue(s, j, C::RowKind)), 0) != static_cast<long>(SheetRowKind::MainMaterial))
                continue;
            for (int r : mainMaterials) {
                if (roundedWhole(cellValue(m, r, G::MaterialId)) == roundedWhole(cellValue(s, j, C::RecordId)) &&
                    m.text(r, G::Name) == s.text(j, C::Name)) {
                    s.setText(j, C::Code, s.text(j, C::Code) + QLatin1Char('*'));
                    T += cellValue(money(cellValue(s, j, C::ContentRatio) * cellValue(s, j, C::UnitPrice)));
                    break;
                }
            }
        }
        // The records of rows F to L summed by material, in the order of their keys.
        std::map<GroupKey, double> sums;
        for (auto it = byRow.lower_bound(F); it != byRow.end() && it->first <= L; ++it)
            for (const Record& rec : it->second)
                sums[{rec.cjid, rec.qflx, rec.hscode, rec.bak1}] += rec.number;
        std::vector<AnalysisRow> rows;
        for (const auto& [key, number] : sums) {
            const auto& [cjid, qflx, hscode, bak1] = key;
            const int line =
                lines.value(LineKey{cjid, qflx, hscode, roundedWhole(modFuction::LeadingNumber(bak1))}, 0);
            if (!line)
                continue;
            AnalysisRow row;
            row.code = m.text(line, G::Code) + QLatin1Char('*');
            row.name = m.text(line, G::Name);
            row.unit = m.text(line, G::Unit);
            row.quantity = modFuction::FormatNumber(number, kQuantityFormat);
            row.ratio = modFuction::FormatNumber(number / Q, kQuantityFormat);
            const double a = cellValue(money(cellValue(row.ratio) * cellValue(m, line, G::MarketPrice)));
            row.amount = money(a);
            T += a;
            rows.push_back(row);
        }
        if (!sameMoney(T, 0)) {
            AnalysisRow total;
            total.total = true;
            total.name = kTotalRowName;
            total.amount = money(T);
            rows.push_back(total);
        }
        if (!rows.empty())
            below.emplace(L, std::move(rows));
    }
    if (below.empty())
        return;

    std::vector<std::pair<int, int>> blocks;
    blocks.reserve(below.size());
    for (const auto& [last, rows] : below)
        blocks.emplace_back(last + 1, int(rows.size()));
    s.insertRowBlocks(blocks);
    int shift = 0;  // rows inserted above the current block
    for (const auto& [last, rows] : below) {
        int r = last + 1 + shift;
        for (const AnalysisRow& row : rows) {
            markAnalysisRow(s, r);
            if (!row.total) {
                s.setText(r, C::Code, row.code);
                s.setText(r, C::Unit, row.unit);
                s.setText(r, C::Quantity, row.quantity);
                s.setText(r, C::ContentRatio, row.ratio);
            }
            s.setText(r, C::Name, row.name);
            s.setText(r, C::CompositeMaterial, row.amount);
            ++r;
        }
        shift += int(rows.size());
    }
}

}  // namespace

void handOverAnalysedRecords(const QString& path, const std::vector<AnalysedRecord>& records)
{
    g_handedOver = HandedOver();
    const std::optional<FileStamp> stamp = stampOf(path);
    if (!stamp)
        return;
    // As readAll() reads them back: the two sheets' records by sheet and row, each row's in the
    // order written, the fee class as the text it is stored as.
    auto all = std::make_shared<AllRecords>();
    SheetRecords* sheet = nullptr;
    std::vector<Record>* list = nullptr;
    int lastTab = 0;
    long lastRow = 0;
    for (const AnalysedRecord& r : records) {
        if (r.tabXH != 2 && r.tabXH != 3)
            continue;
        if (!sheet || r.tabXH != lastTab) {
            sheet = &(*all)[r.tabXH];
            lastTab = r.tabXH;
            list = nullptr;
        }
        if (!list || r.dmxh != lastRow) {
            list = &(*sheet)[r.dmxh];
            lastRow = r.dmxh;
        }
        list->push_back({r.cjid, r.sysCode, r.qflx, r.hsCode, QString::number(r.bak1), r.number});
    }
    g_handedOver = HandedOver{path, *stamp, std::move(all)};
}

AnalysisReading::AnalysisReading() : m_outer(g_reading), m_cache(std::make_unique<Cache>())
{
    g_reading = m_cache.get();
}

AnalysisReading::~AnalysisReading()
{
    g_reading = m_outer;
}

QString provisionalOutOfDateText()
{
    return QStringLiteral("材机分析后分部分项或措施项目的行已有变动，暂估价分析未更新，请重新进行材机分析。");
}

ProvisionalOutcome TotalDMCJ(const ProvisionalInputs& in)
{
    const grid::GridModel& m = *in.materials;
    if (m.rows() <= G::FirstDataRow)
        return {};
    QList<int> provisional;
    for (int r = G::FirstDataRow; r < m.rows(); ++r)
        if (isProvisional(m, r))
            provisional.append(r);
    if (provisional.isEmpty()) {
        grid::GridModel& s = *in.subItems;
        for (int r = C::FirstDataRow; r < s.rows(); ++r)
            if (cellValue(s, r, C::Level) == 0 && !isBlankRow(s, r) && !editor::isMarkerRow(s, r))
                s.setText(r, C::ProvisionalPrice, QStringLiteral("0"));
    }
    if (!QFileInfo(databasePath(in)).isFile())
        return {};
    if (analysisOutOfDate(in))
        return {true};
    const std::shared_ptr<const AllRecords> records = readRecords(in);
    totalSheet(*in.subItems, sheetRecords(*records, EditorGrid::SubItems), m, provisional);
    totalSheet(*in.measures, sheetRecords(*records, EditorGrid::Measures), m, provisional);
    return {};
}

void copyAnalysisPages(const ProvisionalInputs& in)
{
    savePage(*in.subItems, in.workFolder, UnitWorkFiles::FB_FX);
    savePage(*in.measures, in.workFolder, UnitWorkFiles::CS_FX);
}

ProvisionalOutcome CreatQDFXB(const ProvisionalInputs& in)
{
    if (!QFileInfo(databasePath(in)).isFile()) {
        copyAnalysisPages(in);
        return {};
    }
    if (analysisOutOfDate(in)) {
        copyAnalysisPages(in);
        return {true};
    }
    std::shared_ptr<const AllRecords> records;
    const bool hasLines = in.materials->rows() > G::FirstDataRow;
    const std::pair<grid::GridModel*, const QString*> sheets[] = {{in.subItems, &UnitWorkFiles::FB_FX},
                                                                  {in.measures, &UnitWorkFiles::CS_FX}};
    for (const auto& [sheet, page] : sheets) {
        if (!hasLines) {
            savePage(*sheet, in.workFolder, *page);
            continue;
        }
        grid::GridModel scratch(*sheet);
        try {
            if (!records)
                records = readRecords(in);
            analyseSheet(scratch,
                         sheetRecords(*records, sheet == in.subItems ? EditorGrid::SubItems : EditorGrid::Measures),
                         *in.materials);
        } catch (const std::exception&) {
            // The page being built holds the plain copy of its sheet.
            savePage(*sheet, in.workFolder, *page);
            throw;
        }
        savePage(scratch, in.workFolder, *page);
    }
    return {};
}

}  // namespace materials
