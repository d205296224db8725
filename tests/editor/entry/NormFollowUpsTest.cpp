/*
 * Tests what follows once a norm's quantity is known: main materials are inserted under the norm
 * or updated, a linked norm is put below it, rows are marked, and follow-up dialogs are offered. A
 * small norm system written in SQL supplies the consumption figures and rules behind the expected
 * cells. The sheet tests lay out bills and norms, run an editor function, then compare cells,
 * outline, cursor and recorded hook calls. Those functions work from the current cell and from
 * core->code, so both have to be set before the call. The dialog tests replace the shared editor
 * environment with callbacks that record what is opened.
 */
#include "EntryFixtures.h"
#include "EntryTestSupport.h"

#include <QDialog>

#include "editor/commands/CellEditHooks.h"
#include "editor/entry/NormFollowUps.h"

using namespace entrytest;

namespace {

// Norm 1 consumes three main materials (one priced for the region, one with a base price only,
// one without any price) and a plain material; norm 2 consumes no main material.
const QString kMainMaterialSystem = kExplanationSystem + QStringLiteral(R"SQL(
INSERT INTO D_DS (DMID, MateID, MateType, Number) VALUES
 (1, 7, 4, 1.015), (1, 2, 1, 5), (1, 9, 4, 2), (1, 8, 4, 3), (2, 2, 1, 1);
INSERT INTO D_BS (DMID, SM, BaseNum, SCale, BSCode, WithDMID) VALUES (1, '每增1cm', 10, 2, '1-2', 2);
INSERT INTO Msg_CSDM (DMID, Kind) VALUES (2, 1);
INSERT INTO MsgB (DMID, Kind, CNumber) VALUES (2, 3, 25);
)SQL");

// Puts norm 1 of system 5 between two bills, so that inserted rows have a parent above and a
// neighbour below that must move down. Tests that change the pricing mode call install() again
// after prepare().
class NormFollowUpsTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        // A skip raised in the base SetUp() only returns from that function, so it has to be
        // checked here before the norm system is touched.
        if (IsSkipped())
            return;
        install();
    }

    void install()
    {
        // The system is added once for a test; a second install() only points core->code back at
        // it.
        if (!systems.count(5))
            addSystem(5, 5, 1, kMainMaterialSystem);
        core->code.mlCurSystemXH = 5;
        core->code.mlCurSystemID = 5;
    }

    // A bill of quantity `billQuantity` at row 1, norm 1 under it at row 2, another bill at 3.
    void layOut(const QString& billQuantity = QStringLiteral("2"))
    {
        putBill(1, QStringLiteral("010101001001"), billQuantity);
        putNorm(2, QStringLiteral("1-1"));
        sheet().setText(2, C::RowSystem, QStringLiteral("5"));
        putBill(3, QStringLiteral("010101001002"));
        // The norm row has to be current: the insertion and the update both take it as the row
        // whose materials they handle.
        sheet().setCurrentCell(2, C::Quantity);
    }

    // Runs the insertion for the current row. `work` is multiplied by each consumption figure, and
    // the callback stands in for opening the code editor, noting which grid it was asked for.
    void insert(qint64 norm, double work, int kind = 0)
    {
        editor::CallZCFromDSorHS(*core, norm, work, kind, [this](int index) { edited.push_back(index); });
    }

    // Grid indexes for which the code editor was requested. One successful insertion adds a single
    // entry however many rows it wrote; an insertion that finds nothing adds none.
    std::vector<int> edited;
};

// With work 3.333 and consumption 1.015 the first quantity is 3.382995, written as 3.383. The
// amount is taken from the rounded quantity, 3.383 × 12.50 = 42.29, and the content ratio divides
// it by the bill's quantity: 3.383 / 2 = 1.6915. The MateType 1 material of norm 1 gets no row.
TEST_F(NormFollowUpsTest, MainMaterialsGoUnderTheNormInConsumptionOrder)
{
    layOut();
    insert(1, 3.333);
    grid::GridModel& g = sheet();
    // The IDs run 7, 9, 8, the order of the consumption rows in the script, so sorting by ID or by
    // code would break the expectation. The price falls back from regional to base to zero, and a
    // material without a price is still inserted.
    const struct {
        int row;
        const char* code;
        const char* quantity;
        const char* price;
        const char* amount;
        const char* ratio;
        qint64 id;
    } expected[] = {
        {3, "主材-12", "3.383", "12.50", "42.29", "1.6915", 7},  // regional price
        {4, "主材-14", "6.666", "8.50", "56.66", "3.333", 9},    // base price as fallback
        {5, "主材-13", "9.999", "0.00", "0.00", "4.9995", 8},    // no price at all
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.row);
        EXPECT_EQ(cell(e.row, C::Code), QString::fromUtf8(e.code));
        EXPECT_EQ(cell(e.row, C::BaseQuantity), QLatin1String(e.quantity));
        EXPECT_EQ(cell(e.row, C::Quantity), QLatin1String(e.quantity));
        EXPECT_EQ(cell(e.row, C::UnitPrice), QLatin1String(e.price));
        EXPECT_EQ(cell(e.row, C::MaterialPrice), QLatin1String(e.price));
        EXPECT_EQ(cell(e.row, C::Amount), QLatin1String(e.amount));
        EXPECT_EQ(cell(e.row, C::MaterialAmount), QLatin1String(e.amount));
        EXPECT_EQ(cell(e.row, C::ContentRatio), QLatin1String(e.ratio));
        EXPECT_EQ(cell(e.row, C::RecordId), QString::number(e.id));
        EXPECT_EQ(g.rowData(e.row).toLongLong(), e.id);
        EXPECT_EQ(cell(e.row, C::RowKind), QStringLiteral("5"));
        EXPECT_EQ(cell(e.row, C::RowSystem), QStringLiteral("5"));
        EXPECT_EQ(cell(e.row, C::Level), QStringLiteral("2"));
        EXPECT_EQ(cell(e.row, C::Mark), QStringLiteral("0"));
        EXPECT_TRUE(g.isNode(e.row));
        EXPECT_EQ(g.outlineLevel(e.row), 2);
    }
    // The rows below moved down; the norm now has the three rows under it.
    EXPECT_EQ(cell(6, C::Code), QStringLiteral("010101001002"));
    // The outline must agree with the row order: rows 3 to 5 belong to the norm, and the bill now
    // at row 6 does not.
    EXPECT_EQ(g.firstChild(2), 3);
    EXPECT_EQ(g.lastChild(2), 5);
    // Each row priced; the code editor opens on the first one.
    const std::vector<HookCall> priced = {{QStringLiteral("TotalCurrentPrice"), 2, 3},
                                          {QStringLiteral("TotalCurrentPrice"), 2, 4},
                                          {QStringLiteral("TotalCurrentPrice"), 2, 5}};
    // Exact equality also shows that no other hook ran and that rows were priced from top to
    // bottom.
    EXPECT_EQ(calls, priced);
    EXPECT_EQ(g.row(), 3);
    EXPECT_EQ(g.col(), C::Code);
    EXPECT_EQ(edited, std::vector<int>{EditorGrid::SubItems});
}

// Insertion and update have to round alike. Otherwise confirming an unchanged quantity would alter
// the sheet, for example 3.383 turning into 3.382995 and the amount moving with it.
TEST_F(NormFollowUpsTest, InsertedAndUpdatedQuantitiesAgreeForTheSameWork)
{
    layOut();
    insert(1, 3.333);
    const QString inserted = cell(3, C::Quantity);
    const QString amount = cell(3, C::Amount);
    // The insertion left the cursor on row 3, the first material, so the norm row has to be made
    // current again before the update.
    sheet().setCurrentCell(2, C::Quantity);
    editor::ModifyZC(*core, 1, 3.333, 0);
    EXPECT_EQ(inserted, QStringLiteral("3.383"));
    EXPECT_EQ(cell(3, C::Quantity), inserted);
    EXPECT_EQ(cell(3, C::Amount), amount);
}

// The update matches rows under the norm by record ID and handles one row per material. It
// recomputes quantity, ratio and amounts but keeps the price found in the row.
TEST_F(NormFollowUpsTest, AnUpdateTouchesOnlyTheFirstMatchingRows)
{
    layOut();
    insert(1, 3.333);
    grid::GridModel& g = sheet();
    g.setText(4, C::RecordId, QStringLiteral("99"));  // no longer one of the norm's materials
    // A price differing from the database's 0.00 shows which one the update uses: 3 × 4 = 12.00,
    // and 12.00 × 2 = 24.00.
    g.setText(5, C::UnitPrice, QStringLiteral("2"));
    // A second row of the first material, after the first: left alone.
    g.insertRows(6);
    g.setText(6, C::RecordId, QStringLiteral("7"));
    g.setText(6, C::Quantity, QStringLiteral("1"));
    g.setNode(6, true);
    g.setOutlineLevel(6, 2);
    g.setCurrentCell(2, C::Quantity);
    // The insertion recorded three pricing calls; they are dropped so that the empty check at the
    // end concerns the update alone.
    calls.clear();
    editor::ModifyZC(*core, 1, 4, 0);
    // New work of 4 gives 4 × 1.015 = 4.06, ratio 4.06 / 2 = 2.03 and amount 4.06 × 12.50 = 50.75.
    EXPECT_EQ(cell(3, C::Quantity), QStringLiteral("4.06"));
    EXPECT_EQ(cell(3, C::BaseQuantity), QStringLiteral("4.06"));
    EXPECT_EQ(cell(3, C::ContentRatio), QStringLiteral("2.03"));
    EXPECT_EQ(cell(3, C::Amount), QStringLiteral("50.75"));
    EXPECT_EQ(cell(3, C::MaterialAmount), QStringLiteral("50.75"));
    EXPECT_EQ(cell(3, C::MainMaterialAmount), QStringLiteral("50.75"));
    // Still the quantity from the insertion, 2 × 3.333, because record ID 99 matches none of the
    // norm's materials.
    EXPECT_EQ(cell(4, C::Quantity), QStringLiteral("6.666"));
    EXPECT_EQ(cell(5, C::Quantity), QStringLiteral("12.00"));
    EXPECT_EQ(cell(5, C::Amount), QStringLiteral("24.00"));  // the row's own price
    EXPECT_EQ(cell(6, C::Quantity), QStringLiteral("1"));
    EXPECT_EQ(g.rows() > 7, true);
    EXPECT_TRUE(calls.empty());  // the cell-edit handler reprices
}

TEST_F(NormFollowUpsTest, NothingToInsert)
{
    // Three separate reasons for an empty result: norm 2 has no main material, kind 2 inserts
    // nothing even for norm 1, which has three, and norm 42 yields no materials.
    const struct {
        qint64 norm;
        int kind;
    } cases[] = {{2, 0}, {1, 2}, {42, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.norm * 10 + c.kind);
        // Rewrites the three rows and puts the cursor back on the norm, so each case starts from
        // the same place.
        layOut();
        edited.clear();
        calls.clear();
        const int rows = sheet().rows();
        insert(c.norm, 5, c.kind);
        EXPECT_EQ(sheet().rows(), rows);
        EXPECT_EQ(cell(3, C::Code), QStringLiteral("010101001002"));
        EXPECT_EQ(sheet().row(), 2);
        EXPECT_EQ(sheet().col(), C::Quantity);
        EXPECT_TRUE(edited.empty());
        EXPECT_TRUE(calls.empty());
    }
}

// The ratio is the material's quantity over the bill's. A bill quantity of 0 gives nothing to
// divide by, and norm mode has no bill above the norm; in both cases the cell stays empty while
// the quantity is still written, 2 × 1.015 = 2.03.
TEST_F(NormFollowUpsTest, NormModeWritesNoRatioAndAQuantityOfZeroBillLeavesIt)
{
    layOut(QStringLiteral("0"));
    insert(1, 2);
    EXPECT_EQ(cell(3, C::Quantity), QStringLiteral("2.03"));
    EXPECT_EQ(cell(3, C::ContentRatio), QString());

    prepare(kNormPricing, UnitDisplay::BaseUnits);
    // Selects system 5 again for the new mode, since insertion and update find their norm system
    // through core->code.
    install();
    putNorm(1, QStringLiteral("1-1"));
    sheet().setCurrentCell(1, C::Quantity);
    insert(1, 2);
    EXPECT_EQ(cell(2, C::Code), QStringLiteral("主材-12"));
    EXPECT_EQ(cell(2, C::ContentRatio), QString());
    sheet().setCurrentCell(1, C::Quantity);
    editor::ModifyZC(*core, 1, 4, 0);
    EXPECT_EQ(cell(2, C::Quantity), QStringLiteral("4.06"));
    EXPECT_EQ(cell(2, C::ContentRatio), QString());
}

// The norm sits on the last row, n - 1, so its materials take rows n to n + 2, beyond the old end.
// The sheet then ends with five empty rows: n + 3 + 5 = n + 8.
TEST_F(NormFollowUpsTest, TheSheetGrowsWhenInsertionPassesItsEnd)
{
    grid::GridModel& g = sheet();
    const int n = g.rows();
    putNorm(n - 1, QStringLiteral("1-1"));
    g.setCurrentCell(n - 1, C::Quantity);
    insert(1, 1);
    EXPECT_EQ(cell(n, C::Code), QStringLiteral("主材-12"));
    EXPECT_EQ(cell(n + 2, C::Code), QStringLiteral("主材-13"));
    EXPECT_EQ(g.rows(), n + 8);  // three inserted, five appended once
    EXPECT_TRUE(cell(n + 3, C::Code).isEmpty());
}

// A failing query must leave the sheet untouched and must not open the code editor, just as when a
// norm has no materials.
TEST_F(NormFollowUpsTest, AClosedSystemInsertsNothing)
{
    layOut();
    core->code.mlCurSystemXH = 9;  // not installed: the first query fails
    insert(1, 1);
    EXPECT_EQ(cell(3, C::Code), QStringLiteral("010101001002"));
    EXPECT_TRUE(edited.empty());
}

TEST_F(NormFollowUpsTest, TheLookUpsAnswerFromTheNormSystem)
{
    db::Connection* conn = &systemConnection(5);
    EXPECT_TRUE(editor::GetBSDM(conn, 1));
    EXPECT_FALSE(editor::GetBSDM(conn, 2));
    EXPECT_TRUE(editor::GetCSGL(conn, 2));
    EXPECT_FALSE(editor::GetCSGL(conn, 1));
    // A failed query answers False: no connection, a closed one, a database without the table.
    EXPECT_FALSE(editor::GetBSDM(nullptr, 1));
    // Dropping D_BS fails only the first look-up. GetCSGL answered true for norm 2 earlier, so its
    // false after close() comes from the closed connection.
    conn->execute(QStringLiteral("DROP TABLE D_BS"));
    EXPECT_FALSE(editor::GetBSDM(conn, 1));
    conn->close();
    EXPECT_FALSE(editor::GetCSGL(conn, 2));
}

class RowMarksTest : public ::testing::Test {
protected:
    // Rows 1..9: a title at 1, coded rows 2..4, an empty row 5, a subtotal at 6, a title at 7,
    // coded rows 8 and 9 (the sheet ends without a subtotal).
    void SetUp() override
    {
        g.setRows(10);
        g.setCols(C::Count);
        g.setFixedRows(1);
        const int title = static_cast<int>(RowMarker::Title);
        const int subtotal = static_cast<int>(RowMarker::Subtotal);
        const std::pair<int, int> markers[] = {{1, title}, {6, subtotal}, {7, title}};
        for (int r : {2, 3, 4, 8, 9})
            g.setText(r, C::Code, QStringLiteral("1-%1").arg(r));
        // The marker in the record ID is what makes a row a title or subtotal. These rows also
        // receive a code such as T1, so they count as coded rows when every coded row is marked.
        for (const auto& [r, m] : markers) {
            g.setText(r, C::RecordId, QString::number(m));
            g.setText(r, C::Code, QStringLiteral("T%1").arg(r));
        }
        for (int r = 1; r < 10; ++r)
            g.setText(r, C::Mark, QStringLiteral("0"));
    }
    // Draws the marks as one character per row, position 0 being row 1. Only "-1" counts as
    // marked; "0" and other values both show as a dot.
    QString marks()
    {
        QString s;
        for (int r = 1; r < 10; ++r)
            s += g.text(r, C::Mark) == QLatin1String("-1") ? QLatin1Char('x') : QLatin1Char('.');
        return s;
    }
    grid::GridModel g;
};

// Kind 2 needs a title above and a subtotal below the current row, and marks the coded rows
// between them. From row 5, which has no code, rows 2 to 4 are marked but not row 5 itself. Kind 4
// goes by the selection alone, so it does mark row 5.
TEST_F(RowMarksTest, KindsMarkAndClear)
{
    const struct {
        int kind;
        int row;
        int rowSel;
        const char* expected;
    } cases[] = {
        {1, 3, 3, "xxxx.xxxx"},  // every coded row
        {2, 3, 3, ".xxx....."},  // the part around row 3
        {2, 5, 5, ".xxx....."},  // an uncoded row of the part
        {2, 1, 1, "........."},  // on a title row: nothing
        {2, 8, 8, "........."},  // the last part ends without a subtotal: nothing
        {4, 3, 5, "..xxx...."},  // the selected block, coded or not
        {9, 3, 3, "........."},  // unknown kind
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind * 100 + c.row);
        for (int r = 1; r < 10; ++r)
            g.setText(r, C::Mark, QStringLiteral("0"));
        g.setSelection(c.row, C::Code, c.rowSel, C::Code);
        editor::SetBJX(g, c.kind);
        EXPECT_EQ(marks(), QLatin1String(c.expected));
    }
    editor::SetBJX(g, 1);
    // A value other than "-1" or "0" must be reset by kind 3 too. marks() cannot tell "1" from
    // "0", so the cell's text is compared as well.
    g.setText(5, C::Mark, QStringLiteral("1"));
    editor::SetBJX(g, 3);
    EXPECT_EQ(marks(), QStringLiteral("........."));
    EXPECT_EQ(g.text(5, C::Mark), QStringLiteral("0"));
}

// A follow-up dialog that records being opened instead of waiting for a person.
class RecordingDialog : public QDialog {
public:
    // Returns at once as accepted, so no event loop blocks the test and the caller carries on as
    // if the user had confirmed.
    int exec() override
    {
        ++opened;
        return QDialog::Accepted;
    }
    int opened = 0;
};

// Inputs reach a dialog as dynamic properties, which can be read back after exec(). Which dialogs
// open depends on the norm's rules in the database and on the system code.
TEST_F(NormFollowUpsTest, OffersOpenOnlyRegisteredDialogsForTheirNorms)
{
    RecordingDialog withNorms, links, multiple;
    editor::Environment env = editor::environment();
    // The lambda hands out pointers to dialogs local to this test, so the environment must not
    // keep it after they are destroyed; loadedWindow is cleared before the test ends.
    env.loadedWindow = [&](const QString& name) -> QWidget* {
        if (name == QLatin1String("frmEditMsgB"))
            return &withNorms;
        if (name == QLatin1String("frmEdit_CSGL"))
            return &links;
        if (name == QLatin1String("frmEdit_BS"))
            return &multiple;
        return nullptr;
    };
    editor::setEnvironment(env);
    editor::NormQuantityEdit edit;
    edit.systemCode = 1;
    // The index names the system whose tables are queried, here 5, where norm 2 has its rules. It
    // is independent of the system code 1 set above, which decides which offers apply.
    edit.systemIndex = 5;
    edit.normId = 2;
    edit.typedValue = 4;
    edit.multiple = 2;
    edit.measureMark = 1;
    editor::OfferNormFollowUps(edit, QStringLiteral("济南"));
    EXPECT_EQ(withNorms.opened, 1);
    EXPECT_EQ(withNorms.property("GetWithKind").toInt(), 3);
    EXPECT_DOUBLE_EQ(withNorms.property("GetWithNumber").toDouble(), 2.5);
    // The two dialogs receive different amounts: this one the typed value times the multiple, 4 ×
    // 2 = 8, the links dialog the typed 4.
    EXPECT_DOUBLE_EQ(withNorms.property("GetDENumber").toDouble(), 8);
    EXPECT_EQ(links.opened, 1);
    EXPECT_EQ(links.property("GetCoreName").toString(), QStringLiteral("济南"));
    EXPECT_DOUBLE_EQ(links.property("GetDENumber").toDouble(), 4);
    EXPECT_EQ(multiple.opened, 0);  // norm 2 has no multiple rule

    edit.normId = 1;
    edit.systemCode = 5;
    edit.mixCode = 12;
    edit.mixSuffix = QStringLiteral(".12");
    editor::OfferNormFollowUps(edit, QString());
    EXPECT_EQ(withNorms.opened, 1);  // only system 1
    EXPECT_EQ(links.opened, 1);      // only systems 1 and 3
    EXPECT_EQ(multiple.opened, 1);
    EXPECT_EQ(multiple.property("GetDMID").toLongLong(), 1);
    EXPECT_DOUBLE_EQ(multiple.property("GetNum").toDouble(), 4);
    EXPECT_EQ(multiple.property("GetSysXH").toInt(), 5);
    EXPECT_EQ(multiple.property("GetMixCode").toLongLong(), 12);
    EXPECT_EQ(multiple.property("GetMixHS").toString(), QStringLiteral(".12"));

    // Not registered: skipped.
    env.loadedWindow = nullptr;
    editor::setEnvironment(env);
    editor::OfferNormFollowUps(edit, QString());
    EXPECT_EQ(multiple.opened, 1);
}

// Without a loaded window the offer falls back to showWindow, provided hasWindow knows the name.
// The inputs then travel in the property map rather than being set on a dialog.
TEST_F(NormFollowUpsTest, OffersOpenRegisteredDialogsOnDemandWhenNotLoaded)
{
    std::vector<std::pair<QString, QVariantMap>> shown;
    editor::Environment env = editor::environment();
    env.loadedWindow = nullptr;
    env.hasWindow = [](const QString& name) { return name == QLatin1String("frmEdit_CSGL"); };
    env.showWindow = [&](const QString& name, bool modal, QWidget*, const QVariantMap& properties) -> QWidget* {
        EXPECT_TRUE(modal);
        shown.emplace_back(name, properties);
        return nullptr;
    };
    editor::setEnvironment(env);
    editor::NormQuantityEdit edit;
    edit.systemCode = 1;
    edit.systemIndex = 5;
    edit.normId = 2;
    edit.typedValue = 4;
    edit.multiple = 2;
    edit.measureMark = 1;
    editor::OfferNormFollowUps(edit, QStringLiteral("济南"));
    ASSERT_EQ(shown.size(), 1u);  // the with-norms offer is not registered here
    EXPECT_EQ(shown[0].first, QStringLiteral("frmEdit_CSGL"));
    EXPECT_EQ(shown[0].second.value(QStringLiteral("GetCoreName")).toString(), QStringLiteral("济南"));
    EXPECT_DOUBLE_EQ(shown[0].second.value(QStringLiteral("GetDENumber")).toDouble(), 4);

    EXPECT_FALSE(editor::showWithInputs(QStringLiteral("frmNowhere"), {{"GetX", 1}}));
    // Returns true although showWindow gave back no widget: the result tells whether the window is
    // registered, not whether one was created.
    EXPECT_TRUE(editor::showWithInputs(QStringLiteral("frmEdit_CSGL"), {{"GetX", 1}}, true));
    EXPECT_EQ(shown.back().second.value(QStringLiteral("GetX")).toInt(), 1);
}

}  // namespace

namespace {

// Multiples put the linked norm below the triggering row (norm system kThreeLevelSystem).
class PutBSDMTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        if (IsSkipped())
            return;
        use(UnitDisplay::BaseUnits);
    }

    // Rebuilds the sheet for a display and pricing mode, with the triggering norm between two
    // bills and the cursor on it. The linked norm is expected at row 3, which pushes the second
    // bill to row 4.
    void use(int unitDisplay, qint32 mode = kBillPricing)
    {
        prepare(mode, unitDisplay);
        if (!systems.count(6))
            addSystem(6, 6, 1, kThreeLevelSystem);
        core->code.mlCurSystemXH = 6;
        core->code.mlCurSystemID = 6;
        putBill(1, QStringLiteral("010101001001"), QStringLiteral("100"));
        putNorm(2, QStringLiteral("3-1-5"));
        putBill(3, QStringLiteral("010101001002"));
        sheet().setCurrentCell(2, C::Quantity);
    }
};

// The sign of the multiple moves into the quantity: -2 gives -25.00, while the code keeps *-2. The
// ratio is the quantity over the bill's 100, so 2.50 gives 0.025 and 25.00 gives 0.25.
TEST_F(PutBSDMTest, TheLinkedNormGoesBelowTakenTheMultiple)
{
    const struct {
        int unitDisplay;
        double multiple;
        qint64 linked;
        long mix;
        const char* code;
        const char* expression;
        const char* quantity;
        const char* ratio;
    } cases[] = {
        {UnitDisplay::BaseUnits, 2, 50, 0, "3-1-5*2", "25.00", "2.50", "0.025"},
        {UnitDisplay::BaseUnits, -2, 50, 0, "3-1-5*-2", "-25.00", "-2.50", "-0.025"},
        {UnitDisplay::NormUnits, 3, 50, 0, "3-1-5*3", "25.00", "25.00", "0.25"},
        {UnitDisplay::BaseUnits, 3, 40, 101, "4-1-1.12*3", "25.00", "2.50", "0.025"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        use(c.unitDisplay);
        // The suffix .12 is passed in every case but enters the code only with a mix: mix 101
        // gives 4-1-1.12*3, mix 0 gives plain 3-1-5*2.
        ASSERT_TRUE(editor::PutBSDM(*core, c.linked, 25, c.multiple, QStringLiteral(".12"), c.mix));
        EXPECT_EQ(cell(3, C::Code), QLatin1String(c.code));
        EXPECT_EQ(cell(3, C::BaseQuantity), QLatin1String(c.expression));
        EXPECT_EQ(cell(3, C::Quantity), QLatin1String(c.quantity));
        EXPECT_EQ(cell(3, C::ContentRatio), QLatin1String(c.ratio));
        EXPECT_EQ(cell(4, C::Code), QStringLiteral("010101001002"));
        EXPECT_EQ(sheet().row(), 3);
        // Only the last recorded call is compared, so pricing row 3 has to be the final hook of
        // the put.
        EXPECT_EQ(calls.back(), (HookCall{QStringLiteral("TotalCurrentPrice"), 2, 3}));
    }
    // The linked norm's own item, not the triggering row's; prices taken |m| times.
    use(UnitDisplay::BaseUnits);
    // Gives the current code state an item unlike the linked norm's 5, so a value copied from that
    // state would show up in the Item cell.
    core->code.mlNuchaCode = 99;
    ASSERT_TRUE(editor::PutBSDM(*core, 50, 25, 2, QString(), 0));
    EXPECT_EQ(cell(3, C::Item), QStringLiteral("5"));
    EXPECT_EQ(cell(3, C::UnitPrice), QStringLiteral("160.00"));
    EXPECT_EQ(cell(3, C::Name), QStringLiteral("砌块墙 每增加10cm×2"));
    // Norm mode leaves the content ratio as the fill wrote it.
    use(UnitDisplay::BaseUnits, kNormPricing);
    ASSERT_TRUE(editor::PutBSDM(*core, 50, 25, 2, QString(), 0));
    EXPECT_EQ(cell(3, C::ContentRatio), QString());
}

// Both failures, an unknown norm and a mix that norm 50 lacks, must leave no inserted row behind,
// keep the cursor on the triggering row and run no hook.
TEST_F(PutBSDMTest, AFailedPutLeavesTheSheetAsItWas)
{
    ui::RecordingResponder boxes;
    const int rows = sheet().rows();
    // No such norm; a mix the linked norm does not have.
    EXPECT_FALSE(editor::PutBSDM(*core, 999, 25, 2, QString(), 0));
    EXPECT_FALSE(editor::PutBSDM(*core, 50, 25, 2, QStringLiteral(".12"), 101));
    EXPECT_EQ(sheet().rows(), rows);
    EXPECT_EQ(cell(3, C::Code), QStringLiteral("010101001002"));
    EXPECT_EQ(sheet().row(), 2);
    EXPECT_TRUE(calls.empty());
}

// The start code is the number after the dash, taken from main-material rows (kind 5) and
// explanation rows (kind 6). A norm code such as 1-1 also has a dash, so the row kind has to be
// checked, not just the text.
TEST_F(NormFollowUpsTest, TheFinderStartsAtTheRowsMaterialAndListsOnlyPricedOnes)
{
    grid::GridModel& g = sheet();
    layOut();
    insert(1, 2);
    g.setCurrentCell(3, C::Code);
    EXPECT_EQ(editor::finderStartCode(g), QStringLiteral("12"));
    g.setCurrentCell(2, C::Code);
    EXPECT_EQ(editor::finderStartCode(g), QString());  // a norm row
    g.setText(2, C::Code, QStringLiteral("说明-12"));
    g.setText(2, C::RowKind, QStringLiteral("6"));
    EXPECT_EQ(editor::finderStartCode(g), QStringLiteral("12"));

    // Stricter than the insertion, which falls back to a base price: material 14 was inserted at
    // 8.50 but is missing from this list because it has no regional price.
    const auto rows = editor::mainMaterialsPricedFor(systemConnection(5), region.DJCode, region.CoreCode);
    ASSERT_EQ(rows.size(), 1u);  // only 地砖 has a price for 济南
    EXPECT_EQ(rows[0].value(QStringLiteral("SysCode")).toInt(), 12);
    EXPECT_DOUBLE_EQ(rows[0].value(QStringLiteral("CorePrice")).toDouble(), 12.5);
    // A suffix no price table can carry is refused before any SQL is run.
    EXPECT_THROW(editor::mainMaterialsPricedFor(systemConnection(5), QStringLiteral("SD;DROP"), region.CoreCode),
                 AppError);
}

}  // namespace
