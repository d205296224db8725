#pragma once
#include "editor/sheets/UnitWorkEditor.h"

class QWidget;

namespace lookup {

// What the windows of the materials tab's side tables (the brands and origins of the main
// materials, the price adjustment tables, the machine-shift components) ask of the editor window
// of their unit work beyond its pages and slot record. The window implements it; the windows find
// it through the slot of the window that was active when they loaded, or through the editor window
// that showed them.
class SideTablesEditor : public virtual editor::UnitWorkEditor {
public:
    // The other-items sheet was written into: its amounts and totals are computed again
    // (TotalQTPrice) and the unit work is marked changed.
    virtual void otherItemsChanged() = 0;
    // The machine-shift market prices made again from the page JXCLB (CreatJXDJ2); the window
    // tells what went wrong.
    virtual void CreatJXDJ2() = 0;
    // A page the unit work keeps was written: the unit work is marked changed.
    virtual void markUnitWorkChanged() = 0;

protected:
    ~SideTablesEditor() = default;
};

// The side-tables interface of the editor window active now; nullptr when none is loaded.
SideTablesEditor* ActiveSideTablesEditor();
// The interface of an editor window given as a widget (the one that showed a dialog).
SideTablesEditor* SideTablesEditorOf(QWidget* editorWindow);

}  // namespace lookup
