/*
 * Finds the regional price workbooks in a folder, reads one into a grid and looks up rows in it.
 * priceListRegions gives the names to choose from, priceListPath turns a chosen name back into a
 * file, and loadPriceList fills the table that findPriceListCode and PriceListNameSearch then scan
 * from row 1. The name search keeps its position between calls, so it has to be restarted when
 * another table is loaded under the same search text.
 */
#include "analysis/fullfee/FullFeePriceLists.h"

#include "platform/grid/GridModel.h"
#include "platform/office/SheetSource.h"
#include "storage/StorageFolders.h"

#include <QDir>
#include <cmath>
#include <QFileInfo>

namespace analysis::fullfee {

namespace {
constexpr int kCodeCol = 2;
constexpr int kNameCol = 3;
}  // namespace

QString priceListFolder()
{
    return storage::AppPath() + QStringLiteral("/全费价目表");
}

QStringList priceListRegions(const QString& folder)
{
    QStringList out;
    const QDir dir(folder);
    if (!dir.exists())
        return out;
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files, QDir::Name)) {
        const QString suffix = f.suffix().toLower();
        if ((suffix == QLatin1String("xls") || suffix == QLatin1String("xlsx")) && !out.contains(f.completeBaseName()))
            out << f.completeBaseName();
    }
    return out;
}

QString priceListPath(const QString& folder, const QString& region)
{
    const QDir dir(folder);
    // The first pass takes .xlsx alone, so with both 定额11.xls and 定额11.xlsx in the folder the
    // second is returned, although .xls comes first in name order.
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files, QDir::Name)) {
        const QString suffix = f.suffix().toLower();
        if (f.completeBaseName() == region && suffix == QLatin1String("xlsx"))
            return f.filePath();
    }
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files, QDir::Name))
        if (f.completeBaseName() == region && f.suffix().toLower() == QLatin1String("xls"))
            return f.filePath();
    return {};
}

bool loadPriceList(const QString& path, grid::GridModel& table, QString* error)
{
    // Everything is read and adjusted in a local grid; the caller's table is replaced only at the
    // end, so a failed load leaves it untouched.
    grid::GridModel read;
    const QString failed = office::loadSource(path, 0, read);
    if (!failed.isEmpty()) {
        if (error)
            *error = failed;
        return false;
    }
    // Row 0 and column 0 hold the sheet's row and column numbers: hidden, the table from row 1.
    read.setFixedRows(0);
    read.setFixedCols(0);
    if (read.rows() > 0)
        read.setRowHeight(0, 0);
    if (read.cols() > 0)
        read.setColWidth(0, 0);
    // A number stored with more digits than a spreadsheet shows (67.849999999999994) reads as the
    // spreadsheet shows it: fifteen significant digits.
    grid::GridModel::BatchUpdate batch(read);
    for (int r = 1; r < read.rows(); ++r)
        for (int c = 1; c < read.cols(); ++c) {
            const QString text = read.text(r, c);
            if (text.size() <= 15)
                continue;
            bool ok = false;
            const double v = text.toDouble(&ok);
            if (ok && std::isfinite(v))
                read.setText(r, c, QString::number(v, 'g', 15));
        }
    read.setEditable(false);
    table = std::move(read);
    return true;
}

int findPriceListCode(const grid::GridModel& table, const QString& code)
{
    if (code.isEmpty() || table.cols() <= kCodeCol)
        return -1;
    for (int r = 1; r < table.rows(); ++r)
        if (table.text(r, kCodeCol) == code)
            return r;
    return -1;
}

int PriceListNameSearch::next(const grid::GridModel& table, const QString& text)
{
    if (text != m_text) {
        m_text = text;
        m_start = 1;
    }
    if (text.isEmpty() || table.cols() <= kNameCol)
        return -1;
    for (int r = m_start; r < table.rows(); ++r)
        if (table.text(r, kNameCol).contains(text)) {
            // With hits at rows 4 and 9, three calls return 4, 9 and -1. The start then stays at
            // 10, so further calls give -1 until restart() or a different text.
            m_start = r + 1;
            return r;
        }
    return -1;
}

}  // namespace analysis::fullfee
