// Provisional materials carried down to the bill items: the provisional amounts and unit prices
// (TotalDMCJ) and the analysis pages FB_FX and CS_FX with their analysis and total rows
// (CreatQDFXB), and what both do when the sheets changed since the analysis.
#include "MaterialsFixture.h"

#include "editor/materials/ProvisionalAnalysis.h"
#include "editor/materials/ResourceDatabase.h"

#include <QFileInfo>

#include <tuple>

using namespace mattest;

namespace {

namespace C = SheetColumns;

class ProvisionalAnalysisTest : public MaterialsFixture {
protected:
    void SetUp() override
    {
        MaterialsFixture::SetUp();
        useMode(kBillPricing);
        grid::GridModel& s = fb();
        s.setRows(7);
        row(1, 0, 0, QStringLiteral("010101001001"), QStringLiteral("10"));
        row(2, 1, 1, QStringLiteral("1-1"), QStringLiteral("1"));
        row(3, 2, 5, QStringLiteral("主材-500"), QStringLiteral("2"));
        s.setText(3, C::RecordId, QStringLiteral("500"));
        s.setText(3, C::Name, QStringLiteral("钢筋"));
        s.setText(3, C::ContentRatio, QStringLiteral("0.2"));
        s.setText(3, C::UnitPrice, QStringLiteral("50.00"));
        row(4, 1, 1, QStringLiteral("1-2"), QStringLiteral("1"));
        row(5, 1, 9, QStringLiteral("补-1"), QStringLiteral("2"));
        s.setText(5, C::ProvisionalPrice, QStringLiteral("30"));
        row(6, 0, 0, QStringLiteral("010101001002"), QStringLiteral("0"));
        s.setText(6, C::Unused44, QStringLiteral("7.77"));

        // The materials grid: material 11 provisional, 12 not, the main material 500 provisional.
        const int m11 = line(QStringLiteral("11"), QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("AC"),
                             QStringLiteral("1"), QStringLiteral("11"));
        g().setText(m11, G::MaterialId, QStringLiteral("11"));
        g().setText(m11, G::Name, QStringLiteral("水泥"));
        g().setText(m11, G::Unit, QStringLiteral("t"));
        g().setText(m11, G::Provisional, QStringLiteral("1"));
        const int m12 = line(QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("AC"),
                             QStringLiteral("1"), QStringLiteral("12"));
        g().setText(m12, G::MaterialId, QStringLiteral("12"));
        const int zc = line(QStringLiteral("2"), QStringLiteral("50"), QStringLiteral("50"), QStringLiteral("ZC"),
                            QStringLiteral("1"), QStringLiteral("500"));
        g().setText(zc, G::MaterialId, QStringLiteral("500"));
        g().setText(zc, G::NormBase, QStringLiteral("51"));
        g().setText(zc, G::Name, QStringLiteral("钢筋"));
        g().setText(zc, G::Provisional, QStringLiteral("-1"));

        dmcj(11, 4, 2, 2);
        dmcj(12, 1, 2, 2);
        dmcj(11, 6, 4, 2);
        dmcj(11, 1, 4, 2, QStringLiteral("2"));  // the same material in another fee class
        gccjConn.close();
        // The analysis was made on the sheets as they stand.
        g().setColData(G::AnalysedLayoutCol, materials::sheetLayoutKey(fb(), cs()));
    }

    void row(int r, int level, int kind, const QString& code, const QString& quantity)
    {
        fb().setText(r, C::Level, QString::number(level));
        fb().setText(r, C::RowKind, QString::number(kind));
        fb().setText(r, C::Code, code);
        fb().setText(r, C::Quantity, quantity);
        fb().setText(r, C::RecordId, QString::number(100 + r));
    }

    materials::ProvisionalInputs inputs() { return {&fb(), &cs(), &g(), slot.WorkFolder}; }
    grid::GridModel& fb() { return pages->vsfEdit(EditorGrid::SubItems); }
    grid::GridModel& cs() { return pages->vsfEdit(EditorGrid::Measures); }
    grid::GridModel loadPage(const QString& name)
    {
        grid::GridModel out;
        EXPECT_TRUE(grid::GridFile::load(page(name), out).ok);
        return out;
    }
};

TEST_F(ProvisionalAnalysisTest, BillItemsGetTheirProvisionalAmountsAndUnitPrices)
{
    EXPECT_FALSE(materials::TotalDMCJ(inputs()).outOfDate);
    // 4 x 5, the main material 2 x 50, 7 x 5, the supplementary item's own 2 x 30
    EXPECT_EQ(fb().text(1, C::ProvisionalPrice), QStringLiteral("215.00"));
    EXPECT_EQ(fb().text(1, C::Unused44), QStringLiteral("21.50"));
    EXPECT_EQ(fb().text(2, C::Unused44), QStringLiteral("2.00"));
    EXPECT_EQ(fb().text(3, C::Unused44), QStringLiteral("10.00"));
    EXPECT_EQ(fb().text(4, C::Unused44), QStringLiteral("3.50"));
    EXPECT_EQ(fb().text(5, C::Unused44), QStringLiteral("6.00"));
    EXPECT_EQ(fb().text(6, C::ProvisionalPrice), QStringLiteral("0"));
    EXPECT_EQ(fb().text(6, C::Unused44), QStringLiteral("7.77"));  // quantity 0 keeps its text
}

// The subtotal and total rows sum the bills' amounts in the marker step: the analysis writes the
// bills and leaves the marker rows as the sheet's pricing wrote them, with provisional lines or
// without.
TEST_F(ProvisionalAnalysisTest, MarkerRowsKeepTheirSums)
{
    fb().setRows(9);
    for (const auto& [r, marker, name] : {std::tuple{7, RowMarker::Subtotal, "  小    计"},
                                          std::tuple{8, RowMarker::Total, "  合    计"}}) {
        fb().setText(r, C::Level, QStringLiteral("0"));
        fb().setText(r, C::RowKind, QString::number(static_cast<int>(SheetRowKind::Subtotal)));
        fb().setText(r, C::RecordId, QString::number(static_cast<int>(marker)));
        fb().setText(r, C::Name, QString::fromUtf8(name));
        fb().setText(r, C::ProvisionalPrice, QStringLiteral("215.00"));
    }
    g().setColData(G::AnalysedLayoutCol, materials::sheetLayoutKey(fb(), cs()));
    for (const bool withProvisionalLines : {true, false}) {
        SCOPED_TRACE(withProvisionalLines);
        if (!withProvisionalLines)
            for (int r = 1; r < g().rows(); ++r)
                g().setText(r, G::Provisional, QStringLiteral("0"));
        EXPECT_FALSE(materials::TotalDMCJ(inputs()).outOfDate);
        EXPECT_EQ(fb().text(7, C::ProvisionalPrice), QStringLiteral("215.00"));
        EXPECT_EQ(fb().text(8, C::ProvisionalPrice), QStringLiteral("215.00"));
    }
}

TEST_F(ProvisionalAnalysisTest, TheAnalysisPageHasOneRowPerMaterialAndATotalRow)
{
    EXPECT_FALSE(materials::CreatQDFXB(inputs()).outOfDate);
    const grid::GridModel fx = loadPage(UnitWorkFiles::FB_FX);
    ASSERT_EQ(fx.rows(), 9);
    EXPECT_EQ(fx.text(3, C::Code), QStringLiteral("主材-500*"));
    // Below the last child row 5: material 11 of fee class 1 (class 2 has no provisional line).
    EXPECT_EQ(fx.text(6, C::Code), QStringLiteral("11*"));
    EXPECT_EQ(fx.text(6, C::Name), QStringLiteral("水泥"));
    EXPECT_EQ(fx.text(6, C::Unit), QStringLiteral("t"));
    EXPECT_EQ(fx.text(6, C::Quantity), QStringLiteral("10.0"));
    EXPECT_EQ(fx.text(6, C::ContentRatio), QStringLiteral("1.0"));
    EXPECT_EQ(fx.text(6, C::CompositeMaterial), QStringLiteral("5.00"));
    EXPECT_EQ(fx.text(6, C::Level), QStringLiteral("1"));
    EXPECT_EQ(fx.text(6, C::RowKind), QStringLiteral("4"));
    EXPECT_EQ(fx.text(7, C::Name), QStringLiteral("材料费中：暂估价合计"));
    EXPECT_EQ(fx.text(7, C::CompositeMaterial), QStringLiteral("15.00"));  // 0.2 x 50 + 5
    EXPECT_EQ(fx.text(8, C::Code), QStringLiteral("010101001002"));
    // The sheet itself is not changed.
    EXPECT_EQ(fb().text(3, C::Code), QStringLiteral("主材-500"));
    EXPECT_EQ(loadPage(UnitWorkFiles::CS_FX), cs());
}

TEST_F(ProvisionalAnalysisTest, RowNumbersOfAnOlderAnalysisAreNotUsed)
{
    fb().insertRows(2);  // a row typed after the analysis
    fb().setText(2, C::Level, QStringLiteral("1"));
    fb().setText(2, C::RowKind, QStringLiteral("1"));
    fb().setText(2, C::Code, QStringLiteral("1-9"));
    EXPECT_TRUE(materials::TotalDMCJ(inputs()).outOfDate);
    EXPECT_EQ(fb().text(1, C::ProvisionalPrice), QString());
    EXPECT_TRUE(materials::CreatQDFXB(inputs()).outOfDate);
    EXPECT_EQ(loadPage(UnitWorkFiles::FB_FX), fb());
}

TEST_F(ProvisionalAnalysisTest, WithoutProvisionalLinesOrDatabaseThePagesAreCopies)
{
    for (int r = 1; r < g().rows(); ++r)
        g().setText(r, G::Provisional, QStringLiteral("0"));
    materials::TotalDMCJ(inputs());
    EXPECT_EQ(fb().text(1, C::ProvisionalPrice), QStringLiteral("60.00"));  // the supplementary item only
    EXPECT_EQ(fb().text(2, C::Unused44), QString());
    materials::CreatQDFXB(inputs());
    grid::GridModel expected(fb());
    EXPECT_EQ(loadPage(UnitWorkFiles::FB_FX), expected);

    QFile::remove(page(UnitWorkFiles::GCCJ));
    fb().setText(1, C::Code, QStringLiteral("010101001009"));
    materials::CreatQDFXB(inputs());
    EXPECT_EQ(loadPage(UnitWorkFiles::FB_FX), fb());
}

}  // namespace

// Inside one reading the analysis is read once: what the database says after the first read
// does not reach the second run; outside a reading every run reads it afresh.
TEST_F(ProvisionalAnalysisTest, OneReadingServesBothRunsWithTheRecordsReadFirst)
{
    const auto doubleAnalysis = [&] {
        db::Connection conn;
        conn.open(page(UnitWorkFiles::GCCJ));
        conn.execute(QStringLiteral("UPDATE DMCJ SET Number = Number * 2"));
    };
    {
        const materials::AnalysisReading reading;
        materials::TotalDMCJ(inputs());
        EXPECT_EQ(fb().text(1, C::ProvisionalPrice), QStringLiteral("215.00"));
        doubleAnalysis();
        materials::CreatQDFXB(inputs());
        EXPECT_EQ(loadPage(UnitWorkFiles::FB_FX).text(6, C::Quantity), QStringLiteral("10.0"));
    }
    materials::CreatQDFXB(inputs());
    EXPECT_EQ(loadPage(UnitWorkFiles::FB_FX).text(6, C::Quantity), QStringLiteral("20.0"));
    materials::TotalDMCJ(inputs());
    // 8 x 5, the main material 2 x 50, 14 x 5, the supplementary item's own 2 x 30
    EXPECT_EQ(fb().text(1, C::ProvisionalPrice), QStringLiteral("270.00"));
}

namespace {

// The records an analysis has just written are what the next reading uses, without reading them
// back; once the database changed after the analysis, the reading reads it.
TEST_F(ProvisionalAnalysisTest, TheRecordsAnAnalysisWroteServeTheNextReadingWhileItsFileStaysAsItLeftIt)
{
    const auto analyse = [&] {
        gccjConn.close();
        materials::ResourceDatabase database(page(UnitWorkFiles::GCCJ),
                                             qEnvironmentVariable("MOFAN_REFDATA_DIR") + QStringLiteral("/UserData/GCCJ.mdb"),
                                             QString());
        database.begin();
        // As the fixture's records: material, system, number, fee-class set, row, norm system,
        // fee class, sheet; a record of another sheet besides.
        database.addDMCJ(11, 11, 4, 1, 2, 0, 1, 2);
        database.addDMCJ(12, 12, 1, 1, 2, 0, 1, 2);
        database.addDMCJ(11, 11, 6, 1, 4, 0, 1, 2);
        database.addDMCJ(11, 11, 1, 1, 4, 0, 2, 2);
        database.addDMCJ(11, 11, 99, 1, 2, 0, 1, 7);
        database.finish();
    };
    analyse();
    EXPECT_FALSE(materials::TotalDMCJ(inputs()).outOfDate);
    EXPECT_EQ(fb().text(1, C::ProvisionalPrice), QStringLiteral("215.00"));
    EXPECT_EQ(fb().text(4, C::Unused44), QStringLiteral("3.50"));
    // Read again from the file: the same figures.
    materials::TotalDMCJ(inputs());
    EXPECT_EQ(fb().text(1, C::ProvisionalPrice), QStringLiteral("215.00"));

    analyse();
    {
        db::Connection conn;
        conn.open(page(UnitWorkFiles::GCCJ));
        conn.execute(QStringLiteral("UPDATE DMCJ SET Number = Number * 2"));
    }
    materials::TotalDMCJ(inputs());
    // 8 x 5, the main material 2 x 50, 14 x 5, the supplementary item's own 2 x 30
    EXPECT_EQ(fb().text(1, C::ProvisionalPrice), QStringLiteral("270.00"));
}

}  // namespace
