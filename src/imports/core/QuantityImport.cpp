/*
 * Runs a quantity import from the first checks to the painting of rows to review.
 * ImportQuantityFile loads the file and lays it out for the editor's tab, which hides the rows of
 * the other sheet, then hands it to PutQuantities. That picks the target tab, refuses the whole
 * file on an unknown norm-system number, and only then prepares the sheet and runs one of the two
 * writers inside runImportWrites. The writers take shown rows only, so the layout must come before
 * the write.
 */
#include "imports/core/QuantityImport.h"

#include "editor/sheets/SheetColumns.h"
#include "editor/window/frmEdit.h"
#include "imports/core/ImportRun.h"
#include "imports/core/ImportTarget.h"
#include "imports/core/QuantityRows.h"
#include "imports/core/QuantityWriters.h"
#include "imports/core/SheetPreparation.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

#include <QDir>

namespace imports {

bool ConcreteMarked = false;

namespace {

constexpr int kSubItemTab = 1;
constexpr int kMeasureTab = 2;

}  // namespace

PutOutcome PutQuantities(ImportTarget& target, const grid::GridModel& file, const PutOptions& options)
{
    const qint32 mode = target.pricingMode();
    const bool normMode = mode == 1;
    int tab = target.currentTab();
    // Norm mode fills the sub-items whatever tab is shown; bill mode follows the tab shown, which
    // must be 1 or 2.
    if (normMode)
        tab = kSubItemTab;
    else if (tab != kSubItemTab && tab != kMeasureTab)
        return PutOutcome::Nothing;

    // The whole file is checked before anything is written.
    if (const auto row = quantity::firstUnknownTakeoffSystem(file, mode)) {
        ui::MsgBox(QStringLiteral("工程量文件第%1行的定额库编号“%2”无法识别，未导入任何内容。\n%3")
                       .arg(*row)
                       .arg(quantity::takeoffNumberText(file, *row).trimmed(), QDir::toNativeSeparators(options.fileName)),
                   ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
        return PutOutcome::Refused;
    }
    if (!quantity::hasRowsToImport(file, mode))
        return PutOutcome::Nothing;

    // Sheets are numbered one above their tabs: tab 1 fills sheet 2, tab 2 fills sheet 3.
    const int sendIndex = tab + 1;
    // The entry operations write into the grid of the tab shown: that is the target sheet's.
    target.setTab(tab);
    // The tab is read back because, had the switch not taken, the entry operations would fill
    // another tab's grid.
    if (target.currentTab() != tab)
        return PutOutcome::Nothing;
    grid::GridModel& sheet = target.sheet(sendIndex);
    const SheetFill fill = options.askBeforeReplacing ? askOverwriteIfHoldsRows(sheet) : SheetFill::Replace;

    const int level = normMode ? SheetLevel::BaseNormMode : SheetLevel::BaseBillMode;
    const bool written = runImportWrites(target, ScopedImportRun::MainMaterials::Suppressed, [&] {
        prepareSheet(sheet, file.rows(), fill, level);
        const QuantityWriteResult result = normMode ? OutDEToMVPX(target, file) : OutToMVPX(target, file, sendIndex);
        // The mark is raised here but not cleared, so a measures import without ready-mix keeps
        // the one left by the sub-items.
        if (result.readyMix)
            ConcreteMarked = true;
        settleClosingRows(sheet, file.rows(), level);
        MarkReviewRows(sheet);
    });
    if (!written)
        return PutOutcome::Failed;
    return PutOutcome::Written;
}

bool ImportQuantityFile(QWidget* editor, const QString& path)
{
    auto* window = qobject_cast<frmEdit*>(editor);
    if (!window || !window->isLoaded())
        return false;
    grid::GridModel file;
    if (const QString error = quantity::LoadGclFile(path, file); !error.isEmpty()) {
        ui::MsgBox(error, ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
        return false;
    }
    // One first activation imports the sub-items, then the measures: the ready-mix mark of
    // either stands until the activation reads it.
    if (window->Tab() == kSubItemTab)
        ConcreteMarked = false;
    EditorImportTarget target(*window);
    quantity::FormatGclGrid(file, window->Tab(), target.pricingMode());
    PutOptions options;
    options.askBeforeReplacing = false;
    options.fileName = path;
    const PutOutcome outcome = PutQuantities(target, file, options);
    // Nothing counts as success, since a file may simply hold no rows for the tab being filled.
    return outcome == PutOutcome::Written || outcome == PutOutcome::Nothing;
}

}  // namespace imports
