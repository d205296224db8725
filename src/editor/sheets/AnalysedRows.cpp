/*
 * Decides whether a unit work lacks its analysis database although its sheets hold rows that need
 * one. The saved-page test goes from cheap to costly: the database file's presence, then the
 * materials page if that is what the reader wants, then a full load of the sheets, stopping at the
 * first conclusive answer. Open and saved sheets go through the same row scan, so both count the
 * same row kinds.
 */
#include "editor/sheets/AnalysedRows.h"

#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QDir>
#include <QFileInfo>

namespace editor {

namespace {

bool sheetHasResources(const grid::GridModel& sheet)
{
    for (int r = SheetColumns::FirstDataRow; r < sheet.rows(); ++r) {
        SheetRowKind kind;
        // A row whose kind text does not parse is skipped and cannot make the sheet count.
        if (!parseRowKind(sheet.text(r, SheetColumns::RowKind), &kind))
            continue;
        switch (kind) {
        case SheetRowKind::Norm:
        case SheetRowKind::ConversionVariant:
        case SheetRowKind::OwnConversions:
        case SheetRowKind::Material:
        case SheetRowKind::MainMaterial:
            return true;
        case SheetRowKind::SupplementaryBeforeTax:
            if (sheet.text(r, SheetColumns::Code).startsWith(kSupplementaryCodePrefix))
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

// A saved sheet page holds rows the analysis counts; a missing page holds none.
bool savedSheetHasResources(const QString& folder, const QString& page)
{
    const QString path = QDir(folder).filePath(page);
    // This test must precede the load: a failed load answers true, so an absent page would
    // otherwise count as holding resources.
    if (!QFileInfo(path).isFile())
        return false;
    grid::GridModel sheet;
    if (!grid::GridFile::load(path, sheet))
        return true;
    return sheetHasResources(sheet);
}

// The saved materials page lists at least one material (a row with its material's ID).
bool savedPageListsMaterials(const QString& folder)
{
    grid::GridModel page;
    // An unreadable materials page proves nothing, so the caller goes on to scan the sheets.
    if (!grid::GridFile::load(QDir(folder).filePath(UnitWorkFiles::CJ), page))
        return false;
    for (int r = CJGridColumns::FirstDataRow; r < page.rows(); ++r)
        if (!page.text(r, CJGridColumns::MaterialId).trimmed().isEmpty())
            return true;
    return false;
}

}  // namespace

bool SheetsHaveResources(const grid::GridModel& subItems, const grid::GridModel* measures)
{
    return sheetHasResources(subItems) || (measures && sheetHasResources(*measures));
}

bool SavedAnalysisMissing(const QString& folder, bool normMode, AnalysisPart read)
{
    if (QFileInfo(QDir(folder).filePath(UnitWorkFiles::GCCJ)).isFile())
        return false;
    if (read == AnalysisPart::MaterialsPage && savedPageListsMaterials(folder))
        return false;
    return savedSheetHasResources(folder, UnitWorkFiles::FB)
           || (!normMode && savedSheetHasResources(folder, UnitWorkFiles::CS));
}

QString MissingAnalysisText(const QString& unitWork)
{
    return QStringLiteral("单位工程“%1”没有工料分析（GCCJ.mdb），其材料无法写出：请打开并保存该单位工程（或在其中进行工料分析）后再试。")
        .arg(unitWork);
}

}  // namespace editor
