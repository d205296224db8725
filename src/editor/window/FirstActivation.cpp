/*
 * Brings a quantity file into a new unit work and puts subtotals into a sheet. LoadInProInfo
 * drives the import through the caller's steps, and its order matters because the import fills the
 * sheet of the tab shown: each tab is set before its import. InputAllXJ works on the grid itself,
 * moving the current cell to each place where InputXJ is to work.
 */
#include "editor/window/FirstActivation.h"

#include "editor/commands/MarkerRows.h"
#include "editor/commands/SheetContext.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

#include <QDir>
#include <QFileInfo>

namespace editor {

namespace {

constexpr int kSubItemTab = 1;
constexpr int kMeasureTab = 2;
constexpr long kLastSystemWithMarketPrices = 4;

// Empties msInProInfo when it goes out of scope, however the activation ends.
struct ClearOnExit {
    QString& text;
    ~ClearOnExit() { text.clear(); }
};

// Hides the cover frame again when the measure import ends, also by a failure.
struct CoverShown {
    const FirstActivationSteps& steps;
    explicit CoverShown(const FirstActivationSteps& s) : steps(s)
    {
        if (steps.showCover)
            steps.showCover(true);
    }
    ~CoverShown()
    {
        if (steps.showCover)
            steps.showCover(false);
    }
};

}  // namespace

void LoadInProInfo(QString& msInProInfo, bool& onceOnly, const FirstActivationSteps& steps)
{
    if (onceOnly)
        return;
    // Set before any step runs, so a nested call returns at once and a failed import is not tried
    // again.
    onceOnly = true;
    ClearOnExit clear{msInProInfo};
    if (msInProInfo.isEmpty())
        return;
    // With "1#D:/work/a.xml" the mark is at 1: the path is what follows it, and n is 1.
    const int hash = msInProInfo.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return;
    const QString path = msInProInfo.mid(hash + 1);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    const long n = checked::leadingIntegerOr<long>(msInProInfo.left(hash), 0);

    if (!steps.importQuantities) {
        // Without the import the unit work opens empty, and says so.
        if (steps.tell)
            steps.tell(kQuantitiesNotImported.arg(QDir::toNativeSeparators(path)));
        return;
    }

    const int remembered = steps.currentTab ? steps.currentTab() : 0;
    if (steps.setTab)
        steps.setTab(kSubItemTab);
    if (msInProInfo.contains(QStringLiteral("TC13")) && steps.use2013Standard)
        steps.use2013Standard();
    // A failed import returns with the sub-item tab still shown; the remembered tab is set only at
    // the very end.
    if (!steps.importQuantities(path))
        return;
    if (steps.InputAllXJ)
        steps.InputAllXJ(2);

    // The same file is read a second time, now into the measures. The cover goes down at the end
    // of this block, before the market-price dialog can open.
    if (n == 1) {
        if (steps.setTab)
            steps.setTab(kMeasureTab);
        CoverShown cover(steps);
        if (!steps.importQuantities(path))
            return;
        if (steps.FillCStovsf)
            steps.FillCStovsf(0);
    }

    // Asked after both imports, so it covers either sheet. Codes up to and including 4 pass; 5
    // does not.
    if (steps.readyMixEntered && steps.readyMixEntered() && steps.mainSystemCode < kLastSystemWithMarketPrices + 1) {
        if (steps.showMarketPrices)
            steps.showMarketPrices();
        return;  // the editor stays on the sheet the import filled
    }
    if (steps.setTab)
        steps.setTab(remembered);
}

void InputAllXJ(grid::GridModel& sheet, int gridIndex, SheetContext& ctx)
{
    struct BatchOn {
        SheetContext& ctx;
        explicit BatchOn(SheetContext& c) : ctx(c) { ctx.batchXJ = true; }
        ~BatchOn() { ctx.batchXJ = false; }
    } batch(ctx);

    // The added row gives the closing subtotal a place: if the last name stands in row 9, the last
    // row, the cell is set to the new row 10.
    sheet.insertRows(sheet.rows());
    const int appended = sheet.rows() - 1;
    sheet.setNode(appended, true);
    sheet.setOutlineLevel(appended, SheetLevel::Norm);

    int lastNamed = -1;
    for (int row = appended; row >= SheetColumns::FirstDataRow; --row)
        if (!sheet.text(row, SheetColumns::Name).trimmed().isEmpty()) {
            lastNamed = row;
            break;
        }
    if (lastNamed < 0)
        return;
    sheet.setCurrentCell(lastNamed + 1, SheetColumns::Code);
    InputXJ(sheet, gridIndex, ctx);
    // From the bottom up: the rows still to visit keep their numbers as subtotals go in.
    for (int row = lastNamed; row >= 2; --row) {
        // A blank kind is ruled out by its own test, so it never counts as a title, whatever
        // number it reads as.
        if (modFuction::LeadingNumber(sheet.text(row, SheetColumns::RowKind)) != static_cast<int>(SheetRowKind::Title)
            || sheet.text(row, SheetColumns::RowKind).trimmed().isEmpty())
            continue;
        sheet.setCurrentCell(row, SheetColumns::Code);
        InputXJ(sheet, gridIndex, ctx);
    }
    sheet.setCurrentCell(sheet.row(), sheet.cols() - 1);
    // Cleared by hand because the guard acts only on return, and the total below must run with the
    // batch over.
    ctx.batchXJ = false;
    if (ctx.TotalPrice)
        ctx.TotalPrice(gridIndex);
}

}  // namespace editor
