#pragma once
// The sheets of a unit work for the import targets: a sub-item and a measure sheet whose entry
// operations write nothing, so that the writers run over what a file holds without the editor.
#include "editor/sheets/SheetColumns.h"
#include "imports/core/ImportTarget.h"
#include "platform/grid/GridModel.h"

namespace fuzz {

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

}  // namespace fuzz
