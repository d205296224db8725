#pragma once
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

// The windows of other subsystems that the main window's commands show, by class name
// ("frmManagerBill", "frmEdit_JX", ...). A subsystem's window becomes reachable when it is
// registered here with a factory; a command whose window is not registered is disabled.
//
// Every window has one default instance, as the commands expect: showing a window that is
// loaded brings it forward instead of loading it anew. Modal windows are made for each showing
// and unloaded when they close.
namespace app::WindowCatalog {

using Factory = std::function<QWidget*()>;

void registerWindow(const QString& name, Factory factory);
void unregisterWindow(const QString& name);
bool has(const QString& name);
QStringList names();

// The default instance, or nullptr when it is not loaded.
QWidget* loaded(const QString& name);
// The default instance, made (loaded, not shown) when needed. AppError when the window is not
// registered.
QWidget* load(const QString& name);
// Closes and deletes the default instance.
void unload(const QString& name);
// Unloads every default instance (the main window is closing).
void unloadAll();
// Forgets every registration and instance (tests).
void clear();

enum class ShowMode {
    Modal,            // owned by the main window, blocks until closed, then unloaded
    Modeless,         // owned by the main window, does not block
    ModelessNoOwner,  // a top-level window of its own, does not block
};

// Sets the properties (by name, as the window declares them) on the window and shows it.
// Returns the window (nullptr for a modal one, which is gone when this returns).
QWidget* Show(const QString& name, ShowMode mode, QWidget* owner, const QVariantMap& properties = {});
// Shows the window modally (as Show with ShowMode::Modal) and gives the dialog's result once it
// is closed (QDialog::Rejected for a window that is not a dialog).
int ShowModal(const QString& name, QWidget* owner, const QVariantMap& properties = {});

// The default instance with its properties set in the order given (a window that reads one
// property when another is written needs that order), over `owner`: a dialog is shown modally and
// unloaded when it closes; any other window is shown application-modal without blocking.
using OrderedProperties = std::vector<std::pair<const char*, QVariant>>;
void ShowModalInOrder(const QString& name, QWidget* owner, const OrderedProperties& properties);

}  // namespace app::WindowCatalog
