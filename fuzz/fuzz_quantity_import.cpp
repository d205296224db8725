// A takeoff program's quantity file as the quantity import reads it: the grid loaded, laid out and
// its rows hidden for each tab and pricing mode, every row classified, the whole file checked, and
// the rows the check lets through written by the writer of the mode into two sheets of a target
// whose entry operations write nothing (first byte: the grid-file layout, as fuzz::gridFileBytes).
#include "FuzzImportTarget.h"
#include "FuzzSupport.h"

#include "imports/core/QuantityRows.h"
#include "imports/core/QuantityWriters.h"
#include "imports/core/SheetPreparation.h"
#include "platform/grid/GridModel.h"

using namespace imports::quantity;
using fuzz::Sheets;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::answerBoxes();
    const QString file = fuzz::writeInput(fuzz::scratch() + QStringLiteral("/input.bs"), fuzz::gridFileBytes(data, size));
    grid::GridModel loaded;
    if (!LoadGclFile(file, loaded).isEmpty())
        return 0;
    // Keep each run short: the writers walk every row.
    if (loaded.rows() > 2000)
        return 0;
    for (qint32 mode : {1, 2})
        for (int tab : {1, 2}) {
            grid::GridModel g = loaded;
            FormatGclGrid(g, tab, mode);
            for (int r = 0; r < g.rows(); ++r) {
                (void)classify(g, r, mode);
                (void)lookupCode(g.text(r, kCodeCol));
                (void)takeoffSystem(takeoffNumberText(g, r));
            }
            if (firstUnknownTakeoffSystem(g, mode) || !hasRowsToImport(g, mode))
                continue;
            Sheets target(mode);
            const int sendIndex = mode == 1 ? 2 : tab + 1;
            target.setTab(sendIndex - 1);
            imports::prepareSheet(target.sheet(sendIndex), g.rows(), imports::SheetFill::Replace,
                                  mode == 1 ? SheetLevel::BaseNormMode : SheetLevel::BaseBillMode);
            if (mode == 1)
                (void)imports::OutDEToMVPX(target, g);
            else
                (void)imports::OutToMVPX(target, g, sendIndex);
            imports::MarkReviewRows(target.sheet(sendIndex));
        }
    return 0;
}
