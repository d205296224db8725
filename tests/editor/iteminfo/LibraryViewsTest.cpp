// The pane's store into the norm library (存入换算库), its main-material view (汇总 in display kind
// 3), and the dialogs 倍数换算, 自动套用关联定额, 查看定额信息 and 说明系数 over a fake editor.
#include "ItemPaneFixture.h"
#include "common/WindowFit.h"
#include "platform/grid/GridWidget.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "editor/iteminfo/NormDialogsEditor.h"
#include "editor/iteminfo/NormEntryDialogs.h"
#include "editor/iteminfo/NormInfoWindows.h"
#include "editor/iteminfo/NormLibraryWrites.h"
#include "platform/system/DesktopOpen.h"
#include "startup/AppFolders.h"
#include "startup/NormBase.h"

namespace panetest {
namespace {

// The fake editor with the entries the pane's main-material view and the dialogs ask for.
class EntryEditor : public FakeEditor, public iteminfo::NormDialogsEditor {
public:
    using FakeEditor::FakeEditor;
    // These three are repeated here so that one definition serves calls through the pane's
    // interface and through the dialogs' interface alike.
    bool isLoaded() const override { return true; }
    UnitWorkPages& pages() override { return FakeEditor::pages(); }
    PrjWindowInfo& slotRecord() override { return FakeEditor::slotRecord(); }
    // Only noted, as "grid:row". Nothing is rebuilt, so after a call the sheet shows just what the
    // pane itself removed.
    void reenterNormQuantity(int gridIndex, int row) override { reentered << QStringLiteral("%1:%2").arg(gridIndex).arg(row); }
    bool putMultipleNorm(qint64 linkedId, double quantity, double multiple, const QString& mixSuffix, qint64 mixCode) override
    {
        // The values are joined by single spaces, so an empty suffix shows up as two spaces in a
        // row: "11 25 3  0".
        multiples << QStringLiteral("%1 %2 %3 %4 %5").arg(linkedId).arg(quantity).arg(multiple).arg(mixSuffix).arg(mixCode);
        return true;
    }
    int insertAssociatedNorms(const QStringList& codes, double quantity) override
    {
        associated << codes.join(QLatin1Char(',')) + QStringLiteral(" x ") + QString::number(quantity);
        return static_cast<int>(codes.size());
    }
    QStringList reentered;
    QStringList multiples;
    QStringList associated;
};

// Extends the library with main materials and norm prices, and swaps the pane's editor for one
// that also takes the dialogs' calls. In these tests the inherited fake is null; use entry
// instead.
class LibraryViews : public ItemPaneFixture {
protected:
    void SetUp() override
    {
        ItemPaneFixture::SetUp();
        // Regional prices differ from the list prices on purpose: material 1 lists 400 but costs
        // 560 in JN, material 3 lists 50 but costs 45. Material 2 has no JN price, which the tests
        // for unpriced materials rely on.
        lib.conn.executeScript(QStringLiteral(
            "ALTER TABLE D_DM ADD COLUMN Unit TEXT; ALTER TABLE D_DM ADD COLUMN GLDMID INTEGER DEFAULT 0;"
            "ALTER TABLE D_DM ADD COLUMN Type INTEGER DEFAULT 202; ALTER TABLE D_DM ADD COLUMN Kind INTEGER DEFAULT 0;"
            "ALTER TABLE D_DM ADD COLUMN JF INTEGER DEFAULT 0; ALTER TABLE D_DM ADD COLUMN JS INTEGER DEFAULT 0;"
            "CREATE TABLE D_DMDJZ (DMID INTEGER, CoreCode TEXT, CorePrice REAL, MatePrice REAL, MachPrice REAL, ManPrice REAL,"
            " JFPrice REAL);"
            "CREATE TABLE D_DMDJSD (DMID INTEGER, CoreCode TEXT, CorePrice REAL, MatePrice REAL, MachPrice REAL, ManPrice REAL,"
            " JFPrice REAL);"
            "CREATE TABLE D_ZC (ID INTEGER PRIMARY KEY, SysCode INTEGER, Name TEXT, Unit TEXT, Price REAL, Kind TEXT);"
            "CREATE TABLE D_ZCDJSD (MateID INTEGER, CoreCode TEXT COLLATE NOCASE, CorePrice REAL);"
            "INSERT INTO D_ZC VALUES (1, 301, '木门', 'm2', 400, 'ZC');"
            "INSERT INTO D_ZC VALUES (2, 302, '门框', 'm', 80, 'ZC');"
            "INSERT INTO D_ZC VALUES (3, 303, '五金', '套', 50, 'ZC');"
            "INSERT INTO D_ZCDJSD VALUES (1, 'JN', 560); INSERT INTO D_ZCDJSD VALUES (3, 'JN', 45);"));
        // Starts from the environment the base fixture installed and adds one callback, so the
        // connection callbacks stay in force.
        editor::Environment env = editor::environment();
        env.normSystem = [this](int) {
            modStart::NormBaseRecord r;
            r.SystemCode = 1;
            // Read at each call, not when the callback is made, so a test can switch main
            // materials off halfway by changing zcFlag.
            r.ZC = zcFlag;
            return r;
        };
        editor::setEnvironment(env);
        // The pane bound to an editor that also serves the entries.
        pane.reset();
        fake.reset();
        entry = std::make_unique<EntryEditor>(*pages);
        pane = std::make_unique<iteminfo::ResourcePane>();
        pane->InitCJGrid();
        pane->bind(entry.get());
        setRegion(QStringLiteral("JN"));
    }
    void TearDown() override
    {
        // Same order as in the base class: the pane before the editor it points at. The base
        // TearDown then finds its own pane and fake already empty.
        pane.reset();
        entry.reset();
        ItemPaneFixture::TearDown();
    }

    // Returns the first field of the first row as an integer, so it also serves to read a single
    // value such as a norm's Kind.
    long long count(const QString& sql)
    {
        db::Recordset rs = lib.conn.query(sql);
        return rs.integer(0);
    }
    // Reads the stored list in row order, so a comparison checks the sequence as well as the
    // values. Material 1 with quantity 10.1 reads as "1:10.1".
    QStringList mainLines(long dmid)
    {
        QStringList out;
        for (db::Recordset rs = lib.conn.query(QStringLiteral("SELECT MateID, Number FROM D_DS WHERE MateType=4 AND DMID=? ORDER BY rowid"),
                                               {qlonglong(dmid)});
             !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1:%2").arg(rs.integer(0)).arg(rs.number(1));
        return out;
    }
    // A norm row with main-material rows (kind 5, outline level 2) beneath it; the cursor on the
    // first of them.
    int normWithMainMaterials(long recordId, int mainRows)
    {
        const int r = normRow(recordId);
        fb().setNode(r, true);
        fb().setOutlineLevel(r, 1);
        for (int i = 0; i < mainRows; ++i) {
            const int m = fb().rows();
            fb().setRows(m + 1);
            fb().setNode(m, true);
            fb().setOutlineLevel(m, 2);
            fb().setText(m, S::RowKind, QStringLiteral("5"));
            // These codes match nothing in D_ZC, so whatever the view shows must come from the
            // norm's lines in the library, not from the sheet.
            fb().setText(m, S::Code, QStringLiteral("主材-%1").arg(i));
        }
        // The cursor goes to the row below the norm, so mainRows must be at least 1. The pane has
        // to find the norm from there.
        fb().setCurrentCell(r + 1, S::Code);
        pane->GetShowKind = 3;
        return r;
    }

    long zcFlag = 1;
    std::unique_ptr<EntryEditor> entry;
};

// ---- 存入换算库 ----

TEST_F(LibraryViews, SaveToDBStoresTheConversionOfAConvertedRow)
{
    lib.resource(1, QStringLiteral("综合工日"), QStringLiteral("AA"), 120, 100, QStringLiteral("工日"));
    lib.norm(10, QStringLiteral("1-1-10"), QStringLiteral("挖土"), 1, 1, 10);
    lib.line(10, 1, 2);
    const int r = normRow(10, QStringLiteral("挖土"), 0, 0, SheetRowKind::OwnConversions);
    // The resources must be in the pane's grid before storing; with an empty grid SaveToDB stops
    // at its message.
    pane->FillCJtoVsf(0);
    ASSERT_GE(cj().rows(), 2);
    pane->txtMan = QStringLiteral("1.1");
    // Queued beforehand because SaveToDB asks and continues within the one call.
    responder.queueAnswers({ui::Answer::Yes});
    pane->SaveToDB();
    EXPECT_EQ(responder.texts(), (QStringList{iteminfo::kSaveConversionQuestion, QStringLiteral("1-1-10-1换算保存成功！")}));
    // The stored conversion is a norm of its own: the source code with "-1" added, and GLDMID
    // pointing back to norm 10.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DM WHERE DECode='1-1-10-1' AND GLDMID=10 AND Type=202")), 1);
    EXPECT_EQ(responder.requests().first().icon, ui::Icon::None);
    EXPECT_EQ(responder.requests().first().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(responder.requests().last().icon, ui::Icon::Warning);
    // The labour factor typed into txtMan is stored as a line with MateID -1 that carries 1.1 as
    // its number.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DS WHERE MateID=-1 AND Number=1.1")), 1);
    // The editor row is not changed.
    EXPECT_EQ(fb().text(r, S::Code), QStringLiteral("1-1-10"));

    // "No" stores nothing; a plain norm row is refused without a box.
    responder.clear();
    responder.queueAnswers({ui::Answer::No});
    pane->SaveToDB();
    EXPECT_EQ(responder.texts(), QStringList{iteminfo::kSaveConversionQuestion});
    responder.clear();
    fb().setText(r, S::RowKind, QStringLiteral("1"));
    pane->SaveToDB();
    EXPECT_TRUE(responder.texts().isEmpty());
    // Still the one conversion from the first save. Source norms keep HSCode 0, so the filter
    // leaves norm 10 out.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DM WHERE HSCode>0")), 1);
}

TEST_F(LibraryViews, SaveToDBWithoutResourcesSaysSoAndStoresNothing)
{
    lib.norm(10, QStringLiteral("1-1-10"), QStringLiteral("挖土"), 1, 1, 10);
    normRow(10, QStringLiteral("挖土"), 0, 0, SheetRowKind::OwnConversions);
    pane->emptyResources();
    pane->SaveToDB();
    // The message is the only text, so the pane looks for resources before it asks whether to
    // save.
    EXPECT_EQ(responder.texts(), QStringList{iteminfo::kNothingToSaveText});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DM")), 1);
}

TEST_F(LibraryViews, SaveToDBOnADamagedLibraryTellsItsErrorAndWritesNothing)
{
    lib.resource(1, QStringLiteral("综合工日"), QStringLiteral("AA"), 120, 100, QStringLiteral("工日"));
    lib.norm(10, QStringLiteral("1-1-10"), QStringLiteral("挖土"), 1, 1, 10);
    lib.line(10, 1, 2);
    normRow(10, QStringLiteral("挖土"), 0, 0, SheetRowKind::OwnConversions);
    pane->FillCJtoVsf(0);
    // Dropped after the fill, so the pane loads normally and the failure comes only while the
    // conversion is being stored.
    lib.conn.execute(QStringLiteral("DROP TABLE D_DMDJSD"));
    responder.queueAnswers({ui::Answer::Yes});
    pane->SaveToDB();
    ASSERT_EQ(responder.texts().size(), 2);
    EXPECT_NE(responder.texts().last(), QStringLiteral("1-1-10-1换算保存成功！"));
    EXPECT_EQ(responder.requests().last().icon, ui::Icon::Warning);
    // Only norm 10 remains: a failed save must leave no half-written conversion behind, and the
    // next check wants the source norm's Kind unchanged too.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DM")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT Kind FROM D_DM WHERE ID=10")), 0);
}

// ---- the main-material view ----

TEST_F(LibraryViews, MainMaterialRowShowsItsNormsMainMaterials)
{
    lib.norm(10, QStringLiteral("8-1-1"), QStringLiteral("木门"));
    lib.line(10, 1, 10.1, 4);
    lib.line(10, 2, 3.5, 4);
    lib.line(10, 3, 1, 4);
    normWithMainMaterials(10, 2);
    pane->LoadZCInfo();
    // A header and three lines. The material without a regional price keeps its row, so row
    // numbers still follow the norm's lines.
    ASSERT_EQ(cj().rows(), 4);
    EXPECT_TRUE(pane->mainMaterialView());
    EXPECT_EQ(pane->ZCNormID(), 10);
    EXPECT_EQ(cj().text(1, CJ::Code), QStringLiteral("301"));
    EXPECT_EQ(cj().text(1, CJ::Name), QStringLiteral("木门"));
    EXPECT_EQ(cj().text(1, CJ::NormQuantity), QStringLiteral("10.10"));
    // The JN price 560 from D_ZCDJSD, not the 400 listed in D_ZC.
    EXPECT_EQ(cj().text(1, CJ::RegionalPrice), QStringLiteral("560.00"));
    EXPECT_EQ(cj().text(1, CJ::Price), QStringLiteral("560.00"));
    // Not priced for the region: an empty row.
    EXPECT_TRUE(cj().text(2, CJ::Name).isEmpty());
    EXPECT_TRUE(cj().text(2, CJ::ResourceId).isEmpty());
    EXPECT_EQ(cj().text(3, CJ::ResourceId), QStringLiteral("3"));
}

TEST_F(LibraryViews, TotalPriceStoresTheListAndRebuildsTheRows)
{
    lib.norm(10, QStringLiteral("8-1-1"), QStringLiteral("木门"));
    lib.line(10, 1, 10.1, 4);
    lib.line(10, 2, 3.5, 4);
    const int r = normWithMainMaterials(10, 2);
    pane->LoadZCInfo();
    // The quantity of the first changed, a code typed over... a third row added for 五金.
    cj().setText(1, CJ::Quantity, QStringLiteral("12"));
    // Setting a cell from code does not count as an edit; AfterEdit tells the pane, and here it
    // sets ZCModified.
    pane->AfterEdit(1, CJ::Quantity, 10.1);
    EXPECT_TRUE(pane->ZCModified);
    pane->AddOneCJ(cj().rows());
    const int added = cj().rows() - 1;
    cj().setCurrentCell(added, CJ::Code);
    // 303 is the SysCode of material 3. AfterEdit looks it up and fills the row, which is how the
    // name checked next gets there.
    cj().setText(added, CJ::Code, QStringLiteral("303"));
    pane->AfterEdit(added, CJ::Code, 0);
    EXPECT_EQ(cj().text(added, CJ::Name), QStringLiteral("五金"));
    // No AfterEdit follows: the list is already marked as changed, and TotalPriceZC takes the
    // quantity from the grid.
    cj().setText(added, CJ::Quantity, QStringLiteral("2"));
    pane->TotalPriceZC();
    // The edited 12, the untouched 3.5 and the new line, in grid order.
    EXPECT_EQ(mainLines(10), (QStringList{"1:12", "2:3.5", "3:2"}));
    // The rows beneath the norm are gone and the norm's quantity entered again.
    EXPECT_EQ(fb().rows(), r + 1);
    // Grid 2 is the sub-item sheet and r the norm's own row, not the main-material row the cursor
    // was on.
    EXPECT_EQ(entry->reentered, QStringList{QStringLiteral("2:%1").arg(r)});
    EXPECT_FALSE(pane->ZCModified);
    EXPECT_FALSE(pane->ZCPriceModified);
    EXPECT_TRUE(responder.texts().isEmpty());
}

TEST_F(LibraryViews, APriceOnlyEditRebuildsTheRowsAndSaysThePriceIsNotStored)
{
    lib.norm(10, QStringLiteral("8-1-1"), QStringLiteral("木门"));
    lib.line(10, 1, 10.1, 4);
    normWithMainMaterials(10, 1);
    pane->LoadZCInfo();
    cj().setText(1, CJ::Price, QStringLiteral("600"));
    pane->AfterEdit(1, CJ::Price, 0);
    EXPECT_TRUE(pane->ZCPriceModified);
    // Price and list changes have separate flags. A price alone leaves the library lines as they
    // were, yet the rows in the sheet are still rebuilt.
    EXPECT_FALSE(pane->ZCModified);
    pane->TotalPriceZC();
    EXPECT_EQ(mainLines(10), QStringList{"1:10.1"});
    EXPECT_EQ(entry->reentered.size(), 1);
    EXPECT_EQ(responder.texts(), QStringList{iteminfo::kMainMaterialPriceNotStoredText});
    // Nothing changed: nothing happens.
    responder.clear();
    // The first call cleared the flags, so this one must neither enter the norm again nor repeat
    // the message.
    pane->TotalPriceZC();
    EXPECT_EQ(entry->reentered.size(), 1);
    EXPECT_TRUE(responder.texts().isEmpty());
}

TEST_F(LibraryViews, DeletingEveryRowRemovesTheNormsMainMaterials)
{
    lib.norm(10, QStringLiteral("8-1-1"), QStringLiteral("木门"));
    lib.line(10, 1, 10.1, 4);
    lib.line(10, 3, 1, 4);
    normWithMainMaterials(10, 2);
    pane->LoadZCInfo();
    pane->DelOneCJ(1);
    // Row 1 again, because the second line moved up when the first was deleted.
    pane->DelOneCJ(1);
    EXPECT_TRUE(pane->ZCModified);
    pane->TotalPriceZC();
    // An empty list in a live view is a valid result and is stored as such. The following tests
    // cover a grid that is empty or left over because the view ended, which must store nothing.
    EXPECT_TRUE(mainLines(10).isEmpty());
}

TEST_F(LibraryViews, AViewThatStoppedEarlyStoresNothing)
{
    lib.norm(10, QStringLiteral("8-1-1"), QStringLiteral("木门"));
    lib.line(10, 1, 10.1, 4);
    normWithMainMaterials(10, 1);
    pane->LoadZCInfo();
    ASSERT_EQ(cj().rows(), 2);
    // A system without main materials: the grid keeps its rows, but they are no list to store.
    zcFlag = 0;
    // The load stops before it builds a view, so the row from the first load is still in the grid
    // though it no longer stands for the norm's list.
    pane->LoadZCInfo();
    EXPECT_FALSE(pane->mainMaterialView());
    EXPECT_FALSE(pane->canEditMainMaterialCell(1, CJ::Quantity));
    pane->DelOneCJ(1);
    // The flag is forced so that nothing but the ended view can hold TotalPriceZC back.
    pane->ZCModified = true;
    pane->TotalPriceZC();
    EXPECT_EQ(mainLines(10), QStringList{"1:10.1"});
    EXPECT_TRUE(entry->reentered.isEmpty());
}

// The pane bound again (another docking) or filled for a norm row: the emptied grid is no list.
TEST_F(LibraryViews, ANewBindingOrFillEndsTheView)
{
    lib.norm(10, QStringLiteral("8-1-1"), QStringLiteral("木门"));
    lib.line(10, 1, 10.1, 4);
    normWithMainMaterials(10, 1);
    pane->LoadZCInfo();
    ASSERT_TRUE(pane->mainMaterialView());
    pane->bind(entry.get());
    // Display kind and changed flag are both put back by hand after the new binding. If the pane
    // went by these two alone, it would store the emptied grid and delete the norm's line.
    pane->GetShowKind = 3;
    pane->ZCModified = true;
    pane->TotalPriceZC();
    EXPECT_EQ(mainLines(10), QStringList{"1:10.1"});
    pane->LoadZCInfo();
    ASSERT_TRUE(pane->mainMaterialView());
    pane->FillCJtoVsf(0);
    // Set again so that the check shows the view was ended by the fill, not merely hidden by
    // another display kind.
    pane->GetShowKind = 3;
    EXPECT_FALSE(pane->mainMaterialView());
}

TEST_F(LibraryViews, ATypedCodeTheRegionDoesNotPriceIsNotFound)
{
    lib.norm(10, QStringLiteral("8-1-1"), QStringLiteral("木门"));
    lib.line(10, 1, 10.1, 4);
    normWithMainMaterials(10, 1);
    pane->LoadZCInfo();
    cj().setCurrentCell(1, CJ::Code);
    // Code 302 does exist in D_ZC but has no JN price, so the lookup has to take the region into
    // account. The row keeps its former name.
    cj().setText(1, CJ::Code, QStringLiteral("302"));
    pane->AfterEdit(1, CJ::Code, 0);
    EXPECT_EQ(responder.texts(), QStringList{QStringLiteral("未找到相应主材！")});
    EXPECT_FALSE(pane->ZCModified);
    EXPECT_EQ(cj().text(1, CJ::Name), QStringLiteral("木门"));
}

// ---- 倍数换算 ----

class EntryDialogs : public LibraryViews {
protected:
    void SetUp() override
    {
        LibraryViews::SetUp();
        // Norm 10 has base value 1 and step 1; norm 12 has -1, which stands for no value. In MsgBS
        // the second norm of kind 2 is inserted before the first, so a list in Code order shows
        // that it was sorted.
        lib.conn.executeScript(QStringLiteral(
            "CREATE TABLE D_BS (DMID INTEGER, SM TEXT, BaseNum REAL, SCale REAL, BSCode TEXT, WithDMID INTEGER, DECode TEXT,"
            " DEName TEXT, BSName TEXT);"
            "INSERT INTO D_BS VALUES (10, '运距(km)', 1, 1, '1-1-11', 11, '1-1-10', '运土', '每增运1km');"
            "INSERT INTO D_BS VALUES (12, '无值', -1, 1, '1-1-11', 11, '1-1-12', '运泥', '每增运1km');"
            "CREATE TABLE MsgBS (BKind INTEGER, Code INTEGER, DECode TEXT, DEName TEXT, DMID INTEGER);"
            "INSERT INTO MsgBS VALUES (2, 2, '14-3-2', '乳胶漆', 217);"
            "INSERT INTO MsgBS VALUES (2, 1, '14-3-1', '腻子', 216);"
            "INSERT INTO MsgBS VALUES (4, 1, '10-1-6', '抗裂砂浆', 166);"));
    }
};

TEST_F(EntryDialogs, MultipleDialogInsertsTheStepNorm)
{
    frmEdit_BS dialog(entry.get());
    dialog.GetDMID = 10;
    dialog.GetNum = 25;
    dialog.GetSysXH = 1;
    dialog.GetMixHS = QStringLiteral(".3");
    dialog.GetMixCode = 8003;
    // The public fields are the dialog's input and must be set before load(), which reads the step
    // record for GetDMID.
    dialog.load();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("1-1-10 运土"));
    EXPECT_EQ(dialog.lblCaption->text(), QStringLiteral("运距(km)"));
    EXPECT_EQ(dialog.txtBase->text(), QStringLiteral("1"));
    EXPECT_TRUE(dialog.txtBase->isEnabled());
    EXPECT_EQ(dialog.lblBSCaption->text(), QStringLiteral("调用[1-1-11]每增运1km"));
    dialog.txtBase->setText(QStringLiteral("5.3"));
    dialog.cmdSure_Click();
    // The excess over the base is counted in whole steps, rounded up: (5.3 - 1) / 1 = 4.3 gives 5.
    // Norm 11 goes in with quantity 25 and the suffix and mix code passed through.
    EXPECT_EQ(entry->multiples, QStringList{QStringLiteral("11 25 5 .3 8003")});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(EntryDialogs, MultipleDialogWithoutAValueOrAStepInsertsNothing)
{
    frmEdit_BS noValue(entry.get());
    noValue.GetDMID = 12;
    noValue.load();
    // A base value of -1 locks the field, and confirming then inserts nothing, without a message.
    EXPECT_FALSE(noValue.txtBase->isEnabled());
    EXPECT_EQ(noValue.txtBase->text(), QStringLiteral("-1"));
    noValue.cmdSure_Click();
    frmEdit_BS atBase(entry.get());
    atBase.GetDMID = 10;
    atBase.load();
    // 1 - 1 leaves zero steps, so there is no norm to add.
    atBase.cmdSure_Click();  // the base value itself
    EXPECT_TRUE(entry->multiples.isEmpty());
    EXPECT_TRUE(responder.texts().isEmpty());
}

TEST_F(EntryDialogs, AssociatedNormsAreTickedAndInserted)
{
    // A global setting that the dialog's quantity depends on; the base TearDown puts the former
    // one back.
    modFuction::QuantityFormat = QStringLiteral("0.00");
    frmEditMsgB dialog(entry.get());
    dialog.GetWithKind = 2;
    dialog.GetWithNumber = 0.8;
    dialog.GetDENumber = 12.5;
    dialog.load();
    ASSERT_EQ(dialog.list.rows(), 3);
    EXPECT_EQ(dialog.list.text(1, 2), QStringLiteral("14-3-1"));
    dialog.txtSelect->setText(QStringLiteral("2,1"));
    // The ticks come back in list order, not in the order typed.
    EXPECT_EQ(dialog.tickedCodes(), (QStringList{"14-3-1", "14-3-2"}));
    dialog.txtSelect->setText(QStringLiteral("9"));
    // A number outside the list ticks nothing, and the earlier ticks are cleared because each
    // change of the text sets them afresh.
    EXPECT_TRUE(dialog.tickedCodes().isEmpty());
    dialog.txtSelect->setText(QStringLiteral("2"));
    dialog.cmdSure_Click();
    // 12.5 times 0.8 gives 10.
    EXPECT_EQ(entry->associated, QStringList{QStringLiteral("14-3-2 x 10")});
}

TEST_F(EntryDialogs, ALoneAssociatedNormIsInsertedAndATinyQuantityGoesInAsZero)
{
    modFuction::QuantityFormat = QStringLiteral("#");
    frmEditMsgB dialog(entry.get());
    dialog.GetWithKind = 4;
    dialog.GetWithNumber = 0.1;
    dialog.GetDENumber = 3;
    dialog.load();
    ASSERT_EQ(dialog.list.rows(), 2);
    dialog.txtSelect->setText(QStringLiteral("1"));
    dialog.cmdSure_Click();
    // 0.1 times 3 is 0.3, which "#" reduces to nothing. The norm is inserted all the same, with
    // quantity 0.
    EXPECT_EQ(entry->associated, QStringList{QStringLiteral("10-1-6 x 0")});
}

// Road tests: the dialogs shown modally and worked with keys.
TEST_F(EntryDialogs, RoadMultipleDialogTypedAndConfirmedWithKeys)
{
    frmEdit_BS dialog(entry.get());
    dialog.GetDMID = 10;
    dialog.GetNum = 25;
    dialog.GetSysXH = 1;
    // exec() blocks, so the keys are sent from a timer that fires once the dialog's own event loop
    // runs. load() is not called here; showing the dialog has to fill it.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.txtBase->setFocus();
        // Without the selection the typed digits would join the base value 1 already in the field.
        dialog.txtBase->selectAll();
        QTest::keyClicks(dialog.txtBase, QStringLiteral("3.2"));
        QTest::keyClick(dialog.txtBase, Qt::Key_Return);
        // Return only moves on to the button; it must not confirm the dialog by itself.
        EXPECT_EQ(dialog.focusWidget(), dialog.cmdSure);
        QTest::keyClick(dialog.cmdSure, Qt::Key_Space);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // 3.2 - 1 = 2.2, rounded up to 3 steps. Suffix and mix code were not set, hence the double
    // space and the 0.
    EXPECT_EQ(entry->multiples, QStringList{QStringLiteral("11 25 3  0")});
}

TEST_F(EntryDialogs, RoadAssociatedNormsEscapeInsertsNothing)
{
    frmEditMsgB dialog(entry.get());
    dialog.GetWithKind = 2;
    dialog.GetWithNumber = 1;
    dialog.GetDENumber = 5;
    QTimer::singleShot(0, &dialog, [&] {
        // Opened at a size that shows the norms' codes and names whole.
        EXPECT_TRUE(ColumnsFit(*dialog.vsfB, {2, 3}));
        QTest::keyClicks(dialog.txtSelect, QStringLiteral("1,2"));
        // Both norms are ticked before Escape, so the empty list at the end shows that cancelling
        // drops a real choice.
        EXPECT_EQ(dialog.tickedCodes().size(), 2);
        QTest::keyClick(dialog.txtSelect, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(entry->associated.isEmpty());
}

// 存入换算库 with the real boxes, answered by a timer as a user would.
TEST_F(LibraryViews, RoadSaveToDBWithRealBoxes)
{
    lib.resource(1, QStringLiteral("综合工日"), QStringLiteral("AA"), 120, 100, QStringLiteral("工日"));
    lib.norm(10, QStringLiteral("1-1-10"), QStringLiteral("挖土"), 1, 1, 10);
    lib.line(10, 1, 2);
    normRow(10, QStringLiteral("挖土"), 0, 0, SheetRowKind::OwnConversions);
    pane->FillCJtoVsf(0);
    // With no responder set the pane opens real message boxes. The recording one is kept and put
    // back afterwards, as the fixture still owns it.
    ui::MessageResponder* recording = ui::setMessageResponder(nullptr);
    QStringList seen;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        // The timer repeats because SaveToDB blocks in each box in turn. Between boxes there is no
        // modal widget and the tick does nothing.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen << box->text();
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QMessageBox::YesRole || box->buttonRole(b) == QMessageBox::AcceptRole) {
                b->click();
                return;
            }
    });
    answer.start(20);
    pane->SaveToDB();
    answer.stop();
    ui::setMessageResponder(recording);
    EXPECT_EQ(seen, (QStringList{iteminfo::kSaveConversionQuestion, QStringLiteral("1-1-10-1换算保存成功！")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DM WHERE DECode='1-1-10-1'")), 1);
}

// ---- 查看定额信息 and 说明系数 ----

class InfoViewer : public LibraryViews {
protected:
    void SetUp() override
    {
        LibraryViews::SetUp();
        // The program folder is global, so it is saved here and restored in TearDown; otherwise
        // later tests would look for help files in this test's folder.
        savedApp = modStart::AppFolders.AppPath;
        modStart::AppFolders.AppPath = path(QStringLiteral("app"));
        QDir().mkpath(path(QStringLiteral("app/SysFile/HelpSM/勘误")));
        grid::GridModel info;
        info.setCols(10);
        // The row number is the norm's id: row 10 describes norm 10, and row 11 is the last, so an
        // id of 12 or more lies beyond the file.
        info.setRows(12);
        info.setText(10, 9, QStringLiteral("装车、运土"));
        info.setText(10, 6, QStringLiteral("每增运1km套用1-1-11"));
        // Related norms as codes ended by semicolons. 9-9-9 is not in the library, and the last
        // semicolon must not produce a further entry.
        info.setText(10, 7, QStringLiteral("1-1-10;9-9-9;1-1-11;"));
        info.setText(10, 2, QStringLiteral("勘误说明"));
        info.setText(10, 3, QStringLiteral("勘误\\a.htm"));
        info.setText(10, 4, QStringLiteral("补充说明"));
        info.setText(10, 5, QString());
        info.setText(11, 2, QStringLiteral("空链接"));
        // The file name begins with the prefix a viewer gets in GetSpre, here "HJ".
        ASSERT_TRUE(grid::GridFile::save(info, path(QStringLiteral("app/SysFile/HelpSM/HJ_GC.GZ"))));
        lib.norm(10, QStringLiteral("1-1-10"), QStringLiteral("自卸汽车运土方"));
        lib.norm(11, QStringLiteral("1-1-11"), QStringLiteral("每增运1km"));
    }
    void TearDown() override
    {
        modStart::AppFolders.AppPath = savedApp;
        LibraryViews::TearDown();
    }
    int rowOfTitle(frmEdit_GZNR& v, const QString& title)
    {
        // Cells of a QTableWidget without content have no item, so the pointer is checked before
        // its text is read. The result is -1 when no row has the title.
        for (int r = 0; r < v.vsgDEInFo->rowCount(); ++r)
            if (v.vsgDEInFo->item(r, 0) && v.vsgDEInFo->item(r, 0)->text() == title)
                return r;
        return -1;
    }
    QString savedApp;
};

TEST_F(InfoViewer, ShowsTheSectionsAndTheRelatedNorms)
{
    frmEdit_GZNR viewer;
    viewer.GetSpre = QStringLiteral("HJ");
    viewer.GetDMID = 10;
    viewer.GetName = QStringLiteral("[1-1-10] 自卸汽车运土方");
    viewer.load();
    EXPECT_EQ(viewer.Label1->text(), QStringLiteral("[1-1-10] 自卸汽车运土方"));
    // Four sections, each taking a title row and a row for its content, which is why the second
    // title is found at row 2.
    ASSERT_EQ(viewer.vsgDEInFo->rowCount(), 8);
    EXPECT_EQ(viewer.vsgDEInFo->item(0, 0)->text(), QStringLiteral("工作内容"));
    EXPECT_EQ(viewer.vsgDEInFo->item(1, 1)->text(), QStringLiteral("装车、运土"));
    const int basis = rowOfTitle(viewer, QStringLiteral("换算依据"));
    ASSERT_EQ(basis, 2);
    EXPECT_EQ(viewer.vsgDEInFo->item(basis, 1)->text(), QStringLiteral("更多换算..."));
    viewer.openLink(basis);
    EXPECT_FALSE(viewer.picFindHM->isHidden());
    // A header and one row for each of the three codes. The unknown code keeps its numbered place,
    // but its code cell has no item.
    ASSERT_EQ(viewer.vsgFindHM->rowCount(), 4);
    EXPECT_EQ(viewer.vsgFindHM->item(1, 1)->text(), QStringLiteral("1-1-10"));
    EXPECT_EQ(viewer.vsgFindHM->item(2, 1), nullptr);  // 9-9-9 is not in the library
    EXPECT_EQ(viewer.vsgFindHM->item(3, 0)->text(), QStringLiteral("3"));
    EXPECT_EQ(viewer.vsgFindHM->item(3, 2)->text(), QStringLiteral("每增运1km"));
}

TEST_F(InfoViewer, DocumentLinksOpenOnlyDocumentsOfTheHelpFolder)
{
    // Collects the addresses instead of opening them, so no browser starts and the count shows
    // which links led anywhere.
    sys::RecordingUrlOpener opened;
    frmEdit_GZNR viewer;
    viewer.GetSpre = QStringLiteral("HJ");
    viewer.GetDMID = 10;
    viewer.load();
    viewer.openLink(rowOfTitle(viewer, QStringLiteral("定额勘误")));
    viewer.openLink(rowOfTitle(viewer, QStringLiteral("补充依据")));  // empty link: nothing
    viewer.openLink(rowOfTitle(viewer, QStringLiteral("工作内容")) + 1);  // a text row: nothing
    ASSERT_EQ(opened.urls().size(), 1);
    // The link is stored with a backslash and relative to the help folder; it is opened as a local
    // file address with forward slashes.
    EXPECT_EQ(opened.urls().first(), QUrl::fromLocalFile(path(QStringLiteral("app/SysFile/HelpSM/勘误/a.htm"))));

    frmEdit_GZNR emptyLink;
    emptyLink.GetSpre = QStringLiteral("HJ");
    emptyLink.GetDMID = 11;
    emptyLink.load();
    // Row 11 has only a title for the first document, so a single section results. Its link is
    // empty and following it opens nothing more.
    ASSERT_EQ(emptyLink.sections().size(), 1);
    emptyLink.openLink(0);
    EXPECT_EQ(opened.urls().size(), 1);
}

TEST_F(InfoViewer, ANormBeyondTheFileOrWithoutAFileShowsNothing)
{
    // Norm 99 lies beyond the 12 rows of the HJ file, and for SD there is no file. Both are
    // ordinary cases and must stay silent.
    for (const auto& [prefix, id] : {std::pair{QStringLiteral("HJ"), 99LL}, std::pair{QStringLiteral("SD"), 10LL}}) {
        frmEdit_GZNR viewer;
        viewer.GetSpre = prefix;
        viewer.GetDMID = id;
        viewer.load();
        EXPECT_EQ(viewer.vsgDEInFo->rowCount(), 0);
    }
    EXPECT_TRUE(responder.texts().isEmpty());
    // A damaged file: the Part's message, an empty grid.
    QFile bad(path(QStringLiteral("app/SysFile/HelpSM/HA_GC.GZ")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a grid");
    bad.close();
    frmEdit_GZNR viewer;
    viewer.GetSpre = QStringLiteral("HA");
    viewer.GetDMID = 1;
    viewer.load();
    // A file that exists but cannot be read is told to the user once, unlike a missing one.
    EXPECT_EQ(responder.texts(), QStringList{iteminfo::kNoWorkContentText});
    EXPECT_EQ(viewer.vsgDEInFo->rowCount(), 0);
}

TEST(ExplanationsWindow, ShowsBothHeadersAndKeepsTheSplitterOffTheEdges)
{
    frmEdit_XS window;
    window.resize(900, 600);
    EXPECT_EQ(window.coefficients.text(0, 3), QStringLiteral("系数名称"));
    EXPECT_EQ(window.volumes.text(0, 1), QStringLiteral("系数分册"));
    EXPECT_EQ(window.coefficients.rows(), 1);
    // The margin is 500 units of 1440 to the inch, turned into pixels: at 96 dpi 500 * 96 / 1440 =
    // 33 in whole numbers. Position 0 then becomes 33 and 10000 becomes 867.
    const int margin = 500 * window.logicalDpiX() / 1440;
    EXPECT_EQ(window.clampedSplit(0), margin);
    EXPECT_EQ(window.clampedSplit(10000), 900 - margin);
    // A position inside the margins is kept. The condition allows for a screen so dense that the
    // margin itself exceeds 300 pixels.
    EXPECT_EQ(window.clampedSplit(300), 300 < margin ? margin : 300);
    EXPECT_EQ(window.VspBar->count(), 2);
}

}  // namespace
}  // namespace panetest
