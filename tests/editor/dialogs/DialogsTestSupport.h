/*
 * Records the requests of the small dialogs as strings in one list, in the order they arrive,
 * while reads are answered from plain members and real pages. The constructor gives the pages the
 * least shape needed to work on, and tests then fill in cells, the record and the shown tab before
 * running a dialog. Nothing is repriced, saved or rescaled here.
 */
#pragma once
#include <QObject>
#include <QStringList>

#include "common/RefData.h"
#include "editor/dialogs/AuxDialogsEditor.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "storage/PrjWindowInfo.h"

// An editor for the small dialogs that records what they ask of it, over real pages.
namespace dlgtest {

class RecordingEditor : public QObject, public editor::AuxDialogsEditor {
public:
    explicit RecordingEditor(db::Connection& mainConn) : m_pages(record, mainConn)
    {
        record.SlotState = 0;
        record.PricingMode = kBillPricing;
        // Both sheets start with just their fixed caption row; a test has to add rows before it
        // can place a norm.
        for (int index : {EditorGrid::SubItems, EditorGrid::Measures}) {
            grid::GridModel& g = m_pages.vsfEdit(index);
            g.setCols(SheetColumns::Count);
            g.setRows(1);
            g.setFixedRows(1);
        }
        grid::GridModel& info = m_pages.vsfEdit(EditorGrid::Info);
        info.setCols(8);
        info.setRows(33);
    }

    bool isLoaded() const override { return true; }
    UnitWorkPages& pages() override { return m_pages; }
    PrjWindowInfo& slotRecord() override { return record; }

    // Answers with the public member, so a test switches tabs by assigning to tab.
    int shownTab() const override { return tab; }
    void setUnitWorkRegion(const QString& code) override { calls << QStringLiteral("SetCoreInfo ") + code; }
    void rereadRegionPrices(int grid) override { calls << QStringLiteral("ChangeCorePrice %1").arg(grid); }
    void repriceSheet(int grid) override { calls << QStringLiteral("TotalPrice %1").arg(grid); }
    void retotalSheet(int grid) override { calls << QStringLiteral("TotalXJ %1").arg(grid); }
    void saveUnitWorkPages() override { calls << QStringLiteral("SaveAllFile"); }
    void showRegionCaptions() override { calls << QStringLiteral("captions"); }
    void markUnitWorkChanged() override { calls << QStringLiteral("changed"); }
    void refreshRateItems() override { calls << QStringLiteral("RefreshJSCS"); }
    void scaleQuantities(int scope, double coefficient) override
    {
        // QString::arg writes the number in short form, so 1.50 is recorded as "1.5".
        calls << QStringLiteral("MakeGclCoe %1 %2").arg(scope).arg(coefficient);
    }
    // Shares its first word with the other recorder's over-height clearing, but carries no scope.
    void deleteNormsByCode(const QString& code) override { calls << QStringLiteral("ClearJXDE ") + code; }

    PrjWindowInfo record;
    int tab = 1;
    QStringList calls;

private:
    UnitWorkPages m_pages;
};

}  // namespace dlgtest
