/*
 * Runs the fee-file manager modally; the unit work's region, norm system, specialty and pricing
 * mode are handed over before it opens, and nothing is read back afterwards.
 */
#include "editor/window/FeeTabPart.h"

#include "editor/window/frmEdit.h"

#include "editor/fees/frmManageFY.h"
#include "storage/PrjWindowInfo.h"

void FeeTabPart::OpenFeeManager()
{
    if (!m_window.isLoaded())
        return;
    const PrjWindowInfo& record = m_window.slotRecord();
    frmManageFY manager(&m_window);
    manager.setDQCode(record.RegionCode);
    manager.setMainXH(m_window.mlMainSystemXH);
    manager.setZYValue(static_cast<qint32>(record.DWKind()));
    manager.setYSkind(static_cast<qint32>(record.PricingMode));
    manager.exec();
}
