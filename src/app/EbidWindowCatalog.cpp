/*
 * Connects the e-bid windows with the rest of the program in two steps: a catalog factory for each
 * window class, then a set of callbacks installed with ebid::setHooks. Through the callbacks the
 * e-bid code reaches the catalog, the project manager and the information grid. They capture
 * nothing and look up the catalog or the project manager when called, so registration itself
 * creates no window.
 */
#include "app/EbidWindowCatalog.h"

#include "app/WindowCatalog.h"
#include "ebid/bideval/frmEdit_GetPB.h"
#include "ebid/bideval/frmPBQDSD.h"
#include "ebid/common/EbidHooks.h"
#include "ebid/jinan/frmPBQD_JN.h"
#include "ebid/jinan/frmPBQD_JNGetZB.h"
#include "ebid/jinan/frmPBQD_JNHD.h"
#include "ebid/jinan/frmPBQD_JNinfo.h"
#include "ebid/rizhao/frmPBQDRZ.h"
#include "ebid/rizhao/frmPBQDRZ3.h"
#include "ebid/rizhao/frmPBQD_ZRGetZB.h"
#include "projects/frmNewTree.h"
#include "storage/PrjWindowInfo.h"
#include "storage/NewInfoGrid.h"

#include <QDir>

namespace app {

void registerEbidWindows()
{
    WindowCatalog::registerWindow(QStringLiteral("frmPBQDSD"), [] { return new frmPBQDSD; });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_GetPB"), [] { return new frmEdit_GetPB; });
    WindowCatalog::registerWindow(QStringLiteral("frmPBQD_JN"), [] { return new frmPBQD_JN; });
    WindowCatalog::registerWindow(QStringLiteral("frmPBQD_JNinfo"), [] { return new frmPBQD_JNinfo; });
    WindowCatalog::registerWindow(QStringLiteral("frmPBQD_JNHD"), [] { return new frmPBQD_JNHD; });
    WindowCatalog::registerWindow(QStringLiteral("frmPBQD_JNGetZB"), [] { return new frmPBQD_JNGetZB; });
    WindowCatalog::registerWindow(QStringLiteral("frmPBQDRZ3"), [] { return new frmPBQDRZ3; });
    WindowCatalog::registerWindow(QStringLiteral("frmPBQDRZ"), [] { return new frmPBQDRZ; });
    WindowCatalog::registerWindow(QStringLiteral("frmPBQD_ZRGetZB"), [] { return new frmPBQD_ZRGetZB; });

    // The e-bid windows open one another by class name through the catalog.
    ebid::Hooks hooks;
    hooks.hasWindow = [](const QString& name) { return WindowCatalog::has(name); };
    // The property map is passed on to the catalog with the name and owner, the way a caller hands
    // values to a window it knows only by name.
    hooks.showModal = [](const QString& name, QWidget* owner, const QVariantMap& properties) {
        return WindowCatalog::ShowModal(name, owner, properties);
    };
    hooks.showModeless = [](const QString& name, QWidget* owner, const QVariantMap& properties) {
        return WindowCatalog::Show(name, WindowCatalog::ShowMode::Modeless, owner, properties);
    };
    // The Jinan tender import makes its unit works through the project manager.
    hooks.newPrj = [](const QString& project, const QString& single, const QString& unit, const QString& identifier) -> QWidget* {
        frmNewTree* tree = frmNewTree::instance();
        tree->selectPricingMode(kBillPricing);
        tree->show();
        tree->NewPrj(project, single, unit, QString(), identifier);
        // The project manager is on screen only while the unit work is made; it is hidden again
        // even if it was visible before the call.
        if (tree->isVisible())
            tree->hide();
        // Slots count from 1, so zero or less yields nullptr, as a slot without an editor window
        // does.
        const int slot = tree->lastCreatedSlot();
        return slot > 0 ? EditWindows.find(slot) : nullptr;
    };
    hooks.unitWorkFile = [](const QString& project, const QString& single, const QString& unit) {
        // Project A, single B and unit C give root/A/B/C plus the extension of bill pricing.
        // cleanPath folds doubled separators, for instance after a root that ends in one. The path
        // is only composed; whether the file exists is not checked.
        const QString folder = QDir::cleanPath(frmNewTree::context().root(kBillPricing) + u'/' + project + u'/' + single);
        return folder + u'/' + unit + containerExtension(kBillPricing);
    };
    hooks.refreshNewInfoRow = [](grid::GridModel& info, int row) {
        // Refreshes one row of the caller's grid in place, from the sources the project manager
        // holds at that moment.
        modMDI::RefreshNewInfoRow(info, row, frmNewTree::instance()->infoSources());
    };
    hooks.refreshAll = [] { frmNewTree::instance()->RefreshAll(); };
    // Moves the set away, so a callback has to be assigned above this line to be installed.
    ebid::setHooks(std::move(hooks));
}

}  // namespace app
