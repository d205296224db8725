/*
 * Tests how open unit works are kept in numbered slots, beginning at 1. A caller fills CurPrjInfo,
 * OpenEditWindow copies it into the record PrjWindows[slot] and puts the editor window into
 * EditWindows[slot], and closing the window frees the slot for the next opening. The tests follow
 * this cycle, look up and close unit works by file path, and check the folders of a slot. Two more
 * parts work on a GridModel alone: reading the information rows into a record and laying out the
 * project index.
 */
#include "StorageTestSupport.h"

#include "foundation/AppError.h"
#include "platform/grid/GridModel.h"
#include "storage/StandInEditorWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

using namespace storetest;

namespace {

class SlotsTest : public ProgramFolderTest {
protected:
    // Prepares CurPrjInfo as the project manager does and opens an editor window; returns its slot.
    int open(const QString& name, const QString& folder = QStringLiteral("/projects/P"))
    {
        // Clears first so that no field of an earlier opening leaks into this record.
        modMDI::ClearCurPrjInfo();
        CurPrjInfo.PricingMode = kBillPricing;
        CurPrjInfo.FileExt = containerExtension(kBillPricing);
        CurPrjInfo.InfoExt = infoExtension(kBillPricing);
        CurPrjInfo.FileFolder = folder;
        CurPrjInfo.UnitName = name;
        // Has to be read before the window opens, because opening takes this slot and the next
        // call would name another.
        const int expected = modMDI::GetNextFreeIndex();
        modMDI::OpenEditWindow();
        EXPECT_EQ(EditWindows.find(expected) != nullptr, true) << name.toStdString();
        return expected;
    }
    // Closing the widget is all a test does to free a slot; the record is marked free as a result
    // of the close.
    void close(int slot)
    {
        QWidget* w = EditWindows.find(slot);
        ASSERT_NE(w, nullptr);
        w->close();
    }
};

TEST_F(SlotsTest, TheFirstSlotIsOneBeforeAnyWindowOpened)
{
    // There are no records yet, but the next free slot is already 1. Asking for a free slot does
    // not create its record, so indexing it still throws.
    EXPECT_FALSE(PrjWindows.exists());
    EXPECT_EQ(modMDI::GetNextFreeIndex(), 1);
    EXPECT_THROW(PrjWindows[1], AppError);
    try {
        (void)PrjWindows[0];
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 9);
    }
}

TEST_F(SlotsTest, SlotsAreReusedInOrder)
{
    EXPECT_EQ(open(QStringLiteral("甲")), 1);
    EXPECT_EQ(open(QStringLiteral("乙")), 2);
    EXPECT_EQ(open(QStringLiteral("丙")), 3);
    // Slot 2 is closed before slot 1, yet 1 is handed out next: the lowest free slot wins, not the
    // one freed last or longest ago.
    close(2);
    close(1);
    EXPECT_FALSE(PrjWindows[1].inUse());
    EXPECT_FALSE(PrjWindows[2].inUse());
    EXPECT_TRUE(PrjWindows[3].inUse());
    EXPECT_EQ(modMDI::GetNextFreeIndex(), 1);
    EXPECT_EQ(open(QStringLiteral("丁")), 1);
    EXPECT_EQ(open(QStringLiteral("戊")), 2);
    // Slots 1 and 2 are taken again and 3 still belongs to 丙, so this opening adds slot 4. Both
    // collections therefore count 4 after six openings.
    EXPECT_EQ(open(QStringLiteral("己")), 4);
    EXPECT_EQ(PrjWindows.count(), 4);
    EXPECT_EQ(EditWindows.count(), 4);
    for (int slot = 1; slot <= 4; ++slot) {
        // The window carries its slot number as a text property, and slotOfWindow leads back from
        // window to slot. A window in a reused slot must have the right number too.
        EXPECT_EQ(EditWindows.find(slot)->property(modMDI::kTagProperty).toString(), QString::number(slot));
        EXPECT_EQ(modMDI::slotOfWindow(EditWindows.find(slot)), slot);
    }
    // The record was overwritten for the new unit work; nothing of 乙, which held slot 2 before,
    // remains in the name.
    EXPECT_EQ(PrjWindows[2].UnitName, QStringLiteral("戊"));
}

TEST_F(SlotsTest, OpeningCopiesThePreparedRecordAndMakesTheFolders)
{
    modMDI::ClearCurPrjInfo();
    // -1 marks a record as free; inUse() turns true only once the record has been given to a
    // window.
    EXPECT_EQ(CurPrjInfo.SlotState, -1);
    EXPECT_TRUE(CurPrjInfo.Date.isValid());
    CurPrjInfo.PricingMode = kNormPricing;
    CurPrjInfo.FileExt = containerExtension(kNormPricing);
    CurPrjInfo.InfoExt = infoExtension(kNormPricing);
    CurPrjInfo.FileFolder = QStringLiteral("/p/办公楼");
    CurPrjInfo.UnitName = QStringLiteral("土建");
    // Set on purpose to a value other than 0, so that the 0 found after opening proves that this
    // field is reset and not copied.
    CurPrjInfo.SaveOnClose = -1;
    CurPrjInfo.InfoText[3] = QStringLiteral("办公楼");
    modMDI::OpenEditWindow();

    const PrjWindowInfo& r = PrjWindows[1];
    EXPECT_TRUE(r.inUse());
    EXPECT_EQ(r.SaveOnClose, 0);
    EXPECT_EQ(r.ProjectName(), QStringLiteral("办公楼"));
    // The folders nest by slot and unit name: slot 1 and 土建 give Prj/1, then Prj/1/土建, then
    // Prj/1/土建/Undo. Opening makes the whole chain on disk.
    EXPECT_EQ(r.SlotFolder, at(QStringLiteral("Prj/1")));
    EXPECT_EQ(r.WorkFolder, at(QStringLiteral("Prj/1/土建")));
    EXPECT_EQ(r.UndoFolder, at(QStringLiteral("Prj/1/土建/Undo")));
    EXPECT_TRUE(QFileInfo(r.UndoFolder).isDir());
    EXPECT_EQ(r.FilePath(), QStringLiteral("/p/办公楼/土建.ZDWJ"));
    // The information file lies in the slot folder beside the work folder, while FilePath() above
    // points to the user's own project folder.
    EXPECT_EQ(r.InfoFilePath(), at(QStringLiteral("Prj/1/土建.MVD")));
    EXPECT_TRUE(EditWindows.find(1)->isVisible());
    EXPECT_NE(qobject_cast<StandInEditorWindow*>(EditWindows.find(1)), nullptr);
}

TEST_F(SlotsTest, TheEditorFactoryAndTheMdiHostAreUsed)
{
    QMdiArea host;
    host.show();
    // From here on editors become sub-windows of this area instead of separate windows.
    modMDI::setEditorHost(&host);
    QList<int> madeFor;
    modMDI::setEditorFactory([&](int slot) {
        madeFor << slot;
        return new StandInEditorWindow(slot);
    });
    QList<QWidget*> banded;
    modMDI::setWindowBandHook([&](QWidget* w) { banded << w; });

    const int a = open(QStringLiteral("A"));
    const int b = open(QStringLiteral("B"));
    // The factory receives the slot number, so a window can know its slot from the moment it is
    // made.
    EXPECT_EQ(madeFor, (QList<int>{1, 2}));
    EXPECT_EQ(host.subWindowList().size(), 2);
    // The hook runs once for each opened window, in the order of opening.
    EXPECT_EQ(banded, (QList<QWidget*>{EditWindows.find(a), EditWindows.find(b)}));
    EXPECT_EQ(modMDI::activeEditorSlot(), b);
    // subWindowList() is in creation order by default, so first() is the window of slot a. The
    // active slot follows the area's activation, not the last opening.
    host.setActiveSubWindow(host.subWindowList().first());
    EXPECT_EQ(modMDI::activeEditorSlot(), a);

    // Closing through the record's file path closes the sub-window and frees the slot.
    EXPECT_TRUE(modMDI::IsPrjOpen(QStringLiteral("/PROJECTS/p/a.zqwj"), true));
    // IsPrjOpen with true is more than a question: it also closes the window it finds. The path
    // matched although its case differs from /projects/P/A.ZQWJ.
    EXPECT_FALSE(PrjWindows[a].inUse());
    EXPECT_EQ(modMDI::GetNextFreeIndex(), a);
    // The area is a local object, so modMDI must let go of its pointer before the area is
    // destroyed at the end of the test.
    modMDI::setEditorHost(nullptr);
}

TEST_F(SlotsTest, FindingAnOpenUnitWork)
{
    const int a = open(QStringLiteral("A"));
    EXPECT_TRUE(modMDI::IsPrjOpen(QStringLiteral("/projects/P/A.ZQWJ"), false));
    EXPECT_TRUE(modMDI::IsPrjOpen(QStringLiteral("/PROJECTS/p/a.zqwj"), false));
    // The extension is part of the identity: the same folder and name in the other pricing mode is
    // a different unit work.
    EXPECT_FALSE(modMDI::IsPrjOpen(QStringLiteral("/projects/P/A.ZDWJ"), false));
    EXPECT_FALSE(modMDI::IsPrjOpen(home.path(), false));
    // With 0 the call only reports the slot of the file; with -1, as below, it closes the window
    // as well. A result of -1 means that no slot holds the file.
    EXPECT_EQ(modMDI::ClosePrjWindow(QStringLiteral("/projects/P/A.ZQWJ"), 0), a);
    EXPECT_TRUE(PrjWindows[a].inUse());
    EXPECT_EQ(modMDI::ClosePrjWindow(QStringLiteral("/projects/P/B.ZQWJ"), -1), -1);
    EXPECT_EQ(modMDI::ClosePrjWindow(QStringLiteral("/projects/P/A.ZQWJ"), -1), a);
    EXPECT_FALSE(PrjWindows[a].inUse());
    EXPECT_FALSE(modMDI::IsPrjOpen(QStringLiteral("/projects/P/A.ZQWJ"), true));
}

TEST_F(SlotsTest, AFolderWithATrailingSeparatorNamesTheSameFile)
{
    const int a = open(QStringLiteral("A"), QStringLiteral("/projects/P/"));
    // Opening strips the trailing separator before the record is stored.
    EXPECT_EQ(PrjWindows[a].FileFolder, QStringLiteral("/projects/P"));
    EXPECT_EQ(PrjWindows[a].FilePath(), QStringLiteral("/projects/P/A.ZQWJ"));
    // A record whose folder is set later keeps a single separator in its path too.
    PrjWindows[a].FileFolder = QStringLiteral("/projects/P//");
    // A folder assigned directly bypasses that cleaning, so FilePath() has to join folder and name
    // without doubling the separator by itself.
    EXPECT_EQ(PrjWindows[a].FilePath(), QStringLiteral("/projects/P/A.ZQWJ"));
    // Doubled separators, "." and ".." steps and letter case are all evened out before comparing:
    // /projects/Q/../P/A.zqwj comes down to the stored /projects/P/A.ZQWJ. Without this the same
    // file could be opened in two slots.
    for (const char* spelling : {"/projects/P/A.ZQWJ", "/projects/P//A.ZQWJ", "/projects/./P/A.ZQWJ",
                                 "/projects/Q/../P/A.zqwj"})
        EXPECT_TRUE(modMDI::IsPrjOpen(QString::fromUtf8(spelling), false)) << spelling;
    EXPECT_EQ(modMDI::ClosePrjWindow(QStringLiteral("/projects/P//A.ZQWJ"), -1), a);
    EXPECT_FALSE(PrjWindows[a].inUse());
}

TEST_F(SlotsTest, ClearPrjWindowInfoEmptiesOnlyAFreeSlot)
{
    open(QStringLiteral("A"));
    // The slot is in use, so the call must leave the record alone; clearing it would cut the open
    // window off from its data.
    modMDI::ClearPrjWindowInfo(1);
    EXPECT_EQ(PrjWindows[1].UnitName, QStringLiteral("A"));
    // Marks the record free by hand without closing the window, so that only the state decides
    // whether the next call clears it.
    PrjWindows[1].SlotState = -1;
    modMDI::ClearPrjWindowInfo(1);
    EXPECT_TRUE(PrjWindows[1].UnitName.isEmpty());
    modMDI::ClearPrjWindowInfo(7);  // no such slot: nothing happens
}

TEST_F(SlotsTest, ResetSlotFolderLeavesItEmpty)
{
    writeFile(at(QStringLiteral("Prj/3/old/FB")), "old");
    modMDI::ResetSlotFolder(3);
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("Prj/3"))).isDir());
    EXPECT_TRUE(QDir(at(QStringLiteral("Prj/3"))).isEmpty());
    // Nothing exists for slot 4 yet; the reset makes the folder as well as emptying it.
    modMDI::ResetSlotFolder(4);
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("Prj/4"))).isDir());
}

TEST_F(SlotsTest, LoadPrjInfoCopiesTheInformationRows)
{
    grid::GridModel g;
    g.setRows(41);
    g.setCols(7);
    // The row number is part of the text, so a value copied from the wrong row is noticed: row 5
    // holds 值5 and has to arrive in InfoText[5].
    for (int row = 2; row <= 32; ++row)
        g.setText(row, 2, QStringLiteral("值%1").arg(row));
    // The area is typed with its unit; the number at the front, 1234.5, is what has to reach
    // BuildingArea.
    g.setText(9, 2, QStringLiteral("1234.5平方米"));
    g.setText(25, 3, QStringLiteral("2"));
    g.setText(26, 3, QStringLiteral("4"));
    g.setText(27, 6, QStringLiteral("15"));
    // A decoy: row 27 takes its code from column 6, unlike its neighbours, which use column 3.
    // MainSystem() must give 15 and not 99.
    g.setText(27, 3, QStringLiteral("99"));
    g.setText(28, 3, QStringLiteral("3"));
    g.setText(31, 3, QStringLiteral("7"));
    g.setText(32, 3, QStringLiteral("JN"));

    PrjWindowInfo r;
    modMDI::LoadPrjInfo(r, g);
    EXPECT_EQ(r.InfoText[2], QStringLiteral("值2"));
    EXPECT_EQ(r.ProjectName(), QStringLiteral("值3"));
    EXPECT_EQ(r.UnitWorkTitle(), QStringLiteral("值5"));
    // Rows 6, 13 and 24 are filled in the grid but are not carried over, so their entries stay
    // empty.
    EXPECT_TRUE(r.InfoText[6].isEmpty());
    EXPECT_TRUE(r.InfoText[13].isEmpty());
    EXPECT_TRUE(r.InfoText[24].isEmpty());
    EXPECT_EQ(r.InfoText[23], QStringLiteral("值23"));
    EXPECT_DOUBLE_EQ(r.BuildingArea, 1234.5);
    // Row 25 gives two values: the code 2 from column 3 and the text 值25 from column 2.
    EXPECT_EQ(r.UnitDisplay(), 2);
    EXPECT_EQ(r.UnitDisplayText(), QStringLiteral("值25"));
    EXPECT_EQ(r.DWKind(), 4);
    EXPECT_EQ(r.MainSystem(), 15);
    EXPECT_EQ(r.InfoCode[28], 3);
    EXPECT_EQ(r.InfoCode[31], 7);
    // Row 32 also has its code in column 3, but it is letters and is kept as text instead of a
    // number.
    EXPECT_EQ(r.RegionCode, QStringLiteral("JN"));
    EXPECT_EQ(r.RegionName(), QStringLiteral("值32"));
}

TEST_F(SlotsTest, EditWindowsMakesAWindowForAnEmptyElement)
{
    open(QStringLiteral("A"));
    close(1);
    EXPECT_EQ(EditWindows.find(1), nullptr);
    // find only looks and gave null above, while indexing makes a window for a free slot. The new
    // window stays hidden until someone shows it, so code that merely wants to test for a window
    // should use find.
    QWidget* made = EditWindows[1];
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->isVisible());
    EXPECT_EQ(modMDI::slotOfWindow(made), 1);
    // Only slot 1 was ever opened; indexing beyond the last slot throws and does not add one.
    EXPECT_THROW(EditWindows[2], AppError);
}

TEST_F(SlotsTest, ModesAndExtensions)
{
    EXPECT_EQ(pricingModeOfFile(QStringLiteral("/a/b.zdwj")), kNormPricing);
    EXPECT_EQ(pricingModeOfFile(QStringLiteral("/a/b.ZQWJ")), kBillPricing);
    // 0 means that the extension belongs to neither mode. Case does not matter, as .zdwj above
    // shows.
    EXPECT_EQ(pricingModeOfFile(QStringLiteral("/a/b.zip")), 0);
    EXPECT_EQ(containerExtension(kNormPricing), QStringLiteral(".ZDWJ"));
    EXPECT_EQ(infoExtension(kBillPricing), QStringLiteral(".MVQ"));
    EXPECT_EQ(infoExtension(3), QStringLiteral(".MVQ"));  // any mode but 1 is bill mode
}

}  // namespace

namespace {

TEST(PrjIndexGridTest, LaysOutTheProjectIndex)
{
    grid::GridModel g;
    // Starts with other dimensions and old text, so the checks prove that the layout replaces what
    // the grid held. Afterwards only the fixed heading row is left.
    g.setRows(5);
    g.setCols(3);
    g.setText(2, 1, QStringLiteral("old"));
    modMDI::InitPrjIndexGrid(g);
    EXPECT_EQ(g.rows(), 1);
    EXPECT_EQ(g.cols(), 42);
    EXPECT_EQ(g.fixedRows(), 1);
    EXPECT_EQ(g.fixedCols(), 0);
    EXPECT_EQ(g.text(0, 0), QStringLiteral("工程文件目录"));
    EXPECT_EQ(g.text(0, 11), QStringLiteral("编 制 人"));
    EXPECT_EQ(g.text(0, 33), QStringLiteral("单位工程费"));
    // Collects the visible columns: of 42 just 0, 7, 8, 11 and 33 are shown. Code that fills the
    // grid has to use these real column numbers, not the position on screen.
    QList<int> shown;
    for (int c = 0; c < 42; ++c)
        if (!g.isColHidden(c))
            shown << c;
    EXPECT_EQ(shown, (QList<int>{0, 7, 8, 11, 33}));
    EXPECT_EQ(g.colWidth(0), 3000);
    EXPECT_EQ(g.colWidth(8), 1200);
    EXPECT_EQ(g.colWidth(33), 1500);
    // Column 3 stands for the hidden ones here; it has no width besides being hidden.
    EXPECT_EQ(g.colWidth(3), 0);
}

}  // namespace
