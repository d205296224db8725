/*
 * Turns files of a working folder into grid pages and answers small lookups on bill and measure
 * codes. PageCache::page looks in its map first, then loads the named file or, for a combined
 * page, calls itself for the two source pages and joins them through appendMeasures. LoadFBCSFile
 * makes the same join straight from disk, without the cache. The loops over page rows leave out
 * row 0, so data starts at row 1. A page that fails to load raises AppError 53, while a fee
 * template that fails to load only ends the refresh.
 */
#include "reports/PageLoading.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/NumberText.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QDir>
#include <QFileInfo>

namespace reports {

namespace {

double numberIn(const grid::GridModel& g, int row, int col)
{
    return checked::leadingNumberOf(g.text(row, col));
}

void loadPage(const QString& path, grid::GridModel& page)
{
    const grid::FileResult loaded = grid::GridFile::load(path, page);
    if (!loaded)
        throw AppError(53, QStringLiteral("FillPrintData"), loaded.error);
}

// Appends a copy of row `from` of `source` to `page`; returns the new row.
int appendCopy(grid::GridModel& page, const grid::GridModel& source, int from)
{
    // The row count before growing is the index of the new last row.
    const int row = page.rows();
    page.setRows(row + 1);
    // Widened before the copy so that each source column has a target; a narrower source leaves
    // the page's width alone.
    if (source.cols() > page.cols())
        page.setCols(source.cols());
    for (int c = 0; c < source.cols(); ++c)
        page.setText(row, c, source.text(from, c));
    return row;
}

bool isUnitPricedItem(const grid::GridModel& measures, int row)
{
    return numberIn(measures, row, SheetColumns::RowKind) == 0
        && measures.text(row, SheetColumns::Unit) != QStringLiteral("项");
}

// Declared ahead because PageCache::page calls it; the definition stands in the second unnamed
// namespace block, which is the same namespace within this source file.
void appendMeasures(grid::GridModel& page, const grid::GridModel* measures, bool analysis,
                    const QString& amountFormat);

}  // namespace

bool isPlainPageName(const QString& dataKind)
{
    if (dataKind.isEmpty() || dataKind == QStringLiteral(".") || dataKind == QStringLiteral(".."))
        return false;
    // QDir::filePath returns an absolute path unchanged, so a name with a separator or a drive
    // colon could lead out of the working folder.
    for (const QChar ch : dataKind)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch == QLatin1Char(':') || ch.unicode() < 0x20)
            return false;
    return true;
}

PageCache::PageCache(QString workFolder, QString amountFormat)
    : m_workFolder(std::move(workFolder)), m_amountFormat(std::move(amountFormat))
{
}

PageCache::~PageCache() = default;

// The returned pointer stays valid as long as the cache lives: the map shares ownership of the
// grid and no entry is removed.
const grid::GridModel* PageCache::page(const QString& dataKind)
{
    const auto it = m_pages.constFind(dataKind);
    // A null entry is a hit too, so a page found missing once stays missing for this cache.
    if (it != m_pages.constEnd())
        return it->get();
    std::shared_ptr<grid::GridModel> loaded;
    if (isPlainPageName(dataKind)) {
        const QDir folder(m_workFolder);
        if (dataKind == QStringLiteral("FBCS") || dataKind == QStringLiteral("FBCS_FX")) {
            // Made from the sheet and the measure page as this build loaded them for their own
            // tables, so that no page file is read twice.
            const bool analysis = dataKind == QStringLiteral("FBCS_FX");
            // Without the sheet the combined page is null, even if the measure page exists.
            if (const grid::GridModel* sheet = page(analysis ? UnitWorkFiles::FB_FX : UnitWorkFiles::FB)) {
                // Works on a copy, because the cached sheet is also handed to tables that read it
                // alone.
                auto combined = std::make_shared<grid::GridModel>(*sheet);
                appendMeasures(*combined, page(analysis ? UnitWorkFiles::CS_FX : UnitWorkFiles::CS), analysis,
                               m_amountFormat);
                loaded = std::move(combined);
            }
        } else if (QFileInfo(folder.filePath(dataKind)).isFile()) {
            loaded = std::make_shared<grid::GridModel>();
            loadPage(folder.filePath(dataKind), *loaded);
        }
    }
    // Reached only when loading did not throw; after an exception nothing is stored and the next
    // request tries again.
    m_pages.insert(dataKind, loaded);
    return loaded.get();
}

void PageCache::refreshFeeRatesOnce(KindFeeRates& rates)
{
    if (m_feeRatesRead)
        return;
    // Set before loading, so a refresh that stops early is not repeated either.
    m_feeRatesRead = true;
    LoadKindFeeRates(m_workFolder, rates);
}

namespace {

// The combined page: `page` holds the sheet; the measure page's rows are appended to it.
void appendMeasures(grid::GridModel& page, const grid::GridModel* measures, bool analysis,
                    const QString& amountFormat)
{
    if (!measures || measures->rows() < 2)
        return;
    if (analysis) {
        // Analysis items are numbered from 1 again, whatever numbers the sheet carries.
        long long n = 0;
        for (int r = 1; r < measures->rows(); ++r) {
            if (!isUnitPricedItem(*measures, r))
                continue;
            ++n;
            const int row = appendCopy(page, *measures, r);
            page.setText(row, SheetColumns::Sequence, QString::number(n));
            // Takes along the rows below the item until one has level 0: with levels 0, 1, 1, 0
            // the first item brings two rows.
            for (int u = r + 1; u < measures->rows() && numberIn(*measures, u, SheetColumns::Level) != 0; ++u)
                appendCopy(page, *measures, u);
        }
        return;
    }

    long long n = 0;
    // Searches upwards for the sheet's last positive number, so that measures number on from it:
    // after 12 the first measure gets 13. With none found they start at 1.
    for (int r = page.rows() - 1; r >= 1; --r) {
        const double number = numberIn(page, r, SheetColumns::Sequence);
        if (number > 0) {
            n = checked::roundedIntegerOr<long long>(number, 0);
            break;
        }
    }
    double sum = 0;
    for (int r = 1; r < measures->rows(); ++r) {
        if (!isUnitPricedItem(*measures, r))
            continue;
        ++n;
        const int row = appendCopy(page, *measures, r);
        page.setText(row, SheetColumns::Sequence, QString::number(n));
        sum += numberIn(*measures, r, SheetColumns::Amount);
    }
    // The total covers the appended measures only, not the sheet's own amounts; a zero or negative
    // sum adds no total row.
    if (sum > 0) {
        const int row = page.rows();
        page.setRows(row + 1);
        // A narrow page is widened here so that the Level cell written below exists.
        if (page.cols() <= SheetColumns::Level)
            page.setCols(SheetColumns::Level + 1);
        page.setText(row, SheetColumns::RowKind, QStringLiteral("8"));
        page.setText(row, SheetColumns::Name, QStringLiteral("  合") + QString(2, QChar(0x3000)) + QStringLiteral("计"));
        page.setText(row, SheetColumns::Level, QStringLiteral("0"));
        page.setText(row, SheetColumns::Amount, modFuction::PlainNumber(sum));
        page.setText(row, SheetColumns::CompositeAmount, modFuction::FormatNumber(sum, amountFormat));
    }
}

}  // namespace

void LoadFBCSFile(const QString& workFolder, const QString& dataKind, grid::GridModel& page,
                  const QString& amountFormat)
{
    const QDir folder(workFolder);
    const bool analysis = dataKind == QStringLiteral("FBCS_FX");
    loadPage(folder.filePath(analysis ? UnitWorkFiles::FB_FX : UnitWorkFiles::FB), page);
    const QString measurePath = folder.filePath(analysis ? UnitWorkFiles::CS_FX : UnitWorkFiles::CS);
    // With no measure page the sheet stays as loaded, without a total row.
    if (!QFileInfo(measurePath).isFile())
        return;
    grid::GridModel measures;
    loadPage(measurePath, measures);
    appendMeasures(page, &measures, analysis, amountFormat);
}

// With "B" as second character the first letter decides: "CB12" gives 3. Otherwise the two digits
// at the start, or after a leading "B" or "补", decide: "0301" gives 3 and "补0412" gives 4.
// Whatever falls outside 1 to 5 counts as 1.
int GetGCKindCode(const QString& code)
{
    if (code.mid(1, 1) == QStringLiteral("B")) {
        const QString first = code.left(1);
        if (first == QStringLiteral("A"))
            return 1;
        if (first == QStringLiteral("B"))
            return 2;
        if (first == QStringLiteral("C"))
            return 3;
        if (first == QStringLiteral("D"))
            return 4;
        if (first == QStringLiteral("E"))
            return 5;
        return 1;
    }
    const bool prefixed = code.startsWith(QLatin1Char('B')) || code.startsWith(QStringLiteral("补"));
    const QString digits = prefixed ? code.mid(1, 2) : code.left(2);
    const int k = checked::roundedIntegerOr<int>(checked::leadingNumberOf(digits), 0);
    return k >= 1 && k <= 5 ? k : 1;
}

QString GetCSClass(const QString& code)
{
    static const QString classes[4] = {QStringLiteral("CS1"), QStringLiteral("CS2"), QStringLiteral("CS3"),
                                       QStringLiteral("CS8")};
    // Paired with the classes by index, so both arrays must keep the same order: "CS02006" ends in
    // "006" and gives "CS3".
    static const QString ends[4] = {QStringLiteral("004"), QStringLiteral("005"), QStringLiteral("006"),
                                    QStringLiteral("007")};
    if (code.size() != 7 || !code.startsWith(QStringLiteral("CS0")))
        return code;
    const QChar k = code.at(3);
    if (k < QLatin1Char('1') || k > QLatin1Char('5'))
        return code;
    for (int i = 0; i < 4; ++i)
        if (code.endsWith(ends[i]))
            return classes[i];
    return code;
}

// The names also form the .qf file names in LoadKindFeeRates, so changing one changes the file
// looked for. A kind outside 1 to 5 gives an empty text.
QString engineeringKindName(int kind)
{
    static const QString names[5] = {QStringLiteral("建筑工程"), QStringLiteral("装饰工程"), QStringLiteral("安装工程"),
                                     QStringLiteral("市政工程"), QStringLiteral("园林工程")};
    return kind >= 1 && kind <= 5 ? names[kind - 1] : QString();
}

void LoadKindFeeRates(const QString& workFolder, KindFeeRates& rates)
{
    const QDir folder(workFolder);
    for (int k = 1; k <= 5; ++k) {
        const QString path = folder.filePath(engineeringKindName(k) + QStringLiteral(".qf"));
        if (!QFileInfo(path).isFile())
            continue;
        grid::GridModel fees;
        // Kinds read before the failure keep their new rates, and the later ones their old texts.
        if (!grid::GridFile::load(path, fees))
            return;
        for (int r = 1; r < fees.rows(); ++r) {
            // Column 7 tells which rate a row holds and column 3 has its text; if several rows
            // match, the last one wins.
            const double cls = numberIn(fees, r, 7);
            if (cls == 1)
                rates.management[k - 1] = fees.text(r, 3);
            else if (cls == 2)
                rates.profit[k - 1] = fees.text(r, 3);
        }
    }
}

}  // namespace reports
