#pragma once
#include <QString>
#include <array>
#include <functional>
#include <memory>

namespace grid {
class GridChangeWatch;
class GridModel;
}
namespace editor {
struct SheetContext;
}

// The whole-sheet work of the pricing engine on the sub-item sheet (grid 2) and the measure sheet
// (grid 3): recalculating a sheet with its closing marker rows and totals (TotalPrice), the
// subtotal, total and title rows (TotalXJ), the installation labour-share items (TotalRGZB), the
// installation scaffolding rate items (TotalJSJ) and the measure calculation table (CreatCSDE).
//
// It works on the window's pricing object (its row pricing, settings and totals) and on the
// sheets its owner hands it; the subtotal command and the measure mark come from the editor's
// sheet commands, with the window's sheet context. Messages go through ui::MsgBox.
namespace pricing {

class SheetPricing;
class ClosingRows;
class SheetSumsCache;

// The numbers of the two sheets.
inline constexpr int kSubItemSheet = 2;
inline constexpr int kMeasureSheet = 3;

// The failure suffix of the measure calculation table's box.
inline const QString kMeasureTableFaultTag = QStringLiteral("[CaleCSBForVesk]");

class SheetRecalc {
public:
    // sheet(2) and sheet(3) give the two sheets; context() the window's sheet context (pricing
    // mode, top item level, change flags, the batch flag of the subtotal commands).
    SheetRecalc(SheetPricing& pricing, std::function<grid::GridModel&(int gridIndex)> sheet,
                std::function<editor::SheetContext&()> context);
    ~SheetRecalc();
    SheetRecalc(const SheetRecalc&) = delete;
    SheetRecalc& operator=(const SheetRecalc&) = delete;

    // TotalPrice: recalculates sheet SendIndex (2 or 3). In bill mode a sheet whose last named row
    // is neither a total row nor its last row first gets its closing subtotal (and, through the
    // nested recalculation the subtotal command starts, its total); then every priced row is
    // priced, the labour-share items rewritten (main norm system 5), the sums taken, the marker
    // rows rewritten, and the sheet's SheetTotals (and for the sub-item sheet SpecialtyTotals)
    // stored. A failure while reading the sheet reaches the caller with the totals unchanged.
    void TotalPrice(int SendIndex);

    // The sums of sheet SendIndex (2 or 3) over its rows as they are priced, its closing marker
    // rows (bill mode), its marker rows and its SheetTotals (and SpecialtyTotals), as TotalPrice
    // leaves them, without pricing a row: rows are priced as they are edited, so this serves
    // whoever needs the totals of the sheet as the user sees it (a save). A sheet that has not
    // changed since its sums were last taken, for the same unit-work facts and amount pattern,
    // keeps them: nothing is read. A failure reaches the caller with the totals unchanged.
    void TotalSums(int SendIndex);

    // TotalXJ: brings the subtotal, total and title rows of sheet SendIndex up to date with the
    // amounts in its rows (norm mode first refreshes the unit prices of the explanation and
    // percentage rows of the blocks that changed). Outside a batch update of the sheet it reads
    // only the rows changed since its last run and keeps the sums of the others (ClosingRows).
    void TotalXJ(int SendIndex);

    // The closing rows follow every change of a sheet they were brought up to date on: `told` is
    // called once after the first change heard since (so that the owner can bring them up to date
    // when the work under way is done), and SettleClosingRows brings every sheet with a change
    // heard up to date.
    void setClosingRowsChanged(std::function<void()> told);
    void SettleClosingRows();
    // Whether a change of the sheet was heard since its closing rows were last brought up to date.
    bool closingRowsPending(int SendIndex) const;
    // How many rows the last update of the sheet's closing rows read.
    size_t closingRowsRead(int SendIndex) const;

    // TotalRGZB: the labour-share item "说明-144" (SendKind 1) or "说明-173" (any other) under
    // every bill item that holds one, on the sub-item sheet, when the main norm system is 5. A
    // holder whose first row is not the item is passed over; the holders above it still get
    // theirs. A failure shows its description.
    void TotalRGZB(int SendKind);

    // TotalJSJ: the installation scaffolding rate items from table jsj, when the main norm system
    // is 5: SendKind 1 (norm mode) at the end of the sub-item sheet, any other (bill mode) under
    // the scaffolding bill item of the measure sheet, replacing the rows it wrote before. Rows the
    // user put under the scaffolding item stay. A jsj record whose slot is outside 1 to 20 is
    // reported and skipped before any row changes. Other failures reach the caller.
    void TotalJSJ(int SendKind);

    // CreatCSDE: the measure calculation table of the measure sheet, saved whole as the page CSDE
    // of the work folder. A failure shows its description followed by "[CaleCSBForVesk]" and
    // keeps the page as it was. True when the page was written.
    bool CreatCSDE(const QString& workFolder);

    // The table itself, built from a copy of the measure sheet (exposed for the tests).
    static void BuildMeasureTable(grid::GridModel& table, const QString& amountFormat);

private:
    enum class Closing { Recalculate, SumsOnly };
    void recalculate(int sheetIndex);
    void takeSums(int sheetIndex);
    void closingMarker(grid::GridModel& sheet, int sheetIndex, Closing closing);

    SheetPricing& m_pricing;
    std::function<grid::GridModel&(int)> m_sheet;
    std::function<editor::SheetContext&()> m_context;
    // The closing rows of the sub-item and the measure sheet, kept between runs.
    std::unique_ptr<ClosingRows> m_closing[2];
    // The shares the totals of each sheet are summed from, kept between runs.
    std::unique_ptr<SheetSumsCache> m_sums[2];
    // Each sheet since its sums were last taken, and what they were taken under.
    struct SumsTaken {
        std::unique_ptr<grid::GridChangeWatch> since;
        const grid::GridModel* sheet = nullptr;
        qint32 pricingMode = 0, dwKind = 0;
        long mainSystem = 0, billSpec = 0;
        QString amountFormat;
    };
    SumsTaken m_sumsTaken[2];
    bool sumsCurrent(int sheetIndex);
};

// The bases of the installation scaffolding items per jsj slot (1 to 20; 0 unused): the labour
// and the base-price labour of the installation norms of the sub-item sheet that feed the slot.
struct ScaffoldingBases {
    std::array<double, 21> labour;
    std::array<double, 21> baseLabour;
};
ScaffoldingBases ScaffoldingBasesOf(const grid::GridModel& items);

// A number as plain decimal text: at most 15 significant digits, no trailing zeros (1234.5, 4).
QString plainNumber(double value);

}  // namespace pricing
