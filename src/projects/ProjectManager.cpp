/*
 * Gives the rest of the program plain functions over the one frmNewTree window. Calls that need
 * the window go through instance(), while those that only concern a window already in use ask
 * loadedInstance() and do nothing when it returns null. UnitWorkFile and RebuildIndexOfMode also
 * work from the window class's context, so SetContext has to come first.
 */
#include "projects/ProjectManager.h"

#include "foundation/AppError.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "projects/PrjTreeGrid.h"
#include "projects/frmNewTree.h"
#include "storage/PrjWindowInfo.h"
#include "storage/UnitWorkNames.h"

#include <QDir>
#include <QTabWidget>

namespace ProjectManager {

void SetContext(const projects::ProjectManagerContext& context) { frmNewTree::setContext(context); }

void Show(int tab) { frmNewTree::instance()->ShowModal(tab); }

void CreatGCLFile(const QString& commandLine) { frmNewTree::instance()->CreatGCLFile(commandLine); }

bool CreatOldGCLFile(long SendType, long SendDEID, long SendJLDW, const QString& SendGCName, const QString& SendDXName,
                     const QString& SendDWName, const QString& sendCorecode)
{
    frmNewTree* w = frmNewTree::instance();
    w->selectTab(0);
    return w->CreatOldGCLFile(SendType, SendDEID, SendJLDW, SendGCName, SendDXName, SendDWName, sendCorecode);
}

QString UnitWorkFile(qint32 pricingMode, const QString& project, const QString& singleWorks, const QString& unitWork)
{
    const QString root = QDir::cleanPath(frmNewTree::context().root(pricingMode));
    return UnitWorkNames::ResolveUnderRoot(root, {project, singleWorks}) + QLatin1Char('/') + unitWork
        + containerExtension(pricingMode);
}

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

// Goes through instance(), unlike the refill in RebuildIndexOfMode, which leaves a window that is
// not loaded alone.
void RefillTreeOfMode(qint32 pricingMode) { frmNewTree::instance()->RefillTreeOfMode(pricingMode); }

void RebuildIndexOfMode(qint32 pricingMode)
{
    const projects::ProjectManagerContext& context = frmNewTree::context();
    const QString index = context.indexFile(pricingMode);
    if (index.isEmpty())
        return;
    try {
        // The walk fills a separate grid, so the window's own tree is untouched until the index is
        // written. If the walk throws, the refill is skipped and the window keeps the list it had;
        // an exception from the refill ends in the same box.
        grid::GridModel fresh;
        PrjTree::WalkTreeIntoIndex(fresh, context.root(pricingMode), index, pricingMode);
        if (frmNewTree* w = frmNewTree::loadedInstance())
            w->RefillTreeOfMode(pricingMode);
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning);
    }
}

void UnitWorkRowWritten(qint32 pricingMode, const QString& unitWorkFile)
{
    if (frmNewTree* w = frmNewTree::loadedInstance())
        w->UnitWorkRowWritten(pricingMode, unitWorkFile);
}

void Unload() { frmNewTree::unloadInstance(); }

}  // namespace ProjectManager
