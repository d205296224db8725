#pragma once
#include "editor/sheets/UnitWorkEditor.h"

class frmEdit;

// The unit work of an editor window as a part of the window that serves an area's interface in its
// place sees it: the window's pages and slot record, and whether it is loaded.
class PartUnitWork : public virtual editor::UnitWorkEditor {
public:
    explicit PartUnitWork(frmEdit& window) : m_unitWorkWindow(window) {}

    bool isLoaded() const override;
    UnitWorkPages& pages() override;
    PrjWindowInfo& slotRecord() override;

protected:
    ~PartUnitWork() = default;

private:
    frmEdit& m_unitWorkWindow;
};
