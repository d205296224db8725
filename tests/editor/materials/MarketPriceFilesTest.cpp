// The market-price pages SC and ZL and the .sj files: what is saved, what comes back to which
// line, the flags, the marked-only analysis, and the dialogs of the materials toolbar.
#include "MaterialsFixture.h"

#include "editor/materials/MarketPriceFiles.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/StorageFolders.h"

#include <QFileInfo>

using namespace mattest;
using testfiles::readFile;
using testfiles::writeFile;

namespace {

namespace S = materials::SJColumns;

// Takes prices and flags from the materials grid through files and back. keyed() adds a line with
// the four keys used for matching, SaveSJFile writes it, freshFill() or a rebuilt grid plays the
// next analysis, and LoadSJFile puts back what still matches. Kind 1 works on the unit work's own
// SC and ZL pages and takes no path; kind 2 works on the .sj file whose path is given.
class MarketPriceFilesTest : public MaterialsFixture {
protected:
    void SetUp() override
    {
        MaterialsFixture::SetUp();
        // The program folder is where the dialogs' default folder is looked for, so it is pointed
        // at the test directory before any test can open one.
        storage::setProgramFolder(dir.path());
        files = std::make_unique<materials::MarketPriceFiles>(*pages, *materials);
    }
    void TearDown() override
    {
        // files was built on *pages and *materials, so it is destroyed before the base class tears
        // down.
        files.reset();
        storage::setProgramFolder(QString());
        MaterialsFixture::TearDown();
    }
    // A line with its keys: material ID, norm base, link, group.
    int keyed(long id, const QString& market, const QString& region, long base = 1, const QString& link = "0",
              const QString& group = "1", const QString& kind = "AC")
    {
        const int r = line(QStringLiteral("2"), market, region, kind, group);
        g().setText(r, G::MaterialId, QString::number(id));
        g().setText(r, G::NormBase, QString::number(base));
        g().setText(r, G::TempLink, link);
        // TotalCurrentCJPrice takes no row: it works on the grid's current cell, so the cell has
        // to be set first or another line would be recalculated.
        g().setCurrentCell(r, G::MarketPrice);
        materials->TotalCurrentCJPrice();
        return r;
    }
    // Every market price back to the region price, as a new analysis fills them.
    void freshFill()
    {
        // Row 0 is the header. Names, keys and tax rates are not reset here, so a test that needs
        // them different has to change them itself.
        for (int r = 1; r < g().rows(); ++r) {
            g().setText(r, G::MarketPrice, g().text(r, G::RegionPrice));
            for (int col : {G::MainMaterialList, G::OwnerSupplied, G::Provisional, G::SeparateBaseFlag})
                g().setText(r, col, QStringLiteral("0"));
            g().setCurrentCell(r, G::MarketPrice);
            materials->TotalCurrentCJPrice();
        }
    }
    grid::GridModel loadPage(const QString& path)
    {
        grid::GridModel out;
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a
        // failed load the caller still gets a grid, so callers that rely on its rows assert the
        // row count.
        EXPECT_TRUE(grid::GridFile::load(path, out).ok);
        return out;
    }

    std::unique_ptr<materials::MarketPriceFiles> files;
};

TEST_F(MarketPriceFilesTest, SavedPricesComeBackOnlyToLinesWithTheSameFourKeys)
{
    // A market price different from the region price is what gets this line saved.
    const int same = keyed(11, "12.50", "10.00");
    const int linked = keyed(12, "8.00", "8.00", 1, "3");       // no difference, but a temporary material
    const int unchanged = keyed(13, "5.00", "5.00");             // neither: not saved
    const int main = keyed(14, "90.00", "80.00", 51, "0", "1", "ZC");
    g().setText(same, G::TaxIncludedPrice, QStringLiteral("14.13"));
    files->SaveSJFile(1, QString());

    const grid::GridModel sc = loadPage(page(UnitWorkFiles::SC));
    ASSERT_EQ(sc.rows(), 4);  // header, 11, 12, 14
    EXPECT_EQ(sc.text(1, S::MaterialId), QStringLiteral("11"));
    // Prices are stored as plain numbers, so the grid's "12.50" becomes "12.5" in the page and is
    // formatted again on loading.
    EXPECT_EQ(sc.text(1, S::MarketPrice), QStringLiteral("12.5"));
    EXPECT_EQ(sc.text(1, S::TaxIncludedPrice), QStringLiteral("14.13"));
    // The rate fits the stored price with tax: 12.5 x 1.13 = 14.125, rounded to 14.13.
    EXPECT_EQ(sc.text(1, S::TaxRate), QStringLiteral("0.13"));
    EXPECT_EQ(sc.text(2, S::TempLink), QStringLiteral("3"));

    // A new analysis: the material 11 moved to fee class 2, another line 11 is in class 1.
    freshFill();
    // Changing one of the four keys is enough to lose the match, although the material ID is still
    // 11 and this line stands above the new one.
    g().setText(same, G::GroupKey, QStringLiteral("2"));
    const int again = keyed(11, "10.00", "10.00");
    files->LoadSJFile(1, QString());
    EXPECT_EQ(g().text(same, G::MarketPrice), QStringLiteral("10.00"));
    EXPECT_EQ(g().text(again, G::MarketPrice), QStringLiteral("12.50"));
    EXPECT_EQ(g().text(again, G::TaxIncludedPrice), QStringLiteral("14.13"));
    // Loading recalculates the line as well as filling the price: 12.50 - 10.00 = 2.50.
    EXPECT_EQ(g().text(again, G::PriceDifference), QStringLiteral("2.50"));
    EXPECT_EQ(g().text(linked, G::MarketPrice), QStringLiteral("8.00"));
    EXPECT_EQ(g().text(unchanged, G::MarketPrice), QStringLiteral("5.00"));
    // Material 14 has its row in SC with 90, as the row count above shows, but the price is not
    // applied to a line of kind "ZC".
    EXPECT_EQ(g().text(main, G::MarketPrice), QStringLiteral("80.00"));  // main materials keep theirs
}

TEST_F(MarketPriceFilesTest, NoPriceMarkAndTheFirstOfTwoRowsWin)
{
    const int a = keyed(21, "10.00", "10.00");
    const int b = keyed(22, "10.00", "10.00");
    files->vsfSJ().setRows(4);
    // Fills the four keys and the price directly in the vsfSJ grid, which GetSJPrice searches. The
    // grid then goes to a file, because LoadSJFile reads its prices from there.
    const auto row = [&](int f, long id, const char* price) {
        files->vsfSJ().setText(f, S::MaterialId, QString::number(id));
        files->vsfSJ().setText(f, S::NormBase, QStringLiteral("1"));
        files->vsfSJ().setText(f, S::TempLink, QStringLiteral("0"));
        files->vsfSJ().setText(f, S::GroupKey, QStringLiteral("1"));
        files->vsfSJ().setText(f, S::MarketPrice, QString::fromLatin1(price));
    };
    row(1, 21, "-0.01");
    row(2, 22, "11");
    row(3, 22, "99");
    const QString file = path(QStringLiteral("other.sj"));
    ASSERT_TRUE(grid::GridFile::save(files->vsfSJ(), file).ok);
    // Starts at -1, so that both the row number 2 and the later 0 for no match are shown to be
    // written by GetSJPrice.
    long found = -1;
    EXPECT_DOUBLE_EQ(files->GetSJPrice(22, 1, 0, 1, found), 11);
    EXPECT_EQ(found, 2);
    EXPECT_DOUBLE_EQ(files->GetSJPrice(23, 1, 0, 1, found), materials::kNoSJPrice);
    EXPECT_EQ(found, 0);
    files->LoadSJFile(2, file);
    // The row for 21 matches by its keys, but its -0.01 means that no price is given, so the line
    // keeps 10.00.
    EXPECT_EQ(g().text(a, G::MarketPrice), QStringLiteral("10.00"));
    // Rows 2 and 3 carry the same keys; the search stops at the upper one, so 99 is not reached.
    EXPECT_EQ(g().text(b, G::MarketPrice), QStringLiteral("11.00"));
}

TEST_F(MarketPriceFilesTest, FlagsTravelInZLAlsoWithoutSCAndZLGoesWhenNoLineHasOne)
{
    const int plain = keyed(31, "10.00", "10.00");
    const int main = keyed(32, "90.00", "90.00", 51, "0", "1", "ZC");
    g().setText(main, G::Name, QStringLiteral("钢筋"));
    g().setText(plain, G::MainMaterialList, QStringLiteral("1"));
    g().setText(plain, G::SupplyKind, QStringLiteral("甲供"));
    g().setText(main, G::Provisional, QStringLiteral("-1"));
    g().setText(main, G::TaxRate, QStringLiteral("0.09"));
    files->SaveSJFile(1, QString());
    ASSERT_TRUE(QFileInfo::exists(page(UnitWorkFiles::ZL)));
    // No line has a price difference: SC holds its header only; without it the flags still come.
    QFile::remove(page(UnitWorkFiles::SC));

    freshFill();
    // freshFill() leaves the tax rate alone, so it is set to another value here; the 0.09 checked
    // below can then come from ZL alone.
    g().setText(main, G::TaxRate, QStringLiteral("0.17"));
    files->LoadSJFile(1, QString());
    EXPECT_EQ(g().text(plain, G::MainMaterialList), QStringLiteral("1"));
    EXPECT_EQ(g().text(plain, G::SupplyKind), QStringLiteral("甲供"));
    EXPECT_EQ(g().cellBackColor(plain, G::Tick), materials::MaterialsGrid::kMarkedColour);
    EXPECT_EQ(g().text(main, G::Provisional), QStringLiteral("-1"));
    EXPECT_EQ(g().text(main, G::TaxRate), QStringLiteral("0.09"));
    // The price with tax follows the restored rate: 90.00 x 1.09 = 98.10.
    EXPECT_EQ(g().text(main, G::TaxIncludedPrice), QStringLiteral("98.10"));

    // A main material of the same keys under another name takes no flags.
    freshFill();
    g().setText(main, G::Name, QStringLiteral("型钢"));
    files->LoadSJFile(1, QString());
    // For a main material the name has to agree as well as the four keys.
    EXPECT_EQ(g().text(main, G::Provisional), QStringLiteral("0"));

    // The load above gave the flags back to the other line, so they are cleared again. With the
    // four flag columns at 0 in each line the save removes the ZL page, and old flags cannot
    // return with a later load.
    freshFill();
    files->SaveSJFile(1, QString());
    EXPECT_FALSE(QFileInfo::exists(page(UnitWorkFiles::ZL)));
}

TEST_F(MarketPriceFilesTest, ADamagedKeyBeyondTheIntegersMatchesNoLine)
{
    // Market and region price are equal, so the flag alone gets this line into ZL.
    const int plain = keyed(31, "10.00", "10.00");
    g().setText(plain, G::MainMaterialList, QStringLiteral("1"));
    files->SaveSJFile(1, QString());
    grid::GridModel zl = loadPage(page(UnitWorkFiles::ZL));
    ASSERT_EQ(zl.rows(), 2);
    for (const int col : {S::MaterialId, S::NormBase, S::TempLink, S::GroupKey}) {
        SCOPED_TRACE(col);
        // Each pass starts from a copy of the good page, so one key column at a time is damaged
        // and each of the four is tested separately.
        grid::GridModel damaged = zl;
        // 1e19 lies above the largest signed 64-bit integer, about 9.22e18, so it cannot be
        // converted to a valid key.
        damaged.setText(1, col, QStringLiteral("1e19"));
        ASSERT_TRUE(grid::GridFile::save(damaged, page(UnitWorkFiles::ZL)));
        freshFill();
        // A row with such a key is passed over; it is not an error, and the load still returns
        // true.
        EXPECT_TRUE(files->LoadSJFile(1, QString()));
        EXPECT_EQ(g().text(plain, G::MainMaterialList), QStringLiteral("0"));
    }
}

TEST_F(MarketPriceFilesTest, AfterAMarkedOnlyAnalysisTypedPricesAreMergedIntoSC)
{
    keyed(41, "12.00", "10.00");
    keyed(42, "7.00", "6.00");
    files->SaveSJFile(1, QString());
    // The marked-only analysis lists 42 and a new line 43; the user types prices for both.
    pages->vsfEdit(EditorGrid::SubItems).setColData(FBSettings::AnalyseMarkedOnlyCol, 1);
    g().setRows(1);
    const int b = keyed(42, "6.50", "6.00");
    const int c = keyed(43, "3.00", "2.00");
    // Under the marked-only flag the save merges: 41 keeps its stored 12, 42 changes from 7 to
    // 6.50, and 43 is added. Rewriting the page from the grid would lose 41.
    files->SaveSJFile(1, QString());

    // The full analysis after it finds every saved price.
    pages->vsfEdit(EditorGrid::SubItems).setColData(FBSettings::AnalyseMarkedOnlyCol, 0);
    g().setRows(1);
    const int a2 = keyed(41, "10.00", "10.00");
    const int b2 = keyed(42, "6.00", "6.00");
    const int c2 = keyed(43, "2.00", "2.00");
    (void)b;
    (void)c;
    files->LoadSJFile(1, QString());
    EXPECT_EQ(g().text(a2, G::MarketPrice), QStringLiteral("12.00"));
    EXPECT_EQ(g().text(b2, G::MarketPrice), QStringLiteral("6.50"));
    EXPECT_EQ(g().text(c2, G::MarketPrice), QStringLiteral("3.00"));
}

TEST_F(MarketPriceFilesTest, ASJFileAppliesPricesToAnotherUnitWorkButNoFlags)
{
    const int r = keyed(51, "15.00", "10.00");
    g().setText(r, G::MainMaterialList, QStringLiteral("1"));
    const QString file = path(QStringLiteral("市场价.sj"));
    files->SaveSJFile(2, file);
    // Kind 2 writes the named file and leaves the unit work's own SC page uncreated.
    EXPECT_FALSE(QFileInfo::exists(page(UnitWorkFiles::SC)));

    useMode(kBillPricing);
    // files is built again on the pages and materials that stand after useMode; the old object
    // belongs to the previous ones.
    files = std::make_unique<materials::MarketPriceFiles>(*pages, *materials);
    const int other = keyed(51, "10.00", "10.00");
    files->LoadSJFile(2, file);
    EXPECT_EQ(g().text(other, G::MarketPrice), QStringLiteral("15.00"));
    EXPECT_EQ(g().text(other, G::MainMaterialList), QString());
}

TEST_F(MarketPriceFilesTest, AnUnreadableFileIsNamedAndNothingIsApplied)
{
    ui::RecordingResponder boxes;
    const int r = keyed(61, "10.00", "10.00");
    const QString file = path(QStringLiteral("坏.sj"));
    writeFile(file, QByteArray("not a grid file"));
    // The load returns false and shows one message box, which the responder records in place of a
    // user.
    EXPECT_FALSE(files->LoadSJFile(2, file));
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QDir::toNativeSeparators(file)));
    EXPECT_EQ(g().text(r, G::MarketPrice), QStringLiteral("10.00"));

    // The same for the unit work's own page.
    writeFile(page(UnitWorkFiles::SC), QByteArray("broken"));
    EXPECT_FALSE(files->LoadSJFile(1, QString()));
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("SC")));
}

TEST_F(MarketPriceFilesTest, AnEmptyGridLeavesEveryFileAlone)
{
    // The content is no grid file, so the byte comparison below would show any rewriting of the
    // page.
    writeFile(page(UnitWorkFiles::SC), QByteArray("old"));
    // Both kinds of save stop at a grid without material lines: the existing page is kept and no
    // new .sj file appears.
    files->SaveSJFile(1, QString());
    files->SaveSJFile(2, path(QStringLiteral("x.sj")));
    EXPECT_EQ(readFile(page(UnitWorkFiles::SC)), QByteArray("old"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("x.sj"))));
}

TEST_F(MarketPriceFilesTest, TheDialogsStartInTheFolderAndAskBeforeReplacingAFile)
{
    ui::RecordingFileDialogResponder dialogs;
    ui::RecordingResponder boxes;
    keyed(71, "12.00", "10.00");
    const QString folder = dir.path() + QStringLiteral("/市场价文件");
    const QString target = folder + QStringLiteral("/春季.sj");
    dialogs.queueAnswer(target);
    files->SaveAsSJ();
    // The test does not create the folder itself; SaveAsSJ does so before it opens the dialog.
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(dialogs.lastRequest().caption, QStringLiteral("另存为..."));
    EXPECT_EQ(dialogs.lastRequest().start, folder + QStringLiteral("/市场价土建工程"));
    EXPECT_EQ(dialogs.lastRequest().filter, QStringLiteral("市场价文件(*.sj)|*.sj"));
    ASSERT_TRUE(QFileInfo::exists(target));
    // A new file name needs no question, so no message box may appear.
    EXPECT_TRUE(boxes.requests().isEmpty());

    // Replacing it is asked; No brings the dialog back, which is then cancelled.
    boxes.queueAnswers({ui::Answer::No});
    // One dialog answer is queued for two openings: the first chooses the existing file, and the
    // second, after No, finds no answer and counts as cancelled.
    dialogs.queueAnswer(target);
    const QByteArray before = readFile(target);
    // The price is changed so that a wrongly replaced file would differ from the bytes kept in
    // before.
    g().setText(1, G::MarketPrice, QStringLiteral("13"));
    g().setCurrentCell(1, G::MarketPrice);
    materials->TotalCurrentCJPrice();
    files->SaveAsSJ();
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(readFile(target), before);

    // A name that cannot be written is named in the message.
    const QString bad = folder + QStringLiteral("/没有的文件夹/a.sj");
    dialogs.queueAnswer(bad);
    files->SaveAsSJ();
    EXPECT_TRUE(boxes.lastText().contains(QDir::toNativeSeparators(bad)));
    EXPECT_FALSE(boxes.lastText().contains(QStringLiteral("软驱")));

    // Applying one: the open dialog, prices only.
    g().setText(1, G::MarketPrice, QStringLiteral("10"));
    g().setCurrentCell(1, G::MarketPrice);
    materials->TotalCurrentCJPrice();
    dialogs.queueAnswer(target);
    files->OpenSJ();
    EXPECT_EQ(dialogs.lastRequest().caption, QStringLiteral("调用..."));
    EXPECT_EQ(dialogs.lastRequest().start, folder);
    // The price is 12.00 from the first save; 13.00 would mean that the refused save had replaced
    // the file after all.
    EXPECT_EQ(g().text(1, G::MarketPrice), QStringLiteral("12.00"));
}

}  // namespace
