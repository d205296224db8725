/*
 * Turns an output request into a modal preview. The installed handler first writes the request
 * into the property object that frmPrint_Preview::properties() shares between uses, then builds a
 * dialog, gives it its owner and work values, loads it and hands it to runModal. The dialog lives
 * on the handler's stack, so runModal must not return while the preview is still in use.
 */
#include "print/window/PreviewHook.h"

#include "editor/window/ReportsTab.h"
#include "foundation/CheckedNumber.h"
#include "print/window/frmPrint_Preview.h"
#include "reports/PreviewInputs.h"
#include "reports/ReportsOwner.h"

namespace printwindow {

print::WorkValues workValuesOf(reports::ReportsOwner& owner)
{
    print::WorkValues v;
    v.pricingMode = owner.reportInputs().pricingMode;
    // An owner that is not a ReportsTab yields the pricing mode alone; the other values stay as
    // default constructed.
    const auto* page = dynamic_cast<const editor::ReportsTab*>(&owner);
    if (!page)
        return v;
    const reports::CoverSource info = page->workInfo();
    v.projectName = info.infoRow(3);
    v.singleWorksName = info.infoRow(4);
    v.unitWorkName = info.infoRow(5);
    v.workDate = info.infoRow(8);
    v.organisation = info.infoRow(10);
    v.preparedBy = info.infoRow(11);
    v.reviewer = info.infoRow(12);
    v.bidder = info.infoRow(20);
    v.representative = info.infoRow(21);
    return v;
}

void installPreviewHook(PreviewSource source)
{
    // The default goes in before the lambda below copies source, so the handler has a function to
    // call.
    if (!source.runModal)
        source.runModal = [](frmPrint_Preview& preview) {
            preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
            preview.exec();
        };
    reports::outputHooks().preview = [source](reports::ReportsOwner& owner, const reports::OutputRequest& r) {
        reports::PreviewInputs& in = frmPrint_Preview::properties();
        if (!r.printKind.isEmpty()) {
            // Several tables: the table code and page kind keep the values of the last use.
            QList<int> numbers;
            for (const QString& n : r.reportNumbers)
                numbers << checked::leadingIntegerOr<int>(n, 0);
            in.printKind = r.printKind;
            in.tableList = reports::JoinReportList(numbers);
            in.tableState = QStringLiteral("QT");
        } else {
            // An empty list gives an empty number here instead of an out-of-range access.
            const QString number = r.reportNumbers.value(0);
            in.pageKind = r.pageKind ? r.pageKind(number) : 0;
            in.setTableCode(number);
            in.tableList.clear();
            in.tableState = r.pageMode;
        }
        in.qdKind = r.billSpec;
        auto* page = dynamic_cast<QWidget*>(&owner);
        frmPrint_Preview preview(page ? page->window() : nullptr);
        preview.setOwner(&owner);
        preview.setWorkValues(workValuesOf(owner));
        preview.load();
        source.runModal(preview);
    };
}

}  // namespace printwindow
