#include "analysis/prices/InfoPriceFiles.h"

#include "analysis/prices/InfoPriceGrid.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridCells.h"
#include "platform/grid/GridModel.h"
#include "platform/office/XlsReader.h"
#include "platform/office/XlsxReader.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

namespace analysis::prices {

namespace C = CJXXJGridColumns;
namespace S = StationColumns;

namespace {

QString named(const QString& path, const QString& reason)
{
    return QDir::toNativeSeparators(path) + QLatin1Char('\n') + reason;
}

// The key of a material code: its value, as the files compare codes (0 and -0 alike).
double codeKey(double value)
{
    return value == 0 ? 0.0 : value;
}

bool checkPrices(const grid::GridModel& g, int firstRow, std::initializer_list<int> cols, const QString& path, QString* error)
{
    grid::TextBuffer buffer;
    for (int r = firstRow; r < g.rows(); ++r)
        for (const int c : cols)
            if (!priceValue(grid::textView(g, r, c, buffer))) {
                if (error)
                    *error = named(path, QStringLiteral("第%1行的价格“%2”不是有效的金额。").arg(r).arg(g.text(r, c)));
                return false;
            }
    return true;
}

bool readWorkbook(const QString& path, grid::GridModel& sheet, QString* error)
{
    if (QFileInfo(path).suffix().compare(QStringLiteral("xls"), Qt::CaseInsensitive) == 0)
        return office::loadXlsIntoGrid(path, sheet, error);
    office::XlsxReadSheet read;
    if (!office::readXlsxSheet(path, 0, read, error))
        return false;
    int cols = 1;
    for (auto it = read.cells.constBegin(); it != read.cells.constEnd(); ++it)
        cols = std::max(cols, it.key().x() + 1);
    sheet = grid::GridModel();
    sheet.setRows(std::max(1, read.rowCount()));
    sheet.setCols(cols);
    sheet.setFixedRows(0);
    sheet.setFixedCols(0);
    for (auto it = read.cells.constBegin(); it != read.cells.constEnd(); ++it)
        sheet.setText(it.key().y(), it.key().x(), it.value());
    return true;
}

// A workbook's sheet in the grid's layout: the columns by their captions where a row holds them,
// else as the grid places them.
bool workbookAsGrid(const grid::GridModel& sheet, grid::GridModel& out)
{
    int captionRow = -1;
    int code = -1, name = -1, info = -1, inquiry = -1;
    for (int r = 0; r < sheet.rows() && captionRow < 0; ++r) {
        int c2 = -1, c3 = -1, c6 = -1, c7 = -1;
        for (int c = 0; c < sheet.cols(); ++c) {
            const QString t = sheet.text(r, c).trimmed();
            if (t == QStringLiteral("编码"))
                c2 = c;
            else if (t == QStringLiteral("材料名称及规格"))
                c3 = c;
            else if (t == QStringLiteral("工程造价信息价"))
                c6 = c;
            else if (t == QStringLiteral("市场询价"))
                c7 = c;
        }
        if (c2 >= 0 && c3 >= 0 && (c6 >= 0 || c7 >= 0)) {
            captionRow = r;
            code = c2, name = c3, info = c6, inquiry = c7;
        }
    }
    grid::GridModel g;
    setupInfoPriceGrid(g);
    if (captionRow < 0) {
        if (sheet.cols() <= C::InquiryPrice)
            return false;
        captionRow = 1;
        code = C::Code, name = C::Name, info = C::InfoPrice, inquiry = C::InquiryPrice;
    }
    const int first = captionRow + 1;
    g.setRows(C::FirstDataRow + std::max(0, sheet.rows() - first));
    for (int r = first; r < sheet.rows(); ++r) {
        const int to = C::FirstDataRow + r - first;
        g.setText(to, C::Code, sheet.text(r, code));
        g.setText(to, C::Name, sheet.text(r, name));
        if (info >= 0)
            g.setText(to, C::InfoPrice, sheet.text(r, info));
        if (inquiry >= 0)
            g.setText(to, C::InquiryPrice, sheet.text(r, inquiry));
    }
    out = std::move(g);
    return true;
}

// A station file read whole, its prices not yet checked.
bool loadStationGrid(const QString& path, grid::GridModel& out, QString* error)
{
    grid::GridModel g;
    const grid::FileResult loaded = grid::GridFile::load(path, g);
    if (!loaded) {
        if (error)
            *error = named(path, QStringLiteral("不是市站信息文件：") + loaded.error);
        return false;
    }
    if (g.rows() > 1 && g.cols() <= S::Price) {
        if (error)
            *error = named(path, QStringLiteral("不是市站信息文件：只有%1列。").arg(g.cols()));
        return false;
    }
    out = std::move(g);
    return true;
}

bool loadStation(const QString& path, grid::GridModel& out, QString* error)
{
    grid::GridModel g;
    if (!loadStationGrid(path, g, error) || !checkPrices(g, 1, {S::Price}, path, error))
        return false;
    out = std::move(g);
    return true;
}

bool blank(QStringView text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

}  // namespace

PriceFileKind priceFileKindOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("gxxj"))
        return PriceFileKind::Project;
    if (suffix == QStringLiteral("sxxj"))
        return PriceFileKind::Station;
    if (suffix == QStringLiteral("xls") || suffix == QStringLiteral("xlsx"))
        return PriceFileKind::Workbook;
    return PriceFileKind::None;
}

bool loadPriceFile(const QString& path, PriceFileKind kind, grid::GridModel& out, QString* error)
{
    switch (kind) {
    case PriceFileKind::Station:
        return loadStation(path, out, error);
    case PriceFileKind::Project: {
        grid::GridModel g;
        const grid::FileResult loaded = grid::GridFile::load(path, g);
        if (!loaded || (g.rows() > 1 && g.cols() <= C::InquiryPrice)) {
            if (error)
                *error = named(path, QStringLiteral("不是工程信息文件。") + (loaded ? QString() : loaded.error));
            return false;
        }
        if (!checkPrices(g, 1, {C::InfoPrice, C::InquiryPrice}, path, error))
            return false;
        out = std::move(g);
        return true;
    }
    case PriceFileKind::Workbook: {
        grid::GridModel sheet;
        QString reason;
        if (!readWorkbook(path, sheet, &reason)) {
            if (error)
                *error = named(path, reason);
            return false;
        }
        grid::GridModel g;
        if (!workbookAsGrid(sheet, g)) {
            if (error)
                *error = named(path, QStringLiteral("工作表中没有编码、材料名称及规格和价格列。"));
            return false;
        }
        if (!checkPrices(g, C::FirstDataRow, {C::InfoPrice, C::InquiryPrice}, path, error))
            return false;
        out = std::move(g);
        return true;
    }
    case PriceFileKind::None:
        break;
    }
    if (error)
        *error = named(path, QStringLiteral("不是信息价文件（*.sxxj、*.gxxj、*.xls、*.xlsx）。"));
    return false;
}

int mergeProjectFile(grid::GridModel& g, const grid::GridModel& file)
{
    // The first row of a code and name wins.
    QHash<QPair<double, QString>, int> rows;
    for (int e = 1; e < file.rows(); ++e) {
        const auto key = qMakePair(codeKey(cellValue(file.text(e, C::Code))), file.text(e, C::Name));
        if (!rows.contains(key))
            rows.insert(key, e);
    }
    int matched = 0;
    grid::GridModel::BatchUpdate batch(g);
    for (int r = C::FirstDataRow; r < g.rows(); ++r) {
        const auto found = rows.constFind(qMakePair(codeKey(cellValue(g.text(r, C::Code))), g.text(r, C::Name)));
        if (found == rows.constEnd())
            continue;
        const QString info = file.text(*found, C::InfoPrice);
        const QString inquiry = file.text(*found, C::InquiryPrice);
        g.setText(r, C::InfoPrice, info);
        g.setText(r, C::InquiryPrice, inquiry);
        g.setText(r, C::Coefficient, QStringLiteral("0"));
        g.setText(r, C::MarketPrice, cellValue(info) != 0 ? info : inquiry);
        ++matched;
    }
    return matched;
}

namespace {

// Station prices by code value.
using CodePrices = QHash<double, double>;

// The merge of station prices into the grid: rows whose code is a positive number and that the
// prices name take theirs as information price, the others their norm price as inquiry price
// unless they keep an information price; both raised by the coefficient. The rows matched.
int mergePrices(grid::GridModel& g, const CodePrices& prices, double k)
{
    // The price in use as written, its coefficient amount and the market price as the sum of the
    // two as written: each figure goes on as the number its text reads.
    const auto priced = [k, &g](int row, int used, QStringView text, double written) {
        const WrittenPrice amount(written * k);
        const WrittenPrice market(written + amount.value());
        const std::pair<int, QStringView> cells[] = {{C::InfoPrice, used == C::InfoPrice ? text : QStringView()},
                                                     {C::InquiryPrice, used == C::InquiryPrice ? text : QStringView()},
                                                     {C::Coefficient, amount.text()},
                                                     {C::MarketPrice, market.text()}};
        g.setRowTexts(row, cells, 4);
    };
    int matched = 0;
    grid::GridModel::BatchUpdate batch(g);
    for (int r = C::FirstDataRow; r < g.rows(); ++r) {
        const double code = cellValue(g, r, C::Code);
        if (code <= 0)
            continue;
        const auto found = prices.constFind(codeKey(code));
        const bool match = found != prices.constEnd();
        if (match)
            ++matched;
        // Every material with a code leaves with a market price: the station's, else its norm price.
        const WrittenPrice info(match ? found.value() : 0);
        if (info.value() != 0) {
            priced(r, C::InfoPrice, info.text(), info.value());
        } else if (match || cellValue(g, r, C::InfoPrice) == 0) {
            // The norm price as the row has it, read before the row is written.
            const QString norm = g.text(r, C::NormPrice);
            priced(r, C::InquiryPrice, norm, cellValue(norm));
        }
    }
    return matched;
}

// Indices by code value in one flat table (open addressing, kept at most half full): the look-up
// of every row of every station file, which a node-based hash would spend its time on.
class CodeIndex {
public:
    explicit CodeIndex(int expected) { grow(std::max(16, expected * 2)); }
    // The index of `key`, or `next` stored for it when the table lacks it (then *added is true).
    int find(double key, int next, bool* added)
    {
        size_t at = slot(key);
        while (m_used[at]) {
            if (m_keys[at] == key) {
                *added = false;
                return m_values[at];
            }
            at = (at + 1) & m_mask;
        }
        *added = true;
        m_used[at] = 1;
        m_keys[at] = key;
        m_values[at] = next;
        if (++m_count * 2 > m_keys.size())
            grow(m_keys.size() * 2);
        return next;
    }

private:
    size_t slot(double key) const
    {
        quint64 bits = 0;
        std::memcpy(&bits, &key, sizeof bits);
        bits ^= bits >> 33;
        bits *= 0xff51afd7ed558ccdULL;
        bits ^= bits >> 33;
        return size_t(bits) & m_mask;
    }
    void grow(size_t wanted)
    {
        size_t size = 16;
        while (size < wanted)
            size *= 2;
        std::vector<double> keys(size);
        std::vector<int> values(size);
        std::vector<char> used(size, 0);
        std::swap(keys, m_keys);
        std::swap(values, m_values);
        std::swap(used, m_used);
        m_mask = size - 1;
        for (size_t i = 0; i < used.size(); ++i)
            if (used[i]) {
                size_t at = slot(keys[i]);
                while (m_used[at])
                    at = (at + 1) & m_mask;
                m_used[at] = 1;
                m_keys[at] = keys[i];
                m_values[at] = values[i];
            }
    }
    std::vector<double> m_keys;
    std::vector<int> m_values;
    std::vector<char> m_used;
    size_t m_mask = 0;
    size_t m_count = 0;
};

// Several station files read one at a time and their prices averaged per code value over the
// files that list it, every row of every file counted (each file's first row of a code is its
// price there): into `means`, and when asked into a station grid (the first file's rows in their
// order, codes the first file lacks after them). False with the reason when a file cannot be read.
bool averagePrices(const QStringList& paths, CodePrices* means, grid::GridModel* average, QString* error)
{
    struct Sum {
        double key = 0;
        double total = 0;
        int files = 0;
        int lastFile = -1;
    };
    struct Extra {
        int sum;
        std::vector<QString> cells;
    };
    std::vector<Sum> sums;
    std::optional<CodeIndex> indexOf;
    std::vector<std::pair<int, int>> firstFileRows;  // row of the first file -> its sum
    std::vector<Extra> extra;
    grid::GridModel out;
    // The cells are read as views: no string of their own for the two cells of every row.
    grid::TextBuffer priceBuffer, codeBuffer;
    for (int f = 0; f < paths.size(); ++f) {
        grid::GridModel g;
        if (!loadStationGrid(paths[f], g, error))
            return false;
        if (f == 0)
            indexOf.emplace(g.rows());
        for (int r = 1; r < g.rows(); ++r) {
            // Every price is checked as the file is read; the sums use the ones that count.
            const QStringView price = grid::textView(g, r, S::Price, priceBuffer);
            const std::optional<double> value = priceValue(price);
            if (!value) {
                if (error)
                    *error = named(paths[f], QStringLiteral("第%1行的价格“%2”不是有效的金额。").arg(r).arg(price.toString()));
                return false;
            }
            const QStringView code = grid::textView(g, r, S::Code, codeBuffer);
            if (blank(code))
                continue;
            const double key = codeKey(cellValue(code));
            bool added = false;
            const int index = indexOf->find(key, int(sums.size()), &added);
            if (added)
                sums.push_back(Sum{key});
            Sum& sum = sums[size_t(index)];
            if (f == 0 && average)
                firstFileRows.push_back({r, index});
            if (sum.lastFile == f)
                continue;
            if (sum.files == 0 && f > 0 && average) {
                Extra e{index, {}};
                e.cells.reserve(size_t(g.cols()));
                for (int c = 0; c < g.cols(); ++c)
                    e.cells.push_back(g.text(r, c));
                extra.push_back(std::move(e));
            }
            sum.lastFile = f;
            sum.total += *value;
            ++sum.files;
        }
        if (f == 0 && average)
            out = std::move(g);
    }
    const auto mean = [&sums](int i) { return sums[size_t(i)].total / sums[size_t(i)].files; };
    if (means) {
        means->clear();
        means->reserve(qsizetype(sums.size()));
        for (size_t i = 0; i < sums.size(); ++i)
            means->insert(sums[i].key, mean(int(i)));
    }
    if (!average)
        return true;
    {
        grid::GridModel::BatchUpdate batch(out);
        for (const auto& [row, sum] : firstFileRows)
            out.setText(row, S::Price, priceText(mean(sum)));
        int row = out.rows();
        out.setRows(row + int(extra.size()));
        for (const Extra& e : extra) {
            for (int c = 0; c < std::min(out.cols(), int(e.cells.size())); ++c)
                out.setText(row, c, e.cells[size_t(c)]);
            out.setText(row, S::Price, priceText(mean(e.sum)));
            ++row;
        }
    }
    *average = std::move(out);
    return true;
}

}  // namespace

int mergeStationFile(grid::GridModel& g, const grid::GridModel& file, double k)
{
    CodePrices prices;
    prices.reserve(file.rows());
    for (int e = 1; e < file.rows(); ++e) {
        const double key = codeKey(cellValue(file, e, S::Code));
        if (!prices.contains(key))  // the first row of a code is its price
            prices.insert(key, cellValue(file, e, S::Price));
    }
    return mergePrices(g, prices, k);
}

bool averageStationFiles(const QStringList& paths, grid::GridModel& average, QString* error)
{
    return !paths.isEmpty() && averagePrices(paths, nullptr, &average, error);
}

bool mergeStationFiles(grid::GridModel& g, const QStringList& paths, double coefficient, QString* error, int* matched)
{
    CodePrices means;
    if (paths.isEmpty() || !averagePrices(paths, &means, nullptr, error))
        return false;
    // Every file was read: the merge itself cannot fail, so it writes into the grid directly.
    const int n = mergePrices(g, means, coefficient);
    if (matched)
        *matched = n;
    return true;
}

bool saveProjectFile(const grid::GridModel& g, const QString& path, QString* error)
{
    const grid::FileResult saved = grid::GridFile::save(g, path);
    if (!saved && error)
        *error = named(path, saved.error);
    return bool(saved);
}

int firstRowOfKind(const grid::GridModel& station, const QString& kind)
{
    if (kind.isEmpty() || station.rows() < 2)
        return -1;
    for (int r = 1; r < station.rows(); ++r)
        if (station.text(r, S::Code).left(2) == kind)
            return r;
    return -1;
}

void setSourceText(grid::GridModel& g, const QString& text)
{
    if (g.rows() > C::FixedRow && g.cols() > C::SourceText)
        g.setText(C::FixedRow, C::SourceText, text);
}

}  // namespace analysis::prices
