#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "editor/materials/NormSystemCache.h"

// The resource analysis ("材机分析"): every priced row of a unit work's sub-item sheet (and, in
// bill mode, of its measures sheet) broken into the labour, material, machine and main-material
// quantities it consumes, written into the unit work's resource database GCCJ.mdb: table DMCJ
// (one record per contribution of a resource to a sheet row), table ZCB (main materials) and the
// summary CJHZ made from DMCJ. The materials tab, the analysis tables, the where-used look-up and
// the exchange writers read that database.
//
// The engine has no window. The analysis dialog takes the options from its boxes, runs it and
// shows the report; the editor's tab change and the market-price entry run it without asking.
namespace grid {
class GridModel;
}
class UnitWorkPages;

namespace materials {

// The options of the analysis, kept per unit work in the column data of the sub-item sheet
// (1 on, 0 off), so they are saved and loaded with the page.
struct AnalysisOptions {
    bool readyMixSecondAnalysis = false;  // slot 47 "商砼商浆二次分析": a ready-mix mix kept whole is also decomposed
    bool noAutoScaffolding = false;       // slot 49 "不自动计取安装脚手架": kept for the norm-mode fee step
    bool markedOnly = false;              // slot 50 "仅分析标记项": only marked rows are analysed
    bool machineSecondAnalysis = false;   // slot 51 "机械台班二次分析": machine shifts also decomposed
    bool compositeFee = false;            // slot 52 "不同定额综合取费": the window's composite-fee flag

    static AnalysisOptions fromSheet(const grid::GridModel& subItems);
    // Writes all five slots (1 or 0).
    void writeTo(grid::GridModel& subItems) const;
};

// What the analysis could not do, row by row, for the user to read once at the end.
enum class AnalysisIssueKind {
    UnknownNormSystem,        // the row's norm-system code is not in the norm-system table: the row is left out
    NormDatabaseUnavailable,  // the row's norm-system database cannot be opened: the row is left out
    MissingResource,          // a consumption line, mix or machine component, or composite line names a
                              // resource that D_CJ lacks: that resource is left out, the rest of the row is written
    MissingConversionFile,    // a converted norm row's <n>.hs is missing or unreadable: the row is left out
    ZeroMultiple,             // the code's multiple is 0 ("*" or "*0" at its end): every quantity of the row is 0
    CompositeCycle,           // a composite material that contains itself: the repeated one is not decomposed again
    RowError,                 // "第N行数据有误！": the rest of the row is left out
    RebarAdjustmentFailed,    // "钢筋调整有误!": the row is analysed with the quantity the sheet holds
    RebarNegativeNet,         // more steel deducted than the total: nothing written into the sheet
};

struct AnalysisIssue {
    AnalysisIssueKind kind = AnalysisIssueKind::RowError;
    int sheet = 0;  // 2 sub-item sheet, 3 measures
    int row = 0;
    QString reason;  // what went wrong, the same text for every row a problem affects
};

struct AnalysisReport {
    QList<AnalysisIssue> issues;  // in the order met

    bool isEmpty() const { return issues.isEmpty(); }
    // The issues of one kind.
    QList<AnalysisIssue> ofKind(AnalysisIssueKind kind) const;
    // One line per distinct problem, in the order first met, with the rows it affects
    // ("分部分项第3、7行：…"; "措施项目第2行：…").
    QStringList problems() const;
    // The whole report as one message text; empty when there is nothing to say.
    QString text() const;
};

// When the engine asks for the unit work to be re-totalled.
enum class RetotalStage {
    // Before the walk, so that the sheets hold current prices and amounts. Norm mode: the
    // norm-mode fee calculation (TotalDEFY with the composite-fee flag). Bill mode: TotalQTPrice,
    // TotalSBPrice, TotalPrice(2), TotalPrice(3).
    BeforeWalk,
    // After the rebar adjustment wrote net quantities into a sheet. Norm mode: TotalPrice(2) and
    // TotalDEFY. Bill mode: the bill steps of BeforeWalk.
    AfterRebarAdjustment,
};

struct AnalysisInputs {
    grid::GridModel* subItems = nullptr;  // the sub-item sheet (page FB)
    grid::GridModel* measures = nullptr;  // the measures sheet (page CS), walked in bill mode only
    qint32 pricingMode = 1;               // 1 norm mode, anything else bill mode
    long mainSystem = 0;                  // the unit work's main norm system (2: rebar adjustment)
    AnalysisOptions options;
    QString workFolder;                   // GCCJ.mdb and the conversion files <n>.hs
    QString resourceTemplate;             // UserData/GCCJ.mdb
    QString feeClassTemplate;             // UserData/qf, read in norm mode when it exists
    QString password;                     // the database password
    QString quantityFormat;               // display format of the rebar net quantity (setting 17)
    NormSystemAccess normSystems;
    // The re-total step of the unit work; unset does nothing. A failure before the walk ends the
    // run; one after the rebar adjustment is reported as "钢筋调整有误!".
    std::function<void(RetotalStage)> retotal;
    // The meter: the sheet (2 or 3), the row just done and the sheet's last row.
    std::function<void(int sheet, int row, int lastRow)> progress;
};

struct AnalysisResult {
    bool ok = false;  // GCCJ.mdb was rebuilt
    QString error;    // the failure's description when !ok (already shown)
    AnalysisReport report;
};

// Runs the analysis: writes the options into the sub-item sheet, re-totals, builds the new
// database beside the old one, walks the sheets, makes CJHZ and puts the new database in place.
//
// Rows that cannot be analysed are left out and listed in the report; a row that fails with an
// unexpected error also shows "第N行数据有误！" (caption "墨凡套价") and the walk goes on. A failure
// of the run itself (missing template, a database that cannot be written, a failing re-total,
// a rebar table that cannot be read, a failing summary) shows its description in the standard
// error box and ends the run: the unit work's previous GCCJ.mdb stays as it was.
AnalysisResult RunResourceAnalysis(const AnalysisInputs& inputs);

// The inputs for an open unit work: its two sheets, the slot's pricing mode, main norm system
// and working folder, the options kept in its sub-item sheet, the program's templates, password,
// quantity format and norm systems. The re-total step is the caller's.
AnalysisInputs analysisInputsFor(UnitWorkPages& pages);

// The run of the analysis dialog for an open unit work, with the window record's flags: the
// modified flag is set first, the composite-fee flag takes the option, and a run that rebuilt
// the database clears the analysis and price-entry flags (a failed one leaves them set, so the
// next entry runs the analysis again).
AnalysisResult AnalyseUnitWork(UnitWorkPages& pages, const AnalysisOptions& options,
                               std::function<void(RetotalStage)> retotal);

}  // namespace materials
