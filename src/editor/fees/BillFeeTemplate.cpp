/*
 * Turns unit-price fee templates into rows that can be priced, and fills template grids with
 * default rows and rates from the main database. Pricing enters through the cache: find checks the
 * file on disk, loads it into a grid when needed and hands that grid to ReadBillFeeTemplate, which
 * checks the cells and prepares the fee sheet. The two database functions work the other way,
 * writing rate texts in the form that BillFeeRate later reads back. Problems in a template travel
 * in its fault text, while database errors are thrown.
 */
#include "editor/fees/BillFeeTemplate.h"

#include <QFile>
#include <sys/stat.h>
#include <cmath>
#include <limits>

#include "editor/fees/FeeTab.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

namespace fees {

namespace {

// A whole number rounded half to even, as the row number and kind cells are read.
long roundHalfEven(double value)
{
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return checked::roundedIntegerOr<long>(value, 0);
}

}  // namespace

QString BillFeeTemplatePath(const QString& workFolder, const QString& name)
{
    return workFolder + QLatin1Char('/') + name + QStringLiteral(".qf");
}

const QStringList& BillFeeTemplateNames()
{
    // The position in this list is the specialty number less one. The template editor also derives
    // the letter of the Billfy family from that number, so a new order would pair names with the
    // wrong default rows.
    static const QStringList names{BillFeeTemplateName::Building, BillFeeTemplateName::Decoration,
                                   BillFeeTemplateName::Installation, BillFeeTemplateName::Municipal,
                                   BillFeeTemplateName::Landscaping};
    return names;
}

QString BillFeeTemplateNameOf(long specialty)
{
    const QStringList& names = BillFeeTemplateNames();
    return specialty >= 1 && specialty <= names.size() ? names[int(specialty - 1)] : names.front();
}

bool IsBlankFeeBase(const QString& base)
{
    // The single blank is what the template editor stores when a rate is typed on a row without a
    // base. Two blanks already count as a base.
    return base.isEmpty() || base == QLatin1String(" ");
}

int FillBillfyTemplate(db::Connection& main, const QString& family, grid::GridModel& grid)
{
    using namespace BillFeeColumns;
    struct Record {
        QString code, name, rate, description, base, kind;
    };
    // Every record is collected before the grid is touched, so a database error halfway through
    // leaves the grid unchanged.
    std::vector<Record> records;
    db::Recordset rs = main.query(QStringLiteral("select * from Billfy where BillSys=? order by code"), {family});
    for (; !rs.eof(); rs.moveNext()) {
        Record r;
        const double costRate = rs.number(QStringLiteral("CostRate"));
        r.code = rs.text(QStringLiteral("Code"));
        r.name = rs.text(QStringLiteral("Name"));
        r.base = rs.text(QStringLiteral("Base"));
        if (costRate != 0)
            r.rate = IsBlankFeeBase(r.base) ? PlainNumber(costRate) : PlainNumber(costRate) + QLatin1Char('%');
        r.description = rs.text(QStringLiteral("Description"));
        r.kind = rs.text(QStringLiteral("FLCode"));
        records.push_back(std::move(r));
    }
    if (records.empty())
        return 0;
    if (grid.cols() < Kind + 1)
        grid.setCols(Kind + 1);
    // Cutting back to the caption row first drops the old data rows, which could otherwise keep
    // texts in the columns that the loop does not write.
    grid.setRows(1);
    grid.setRows(1 + int(records.size()));
    int row = 0;
    for (const Record& r : records) {
        ++row;
        grid.setText(row, Number, r.code);
        grid.setText(row, Name, r.name);
        grid.setText(row, Rate, r.rate);
        grid.setText(row, BaseText, r.description);
        grid.setText(row, Formula, r.base);
        grid.setText(row, Kind, r.kind);
    }
    return int(records.size());
}

void ApplyFeeClassRates(db::Connection& main, grid::GridModel& grid, long specialty, long worksKind, long projectClass)
{
    db::Recordset rs = main.query(QStringLiteral("select * from fl where DWKind=? and ZYKind=? and GCKind=?"),
                                  {QVariant::fromValue<qlonglong>(specialty), QVariant::fromValue<qlonglong>(worksKind),
                                   QVariant::fromValue<qlonglong>(projectClass)});
    for (; !rs.eof(); rs.moveNext()) {
        // Both sides are compared as numbers, so a kind cell "2" matches a record kind stored as
        // "2.0".
        const long kind = roundHalfEven(modFuction::LeadingNumber(rs.text(QStringLiteral("FYKind"))));
        const QString rate = PlainNumber(modFuction::LeadingNumber(rs.text(QStringLiteral("FL")))) + QLatin1Char('%');
        for (int row = 1; row < grid.rows(); ++row)
            if (modFuction::LeadingNumber(grid.text(row, BillFeeColumns::Kind)) == double(kind))
                grid.setText(row, BillFeeColumns::Rate, rate);
    }
}

double BillFeeRate(const QString& rateText, int kind)
{
    // Only these three kinds use their rate cell; whatever is typed on a composite price row is
    // ignored.
    if (kind != BillFeeKind::ManagementFee && kind != BillFeeKind::Profit && kind != BillFeeKind::RatedRow)
        return 1;
    const double number = modFuction::LeadingNumber(rateText);
    // Trailing blanks are removed for the test only, so "35% " is still read as 0.35.
    return modFuction::TrimTrailing(rateText).endsWith(QLatin1Char('%')) ? number / 100 : number;
}

BillFeeTemplate ReadBillFeeTemplate(const grid::GridModel& grid)
{
    using namespace BillFeeColumns;
    BillFeeTemplate tpl;
    // A grid with no more than its caption row gives a usable template without rows.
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
            // The rows read so far stay in the result but the sheet is not prepared, so callers
            // must ask usable() before evaluating it.
            return tpl;
        }
        FeeSheetRow r;
        r.Seq = static_cast<qint16>(roundHalfEven(number));
        r.Name = grid.text(row, Name);
        r.Text = grid.text(row, BaseText);
        r.Formula = grid.text(row, Formula);
        const double kind = modFuction::LeadingNumber(grid.text(row, Kind));
        // A kind outside the qint16 range becomes 0, which is none of the fee kinds, so the row
        // gets rate 1.
        r.Kind = std::fabs(kind) <= std::numeric_limits<qint16>::max() ? static_cast<qint16>(roundHalfEven(kind)) : 0;
        r.Rate = BillFeeRate(grid.text(row, Rate), r.Kind);
        tpl.rows.push_back(std::move(r));
    }
    tpl.sheet = PreparedFeeSheet(tpl.rows, count);
    return tpl;
}

BillFeeTemplateCache::BillFeeTemplateCache() = default;
BillFeeTemplateCache::~BillFeeTemplateCache() = default;

// The cache owns the template returned. The pointer is valid until the file is read again, found
// missing, forgotten or the cache is cleared, so it must not be kept between pricings.
const BillFeeTemplate* BillFeeTemplateCache::find(const QString& path)
{
    // The file's time as the system keeps it: asked on every pricing of a row, so no conversion
    // into the local time zone.
    struct stat st {};
    // Anything but a regular file, a folder for instance, counts as missing, and an entry left
    // from earlier is dropped.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        m_entries.erase(path);
        return nullptr;
    }
    const qint64 modified = qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec);
    const qint64 size = qint64(st.st_size);
    Entry& entry = m_entries[path];
    if (entry.tpl && entry.modified == modified && entry.size == size)
        return entry.tpl.get();

    ++m_reads;
    // Time and size are noted before loading and kept on failure too, so a damaged file is not
    // read again for every row but only after it changes.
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
    // Needed after a save that time and size may not reveal, such as "5%" replaced by "6%" within
    // one tick of the file system's clock.
    m_entries.erase(path);
}

void BillFeeTemplateCache::clear()
{
    m_entries.clear();
}

}  // namespace fees
