#include "editor/fees/BillFeeTemplate.h"

#include <QFileInfo>
#include <cmath>
#include <limits>

#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

namespace fees {

namespace {

// A whole number rounded half to even, as the row number and kind cells are read.
long roundHalfEven(double value)
{
    return static_cast<long>(std::nearbyint(value));
}

}  // namespace

QString BillFeeTemplatePath(const QString& workFolder, const QString& name)
{
    return workFolder + QLatin1Char('/') + name + QStringLiteral(".qf");
}

double BillFeeRate(const QString& rateText, int kind)
{
    if (kind != BillFeeKind::ManagementFee && kind != BillFeeKind::Profit && kind != BillFeeKind::RatedRow)
        return 1;
    const double number = modFuction::LeadingNumber(rateText);
    return modFuction::TrimTrailing(rateText).endsWith(QLatin1Char('%')) ? number / 100 : number;
}

BillFeeTemplate ReadBillFeeTemplate(const grid::GridModel& grid)
{
    using namespace BillFeeColumns;
    BillFeeTemplate tpl;
    const int count = grid.rows() > 1 ? grid.rows() - 1 : 0;
    tpl.rows.reserve(size_t(count));
    for (int row = 1; row <= count; ++row) {
        // The number must be a number through and through: a row without one is a damaged
        // template, not row 0.
        bool ok = false;
        const double number = grid.text(row, Number).trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(number) || std::fabs(number) > std::numeric_limits<qint16>::max()) {
            tpl.fault = QStringLiteral("序号有误");
            tpl.faultRow = row;
            return tpl;
        }
        FeeSheetRow r;
        r.Seq = static_cast<qint16>(roundHalfEven(number));
        r.Name = grid.text(row, Name);
        r.Text = grid.text(row, BaseText);
        r.Formula = grid.text(row, Formula);
        const double kind = modFuction::LeadingNumber(grid.text(row, Kind));
        r.Kind = std::fabs(kind) <= std::numeric_limits<qint16>::max() ? static_cast<qint16>(roundHalfEven(kind)) : 0;
        r.Rate = BillFeeRate(grid.text(row, Rate), r.Kind);
        tpl.rows.push_back(std::move(r));
    }
    tpl.sheet = PreparedFeeSheet(tpl.rows, count);
    return tpl;
}

BillFeeTemplateCache::BillFeeTemplateCache() = default;
BillFeeTemplateCache::~BillFeeTemplateCache() = default;

const BillFeeTemplate* BillFeeTemplateCache::find(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        m_entries.erase(path);
        return nullptr;
    }
    const QDateTime modified = info.lastModified();
    const qint64 size = info.size();
    Entry& entry = m_entries[path];
    if (entry.tpl && entry.modified == modified && entry.size == size)
        return entry.tpl.get();

    ++m_reads;
    entry.modified = modified;
    entry.size = size;
    grid::GridModel grid;
    const grid::FileResult loaded = grid::GridFile::load(path, grid);
    if (loaded) {
        entry.tpl = std::make_unique<BillFeeTemplate>(ReadBillFeeTemplate(grid));
    } else {
        entry.tpl = std::make_unique<BillFeeTemplate>();
        entry.tpl->fault = loaded.error;
    }
    return entry.tpl.get();
}

void BillFeeTemplateCache::forget(const QString& path)
{
    m_entries.erase(path);
}

void BillFeeTemplateCache::clear()
{
    m_entries.clear();
}

}  // namespace fees
