#include "editor/measures/CostRollUp.h"

#include "editor/measures/CostSummary.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "storage/ModMergeAndUnpick.h"
#include "storage/PrjWindowInfo.h"
#include "storage/ProjectDates.h"
#include "storage/UnitWorkLabel.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

namespace measures {
namespace {

constexpr long kFileAccessError = 75;
constexpr long kTypeMismatch = 13;
constexpr long kSubscriptOutOfRange = 9;
constexpr int kFeeCaptionList = 7;
const QString kUnitWorkLevel = QStringLiteral("3");
const QString kSingleWorksLevel = QStringLiteral("2");
const QString kProjectLevel = QStringLiteral("1");
const QString kTagFileNotFound = QStringLiteral("@NotFindFile@");

QString normalised(const QString& path) { return QDir::cleanPath(QDir::fromNativeSeparators(path)); }

bool isFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// Loads a page; nullopt when it is missing, AppError when it is there but cannot be read.
std::optional<grid::GridModel> loadPage(const QString& path, const QString& source)
{
    if (!isFile(path))
        return std::nullopt;
    grid::GridModel page;
    const grid::FileResult loaded = grid::GridFile::load(path, page);
    if (!loaded)
        throw AppError(kFileAccessError, source, loaded.error);
    return page;
}

// The values of a cost-summary text: empty for an empty text, else every comma-separated piece
// (the one after the last comma included). More than the summary pages can hold is an error.
QStringList listPieces(const QString& list)
{
    if (list.isEmpty())
        return {};
    QStringList pieces = list.split(QLatin1Char(','));
    if (pieces.size() > SummaryColumns::ListCapacity)
        throw AppError(kSubscriptOutOfRange, QStringLiteral("FYHZ"), QStringLiteral("下标越界"));
    return pieces;
}

// An amount of a single works' total: the whole text must be a number.
double strictNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        throw AppError(kTypeMismatch, QStringLiteral("FYHZ"), QStringLiteral("类型不匹配"));
    return value;
}

// The direct children of a node of the index that have the given level, in tree order.
QList<int> childrenOfLevel(const grid::GridModel& index, int node, const QString& level)
{
    QList<int> rows;
    const int end = index.groupEnd(node);
    for (int q = node + 1; q <= end; ++q)
        if (index.isNode(q) && index.outlineParent(q) == node && indexLevel(index, q) == level)
            rows << q;
    return rows;
}

grid::GridModel summaryGrid(int dataRows)
{
    grid::GridModel page;
    page.setCols(SummaryColumns::Columns);
    page.setRows(1 + dataRows);
    page.setFixedRows(1);
    page.setText(0, SummaryColumns::Count, QStringLiteral("序号"));
    page.setText(0, SummaryColumns::Name, QStringLiteral("单项工程"));
    page.setText(0, SummaryColumns::Amount, QStringLiteral("金额"));
    return page;
}

struct PendingPage {
    grid::GridModel page;
    QString path;
};

}  // namespace

QString indexLevel(const grid::GridModel& index, int row)
{
    return index.text(row, index.cols() - IndexColumns::FromRightLevel);
}

QString indexPath(const grid::GridModel& index, int row) { return index.text(row, index.cols() - 1); }

// Whether the canonical project folder is the folder itself or the folder directly above it (a
// single works of the project).
bool isProjectFolderOf(const QString& projectRoot, const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    return canonical == projectRoot || QFileInfo(canonical).absolutePath() == projectRoot;
}

int findUnitWorkRow(const grid::GridModel& index, const QString& filePath)
{
    const QString wanted = normalised(filePath);
    if (wanted.isEmpty())
        return -1;
    int caseOnly = -1;
    for (int r = 1; r < index.rows(); ++r) {
        if (indexLevel(index, r) != kUnitWorkLevel)
            continue;
        const QString path = normalised(indexPath(index, r));
        if (path == wanted)
            return r;
        if (caseOnly < 0 && path.compare(wanted, Qt::CaseInsensitive) == 0)
            caseOnly = r;
    }
    return caseOnly;
}

UnitWorkTotal readUnitWorkTotal(const QString& workFolder, bool normMode, int billSpec)
{
    UnitWorkTotal result;
    const QString source = QStringLiteral("SaveDWTotal");
    if (normMode) {
        const std::optional<grid::GridModel> page =
            loadPage(workFolder + QLatin1Char('/') + UnitWorkFiles::TotalFY, source);
        if (!page || page->rows() <= 1)
            return result;
        const int col = TotalFYColumns::TotalCost;
        if (page->colData(col).toLongLong() == 1) {
            result.total = modFuction::LeadingNumber(page->text(0, col));
        } else {
            for (int r = 1; r < page->rows(); ++r)
                result.total += modFuction::LeadingNumber(page->text(r, col));
        }
        return result;
    }
    const std::optional<grid::GridModel> page = loadPage(workFolder + QLatin1Char('/') + UnitWorkFiles::FY, source);
    return page ? billFeeSheetTotal(*page, billSpec) : result;
}

QList<int> feeClassRows(const grid::GridModel& totalFY)
{
    namespace T = TotalFYColumns;
    QList<int> rows;
    for (int r = 0; r < totalFY.rows() && r < T::MaxRows; ++r)
        if (modFuction::LeadingNumber(totalFY.text(r, T::DirectCost)) != 0
            || modFuction::LeadingNumber(totalFY.text(r, T::MeasureCost)) != 0)
            rows << r;
    return rows;
}

QStringList feeSheetPages(const QString& workFolder, bool normMode)
{
    if (!normMode)
        return {UnitWorkFiles::FY};
    const std::optional<grid::GridModel> total =
        loadPage(workFolder + QLatin1Char('/') + UnitWorkFiles::TotalFY, QStringLiteral("TotalFY"));
    QStringList pages;
    if (total)
        for (int row : feeClassRows(*total))
            pages << UnitWorkFiles::FYn(row);
    return pages;
}

UnitWorkTotal billFeeSheetTotal(const grid::GridModel& fees, int billSpec)
{
    UnitWorkTotal result;
    if (fees.rows() < 1)
        return result;
    result.total = modFuction::LeadingNumber(fees.text(fees.rows() - 1, FeeColumns::Amount));
    // Under the 2003 standard no list is built: what the caption cell holds is left from an
    // earlier standard and no longer the unit work's.
    if (billSpec >= static_cast<int>(BillSpec::Spec2008))
        result.costList = fees.text(0, kFeeCaptionList);
    return result;
}

// Whether a stored tag states the total and the cost list of a new one.
static bool tagStatesTotal(const QString& stored, const QString& tag)
{
    const QStringList was = stored.split(QLatin1Char(';'));
    const QStringList now = tag.split(QLatin1Char(';'));
    if (was.size() != now.size() || now.size() <= InfoRows::FeeText)
        return false;
    return was[InfoRows::TotalCost] == now[InfoRows::TotalCost] && was[InfoRows::FeeText] == now[InfoRows::FeeText];
}

void SaveDWTotal(grid::GridModel& info, const PrjWindowInfo& slot, int billSpec, const QString& indexFile,
                 const SaveDWTotalSteps& steps)
{
    const bool normMode = slot.PricingMode == kNormPricing;
    if (!normMode && steps.creatCSHZ)
        steps.creatCSHZ();
    const UnitWorkTotal total = !normMode && steps.feeSheet ? billFeeSheetTotal(*steps.feeSheet, billSpec)
                                                            : readUnitWorkTotal(slot.WorkFolder, normMode, billSpec);
    if (info.rows() <= InfoRows::FeeText)
        info.setRows(InfoRows::FeeText + 1);
    if (info.cols() <= InfoColumns::Value)
        info.setCols(InfoColumns::Value + 1);
    // Money, as the information page, the tag and the project tree show it (163002.50).
    info.setText(InfoRows::TotalCost, InfoColumns::Value, modFuction::FormatNumber(total.total, modFuction::AmountFormat));
    info.setText(InfoRows::FeeText, InfoColumns::Value, total.costList);
    if (steps.forSave)
        return;

    const QString tag = steps.saveDWInfo ? steps.saveDWInfo() : QString();
    const QString filePath = slot.FilePath();
    // The file's tag is rewritten for a total it does not state yet: a look at the fee tab of a
    // unit work saved with that total leaves its file as it is.
    const QString tagged = steps.writeFileTag && !tagStatesTotal(ModMergeAndUnpick::GetFileTag(filePath), tag)
                               ? ModMergeAndUnpick::SetFileTag(filePath, tag)
                               : QString();
    // A unit work whose file is not written yet gets its tag with the file; any other failure
    // would leave the project manager listing an old cost.
    if (!tagged.isEmpty() && tagged != kTagFileNotFound)
        throw AppError(kFileAccessError, QStringLiteral("SaveDWTotal"),
                       QStringLiteral("单位工程文件“%1”的标记无法写入（%2）。")
                           .arg(QDir::toNativeSeparators(filePath), tagged));
    const grid::FileResult saved =
        grid::GridFile::save(info, slot.WorkFolder + QLatin1Char('/') + slot.UnitName + slot.InfoExt);
    if (!saved)
        throw AppError(kFileAccessError, QStringLiteral("SaveDWTotal"), saved.error);

    if (steps.rebuildIndex && IndexLacksUnitWork(indexFile, filePath))
        steps.rebuildIndex(slot.PricingMode);
}

bool IndexLacksUnitWork(const QString& indexFile, const QString& unitWorkFile)
{
    if (!isFile(indexFile))
        return false;
    grid::GridModel index;
    // An index that cannot be read is walked afresh, as the project manager does with it.
    return !grid::GridFile::load(indexFile, index) || findUnitWorkRow(index, unitWorkFile) < 0;
}

QList<storage::WorkToRead> OtherUnitWorksOfProject(const QString& unitWorkFile, const QString& indexFile)
{
    QList<storage::WorkToRead> works;
    grid::GridModel index;
    if (!isFile(indexFile) || !grid::GridFile::load(indexFile, index))
        return works;
    const int row = findUnitWorkRow(index, unitWorkFile);
    if (row < 0)
        return works;
    const int project = index.outlineRoot(row);
    const int end = project >= 1 ? index.groupEnd(project) : -1;
    for (int r = project + 1; r <= end; ++r)
        if (r != row && index.isNode(r) && indexLevel(index, r) == kUnitWorkLevel)
            works << storage::WorkToRead{indexPath(index, r), storage::UnitWorkLabelOfFile(indexPath(index, r), indexPath(index, project))};
    return works;
}

bool UpdateProIndexRow(const grid::GridModel& info, const QString& unitWorkFile, const QString& indexFile)
{
    const QString source = QStringLiteral("UpdateProIndexRow");
    std::optional<grid::GridModel> index = loadPage(indexFile, source);
    if (!index)
        return false;
    const int row = findUnitWorkRow(*index, unitWorkFile);
    if (row < 0)
        return false;
    const auto value = [&info](int infoRow) { return info.text(infoRow, InfoColumns::Value); };

    QString created = value(InfoRows::CreationDate);
    if (!created.trimmed().isEmpty()) {
        const QDate date = projects::ParseDate(created);
        if (!date.isValid())
            throw AppError(kTypeMismatch, source, QStringLiteral("类型不匹配"));
        created = projects::DateText(date);
    }
    const int lastCol = std::min(IndexColumns::LastInfoRow, index->cols() - 1);
    index->setText(row, IndexColumns::Name, value(InfoRows::UnitWorkTitle));
    for (int col = 1; col <= lastCol; ++col)
        index->setText(row, col, value(col));
    index->setText(row, IndexColumns::Created, created);
    const QFileInfo file(unitWorkFile);
    if (file.isFile())
        index->setText(row, IndexColumns::Modified, projects::DateText(file.lastModified().date()));
    const grid::FileResult saved = grid::GridFile::save(*index, indexFile);
    if (!saved)
        throw AppError(kFileAccessError, source, saved.error);
    return true;
}

namespace {

// An amount of the summaries, as the reports print their lines: money in the amount format.
QString money(double value)
{
    return modFuction::FormatNumber(value, modFuction::AmountFormat);
}

}  // namespace

std::optional<SummaryPaths> FYHZ(const QString& unitWorkFile, const QString& indexFile)
{
    namespace S = SummaryColumns;
    if (!isFile(unitWorkFile))
        return std::nullopt;
    const std::optional<grid::GridModel> loaded = loadPage(indexFile, QStringLiteral("FYHZ"));
    if (!loaded)
        return std::nullopt;
    const grid::GridModel& index = *loaded;
    const int row = findUnitWorkRow(index, unitWorkFile);
    if (row < 0)
        return std::nullopt;
    const int project = index.outlineRoot(row);
    if (project < 1 || indexLevel(index, project) != kProjectLevel)
        return std::nullopt;
    const QList<int> singleWorks = childrenOfLevel(index, project, kSingleWorksLevel);
    if (singleWorks.isEmpty())
        return std::nullopt;

    QList<PendingPage> pending;
    grid::GridModel projectPage = summaryGrid(static_cast<int>(singleWorks.size()));
    const QString singleWorksCount = QString::number(singleWorks.size());
    int projectRow = 1;
    for (int single : singleWorks) {
        const QString folder = indexPath(index, single);
        const QList<int> units = childrenOfLevel(index, single, kUnitWorkLevel);
        projectPage.setText(projectRow, S::Count, singleWorksCount);
        projectPage.setText(projectRow, S::Name, index.text(single, IndexColumns::Name));
        if (units.isEmpty()) {
            projectPage.setText(projectRow, S::Amount, index.text(single, IndexColumns::Cost));
            projectPage.setText(projectRow, S::Path, folder);
            const QStringList pieces = listPieces(index.text(single, IndexColumns::CostList));
            for (int i = 0; i < pieces.size(); ++i)
                projectPage.setText(projectRow, S::FirstListValue + i,
                                    money(modFuction::LeadingNumber(pieces[i])));
            ++projectRow;
            continue;
        }
        grid::GridModel page = summaryGrid(static_cast<int>(units.size()));
        const QString unitCount = QString::number(units.size());
        double amount = 0;
        QList<double> sums;
        for (int i = 0; i < units.size(); ++i) {
            const int unit = units[i];
            const int r = i + 1;
            const QString cost = index.text(unit, IndexColumns::Cost);
            page.setText(r, S::Count, unitCount);
            page.setText(r, S::Name, index.text(unit, IndexColumns::Name));
            page.setText(r, S::Amount, cost.isEmpty() ? cost : money(strictNumber(cost)));
            page.setText(r, S::Path, indexPath(index, unit));
            if (!cost.isEmpty())
                amount += strictNumber(cost);
            const QStringList pieces = listPieces(index.text(unit, IndexColumns::CostList));
            while (sums.size() < pieces.size())
                sums << 0.0;
            for (int p = 0; p < pieces.size(); ++p) {
                const double v = modFuction::LeadingNumber(pieces[p]);
                page.setText(r, S::FirstListValue + p, money(v));
                sums[p] += v;
            }
        }
        // The sums run over the longest list of the single works: a unit work without a list
        // (norm mode, or not yet totalled) hides none of the others' values.
        projectPage.setText(projectRow, S::Amount, money(amount));
        projectPage.setText(projectRow, S::Path, folder + QLatin1Char('/') + kSingleWorksSummary);
        for (int p = 0; p < sums.size(); ++p)
            projectPage.setText(projectRow, S::FirstListValue + p, money(sums[p]));
        ++projectRow;
        pending.append({std::move(page), folder + QLatin1Char('/') + kSingleWorksSummary});
    }
    const QString projectFolder = indexPath(index, project);
    pending.append({std::move(projectPage), projectFolder + QLatin1Char('/') + kProjectSummary});

    // A folder that is gone means an index older than the disk: nothing is written into it. The
    // index names the folders, and only the project's own are written: the project folder is the
    // one that holds the unit work (itself or in a single works), and every summary goes into it
    // or into a single-works folder directly beneath it. No absolute path or ".." of the index
    // reaches another project's folders.
    const QString projectRoot = QFileInfo(projectFolder).canonicalFilePath();
    if (projectRoot.isEmpty() || !isProjectFolderOf(projectRoot, QFileInfo(unitWorkFile).absolutePath()))
        return std::nullopt;
    for (const PendingPage& p : pending) {
        const QFileInfo folder(QFileInfo(p.path).absolutePath());
        if (!folder.isDir() || !isProjectFolderOf(projectRoot, folder.absoluteFilePath()))
            return std::nullopt;
    }
    for (const PendingPage& p : pending) {
        const grid::FileResult saved = grid::GridFile::save(p.page, p.path);
        if (!saved)
            throw AppError(kFileAccessError, QStringLiteral("FYHZ"), saved.error);
    }
    const QString unitFolder = QFileInfo(unitWorkFile).absolutePath();
    return SummaryPaths{unitFolder + QLatin1Char('/') + kSingleWorksSummary,
                        projectFolder + QLatin1Char('/') + kProjectSummary};
}

}  // namespace measures
