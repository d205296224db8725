/*
 * Lays a norm row and its resources out as a sheet, writes that sheet as a workbook, and keeps the
 * temporary materials list between its file and an editable grid. The sheet half holds no state:
 * buildConversionSheet fills a grid its caller owns, and writeConversionWorkbook takes a filled
 * grid with the norm code as file name. The list half runs in the order open, edits, save, and its
 * loaded and modified flags decide whether save touches the file. Failures are told to the user
 * here, so callers need only look at the result.
 */
#include "editor/iteminfo/ConversionSheet.h"

#include "editor/materials/InfoCJColumns.h"
#include "editor/materials/TempConversionFile.h"
#include "foundation/modFuction.h"
#include "platform/office/XlsxWriter.h"
#include "platform/ui/MessageBox.h"
#include "startup/AppFolders.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace iteminfo {

namespace {
namespace CJ = InfoCJColumns;

// Compares the cells as numbers, not as text: "1.5" and "1.50" count as equal, and the margin of
// 1e-9 absorbs rounding in the last digits.
bool differs(const QString& a, const QString& b)
{
    return std::fabs(modFuction::LeadingNumber(a) - modFuction::LeadingNumber(b)) > 1e-9;
}
}  // namespace

void buildConversionSheet(grid::GridModel& sheet, const ConversionSheetHead& head, const grid::GridModel& resources)
{
    // Row 0 takes the norm's headings, row 1 the norm itself and row 2 the resources' headings.
    // The resource lines are appended below, so the first one lands in row 3.
    sheet.clear();
    sheet.setCols(10);
    sheet.setRows(3);
    sheet.setFixedRows(0);
    sheet.setFixedCols(1);
    const int widths[10] = {200, 1000, 3000, 600, 900, 900, 900, 900, 0, 0};
    for (int c = 0; c < 10; ++c) {
        sheet.setColWidth(c, widths[c]);
        // A width of 0 doubles as the mark of a hidden column. Columns 8 and 9 are hidden this
        // way, and skipHiddenColumns later leaves them out of the workbook.
        sheet.setColHidden(c, widths[c] == 0);
        grid::Alignment a = grid::Alignment::RightCenter;
        if (c == 1 || c == 3)
            a = grid::Alignment::CenterCenter;
        else if (c == 2)
            a = grid::Alignment::LeftCenter;
        sheet.setColAlignment(c, a);
    }
    const QStringList top = {QString(), QStringLiteral("定额号"), QStringLiteral("定额名称"), QStringLiteral("单位"),
                             QStringLiteral("单  价"), QStringLiteral("人工费"), QStringLiteral("材料费"),
                             QStringLiteral("机械费")};
    const QStringList lines = {QString(), QStringLiteral("材机编码"), QStringLiteral("材机名称"), QStringLiteral("单位"),
                               QStringLiteral("定额量"), QStringLiteral("换算量"), QStringLiteral("单  价"),
                               QStringLiteral("合  价")};
    for (int c = 1; c < 8; ++c) {
        sheet.setText(0, c, top[c]);
        sheet.setText(2, c, lines[c]);
    }
    const QString amount = QStringLiteral("0.00");
    sheet.setText(1, 1, head.code);
    sheet.setText(1, 2, head.name);
    sheet.setText(1, 3, head.unit);
    sheet.setText(1, 4, modFuction::FormatNumber(head.price, amount));
    sheet.setText(1, 5, modFuction::FormatNumber(head.labour, amount));
    sheet.setText(1, 6, modFuction::FormatNumber(head.material, amount));
    sheet.setText(1, 7, modFuction::FormatNumber(head.machine, amount));
    sheet.setBold(grid::CellRange(0, 1, 0, 7), true);
    sheet.setBold(grid::CellRange(2, 1, 2, 7), true);

    const bool converted = head.code.contains(QLatin1Char('H'));
    const std::pair<int, int> copied[] = {{CJ::Code, 1},   {CJ::Name, 2},  {CJ::Unit, 3},  {CJ::NormQuantity, 4},
                                          {CJ::Quantity, 5}, {CJ::Price, 6}, {CJ::Amount, 7}};
    // Row 0 of the pane's grid holds its headings. For a code with "H", a resource with norm
    // quantity 2 and quantity 2.00 is passed over, while 2 against 2.5 gets a line.
    for (int r = 1; r < resources.rows(); ++r) {
        if (converted && !differs(resources.text(r, CJ::Quantity), resources.text(r, CJ::NormQuantity)))
            continue;
        const int at = sheet.rows();
        sheet.setRows(at + 1);
        for (const auto& [from, to] : copied)
            sheet.setText(at, to, resources.text(r, from));
    }
}

QString conversionWorkbookFolder()
{
    return QDir(modStart::AppFolders.AppPath).filePath(QStringLiteral("临时换算"));
}

bool isPortableFileName(const QString& name)
{
    // Two dots in a row are refused anywhere in the text, so "a..b" fails as well as "..".
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1String("..")))
        return false;
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        return false;
    for (const QChar ch : name) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            return false;
        if (QStringLiteral("\\/:*?\"<>|").contains(ch))
            return false;
    }
    return true;
}

WorkbookOutcome writeConversionWorkbook(const grid::GridModel& sheet, const QString& code, const QString& folder,
                                        QString* writtenPath)
{
    // Tested before the folder is touched, so a code that cannot name a file, such as "1-5/2",
    // leaves no new folder behind.
    if (!isPortableFileName(code)) {
        ui::Warning(kBadOutputNameText);
        return WorkbookOutcome::BadName;
    }
    const QFileInfo dir(folder);
    // mkpath cannot make a folder where a plain file of that name stands; testing for it
    // separately lets the message give the exact reason.
    if (dir.exists() && !dir.isDir()) {
        ui::Warning(kBadOutputNameText + QLatin1Char('\n') + QDir::toNativeSeparators(folder)
                    + QStringLiteral("\n同名的文件已存在，不能建立文件夹。"));
        return WorkbookOutcome::Failed;
    }
    if (!dir.exists() && !QDir().mkpath(folder)) {
        ui::Warning(kBadOutputNameText + QLatin1Char('\n') + QDir::toNativeSeparators(folder) + QStringLiteral("\n文件夹不能建立。"));
        return WorkbookOutcome::Failed;
    }
    const QString path = QDir(folder).filePath(code + QStringLiteral(".xlsx"));
    // A refusal returns before the writer runs, so the existing workbook stays as it was.
    if (QFileInfo::exists(path)
        && !ui::AskYesNo(QStringLiteral("文件“%1”已存在，是否替换？").arg(QDir::toNativeSeparators(path))))
        return WorkbookOutcome::Kept;
    office::GridSheetOptions options;
    options.skipHiddenColumns = true;
    options.sheetName = QStringLiteral("临时换算");
    const office::XlsxResult r = office::writeGridXlsx(path, sheet, options);
    if (!r) {
        ui::Warning(kBadOutputNameText + QLatin1Char('\n') + QDir::toNativeSeparators(path) + QLatin1Char('\n') + r.error);
        return WorkbookOutcome::Failed;
    }
    // Set on success only; after the other outcomes the caller's string is unchanged.
    if (writtenPath)
        *writtenPath = path;
    return WorkbookOutcome::Written;
}

void TempMaterialsList::open(const QString& workFolder)
{
    // The previous list is dropped before the file is looked at. Each early return below therefore
    // leaves a grid with just its heading row and m_loaded false, which makes save do nothing.
    m_path = materials::TempMaterialList::path(workFolder);
    m_loaded = false;
    m_modified = false;
    m_grid.clear();
    m_grid.setCols(CJ::Count);
    m_grid.setRows(1);
    m_grid.setFixedRows(1);
    m_grid.setFixedCols(0);
    if (!QFileInfo(m_path).isFile()) {
        ui::Warning(kNoTempMaterialsText);
        return;
    }
    QString error;
    grid::GridModel read;
    if (!materials::loadTempMaterialGrid(m_path, read, &error)) {
        ui::Warning(QStringLiteral("临时材机文件不能读取：\n") + QDir::toNativeSeparators(m_path) + QLatin1Char('\n') + error);
        return;
    }
    // The file's own headings must be copied before the display headings overwrite row 0 further
    // down; save puts them back.
    m_fileHeader.clear();
    for (int c = 0; c < read.cols(); ++c)
        m_fileHeader << read.text(0, c);
    // A grid read without rows gets no fixed row, as there cannot be more fixed rows than rows.
    read.setFixedRows(std::min(1, read.rows()));
    read.setFixedCols(0);
    m_grid = std::move(read);
    m_grid.setEditable(true);
    m_loaded = true;
    for (int c = 0; c < m_grid.cols(); ++c) {
        // Columns 0, 1, 2 and 4 are shown and the others get width 0. Hidden columns stay in the
        // grid, so save still writes their cells.
        const int w = c == 0 ? 500 : (c == 1 || c == 4) ? 800 : c == 2 ? 4000 : 0;
        m_grid.setColWidth(c, w);
        m_grid.setColHidden(c, w == 0);
    }
    m_grid.setText(0, 0, QStringLiteral("序号"));
    m_grid.setText(0, 1, QStringLiteral("材机编码"));
    m_grid.setText(0, 2, QStringLiteral("材机名称"));
    m_grid.setText(0, 4, QStringLiteral("单位"));
}

bool TempMaterialsList::save()
{
    if (!m_loaded || !m_modified || !QFileInfo(m_path).isFile())
        return false;
    // The headings are restored in a copy, so the grid on screen keeps its display headings after
    // saving.
    grid::GridModel out(m_grid);
    for (int c = 0; c < out.cols() && c < m_fileHeader.size(); ++c)
        out.setText(0, c, m_fileHeader.at(c));
    QString error;
    if (!materials::saveTempMaterialGrid(out, m_path, &error)) {
        ui::Warning(QStringLiteral("临时材机文件不能写入：\n") + QDir::toNativeSeparators(m_path) + QLatin1Char('\n') + error);
        return false;
    }
    // Cleared only after a successful write: after a failed one the changes still count as
    // unsaved, and the next save tries again.
    m_modified = false;
    return true;
}

}  // namespace iteminfo
