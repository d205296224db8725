/*
 * Builds the table of main materials from the materials page, fills in brands and origins from a
 * file, and saves or exports the result. A file's kind picks its reader in mergeBrandFile, which
 * loads a separate grid and leaves the matching to MergeCDXX. The table, a saved file and an
 * imported workbook share one column layout, so a column moved in CJInfoColumns changes what older
 * files mean. The reading and saving functions report failure as a text for the user, and an empty
 * text means no failure.
 */
#include "editor/lookup/BrandTable.h"

#include "editor/materials/MaterialsGrid.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/office/GridToExcel.h"
#include "platform/office/XlsReader.h"

#include <QDir>
#include <QHash>

namespace lookup {

namespace C = CJInfoColumns;

void InitCJGrid(grid::GridModel& table)
{
    // Cutting back to the two header rows also discards data rows from an earlier fill, which
    // FillMainCJ relies on because it appends.
    table.setRows(2);
    table.setCols(C::Count);
    table.setFixedRows(2);
    table.setFixedCols(1);
    static const char* captions[C::Count] = {"", "序号", "编码", "材料名称及规格", "品牌", "产地", "单位", "市场单价"};
    static const int widths[C::Count] = {300, 600, 800, 3000, 2000, 2000, 800, 900};
    for (int c = 0; c < C::Count; ++c) {
        table.setText(C::CaptionRow, c, QString::fromUtf8(captions[c]));
        table.setColWidth(c, widths[c]);
        if (c >= 1)
            table.setColAlignment(c, c == C::Name ? grid::Alignment::LeftCenter : grid::Alignment::CenterCenter);
    }
}

void FillMainCJ(grid::GridModel& table, const grid::GridModel& materials)
{
    namespace M = CJGridColumns;
    InitCJGrid(table);
    int number = 0;
    for (int r = M::FirstDataRow; r < materials.rows(); ++r) {
        if (!materials::isTicked(materials.text(r, M::MainMaterialList)))
            continue;
        // Summary rows carry a negative ID and are never materials.
        if (materials::cellValue(materials.text(r, M::MaterialId)) < 0)
            continue;
        const int row = table.rows();
        table.setRows(row + 1);
        // The number rises only for rows taken over, so skipped material rows leave no gaps.
        table.setText(row, C::Number, QString::number(++number));
        table.setText(row, C::Code, materials.text(r, M::Code));
        table.setText(row, C::Name, materials.text(r, M::Name));
        table.setText(row, C::Unit, materials.text(r, M::Unit));
        table.setText(row, C::Price, materials.text(r, M::TaxIncludedPrice));
    }
}

namespace {

// The key of a material: its code as a number and its exact name. Codes that are not numbers
// all read 0 and are told apart by name alone.
struct MaterialKey {
    // Being numeric, the code matches across different spellings of the same number.
    double code;
    QString name;
    bool operator==(const MaterialKey&) const = default;
};
size_t qHash(const MaterialKey& key, size_t seed = 0)
{
    // 0.0 and -0.0 compare equal, so they must hash alike too; both are hashed as 0.0.
    return qHashMulti(seed, key.code == 0 ? 0.0 : key.code, key.name);
}
MaterialKey keyOf(const grid::GridModel& g, int row)
{
    return {materials::cellValue(g.text(row, C::Code)), g.text(row, C::Name)};
}

}  // namespace

int MergeCDXX(grid::GridModel& table, const grid::GridModel& source, int sourceFirstRow)
{
    // A source needs at least six columns to hold the origin; a narrower one fills nothing and
    // leaves the table as it is.
    if (source.cols() <= C::Origin)
        return 0;
    // The last source row of a material wins: later rows overwrite earlier ones in the index.
    QHash<MaterialKey, int> lastSourceRow;
    for (int r = std::max(0, sourceFirstRow); r < source.rows(); ++r)
        lastSourceRow.insert(keyOf(source, r), r);
    int filled = 0;
    for (int r = C::FirstDataRow; r < table.rows(); ++r) {
        const auto it = lastSourceRow.constFind(keyOf(table, r));
        if (it == lastSourceRow.constEnd())
            continue;
        // The winning row is copied as it stands, so its empty brand or origin clears what the
        // table had. If source rows 3 and 7 share a key, row 7 supplies both cells.
        table.setText(r, C::Brand, source.text(*it, C::Brand));
        table.setText(r, C::Origin, source.text(*it, C::Origin));
        ++filled;
    }
    return filled;
}

BrandFileKind brandFileKind(const QString& path)
{
    if (path.endsWith(QStringLiteral(".cdxx"), Qt::CaseInsensitive))
        return BrandFileKind::OriginFile;
    // The whole ending counts: "a.XLS" is a workbook, while "a.xlsx" does not end in ".xls" and
    // gives None.
    if (path.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        return BrandFileKind::Workbook;
    return BrandFileKind::None;
}

bool shouldSaveBrandPage(const grid::GridModel& table)
{
    // Two rows are headers alone and give false; a third row is the first material.
    return table.rows() > C::FirstDataRow;
}

QString brandFileUnreadable(const QString& path, const QString& reason)
{
    // Both values go in through one arg call, so a "%2" inside the path is not taken for a
    // placeholder.
    return QStringLiteral("无法读取文件“%1”：%2").arg(QDir::toNativeSeparators(path), reason);
}

QString brandFileUnwritable(const QString& path, const QString& reason)
{
    return QStringLiteral("无法保存文件“%1”：%2").arg(QDir::toNativeSeparators(path), reason);
}

QString mergeBrandFile(grid::GridModel& table, const QString& path, BrandFileKind kind, int* filled)
{
    // Set before anything can return, so the caller reads 0 after a failed load or an unsupported
    // kind.
    if (filled)
        *filled = 0;
    // The file is read into a grid of its own, so a load that fails halfway cannot touch the
    // table.
    grid::GridModel source;
    switch (kind) {
    case BrandFileKind::OriginFile:
        if (const grid::FileResult loaded = grid::GridFile::load(path, source); !loaded)
            return brandFileUnreadable(path, loaded.error);
        break;
    case BrandFileKind::Workbook: {
        QString error;
        if (!office::loadXlsIntoGrid(path, source, &error))
            return brandFileUnreadable(path, error);
        break;
    }
    case BrandFileKind::None:
        return QString();
    }
    // In a saved page row 1 holds the captions; its key could only match a table row named like
    // the caption itself.
    const int n = MergeCDXX(table, source, 1);
    if (filled)
        *filled = n;
    return QString();
}

QString saveBrandFile(const grid::GridModel& table, const QString& path)
{
    if (const grid::FileResult saved = grid::GridFile::save(table, path); !saved)
        return brandFileUnwritable(path, saved.error);
    return QString();
}

office::GridToExcelSettings brandExportSettings(const QString& unitWorkName)
{
    office::GridToExcelSettings s;
    s.landscape = false;
    s.pageBreaks = false;
    s.alignment = false;
    s.title = kBrandExportTitle;
    s.headerLeft = QStringLiteral("工程名称:") + unitWorkName;
    // Excel replaces &P with the page number and &N with the number of pages when it prints.
    s.headerRight = QStringLiteral("第&P页共&N页");
    return s;
}

QString brandExportProposal(const QString& excelFolder)
{
    return QDir(excelFolder).filePath(kBrandExportTitle + QStringLiteral(".xlsx"));
}

office::XlsxResult exportBrandTable(const grid::GridModel& table, const QString& unitWorkName, const QString& path)
{
    const office::GridToExcelResult written = office::SaveToExcel(table, path, brandExportSettings(unitWorkName));
    office::XlsxResult result;
    // The writer has its own result type; just the success flag and the error text are carried
    // over.
    result.ok = written.ok;
    result.error = written.error;
    return result;
}

}  // namespace lookup
