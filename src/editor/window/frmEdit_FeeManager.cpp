/*
 * Runs the fee manager as a modal dialog over a loaded unit work, setting its four input values
 * first because exec blocks until it closes.
 */
#include "editor/window/frmEdit.h"

#include "editor/fees/frmManageFY.h"
#include "storage/PrjWindowInfo.h"

void frmEdit::OpenFeeManager()
{
    if (!isLoaded())
        return;
    const PrjWindowInfo& record = slotRecord();
    frmManageFY manager(this);
    manager.setDQCode(record.RegionCode);
    manager.setMainXH(mlMainSystemXH);
    manager.setZYValue(static_cast<qint32>(record.DWKind()));
    manager.setYSkind(static_cast<qint32>(record.PricingMode));
    manager.exec();
}
