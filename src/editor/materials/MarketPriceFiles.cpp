#include "editor/materials/MarketPriceFiles.h"

#include "editor/sheets/EntryCells.h"

#include "editor/materials/MaterialLineKey.h"
#include "editor/materials/MaterialsGrid.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "foundation/NumberText.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"
#include "storage/StorageFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cmath>

namespace materials {

namespace G = CJGridColumns;
namespace S = SJColumns;

namespace {

constexpr long kFileAccessError = 75;
constexpr long kMainMaterialBase = 50;  // norm-base index of main-material lines and above
const QString kPriceFormat = QStringLiteral("0.00");
const QString kSaveTitle = QStringLiteral("另存为...");
const QString kOpenTitle = QStringLiteral("调用...");
const QString kProposedPrefix = QStringLiteral("市场价");

// The plain decimal text of a number as the files hold it: 1023, 12.35, 0.17.
QString plain(double x)
{
    return modFuction::PlainNumber(x);
}

// A check-box cell as a number: its value, or -1 for a tick spelt "True".
double flag(const grid::GridModel& g, int row, int col)
{
    const QString text = g.text(row, col);
    const double v = cellValue(text);
    return v == 0 && isTicked(text) ? -1 : v;
}

bool isNoPrice(double price)
{
    return std::fabs(price - kNoSJPrice) < 1e-9;
}

// The keys of a file row as the price lookups compare them: columns 1 and 2 by value, 5 and 6
// by leading number, none rounded; nullopt when one is not a whole number.
std::optional<LineKey> exactFileKey(const grid::GridModel& f, int row)
{
    const auto id = exactWhole(cellValue(f, row, S::MaterialId));
    const auto base = exactWhole(cellValue(f, row, S::NormBase));
    const auto link = exactWhole(editor::cells::number(f, row, S::TempLink));
    const auto group = exactWhole(editor::cells::number(f, row, S::GroupKey));
    if (!id || !base || !link || !group)
        return std::nullopt;
    return LineKey{*id, *base, *link, *group};
}

// The keys of a materials row as the flag lookups compare them: unrounded.
std::optional<LineKey> exactLineKey(const grid::GridModel& g, int row)
{
    const auto id = exactWhole(cellValue(g, row, G::MaterialId));
    const auto base = exactWhole(cellValue(g, row, G::NormBase));
    const auto link = exactWhole(editor::cells::number(g, row, G::TempLink));
    const auto group = exactWhole(editor::cells::number(g, row, G::GroupKey));
    if (!id || !base || !link || !group)
        return std::nullopt;
    return LineKey{*id, *base, *link, *group};
}

// The first row of vsfSJ for each key.
QHash<LineKey, int> indexRows(const grid::GridModel& f)
{
    QHash<LineKey, int> rows;
    for (int r = 1; r < f.rows(); ++r)
        if (const auto key = exactFileKey(f, r); key && !rows.contains(*key))
            rows.insert(*key, r);
    return rows;
}

}  // namespace

QString marketPriceFolder()
{
    return QDir(storage::AppPath()).filePath(kSJFolderName);
}

QString unreadableFileText(const QString& path, const QString& reason)
{
    return QStringLiteral("无法读取市场价文件“%1”，未应用其中的价格。%2").arg(QDir::toNativeSeparators(path), reason);
}

QString unwritableFileText(const QString& path, const QString& reason)
{
    return QStringLiteral("无法保存市场价文件“%1”。%2").arg(QDir::toNativeSeparators(path), reason);
}

MarketPriceFiles::MarketPriceFiles(UnitWorkPages& pages, MaterialsGrid& materials)
    : m_pages(pages), m_materials(materials)
{
    resetSJ();
}

void MarketPriceFiles::resetSJ()
{
    m_sj.clear();
    m_sj.setCols(S::Count);
    m_sj.setRows(1);
    m_sj.setFixedRows(1);
    m_sj.setFixedCols(1);
}

// ---- saving ---------------------------------------------------------------------------------

int MarketPriceFiles::appendKeyedRow(int r)
{
    const grid::GridModel& g = m_materials.grid();
    const int f = m_sj.rows();
    m_sj.setRows(f + 1);
    m_sj.setText(f, S::MaterialId, plain(cellValue(g, r, G::MaterialId)));
    m_sj.setText(f, S::NormBase, plain(cellValue(g, r, G::NormBase)));
    m_sj.setText(f, S::MarketPrice, plain(cellValue(g, r, G::MarketPrice)));
    m_sj.setText(f, S::KindCode, g.text(r, G::KindCode));
    m_sj.setText(f, S::TempLink, g.text(r, G::TempLink));
    m_sj.setText(f, S::GroupKey, g.text(r, G::GroupKey));
    return f;
}

void MarketPriceFiles::appendPriceRow(int r)
{
    const grid::GridModel& g = m_materials.grid();
    const int f = appendKeyedRow(r);
    m_sj.setText(f, S::TaxIncludedPrice, plain(cellValue(g, r, G::TaxIncludedPrice)));
    m_sj.setText(f, S::TaxRate, plain(cellValue(g, r, G::TaxRate)));
    m_sj.setText(f, S::BasePrice, plain(cellValue(g, r, G::BasePrice)));
}

void MarketPriceFiles::appendListRow(int r)
{
    const grid::GridModel& g = m_materials.grid();
    const int f = appendKeyedRow(r);
    m_sj.setText(f, S::MainMaterialList, plain(flag(g, r, G::MainMaterialList)));
    m_sj.setText(f, S::OwnerSupplied, plain(flag(g, r, G::OwnerSupplied)));
    m_sj.setText(f, S::Provisional, plain(flag(g, r, G::Provisional)));
    if (g.cols() > G::SeparateBaseFlag) {
        m_sj.setText(f, S::SupplyKind, g.text(r, G::SupplyKind));
        m_sj.setText(f, S::Name, g.text(r, G::Name));
        m_sj.setText(f, S::SeparateBaseFlag, plain(flag(g, r, G::SeparateBaseFlag)));
        m_sj.setText(f, S::ListTaxRate, plain(cellValue(g, r, G::TaxRate)));
    }
}

void MarketPriceFiles::save(const QString& path)
{
    const grid::FileResult result = grid::GridFile::save(m_sj, path);
    if (!result)
        throw AppError(kFileAccessError, QStringLiteral("SaveSJFile"), unwritableFileText(path, result.error));
}

// After an analysis of marked rows only the grid lists part of the unit work's lines: the saved
// prices of the others must outlive this save, so they are carried over from the old page.
void MarketPriceFiles::keepUnlistedRows(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return;
    grid::GridModel old;
    const grid::FileResult loaded = grid::GridFile::load(path, old);
    if (!loaded)
        throw AppError(kFileAccessError, QStringLiteral("SaveSJFile"), unreadableFileText(path, loaded.error));
    const grid::GridModel& g = m_materials.grid();
    QSet<LineKey> listed;
    for (int r = G::FirstDataRow; r < g.rows(); ++r)
        if (cellValue(g, r, G::MaterialId) > 0)
            listed.insert(roundedLineKey(g, r));
    const int cols = std::min(old.cols(), m_sj.cols());
    for (int r = 1; r < old.rows(); ++r) {
        const auto key = exactFileKey(old, r);
        if (key && listed.contains(*key))
            continue;
        const int f = m_sj.rows();
        m_sj.setRows(f + 1);
        for (int c = 1; c < cols; ++c)
            m_sj.setText(f, c, old.text(r, c));
    }
}

void MarketPriceFiles::SaveSJFile(int SendKind, const QString& SendFileName)
{
    const grid::GridModel& g = m_materials.grid();
    if (g.rows() <= G::FirstDataRow)
        return;
    resetSJ();
    for (int r = G::FirstDataRow; r < g.rows(); ++r)
        if (cellValue(g, r, G::PriceDifference) != 0 || cellValue(g, r, G::TempLink) != 0)
            appendPriceRow(r);
    if (SendKind != 1) {
        save(SendFileName);
        return;
    }
    const QString folder = m_pages.slot().WorkFolder;
    const QString sc = QDir(folder).filePath(UnitWorkFiles::SC);
    const bool markedOnly =
        m_pages.vsfEdit(EditorGrid::SubItems).colData(FBSettings::AnalyseMarkedOnlyCol).toLongLong() == 1;
    if (markedOnly)
        keepUnlistedRows(sc);
    save(sc);

    resetSJ();
    for (int r = G::FirstDataRow; r < g.rows(); ++r)
        if (flag(g, r, G::MainMaterialList) != 0 || flag(g, r, G::Provisional) != 0 ||
            flag(g, r, G::OwnerSupplied) != 0 || (g.cols() > G::SeparateBaseFlag && flag(g, r, G::SeparateBaseFlag) != 0))
            appendListRow(r);
    const QString zl = QDir(folder).filePath(UnitWorkFiles::ZL);
    if (m_sj.rows() > 1) {
        save(zl);
    } else if (QFileInfo::exists(zl) && !QFile::remove(zl)) {
        throw AppError(kFileAccessError, QStringLiteral("SaveSJFile"),
                       unwritableFileText(zl, QStringLiteral("文件无法删除。")));
    }
}

// ---- lookups ----------------------------------------------------------------------------------

double MarketPriceFiles::GetSJPrice(long id, long base, long link, long group, long& foundRow) const
{
    const LineKey wanted{id, base, link, group};
    for (int r = 1; r < m_sj.rows(); ++r) {
        if (exactFileKey(m_sj, r) == std::optional<LineKey>(wanted)) {
            foundRow = r;
            return cellValue(m_sj, r, S::MarketPrice);
        }
    }
    foundRow = 0;
    return kNoSJPrice;
}

double MarketPriceFiles::GetSJBasePrice(long id, long base, long link, long group) const
{
    const LineKey wanted{id, base, link, group};
    for (int r = 1; r < m_sj.rows(); ++r)
        if (exactFileKey(m_sj, r) == std::optional<LineKey>(wanted))
            return cellValue(m_sj, r, S::BasePrice);
    return kNoSJPrice;
}

// ---- loading ----------------------------------------------------------------------------------

void MarketPriceFiles::applyPrices()
{
    grid::GridModel& g = m_materials.grid();
    const QHash<LineKey, int> fileRows = indexRows(m_sj);
    if (fileRows.isEmpty())
        return;
    for (int r = G::FirstDataRow; r < g.rows(); ++r) {
        if (cellValue(g, r, G::NormBase) >= kMainMaterialBase)
            continue;  // main materials keep their prices
        const int f = fileRows.value(roundedLineKey(g, r), 0);
        if (f == 0)
            continue;
        const double price = cellValue(m_sj, f, S::MarketPrice);
        if (isNoPrice(price))
            continue;
        g.setText(r, G::MarketPrice, modFuction::FormatNumber(price, kPriceFormat));
        g.setText(r, G::TaxIncludedPrice, m_sj.text(f, S::TaxIncludedPrice));
        g.setText(r, G::TaxRate, m_sj.text(f, S::TaxRate));
        g.setCurrentCell(r, G::MarketPrice);
        m_materials.TotalCurrentCJPrice();
    }
}

void MarketPriceFiles::applyFlags()
{
    grid::GridModel& g = m_materials.grid();
    const bool longFile = m_sj.cols() > S::ShortLayoutCols;
    const bool hasListCols = g.cols() > G::SeparateBaseFlag;
    // The lines by their unrounded keys, top down.
    QHash<LineKey, QList<int>> lines;
    for (int r = G::FirstDataRow; r < g.rows(); ++r)
        if (const auto key = exactLineKey(g, r))
            lines[*key].append(r);
    const auto numberText = [&](int f, int col) { return plain(cellValue(m_sj, f, col)); };
    for (int f = 1; f < m_sj.rows(); ++f) {
        const LineKey key{roundedWhole(cellValue(m_sj, f, S::MaterialId)), roundedWhole(cellValue(m_sj, f, S::NormBase)),
                          roundedWhole(cellValue(m_sj, f, S::TempLink)), roundedWhole(cellValue(m_sj, f, S::GroupKey))};
        const auto it = lines.constFind(key);
        if (it == lines.constEnd())
            continue;
        for (int r : it.value()) {
            const bool mainMaterial = g.text(r, G::KindCode) == CJKind::MainMaterial;
            if (mainMaterial && longFile && m_sj.text(f, S::Name) != g.text(r, G::Name))
                continue;
            g.setText(r, G::MainMaterialList, numberText(f, S::MainMaterialList));
            g.setText(r, G::OwnerSupplied, numberText(f, S::OwnerSupplied));
            g.setText(r, G::Provisional, numberText(f, S::Provisional));
            g.setBackColor(grid::CellRange(r, G::Tick, r, g.cols() - 1), MaterialsGrid::kMarkedColour);
            if (longFile && hasListCols) {
                g.setText(r, G::SupplyKind, m_sj.text(f, S::SupplyKind));
                g.setText(r, G::SeparateBaseFlag, numberText(f, S::SeparateBaseFlag));
            }
            if (mainMaterial && longFile) {
                g.setText(r, G::TaxRate, m_sj.text(f, S::ListTaxRate));
                g.setText(r, G::TaxIncludedPrice,
                          modFuction::FormatNumber((cellValue(g, r, G::TaxRate) + 1) * cellValue(g, r, G::MarketPrice),
                                                   kPriceFormat));
            }
            if (!mainMaterial || longFile)
                break;  // one line per file row, except main materials of a short file
        }
    }
}

bool MarketPriceFiles::LoadSJFile(int SendKind, const QString& SendFileName)
{
    const QString folder = m_pages.slot().WorkFolder;
    bool allRead = true;
    const auto load = [&](const QString& path) {
        const grid::FileResult loaded = grid::GridFile::load(path, m_sj);
        if (!loaded) {
            resetSJ();
            allRead = false;
            ui::Warning(unreadableFileText(path, loaded.error), ui::kShortTitle);
        }
        return bool(loaded);
    };
    const QString source = SendKind == 1 ? QDir(folder).filePath(UnitWorkFiles::SC) : SendFileName;
    const bool hasSource = QFileInfo(source).isFile();
    if (SendKind != 1 && !hasSource) {
        ui::Warning(unreadableFileText(source, QStringLiteral("文件不存在。")), ui::kShortTitle);
        return false;
    }
    // The flags of ZL are applied also when SC is missing: a unit work whose lines carry flags
    // but no changed price has no SC.
    if (hasSource && load(source) && m_materials.grid().rows() > G::FirstDataRow)
        applyPrices();
    if (SendKind != 1 || m_materials.grid().rows() <= G::FirstDataRow)
        return allRead;
    const QString zl = QDir(folder).filePath(UnitWorkFiles::ZL);
    if (QFileInfo(zl).isFile() && load(zl) && m_sj.rows() > 1)
        applyFlags();
    return allRead;
}

// ---- the file dialogs --------------------------------------------------------------------------

void MarketPriceFiles::SaveAsSJ()
{
    const QString folder = marketPriceFolder();
    QDir().mkpath(folder);
    ui::SaveOptions options;
    options.confirmOverwrite = true;  // a file of market prices is not replaced unasked
    options.defaultSuffix = QStringLiteral("sj");
    const QString name = ui::getSaveFileName(
        kSaveTitle, QDir(folder).filePath(kProposedPrefix + m_pages.slot().UnitName), kSJFilter, options);
    if (name.isEmpty())
        return;
    try {
        SaveSJFile(2, name);
    } catch (const AppError& e) {
        ui::Warning(e.description(), ui::kShortTitle);
    }
}

void MarketPriceFiles::OpenSJ()
{
    const QString name = ui::getOpenFileName(kOpenTitle, marketPriceFolder(), kSJFilter);
    if (name.isEmpty())
        return;
    LoadSJFile(2, name);
}

}  // namespace materials
