#include "ProjectManagerDriver.h"

#include "common/RefData.h"
#include "foundation/AdoConnectionClass.h"
#include "projects/frmNewTree.h"
#include "storage/PrjTreeColumns.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>

namespace ebidtest {

namespace {

bool runOnTreeRow(const projects::ProjectManagerContext& context, const QString& rowName,
                  const std::function<void(frmNewTree&)>& action)
{
    frmNewTree::setContext(context);
    frmNewTree* tree = frmNewTree::instance();
    tree->show();
    tree->selectTab(1);
    tree->ExpandNodes();
    tree->ExpandNodes();
    for (int r = 1; r < tree->vsfOpen().rows(); ++r) {
        if (tree->vsfOpen().text(r, PrjTreeColumns::Name) != rowName)
            continue;
        tree->vsfOpen().setCurrentCell(r, 0);
        action(*tree);
        return true;
    }
    return false;
}

}  // namespace

bool runTreeTool(const projects::ProjectManagerContext& context, const QString& rowName, const QString& key)
{
    return runOnTreeRow(context, rowName, [&key](frmNewTree& tree) { tree.RunTreeTool(key); });
}

bool runLauncher(const projects::ProjectManagerContext& context, const QString& rowName, const QString& launcher)
{
    return runOnTreeRow(context, rowName, [&launcher](frmNewTree& tree) {
        if (launcher == QLatin1String("ShowPBQD"))
            tree.ShowPBQD();
        else if (launcher == QLatin1String("ShowPBQDLW"))
            tree.ShowPBQDLW();
        else
            ADD_FAILURE() << "no launcher " << launcher.toStdString();
    });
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
    context.mainConn = &mainConn;
    context.setting = [](int id) { return id == 1 || id == 3 ? QStringLiteral("1") : QString(); };
    context.openPro = [](const QString&) { return 0; };
    context.hasWindow = [window](const QString& name) { return name == window; };
    context.showModal = [show](const QString&, const QVariantMap& properties) { show(properties); };
    QDir().mkpath(context.normRoot);
    return context;
}

void writeFolderMarker(const QString& folder, const QString& record)
{
    QDir().mkpath(folder);
    QFile f(folder + QStringLiteral("/MVPJ.tag"));
    if (f.open(QIODevice::WriteOnly))
        f.write(QStringEncoder("GB18030").encode(record));
}

void closeProjectManager()
{
    frmNewTree::unloadInstance();
    frmNewTree::setContext({});
}

}  // namespace ebidtest
