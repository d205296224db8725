#include "storage/modMDI.h"

#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"
#include "storage/StandInEditorWindow.h"
#include "storage/StorageFolders.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace modMDI {
namespace {

EditorFactory g_factory;
QPointer<QMdiArea> g_host;
std::function<void(QWidget*)> g_bandHook;

// The largest slot number: slots are 16-bit numbers.
constexpr int kMaxSlots = 32767;

int firstFreeSlot()
{
    for (int slot = 1; slot <= PrjWindows.count(); ++slot)
        if (!PrjWindows[slot].inUse())
            return slot;
    return 0;
}

}  // namespace

void setEditorFactory(EditorFactory factory)
{
    g_factory = std::move(factory);
}

void setEditorHost(QMdiArea* area)
{
    g_host = area;
}

QMdiArea* editorHost()
{
    return g_host;
}

void setWindowBandHook(std::function<void(QWidget*)> hook)
{
    g_bandHook = std::move(hook);
}

QWidget* makeEditorWindow(int slot)
{
    QWidget* window = g_factory ? g_factory(slot) : new StandInEditorWindow(slot);
    window->setProperty(kTagProperty, QString::number(slot));
    return window;
}

int slotOfWindow(const QWidget* window)
{
    if (!window)
        return 0;
    return checked::leadingInteger<int>(window->property(kTagProperty).toString()).value_or(0);
}

int activeEditorSlot()
{
    if (!g_host)
        return 0;
    QMdiSubWindow* active = g_host->activeSubWindow();
    return active ? slotOfWindow(active->widget()) : 0;
}

void ClearCurPrjInfo()
{
    CurPrjInfo = PrjWindowInfo();
    CurPrjInfo.Date = QDateTime::currentDateTime();
    CurPrjInfo.SlotState = -1;
}

void ClearPrjWindowInfo(int index)
{
    if (index < 1 || index > PrjWindows.count() || PrjWindows[index].inUse())
        return;
    PrjWindows[index] = PrjWindowInfo();
}

int GetNextFreeIndex()
{
    try {
        if (!PrjWindows.exists())
            return 1;
        const int free = firstFreeSlot();
        return free > 0 ? free : PrjWindows.count() + 1;
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::None, QStringLiteral("GetNextFreeIndex"));
        return 0;
    }
}

void ResetSlotFolder(int slot, QWidget* owner)
{
    if (storage::PrjPath().isEmpty())
        return;
    const QString folder = storage::PrjPath() + QLatin1Char('/') + QString::number(slot);
    DeleteFileOrFolder(kFolderKind, folder, owner);
    MakeFolders(folder);
}

void OpenEditWindow()
{
    int slot = firstFreeSlot();
    if (slot == 0) {
        if (PrjWindows.count() >= kMaxSlots)
            return;
        slot = PrjWindows.grow();
        EditWindows.grow();
    }
    PrjWindowInfo& record = PrjWindows[slot];
    record = CurPrjInfo;
    record.FileFolder = QDir::cleanPath(record.FileFolder);  // kept without a trailing separator
    record.SlotState = 0;
    record.SaveOnClose = 0;
    record.SlotFolder = storage::PrjPath() + QLatin1Char('/') + QString::number(slot);
    record.WorkFolder = record.SlotFolder + QLatin1Char('/') + record.UnitName;
    record.UndoFolder = record.WorkFolder + QStringLiteral("/Undo");
    try {
        MakeFolders(record.UndoFolder);
    } catch (...) {
        // The slot is not taken when its folders cannot be made.
        record = PrjWindowInfo();
        throw;
    }

    QWidget* window = makeEditorWindow(slot);
    EditWindows.set(slot, window);
    if (g_host) {
        // A window that asks to open maximised (the editor does) fills the main window.
        const bool maximised = window->windowState().testFlag(Qt::WindowMaximized);
        QMdiSubWindow* sub = g_host->addSubWindow(window);
        if (maximised)
            sub->showMaximized();
        else
            sub->show();
        g_host->setActiveSubWindow(sub);
        // The new editor takes the keyboard: the main window becomes the active window again
        // once the dialog that asked for the unit work (the project manager) has gone, so the
        // keys go to the editor without a click.
        QWidget* main = g_host->window();
        if (main->isVisible() && !main->isActiveWindow() && !QApplication::activeModalWidget())
            main->activateWindow();
    } else {
        window->show();
    }
    if (g_bandHook)
        g_bandHook(window);
}

void LoadPrjInfo(PrjWindowInfo& record, const grid::GridModel& grid)
{
    static const int kRows[] = {2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 15, 16, 17, 18, 20, 21, 22, 23,
                                25, 26, 27, 28, 29, 30, 31, 32};
    for (int row : kRows)
        record.InfoText[row] = grid.text(row, 2);
    record.BuildingArea = modFuction::LeadingNumber(grid.text(9, 2));
    // A code that no 32-bit number holds comes from a damaged information file.
    const auto code = [&grid](int row, int col) {
        const QString text = grid.text(row, col);
        if (const std::optional<qint32> value = checked::leadingInteger<qint32>(text))
            return *value;
        throw AppError(6, QStringLiteral("LoadPrjInfo"),
                       QStringLiteral("工程信息已损坏：第%1行的代码“%2”超出范围。").arg(row).arg(text));
    };
    for (int row : {25, 26, 28, 29, 30, 31})
        record.InfoCode[row] = code(row, 3);
    record.InfoCode[27] = code(27, 6);
    record.RegionCode = grid.text(32, 3);
}

int ClosePrjWindow(const QString& filePath, int closeIt)
{
    if (QFileInfo(filePath).isDir())
        return -1;
    // One file, however its path is spelt: separators doubled or trailing, "." and ".." parts.
    const QString wanted = QDir::cleanPath(filePath);
    for (int slot = 1; slot <= PrjWindows.count(); ++slot) {
        const PrjWindowInfo& record = PrjWindows[slot];
        if (!record.inUse() || record.FilePath().compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        if (closeIt == -1) {
            if (QWidget* window = EditWindows.find(slot)) {
                QWidget* frame = window->parentWidget() ? window->parentWidget() : window;
                if (qobject_cast<QMdiSubWindow*>(frame))
                    frame->close();
                else
                    window->close();
            }
        }
        return slot;
    }
    return -1;
}

bool IsPrjOpen(const QString& filePath, bool closeIt)
{
    try {
        return ClosePrjWindow(filePath, closeIt ? -1 : 0) > 0;
    } catch (...) {
        return false;
    }
}

void releaseSlot(int slot)
{
    if (slot < 1 || slot > PrjWindows.count())
        return;
    PrjWindows[slot].SlotState = -1;
    ClearPrjWindowInfo(slot);
    if (slot <= EditWindows.count())
        EditWindows.set(slot, nullptr);
}

}  // namespace modMDI
