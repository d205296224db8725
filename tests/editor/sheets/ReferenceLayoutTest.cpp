// The shipped main database against what the pages read from it: a column per sheet column,
// forty information rows, and a unit work laid out and saved on it.
#include "EditorTestSupport.h"

#include "editor/sheets/InfoGrid.h"

using namespace edtest;

namespace {

class ReferenceLayoutTest : public edtest::ShippedMainDatabaseFixture {
protected:
    // Reads the first column of the first record, so it serves any query for a single whole
    // number; the Kind lookup below uses it as well as the aggregates.
    long long count(const QString& sql, const QVariantList& params = {})
    {
        db::Recordset rs = mainConn.query(sql, params);
        return rs.integer(0);
    }

};

TEST_F(ReferenceLayoutTest, EveryGridKeyHasTheColumnsItsPagesUse)
{
    const struct {
        const char* key;
        int columns;
        // When false, the table may hold more records than the pages use, so the count is only a
        // lower bound. Of the five keys only QT is checked this way.
        bool exact;
    } keys[] = {{"E1", kInfoColumns, true}, {"YS", kSheetColumns, true}, {"QT", kOtherItemColumns, false},
                {"CJ", kMaterialColumns, true}, {"FY", kFeeColumns, true}};
    for (const auto& k : keys) {
        const long long n = count(QStringLiteral("select count(*) from TableHead where key=?"), {QString::fromLatin1(k.key)});
        if (k.exact)
            EXPECT_EQ(n, k.columns) << k.key;
        else
            EXPECT_GE(n, k.columns) << k.key;
        // One record per column: the codes do not repeat.
        EXPECT_EQ(count(QStringLiteral("select count(distinct code) from TableHead where key=?"), {QString::fromLatin1(k.key)}), n)
            << k.key;
    }
}

TEST_F(ReferenceLayoutTest, DWinfoHasFortyRowsNumberedOneToForty)
{
    // Together the four checks leave room for neither gaps nor repeats in whole-number codes. If 8
    // were stored as a second 7, count, min and max would still pass, and only the distinct count
    // would drop to 39.
    EXPECT_EQ(count(QStringLiteral("select count(*) from DWinfo")), kInfoRecords);
    EXPECT_EQ(count(QStringLiteral("select min(code) from DWinfo")), 1);
    EXPECT_EQ(count(QStringLiteral("select max(code) from DWinfo")), kInfoRecords);
    EXPECT_EQ(count(QStringLiteral("select count(distinct code) from DWinfo")), kInfoRecords);
    // The list rows carry the kinds whose lists match the codes written into them.
    const int listKinds[][2] = {{InfoRows::UnitDisplay, 4}, {InfoRows::Specialty, 5}, {InfoRows::NormSystem, 6}};
    for (const auto& [row, kind] : listKinds)
        EXPECT_EQ(count(QStringLiteral("select Kind from DWinfo where code=?"), {row}), kind) << row;
}

TEST_F(ReferenceLayoutTest, ANewUnitWorkOnTheShippedLayoutsSavesAndReopensWithTheTag)
{
    PrjWindowInfo slot;
    slot.PricingMode = kBillPricing;
    slot.InfoExt = infoExtension(kBillPricing);
    slot.UnitName = QStringLiteral("办公楼");
    slot.WorkFolder = dir.path() + QStringLiteral("/Prj/1/办公楼");
    QDir().mkpath(slot.WorkFolder);
    UnitWorkPages pages(slot, mainConn);
    pages.NewUnitWork();
    EXPECT_EQ(pages.vsfEdit(EditorGrid::SubItems).cols(), SheetColumns::Count + 1);
    EXPECT_EQ(pages.vsfEdit(EditorGrid::Info).rows(), InfoRows::Count);
    // Fatal on failure, since the reopening below would otherwise compare against pages that were
    // not saved.
    ASSERT_TRUE(pages.SaveAllFile());
    EXPECT_EQ(pages.msFileTag.split(QLatin1Char(';')).size(), 42);

    // The second object never runs NewUnitWork, so its sub-item rows have to come from what is
    // loaded out of the work folder. The columns are laid out before the loading.
    UnitWorkPages opened(slot, mainConn);
    opened.SetColLayout();
    opened.LoadDWInfo();
    opened.LoadDWFile(slot.WorkFolder);
    EXPECT_TRUE(opened.vsfEdit(EditorGrid::SubItems) == pages.vsfEdit(EditorGrid::SubItems));
}

}  // namespace
