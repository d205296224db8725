/*
 * Runs the tab commands on small in-memory grids and on tool bars built under a bare QWidget, then
 * reads back the cells, row and column data, captions and check marks they leave. Two helpers make
 * the grid shapes, both with row 0 as a fixed header, and SubItemBar supplies the bar that the
 * switch tests drive. Tests share no grid or bar, so they can run in any order. Within a test the
 * order matters, because the state or cursor row left by one call is often the starting point of
 * the next.
 */
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "editor/commands/TabCommands.h"
#include "editor/sheets/EditorRegion.h"
#include "editor/window/EditorTabBars.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/CommandBars.h"
#include "storage/PrjWindowInfo.h"

using namespace editor;

namespace {

// kM2 and kSquare are different characters: the superscript kind writes kM2 and leaves kSquare as
// it is, while the plain kind turns both into m2 on a sheet grid.
const QString kM2 = QString(QChar(kSquareMetreSign));
const QString kM3 = QString(QChar(kCubicMetreSign));
const QString kSquare = QString(QChar(kStandardSquareMetre));

// The row count includes the header, so sheet(3) has data rows 1 and 2. Taking the width from
// SheetColumns::Count keeps the named columns within the grid.
grid::GridModel sheet(int rows)
{
    grid::GridModel g;
    g.setRows(rows);
    g.setCols(SheetColumns::Count);
    g.setFixedRows(1);
    return g;
}

// Every data cell from column 1 on holds its own coordinates, such as r2c7, so a test can tell a
// cell that was kept from one that was cleared or rewritten. With one row the loop does not run
// and only the header exists.
grid::GridModel otherItems(int rows)
{
    grid::GridModel g;
    g.setRows(rows);
    g.setCols(8);
    g.setFixedRows(1);
    for (int r = 1; r < rows; ++r)
        for (int c = 1; c <= 7; ++c)
            g.setText(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    return g;
}

// The sub-item bar as the editor builds it.
struct SubItemBar {
    // Must stay declared before bar: members are initialised in declaration order, and bar's
    // initialiser calls host.get().
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    ui::CommandBars* bar = new ui::CommandBars(host.get());
    SubItemBar() { bar->build(TabBarDefinitions(1)); }
};

}  // namespace

// ---- switches -------------------------------------------------------------------------------

TEST(TabCommandsTest, TheBillStandardSwitchMarksItsToolNamesTheEditionAndStoresIt)
{
    SubItemBar b;
    grid::GridModel fb = sheet(3);
    struct Case {
        int edition;
        const char* tool;
        const char* caption;
    };
    // Going 2, 1, 0 makes each step start with another tool checked, so the old mark has to be
    // removed. The repeated 0 shows that choosing the edition already in force keeps its mark
    // instead of toggling it off.
    for (const Case& c : {Case{2, "13QD", "13规范"}, Case{1, "08QD", "08规范"}, Case{0, "03QD", "03规范"}, Case{0, "03QD", "03规范"}}) {
        SwitchBillStandard(*b.bar, fb, c.edition);
        // All three tools are looked at, not just the chosen one, so exactly one may be checked
        // after a switch.
        for (const char* tool : {"03QD", "08QD", "13QD"})
            EXPECT_EQ(b.bar->isChecked(QString::fromLatin1(tool)), qstrcmp(tool, c.tool) == 0) << c.tool << " " << tool;
        EXPECT_EQ(b.bar->caption(QStringLiteral("FBQDType")), QString::fromUtf8(c.caption));
        // The edition is kept as column data on the grid, apart from what the bar shows.
        EXPECT_EQ(fb.colData(FBSettings::BillSpecCol).toInt(), c.edition);
        // The menu items keep their own wording.
        EXPECT_EQ(b.bar->caption(QStringLiteral("08QD")), QStringLiteral("山东08规范"));
    }
}

TEST(TabCommandsTest, TheCalculationTypeShowsOrHidesTheContentRatioOfBothSheets)
{
    SubItemBar b;
    grid::GridModel fb = sheet(3);
    grid::GridModel cs = sheet(3);
    // A width that is neither 850 nor 0, so the first switch has to set it to pass.
    fb.setColWidth(SheetColumns::ContentRatio, 300);

    SwitchCalculationType(*b.bar, fb, cs, true);
    // Pointers are listed because an initializer list of grids would hold copies.
    for (grid::GridModel* g : {&fb, &cs}) {
        EXPECT_EQ(g->colWidth(SheetColumns::ContentRatio), 850);
        EXPECT_EQ(g->colData(FBSettings::CalculationTypeCol).toInt(), 1);
    }
    EXPECT_EQ(b.bar->caption(QStringLiteral("CaleType")), QStringLiteral("正算"));
    EXPECT_TRUE(b.bar->isChecked(QStringLiteral("CaleTypeZS")));
    EXPECT_FALSE(b.bar->isChecked(QStringLiteral("CaleTypeFS")));

    // Hiding means width 0 here, and the same call stores 0 and moves the check mark from
    // CaleTypeZS to CaleTypeFS.
    SwitchCalculationType(*b.bar, fb, cs, false);
    for (grid::GridModel* g : {&fb, &cs}) {
        EXPECT_EQ(g->colWidth(SheetColumns::ContentRatio), 0);
        EXPECT_EQ(g->colData(FBSettings::CalculationTypeCol).toInt(), 0);
    }
    EXPECT_EQ(b.bar->caption(QStringLiteral("CaleType")), QStringLiteral("反算"));
    EXPECT_TRUE(b.bar->isChecked(QStringLiteral("CaleTypeFS")));
    EXPECT_FALSE(b.bar->isChecked(QStringLiteral("CaleTypeZS")));
}

TEST(TabCommandsTest, TwoClicksOnTheBillLockLockAndUnlock)
{
    SubItemBar b;
    grid::GridModel fb = sheet(3);
    // The call takes no target state: it flips the current one and returns the new one. The
    // caption names what the next click will do, so a locked sheet offers to unlock.
    EXPECT_TRUE(SwitchBillLock(*b.bar, fb));
    EXPECT_EQ(fb.colData(FBSettings::BillLockCol).toInt(), 1);
    EXPECT_EQ(b.bar->caption(QStringLiteral("FBQDLock")), QStringLiteral("解除锁定"));
    EXPECT_TRUE(b.bar->isChecked(QStringLiteral("FBQDLock")));

    EXPECT_FALSE(SwitchBillLock(*b.bar, fb));
    EXPECT_EQ(fb.colData(FBSettings::BillLockCol).toInt(), 0);
    EXPECT_EQ(b.bar->caption(QStringLiteral("FBQDLock")), QStringLiteral("锁定清单"));
    EXPECT_FALSE(b.bar->isChecked(QStringLiteral("FBQDLock")));
}

// ---- other items ----------------------------------------------------------------------------

TEST(TabCommandsTest, QTTotalMakesASubtotalOrATotalBelowASubtotal)
{
    grid::GridModel qt = otherItems(6);
    // Marks the header as a subtotal, the value that would turn row 1 into a total if the rule for
    // the row above were applied to it.
    qt.setRowData(0, static_cast<int>(RowMarker::Subtotal));

    // Row 1 is always a subtotal, whatever row 0 holds.
    qt.setCurrentCell(1, 2);
    // The return value is the row that was written, not the row the cursor moves to.
    EXPECT_EQ(QTTotal(qt), 1);
    EXPECT_EQ(qt.text(1, 2), QStringLiteral("\u3000\u3000小\u3000计"));
    EXPECT_EQ(qt.rowData(1).toInt(), -2);
    // Column 2 takes the caption; columns 1, 3, 4 and 5 are emptied of their r1c texts, so no old
    // figures stay beside it.
    for (int c : {1, 3, 4, 5})
        EXPECT_EQ(qt.text(1, c), QString()) << c;
    EXPECT_EQ(qt.text(1, 6), QStringLiteral("r1c6")) << "the other columns are kept";
    // The next two calls rely on this move: they set no cell and write rows 2 and 3 in turn.
    EXPECT_EQ(qt.row(), 2) << "the cursor moves down";

    // Directly below a subtotal: a total.
    EXPECT_EQ(QTTotal(qt), 2);
    // Row 1 now carries -2, the subtotal marker, so row 2 becomes a total and gets -10.
    EXPECT_EQ(qt.text(2, 2), QStringLiteral("\u3000\u3000合\u3000计"));
    EXPECT_EQ(qt.rowData(2).toInt(), -10);

    // Below a total: a subtotal again.
    EXPECT_EQ(QTTotal(qt), 3);
    // Row 2 carries -10, which is not the subtotal marker, so repeated calls alternate between
    // subtotal and total.
    EXPECT_EQ(qt.rowData(3).toInt(), -2);

    // On the last row the cursor stays.
    qt.setCurrentCell(5, 2);
    // Six rows make row 5 the last one, so moving down would leave the grid.
    EXPECT_EQ(QTTotal(qt), 5);
    EXPECT_EQ(qt.row(), 5);
}

TEST(TabCommandsTest, QTBZAppliesToBillModeOfTheLaterStandardsOnly)
{
    // Both conditions must hold: bill pricing, and a second argument of 1 or 2. Norm pricing is
    // refused even with those values.
    EXPECT_TRUE(QTBZApplies(kBillPricing, 1));
    EXPECT_TRUE(QTBZApplies(kBillPricing, 2));
    EXPECT_FALSE(QTBZApplies(kBillPricing, 0));
    EXPECT_FALSE(QTBZApplies(kNormPricing, 1));
    EXPECT_FALSE(QTBZApplies(kNormPricing, 2));
}

TEST(TabCommandsTest, QTBZWritesTheRemarksOfItsFiveRowsAndLeavesRowTwo)
{
    grid::GridModel qt = otherItems(9);
    // The result counts the remarks written, not the last row reached: suffixes 1 to 5 go to rows
    // 1, 3, 4, 5 and 6. From row 3 on the suffix is therefore the row number less one.
    EXPECT_EQ(QTBZ(qt), 5);
    EXPECT_EQ(qt.text(1, 7), QStringLiteral("明细详见表-09-1"));
    EXPECT_EQ(qt.text(2, 7), QStringLiteral("r2c7"));
    EXPECT_EQ(qt.text(3, 7), QStringLiteral("明细详见表-09-2"));
    EXPECT_EQ(qt.text(4, 7), QStringLiteral("明细详见表-09-3"));
    EXPECT_EQ(qt.text(5, 7), QStringLiteral("明细详见表-09-4"));
    EXPECT_EQ(qt.text(6, 7), QStringLiteral("明细详见表-09-5"));
    EXPECT_EQ(qt.text(7, 7), QStringLiteral("r7c7"));
    EXPECT_EQ(qt.rows(), 9);
}

TEST(TabCommandsTest, QTBZOnAShortListWritesTheRowsThereAreAndAddsNone)
{
    grid::GridModel qt = otherItems(5);  // rows 1 to 4
    // Rows 1, 3 and 4 exist and take suffixes 1 to 3; the remarks for rows 5 and 6 are dropped
    // rather than making rows for them.
    EXPECT_EQ(QTBZ(qt), 3);
    EXPECT_EQ(qt.rows(), 5);
    EXPECT_EQ(qt.text(1, 7), QStringLiteral("明细详见表-09-1"));
    EXPECT_EQ(qt.text(3, 7), QStringLiteral("明细详见表-09-2"));
    EXPECT_EQ(qt.text(4, 7), QStringLiteral("明细详见表-09-3"));

    // Only the header row exists, so nothing is written and the count is 0.
    grid::GridModel empty = otherItems(1);
    EXPECT_EQ(QTBZ(empty), 0);
    EXPECT_EQ(empty.rows(), 1);
}

// ---- unit symbols ---------------------------------------------------------------------------

TEST(TabCommandsTest, UnitSymbolsAreRewrittenEveryOneOfTheCell)
{
    struct Case {
        QString unit;
        int kind;
        bool sheetGrid;
        QString expected;
    };
    // A digit before m2 or m3 does not stop the rewrite, but a letter does, which keeps mm2 and
    // cm3 whole. The choice is made for each occurrence: in 10m3·mm2 the first unit changes and
    // the second stays. With sheetGrid false, kSquare survives the plain kind while kM2 beside it
    // is still rewritten.
    const Case cases[] = {
        {QStringLiteral("m2"), 2, true, kM2},
        {QStringLiteral("m3"), 2, true, kM3},
        {QStringLiteral("100m2"), 2, true, QStringLiteral("100") + kM2},
        {QStringLiteral("m2/m3"), 2, true, kM2 + QStringLiteral("/") + kM3},
        {QStringLiteral("mm2"), 2, true, QStringLiteral("mm2")},
        {QStringLiteral("cm3"), 2, true, QStringLiteral("cm3")},
        {QStringLiteral("10m3·mm2"), 2, true, QStringLiteral("10") + kM3 + QStringLiteral("·mm2")},
        {QStringLiteral("m"), 2, true, QStringLiteral("m")},
        {kSquare, 2, true, kSquare},
        {kM2, 1, true, QStringLiteral("m2")},
        {kM3, 1, true, QStringLiteral("m3")},
        {kM2 + QStringLiteral("/") + kM3, 1, true, QStringLiteral("m2/m3")},
        {kSquare, 1, true, QStringLiteral("m2")},
        {kSquare, 1, false, kSquare},
        {kM2 + kSquare, 1, false, QStringLiteral("m2") + kSquare},
        {QStringLiteral("m2"), 7, true, kM2},  // any kind but 1 is the superscript kind
        {QStringLiteral("t"), 1, true, QStringLiteral("t")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceUnitSymbols(c.unit, c.kind, c.sheetGrid), c.expected)
            << c.unit.toStdString() << " kind " << c.kind;
    // Back and forth: plain text, then superscript.
    EXPECT_EQ(ReplaceUnitSymbols(ReplaceUnitSymbols(kSquare, 1, true), 2, true), kM2);
    // The superscript kind never writes the standard sign.
    EXPECT_FALSE(ReplaceUnitSymbols(QStringLiteral("m2"), 2, true).contains(kSquare));
}

TEST(TabCommandsTest, ReplaceZFWalksTheUnitColumnsOfTheGridsItIsGiven)
{
    grid::GridModel fb = sheet(4);
    grid::GridModel cs = sheet(3);
    grid::GridModel cj;
    cj.setRows(3);
    cj.setCols(CJGridColumns::Unit + 2);
    fb.setText(0, SheetColumns::Unit, QStringLiteral("m2"));  // the header row is left alone
    fb.setText(1, SheetColumns::Unit, kSquare);
    fb.setText(2, SheetColumns::Unit, kM3);
    cs.setText(1, SheetColumns::Unit, kM2);
    cj.setText(1, CJGridColumns::Unit, kSquare);
    cj.setText(2, CJGridColumns::Unit, kM2);

    // Norm mode: the measure sheet is not given.
    EXPECT_EQ(ReplaceZF(fb, nullptr, cj, 1), 3);
    // The 3 changes are rows 1 and 2 of fb and row 2 of cj. Row 1 of cj keeps kSquare, since cj is
    // not treated as a sheet grid, and cs stays as it was because a null pointer was passed for
    // it.
    EXPECT_EQ(fb.text(0, SheetColumns::Unit), QStringLiteral("m2"));
    EXPECT_EQ(fb.text(1, SheetColumns::Unit), QStringLiteral("m2"));
    EXPECT_EQ(fb.text(2, SheetColumns::Unit), QStringLiteral("m3"));
    EXPECT_EQ(cs.text(1, SheetColumns::Unit), kM2);
    EXPECT_EQ(cj.text(1, CJGridColumns::Unit), kSquare);
    EXPECT_EQ(cj.text(2, CJGridColumns::Unit), QStringLiteral("m2"));

    // Bill mode, superscript.
    EXPECT_EQ(ReplaceZF(fb, &cs, cj, 2), 3);
    // This cell began as kSquare and comes back as kM2, so the round trip does not restore the
    // standard sign. The count is again 3, because the cs cell already holds kM2 and unchanged
    // cells are not counted.
    EXPECT_EQ(fb.text(1, SheetColumns::Unit), kM2);
    EXPECT_EQ(fb.text(2, SheetColumns::Unit), kM3);
    EXPECT_EQ(cs.text(1, SheetColumns::Unit), kM2);
    EXPECT_EQ(cj.text(2, CJGridColumns::Unit), kM2);
}

// ---- base prices, finder, norm information, quantity column ----------------------------------

TEST(TabCommandsTest, TheBasePriceToolsHandOnTheirCodes)
{
    // The digit in the key is not the digit of the code: CJDEJ_1 gives Z5 and CJDEJ_5 gives Z1.
    // For CJDEJ_0 the expected code equals the one passed in. An unlisted number or a key in lower
    // case gives an empty code, so matching is case-sensitive.
    const std::pair<const char*, const char*> cases[] = {
        {"CJDEJ_0", "Z8"}, {"CJDEJ_7", "Z6"}, {"CJDEJ_1", "Z5"}, {"CJDEJ_2", "Z4"}, {"CJDEJ_3", "Z3"},
        {"CJDEJ_4", "Z2"}, {"CJDEJ_5", "Z1"}, {"CJDEJ_6", "Z"},  {"CJDEJ_8", ""},   {"cjdej_1", ""}};
    for (const auto& [key, code] : cases)
        EXPECT_EQ(BasePriceCodeOfTool(QString::fromLatin1(key), QStringLiteral("Z8")), QString::fromLatin1(code)) << key;
}

TEST(TabCommandsTest, TheNormFinderTurnsTheRowsSystemCodeIntoItsTablePosition)
{
    // The six values all differ, so a field handed on under the wrong property name makes one of
    // the checks below fail.
    RegionInfo region{QStringLiteral("JN"), QStringLiteral("济南"), QStringLiteral("Z8"), QStringLiteral("定额15"),
                      QStringLiteral("JN1"), QStringLiteral("Z")};
    grid::GridModel fb = sheet(4);
    fb.setText(1, SheetColumns::RowSystem, QStringLiteral("5"));
    fb.setText(2, SheetColumns::RowSystem, QStringLiteral("3"));
    // The norm-system table holds systems 1, 3 and 5 at positions 1, 2 and 3.
    const auto positionOf = [](long code) { return code == 1 ? 1 : code == 3 ? 2 : code == 5 ? 3 : 0; };

    fb.setCurrentCell(1, 3);
    NormFinderInputs in = NormFinderFor(region, fb, 1, 1, positionOf);
    // The code and the position are separate numbers: code 5 is third in the table because 2 and 4
    // are absent from it.
    EXPECT_EQ(in.rowSystem, 5);
    EXPECT_EQ(in.position, 3);
    EXPECT_EQ(in.properties.value(QStringLiteral("GetSystemID")).toInt(), 5);
    EXPECT_EQ(in.properties.value(QStringLiteral("GetSystemCode")).toString(), QStringLiteral("HA"));
    EXPECT_EQ(in.properties.value(QStringLiteral("GetBaseCore")).toString(), QStringLiteral("Z8"));
    EXPECT_EQ(in.properties.value(QStringLiteral("GetBaseName")).toString(), QStringLiteral("定额15"));
    EXPECT_EQ(in.properties.value(QStringLiteral("GetCoreCode")).toString(), QStringLiteral("JN"));
    EXPECT_EQ(in.properties.value(QStringLiteral("GetCoreName")).toString(), QStringLiteral("济南"));
    EXPECT_EQ(in.properties.value(QStringLiteral("GetDJBaseCode")).toString(), QStringLiteral("Z"));
    EXPECT_EQ(in.properties.value(QStringLiteral("GetDJCoreCode")).toString(), QStringLiteral("JN1"));

    fb.setCurrentCell(2, 3);
    in = NormFinderFor(region, fb, 1, 1, positionOf);
    EXPECT_EQ(in.position, 2) << "system 3 is the second of the table";
    EXPECT_EQ(in.properties.value(QStringLiteral("GetSystemCode")).toString(), QStringLiteral("HJ"));

    // A row naming no system: the main one, with the main system's prefix.
    fb.setCurrentCell(3, 3);
    in = NormFinderFor(region, fb, 1, 1, positionOf);
    // rowSystem stays 0 to show that the row named no system, while the position and the
    // properties fall back to system 1, the third argument.
    EXPECT_EQ(in.rowSystem, 0);
    EXPECT_EQ(in.position, 1);
    EXPECT_EQ(in.properties.value(QStringLiteral("GetSystemID")).toInt(), 1);
    EXPECT_EQ(in.properties.value(QStringLiteral("GetSystemCode")).toString(), QStringLiteral("HJ"));
    // A system without a help table hands an empty prefix, so no earlier table stays in use.
    in = NormFinderFor(region, fb, 2, 1, positionOf);
    // The key is checked first because value() on a missing key also yields an empty string, so
    // the emptiness check alone would pass without the property.
    ASSERT_TRUE(in.properties.contains(QStringLiteral("GetSystemCode")));
    EXPECT_TRUE(in.properties.value(QStringLiteral("GetSystemCode")).toString().isEmpty());
    // Now the row itself names system 2 and the lookup finds a position for it. The prefix is
    // still empty, so it depends on the system code and not on the position.
    fb.setText(3, SheetColumns::RowSystem, QStringLiteral("2"));
    in = NormFinderFor(region, fb, 1, 1, [](long) { return 4; });
    ASSERT_TRUE(in.properties.contains(QStringLiteral("GetSystemCode")));
    EXPECT_TRUE(in.properties.value(QStringLiteral("GetSystemCode")).toString().isEmpty());
}

TEST(TabCommandsTest, TheNormInformationViewerIsHandedNormRowsOfSystemsWithAPrefix)
{
    grid::GridModel fb = sheet(6);
    // The row number goes into both the code and the record id, so row 1 has 1-1-1 and 101 and a
    // request built from the wrong row shows at once.
    const auto put = [&](int row, const char* kind, const char* system) {
        fb.setText(row, SheetColumns::RowKind, QString::fromLatin1(kind));
        fb.setText(row, SheetColumns::RowSystem, QString::fromLatin1(system));
        fb.setText(row, SheetColumns::Code, QStringLiteral("1-1-%1").arg(row));
        fb.setText(row, SheetColumns::Name, QStringLiteral("挖土方"));
        fb.setText(row, SheetColumns::RecordId, QStringLiteral("%1").arg(100 + row));
    };
    // Each refused row fails for one reason. Rows 2 and 3 name system 1, which has a prefix in the
    // finder test, so their kind decides; row 4 is refused for its system.
    put(1, "1", "3");
    put(2, "0", "1");  // a bill item
    put(3, "4", "1");  // a material
    put(4, "2", "2");  // a system without a prefix
    put(5, "3", "8");

    fb.setCurrentCell(1, 3);
    auto request = FindGZNRInputs(fb);
    // Stops the test when no request came back, since the next lines dereference it.
    ASSERT_TRUE(request);
    // The id is read from the RecordId column as a number, and the name joins the bracketed code
    // and the norm's name.
    EXPECT_EQ(request->dmId, 101);
    EXPECT_EQ(request->name, QStringLiteral("[1-1-1] 挖土方"));
    EXPECT_EQ(request->prefix, QStringLiteral("HJ"));
    for (int row : {2, 3, 4}) {
        fb.setCurrentCell(row, 3);
        EXPECT_FALSE(FindGZNRInputs(fb)) << row;
    }
    fb.setCurrentCell(5, 3);
    request = FindGZNRInputs(fb);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->prefix, QStringLiteral("SD"));
}

TEST(TabCommandsTest, TheQuantityColumnFollowsTheUnitDisplay)
{
    // Only BaseUnits selects column 7 here; 0 gives column 8 just as NormUnits does.
    EXPECT_EQ(QuantityColumnOfDisplay(UnitDisplay::BaseUnits), 7);
    EXPECT_EQ(QuantityColumnOfDisplay(UnitDisplay::NormUnits), 8);
    EXPECT_EQ(QuantityColumnOfDisplay(0), 8);
}

TEST(TabCommandsTest, TheEditingMenuShowsTheToolsOfThePricingMode)
{
    auto host = std::make_unique<QWidget>();
    auto* bars = new ui::CommandBars(host.get());
    QList<ui::ToolDef> menu, reports;
    // The bars are filled from ModeTools() itself, so a tool added to that table is tested without
    // a change here. Tools outside Popmenu go to the reports band.
    for (const ModeTool& t : ModeTools()) {
        ui::ToolDef d;
        d.key = t.key;
        d.caption = t.key;
        (t.band == QLatin1String("Popmenu") ? menu : reports) << d;
    }
    // This tool and keptReport are not subject to the pricing mode; one in each band shows that
    // ApplyModeTools leaves such tools visible.
    ui::ToolDef kept;
    kept.key = QStringLiteral("miEJS");
    menu << kept;
    ui::ToolDef keptReport;
    keptReport.key = QStringLiteral("miECreat_FXB4");
    reports << keptReport;
    bars->build({{QStringLiteral("Popmenu"), ui::BandKind::Popup, QString(), menu},
                 {QStringLiteral("popCreatBB"), ui::BandKind::Popup, QString(), reports}});

    const QStringList normOnly = {QStringLiteral("miEQF"), QStringLiteral("miEBJ"), QStringLiteral("miECreat_DE")};
    // Norm pricing comes twice so that the last pass proves hidden tools are shown again, not just
    // that others get hidden.
    for (qint32 mode : {kNormPricing, kBillPricing, kNormPricing}) {
        ApplyModeTools(*bars, mode);
        for (const ModeTool& t : ModeTools()) {
            const bool shown = bars->isVisible(t.key);
            // The two modes are exact complements: the three normOnly tools show in norm pricing
            // alone, and every other tool of the table in bill pricing alone. A new table entry
            // meant for norm pricing must also be added to normOnly.
            EXPECT_EQ(shown, mode == kNormPricing ? normOnly.contains(t.key) : !normOnly.contains(t.key))
                << t.key.toStdString() << " mode " << mode;
        }
        EXPECT_TRUE(bars->isVisible(QStringLiteral("miEJS")));
        EXPECT_TRUE(bars->isVisible(QStringLiteral("miECreat_FXB4")));
    }
}
