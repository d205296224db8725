#include "app/EbidWindowCatalog.h"

#include "app/WindowCatalog.h"
#include "ebid/bideval/frmEdit_GetPB.h"
#include "ebid/bideval/frmPBQDSD.h"
#include "ebid/common/EbidHooks.h"
#include "ebid/jinan/frmPBQD_JN.h"
#include "ebid/jinan/frmPBQD_JNinfo.h"

namespace app {

void registerEbidWindows()
{
    WindowCatalog::registerWindow(QStringLiteral("frmPBQDSD"), [] { return new frmPBQDSD; });
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_GetPB"), [] { return new frmEdit_GetPB; });
    WindowCatalog::registerWindow(QStringLiteral("frmPBQD_JN"), [] { return new frmPBQD_JN; });
    WindowCatalog::registerWindow(QStringLiteral("frmPBQD_JNinfo"), [] { return new frmPBQD_JNinfo; });

    // The e-bid windows open one another by class name through the catalog.
    ebid::Hooks hooks;
    hooks.hasWindow = [](const QString& name) { return WindowCatalog::has(name); };
    hooks.showModal = [](const QString& name, QWidget* owner, const QVariantMap& properties) {
        return WindowCatalog::ShowModal(name, owner, properties);
    };
    hooks.showModeless = [](const QString& name, QWidget* owner, const QVariantMap& properties) {
        return WindowCatalog::Show(name, WindowCatalog::ShowMode::Modeless, owner, properties);
    };
    ebid::setHooks(std::move(hooks));
}

}  // namespace app
