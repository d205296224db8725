/*
 * Exercises two commands that rewrite a row's quantity cells: one switches the units in which the
 * base quantity expression is shown, the other multiplies the quantities of chosen rows by a
 * coefficient. The tests build a small sheet in memory, run a command and read the cells back as
 * text, so the exact spelling counts. The coefficient command writes two decimals while an
 * untouched cell keeps what was typed, which is how "10" and "15.00" tell skipped rows from scaled
 * ones. In bill mode a norm's content ratio must also stay its quantity divided by that of its
 * bill.
 */
#include "SheetTestSupport.h"

#include "editor/commands/QuantityUnits.h"
#include "foundation/modFuction.h"

using namespace sheettest;
namespace SC = SheetColumns;

namespace {

// Row 1 is the row under test; its cells are filled after putRow so that the values of the case
// are the ones that stand.
grid::GridModel sheetWith(const QString& kind, const QString& unit, const QString& expression, const QString& quantity)
{
    grid::GridModel g = emptySheet(3, 0);
    putRow(g, 1, {1, "1-1-1", "a", "101"});
    g.setText(1, SC::RowKind, kind);
    g.setText(1, SC::Unit, unit);
    g.setText(1, SC::BaseQuantity, expression);
    g.setText(1, SC::Quantity, quantity);
    return g;
}

}  // namespace

TEST(ChangeUnit, AQuantityStaysAndItsExpressionFollowsTheDisplay)
{
    // toKind 1 asks for base units and 0 for norm units; from is the display the expression is in
    // now. With 10m3 the factor is 10, so 5+5 becomes (5+5)*10 for base units, and the way back
    // drops that factor again. With no factor to drop, a plain number is divided, 100 to 10, and a
    // formula is bracketed whole before the /10.
    struct Case {
        const char* kind;
        const char* unit;
        const char* expression;
        int toKind;
        int from;
        const char* after;
    } const cases[] = {
        {"1", "10m3", "5+5", 1, UnitDisplay::NormUnits, "(5+5)*10"},
        {"1", "10m3", "(5+5)*10", 0, UnitDisplay::BaseUnits, "5+5"},
        {"1", "10m3", "100", 0, UnitDisplay::BaseUnits, "10"},
        {"2", "100m2", "25", 0, UnitDisplay::BaseUnits, "0.25"},
        {"3", "10m3", "2.5", 1, UnitDisplay::NormUnits, "25"},
        {"4", "10m3", "1/3", 0, UnitDisplay::BaseUnits, "(1/3)/10"},
        {"1", "10m3", "(1+2)*(3)", 0, UnitDisplay::BaseUnits, "((1+2)*(3))/10"},
        {"1", "m3", "100", 0, UnitDisplay::BaseUnits, "100"},
        {"1", "", "100", 1, UnitDisplay::NormUnits, "100"},
        {"5", "10m3", "100", 0, UnitDisplay::BaseUnits, "100"},  // main material
        {"0", "10m3", "100", 0, UnitDisplay::BaseUnits, "100"},  // bill item
        {"1", "10m3", "100", 1, UnitDisplay::BaseUnits, "100"},  // already base units
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expression) + " " + c.unit);
        grid::GridModel g = sheetWith(c.kind, c.unit, c.expression, "10.00");
        editor::ChangeUnit(g, c.toKind, c.from);
        EXPECT_EQ(g.text(1, SC::BaseQuantity), QString::fromUtf8(c.after));
        // The quantity is held in norm units in both displays, so a switch must not touch it.
        EXPECT_EQ(g.text(1, SC::Quantity), "10.00");
        // The expression gives the quantity in the new display.
        const bool base = c.toKind == 1;
        // Only kinds 1 to 4 convert, and only when the display really changes. The last case goes
        // from base units to base units, so both sides of the inner comparison are true and the
        // check is skipped.
        if (QString(c.kind).toInt() >= 1 && QString(c.kind).toInt() <= 4 && (base != (c.from == UnitDisplay::BaseUnits))) {
            const int f = modFuction::GetUnitFactor(c.unit);
            const double value = modFuction::TryEvalExpression(g.text(1, SC::BaseQuantity)).value;
            const double before = modFuction::TryEvalExpression(c.expression).value;
            // Towards base units the new value is divided back: (5+5)*10 is 100, and over 10 that
            // is the 10 of 5+5. Towards norm units the old value is divided: 25 over 100 is 0.25.
            EXPECT_NEAR(base ? value / f : value, base ? before : before / f, 1e-9);
        }
    }
}

TEST(ChangeUnit, SwitchingBackAndForthGivesTheTypedExpressionBack)
{
    grid::GridModel g = sheetWith("1", "10m3", "3*4+2", "14.00");
    editor::ChangeUnit(g, 1, UnitDisplay::NormUnits);
    // The way back has to recognise the wrapper in (3*4+2)*10 and strip it; evaluating and
    // dividing would leave 14 instead of the typed formula.
    editor::ChangeUnit(g, 0, UnitDisplay::BaseUnits);
    EXPECT_EQ(g.text(1, SC::BaseQuantity), "3*4+2");
    EXPECT_EQ(g.text(1, SC::Quantity), "14.00");
}

TEST(MakeGclCoe, ScopesAndDisplays)
{
    // Rows 2 and 3 are marked, row 2 is an explanation row and row 5 has no code, so the scopes
    // can be told apart by the rows they reach. The first entry of kinds is a filler for row 0,
    // which the loop skips.
    const auto sheet = [] {
        grid::GridModel g = emptySheet(6, 0);
        const char* kinds[] = {"", "1", "6", "1", "1", "1"};
        for (int r = 1; r < 6; ++r) {
            putRow(g, r, {1, r == 5 ? "" : QString("1-1-%1").arg(r), "n", "1"});
            g.setText(r, SC::RowKind, kinds[r]);
            g.setText(r, SC::Unit, "10m3");
            g.setText(r, SC::BaseQuantity, "5+5");
            g.setText(r, SC::Quantity, "10");
        }
        g.setText(3, SC::Mark, "-1");
        g.setText(2, SC::Mark, "-1");
        return g;
    };
    const auto scaled = [](const grid::GridModel& g) {
        QList<int> rows;
        for (int r = 1; r < g.rows(); ++r)
            if (g.text(r, SC::Quantity) != "10")
                rows << r;
        return rows;
    };
    // Scope 0 takes the current row, 1 the marked rows, 2 the whole sheet, 3 the picked rows, and
    // 7 matches nothing. Scopes 1 to 3 pass over explanation rows and rows without a code, so
    // picked rows 2 to 5 leave 3 and 4.
    struct Case {
        int scope;
        QList<int> rows;
    } const cases[] = {{0, {2}}, {1, {3}}, {2, {1, 3, 4}}, {3, {3, 4}}, {7, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope);
        grid::GridModel g = sheet();
        g.setCurrentCell(2, SC::Code);  // an explanation row: scope 0 takes it all the same
        if (c.scope == 3)
            g.setPickedRows({2, 3, 4, 5});
        PrjWindowInfo record;
        editor::MakeGclCoe(g, c.scope, 1.5, UnitDisplay::BaseUnits, &record);
        EXPECT_EQ(scaled(g), c.rows);
        // The three flags are expected even for scope 7, where no row is scaled.
        EXPECT_EQ(record.NeedAnalyse, -1);
        EXPECT_EQ(record.NeedSave, -1);
        EXPECT_EQ(record.NeedCollect, -1);
        for (const int r : c.rows) {
            EXPECT_EQ(g.text(r, SC::Quantity), "15.00");
            // The typed 5+5 gives way to a plain figure, here in base units: 15.00 times the 10 of
            // 10m3.
            EXPECT_EQ(g.text(r, SC::BaseQuantity), "150.00");
        }
    }
    grid::GridModel g = sheet();
    // In the norm display the expression equals the quantity. A null record is accepted.
    editor::MakeGclCoe(g, 2, 1.5, UnitDisplay::NormUnits, nullptr);
    EXPECT_EQ(g.text(1, SC::BaseQuantity), "15.00");
}

// Bill 1 (quantity 100) with norms 2 (10, ratio 0.1) and 3 (40, ratio 0.4), an explanation row 4
// under it; bill 5 (50) with norm 6 (5, ratio 0.1). What a coefficient of 2 leaves in the quantity
// and content-ratio cells, by scope (the marked rows) and calculation type.
TEST(MakeGclCoe, ContentRatiosFollowTheScaledQuantitiesOfABill)
{
    const auto sheet = [] {
        grid::GridModel g = emptySheet(7, 0);
        const struct {
            int level;
            const char* code;
            const char* kind;
            const char* quantity;
            const char* ratio;
        } rows[] = {{0, "010101001001", "0", "100", ""}, {1, "1-1-1", "1", "10", "0.1"}, {1, "1-1-2", "1", "40", "0.4"},
                    {1, "说明-1", "6", "", "0"},            {0, "010101002001", "0", "50", ""}, {1, "1-1-3", "1", "5", "0.1"}};
        for (int r = 1; r < 7; ++r) {
            const auto& spec = rows[r - 1];
            putRow(g, r, {spec.level, spec.code, "n", "1"});
            g.setText(r, SC::RowKind, spec.kind);
            g.setText(r, SC::Unit, "m2");
            g.setText(r, SC::Quantity, spec.quantity);
            g.setText(r, SC::BaseQuantity, spec.quantity);
            g.setText(r, SC::ContentRatio, spec.ratio);
        }
        return g;
    };
    struct Case {
        const char* what;
        QList<int> marked;
        // False (反算) leaves the norms of a scaled bill alone and recalculates their ratios: 10
        // over 200 is 0.05. True (正算) scales the norms with the bill, 10 to 20.00 and 40 to 80.00,
        // and the ratios hold. A norm marked together with its bill is still scaled once, to 20.00
        // and not 40.00.
        bool forward;
        QStringList quantities;  // rows 1 to 3, 5 and 6
        // The spelling shows which ratios were rewritten: 0.1 is the typed text, 0.10 is 20 over
        // 200 worked out again.
        QStringList ratios;      // rows 2, 3 and 6
    } const cases[] = {
        {"a norm", {2}, false, {"100", "20.00", "40", "50", "5"}, {"0.20", "0.4", "0.1"}},
        {"a norm, 正算", {2}, true, {"100", "20.00", "40", "50", "5"}, {"0.20", "0.4", "0.1"}},
        {"a bill, 反算", {1}, false, {"200.00", "10", "40", "50", "5"}, {"0.05", "0.20", "0.1"}},
        {"a bill, 正算", {1}, true, {"200.00", "20.00", "80.00", "50", "5"}, {"0.1", "0.4", "0.1"}},
        {"a bill and a norm of it, 正算", {1, 2}, true, {"200.00", "20.00", "80.00", "50", "5"}, {"0.10", "0.4", "0.1"}},
        {"a bill and a norm of it, 反算", {1, 3}, false, {"200.00", "10", "80.00", "50", "5"}, {"0.05", "0.40", "0.1"}},
        {"the second bill's norm", {6}, false, {"100", "10", "40", "50", "10.00"}, {"0.1", "0.4", "0.20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid::GridModel g = sheet();
        for (const int r : c.marked)
            g.setText(r, SC::Mark, "-1");
        editor::CoefficientBills bills;
        bills.billMode = true;
        bills.forward = c.forward;
        editor::MakeGclCoe(g, 1, 2, UnitDisplay::NormUnits, nullptr, bills);
        QStringList quantities, ratios;
        for (const int r : {1, 2, 3, 5, 6})
            quantities << g.text(r, SC::Quantity);
        for (const int r : {2, 3, 6})
            ratios << g.text(r, SC::ContentRatio);
        EXPECT_EQ(quantities, c.quantities);
        EXPECT_EQ(ratios, c.ratios);
        // The expression states the quantity it gives.
        for (const int r : {2, 3, 6})
            EXPECT_EQ(modFuction::LeadingNumber(g.text(r, SC::BaseQuantity)), modFuction::LeadingNumber(g.text(r, SC::Quantity)));
        // An explanation row keeps its quantity; its ratio follows only a 反算 bill.
        EXPECT_EQ(g.text(4, SC::Quantity), "");
    }
    // In norm mode no ratio is touched.
    grid::GridModel g = sheet();
    g.setText(2, SC::Mark, "-1");
    // Leaving out the bill settings selects norm mode, so the quantity doubles while the ratio
    // keeps its typed text.
    editor::MakeGclCoe(g, 1, 2, UnitDisplay::NormUnits, nullptr);
    EXPECT_EQ(g.text(2, SC::Quantity), "20.00");
    EXPECT_EQ(g.text(2, SC::ContentRatio), "0.1");
}
