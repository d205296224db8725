// Opening a unit work from the project manager's Open tab after 刷新, for the round trips of the
// app's tests.
#include "projects/frmNewTree.h"
#include "storage/PrjTreeColumns.h"

bool openFromProjectTree(qint32 pricingMode, const QString& unitWorkName)
{
    frmNewTree* tree = frmNewTree::instance();
    tree->selectPricingMode(pricingMode);
    tree->selectTab(1);
    tree->RefreshAll();  // 刷新: the tree walked anew from the project folders
    for (int r = 1; r < tree->vsfOpen().rows(); ++r) {
        if (tree->vsfOpen().text(r, PrjTreeColumns::Name) != unitWorkName)
            continue;
        tree->vsfOpen().setCurrentCell(r, 0);
        tree->OpenSelectedNode();
        return true;
    }
    return false;
}
