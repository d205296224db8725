/*
 * Passes calls on to the window's other-items and materials parts, and sets the window's changed
 * mark only while it is loaded.
 */
#include "editor/window/SideTablesPart.h"

#include "editor/window/frmEdit.h"

#include "editor/window/MaterialsTabPart.h"
#include "editor/window/OtherItemsPart.h"

SideTablesPart::SideTablesPart(frmEdit& window) : PartUnitWork(window), m_window(window) {}

void SideTablesPart::otherItemsChanged()
{
    // While nothing is loaded, the notice is dropped whole: no retotal and no changed mark.
    if (!m_window.isLoaded())
        return;
    m_window.parts().otherItems().TotalQTPrice();
    m_window.markChanged();
}

void SideTablesPart::CreatJXDJ2()
{
    m_window.parts().materialsTab().CreatJXDJ2();
}

void SideTablesPart::markUnitWorkChanged()
{
    if (m_window.isLoaded())
        m_window.markChanged();
}
