#include "projects/ProjectManager.h"

#include "projects/frmNewTree.h"

namespace ProjectManager {

void SetContext(const projects::ProjectManagerContext& context) { frmNewTree::setContext(context); }

void Show(int tab) { frmNewTree::instance()->ShowModal(tab); }

void CreatGCLFile(const QString& commandLine) { frmNewTree::instance()->CreatGCLFile(commandLine); }

void Hide()
{
    if (frmNewTree* w = frmNewTree::loadedInstance())
        w->hide();
}

void Close()
{
    if (frmNewTree* w = frmNewTree::loadedInstance())
        w->Form_Unload();
}

void RefillTreeOfMode(qint32 pricingMode) { frmNewTree::instance()->RefillTreeOfMode(pricingMode); }

void Unload() { frmNewTree::unloadInstance(); }

}  // namespace ProjectManager
