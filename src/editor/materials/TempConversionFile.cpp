/*
 * Turns the text cells of a conversion file and of the temporary materials list into typed values,
 * and writes both kinds of grid back to disk. The load methods empty their object, read the file
 * into a local grid and pass each row from 1 on through readConversionLine; row 0 is the header,
 * whose kind cell carries the coefficients in a conversion file. Numbers are kept as text in the
 * cells, so the small helpers at the top do the parsing for both files. Failures are reported by a
 * false result and, when the caller passed a pointer, a message in error.
 */
#include "editor/materials/TempConversionFile.h"

#include "editor/materials/InfoCJColumns.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QDir>
#include <QFileInfo>

namespace InfoCJColumns {

// The position in this list is the column number, so the order must match InfoCJColumns: caption 1
// is the code column, 10 the resource ID, 13 the kind cell that holds the coefficients in row 0.
// loadTempMaterialGrid reads one entry for each column up to Count, so a new column needs its
// caption here too.
QStringList headerCaptions()
{
    return {QStringLiteral("序号"), QStringLiteral("代号"), QStringLiteral("材机名称"), QStringLiteral("规格"),
            QStringLiteral("单位"), QStringLiteral("定额数量"), QStringLiteral("实际数量"), QStringLiteral("定额除税"),
            QStringLiteral("地区除税"), QStringLiteral("除税单价"), QStringLiteral("ID"), QStringLiteral("DECode"),
            QStringLiteral("syscode.xh"), QStringLiteral("LX"), QStringLiteral("bak2"), QStringLiteral("除税合价")};
}

}  // namespace InfoCJColumns

namespace materials {

namespace {

double numberOf(const QString& text)
{
    return modFuction::LeadingNumber(text);
}

// Falls back to 0, which a reader cannot tell from a real 0; TempConversionFile::load therefore
// runs holdsWholeNumbers over the rows before it relies on this.
long wholeNumberOf(const QString& text)
{
    return checked::leadingIntegerOr<long>(text, 0);
}

// Whether the whole-number cells of a line (code, resource ID, temporary-material number) hold
// numbers a whole number can take; a file with any other is damaged.
bool holdsWholeNumbers(const grid::GridModel& g, int row)
{
    namespace C = InfoCJColumns;
    for (const int col : {C::Code, C::ResourceId, C::TempNumber})
        if (!checked::leadingInteger<long>(g.text(row, col)))
            return false;
    return true;
}

}  // namespace

// "1;1;1.35;" splits into "1", "1", "1.35" and an empty fourth part; the loop stops after three,
// so the part behind the last ";" is never read. "1.2" alone sets labour to 1.2 and leaves
// material and machine at 1.
ConversionCoefficients parseConversionCoefficients(const QString& cell)
{
    ConversionCoefficients c;
    // Splitting an empty text still yields one empty part, which would replace the labour default
    // of 1; returning here keeps all three at 1.
    if (cell.isEmpty())
        return c;
    const QStringList parts = cell.split(QLatin1Char(';'));
    // The order of the pointers is the order of the parts in the cell and must stay the same as in
    // formatConversionCoefficients.
    double* targets[] = {&c.labour, &c.material, &c.machine};
    for (int i = 0; i < 3 && i < parts.size(); ++i)
        *targets[i] = numberOf(parts.at(i));
    return c;
}

// The inverse of parseConversionCoefficients: 1, 1 and 1.35 give "1;1;1.35;". Fifteen digits keep
// binary noise out of the cell; with seventeen, 1.35 would be written as 1.3500000000000001.
QString formatConversionCoefficients(const ConversionCoefficients& c)
{
    QString out;
    for (double v : {c.labour, c.material, c.machine})
        out += QString::number(v, 'g', 15) + QLatin1Char(';');
    return out;
}

long ConversionLine::sysCode() const
{
    return wholeNumberOf(code);
}

// Does no checking of its own: a damaged number cell comes out as a fallback value, not as an
// error. The caller must pass a row that exists in the grid.
ConversionLine readConversionLine(const grid::GridModel& g, int row)
{
    namespace C = InfoCJColumns;
    ConversionLine l;
    l.row = row;
    l.code = g.text(row, C::Code);
    l.name = g.text(row, C::Name);
    l.unit = g.text(row, C::Unit);
    l.normQuantity = numberOf(g.text(row, C::NormQuantity));
    l.quantity = numberOf(g.text(row, C::Quantity));
    l.basePrice = numberOf(g.text(row, C::BasePrice));
    l.regionalPrice = numberOf(g.text(row, C::RegionalPrice));
    l.price = numberOf(g.text(row, C::Price));
    l.resourceId = wholeNumberOf(g.text(row, C::ResourceId));
    l.libraryName = g.text(row, C::LibraryName);
    l.tempNumber = wholeNumberOf(g.text(row, C::TempNumber));
    l.kind = g.text(row, C::Kind);
    l.amount = numberOf(g.text(row, C::Amount));
    return l;
}

QString TempConversionFile::path(const QString& workFolder, long number)
{
    return QDir(workFolder).filePath(QString::number(number) + UnitWorkFiles::ConversionSuffix);
}

bool TempConversionFile::load(const QString& filePath, QString* error)
{
    // Old contents go first, so that every early return below leaves default coefficients and no
    // lines.
    coefficients = ConversionCoefficients();
    lines.clear();
    if (!QFileInfo(filePath).isFile()) {
        if (error)
            *error = QStringLiteral("找不到换算文件“%1”。").arg(QDir::toNativeSeparators(filePath));
        return false;
    }
    grid::GridModel g;
    const grid::FileResult r = grid::GridFile::load(filePath, g);
    if (!r) {
        if (error)
            *error = r.error;
        return false;
    }
    // All rows are checked before the first one is stored, so a bad cell in the last row cannot
    // leave a half-filled object behind.
    for (int row = 1; row < g.rows(); ++row) {
        if (!holdsWholeNumbers(g, row)) {
            if (error)
                *error = QStringLiteral("换算文件“%1”已损坏。").arg(QDir::toNativeSeparators(filePath));
            return false;
        }
    }
    coefficients = parseConversionCoefficients(g.text(0, InfoCJColumns::Kind));
    // A grid without data rows reserves 0; the plain subtraction would give -1 for a grid of no
    // rows.
    lines.reserve(g.rows() > 1 ? g.rows() - 1 : 0);
    for (int row = 1; row < g.rows(); ++row)
        lines.push_back(readConversionLine(g, row));
    return true;
}

QString TempMaterialList::path(const QString& workFolder)
{
    return QDir(workFolder).filePath(UnitWorkFiles::Tempcj);
}

bool TempMaterialList::load(const QString& filePath, QString* error)
{
    // Cleared before the existence test, so a missing file also drops the materials of an earlier
    // load.
    materials.clear();
    if (!QFileInfo::exists(filePath))
        return true;
    grid::GridModel g;
    const grid::FileResult r = grid::GridFile::load(filePath, g);
    if (!r) {
        if (error)
            *error = r.error;
        return false;
    }
    // Row 1 goes to index 0, and every row is kept, because a material's number is its row;
    // leaving one out would shift the numbers of all that follow.
    for (int row = 1; row < g.rows(); ++row)
        materials.push_back(readConversionLine(g, row));
    return true;
}

// Number 3 is found at index 2. A tempNumber of 0, meaning none, falls below the range and gives
// nullptr. The pointer leads into the vector, so it must not be kept across another load.
const ConversionLine* TempMaterialList::material(long number) const
{
    if (number < 1 || number > count())
        return nullptr;
    return &materials.at(static_cast<int>(number - 1));
}

bool saveConversionGrid(const grid::GridModel& grid, const QString& filePath, QString* error)
{
    const grid::FileResult r = grid::GridFile::save(grid, filePath);
    if (!r && error)
        *error = r.error;
    return bool(r);
}

bool saveTempMaterialGrid(const grid::GridModel& grid, const QString& filePath, QString* error)
{
    const grid::FileResult r = grid::GridFile::save(grid, filePath, grid::FileContent::CellTexts);
    if (!r && error)
        *error = r.error;
    return bool(r);
}

// Fills the caller's grid only on success: a file is read into a local grid first, and the error
// returns leave the grid as it was.
bool loadTempMaterialGrid(const QString& filePath, grid::GridModel& grid, QString* error)
{
    if (!QFileInfo::exists(filePath)) {
        grid.clear();
        grid.setCols(InfoCJColumns::Count);
        grid.setRows(1);
        grid.setFixedRows(1);
        grid.setFixedCols(0);
        const QStringList captions = InfoCJColumns::headerCaptions();
        for (int c = 0; c < InfoCJColumns::Count; ++c)
            grid.setText(0, c, captions.at(c));
        return true;
    }
    grid::GridModel loaded;
    loaded.setFixedRows(0);
    const grid::FileResult r = grid::GridFile::load(filePath, loaded);
    // A narrow file is an error only when it has rows below the header, since their cells could
    // not be matched to columns. With a header row alone it is accepted and widened further down.
    if (r && loaded.cols() < InfoCJColumns::Count && loaded.rows() > 1) {
        if (error)
            *error = QStringLiteral("临时材机文件“%1”的列数不对。").arg(QDir::toNativeSeparators(filePath));
        return false;
    }
    if (!r) {
        if (error)
            *error = r.error;
        return false;
    }
    if (loaded.cols() < InfoCJColumns::Count)
        loaded.setCols(InfoCJColumns::Count);
    // Guarantees the header row even for a file without rows, so that data can start at row 1 as
    // it does for a missing file.
    if (loaded.rows() < 1)
        loaded.setRows(1);
    grid = std::move(loaded);
    return true;
}

}  // namespace materials
