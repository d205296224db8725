#pragma once
#include <QString>

#include "projects/ProjectManagerContext.h"

// The project manager as start-up and the main window reach it, over the one shared frmNewTree
// window. Set the context once at start-up, before any of the others is called.
namespace ProjectManager {

void SetContext(const projects::ProjectManagerContext& context);

// Shows the window modally: tab 0 (miFNew), tab 1 (miFOpen) or -1, the tab it stands on
// (start-up without a file). Loads the window on first use.
void Show(int tab);
// A new unit work from a .BS or .YS quantity file, given as the command line gave it.
void CreatGCLFile(const QString& commandLine);
// An empty unit work for a converted older project (frmNewTree.CreatOldGCLFile, the window's first
// tab made current first): true when it was made and opened in an editor window.
bool CreatOldGCLFile(long SendType, long SendDEID, long SendJLDW, const QString& SendGCName, const QString& SendDXName,
                     const QString& SendDWName, const QString& sendCorecode);
// The file a new unit work of these names would be: under the mode's project root, the project
// and single works in the spelling they already have there, the mode's extension.
QString UnitWorkFile(qint32 pricingMode, const QString& project, const QString& singleWorks, const QString& unitWork);
// Hides the window when it is loaded (OpenPro once the file was found).
void Hide();
// The window's own close handling (the main window is closing): the tree is saved to the index
// file of the selected mode. Nothing when the window was never loaded.
void Close();
// The editor's refill after it stored a total that the mode's index lacked.
void RefillTreeOfMode(qint32 pricingMode);
// The same after the cost roll-up found no row for its unit work: the mode's index walked afresh
// from the project folders (the old file is replaced only by a complete new one), then, when the
// window is loaded, its open list refilled from it. Failures are told in a box.
void RebuildIndexOfMode(qint32 pricingMode);
// The cost roll-up wrote a unit work's row into a mode's index: the loaded window takes it over.
void UnitWorkRowWritten(qint32 pricingMode, const QString& unitWorkFile);
// Destroys the window at the program's end.
void Unload();

}  // namespace ProjectManager
