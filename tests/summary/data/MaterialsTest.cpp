/*
 * Checks the three material collectors, each reading one page of a work folder into one table: CJ
 * into h_Project_CLB, CJ_TZ into h_Project_CLBTZ and CJXXJ into h_Project_XXJ. They are called
 * directly on a copy of the template database, without a collection run around them. The id 3
 * passed in comes back as TreeID in each row. Kind codes are also checked on their own, since two
 * of the tables store the kind derived from them.
 */
#include "SummaryFixture.h"

#include "summary/data/Materials.h"

using namespace summarytest;
namespace M = CJGridColumns;

namespace {

class Materials : public SummaryFixture {
public:
    void SetUp() override
    {
        SummaryFixture::SetUp();
        if (IsSkipped())
            return;
        folder = dir.filePath(QStringLiteral("work"));
        QDir().mkpath(folder);
        const QString db = dir.filePath(QStringLiteral("XMHZ.hz"));
        ASSERT_TRUE(QFile::copy(summary::summaryTemplatePath(), db));
        QFile(db).setPermissions(QFile(db).permissions() | QFileDevice::WriteOwner);
        conn.open(db);
    }
    void save(const QString& page, int cols, int fixedRows, const std::vector<Cells>& rows)
    {
        grid::GridModel g = sheetPage(rows, cols);
        // A page with two heading rows gets one more row, and both are marked fixed, so that the
        // data begin at row index 2.
        if (fixedRows == 2) {
            g.insertRows(1);
            g.setFixedRows(2);
        }
        ASSERT_TRUE(grid::GridFile::save(g, folder + QLatin1Char('/') + page));
    }

    QString folder;
    db::Connection conn;
};

// Only AA, AD and ZC have a kind of their own; any other text, the empty one included, is 20. The
// match is exact: "aa" and "AA " with its trailing blank are 20 too.
TEST(MaterialKinds, ByKindCodeExactly)
{
    const struct {
        const char* code;
        int kind;
    } cases[] = {{"AA", 10}, {"AD", 30}, {"ZC", 40}, {"BA", 20}, {"AB", 20}, {"AC", 20}, {"CA", 20}, {"aa", 20}, {"", 20}, {"AA ", 20}};
    for (const auto& c : cases)
        EXPECT_EQ(summary::materialKindOfCode(QString::fromLatin1(c.code)), c.kind) << c.code;
}

// A row counts by its material ID, not by its name: the named row without an ID is skipped, while
// the subtotal with the ID -2 is kept and gets kind 20 for its empty code. Flags are stored as -1
// or 0, so the provisional mark 1 becomes -1 in bZG.
TEST_F(Materials, TheMaterialsPageWithItsSummaryRows)
{
    save(UnitWorkFiles::CJ, 30, 1,
         {{{M::Sequence, u"1"}, {M::Code, u"R00001"}, {M::Name, u"综合工日"}, {M::Unit, u"工日"}, {M::Quantity, u"12.5"},
           {M::MarketPrice, u"12.50"}, {M::RegionPrice, u""}, {M::MaterialId, u"101"}, {M::KindCode, u"AA"},
           {M::GroupKey, u"3"}, {M::AreaIndex, u"0.125"}, {M::MainMaterialList, u"-1"}, {M::Provisional, u"1"}},
          {{M::Code, u"C00001"}, {M::Name, u"间隔行"}},                                   // no material ID: skipped
          {{M::Name, u"小      计"}, {M::MaterialId, u"-2"}, {M::MarketAmount, u"156.25"}},
          {{M::Name, u"主材"}, {M::MaterialId, u"55"}, {M::KindCode, u"ZC"}, {M::OwnerSupplied, u"0"}}});
    summary::CollectMaterials(folder, 3, conn, summary::CollectMode::Bill);
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT TreeID, pbID, CorpID, bFlag, bMain, MaterialKind, MaterialID, CorpCode, DeKind, nIndex,"
                                          " Code, jcName, jcGuage, jcUnit, Price_S, Price_C, Price_SHJ, Price_ZB, bZL, bJB, bZG, bYJ,"
                                          " Number_xh, GCL FROM h_Project_CLB ORDER BY ID")),
              (QStringList{QStringLiteral("3|-1|-1|1|0|10|101|1|3|0|R00001|综合工日| |工日|12.5|0|0|0.125|-1|0|-1|0|12.5|1"),
                           QStringLiteral("3|-1|-1|1|0|20|-2|0|0|0||小      计| ||0|0|156.25|0|0|0|0|0|0|1"),
                           QStringLiteral("3|-1|-1|1|0|40|55|0|0|0||主材| ||0|0|0|0|0|0|0|0|0|1")}));
}

// Unlike on the materials page, a row without a material ID is kept: the blank second row is
// stored with zeros, empty texts and kind 20.
TEST_F(Materials, EveryAdjustmentRowWithTheMaterialsPagesColumnsAndTheRemark)
{
    save(UnitWorkFiles::CJ_TZ, 31, 1,
         {{{2, u"C001"}, {3, u"钢筋"}, {5, u"t"}, {6, u"2"}, {7, u"3000"}, {9, u"3300"}, {11, u"300.00"}, {12, u"600.00"},
           {M::MaterialId, u"77"}, {M::Provisional, u"-1"}, {M::KindCode, u"BA"}, {M::GroupKey, u"2"}, {30, u"按合同"}},
          {}});
    summary::CollectMaterialAdjust(folder, 3, conn, summary::CollectMode::Bill);
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT TreeID, MaterialKind, MaterialID, DeKind, Code, jcName, jcUnit, JZJ, SGQJ, DJCE, HJCE,"
                                          " bZG, Number_xh, BZ FROM h_Project_CLBTZ ORDER BY ID")),
              (QStringList{QStringLiteral("3|20|77|2|C001|钢筋|t|3000|3300|300|600|-1|2|按合同"),
                           QStringLiteral("3|20|0|0||||0|0|0|0|0|0|")}));
}

TEST_F(Materials, InformationPricesFromTheThirdRow)
{
    // The price columns do not follow the order of the fields: column 9 goes to Price_S and 10 to
    // Price_P, while the material ID is in 11, ZY in 12 and CorpCode in 14.
    save(UnitWorkFiles::CJXXJ, 15, 2,
         {{{2, u"主材-Z001"}, {3, u"瓷砖"}, {4, u"m2"}, {5, u"10"}, {6, u"50"}, {7, u"55"}, {9, u"60"}, {10, u"45"},
           {11, u"88"}, {12, u"51"}, {14, u"7"}}});
    summary::CollectInfoPrices(folder, 3, conn, summary::CollectMode::Norm);
    // Exactly one row is expected, so a heading row taken for data would show here.
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT TreeID, MaterialID, CorpCode, Code, jcName, jcUnit, jcSL, Price_XXJ, Price_SCXJ,"
                                          " Price_P, Price_S, ZY FROM h_Project_XXJ")),
              QStringList{QStringLiteral("3|88|7|主材-Z001|瓷砖|m2|10|50|55|45|60|51")});
}

// A page that is not there is no error: an exception from any of the three calls would fail the
// test. Counts cannot be negative, so a sum of 0 means that each table is empty.
TEST_F(Materials, MissingPagesAddNothing)
{
    summary::CollectMaterials(folder, 3, conn, summary::CollectMode::Bill);
    summary::CollectMaterialAdjust(folder, 3, conn, summary::CollectMode::Bill);
    summary::CollectInfoPrices(folder, 3, conn, summary::CollectMode::Bill);
    EXPECT_EQ(rowsOf(conn, QStringLiteral("SELECT (SELECT COUNT(*) FROM h_Project_CLB) + (SELECT COUNT(*) FROM h_Project_CLBTZ)"
                                          " + (SELECT COUNT(*) FROM h_Project_XXJ)")),
              QStringList{QStringLiteral("0")});
}

}  // namespace
