// A takeoff program's quantity file as the quantity import reads it: the grid loaded, laid out and
// its rows hidden for each tab and pricing mode, every row classified, the whole file checked, and
// the rows the check lets through written by the writer of the mode into two sheets of a target
// whose entry operations write nothing (first byte: the grid-file layout, as fuzz::gridFileBytes).
#include "FuzzSupport.h"

#include "editor/sheets/SheetColumns.h"
#include "imports/core/ImportTarget.h"
#include "imports/core/QuantityRows.h"
#include "imports/core/QuantityWriters.h"
#include "imports/core/SheetPreparation.h"
#include "platform/grid/GridModel.h"

namespace {

using namespace imports::quantity;

struct Sheets : imports::ImportTarget {
    explicit Sheets(qint32 mode) : mode(mode)
    {
        for (grid::GridModel* g : {&subItems, &measures}) {
            g->setCols(SheetColumns::Count);
            g->setRows(2);
            g->setFixedRows(1);
            g->setCurrentCell(1, SheetColumns::Code);
        }
    }
    qint32 pricingMode() const override { return mode; }
    long mainSystem() const override { return 1; }
    long specialty() const override { return 2; }
    int currentTab() const override { return tab; }
    void setTab(int t) override { tab = t; }
    grid::GridModel& sheet(int gridIndex) override { return gridIndex == 3 ? measures : subItems; }
    void fillOneBill(const QString&) override {}
    void fillDeInfo(const QString&, qint32, double) override {}
    void fillOneZC(qint32, int, double) override {}
    void afterEdit(int, int, int) override {}
    void renumber() override {}
    void fitNameColumn(int) override {}
    void markChanged() override {}

    qint32 mode;
    int tab = 1;
    grid::GridModel subItems, measures;
};

}  // namespace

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
