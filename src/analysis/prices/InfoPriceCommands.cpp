/*
 * Carries out the user's commands on an information-price grid: importing price files, moving
 * inquiry prices, saving, exporting, typing into cells and looking up a station file. An import
 * runs from the file dialog through a check of the endings to a merge into a copy of the grid. The
 * source text is written into that copy before it replaces the grid, so prices and source change
 * together. A cancelled dialog or a refused file leaves the grid as it was.
 */
#include "analysis/prices/InfoPriceCommands.h"

#include "analysis/AnalysisOutput.h"
#include "analysis/prices/InfoPriceFiles.h"
#include "analysis/prices/InfoPriceGrid.h"
#include "analysis/prices/PriceCollectionWindows.h"
#include "foundation/CheckedNumber.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/office/GridToExcel.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "storage/StorageFolders.h"

#include <QApplication>
#include <QFileInfo>

namespace analysis::prices {

namespace {

const QString kImportFilter = QStringLiteral(
    "市站信息文件(*.sxxj)|*.sxxj|工程信息文件(*.gxxj)|*.gxxj|EXCEL文件(*.xls;*.xlsx)|*.xls;*.xlsx");
const QString kStationFilter = QStringLiteral("市站信息文件(*.sxxj)|*.sxxj");
const QString kProjectFilter = QStringLiteral("工程信息文件(*.gxxj)|*.gxxj");

void warn(const QString& text)
{
    ui::MsgBox(text, ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
}

// Qt keeps override cursors on a stack, so each one set needs exactly one restore. Tying the pair
// to a scope covers early returns, and the deleted copies rule out a second restore.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Gives back the path once the file is merged, or an empty text after telling why it was refused.
// An unknown ending is refused here too, since loadPriceFile fails for PriceFileKind::None.
QString importOne(grid::GridModel& g, const QString& path, double coefficient)
{
    const PriceFileKind kind = priceFileKindOf(path);
    grid::GridModel file;
    QString error;
    if (!loadPriceFile(path, kind, file, &error)) {
        warn(error);
        return {};
    }
    // Set only after the load, so that the refusal message above does not appear under a wait
    // cursor.
    WaitCursor wait;
    grid::GridModel merged = g;
    // Past the load, the other kinds are Project and Workbook. Both arrive in the grid's own
    // layout and share one merge, which takes no coefficient.
    if (kind == PriceFileKind::Station)
        mergeStationFile(merged, file, coefficient);
    else
        mergeProjectFile(merged, file);
    setSourceText(merged, path);
    g = std::move(merged);
    return path;
}

}  // namespace

QString priceFolder()
{
    return storage::AppPath() + QStringLiteral("/信息价");
}

QString sourceCaption(const QString& sourceText)
{
    return sourceText.isEmpty() ? QString() : QStringLiteral("[文件来源:]-") + sourceText;
}

QString importPriceFiles(grid::GridModel& g, double coefficient)
{
    const QStringList files = ui::getOpenFileNames(QStringLiteral("导入..."), priceFolder(), kImportFilter);
    if (files.isEmpty())
        return {};
    if (files.size() == 1)
        return importOne(g, files.first(), coefficient);
    // An average is taken over station files only, so every ending is checked before the first
    // file is read.
    for (const QString& f : files)
        if (priceFileKindOf(f) != PriceFileKind::Station) {
            warn(QStringLiteral("只有多个市站信息文件（*.sxxj）可以一起导入，取其信息价的平均值。"));
            return {};
        }
    grid::GridModel merged = g;
    QString error;
    {
        WaitCursor wait;
        if (!mergeStationFiles(merged, files, coefficient, &error)) {
            ui::MsgBox(error, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
            return {};
        }
    }
    QStringList names;
    for (const QString& f : files)
        names << QFileInfo(f).fileName();
    // The folder is named once, from the first file: a.sxxj and b.sxxj chosen in D:/p give "D:/p
    // a.sxxj b.sxxj".
    const QString source = QFileInfo(files.first()).absolutePath() + QLatin1Char(' ') + names.join(QLatin1Char(' '));
    setSourceText(merged, source);
    g = std::move(merged);
    return source;
}

void moveInquiryPricesAsked(grid::GridModel& g)
{
    if (g.rows() <= 1)
        return;
    if (ui::MsgBox(QStringLiteral("请确认市场询价列数值移动至信息价列?"), ui::Buttons::YesNo, ui::Icon::Question, ui::kProductTitle)
        != ui::Answer::Yes)
        return;
    moveInquiryToInfo(g);
}

void savePriceGridAs(const grid::GridModel& g)
{
    ui::SaveOptions options;
    options.defaultSuffix = QStringLiteral("gxxj");
    const QString path = ui::getSaveFileName(QStringLiteral("另存为..."), priceFolder(), kProjectFilter, options);
    if (path.isEmpty())
        return;
    QString error;
    if (!saveProjectFile(g, path, &error))
        warn(error);
}

// The Enter handler keeps a reference to `g`, so the model must live as long as the view's
// connections do.
void wirePriceGridEditing(grid::GridWidget* view, grid::GridModel& g, const std::function<void(int row, int col)>& afterEdit)
{
    namespace C = CJXXJGridColumns;
    QObject::connect(view, &grid::GridWidget::beforeEdit, view, [](grid::EditEvent* e) {
        e->cancel = e->row < C::FirstDataRow
                    || (e->col != C::InfoPrice && e->col != C::InquiryPrice && e->col != C::MarketPrice);
    });
    // An empty text passes, so a price can be cleared. Otherwise the first character must be a
    // digit, a point or a plus, which turns away "-5" and "abc" before the number is held against
    // 0 and kAmountLimit.
    QObject::connect(view, &grid::GridWidget::validateEdit, view, [](grid::EditEvent* e) {
        const QString text = e->text.trimmed();
        if (text.isEmpty())
            return;
        const QChar first = text.front();
        const bool number = first.isDigit() || first == u'.' || first == u'+';
        e->cancel = !number || !checked::typedNumberWithin(text, 0, checked::kAmountLimit);
    });
    QObject::connect(view, &grid::GridWidget::afterEdit, view, afterEdit);
    QObject::connect(view, &grid::GridWidget::keyDownEdit, view, [view, &g](grid::KeyDownEvent* e) {
        if (e->keyCode != 13 || e->row >= g.rows() - 1)
            return;
        const int row = e->row + 1;
        const int col = e->col;
        // The move is handed to afterEditTaken instead of being made inside the key event, where
        // the typed text is still in the editor. Row and column are copied out first, so the
        // callback does not depend on the event object.
        view->afterEditTaken([&g, row, col] { g.setCurrentCell(row, col); });
    });
}

// The work is done in the callback given to exportWorkbook, which supplies the target path. `busy`
// may be empty and is therefore tested before each call. In the page header, &P and &N are Excel's
// codes for the page number and the page count.
bool exportPriceGrid(const grid::GridModel& g, const QString& name, const std::function<void(bool busy)>& busy)
{
    office::GridToExcelSettings settings;
    settings.landscape = false;
    settings.pageBreaks = false;
    settings.alignment = false;
    settings.title = QStringLiteral("材料汇总表");
    settings.headerLeft = QStringLiteral("工程名称:") + name;
    settings.headerRight = QStringLiteral("第&P页共&N页");
    return analysis::exportWorkbook(settings.title, [&](const QString& target) {
        if (busy)
            busy(true);
        WaitCursor wait;
        const office::GridToExcelResult written = office::SaveToExcel(g, target, settings);
        if (busy)
            busy(false);
        return written;
    });
}

void showStationLookup(QWidget* owner)
{
    // Asked before the file dialog, so that the user does not choose a file that no window could
    // show.
    if (!windowThere(kLookupWindow) || !windowSeam().showModal)
        return;
    const QStringList files = ui::getOpenFileNames(QStringLiteral("查询..."), priceFolder(), kStationFilter);
    if (files.isEmpty())
        return;
    windowSeam().showModal(kLookupWindow, owner, {{QStringLiteral("GetPath"), files.first()}});
}

}  // namespace analysis::prices
