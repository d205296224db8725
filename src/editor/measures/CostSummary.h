#pragma once
#include <QList>
#include <QString>
#include <array>
#include <optional>

#include "platform/grid/GridModel.h"

// The unit work's own cost summaries under the 2008 and 2013 bill standards: the measure summary
// (page CS_HZ), the cost summary (page FY_HZ) and the cost-summary list that the fee page carries
// in its caption row for the project summaries. Everything here works on grids and files only.
namespace measures {

// What the summaries read of the open unit work. The grids are the editor's as shown; a null
// grid counts as missing (every amount from it 0).
struct CostSummaryInput {
    const grid::GridModel* measures = nullptr;    // CS
    const grid::GridModel* subItems = nullptr;    // FB (column data 2: the bill standard)
    const grid::GridModel* otherItems = nullptr;  // QT
    const grid::GridModel* fees = nullptr;        // FY
    double subItemProvisional = 0;  // provisional total of the sub-item sheet
    double measureProvisional = 0;  // provisional total of the measure sheet
    int billSpec = 0;               // 0 2003, 1 2008, 2 2013
    long budgetKind = 0;            // 4: settlement
    QString amountFormat = QStringLiteral("0.00");
    // A save writes the fee grid as the fee page next: the page is not written here first.
    bool feePageSavedNext = false;
};

// The amounts gathered from the unit work's grids.
struct CostAmounts {
    double U = 0;  // unit-price measures: level-0 coded measure rows whose unit is not "项"
    double L = 0;  // lump-sum measures: those whose unit is "项"
    double F1 = 0, F2 = 0, F3 = 0;  // fee-page rows 1 to 3: sub-item, measure and other-item fees
    std::array<double, 6> Q{};      // other-items rows 1 to 6 (only when the page has more than 6 rows)
    double G = 0;                   // the last fee row naming "规费"
    double S = 0;                   // the last fee row naming "安全文明施工费" (and not "规费")
    double V = 0;                   // the tax row (taxRow)
    int R = 0;                      // its row; 0 when there is none
    double PF = 0, PC = 0;          // provisional totals of the sub-item and measure sheets
};

// A titled part of the sub-item sheet with the bill items below its title.
struct SheetSection {
    QString name;
    double amount = 0;
    double provisional = 0;
};

// Number text of an amount: the general number form, up to 15 significant digits, "0" for zero.
QString numberText(double value);

CostAmounts gatherCostAmounts(const CostSummaryInput& input);
// The row of a fee sheet (rows 1 on) that charges the tax (税金, value-added tax): the row whose
// fee code (column 8) is "SJ"; else the one named 税金 or 增值税 (blanks and a leading "其中"
// aside); else the last whose name holds 增值税 but neither 规费 nor 保障. The shipped sheets call
// it 税金, the platforms' sheets code it SJ. 0 when there is none.
int taxRow(const grid::GridModel& fees);
// The sections of the sub-item sheet in sheet order, top down.
QList<SheetSection> sheetSections(const grid::GridModel& subItems);
// CostSummaryList: nine values, each followed by a comma. Position 3 carries the safety fee
// (安全文明施工费), which the project and single-works summaries show beside the statutory fees.
QString costSummaryList(const CostAmounts& amounts);

// The pages as CreatCSHZ writes them.
grid::GridModel buildMeasureSummary(const CostAmounts& amounts, int billSpec, const QString& amountFormat);
grid::GridModel buildCostSummary(const CostAmounts& amounts, const QList<SheetSection>& sections,
                                 const grid::GridModel* fees, int billSpec, long budgetKind,
                                 const QString& amountFormat);

// Everything CreatCSHZ writes, built before anything is written.
struct CostSummaryPages {
    grid::GridModel measureSummary;          // CS_HZ
    grid::GridModel costSummary;             // FY_HZ
    std::optional<grid::GridModel> feePage;  // FY with its caption cells; none when it has only row 0
    QString list;                            // CostSummaryList
    QString statutoryFees;                   // G as number text, for cell (0, 9)
};

// The pages of a unit work under the 2008 or 2013 standard; nullopt under the 2003 one.
std::optional<CostSummaryPages> buildCostSummaryPages(const CostSummaryInput& input);

// The caption cells of the fee page: (0, 7) the list, (0, 8) "0", (0, 9) the statutory fees.
void writeFeeCaptionCells(grid::GridModel& fees, const QString& list, const QString& statutoryFees);

// CreatCSHZ: builds the three pages, then writes CS_HZ, FY_HZ and last the fee page FY into the
// working folder, each by a whole-file replace. The fee grid on screen takes its caption cells only
// once every page is written. A page that cannot be written throws AppError (source "CreatCSHZ")
// and leaves the pages after it, FY among them, as they were. Returns false under the 2003 standard
// (nothing written, the fee grid unchanged).
bool CreatCSHZ(const CostSummaryInput& input, grid::GridModel& feeGrid, const QString& workFolder);

}  // namespace measures
