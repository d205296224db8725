#pragma once
#include <QList>
#include <QString>

namespace ui {
struct BandDef;
}

// The bands and tools of the main window's command bars (ABMain).
namespace app {

// Menu bar, tool bar barMain, the popups (popFile, popEdit, popTH, "Popmenu", popCreatBB and the
// other menus), the docked bands barLeft (child bands barBill, barDE, barZC), barBottom and
// "FindDE", the window band ChildForm and the status band barStatus.
QList<ui::BandDef> MainBandDefinitions();

// The number of recent-file tools (miFMru1 ...) declared in popFile.
inline constexpr int kRecentFileTools = 4;
// Keys of the window band's buttons: this plus the editor window's slot.
inline constexpr int kChildFormKeyBase = 20000;

}  // namespace app
