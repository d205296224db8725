/*
 * Stands in for the editor behind the bulk dialogs by turning requests into formatted strings in
 * one list, without touching a sheet. Tests set the shared record and the failure switch first,
 * run a dialog against the editor, then compare the whole list, so the wording and order of the
 * strings are part of what they check. The pages are built over the same record that the dialogs
 * read, so a changed pricing mode is seen through both.
 */
#pragma once
#include <QObject>
#include <QStringList>
#include <stdexcept>

#include "editor/dialogs/BulkItemsEditor.h"
#include "editor/dialogs/FormworkLinks.h"
#include "editor/sheets/EditorGlobals.h"
#include "editor/sheets/UnitWorkPages.h"
#include "platform/db/Connection.h"
#include "storage/PrjWindowInfo.h"

// An editor for the explanation, over-height and sand-screening dialogs that records what they
// ask of it, over real pages.
namespace dlgtest {

class BulkRecordingEditor : public QObject, public editor::BulkItemsEditor {
public:
    // record is declared before m_pages and therefore already exists when the pages are built from
    // it.
    explicit BulkRecordingEditor(db::Connection& mainConn) : m_pages(record, mainConn) { record.PricingMode = 2; }

    bool isLoaded() const override { return true; }
    UnitWorkPages& pages() override { return m_pages; }
    PrjWindowInfo& slotRecord() override { return record; }

    void putExplanationItems(long scope, long code) override
    {
        calls << QStringLiteral("PutSMXS %1 %2").arg(scope).arg(code);
    }
    void clearExplanationItems(long scope, const QString& code) override
    {
        calls << QStringLiteral("ClearSMXS %1 %2").arg(scope).arg(code);
    }
    bool putOneExplanationItem(long code) override
    {
        calls << QStringLiteral("FillOneZC %1").arg(code);
        return true;
    }
    void putOverHeightNorms(long scope, const QString& code) override
    {
        // Copied during the call, because the dialog lowers the flag again before a test can look.
        undoSuspendedDuringPut = SuspendUndo;
        calls << QStringLiteral("PutJXDE %1 %2").arg(scope).arg(code);
        // Thrown after recording, so a failed put still appears in calls.
        if (failPut)
            throw std::runtime_error("norm system 3 missing");
    }
    void clearOverHeightNorms(long scope, const QString& code) override
    {
        calls << QStringLiteral("ClearJXDE %1 %2").arg(scope).arg(code);
    }
    bool insertNormRows(int gridIndex, const std::vector<editor::NormRowInsertion>& rows) override
    {
        for (const editor::NormRowInsertion& r : rows)
            calls << QStringLiteral("FillDeInfo %1 %2 %3 %4 %5").arg(gridIndex).arg(r.row).arg(r.code).arg(r.systemCode).arg(r.quantity);
        // Added once per call after the rows, even when there are none.
        calls << QStringLiteral("RefreshXH");
        return true;
    }

    bool applyFormworkLink(int gridIndex, const editor::FormworkPlan& plan) override
    {
        // A "-" marks a plan that doesn't re-enter the norm.
        calls << QStringLiteral("Formwork %1 %2 %3 %4 %5")
                     .arg(gridIndex)
                     .arg(plan.reenter ? plan.reenteredCode : QStringLiteral("-"))
                     .arg(plan.linkedCode)
                     .arg(plan.quantity)
                     .arg(plan.nameSuffix);
        return true;
    }

    PrjWindowInfo record;
    QStringList calls;
    bool failPut = false;
    bool undoSuspendedDuringPut = false;

private:
    UnitWorkPages m_pages;
};

}  // namespace dlgtest
