#include "ProjectManagerDriver.h"

#include "projects/frmNewTree.h"
#include "storage/PrjTreeColumns.h"

namespace ebidtest {

bool runTreeTool(const projects::ProjectManagerContext& context, const QString& rowName, const QString& key)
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
        tree->RunTreeTool(key);
        return true;
    }
    return false;
}

void closeProjectManager()
{
    frmNewTree::unloadInstance();
    frmNewTree::setContext({});
}

}  // namespace ebidtest
