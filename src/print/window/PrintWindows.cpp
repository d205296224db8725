/*
 * Connects the reports page's design and table-choosing hooks to one designer pane and one chooser
 * dialog supplied by the window source. The three handlers hold the same Shared state, which
 * remembers the page the pane is docked in. That record lets the pane leave one page before it
 * designs a report for another.
 */
#include "print/window/PrintWindows.h"

#include "print/window/frmPrint_BSet.h"
#include "print/window/frmPrint_DB.h"
#include "reports/PreviewInputs.h"
#include "reports/ReportsOwner.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace printwindow {

namespace {

struct Shared {
    WindowSource source;
    // The page the pane is docked in, while it is.
    reports::ReportsOwner* docked = nullptr;
    // Goes null by itself when the page is destroyed, while the raw pointer beside it would keep
    // its old value.
    QPointer<QObject> dockedAlive;
    bool dockedIsObject = false;

    // A destroyed page counts as no page. An owner that is not a QObject cannot be watched, so its
    // raw pointer is returned as it is.
    reports::ReportsOwner* dockedPage() const { return dockedIsObject && !dockedAlive ? nullptr : docked; }
    void dockIn(reports::ReportsOwner* page)
    {
        docked = page;
        dockedAlive = dynamic_cast<QObject*>(page);
        dockedIsObject = dockedAlive != nullptr;
    }
};

// The designer shows the report of a list row for the page that told it. Docked in another page,
// it leaves that page first: a page never shows the design of another page's report.
void design(Shared& shared, frmPrint_BSet& pane, reports::ReportsOwner& owner, int billSpec, int listRow)
{
    // The old page lets go of the pane before the pane gets its new owner and row. When the same
    // page asks again the pane stays docked.
    if (reports::ReportsOwner* other = shared.dockedPage(); other && other != &owner) {
        other->showDesigner(nullptr);
        shared.dockIn(nullptr);
    }
    pane.setOwner(&owner);
    pane.setGetQDType(billSpec);
    pane.setGetBFileRow(listRow);
}

}  // namespace

void installOutputHooks(WindowSource source)
{
    // The handlers outlive this function, so each holds a share of the state instead of a
    // reference to a local.
    auto shared = std::make_shared<Shared>();
    shared->source = std::move(source);
    if (!shared->source.runModal)
        shared->source.runModal = [](frmPrint_DB& dialog) { dialog.exec(); };
    reports::OutputHooks& hooks = reports::outputHooks();
    // This tells the pane what to design without showing it; the designer hook below does the
    // docking. A null pane is skipped.
    hooks.designReport = [shared](reports::ReportsOwner& owner, int billSpec, int listRow) {
        if (frmPrint_BSet* pane = shared->source.designer())
            design(*shared, *pane, owner, billSpec, listRow);
    };
    hooks.designer = [shared](reports::ReportsOwner& owner, const reports::OutputRequest& request) {
        frmPrint_BSet* pane = shared->source.designer();
        if (!pane)
            return;
        // Last told by another page: it designs this page's report now.
        if (pane->owner() != &owner && request.listRow >= 0)
            design(*shared, *pane, owner, request.billSpec, request.listRow);
        // Docking is recorded even when the pane was already told by this page, so a later request
        // from another page can find and release it.
        owner.showDesigner(pane);
        shared->dockIn(&owner);
    };
    hooks.chooseTables = [shared](reports::ReportsOwner& owner, int billSpec) {
        reports::MultiTableChoice choice;
        // Cancel is set up front, so a missing dialog or a failed load reads as a cancelled
        // choice.
        choice.state = QStringLiteral("Cancel");
        choice.printKind = QStringLiteral("D");
        frmPrint_DB* dialog = shared->source.chooser();
        if (!dialog)
            return choice;
        // The parent is set at each use, as the requesting page may sit in a different window from
        // the last one.
        if (auto* page = dynamic_cast<QWidget*>(&owner))
            dialog->setParent(page->window(), Qt::Dialog);
        dialog->setGetQDType(billSpec);
        if (dialog->load(owner)) {
            shared->source.runModal(*dialog);
            choice.state = dialog->GetFormState();
            choice.printKind = dialog->PrintKind();
            if (choice.state != QStringLiteral("Cancel")) {
                choice.codeArray = dialog->PrintCodeArray();
                for (const int n : reports::SplitReportList(choice.codeArray))
                    choice.reportNumbers << QString::number(n);
            }
        }
        // The choice has been read out by now, as the dialog must not be used once it is unloaded.
        // This also runs after a failed load.
        if (shared->source.unloadChooser)
            shared->source.unloadChooser(dialog);
        return choice;
    };
}

}  // namespace printwindow
