// Loading and saving the pages of a unit work: the information file beside the working folder
// and the page files inside it.
#include "editor/sheets/UnitWorkPages.h"

#include "editor/sheets/InfoGrid.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"
#include "storage/SaveLog.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Run-time error numbers of file access, as the error boxes show them.
constexpr long kFileAccessError = 75;

// The system's button-shadow colour: names of a unit work outside the project tree.
const QColor kButtonShadow(160, 160, 160);

QString pagePath(const QString& folder, const QString& page)
{
    return folder + QLatin1Char('/') + page;
}

// The pages and the information file lie in the slot's working folder, a scratch copy of the
// unit work: what the user saves reaches the disk in the unit-work file they are packed into.
void savePage(const grid::GridModel& grid, const QString& path, const char* procedure)
{
    const grid::FileResult result = grid::GridFile::save(grid, path, grid::FileContent::Everything, grid::FileSync::Scratch);
    if (!result)
        throw AppError(kFileAccessError, QString::fromLatin1(procedure), result.error);
}

void loadPage(const QString& path, grid::GridModel& grid, const char* procedure)
{
    const grid::FileResult result = grid::GridFile::load(path, grid);
    if (!result)
        throw AppError(kFileAccessError, QString::fromLatin1(procedure), result.error);
}

// A page is there when a file of its name is; a folder of that name is not a page.
bool pageExists(const QString& path)
{
    return QFileInfo(path).isFile();
}

// The two lines a page adds to the save log once it is written.
void logPage(const QString& line, const QString& folder)
{
    storage::appendSaveLog(line);
    storage::appendSaveLog(QStringLiteral("Path:") + folder);
}

}  // namespace

void UnitWorkPages::NewUnitWork()
{
    applyPricingMode();
    SetColLayout();
    BuildInfoGrid(m_mainConn, vsfEdit(EditorGrid::Info));
    for (int index = EditorGrid::SubItems; index < EditorGrid::Count; ++index)
        InitEmptyPage(index);
}

void UnitWorkPages::SaveDWInfo()
{
    // The tag is taken over only once the information file is written: a failed save keeps
    // the tag of the last good one for the container header.
    savePage(vsfEdit(EditorGrid::Info), m_slot.InfoFilePath(), "SaveDWInfo");
    msFileTag = UnitWorkTag(vsfEdit(EditorGrid::Info));
    SaveLog = QStringLiteral("frmEdit_SaveDWInfo") + QStringLiteral("\r\n") + msFileTag + QStringLiteral("\r\n");
}

void UnitWorkPages::SaveDWFile(const QString& folder)
{
    savePage(vsfEdit(EditorGrid::Info), pagePath(folder, UnitWorkFiles::DWInfo), "SaveDWFile");
    logPage(QStringLiteral("DWInfo SUCCESS"), folder);

    savePage(vsfEdit(EditorGrid::SubItems), pagePath(folder, UnitWorkFiles::FB), "SaveDWFile");
    logPage(QStringLiteral("FB SUCCESS"), folder);

    const grid::GridModel& measures = vsfEdit(EditorGrid::Measures);
    const QString csPath = pagePath(folder, UnitWorkFiles::CS);
    if (measures.text(SheetColumns::FirstItemRow, SheetColumns::Name).isEmpty()) {
        // No measure item: the measure sheet has no page.
        if (QFileInfo(csPath).isFile() && !QFile::remove(csPath))
            throw AppError(kFileAccessError, QStringLiteral("SaveDWFile"),
                           QStringLiteral("无法删除文件“%1”。").arg(csPath));
    } else {
        savePage(measures, csPath, "SaveDWFile");
        logPage(QStringLiteral("CS SUCCESS"), folder);
    }

    const grid::GridModel& others = vsfEdit(EditorGrid::OtherItems);
    if (others.rows() > 1) {
        savePage(others, pagePath(folder, UnitWorkFiles::QT), "SaveDWFile");
        logPage(QStringLiteral("QT SUCCESS"), folder);
    }

    const grid::GridModel& materials = vsfEdit(EditorGrid::Materials);
    if (materials.rows() > 1) {
        savePage(materials, pagePath(folder, UnitWorkFiles::CJ), "SaveDWFile");
        logPage(QStringLiteral("CJ SUCCESS"), folder);
    }

    SaveFeePages(folder);
}

void UnitWorkPages::SaveFeePages(const QString& folder)
{
    if (!hasFeeSheet())
        return;
    const grid::GridModel& fees = vsfEdit(EditorGrid::Fees);
    const QString numbered = UnitWorkFiles::FYn(mlFYIndex);
    savePage(fees, pagePath(folder, UnitWorkFiles::FY), "SaveDWFile");
    savePage(fees, pagePath(folder, numbered), "SaveDWFile");
    logPage(QStringLiteral("FY AND ") + numbered + QStringLiteral(" SUCCESS"), folder);
}

bool UnitWorkPages::SaveAllFile()
{
    try {
        SaveDWInfo();
        SaveDWFile(m_slot.WorkFolder);
        return true;
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("SaveAllFile"));
        return false;
    }
}

void UnitWorkPages::LoadDWInfo()
{
    grid::GridModel& info = vsfEdit(EditorGrid::Info);
    loadPage(m_slot.InfoFilePath(), info, "LoadDWInfo");
    m_slot.NeedCollect = 0;

    // The name of the unit-work file wins over the name stored in the grid.
    info.setText(InfoRows::UnitWorkTitle, InfoColumns::Value, m_slot.UnitName);
    info.setText(InfoRows::UnitNameAgain, InfoColumns::Value, m_slot.UnitName);

    const auto inside = [&](const QString& root) {
        return !root.isEmpty() && m_slot.FileFolder.contains(root, Qt::CaseInsensitive);
    };
    const QColor names = inside(m_roots.bill) || inside(m_roots.norm) ? QColor(Qt::black) : kButtonShadow;
    info.setForeColor(grid::CellRange(InfoRows::ProjectName, InfoColumns::Value,
                                      InfoRows::SingleWorksName, InfoColumns::Value),
                      names);
    SetDWInfoRows();
}

void UnitWorkPages::SetDWInfoRows()
{
    grid::GridModel& info = vsfEdit(EditorGrid::Info);
    grid::GridModel::BatchUpdate batch(info);
    for (int row = 0; row < info.rows(); ++row) {
        if (row <= InfoRows::LastShown) {
            info.setRowHidden(row, false);
            if (info.outlineLevel(row) == 0)
                info.setBold(grid::CellRange(row, InfoColumns::ItemName), true);
        } else {
            info.setRowHidden(row, true);
        }
    }
    for (int col = 0; col < info.cols(); ++col)
        info.setColHidden(col, col > InfoColumns::Value);
    if (info.cols() > InfoColumns::ItemName) {
        info.setColWidth(InfoColumns::Outline, InfoColumns::OutlineWidth);
        info.setColWidth(InfoColumns::ItemName, InfoColumns::ItemNameWidth);
    }

    db::Recordset rs = m_mainConn.query(QStringLiteral("select * from DWinfo"));
    while (!rs.eof()) {
        const long long row = rs.integer(QStringLiteral("Code"));
        if (row >= 0 && row < info.rows())
            info.setRowHidden(static_cast<int>(row), rs.integer(QStringLiteral("Visible2")) == 0);
        rs.moveNext();
    }
}

bool UnitWorkPages::hasFeeSheet() const
{
    const grid::GridModel& fees = vsfEdit(EditorGrid::Fees);
    return fees.rows() > 1 && !fees.text(1, FeeColumns::Name).isEmpty();
}

void UnitWorkPages::LoadDWFile(const QString& folder)
{
    const auto loadOrEmpty = [&](const QString& page, int index) {
        const QString path = pagePath(folder, page);
        if (pageExists(path))
            loadPage(path, vsfEdit(index), "LoadDWFile");
        else
            InitEmptyPage(index);
    };
    loadOrEmpty(UnitWorkFiles::FB, EditorGrid::SubItems);
    loadOrEmpty(UnitWorkFiles::CS, EditorGrid::Measures);
    loadOrEmpty(UnitWorkFiles::QT, EditorGrid::OtherItems);
    loadOrEmpty(UnitWorkFiles::CJ, EditorGrid::Materials);
    if (vsfEdit(EditorGrid::Materials).colData(CJGridColumns::AnalysedLayoutCol).toString()
        == CJGridColumns::kOutOfDateLayoutKey)
        m_slot.NeedAnalyse = -1;

    // In norm mode the fee tab builds the fee sheet itself: a saved FY is not read.
    const QString fy = pagePath(folder, UnitWorkFiles::FY);
    if (!pageExists(fy))
        InitEmptyPage(EditorGrid::Fees);
    else if (!isNormMode())
        loadPage(fy, vsfEdit(EditorGrid::Fees), "LoadDWFile");
}

void UnitWorkPages::InitEmptyPage(int index)
{
    constexpr int kSheetRows = 50;
    constexpr int kOtherItemRows = 30;

    const auto reset = [&](int rows, int level) {
        grid::GridModel& grid = vsfEdit(index);
        grid::GridModel::BatchUpdate batch(grid);
        grid.setRows(1);
        grid.setRows(rows);
        for (int row = 1; row < rows; ++row) {
            grid.setNode(row, true);
            grid.setOutlineLevel(row, level);
        }
    };
    switch (index) {
    case EditorGrid::SubItems:
    case EditorGrid::Measures: reset(kSheetRows, miBaseLevel); break;
    case EditorGrid::OtherItems: reset(kOtherItemRows, 0); break;
    case EditorGrid::Materials:
    case EditorGrid::Fees: reset(1, 0); break;
    default: break;
    }
}

bool UnitWorkPages::isSortedView() const
{
    return vsfEdit(EditorGrid::SubItems).text(SheetColumns::HeaderRow, SheetColumns::SortedViewCol)
           == QLatin1String("1");
}

QString UnitWorkPages::sheetStatusText() const
{
    return isSortedView() ? QStringLiteral("状态: 2.排序文件") : QStringLiteral("状态: 1.原文件");
}
