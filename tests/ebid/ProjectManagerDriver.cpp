/*
 * Runs the single frmNewTree window for tests. A caller builds a context over a program folder,
 * hands it over to be installed and used on a named row, and at the end unloads the window and
 * resets the context. That context is static state of the form, so it lasts from one call to the
 * next until it is cleared.
 */
#include "ProjectManagerDriver.h"

#include "common/RefData.h"
#include "foundation/AdoConnectionClass.h"
#include "projects/frmNewTree.h"
#include "storage/PrjTreeColumns.h"

#include <QDir>
#include <QFile>

namespace ebidtest {

bool runTreeTool(const projects::ProjectManagerContext& context, const QString& rowName, const QString& key)
{
    // The context goes in before the instance is fetched and shown.
    frmNewTree::setContext(context);
    frmNewTree* tree = frmNewTree::instance();
    tree->show();
    tree->selectTab(1);
    tree->ExpandNodes();
    tree->ExpandNodes();
    // Row 0 is skipped as the heading; the first row of that name wins.
    for (int r = 1; r < tree->vsfOpen().rows(); ++r) {
        if (tree->vsfOpen().text(r, PrjTreeColumns::Name) != rowName)
            continue;
        tree->vsfOpen().setCurrentCell(r, 0);
        tree->RunTreeTool(key);
        return true;
    }
    return false;
}

projects::ProjectManagerContext roadContext(const QString& home, AdoConnectionClass& mainConn, const QString& window,
                                            std::function<void(const QVariantMap& properties)> show)
{
    const auto at = [&home](const QString& rel) { return home + QLatin1Char('/') + rel; };
    QDir().mkpath(at(QStringLiteral("SysData")));
    for (const char* name : {"BillMain.mdb", "HJ.mdb"})
        QFile::copy(testdata::refdata(QStringLiteral("SysData/") + QLatin1String(name)),
                    at(QStringLiteral("SysData/") + QLatin1String(name)));
    mainConn.OpenAccess(at(QStringLiteral("SysData/BillMain.mdb")), QString());
    projects::ProjectManagerContext context;
    context.appPath = home;
    context.sysDataPath = at(QStringLiteral("SysData"));
    context.billRoot = at(QStringLiteral("清单文件"));
    context.normRoot = at(QStringLiteral("定额文件"));
    context.billIndex = at(QStringLiteral("SysData/QDOpen.Buff"));
    context.normIndex = at(QStringLiteral("SysData/DEOpen.Buff"));
    // Just the address is kept, so the connection must outlive the context.
    context.mainConn = &mainConn;
    context.setting = [](int id) { return id == 1 || id == 3 ? QStringLiteral("1") : QString(); };
    context.openPro = [](const QString&) { return 0; };
    // The window name and the callback are captured by value because the context outlives this
    // call.
    context.hasWindow = [window](const QString& name) { return name == window; };
    context.showModal = [show](const QString&, const QVariantMap& properties) { show(properties); };
    QDir().mkpath(context.normRoot);
    return context;
}

void closeProjectManager()
{
    frmNewTree::unloadInstance();
    frmNewTree::setContext({});
}

}  // namespace ebidtest
