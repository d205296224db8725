/*
 * Drives the editor's after-edit handler, and the checks that run before a text goes in, over
 * grids held in memory with no window or norm library behind them. A test lays out rows in a
 * Harness, writes a text into a cell and calls the handler, then reads the cells, the record's
 * change marks, the hooks' lists and the messages told. The hooks record what they were asked and
 * calculate nothing, so repricing shows up as a row number and not as new amounts. The quantity
 * format and InteractiveEntry are globals shared by all the tests, which the harness puts back
 * when it ends. The range tests at the end call the validation step by itself first, and then the
 * handler with that step left out.
 */
#include "SheetTestSupport.h"

#include "editor/commands/CellEdit.h"
#include "editor/sheets/EditorGlobals.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/ui/RecordingResponder.h"

#include <QColor>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace sheettest;
namespace SC = SheetColumns;

namespace {

// A unit work's grids and the handler's context over them; hooks record what they were asked.
struct Harness {
    // The lambdas set here capture this, so a Harness has to stay where it was built: a copied one
    // would still write into the lists and grids of the first.
    explicit Harness(qint32 mode = kBillPricing, int display = UnitDisplay::NormUnits)
    {
        sheets[EditorGrid::SubItems] = emptySheet(8, mode == kNormPricing ? 1 : 0);
        sheets[EditorGrid::Measures] = emptySheet(4, 0);
        record.PricingMode = mode;
        // The array has seven slots so that the editor's grid numbers, 1 to 6, index it directly.
        // Slot 0 is not handed out, and a number outside that range gets null.
        ctx.grid = [this](int index) { return index >= 1 && index <= 6 ? &sheets[index] : nullptr; };
        ctx.record = &record;
        ctx.pricingMode = mode;
        ctx.unitDisplay = display;
        ctx.mainSystemCode = 5;
        ctx.mainSystemIndex = 1;
        ctx.setCurrentSystem = [this](long code, int index) { currentSystem = {code, index}; };
        // Reads the members when the handler asks, so a test may set noMainMaterials or noOffers
        // after the harness is built. Other setting ids answer 0, that is, not set.
        ctx.setting = [this](int id) { return id == editor::kSettingNoMainMaterials ? noMainMaterials : id == editor::kSettingNoOffers ? noOffers : 0L; };
        // The position is the code plus 10, so a row of system 3 is expected at 13 and cannot be
        // confused with the main system's pair 5 and 1.
        ctx.normSystemPosition = [](long code) { return int(code) + 10; };
        // Null stands for a norm system with no library to open. The failure test replaces this
        // lambda with one that throws.
        ctx.openNormSystem = [](int) -> db::Connection* { return nullptr; };
        hooks.TotalCurrentPrice = [this](grid::GridModel&, int row) { priced << row; };
        hooks.TotalXJ = [this](int index) { sums << index; };
        hooks.ModifyZC = [this](qint64 id, double w, int) { modified << qMakePair(id, w); };
        hooks.CallZCFromDSorHS = [this](qint64 id, double w, int) { inserted << qMakePair(id, w); };
        hooks.AfterNormQuantity = [this](const editor::NormQuantityEdit& e) { offers << e; };
        hooks.EditCode = [this](int index) { codeEditor << index; };
        hooks.CopyNameFromRow = [this](const QString& name, int) { copiedNames << name; };
        hooks.TotalQTPrice = [this] { ++otherTotals; };
        // Answers true, as for an item that was found and filled in; the handler takes its result
        // as success.
        hooks.FillUserQT = [this](long n) { storedItems << n; return true; };
        hooks.ChangeCJPrice = [this](int kind) { cjPrice << kind; };
        hooks.TotalCJXJ = [this] { ++cjTotals; };
        hooks.RefreshFY = [this] { ++feeRuns; };
        hooks.SetFeeBase = [this](int position, double v) { feeBases << qMakePair(position, v); };
        // Forward calculation (正算) is the starting state. It is written into the sub-items grid,
        // so it has to follow the creation of that sheet above.
        setForward(true);
    }
    ~Harness()
    {
        // Tests switch these two and may leave early through a failed ASSERT. Restoring them in
        // the destructor keeps an import run or a coarse quantity format from leaking into the
        // next test or the next case of a loop.
        InteractiveEntry = true;
        modFuction::QuantityFormat = QStringLiteral("0.00#");
    }
    grid::GridModel& fb() { return sheets[EditorGrid::SubItems]; }
    void setForward(bool forward)
    {
        // The direction is kept as data of the column, not in a cell: "1" is 正算, where the bill's
        // quantity moves its norms, and "2" is 反算, where the ratios follow instead.
        fb().setColData(FBSettings::CalculationTypeCol, forward ? QStringLiteral("1") : QStringLiteral("2"));
    }
    void edit(int index, int row, int col, const QString& text)
    {
        // The text has to be in the cell before the handler runs, because the handler reads it
        // from there. No validation comes between, so a text that typing would have refused still
        // reaches the handler this way.
        sheets[index].setText(row, col, text);
        editor::vsfEdit_AfterEdit(index, row, col, ctx, hooks);
    }
    void editFB(int row, int col, const QString& text) { edit(EditorGrid::SubItems, row, col, text); }

    std::array<grid::GridModel, 7> sheets;
    PrjWindowInfo record;
    // Open to change after construction: tests set textBefore or swap openNormSystem just before
    // an edit.
    editor::CellEditContext ctx;
    editor::CellEditHooks hooks;
    long noMainMaterials = 0;
    long noOffers = 0;
    // The pair -1, -1 means that no norm system was made current, which is how the zero-quantity
    // case shows that the handler stopped early.
    QPair<long, int> currentSystem{-1, -1};
    QList<int> priced, sums, codeEditor;
    QList<QPair<qint64, double>> modified, inserted;
    QList<editor::NormQuantityEdit> offers;
    QStringList copiedNames;
    int otherTotals = 0, cjTotals = 0, feeRuns = 0;
    QList<long> storedItems;
    QList<int> cjPrice;
    QList<QPair<int, double>> feeBases;
    ui::RecordingResponder boxes;
};

// A norm row at `row` (level 1) under bill row 1 (level 0).
void normUnderBill(Harness& h, int row, const QString& code, const QString& unit, const QString& kind = "1")
{
    // The braces give level, code, name and record id. The norm's id, 101, is the one the
    // main-material hooks are later expected to receive.
    putRow(h.fb(), 1, {0, "010101001001", "平整场地", "11"});
    putRow(h.fb(), row, {1, code, "人工平整", "101"});
    h.fb().setText(row, SC::Unit, unit);
    h.fb().setText(row, SC::RowKind, kind);
}

// One typed quantity and what it leaves behind: `col` is the column typed into, `col7` the text
// expected in the expression column and `col8` the quantity in norm units.
struct QuantityCase {
    const char* name;
    int display;
    const char* unit;
    const char* code;
    int col;
    const char* typed;
    const char* format;
    const char* col7;
    const char* col8;
};

}  // namespace

TEST(CellEditQuantity, ExpressionsGiveTheQuantityInNormUnits)
{
    // Under base units the typed number is divided by the factor in the unit: 25 on a 10m3 norm
    // gives 25 / 10 = 2.50, while under norm units 12 on 10m3 stays 12.00. A multiple in the code
    // lends its sign and not its size: 5 on 1-1-1*-2 gives -5.00, not -10.00, and *3 leaves 5.00.
    // The expression column keeps the text as typed, also when it was typed into column 8.
    const QuantityCase cases[] = {
        {"expression, norm units", UnitDisplay::NormUnits, "m3", "1-1-1", SC::BaseQuantity, "2*(3+4)", "0.00#", "2*(3+4)", "14.00"},
        {"base units, factor 10", UnitDisplay::BaseUnits, "10m3", "1-1-1", SC::BaseQuantity, "25", "0.00#", "25", "2.50"},
        {"base units, plain unit", UnitDisplay::BaseUnits, "m3", "1-1-1", SC::BaseQuantity, "25", "0.00#", "25", "25.00"},
        {"base units, no unit", UnitDisplay::BaseUnits, "", "1-1-1", SC::BaseQuantity, "25", "0.00#", "25", "25.00"},
        {"typed into column 8", UnitDisplay::NormUnits, "10m3", "1-1-1", SC::Quantity, "12", "0.00#", "12", "12.00"},
        {"negative multiple", UnitDisplay::NormUnits, "m3", "1-1-1*-2", SC::BaseQuantity, "5", "0.00#", "5", "-5.00"},
        {"positive multiple keeps sign", UnitDisplay::NormUnits, "m3", "1-1-1*3", SC::BaseQuantity, "5", "0.00#", "5", "5.00"},
        {"quantity format 0.00", UnitDisplay::NormUnits, "m3", "1-1-1", SC::BaseQuantity, "1.2345", "0.00", "1.2345", "1.23"},
        {"quantity format #", UnitDisplay::NormUnits, "m3", "1-1-1", SC::BaseQuantity, "7.6", "#", "7.6", "8"},
        {"zero", UnitDisplay::NormUnits, "m3", "1-1-1", SC::BaseQuantity, "0", "0.00#", "0", "0.00"},
        {"empty expression", UnitDisplay::NormUnits, "m3", "1-1-1", SC::BaseQuantity, "", "0.00#", "", "0.00"},
    };
    for (const QuantityCase& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(kNormPricing, c.display);
        // Set after the harness is built and before the edit, since the handler formats the
        // quantity while it runs; the harness restores the usual format at the end of each pass.
        modFuction::QuantityFormat = QString::fromUtf8(c.format);
        normUnderBill(h, 2, QString::fromUtf8(c.code), QString::fromUtf8(c.unit));
        h.editFB(2, c.col, QString::fromUtf8(c.typed));
        EXPECT_EQ(h.fb().text(2, SC::BaseQuantity), QString::fromUtf8(c.col7));
        EXPECT_EQ(h.fb().text(2, SC::Quantity), QString::fromUtf8(c.col8));
        // Exactly one repricing and one new sum for an edit, also for a zero or an empty
        // expression.
        EXPECT_EQ(h.priced, QList<int>{2});
        EXPECT_EQ(h.sums, QList<int>{EditorGrid::SubItems});
        EXPECT_TRUE(h.boxes.texts().isEmpty());
    }
}

TEST(CellEditQuantity, AMalformedExpressionIsToldAndGivesZero)
{
    Harness h(kNormPricing);
    normUnderBill(h, 2, "1-1-1", "m3");
    // The malformed text counts as 0 once its message is told: the row is still written and
    // priced, so no old amount stays beside the bad expression, but main materials and offers do
    // not follow a zero.
    h.editFB(2, SC::BaseQuantity, "2+*3");
    EXPECT_EQ(h.boxes.texts(), QStringList{QStringLiteral("表达式非法!")});
    EXPECT_EQ(h.fb().text(2, SC::Quantity), "0.00");
    EXPECT_EQ(h.priced, QList<int>{2});
    EXPECT_TRUE(h.inserted.isEmpty());
    EXPECT_TRUE(h.offers.isEmpty());
}

// What the user types into a quantity cell is checked before it goes in: a malformed text is
// refused after its message, in the expression, the quantity and the content ratio alike.
TEST(CellEditQuantity, TypedTextIsCheckedBeforeItGoesIn)
{
    // `after` is the text once the check has seen it, and an empty `message` means that no box may
    // appear.
    struct Case {
        int col;
        QString typed;
        bool accepted;
        QString message;
        QString after;
    };
    // The column decides what is checked and what is rewritten. An expression for a quantity stays
    // as typed, while a ratio is replaced by its value, 1/4 becoming 0.25. A number with an
    // exponent, 1e300, is told as an illegal expression here, and a name may hold a lone bracket.
    const Case cases[] = {
        {SC::BaseQuantity, "2*(3+4)", true, {}, "2*(3+4)"},
        {SC::BaseQuantity, "", true, {}, ""},
        {SC::BaseQuantity, "abc", false, QStringLiteral("表达式非法!"), "abc"},
        {SC::BaseQuantity, "1e300", false, QStringLiteral("表达式非法!"), "1e300"},
        {SC::Quantity, "(2+3", false, QStringLiteral("表达式非法!"), "(2+3"},
        {SC::Quantity, "5/0", false, QStringLiteral("除数为0!"), "5/0"},
        {SC::ContentRatio, "(0.5", false, QStringLiteral("表达式非法!"), "(0.5"},
        {SC::ContentRatio, "0.3", true, {}, "0.3"},
        {SC::ContentRatio, "1/4", true, {}, "0.25"},
        {SC::Name, "(", true, {}, "("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ui::RecordingResponder boxes;
        // A copy, because the check may rewrite the text it is given.
        QString text = c.typed;
        EXPECT_EQ(editor::AcceptTypedQuantity(c.col, text), c.accepted);
        EXPECT_EQ(boxes.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(text, c.after);
    }
}

// The cursor passing an empty row writes nothing into it.
TEST(CellEditQuantity, AnEmptyRowPassedStaysEmpty)
{
    // Row 3 has no code, name or kind. On a norm row an empty expression writes 0.00; here it has
    // to leave the cells blank, or moving through the sheet would fill it with zeros.
    Harness h(kBillPricing);
    h.editFB(3, SC::BaseQuantity, "");
    EXPECT_TRUE(h.fb().text(3, SC::Quantity).isEmpty());
    EXPECT_TRUE(h.fb().text(3, SC::Amount).isEmpty());
    EXPECT_TRUE(h.priced.isEmpty());
}

TEST(CellEditQuantity, EveryEditMarksTheUnitWorkChangedAndAQuantityAlsoTheAnalysis)
{
    Harness h;
    h.editFB(1, SC::Check, "-1");
    // The marks use -1 for set and 0 for clear.
    EXPECT_EQ(h.record.NeedSave, -1);
    EXPECT_EQ(h.record.NeedCollect, -1);
    EXPECT_EQ(h.record.NeedAnalyse, 0);
    EXPECT_TRUE(h.priced.isEmpty());  // columns 1, 3 and 5 need no handling

    Harness q;
    normUnderBill(q, 2, "1-1-1", "m3");
    // A quantity on a norm row, unlike the check column above, also changes what the resource
    // analysis counts.
    q.editFB(2, SC::BaseQuantity, "3");
    EXPECT_EQ(q.record.NeedAnalyse, -1);
}

// The analysis is flagged stale by an edit of what it counts only: the rows it walks, and a bill
// whose quantity moves theirs (正算). A bill's own quantity or price under 反算 is not counted.
TEST(CellEditQuantity, OnlyWhatTheAnalysisCountsFlagsTheAnalysis)
{
    // `withNorm` puts a norm under the bill, and `analyse` is the mark expected afterwards. The
    // save and collect marks are expected in all the cases.
    struct Case {
        const char* name;
        bool forward;
        int row;
        int col;
        const char* typed;
        bool withNorm;
        qint16 analyse;
    };
    // The second and third bill quantities differ in a single thing, whether a norm stands below:
    // with no row to move, even 正算 leaves the analysis as it was. A norm's own quantity or labour
    // price counts whichever way the calculation runs.
    const Case cases[] = {
        {"bill quantity, 反算", false, 1, SC::Quantity, "20", true, 0},
        {"bill price, 反算", false, 1, SC::UnitPrice, "12", true, 0},
        {"bill quantity, 正算", true, 1, SC::Quantity, "20", true, -1},
        {"bill quantity, 正算, no rows under it", true, 1, SC::Quantity, "20", false, 0},
        {"norm quantity, 反算", false, 2, SC::BaseQuantity, "3", true, -1},
        {"norm labour price", false, 2, SC::LabourPrice, "3", true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.setForward(c.forward);
        if (c.withNorm)
            normUnderBill(h, 2, "1-1-1", "m3");
        else
            putRow(h.fb(), 1, {0, "010101001001", "平整场地", "11"});
        // A quantity is put in beforehand so that the 20 typed later is a change from 10.
        h.fb().setText(1, SC::Quantity, "10");
        h.editFB(c.row, c.col, c.typed);
        EXPECT_EQ(h.record.NeedSave, -1);
        EXPECT_EQ(h.record.NeedCollect, -1);
        EXPECT_EQ(h.record.NeedAnalyse, c.analyse);
    }
}

TEST(CellEditRatios, ForwardCalculationCarriesTheBillQuantityToItsNorms)
{
    for (const int display : {UnitDisplay::BaseUnits, UnitDisplay::NormUnits}) {
        SCOPED_TRACE(display);
        Harness h(kBillPricing, display);
        putRow(h.fb(), 1, {0, "010101001001", "平整场地", "11"});
        putRow(h.fb(), 2, {1, "1-1-1", "a", "101"});
        h.fb().setText(2, SC::Unit, "10m2");
        h.fb().setText(2, SC::RowKind, "1");
        h.fb().setText(2, SC::ContentRatio, "0.5");
        putRow(h.fb(), 3, {1, "1-1-2", "b", "102"});
        h.fb().setText(3, SC::Unit, "%");
        h.fb().setText(3, SC::ContentRatio, "1");
        h.fb().setText(3, SC::Quantity, "7");
        putRow(h.fb(), 4, {1, "说明-1", "c", "1"});
        h.fb().setText(4, SC::RowKind, "6");
        h.fb().setText(4, SC::ContentRatio, "2");
        h.editFB(1, SC::Quantity, "20");
        // Bill 20 x ratio 0.5 = 10.00 in norm units. The unit 10m2 has the factor 10, so the
        // expression column shows 10 x 10 = 100.00 under base units.
        EXPECT_EQ(h.fb().text(2, SC::Quantity), "10.00");
        // Column 7 in the display's unit: times the factor only under base units.
        EXPECT_EQ(h.fb().text(2, SC::BaseQuantity), display == UnitDisplay::BaseUnits ? "100.00" : "10.00");
        // The row measured in % keeps its 7; its ratio of 1 would otherwise have made it 20.
        EXPECT_EQ(h.fb().text(3, SC::Quantity), "7");
        // The row of kind 6 stays blank although its ratio of 2 would have given 40.
        EXPECT_EQ(h.fb().text(4, SC::Quantity), "");
        // The child that moved is priced with its bill.
        EXPECT_TRUE(h.priced.contains(2));
        // The bill needs pricing too, since its own quantity and the norm below it have both
        // changed.
        EXPECT_TRUE(h.priced.contains(1));
    }
}

TEST(CellEditRatios, ReverseCalculationAndChildEditsKeepTheRatios)
{
    Harness h;
    h.setForward(false);
    putRow(h.fb(), 1, {0, "010101001001", "平整场地", "11"});
    h.fb().setText(1, SC::Quantity, "10");
    putRow(h.fb(), 2, {1, "1-1-1", "a", "101"});
    h.fb().setText(2, SC::Quantity, "5");
    h.fb().setText(2, SC::RowKind, "1");
    h.editFB(1, SC::Quantity, "20");
    // Under 反算 the norm keeps its quantity of 5 and the ratio gives way: 5 / 20 = 0.25.
    EXPECT_EQ(h.fb().text(2, SC::ContentRatio), "0.25");

    // Under a bill of 40: a ratio gives the quantity, a quantity the ratio.
    h.fb().setText(1, SC::Quantity, "40");
    // 40 x 0.3 = 12.00, written into both quantity columns because the unit is blank and so has no
    // factor.
    h.editFB(2, SC::ContentRatio, "0.3");
    EXPECT_EQ(h.fb().text(2, SC::Quantity), "12.00");
    EXPECT_EQ(h.fb().text(2, SC::BaseQuantity), "12.00");
    // The other way round: 8 / 40 = 0.2, shown as 0.20 because the ratio format keeps at least two
    // decimals.
    h.editFB(2, SC::Quantity, "8");
    EXPECT_EQ(h.fb().text(2, SC::ContentRatio), "0.20");  // the ratio format 0.00###

    // A bill of quantity 0: the ratio gives quantity 0 and the handler stops after repricing.
    h.fb().setText(1, SC::Quantity, "0");
    // Cleared so that an offer found below can come from the zero edit alone.
    h.offers.clear();
    h.editFB(2, SC::ContentRatio, "0.3");
    EXPECT_EQ(h.fb().text(2, SC::Quantity), "0.00");
    EXPECT_TRUE(h.offers.isEmpty());
    // The two earlier edits of row 2, to 12 and to 8, may each have asked for main materials. A
    // third entry would mean that the zero quantity had asked as well.
    EXPECT_TRUE(h.inserted.isEmpty() || h.inserted.size() == 2);
}

TEST(CellEditRatios, NormModeAndImportsLeaveTheRatiosAlone)
{
    Harness norm(kNormPricing);
    normUnderBill(norm, 2, "1-1-1", "m3");
    norm.fb().setText(1, SC::Quantity, "10");
    norm.fb().setText(2, SC::ContentRatio, "0.7");
    norm.editFB(2, SC::Quantity, "5");
    // In norm pricing the bill's quantity does not govern the norm, so the ratio is not
    // recalculated to 5 / 10 = 0.5.
    EXPECT_EQ(norm.fb().text(2, SC::ContentRatio), "0.7");

    Harness import;
    normUnderBill(import, 2, "1-1-1", "m3");
    import.fb().setText(1, SC::Quantity, "10");
    import.fb().setText(2, SC::ContentRatio, "0.7");
    // Stands for a run that fills rows from an import: the ratio read with the row has to survive,
    // and nobody is there to answer an offer. The harness destructor sets the flag back.
    InteractiveEntry = false;
    import.editFB(2, SC::Quantity, "5");
    EXPECT_EQ(import.fb().text(2, SC::ContentRatio), "0.7");
    EXPECT_TRUE(import.offers.isEmpty());
}

TEST(CellEditNorm, MainMaterialsAndOffersFollowANormQuantity)
{
    Harness h(kNormPricing);
    normUnderBill(h, 2, "1-1-1*-2", "m3");
    h.fb().setText(2, SC::Adjustment, "305");
    // Replaces the code written by normUnderBill. It now holds the norm 1-1-1, the mix part .3 and
    // the multiple -2, which the offer below receives apart.
    h.fb().setText(2, SC::Code, "1-1-1.3*-2");
    h.editFB(2, SC::BaseQuantity, "5");
    // The row names no system of its own, so the main system, code 5 at index 1, is made current
    // before anything is looked up.
    EXPECT_EQ(h.currentSystem, qMakePair(5L, 1));
    ASSERT_EQ(h.inserted.size(), 1);
    EXPECT_EQ(h.inserted[0].first, 101);
    // The quantity cell takes the sign of the multiple, 5 becoming -5, and the main materials are
    // then asked for with the size of the multiple as well.
    EXPECT_DOUBLE_EQ(h.inserted[0].second, -10);  // -5 x 2
    ASSERT_EQ(h.offers.size(), 1);
    // The product is compared, not the two factors, and it is positive: 5 x 2 = 10, without the
    // sign that the main materials carry.
    EXPECT_DOUBLE_EQ(h.offers[0].typedValue * h.offers[0].multiple, 10);
    EXPECT_EQ(h.offers[0].mixCode, 305);
    EXPECT_EQ(h.offers[0].mixSuffix, ".3*-2");

    // With its main-material rows under it, they are brought to the new quantity instead.
    putRow(h.fb(), 3, {2, "主材-1", "m", "7"});
    // Kind 5 one level below the norm marks a main-material row. Finding one, the handler has to
    // modify it and not insert it again, or the materials would be doubled.
    h.fb().setText(3, SC::RowKind, "5");
    h.priced.clear();
    h.editFB(2, SC::BaseQuantity, "4");
    EXPECT_EQ(h.inserted.size(), 1);
    ASSERT_EQ(h.modified.size(), 1);
    // 4 typed becomes -4 by the sign of the multiple, and -4 x 2 = -8.
    EXPECT_DOUBLE_EQ(h.modified[0].second, -8);
    EXPECT_TRUE(h.priced.contains(3));
}

// A typed edit of a norm's quantity, against what the cell held: the cursor passing through
// (the same text) changes nothing at all; the same quantity typed again is written in the format
// and repriced, and nothing follows it; a new quantity is offered on.
TEST(CellEditNorm, OnlyANewQuantityIsOfferedOn)
{
    // `priced` also stands for the change mark on the unit work, as the two are expected to go
    // together, and `offered` for both the offer and the main materials.
    struct Case {
        const char* what;
        int col;
        const char* before;
        const char* typed;
        bool priced;
        bool offered;
        const char* col8;
    } const cases[] = {
        {"passed through", SC::Quantity, "95.00", "95.00", false, false, "95.00"},
        {"typed again", SC::Quantity, "95.00", "95", true, false, "95.00"},
        {"typed again as an expression", SC::BaseQuantity, "95", "90+5", true, false, "95.00"},
        {"a new quantity", SC::Quantity, "95.00", "96", true, true, "96.00"},
        {"a quantity where there was none", SC::Quantity, "", "95", true, true, "95.00"},
        {"another ratio", SC::ContentRatio, "0.10", "0.2", true, true, "20.00"},
        {"the same ratio", SC::ContentRatio, "0.10", "0.1", true, false, "10.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h(kBillPricing);
        normUnderBill(h, 2, "1-1-1", "m2");
        h.fb().setText(1, SC::Quantity, "100.00");
        // The three cells are filled to agree under a bill of 100, and the edited column holds
        // `before`. A ratio of 0.10 goes with a quantity of 10.00, so typing 0.2 gives 100 x 0.2 =
        // 20.00, and typing 0.1 changes the text but not the value.
        h.fb().setText(2, SC::Quantity, c.col == SC::ContentRatio ? "10.00" : c.before);
        h.fb().setText(2, SC::BaseQuantity, c.col == SC::BaseQuantity ? c.before : h.fb().text(2, SC::Quantity));
        h.fb().setText(2, SC::ContentRatio, c.col == SC::ContentRatio ? c.before : "0.95");
        h.record.NeedSave = 0;
        // This is what the handler compares with. The cell itself cannot tell, since edit() has
        // already overwritten it.
        h.ctx.textBefore = QString::fromUtf8(c.before);
        h.editFB(2, c.col, QString::fromUtf8(c.typed));
        EXPECT_EQ(h.fb().text(2, SC::Quantity), QString::fromUtf8(c.col8));
        EXPECT_EQ(!h.priced.isEmpty(), c.priced);
        EXPECT_EQ(h.record.NeedSave != 0, c.priced) << "the unit work marked changed";
        EXPECT_EQ(h.offers.size(), c.offered ? 1 : 0);
        EXPECT_EQ(h.inserted.size(), c.offered ? 1 : 0) << "main materials";
    }
    // Without the text before (a row another routine wrote), the quantity is new.
    Harness h(kBillPricing);
    // textBefore is left unset, so the same 95.00 in the cell cannot be taken for the cursor
    // passing through.
    normUnderBill(h, 2, "1-1-1", "m2");
    h.fb().setText(2, SC::Quantity, "95.00");
    h.editFB(2, SC::Quantity, "95.00");
    EXPECT_EQ(h.offers.size(), 1);
}

TEST(CellEditNorm, SettingsAndSystemsDecideWhatFollows)
{
    Harness none(kNormPricing);
    // Any main-material or offer hook call after this would have ignored the user's settings; the
    // two are switched off separately.
    none.noMainMaterials = 1;
    none.noOffers = 1;
    normUnderBill(none, 2, "1-1-1", "m3");
    none.editFB(2, SC::BaseQuantity, "5");
    EXPECT_TRUE(none.inserted.isEmpty());
    EXPECT_TRUE(none.offers.isEmpty());

    // A row of its own system (code 3): no main materials, but the offers; the system is current.
    Harness own(kNormPricing);
    normUnderBill(own, 2, "1-1-1", "m3");
    own.fb().setText(2, SC::RowSystem, "3");
    own.editFB(2, SC::BaseQuantity, "5");
    // The row's system 3 goes through normSystemPosition, 3 + 10 = 13, and takes the place of the
    // main system.
    EXPECT_EQ(own.currentSystem, qMakePair(3L, 13));
    EXPECT_TRUE(own.inserted.isEmpty());
    EXPECT_EQ(own.offers.size(), 1);

    // Quantity 0: nothing follows.
    Harness zero(kNormPricing);
    normUnderBill(zero, 2, "1-1-1", "m3");
    // The handler has to stop before it makes a system current, which the untouched pair of -1
    // below proves.
    zero.editFB(2, SC::BaseQuantity, "0");
    EXPECT_TRUE(zero.inserted.isEmpty());
    EXPECT_TRUE(zero.offers.isEmpty());
    EXPECT_EQ(zero.currentSystem, qMakePair(-1L, -1));
}

TEST(CellEditNorm, AFailedStepIsToldOnceNamingTheRowAndLaterStepsSkipIt)
{
    Harness h(kNormPricing);
    normUnderBill(h, 2, "1-1-1", "m3");
    // The handler has to catch this itself: an exception leaving it would end the test at the edit
    // below.
    h.ctx.openNormSystem = [](int) -> db::Connection* { throw AppError(1, "db", "无法打开定额库"); };
    h.editFB(2, SC::BaseQuantity, "5");
    ASSERT_EQ(h.boxes.texts().size(), 1);
    EXPECT_TRUE(h.boxes.lastText().contains(QStringLiteral("第2行")));
    EXPECT_TRUE(h.boxes.lastText().contains(QStringLiteral("无法打开定额库")));
    // The materials and the offer both depend on the system that failed to open, so neither is
    // tried and no second message follows.
    EXPECT_TRUE(h.inserted.isEmpty());
    EXPECT_TRUE(h.offers.isEmpty());
    EXPECT_EQ(h.fb().text(2, SC::Quantity), "5.00");  // the steps before it stand

    // An import run tells it once, whatever the rows.
    h.boxes.clear();
    // With InteractiveEntry off, repeated failures are told once for the run: rows 2 and 3 both
    // fail below and one box is counted.
    InteractiveEntry = false;
    putRow(h.fb(), 3, {1, "1-1-2", "b", "102"});
    h.fb().setText(3, SC::RowKind, "1");
    h.editFB(2, SC::BaseQuantity, "6");
    h.editFB(3, SC::BaseQuantity, "7");
    EXPECT_EQ(h.boxes.texts().size(), 1);
    InteractiveEntry = true;
    // Back in interactive entry the same failure is told again, which makes two boxes since the
    // clear.
    h.editFB(3, SC::BaseQuantity, "8");
    EXPECT_EQ(h.boxes.texts().size(), 2);
}

TEST(CellEditName, TitlesMainMaterialNamesAndOtherRows)
{
    Harness h(kNormPricing);
    // Row 4 is blank, so a bare name turns it into a title row: kind 7, with -1 as its id both in
    // the row data and in the id column, as no norm record stands behind it.
    h.editFB(4, SC::Name, "土方工程");
    EXPECT_EQ(h.fb().text(4, SC::RowKind), "7");
    EXPECT_EQ(h.fb().rowData(4).toInt(), -1);
    EXPECT_EQ(h.fb().text(4, SC::RecordId), "-1");

    normUnderBill(h, 2, "1-1-1", "m3");
    // A row that already has a kind keeps it, and renaming a norm does not mark the material
    // analysis, as renaming a main material does below.
    h.editFB(2, SC::Name, "改名");
    EXPECT_EQ(h.fb().text(2, SC::RowKind), "1");
    EXPECT_EQ(h.record.NeedAnalyseSJ, 0);

    putRow(h.fb(), 3, {2, "主材-1", "m", "7"});
    h.fb().setText(3, SC::RowKind, "5");
    // On a main-material row "=" asks for a name from another row, so the typed text goes to the
    // hook, which does the copying.
    h.editFB(3, SC::Name, "=");
    EXPECT_EQ(h.copiedNames, QStringList{"="});
    EXPECT_EQ(h.record.NeedAnalyseSJ, -1);
    // An ordinary name moves the cursor on to the quantity, the next thing to be typed for a main
    // material.
    h.editFB(3, SC::Name, "钢筋");
    EXPECT_EQ(h.fb().row(), 3);
    EXPECT_EQ(h.fb().col(), SC::Quantity);
}

TEST(CellEditPrice, AMainMaterialPriceIsAlsoItsMaterialPriceAndEntryGoesOn)
{
    Harness h(kNormPricing);
    putRow(h.fb(), 3, {2, "主材-1", "m", "7"});
    h.fb().setText(3, SC::RowKind, "5");
    h.editFB(3, SC::UnitPrice, "12.3");
    // The material price takes the text as typed, 12.3, while the unit price is put into the
    // format as 12.30.
    EXPECT_EQ(h.fb().text(3, SC::MaterialPrice), "12.3");
    EXPECT_EQ(h.fb().text(3, SC::UnitPrice), "12.30");
    EXPECT_EQ(h.priced, QList<int>{3});
    // Entry goes on at the code of the next row with the code editor opened there, so materials
    // can be typed one after another.
    EXPECT_EQ(h.fb().row(), 4);
    EXPECT_EQ(h.fb().col(), SC::Code);
    EXPECT_EQ(h.codeEditor, QList<int>{EditorGrid::SubItems});
    EXPECT_EQ(h.record.NeedAnalyse, -1);

    // A norm row's price is priced as typed; the last row keeps the cursor.
    normUnderBill(h, 7, "1-1-1", "m3");
    // A norm's price is neither reformatted nor followed by a jump. Row 7 is the last of the
    // sheet, so a cursor moved on from here would leave it.
    h.editFB(7, SC::UnitPrice, "5");
    EXPECT_EQ(h.fb().text(7, SC::UnitPrice), "5");
    EXPECT_EQ(h.fb().row(), 7);
}

TEST(CellEditOtherItems, MarkersStoredItemsQuantitiesAndPrices)
{
    Harness h;
    grid::GridModel& qt = h.sheets[EditorGrid::OtherItems];
    qt.setRows(5);
    qt.setCols(7);
    qt.setFixedRows(1);
    // A typed 0 is a command and not a number: it makes a subtotal row, and, typed again in row 3
    // with that subtotal above it, the total row. The typed text is wiped and the row data, -2 or
    // -10, tells the two apart.
    h.edit(EditorGrid::OtherItems, 2, 1, "0");
    EXPECT_EQ(qt.text(2, 2), OtherItemsSubtotalName);
    EXPECT_EQ(qt.rowData(2).toInt(), -2);
    EXPECT_EQ(qt.text(2, 1), "");
    h.edit(EditorGrid::OtherItems, 3, 1, "0");
    EXPECT_EQ(qt.text(3, 2), OtherItemsTotalName);
    EXPECT_EQ(qt.rowData(3).toInt(), -10);
    EXPECT_EQ(h.otherTotals, 2);

    // The number of a stored item has to be whole: 3.1 looks nothing up, 3 asks for item 3.
    h.edit(EditorGrid::OtherItems, 1, 1, "3.1");
    EXPECT_TRUE(h.storedItems.isEmpty());
    h.edit(EditorGrid::OtherItems, 1, 1, "3");
    EXPECT_EQ(h.storedItems, QList<long>{3});

    // A quantity typed on the subtotal row turns it back into an ordinary item, so its row data
    // returns to 0.
    h.edit(EditorGrid::OtherItems, 2, 4, "2");
    EXPECT_EQ(qt.rowData(2).toInt(), 0);

    // A price on the last row: the list grows below it.
    qt.setText(4, 2, "计日工");
    // Row 4 is the last of five. The new row 5 has to come in blank at level 1 with the cursor on
    // it, and the name of the row just priced has to stay where it was.
    h.edit(EditorGrid::OtherItems, 4, 5, "12.5");
    EXPECT_EQ(qt.rows(), 6);
    EXPECT_EQ(qt.text(4, 5), "12.50");
    EXPECT_EQ(qt.text(4, 2), "计日工");
    EXPECT_EQ(qt.text(5, 2), "");
    EXPECT_EQ(qt.outlineLevel(5), 1);
    EXPECT_EQ(qt.row(), 5);
}

TEST(CellEditMaterials, PricesAndMarks)
{
    for (const qint32 mode : {kNormPricing, kBillPricing}) {
        Harness h(mode);
        grid::GridModel& cj = h.sheets[EditorGrid::Materials];
        cj.setRows(3);
        cj.setCols(30);
        // Columns 8 and 9 both change a price and reach the same hook, told apart by its argument,
        // 0 for the first and 2 for the second.
        h.edit(EditorGrid::Materials, 1, 8, "13");
        h.edit(EditorGrid::Materials, 1, 9, "100");
        EXPECT_EQ(h.cjPrice, (QList<int>{0, 2}));
        // The mark in column 20 colours the row from column 1 to the last one, 29; clearing it has
        // to bring white back.
        h.edit(EditorGrid::Materials, 1, 20, "-1");
        EXPECT_EQ(cj.cellBackColor(1, 1), QColor(214, 231, 255));
        EXPECT_EQ(cj.cellBackColor(1, 29), QColor(214, 231, 255));
        h.edit(EditorGrid::Materials, 1, 20, "0");
        EXPECT_EQ(cj.cellBackColor(1, 5), QColor(255, 255, 255));
        EXPECT_EQ(h.cjTotals, 0);
        // The mark in column 22 leads to new totals under bill pricing alone, which is why the
        // test runs in both modes.
        h.edit(EditorGrid::Materials, 1, 22, "-1");
        EXPECT_EQ(h.cjTotals, mode == kBillPricing ? 1 : 0);
    }
}

TEST(CellEditFees, RatesFormulasDescriptionsAndBases)
{
    // With a formula in the row, the number at the start of the text is taken and shown as a
    // percentage with at least one decimal: 5 gives 5.0%, 12%x gives 12.0%. Zero or no number
    // empties the cell. With a blank formula the text stays as typed, and the formula becomes a
    // single space.
    struct RateCase {
        const char* formula;
        const char* typed;
        const char* rate;
        const char* formulaAfter;
    } const rates[] = {
        {"A", "5", "5.0%", "A"},      {"A", "3.25%", "3.25%", "A"}, {"A", "12%x", "12.0%", "A"},
        {"A", "0", "", "A"},          {"A", "abc", "", "A"},        {" ", "5", "5", " "},
        {"", "5", "5", " "},
    };
    for (const RateCase& c : rates) {
        SCOPED_TRACE(c.typed);
        Harness h;
        grid::GridModel& fy = h.sheets[EditorGrid::Fees];
        fy.setRows(5);
        fy.setCols(8);
        fy.setText(2, 6, c.formula);
        h.edit(EditorGrid::Fees, 2, 3, c.typed);
        EXPECT_EQ(fy.text(2, 3), c.rate);
        EXPECT_EQ(fy.text(2, 6), c.formulaAfter);
        // The fees are run again for each typed rate, also when it ends up empty.
        EXPECT_EQ(h.feeRuns, 1);
    }

    Harness h;
    grid::GridModel& fy = h.sheets[EditorGrid::Fees];
    fy.setRows(5);
    fy.setCols(8);
    // Formulas are stored in capitals, and an emptied one as a single space, the same blank that
    // the rate cases expect.
    h.edit(EditorGrid::Fees, 1, 6, "a+b");
    EXPECT_EQ(fy.text(1, 6), "A+B");
    h.edit(EditorGrid::Fees, 1, 6, "");
    EXPECT_EQ(fy.text(1, 6), " ");
    EXPECT_EQ(h.feeRuns, 2);

    for (int r = 1; r < 5; ++r) {
        fy.setText(r, 3, QString("%1%").arg(r));
        fy.setText(r, 6, QString("F%1").arg(r));
    }
    // A bare "=" on the first row copies nothing, so the fees are not run again and the count
    // stays at 2.
    h.edit(EditorGrid::Fees, 1, 4, "=");
    EXPECT_EQ(fy.text(1, 6), "F1");
    EXPECT_EQ(h.feeRuns, 2);
    // "=2" brings over both the rate and the formula of row 2, and since the row's result changes,
    // the fees are run.
    h.edit(EditorGrid::Fees, 3, 4, "=2");
    EXPECT_EQ(fy.text(3, 3), "2%");
    EXPECT_EQ(fy.text(3, 6), "F2");
    EXPECT_EQ(h.feeRuns, 3);
    h.edit(EditorGrid::Fees, 3, 4, "=4");  // the last row is never a source
    EXPECT_EQ(fy.text(3, 6), "F2");
    EXPECT_EQ(h.feeRuns, 3);

    h.edit(EditorGrid::Fees, 2, 5, "100");  // formula F...: no base stored
    EXPECT_TRUE(h.feeBases.isEmpty());
    EXPECT_EQ(h.feeRuns, 4);
    // A formula that begins with J takes its base from a stored value. The letter gives the
    // position counted from A as 0, so J is 9, and the typed 250.5 goes there.
    fy.setText(2, 6, "J*0.1");
    h.edit(EditorGrid::Fees, 2, 5, "250.5");
    ASSERT_EQ(h.feeBases.size(), 1);
    EXPECT_EQ(h.feeBases[0], qMakePair(9, 250.5));
}

// ---- numbers beyond their range ----

TEST(CellEditRange, NumbersBeyondAnIntegerCrashNothingAndDoNothing)
{
    Harness h;
    grid::GridModel& qt = h.sheets[EditorGrid::OtherItems];
    qt.setRows(3);
    qt.setCols(7);
    qt.setFixedRows(1);
    // The first number is too long for a 64-bit integer, and the other two lie far beyond it on
    // either side. Converting them unchecked would be undefined, so they have to be turned away
    // while still floating-point.
    for (const char* typed : {"12345678901234567890", "1e300", "-1e300"}) {
        SCOPED_TRACE(typed);
        h.edit(EditorGrid::OtherItems, 1, 1, typed);
        EXPECT_TRUE(h.storedItems.isEmpty());  // no stored item has such a number
    }

    grid::GridModel& fy = h.sheets[EditorGrid::Fees];
    fy.setRows(5);
    fy.setCols(8);
    fy.setText(1, 6, "F1");
    h.edit(EditorGrid::Fees, 3, 4, "=99999999999");
    EXPECT_EQ(fy.text(3, 6), "");  // no row of that number is copied
    EXPECT_EQ(h.feeRuns, 0);

    // A damaged row whose kind, system and level lie beyond the integers, given a quantity.
    putRow(h.fb(), 1, {0, "010101001001", "平整场地", "11"});
    putRow(h.fb(), 2, {1, "1-1-1", "a", "101"});
    // The columns the handler reads as whole numbers. None of them may stop the edit, and the
    // quantity typed below still has to be written in its format.
    for (const int col : {SC::RowKind, SC::RowSystem, SC::Level, SC::RecordId, SC::MeasureFlag, SC::Adjustment})
        h.fb().setText(2, col, "1e300");
    h.editFB(2, SC::Quantity, "3");
    EXPECT_EQ(h.fb().text(2, SC::Quantity), "3.00");
}

TEST(CellEditRange, ANumberOrAmountOutOfRangeIsRefusedWhereItIsTyped)
{
    // 1,048,576 nines: a text that is too long as well as too large.
    const QString megabyteNumber(1 << 20, u'9');
    struct Case {
        const char* name;
        int index;
        int col;
        QString typed;
        bool refused;
    } const cases[] = {
        {"ratio 1e308", EditorGrid::SubItems, SC::ContentRatio, "1e308", true},
        {"ratio NaN", EditorGrid::SubItems, SC::ContentRatio, "NaN", true},
        {"ratio inf", EditorGrid::SubItems, SC::ContentRatio, "-Inf", true},
        {"ratio of a megabyte", EditorGrid::SubItems, SC::ContentRatio, megabyteNumber, true},
        {"ratio whose quantity overflows", EditorGrid::SubItems, SC::ContentRatio, "1e14", true},
        {"ratio", EditorGrid::SubItems, SC::ContentRatio, "0.5", false},
        {"quantity beyond the amounts", EditorGrid::SubItems, SC::BaseQuantity, "99999999999999*99", true},
        {"quantity whose amount overflows", EditorGrid::SubItems, SC::Quantity, "10000000000000", true},
        {"quantity of a megabyte: an illegal expression", EditorGrid::SubItems, SC::BaseQuantity, megabyteNumber, false},
        {"ratio 1e999", EditorGrid::SubItems, SC::ContentRatio, "1e999", true},
        {"quantity expression", EditorGrid::SubItems, SC::BaseQuantity, "2*(3+4)", false},
        {"illegal expression: told by the handler", EditorGrid::SubItems, SC::BaseQuantity, "2+*3", false},
        {"unit price 1e308", EditorGrid::SubItems, SC::UnitPrice, "1e308", true},
        {"labour price 1e308", EditorGrid::SubItems, SC::LabourPrice, "1e308", true},
        {"unit price", EditorGrid::SubItems, SC::UnitPrice, "12.50", false},
        {"measures quantity", EditorGrid::Measures, SC::Quantity, "99999999999999*99", true},
        {"other-items quantity", EditorGrid::OtherItems, 4, "1e308", true},
        {"other-items price", EditorGrid::OtherItems, 5, "1e308", true},
        {"other-items price", EditorGrid::OtherItems, 5, "12.5", false},
        {"market price", EditorGrid::Materials, CJGridColumns::MarketPrice, "1e308", true},
        {"fee amount", EditorGrid::Fees, FeeColumns::Amount, "1e300", true},
        {"a name is no number", EditorGrid::SubItems, SC::Name, "1e308", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        putRow(h.fb(), 1, {0, "010101001001", "平整场地", "11"});
        putRow(h.fb(), 2, {1, "1-1-1", "a", "101"});
        h.fb().setText(1, SC::Quantity, "20");
        h.fb().setText(2, SC::Quantity, "10");
        h.fb().setText(2, SC::UnitPrice, "200.00");
        // A price of 1 in the measures grid, so the quantity there, about 9.9e15, is too large
        // even without being multiplied up.
        h.sheets[EditorGrid::Measures].setText(2, SC::UnitPrice, "1.00");
        grid::GridModel& qt = h.sheets[EditorGrid::OtherItems];
        qt.setRows(3);
        qt.setCols(7);
        qt.setText(2, 4, "2");
        qt.setText(2, 5, "3");
        h.sheets[EditorGrid::Materials].setRows(3);
        h.sheets[EditorGrid::Materials].setCols(30);
        h.sheets[EditorGrid::Fees].setRows(3);
        h.sheets[EditorGrid::Fees].setCols(8);
        // True means refused. The typed text is handed over and not written to the cell, so the
        // rows above still hold the old values while the check works out what would follow.
        const bool refused = editor::vsfEdit_ValidateEdit(c.index, 2, c.col, c.typed, h.ctx);
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(h.boxes.texts(), c.refused ? QStringList{editor::kValueOutOfRangeText} : QStringList{});
    }
}

// A bill's quantity moves its norms' quantities under forward calculation: a bill quantity whose
// norm rows would overflow is refused as typed, before any of them is repriced.
TEST(CellEditRange, ABillQuantityWhoseNormRowsOverflowIsRefused)
{
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward);
        Harness h;
        h.setForward(forward);
        putRow(h.fb(), 1, {0, "010101001001", "平整场地", "11"});
        putRow(h.fb(), 2, {1, "1-1-1", "a", "101"});
        h.fb().setText(1, SC::Quantity, "20");
        h.fb().setText(1, SC::UnitPrice, "6.83");
        // The ratio of 10 is what carries the bill's 1e12 to 1e13 on the norm row. Under 反算 the
        // norm keeps its 200.00 and the same bill quantity passes.
        h.fb().setText(2, SC::ContentRatio, "10");
        h.fb().setText(2, SC::Quantity, "200.00");
        h.fb().setText(2, SC::UnitPrice, "200.00");
        // 1e12 x 6.83 fits the bill; its norm, 1e13 x 200, does not (forward only).
        EXPECT_EQ(editor::vsfEdit_ValidateEdit(EditorGrid::SubItems, 1, SC::Quantity, "1000000000000", h.ctx), forward);
        // 100 x 10 = 1000 on the norm row, an amount of 200000, which fits in both directions. It
        // also shows that the refusal before it left nothing behind.
        EXPECT_FALSE(editor::vsfEdit_ValidateEdit(EditorGrid::SubItems, 1, SC::Quantity, "100", h.ctx));
    }
}

TEST(CellEditRange, AnOutOfRangeTextWrittenWithoutTheCheckIsToldAndTheCellGetsItsValueBackUnpriced)
{
    // The row before the edit: bill 1 of 20, norm 2 of 10 (ratio 0.5) at 200.00, amount 2000.00,
    // of which labour 500.00 (50.00 a unit), machines 50.00, base labour 400.00.
    struct Case {
        const char* name;
        int col;
        const char* written;
        // The text the edited cell has to show again. The old one is already overwritten, so it is
        // worked out from the neighbours: ratio 10 / 20 = 0.50, unit price 2000 / 10 = 200.00,
        // labour 500 / 10 = 50.00, machines 50 / 10 = 5.00, base labour 400 / 10 = 40.00. The two
        // quantity columns are restored from each other.
        const char* kept;
    } const cases[] = {
        {"ratio 1e308", SC::ContentRatio, "1e308", "0.50"},
        {"ratio NaN", SC::ContentRatio, "NaN", "0.50"},
        {"quantity beyond the amounts", SC::BaseQuantity, "99999999999999*99", "10.00"},
        {"quantity inf", SC::BaseQuantity, "inf", "10.00"},
        {"quantity whose amount overflows, in column 8", SC::Quantity, "10000000000000", "10.00"},
        {"unit price 1e308", SC::UnitPrice, "1e308", "200.00"},
        {"labour price NaN", SC::LabourPrice, "NaN", "50.00"},
        {"labour price 1e308", SC::LabourPrice, "1e308", "50.00"},
        {"machine price inf", SC::MachinePrice, "inf", "5.00"},
        {"base labour price 1e20", SC::BaseLabourPrice, "100000000000000000000", "40.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        putRow(h.fb(), 1, {0, "010101001001", "平整场地", "11"});
        putRow(h.fb(), 2, {1, "1-1-1", "a", "101"});
        h.fb().setText(1, SC::Quantity, "20");
        h.fb().setText(2, SC::BaseQuantity, "10");
        h.fb().setText(2, SC::Quantity, "10.00");
        h.fb().setText(2, SC::ContentRatio, "0.5");
        h.fb().setText(2, SC::UnitPrice, "200.00");
        h.fb().setText(2, SC::Amount, "2000.00");
        // The amounts alone are filled in and their unit-price cells left blank, so a value that
        // reappears there can come from nothing but the division by the quantity.
        h.fb().setText(2, SC::LabourAmount, "500.00");
        h.fb().setText(2, SC::MachineAmount, "50.00");
        h.fb().setText(2, SC::BaseLabourAmount, "400.00");
        h.editFB(2, c.col, c.written);
        EXPECT_EQ(h.boxes.texts(), QStringList{editor::kValueOutOfRangeText});
        EXPECT_EQ(h.fb().text(2, c.col), c.kept);
        EXPECT_EQ(h.fb().text(2, SC::Quantity), "10.00");
        EXPECT_EQ(h.fb().text(2, SC::Amount), "2000.00");
        // Pricing a row whose value was just put back would be needless, and pricing the bad one
        // would spread it into the amounts and the sums.
        EXPECT_TRUE(h.priced.isEmpty());
        EXPECT_TRUE(h.sums.isEmpty());
        // Looks through the whole row, not just the edited cell, since a calculation with an
        // infinite or undefined number would leave its text in other columns.
        for (int col = 0; col < h.fb().cols(); ++col) {
            EXPECT_FALSE(h.fb().text(2, col).contains("inf", Qt::CaseInsensitive)) << col;
            EXPECT_FALSE(h.fb().text(2, col).contains("nan", Qt::CaseInsensitive)) << col;
        }
    }
    // Both quantity columns written out of range: nothing to go back to, the cell is emptied.
    Harness h;
    putRow(h.fb(), 2, {1, "1-1-1", "a", "101"});
    // The quantity that would restore the expression is itself out of range, so the cell has to
    // end up empty and not take over another bad number.
    h.fb().setText(2, SC::Quantity, "99999999999999999999.00");
    h.editFB(2, SC::BaseQuantity, "99999999999999999999");
    EXPECT_EQ(h.boxes.texts(), QStringList{editor::kValueOutOfRangeText});
    EXPECT_EQ(h.fb().text(2, SC::BaseQuantity), "");
    EXPECT_TRUE(h.priced.isEmpty());
    // The formatter gives an empty text for such numbers, so one that slips through a calculation
    // shows as a blank cell and not as "inf" or "nan".
    EXPECT_EQ(modFuction::FormatNumber(std::numeric_limits<double>::infinity(), "0.00"), "");
    EXPECT_EQ(modFuction::FormatNumber(std::nan(""), "0.00"), "");
}
