#pragma once
#include <QString>
#include <QVariantMap>

#include <functional>

class QWidget;
namespace grid {
class GridModel;
}

// What the e-bid windows need of the floors above them, filled at start-up: the windows of the
// catalog by class name (the e-bid windows open one another this way, so that each is live only
// once it is registered) and the project manager's operations (on the same floor as the e-bid
// exchange). An unset hook does nothing, and a command that needs it stays disabled.
namespace ebid {

struct Hooks {
    // Whether a window of that class is registered.
    std::function<bool(const QString& className)> hasWindow;
    // Sets the properties (by name, as the window declares them), shows the window modally over
    // the owner and returns the dialog's result once it is closed (QDialog::Rejected when it is
    // not a dialog).
    std::function<int(const QString& className, QWidget* owner, const QVariantMap& properties)> showModal;
    // The same, shown beside the owner without waiting; the window, or nullptr.
    std::function<QWidget*(const QString& className, QWidget* owner, const QVariantMap& properties)> showModeless;

    // ---- the project manager ----
    // NewPrj on the bill-mode tree: creates the unit work of these names with the Jinan
    // identifier in its information and opens it in an editor window; the window, or nullptr when
    // the project manager refused (it has told the user why).
    std::function<QWidget*(const QString& project, const QString& singleWorks, const QString& unitWork,
                           const QString& identifier)>
        newPrj;
    // The file a new bill-mode unit work of these names gets.
    std::function<QString(const QString& project, const QString& singleWorks, const QString& unitWork)> unitWorkFile;
    // RefreshNewInfoRow with the project manager's sources: the information rows that depend on
    // row 26 (specialty) or 27 (norm system).
    std::function<void(grid::GridModel& info, int row)> refreshNewInfoRow;
    // RefreshAll: the project tree walked anew.
    std::function<void()> refreshAll;
};

void setHooks(Hooks hooks);
const Hooks& hooks();

// Conveniences over the hooks: false, QDialog::Rejected and nullptr while unset.
bool hasWindow(const QString& className);
int showModal(const QString& className, QWidget* owner, const QVariantMap& properties = {});
QWidget* showModeless(const QString& className, QWidget* owner, const QVariantMap& properties = {});

}  // namespace ebid
