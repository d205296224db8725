/*
 * Answers the editor's questions about its surroundings from one process-wide Environment.
 * Accessors first try the function installed there; where none is installed they fall back to the
 * start-up layer's globals, a system default or an empty result. setEnvironment swaps the whole
 * set at once, so a caller that wants to change one member has to start from a copy of
 * environment().
 */
#include "editor/sheets/EditorEnvironment.h"

#include "foundation/AdoConnectionClass.h"
#include "platform/db/Connection.h"
#include "platform/system/Printers.h"
#include "platform/ui/CommandBars.h"
#include "startup/AppFolders.h"
#include "startup/NormBase.h"
#include "startup/SettingsTable.h"
#include "startup/StartupState.h"
#include "storage/BackupStore.h"
#include "storage/PrjWindowInfo.h"

#include <QEventLoop>
#include <QTimer>

namespace editor {
namespace {

Environment& current()
{
    // Made on the first call, so it is ready even when another file's static initialiser asks for
    // it.
    static Environment env;
    return env;
}

}  // namespace

void setEnvironment(Environment env)
{
    current() = std::move(env);
}

const Environment& environment()
{
    return current();
}

db::Connection& mainConnection()
{
    // Handed out only when an installed function returns nullptr, so that callers still get a
    // valid reference; with no function installed the start-up connection is used instead.
    static db::Connection closed;
    if (!current().mainConnection)
        return modStart::MainConn.Connection();
    db::Connection* conn = current().mainConnection();
    return conn ? *conn : closed;
}

long setting(int id)
{
    // An installed function has the last word: a 0 from it is returned as it is, without the
    // defaults below.
    if (current().setting)
        return current().setting(id);
    if (modStart::SettingsTable.has(id))
        return modStart::SettingsTable.Value(id);
    switch (id) {
    case kSettingAmountFormat: return 1;
    case kSettingQuantityDecimals: return 3;
    case kSettingBackupsKept: return storage::backupsKept();
    default: return 0;
    }
}

int normSystemPosition(long systemCode)
{
    if (current().normSystemPosition)
        return current().normSystemPosition(systemCode);
    return modMDI::GetSystemIndex(systemCode);
}

modStart::NormBaseRecord normSystem(int position)
{
    if (current().normSystem)
        return current().normSystem(position);
    return modStart::NormBaseInfo[position];
}

long normSystemTotalKind(int position)
{
    try {
        // Goes through normSystem, so an installed table counts here too, and its exception for a
        // bad position becomes 0.
        return normSystem(position).TotalKind;
    } catch (const std::exception&) {
        return 0;
    }
}

db::Connection* openNormSystem(int position)
{
    if (current().openNormSystem)
        return current().openNormSystem(position);
    // The address of a reference, hence not null; an installed function may still return nullptr.
    return &modStart::NormBaseConnections.Open(position).Connection();
}

ProjectRootFolders projectRoots()
{
    if (current().projectRoots)
        return current().projectRoots();
    return {modStart::ProjectRoots.Bill, modStart::ProjectRoots.Norm};
}

QString projectIndexFile(qint32 pricingMode)
{
    if (current().projectIndexFile)
        return current().projectIndexFile(pricingMode);
    return pricingMode == kNormPricing ? modStart::ProjectIndex.Norm : modStart::ProjectIndex.Bill;
}

QDateTime now()
{
    return current().now ? current().now() : QDateTime::currentDateTime();
}

void wait(int milliseconds)
{
    if (current().wait) {
        current().wait(milliseconds);
        return;
    }
    // The screen keeps painting meanwhile; the user's clicks and keys wait, so that nothing can
    // close the window under the caller.
    QEventLoop loop;
    // Has to be started before exec, which returns only after quit. Timers and queued events still
    // run inside the loop, so state read before wait() may have changed after it.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

QString defaultPrinter()
{
    return current().defaultPrinter ? current().defaultPrinter() : sys::defaultPrinterName();
}

ui::CommandBars* mainBars()
{
    // The QPointer turns null when the bars are destroyed, so callers have to expect nullptr late
    // in the program too.
    return current().mainBars.data();
}

bool hasWindow(const QString& className)
{
    return current().hasWindow && current().hasWindow(className);
}

QWidget* showWindow(const QString& className, bool modal, QWidget* owner, const QVariantMap& properties)
{
    // nullptr is also the answer after a modal window has closed, so it does not prove that
    // nothing was shown.
    return current().showWindow ? current().showWindow(className, modal, owner, properties) : nullptr;
}

QWidget* loadWindow(const QString& className)
{
    return current().loadWindow ? current().loadWindow(className) : nullptr;
}

QWidget* loadedWindow(const QString& className)
{
    return current().loadedWindow ? current().loadedWindow(className) : nullptr;
}

}  // namespace editor
