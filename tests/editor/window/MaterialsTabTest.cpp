// The materials tab in its window: the fill from an analysis, the tools of its bar, the edit rules
// of its grid, the where-used list with its jump, and what the fee and other-items tabs take
// from it.
#include "WindowTestSupport.h"

#include "editor/fees/FeeTab.h"
#include "editor/lookup/BrandTable.h"
#include "editor/lookup/MachineComponentPage.h"
#include "editor/lookup/PriceAdjustment.h"
#include "editor/lookup/frmEdit_CJInfo.h"
#include "editor/lookup/frmEdit_CJJSTZ.h"
#include "editor/lookup/frmEdit_JXJS.h"
#include "editor/materials/MachineShiftPrices.h"
#include "editor/materials/MaterialsGrid.h"
#include "editor/materials/frmEdit_SCXJ.h"
#include "editor/window/MaterialsTabPart.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/RecordingResponder.h"
#include "editor/window/FeeTabPart.h"

#include <QAction>
#include <QFileInfo>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace wintest;

namespace {

namespace G = CJGridColumns;
namespace C = SheetColumns;

// Gives each test a small norm library and can open a unit work whose analysis is already written,
// so expected figures can be worked out by hand. At the start labour is 10.5 at 110 = 1155, steel
// 2 at 4000 = 8000 and tiles 10 at 50 = 500, together 9655. The tests below check changes against
// these figures.
class MaterialsTabTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The norm library of the fixture's region (济南: prices "JN1", base generation "Z8").
        normSystemConn.executeScript(QStringLiteral(
            "CREATE TABLE D_CJ (ID INTEGER PRIMARY KEY, SysCode INTEGER, Code TEXT, Name TEXT, Unit TEXT, Kind TEXT);"
            "CREATE TABLE D_CJDJZ (MateID INTEGER, CoreCode TEXT, CorePrice REAL, CorePriceHS REAL, fl REAL);"
            "CREATE TABLE D_CJDJJN1 (MateID INTEGER, CoreCode TEXT, CorePrice REAL, CorePriceHS REAL, fl REAL);"
            "CREATE TABLE D_CJSJZ (MateID INTEGER, RialtoPrice REAL);"
            "INSERT INTO D_CJ VALUES (1, 1, '1', '综合工日', '工日', 'AA');"
            "INSERT INTO D_CJ VALUES (5, 2001, '2001', '钢筋', 't', 'AC');"
            "INSERT INTO D_CJDJJN1 VALUES (1, 'JN', 110, 110, 0);"
            "INSERT INTO D_CJDJJN1 VALUES (5, 'JN', 4000, 4520, 0.13);"
            "INSERT INTO D_CJDJZ VALUES (1, 'Z8', 100, 0, 0);"
            "INSERT INTO D_CJDJZ VALUES (5, 'Z8', 3500, 0, 0);"
            "INSERT INTO D_CJDJZ VALUES (5, 'Z5', 3000, 0, 0);"));
        // The number formats belong to the whole program, not to a window. A test that left them
        // changed would alter the texts compared in later tests.
        savedAmount = modFuction::AmountFormat;
        savedQuantity = modFuction::QuantityFormat;
    }
    void TearDown() override
    {
        // The base class closes down first and the formats are put back last, so nothing done
        // while closing can overwrite them again.
        WindowFixture::TearDown();
        modFuction::AmountFormat = savedAmount;
        modFuction::QuantityFormat = savedQuantity;
    }

    // An analysed unit work: labour in fee class 1, steel in class 3 (used by sub-item rows 1 and
    // 2), a main material used by sub-item row 3.
    frmEdit* analysedUnitWork(qint32 mode = kNormPricing)
    {
        UnitWorkSetup setup;
        setup.mode = mode;
        frmEdit* w = openUnitWork(setup);
        // Leaving the information tab reads the pages from the working folder: leave it first.
        w->setTab(frmEdit::SubItemTab);
        grid::GridModel& fb = *w->vsfEdit(EditorGrid::SubItems);
        // Fills one sheet row. The row numbers matter: DMCJ.DMXH and ZCB.RowXH below refer back to
        // rows 1 to 3, so moving a row here means changing the inserted records too.
        const auto row = [&](int r, const char* code, const char* name, SheetRowKind kind) {
            fb.setText(r, C::Code, QString::fromUtf8(code));
            fb.setText(r, C::Name, QString::fromUtf8(name));
            fb.setText(r, C::RowKind, rowKindText(kind));
        };
        row(1, "1-1-1", "挖土方", SheetRowKind::Norm);
        row(2, "5-1-1", "钢筋制作", SheetRowKind::Norm);
        row(3, "主材-2", "瓷砖", SheetRowKind::MainMaterial);
        // The tiles are priced in the sheet, not in the norm library. The same 50 and 10 stand in
        // the ZCB record below, and the two must agree.
        fb.setText(3, C::UnitPrice, QStringLiteral("50.00"));
        fb.setText(3, C::Quantity, QStringLiteral("10.00"));

        // The test works on a copy of the reference database in the unit work's own folder, so the
        // tables and records added here never reach the reference data.
        const QString target = w->slotRecord().WorkFolder + QStringLiteral("/GCCJ.mdb");
        EXPECT_TRUE(QFile::copy(qEnvironmentVariable("MOFAN_REFDATA_DIR") + QStringLiteral("/UserData/GCCJ.mdb"), target));
        // QFile::copy takes over the permissions of its source. Without this step a read-only
        // reference file would give a copy that cannot be written to.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        db::Connection c;
        c.open(target);
        // Only CJHZ is created; DMCJ and ZCB come with the reference file. CJHZ holds one total
        // per material and DMCJ its share per sheet row, so they have to add up: steel is 0.5 in
        // row 1 and 1.5 in row 2, which makes the 2 in CJHZ.
        c.executeScript(QStringLiteral(
            "CREATE TABLE CJHZ (CJID INTEGER, SysCode INTEGER, TotalNumber REAL, HSCode INTEGER, Kind TEXT,"
            " QFLX INTEGER, Bak1 TEXT);"
            "INSERT INTO CJHZ VALUES (1, 1, 10.5, 0, NULL, 1, '1');"
            "INSERT INTO CJHZ VALUES (5, 2001, 2, 0, NULL, 1, '3');"
            "INSERT INTO DMCJ (CJID, SysCode, Number, QFLX, DMXH, HSCode, Bak1, TabXH) VALUES (1, 1, 10.5, 1, 1, 0, '1', 2);"
            "INSERT INTO DMCJ (CJID, SysCode, Number, QFLX, DMXH, HSCode, Bak1, TabXH) VALUES (5, 2001, 0.5, 1, 1, 0, '3', 2);"
            "INSERT INTO DMCJ (CJID, SysCode, Number, QFLX, DMXH, HSCode, Bak1, TabXH) VALUES (5, 2001, 1.5, 1, 2, 0, '3', 2);"
            "INSERT INTO ZCB (ZCCode, Code, ZCID, Name, DW, DJ, DEDJ, ZCNum, QFLX, Kind, RowXH)"
            " VALUES ('主材-2', 2, 702, '瓷砖', 'm2', 50, 0, 10, 51, 'ZC', 3);"));
        // The connection is closed before the fill, so that the records are written and the file
        // is released when the tab turns to it.
        c.close();
        // No analysis is run: the records above stand for its result, and the grid is filled from
        // them directly before the tab is shown.
        w->parts().materialsTab().FillCJHZ();
        w->setTab(frmEdit::MaterialsTab);
        return w;
    }

    // Returns the first row below the heading with this name, or -1. Totals can be found by their
    // label too, but a subtotal label occurs several times and gives only the first. Row numbers
    // hold until the grid is filled again; after that they must be looked up anew.
    int rowNamed(frmEdit* w, const QString& name)
    {
        const grid::GridModel& g = *w->vsfEdit(EditorGrid::Materials);
        for (int r = 1; r < g.rows(); ++r)
            if (g.text(r, G::Name) == name)
                return r;
        return -1;
    }

    // Types a text into a cell of the materials grid as the grid does it: the edit is asked for,
    // the text written, and the edit told.
    bool type(frmEdit* w, int row, int col, const QString& text)
    {
        grid::GridModel& g = *w->vsfEdit(EditorGrid::Materials);
        grid::GridWidget* view = w->gridView(EditorGrid::Materials);
        g.setCurrentCell(row, col);
        // The event carries the text from before the edit and starts as not cancelled; a handler
        // refuses the edit by setting cancel.
        grid::EditEvent before{row, col, g.text(row, col), false};
        emit view->beforeEdit(&before);
        // False means the cell was refused before anything was written. A value that is turned
        // down only after the edit still gives true, as the tax rate of -1 does.
        if (before.cancel)
            return false;
        g.setText(row, col, text);
        emit view->afterEdit(row, col);
        return true;
    }

    void click(frmEdit* w, const QString& key)
    {
        ui::CommandBars* bar = w->barEdit(frmEdit::MaterialsTab);
        // Triggering a disabled QAction does nothing, so a disabled tool would make the later
        // checks fail for no visible reason. The assertion leaves only this helper, not the test
        // that called it.
        ASSERT_TRUE(bar->isEnabled(key)) << key.toStdString();
        bar->action(key)->trigger();
    }

    QString savedAmount, savedQuantity;
};

TEST_F(MaterialsTabTest, TheToolsOfTheTabAreEnabledAndTheRestWaitForTheirDialogs)
{
    frmEdit* w = openUnitWork();
    ui::CommandBars* bar = w->barEdit(frmEdit::MaterialsTab);
    // These tools need nothing beyond an open unit work, so no analysis is loaded here.
    for (const char* key : {"CJXJ", "CJSelectCol", "CJClear", "CJDEJ_0", "CJDEJ_1", "CJDEJ_2", "CJDEJ_3", "CJDEJ_4",
                            "CJDEJ_5", "CJDEJ_6", "CJDEJ_7", "CJSystem", "SelectAll", "ClearAll", "CJSaveAs",
                            "CJGet", "CJRefresh", "CJTBHy", "CJCoe", "CJModifyZC"})
        EXPECT_TRUE(bar->isEnabled(QString::fromLatin1(key))) << key;
    // CJTB waits for the machine-shift price dialog.
    for (const char* key : {"SelectOne", "CJTB", "CJXXJ", "CJFind", "CJSelect"})
        EXPECT_FALSE(bar->isEnabled(QString::fromLatin1(key))) << key;
}

TEST_F(MaterialsTabTest, AnAnalysedUnitWorkShowsItsLinesAndKeepsThemWithThePage)
{
    frmEdit* w = analysedUnitWork();
    const grid::GridModel& g = *w->vsfEdit(EditorGrid::Materials);
    QStringList names;
    for (int r = 1; r < g.rows(); ++r)
        names << g.text(r, G::Name);
    // The lines are grouped by kind and each group closes with its own subtotal, even when it
    // holds a single line. The four totals of norm pricing follow at the end.
    EXPECT_EQ(names, (QStringList{QStringLiteral("综合工日"), CJRowLabel::Subtotal, QStringLiteral("钢筋"),
                                  CJRowLabel::Subtotal, QStringLiteral("瓷砖"), CJRowLabel::Subtotal,
                                  CJRowLabel::NormLabourTotal, CJRowLabel::NormMaterialTotal,
                                  CJRowLabel::NormMachineTotal, CJRowLabel::NormGrandTotal}));
    // 1155 labour + 8000 steel + 500 tiles. The subtotals must not be added in again.
    EXPECT_EQ(g.text(rowNamed(w, CJRowLabel::NormGrandTotal), G::MarketAmount), QStringLiteral("9655.00"));
    // Leaving the tab writes the page; the next window reads it back.
    w->setTab(frmEdit::InfoTab);
    grid::GridModel saved;
    // The page is read from the file into a separate model, so the check cannot be met by what the
    // open window still holds in memory.
    ASSERT_TRUE(grid::GridFile::load(w->slotRecord().WorkFolder + QStringLiteral("/CJ"), saved));
    EXPECT_EQ(saved.text(1, G::Name), QStringLiteral("综合工日"));
}

TEST_F(MaterialsTabTest, TypedPricesRecomputeTheLineAndTheTotals)
{
    frmEdit* w = analysedUnitWork();
    grid::GridModel& g = *w->vsfEdit(EditorGrid::Materials);
    // Typing recomputes rows in place and does not move them, so both row numbers serve for the
    // whole test.
    const int steel = rowNamed(w, QStringLiteral("钢筋"));
    const int total = rowNamed(w, CJRowLabel::NormGrandTotal);

    // A market price: the tax-included price follows, the amounts, the difference and the sums.
    ASSERT_TRUE(type(w, steel, G::MarketPrice, QStringLiteral("4100")));
    // 4100 x 1.13 = 4633. The rate of 0.13 comes from the steel's record in the regional price
    // table.
    EXPECT_EQ(g.text(steel, G::TaxIncludedPrice), QStringLiteral("4633.00"));
    EXPECT_EQ(g.text(steel, G::MarketAmount), QStringLiteral("8200.00"));
    // 2 x (4100 - 4000). The difference is measured against the regional price of 4000, not
    // against the base price of 3500.
    EXPECT_EQ(g.text(steel, G::DifferenceAmount), QStringLiteral("200.00"));
    // Red marks a market price that differs from the regional one; further down the text is black
    // again once the price is back at 4000.
    EXPECT_EQ(g.cellForeColor(steel, G::MarketPrice), QColor(255, 0, 0));
    EXPECT_EQ(g.text(total, G::MarketAmount), QStringLiteral("9855.00"));
    EXPECT_EQ(g.text(total, G::DifferenceAmount), QStringLiteral("200.00"));
    // -1 is the value that marks the unit work as changed.
    EXPECT_EQ(w->slotRecord().NeedSave, -1);

    // A tax-included price: back to the market price at the line's rate.
    ASSERT_TRUE(type(w, steel, G::TaxIncludedPrice, QStringLiteral("4520")));
    // 4520 / 1.13 = 4000, which is the regional price again.
    EXPECT_EQ(g.text(steel, G::MarketPrice), QStringLiteral("4000.00"));
    // A difference of zero is written as an empty cell, not as "0.00".
    EXPECT_EQ(g.text(total, G::DifferenceAmount), QString());
    EXPECT_EQ(g.cellForeColor(steel, G::MarketPrice), QColor(0, 0, 0));

    // A rate: the market price from the tax-included price at the new rate.
    ASSERT_TRUE(type(w, steel, G::TaxRate, QStringLiteral("0.13")));
    // The rate is the one the line already has, so 4520 / 1.13 gives the same price and typing it
    // changes nothing.
    EXPECT_EQ(g.text(steel, G::MarketPrice), QStringLiteral("4000.00"));
    ASSERT_TRUE(type(w, steel, G::TaxRate, QStringLiteral("0.30")));
    // The tax-included price of 4520 is the fixed side: 4520 / 1.30 = 3476.923, rounded to
    // 3476.92.
    EXPECT_EQ(g.text(steel, G::MarketPrice), QStringLiteral("3476.92"));
    // The amount is taken from the rounded price: 2 x 3476.92 = 6953.84. The unrounded price would
    // give 6953.85.
    EXPECT_EQ(g.text(steel, G::MarketAmount), QStringLiteral("6953.84"));

    // A rate of -1 is refused with a message; the prices stay.
    ui::RecordingResponder boxes;
    // The call still gives true, because the rate is refused after the edit and not before it.
    // With -1 the divisor 1 + rate would be zero.
    ASSERT_TRUE(type(w, steel, G::TaxRate, QStringLiteral("-1")));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("税率不能为-1！")});
    EXPECT_EQ(g.text(steel, G::MarketPrice), QStringLiteral("3476.92"));

    // Amounts are not typed; names and codes are, with the button of the where-used list.
    for (int col = G::MarketAmount; col <= G::BaseAmount; ++col)
        EXPECT_FALSE(type(w, steel, col, QStringLiteral("1"))) << col;
    EXPECT_TRUE(type(w, steel, G::Blank, QStringLiteral("备注")));
    EXPECT_TRUE(type(w, steel, G::Name, QStringLiteral("钢筋HRB400")));
    // The list text is read after the name has been edited: the button belongs to the name column
    // once an edit has been asked for there.
    EXPECT_EQ(g.colComboList(G::Name), QStringLiteral("|..."));
    EXPECT_EQ(g.text(steel, G::Name), QStringLiteral("钢筋HRB400"));
}

TEST_F(MaterialsTabTest, APriceTypedInTheCellEditorAndTakenWithEnterStays)
{
    // Enter recomputes the line; it must not put the old price back into the open editor.
    frmEdit* w = analysedUnitWork();
    // The window must be visible here, because this test opens the real cell editor, unlike
    // type(), which only sends the grid's signals.
    w->show();
    grid::GridModel& g = *w->vsfEdit(EditorGrid::Materials);
    grid::GridWidget* view = w->gridView(EditorGrid::Materials);
    const int steel = rowNamed(w, QStringLiteral("钢筋"));
    const int total = rowNamed(w, CJRowLabel::NormGrandTotal);
    // Goes through the real editor widget: open it, replace its text, press Enter. A failed
    // assertion inside leaves only the lambda, and the checks after the call still run.
    const auto typeAndEnter = [&](int col, const QString& text) {
        g.setCurrentCell(steel, col);
        ASSERT_TRUE(view->editCell(steel, col));
        // The editor is a child of the grid's viewport and exists only while the cell is being
        // edited, so it is looked up anew each time.
        QLineEdit* editor = view->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(editor, &enter);
        // The first round handles what Enter has queued and the second what that work queues in
        // turn. The cell is therefore read after the editor has closed, when an old price put back
        // late would show.
        QApplication::processEvents();
        QApplication::processEvents();
    };
    typeAndEnter(G::MarketPrice, QStringLiteral("4100"));
    EXPECT_EQ(g.text(steel, G::MarketPrice), QStringLiteral("4100.00"));
    EXPECT_EQ(g.text(steel, G::TaxIncludedPrice), QStringLiteral("4633.00"));
    EXPECT_EQ(g.text(steel, G::DifferenceAmount), QStringLiteral("200.00"));
    EXPECT_EQ(g.text(total, G::MarketAmount), QStringLiteral("9855.00"));

    // The second edit starts from the state left by the first. 4746 / 1.13 = 4200, and 2 x (4200 -
    // 4000) = 400.
    typeAndEnter(G::TaxIncludedPrice, QStringLiteral("4746"));
    EXPECT_EQ(g.text(steel, G::TaxIncludedPrice), QStringLiteral("4746.00"));
    EXPECT_EQ(g.text(steel, G::MarketPrice), QStringLiteral("4200.00"));
    EXPECT_EQ(g.text(steel, G::DifferenceAmount), QStringLiteral("400.00"));
}

TEST_F(MaterialsTabTest, TickingAFlagPaintsTheRowAndTheProvisionalTotalFollowsInBillPricing)
{
    frmEdit* w = analysedUnitWork(kBillPricing);
    grid::GridModel& g = *w->vsfEdit(EditorGrid::Materials);
    const int steel = rowNamed(w, QStringLiteral("钢筋"));
    const int provisional = rowNamed(w, CJRowLabel::BillProvisionalTotal);
    // rowNamed gives -1 when the label is missing, and row 0 is the heading, so a found row is
    // greater than 0.
    ASSERT_GT(provisional, 0);
    // Flags in this column are -1 for ticked and 0 for not ticked.
    ASSERT_TRUE(type(w, steel, G::Provisional, QStringLiteral("-1")));
    EXPECT_EQ(g.cellBackColor(steel, G::Tick), QColor(214, 231, 255));
    // The whole steel amount, 2 x 4000, counts as provisional. Once the flag is removed the total
    // is empty, not zero.
    EXPECT_EQ(g.text(provisional, G::MarketAmount), QStringLiteral("8000.00"));
    ASSERT_TRUE(type(w, steel, G::Provisional, QStringLiteral("0")));
    EXPECT_EQ(g.cellBackColor(steel, G::Tick), QColor(255, 255, 255));
    EXPECT_EQ(g.text(provisional, G::MarketAmount), QString());
    ASSERT_TRUE(type(w, steel, G::OwnerSupplied, QStringLiteral("-1")));
    // The first flag was checked at the tick column and this one at the last column, so between
    // them they cover both ends of the painted row.
    EXPECT_EQ(g.cellBackColor(steel, g.cols() - 1), QColor(214, 231, 255));
}

TEST_F(MaterialsTabTest, ToolsResetPricesFlagTheSelectionAndShowReferencePrices)
{
    frmEdit* w = analysedUnitWork();
    grid::GridModel& g = *w->vsfEdit(EditorGrid::Materials);
    const int labour = rowNamed(w, QStringLiteral("综合工日"));
    const int steel = rowNamed(w, QStringLiteral("钢筋"));
    ASSERT_TRUE(type(w, labour, G::MarketPrice, QStringLiteral("130")));

    // "还原" asks first; Cancel keeps the price.
    {
        // The responder answers only while it exists. The braces end it before the next one, with
        // the other answer, takes over.
        CallbackResponder cancel([](const ui::MessageRequest&) { return ui::Answer::Cancel; });
        click(w, QStringLiteral("CJSystem"));
        ASSERT_EQ(cancel.m_requests.size(), 1);
        EXPECT_EQ(cancel.m_requests.first().text, QStringLiteral("确认要将市场价栏人工材料价格还原为当前地区价吗？"));
        EXPECT_EQ(cancel.m_requests.first().caption, QStringLiteral("市场价还原"));
        EXPECT_EQ(cancel.m_requests.first().buttons, ui::Buttons::OkCancel);
        EXPECT_EQ(g.text(labour, G::MarketPrice), QStringLiteral("130.00"));
    }
    {
        CallbackResponder ok([](const ui::MessageRequest&) { return ui::Answer::Ok; });
        click(w, QStringLiteral("CJSystem"));
        // 110 is the labour price of the region's table D_CJDJJN1, which the tool puts in place of
        // the typed 130.
        EXPECT_EQ(g.text(labour, G::MarketPrice), QStringLiteral("110.00"));
    }

    // The selection runs from the labour row to the steel row within one column, so it takes in
    // the subtotal between them.
    g.setSelection(labour, G::OwnerSupplied, steel, G::OwnerSupplied);
    click(w, QStringLiteral("CJSelectCol"));
    EXPECT_EQ(g.text(steel, G::OwnerSupplied), QStringLiteral("-1"));
    EXPECT_EQ(g.text(labour + 1, G::OwnerSupplied), QStringLiteral("-1")) << "the subtotal row between";
    click(w, QStringLiteral("CJClear"));
    // Clearing leaves the cell empty and does not write "0".
    EXPECT_EQ(g.text(steel, G::OwnerSupplied), QString());

    click(w, QStringLiteral("ClearAll"));
    // The main material list uses 1 and 0, unlike the owner-supplied column with its -1 and empty
    // text. Both tools act on lines outside the selection too: the tiles were never selected.
    EXPECT_EQ(g.text(rowNamed(w, QStringLiteral("瓷砖")), G::MainMaterialList), QStringLiteral("0"));
    click(w, QStringLiteral("SelectAll"));
    EXPECT_EQ(g.text(steel, G::MainMaterialList), QStringLiteral("1"));

    click(w, QStringLiteral("CJDEJ_1"));  // generation Z5
    // The steel has a Z5 record with 3000 in D_CJDJZ, and the tool swaps only which generation the
    // base price is read from.
    EXPECT_EQ(g.text(steel, G::BasePrice), QStringLiteral("3000.00"));
    click(w, QStringLiteral("CJDEJ_0"));  // the region's own, Z8
    EXPECT_EQ(g.text(steel, G::BasePrice), QStringLiteral("3500.00"));

    // A failing command says that the tool did not work, and below it what failed.
    normSystemConn.executeScript(QStringLiteral("DROP TABLE D_CJDJZ;"));
    ui::RecordingResponder boxes;
    click(w, QStringLiteral("CJDEJ_2"));
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().startsWith(QStringLiteral("按钮无效！\n"))) << boxes.texts().first().toStdString();
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("D_CJDJZ")));
}

TEST_F(MaterialsTabTest, ThePartialSummaryShowsTheSumsOfTheSelection)
{
    frmEdit* w = analysedUnitWork();
    grid::GridModel& g = *w->vsfEdit(EditorGrid::Materials);
    const int labour = rowNamed(w, QStringLiteral("综合工日"));
    const int steel = rowNamed(w, QStringLiteral("钢筋"));
    // The selection is given from the lower row to the upper one, so the summary has to cope with
    // either direction.
    g.setSelection(steel, G::Name, labour, G::Name);
    QStringList shown;
    // The click below does not return while the dialog is open. The check is therefore queued
    // beforehand and runs inside the dialog's own event loop; set up after the click, it would
    // come too late.
    QTimer::singleShot(0, [&] {
        frmEdit_SCXJ* dialog = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmEdit_SCXJ*>(top); d && d->isVisible())
                dialog = d;
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("局部汇总"));
        // Each row has its label in column 0, the expression in column 1 and its value in column
        // 2. They are collected before row 2 is overwritten below.
        for (int r = 1; r <= 5; ++r)
            shown << dialog->vsfXJ().text(r, 0) + dialog->vsfXJ().text(r, 1) + QLatin1Char('=')
                         + dialog->vsfXJ().text(r, 2);
        // An expression typed into a row gives its value.
        dialog->vsfXJ().setText(2, 1, QStringLiteral("(9155+1000)*2"));
        materials::EvaluateSummaryRow(dialog->vsfXJ(), 2);
        // (9155 + 1000) x 2 = 20310, so brackets are worked out before the multiplication.
        EXPECT_EQ(dialog->vsfXJ().text(2, 2), QStringLiteral("20310"));
        // Closing the dialog lets the click on the tool return and the test go on.
        dialog->cmdClose()->click();
    });
    click(w, QStringLiteral("CJXJ"));
    // 10.50 + the subtotal 0 + 2.00; 1155 + 1155 + 8000
    EXPECT_EQ(shown, (QStringList{QStringLiteral("数量:12.5=12.5"), QStringLiteral("市场合价:10310=10310"),
                                  QStringLiteral("地区合价:10310=10310"), QStringLiteral("差额:0=0"),
                                  QStringLiteral("指标:0=0")}));
}

TEST_F(MaterialsTabTest, TheWhereUsedListOpensFromTheCodeOrNameAndLeadsToTheSheetRow)
{
    frmEdit* w = analysedUnitWork();
    w->show();
    grid::GridModel& g = *w->vsfEdit(EditorGrid::Materials);
    grid::GridWidget* view = w->gridView(EditorGrid::Materials);
    const int steel = rowNamed(w, QStringLiteral("钢筋"));
    g.setCurrentCell(steel, G::Code);
    // The signal stands for a press on the button in the cell; setting the current cell alone does
    // not open the list.
    emit view->cellButtonClick(steel, G::Code);
    grid::GridWidget* list = w->parts().materialsTab().cjUseList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    const grid::GridModel& items = *list->grid();
    // A heading and one line for each of the two sheet rows that use steel. The columns checked
    // here are 1 for the sheet row, 2 for the code, 3 for the name and 4 for the quantity.
    ASSERT_EQ(items.rows(), 3);
    EXPECT_EQ(items.text(1, 2), QStringLiteral("1-1-1"));
    EXPECT_EQ(items.text(2, 3), QStringLiteral("钢筋制作"));
    EXPECT_EQ(items.text(2, 4), QStringLiteral("1.50"));

    // Leaving the cell hides it; a double click on a line shows the sheet at that row.
    emit list->doubleClicked(list->tableModel()->indexOf(2, 1));
    EXPECT_EQ(w->Tab(), frmEdit::SubItemTab);
    EXPECT_EQ(w->vsfEdit(EditorGrid::SubItems)->row(), 2);
    EXPECT_FALSE(list->isVisible()) << "the list does not stay over the sheet";

    // A main material lists its sheet rows.
    w->setTab(frmEdit::MaterialsTab);
    const int tiles = rowNamed(w, QStringLiteral("瓷砖"));
    g.setCurrentCell(tiles, G::Name);
    emit view->cellButtonClick(tiles, G::Name);
    EXPECT_TRUE(list->isVisible());
    // The same list widget is filled again, so the reference taken earlier shows the new content.
    // The tiles have one line, from their ZCB record with sheet row 3.
    ASSERT_EQ(items.rows(), 2);
    EXPECT_EQ(items.text(1, 1), QStringLiteral("3"));
    EXPECT_EQ(items.text(1, 4), QStringLiteral("10.00"));
    g.setCurrentCell(tiles, G::Unit);
    // Events are processed first, so that hiding the list may also happen through the event loop.
    QApplication::processEvents();
    EXPECT_FALSE(list->isVisible()) << "leaving the cell hides the list";

    // Rows inserted in the sheet since the analysis: the list says so and leads nowhere.
    w->vsfEdit(EditorGrid::SubItems)->insertRows(1);
    g.setCurrentCell(steel, G::Code);
    emit view->cellButtonClick(steel, G::Code);
    // Only a heading and one line with the notice are left: after the insertion the row numbers
    // stored by the analysis no longer fit the sheet.
    ASSERT_EQ(items.rows(), 2);
    EXPECT_TRUE(items.text(1, 3).contains(QStringLiteral("重新进行材机分析")));
    emit list->doubleClicked(list->tableModel()->indexOf(1, 3));
    // The double click on the notice must not jump, since there is no sheet row it could lead to.
    EXPECT_EQ(w->Tab(), frmEdit::MaterialsTab);
}

TEST_F(MaterialsTabTest, EnteringTheFeeTabWritesTheDifferencesPerFeeClassAndTheSums)
{
    frmEdit* w = analysedUnitWork();
    const QString folder = w->slotRecord().WorkFolder;
    grid::GridModel fees;
    fees.setCols(32);
    // Row 0 takes the sums and rows 1 to 3 the fee classes, so the row number is the class number.
    fees.setRows(4);
    ASSERT_TRUE(grid::GridFile::save(fees, folder + QStringLiteral("/TotalFY")));
    grid::GridModel sb;
    sb.setCols(8);
    sb.setRows(3);
    sb.setText(1, 6, QStringLiteral("1000"));
    // The row data of -10 marks the total row of the equipment page. The total is written there at
    // the end of the test, while row 1 supplies the amount.
    sb.setRowData(2, -10);
    ASSERT_TRUE(grid::GridFile::save(sb, folder + QStringLiteral("/SB")));
    // The fee classes are the hand-made page's: the norm-mode fee step would rebuild the page
    // from the shipped template, which knows fewer classes.
    w->parts().feeTabPart().feeTab()->hooks.TotalDEFY = nullptr;

    grid::GridModel& g = *w->vsfEdit(EditorGrid::Materials);
    const int labour = rowNamed(w, QStringLiteral("综合工日"));
    const int steel = rowNamed(w, QStringLiteral("钢筋"));
    // The two prices move in opposite directions, so a lost sign or a mixed-up class shows in the
    // sums.
    ASSERT_TRUE(type(w, labour, G::MarketPrice, QStringLiteral("120")));
    ASSERT_TRUE(type(w, steel, G::MarketPrice, QStringLiteral("3990")));
    ASSERT_TRUE(type(w, steel, G::OwnerSupplied, QStringLiteral("-1")));
    (void)g;

    // Changing the tab is the step under test: it brings the fee page file up to date, and the
    // file is then read back.
    w->setTab(frmEdit::FeeTab);
    grid::GridModel written;
    ASSERT_TRUE(grid::GridFile::load(folder + QStringLiteral("/TotalFY"), written));
    const auto row = [&](int k) {
        return QStringList{written.text(k, TotalFYColumns::PriceDifference),
                           written.text(k, TotalFYColumns::LabourDifference),
                           written.text(k, TotalFYColumns::MaterialDifference),
                           written.text(k, TotalFYColumns::MachineDifference)};
    };
    EXPECT_EQ(row(0), (QStringList{"85", "105", "-20", "0"}));  // 10.5 x 10, 2 x -10
    EXPECT_EQ(row(1), (QStringList{"105", "105", "0", "0"}));
    // The steel's difference is counted in its class although the line is flagged as
    // owner-supplied.
    EXPECT_EQ(row(3), (QStringList{"-20", "0", "-20", "0"}));
    // 2 x 3990: the owner-supplied sum uses the typed market price, not the regional 4000.
    EXPECT_DOUBLE_EQ(w->parts().materialsTab().materialsGrid()->ownerSupplied().market, 7980);
    EXPECT_DOUBLE_EQ(w->parts().materialsTab().materialsGrid()->equipmentTotal(), 1000);
    grid::GridModel sbAfter;
    ASSERT_TRUE(grid::GridFile::load(folder + QStringLiteral("/SB"), sbAfter));
    // The total is also written back to the page file, in the row marked with -10 and with two
    // decimals.
    EXPECT_EQ(sbAfter.text(2, 6), QStringLiteral("1000.00"));
}

TEST_F(MaterialsTabTest, EnteringTheOtherItemsTabTotalsTheEquipmentOfItsOwnUnitWork)
{
    frmEdit* w = openUnitWork();
    UnitWorkSetup second;
    second.name = QStringLiteral("安装工程");
    frmEdit* other = openUnitWork(second);
    grid::GridModel sb;
    sb.setCols(8);
    sb.setRows(2);
    sb.setText(1, 6, QStringLiteral("250.5"));
    // Each page goes into the folder of its own unit work. The model is reused for the second file
    // with only the amount changed.
    ASSERT_TRUE(grid::GridFile::save(sb, w->slotRecord().WorkFolder + QStringLiteral("/SB")));
    sb.setText(1, 6, QStringLiteral("99"));
    ASSERT_TRUE(grid::GridFile::save(sb, other->slotRecord().WorkFolder + QStringLiteral("/SB")));
    w->setTab(frmEdit::OtherItemsTab);
    other->setTab(frmEdit::OtherItemsTab);
    // Both totals are read after both tabs have been entered. If the windows shared one total, the
    // first would show 99 here as well.
    EXPECT_DOUBLE_EQ(w->parts().materialsTab().materialsGrid()->equipmentTotal(), 250.5);
    EXPECT_DOUBLE_EQ(other->parts().materialsTab().materialsGrid()->equipmentTotal(), 99);
}

TEST_F(MaterialsTabTest, TypedPricesOutliveLeavingTheTabAndANewAnalysis)
{
    frmEdit* w = analysedUnitWork();
    grid::GridModel& g = *w->vsfEdit(EditorGrid::Materials);
    const int steel = rowNamed(w, QStringLiteral("钢筋"));
    ASSERT_TRUE(type(w, steel, G::MarketPrice, QStringLiteral("4200")));
    // The flag is set directly in the model, without edit signals, so it is kept only because
    // leaving the tab saves the page.
    g.setText(steel, G::MainMaterialList, QStringLiteral("1"));
    w->setTab(frmEdit::SubItemTab);
    // Leaving the tab must have written both files before the refill, because the refill depends
    // on what was saved.
    EXPECT_TRUE(QFileInfo::exists(w->slotRecord().WorkFolder + QStringLiteral("/SC")));
    EXPECT_TRUE(QFileInfo::exists(w->slotRecord().WorkFolder + QStringLiteral("/ZL")));
    // The next analysis fills the grid afresh; the saved price and flag come back.
    w->parts().materialsTab().FillCJHZ();
    // The grid has been filled again, so the old row number is no longer relied on.
    const int again = rowNamed(w, QStringLiteral("钢筋"));
    // Without the saved price the refill would show the regional 4000.
    EXPECT_EQ(g.text(again, G::MarketPrice), QStringLiteral("4200.00"));
    EXPECT_EQ(g.text(again, G::MainMaterialList), QStringLiteral("1"));
}

TEST_F(MaterialsTabTest, TheMarketDifferenceToolAsksTheModeAndShowsTheFeeTab)
{
    frmEdit* w = analysedUnitWork();
    ui::RecordingResponder boxes;
    // The answer must be queued before the click, since the question is asked during it.
    boxes.queueAnswers({ui::Answer::No});
    click(w, QStringLiteral("CJRefresh"));
    // Other messages may follow the question, so only the first request is examined.
    ASSERT_FALSE(boxes.requests().isEmpty());
    EXPECT_EQ(boxes.requests().first().text, QStringLiteral("市场价差是否进直接工程费?"));
    EXPECT_EQ(boxes.requests().first().caption, QStringLiteral("汇总方式"));
    // The answer No is kept as mode 2 in the heading row of the sub-item sheet, where the next
    // test sets it directly.
    EXPECT_EQ(w->vsfEdit(EditorGrid::SubItems)->text(0, C::MarketDifferenceModeCol), QStringLiteral("2"));
    EXPECT_EQ(w->Tab(), frmEdit::FeeTab);
}

TEST_F(MaterialsTabTest, MachinePricesAreRefusedInDifferenceModeAndRestoredOnYes)
{
    frmEdit* w = analysedUnitWork();
    grid::GridModel& g = *w->vsfEdit(EditorGrid::Materials);
    w->vsfEdit(EditorGrid::SubItems)->setText(0, C::MarketDifferenceModeCol, QStringLiteral("2"));
    // This dialog must not be reached in mode 2; if it is called, the test fails.
    materials::setMachinePriceDialog([](QWidget*, const QString&) { ADD_FAILURE() << "no dialog in mode 2"; });
    {
        ui::RecordingResponder boxes;
        // The tool is disabled by default, and click() insists on an enabled one, so it is
        // switched on by hand.
        w->barEdit(frmEdit::MaterialsTab)->setEnabled(QStringLiteral("CJTB"), true);
        click(w, QStringLiteral("CJTB"));
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("价差模式无须生成机械价!")});
        EXPECT_EQ(boxes.requests().last().caption, ui::kProductTitle);
    }
    // The dialog is set for the whole program and would otherwise remain in place for later tests.
    materials::setMachinePriceDialog({});
    const int labour = rowNamed(w, QStringLiteral("综合工日"));
    g.setText(labour, G::KindCode, QStringLiteral("AD"));  // taken as a machine shift here
    ASSERT_TRUE(type(w, labour, G::MarketPrice, QStringLiteral("150")));
    ui::RecordingResponder boxes;
    boxes.queueAnswers({ui::Answer::No});
    click(w, QStringLiteral("CJTBHy"));
    EXPECT_EQ(boxes.requests().last().caption, QStringLiteral("恢复机械价"));
    // No leaves the typed price alone. The second click, answered with Yes, brings back the
    // regional price of 110.
    EXPECT_EQ(g.text(labour, G::MarketPrice), QStringLiteral("150.00"));
    boxes.queueAnswers({ui::Answer::Yes});
    click(w, QStringLiteral("CJTBHy"));
    EXPECT_EQ(g.text(labour, G::MarketPrice), QStringLiteral("110.00"));
}

// ---- the side tables of the tab: brands and origins, price adjustments, machine-shift prices ----

// The windows the tools show, made over the editor that shows them, as the program's catalog does;
// `work` acts in each before it closes.
class SideTablesToolsTest : public MaterialsTabTest {
protected:
    void catalog(const std::function<void(QDialog&)>& work)
    {
        applyEnvironment([this, work](editor::Environment& env) {
            env.hasWindow = [](const QString&) { return true; };
            // The dialog is built but never run: `work` edits it, then accept() closes it as a
            // confirmed dialog. By the time the function returns the dialog has been destroyed, so
            // there is no window to hand back.
            env.showWindow = [this, work](const QString& name, bool modal, QWidget* owner, const QVariantMap&) -> QWidget* {
                shown << name;
                EXPECT_TRUE(modal) << name.toStdString();
                // The dialogs work on the side-tables editor belonging to the window that owns
                // them. The tool therefore has to pass its editor window as owner.
                lookup::SideTablesEditor* editor = lookup::SideTablesEditorOf(owner);
                EXPECT_NE(editor, nullptr) << name.toStdString();
                std::unique_ptr<QDialog> dialog;
                if (name == QLatin1String("frmEdit_CJInfo"))
                    dialog = std::make_unique<frmEdit_CJInfo>(editor);
                else if (name == QLatin1String("frmEdit_CJJSTZ"))
                    dialog = std::make_unique<frmEdit_CJJSTZ>(editor);
                if (dialog) {
                    work(*dialog);
                    dialog->accept();
                }
                return nullptr;
            };
        });
    }
    // Names of the windows asked for, in order, so a test can tell which one a tool opened and
    // that it opened no other.
    QStringList shown;
    // As a member it exists before a window is opened and records messages for the whole test, so
    // an empty list means the tool raised none.
    ui::RecordingResponder boxes;
};

TEST_F(SideTablesToolsTest, BrandsOfTheMarkedMainMaterialsAreKeptWithTheUnitWork)
{
    catalog([](QDialog& d) {
        // The cast relies on the catalog building exactly this class for the window name, and on
        // the test using only the tool that asks for it.
        auto& dlg = static_cast<frmEdit_CJInfo&>(d);
        // The main material of the sheet and the steel marked on the tab, in the tab's order.
        QStringList names;
        // The lines with materials begin at row 2 of this page.
        for (int r = 2; r < dlg.vsfCJModel.rows(); ++r)
            names << dlg.vsfCJModel.text(r, lookup::CJInfoColumns::Name);
        ASSERT_EQ(names, (QStringList{QStringLiteral("钢筋"), QStringLiteral("瓷砖")}));
        dlg.vsfCJModel.setText(2, lookup::CJInfoColumns::Brand, QStringLiteral("莱钢"));
        // Writing to the model alone tells the dialog nothing; the signal reports the edit as the
        // grid would.
        emit dlg.vsfCJ->afterEdit(2, lookup::CJInfoColumns::Brand);
    });
    frmEdit* w = analysedUnitWork();
    grid::GridModel& g = *w->vsfEdit(EditorGrid::Materials);
    g.setText(rowNamed(w, QStringLiteral("钢筋")), G::MainMaterialList, QStringLiteral("1"));
    // Set back to 0 so that the -1 checked below can come only from the brand tool.
    w->slotRecord().NeedSave = 0;
    click(w, QStringLiteral("CJZLCD"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("frmEdit_CJInfo")});
    grid::GridModel kept;
    ASSERT_TRUE(grid::GridFile::load(w->slotRecord().WorkFolder + QStringLiteral("/CJCDXX"), kept));
    EXPECT_EQ(kept.text(2, lookup::CJInfoColumns::Brand), QStringLiteral("莱钢"));
    EXPECT_EQ(w->slotRecord().NeedSave, -1);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(SideTablesToolsTest, TheAdjustmentReadsThePageAsShownAndItsSumReachesTheOtherItems)
{
    // Lives outside the callback because the dialog is gone by the time the value is compared.
    QString basePrice;
    catalog([&](QDialog& d) {
        auto& dlg = static_cast<frmEdit_CJJSTZ&>(d);
        grid::GridModel& t = dlg.vsfCJTZModel;
        int row = -1;
        for (int r = 1; r < t.rows(); ++r)
            if (t.text(r, lookup::CJTZColumns::Name) == QStringLiteral("钢筋"))
                row = r;
        ASSERT_GT(row, 0);
        basePrice = t.text(row, lookup::CJTZColumns::BasePrice);
        dlg.ShowTZKind(lookup::AdjustKind::Others);
        dlg.txtD->setText(QStringLiteral("0"));
        // The final price is set 10 above the price the table has read: 4633 + 10 = 4643.
        lookup::editFinalPrice(t, row, QString::number(materials::cellValue(basePrice) + 10), 0);
    });
    frmEdit* w = analysedUnitWork();
    grid::GridModel& g = *w->vsfEdit(EditorGrid::Materials);
    const int steel = rowNamed(w, QStringLiteral("钢筋"));
    // A price typed on the tab and not yet saved: the tool saves the page before the table reads it.
    ASSERT_TRUE(type(w, steel, G::MarketPrice, QStringLiteral("4100")));
    grid::GridModel& other = *w->vsfEdit(EditorGrid::OtherItems);
    // Row 2 is needed for the adjustment item; max() adds rows if they are missing and never cuts
    // off existing ones.
    other.setRows(std::max(other.rows(), 3));
    other.setText(2, 2, lookup::kPriceAdjustmentItem);
    click(w, QStringLiteral("CJJSTZ"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("frmEdit_CJJSTZ")});
    // Both are 4633.00, the price after the edit. A table read from an older saved page would give
    // 4520.
    EXPECT_EQ(basePrice, g.text(steel, G::TaxIncludedPrice));
    // Steel: 2 t at 10 more.
    EXPECT_EQ(other.text(2, 4), QStringLiteral("1"));
    EXPECT_EQ(other.text(2, 6), QStringLiteral("20.00"));
    EXPECT_TRUE(QFileInfo::exists(w->slotRecord().WorkFolder + QStringLiteral("/CJ_TZ")));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(SideTablesToolsTest, MachinePricesFollowTheComponentPricesOfTheDialog)
{
    frmEdit* w = analysedUnitWork();
    grid::GridModel& g = *w->vsfEdit(EditorGrid::Materials);
    // One unit of material 1 uses 2 of material 5. The machine price is built from this ratio.
    normSystemConn.executeScript(QStringLiteral(
        "CREATE TABLE D_CJJX (MixMateID INTEGER, MateID INTEGER, Number REAL);"
        "INSERT INTO D_CJJX VALUES (1, 5, 2);"));
    const int machine = rowNamed(w, QStringLiteral("综合工日"));
    g.setText(machine, G::KindCode, QStringLiteral("AD"));  // taken as a machine shift here
    const QString base = g.text(machine, G::NormBase);
    QString baseCode;
    // The callback captures locals of this test by reference. It runs only within the click below
    // and must be removed before they go out of scope.
    materials::setMachinePriceDialog([&](QWidget* editorWindow, const QString& code) {
        baseCode = code;
        frmEdit_JXJS dlg(lookup::SideTablesEditorOf(editorWindow));
        // The base code is handed over before Form_Load, so that it is known while the dialog
        // loads.
        dlg.setGetBaseCore(code);
        dlg.Form_Load();
        // The component the machine uses, priced in the dialog.
        grid::GridModel& page = dlg.vsfJXModel;
        // The component is added as a new last row and tied to its machine by the machine's own
        // base value, which was read from the grid before the dialog opened.
        const int r = page.rows();
        page.setRows(r + 1);
        page.setText(r, lookup::JXCLBPage::NormBase, base);
        page.setText(r, lookup::JXCLBPage::MaterialId, QStringLiteral("5"));
        page.setText(r, lookup::JXCLBPage::Price, QStringLiteral("30"));
        dlg.cmdSure->click();
    });
    w->barEdit(frmEdit::MaterialsTab)->setEnabled(QStringLiteral("CJTB"), true);
    click(w, QStringLiteral("CJTB"));
    materials::setMachinePriceDialog({});
    // This fixture's BillMain has no jxclb: the dialog says so and goes on with its list.
    EXPECT_EQ(boxes.texts(), QStringList{lookup::kJxclbMissing});
    // Z8 is the base generation of the fixture's region.
    EXPECT_EQ(baseCode, QStringLiteral("Z8"));
    // 2 components at 30 each give 60, which replaces the 110 of the line.
    EXPECT_EQ(g.text(machine, G::MarketPrice), QStringLiteral("60.00"));
    EXPECT_TRUE(QFileInfo::exists(w->slotRecord().WorkFolder + QStringLiteral("/JXCLB")));
}

}  // namespace
