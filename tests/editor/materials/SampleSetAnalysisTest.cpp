// The analysis of a unit work on the shipped reference set, reached the way the program reaches
// it: the program folders, the norm-system table and its connections, the templates.
#include "editor/materials/MarketRepricing.h"
#include "editor/materials/ResourceAnalysis.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AdoConnectionClass.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/AppFolders.h"
#include "startup/NormBase.h"
#include "startup/StartupState.h"
#include "storage/PrjWindowInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

namespace C = SheetColumns;

class SampleSetAnalysis : public ::testing::Test {
protected:
    // The order follows the dependencies: the folders are recorded first, the main connection is
    // opened next, and the norm systems and the pages are then made from that connection. Working
    // on copies lets a test alter or delete a database without touching the reference set.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString refdata = qEnvironmentVariable("MOFAN_REFDATA_DIR");
        for (const char* file : {"SysData/HJ.mdb", "SysData/BillMain.mdb", "UserData/GCCJ.mdb"}) {
            const QString target = dir.filePath(QString::fromUtf8(file));
            QDir().mkpath(QFileInfo(target).absolutePath());
            ASSERT_TRUE(QFile::copy(refdata + QLatin1Char('/') + QString::fromUtf8(file), target)) << file;
        }
        modStart::RecordAppFolders(dir.path());
        modStart::MainConn.OpenAccess(dir.filePath(QStringLiteral("SysData/BillMain.mdb")), modStart::DatabasePassword);
        modStart::NormBaseInfo.Load(modStart::MainConn.Connection());

        slot.SlotState = 0;
        slot.PricingMode = kNormPricing;
        slot.InfoCode[27] = 1;
        slot.WorkFolder = dir.filePath(QStringLiteral("Prj/1/土建"));
        QDir().mkpath(slot.WorkFolder);
        pages = std::make_unique<UnitWorkPages>(slot, modStart::MainConn.Connection());
        grid::GridModel& fb = pages->vsfEdit(EditorGrid::SubItems);
        // The sheet is cut down to its header row, so the first norm added by a test is row 1.
        fb.setCols(C::Count);
        fb.setRows(1);
        fb.setFixedRows(1);
    }
    void TearDown() override
    {
        // The pages were built on the main connection, so they go before Shutdown() ends the
        // program state.
        pages.reset();
        modStart::Shutdown();
    }

    // Appends a row of norm system 1 and returns its number, which is also the row number stored
    // in the analysis records. The unit price is left blank, which the repricing test relies on.
    int addNorm(long id, const QString& code, const QString& quantity)
    {
        grid::GridModel& fb = pages->vsfEdit(EditorGrid::SubItems);
        const int row = fb.rows();
        fb.setRows(row + 1);
        fb.setText(row, C::Check, QStringLiteral("0"));
        fb.setText(row, C::RowSystem, QStringLiteral("1"));
        fb.setText(row, C::Code, code);
        fb.setText(row, C::Quantity, quantity);
        fb.setText(row, C::RowKind, QStringLiteral("1"));
        fb.setText(row, C::Adjustment, QStringLiteral("0"));
        fb.setText(row, C::RecordId, QString::number(id));
        return row;
    }

    // CJID -> summed Number of one row.
    std::map<long, double> analysed(int row)
    {
        db::Connection c;
        c.open(QDir(slot.WorkFolder).filePath(QStringLiteral("GCCJ.mdb")), modStart::DatabasePassword);
        std::map<long, double> out;
        for (db::Recordset rs = c.query(QStringLiteral("select CJID, Number, QFLX, Bak1 from DMCJ where DMXH=?"), {row});
             !rs.eof(); rs.moveNext()) {
            EXPECT_EQ(rs.integer(2), 1);
            EXPECT_EQ(rs.text(3), QStringLiteral("0"));  // no fee-class template shipped
            out[long(rs.integer(0))] += rs.number(1);
        }
        return out;
    }

    QTemporaryDir dir;
    PrjWindowInfo slot;
    std::unique_ptr<UnitWorkPages> pages;
};

TEST_F(SampleSetAnalysis, ConcreteBedOfTheSampleNormSystem)
{
    // 2-1-7 混凝土垫层 无筋: labour, the mix 1851 (decomposed), two materials, two machine shifts.
    const int row = addNorm(45, QStringLiteral("2-1-7"), QStringLiteral("2"));
    materials::AnalysisInputs in = materials::analysisInputsFor(*pages);
    // With this option the machine shifts are recorded and also broken down into what they
    // consume.
    in.options.machineSecondAnalysis = true;
    const materials::AnalysisResult result = materials::RunResourceAnalysis(in);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_TRUE(result.report.isEmpty()) << result.report.text().toStdString();
    const std::map<long, double> got = analysed(row);
    const double mix = 20.2;  // 10.1 per unit
    // Resource 450 shows the sum of two paths: 0.18 * 20.2 = 3.636 through the mix plus 7.7
    // directly, 11.336 in all. Resource 451 comes from both machines: 0.76 * 55.04 + 1.58 * 4 =
    // 48.1504.
    const std::map<long, double> expected = {
        {1, 14.32},
        {250, 0.276 * mix}, {268, 0.548 * mix}, {261, 0.866 * mix}, {450, 0.18 * mix + 7.7},
        {378, 94.8},
        {1023, 0.76}, {1025, 1.58},                // the shifts themselves
        {3, 0.76}, {451, 0.76 * 55.04 + 1.58 * 4}, {480, 0.76 * 19.9 + 1.58 * 0.71},
        {481, 0.76 * 4.03 + 1.58 * 0.26}, {482, 0.76 * 15.06 + 1.58 * 1.04}, {990, 0.76 * 230 + 1.58 * 200},
    };
    // Comparing the sizes catches resources that should not be there. The mix 1851 is not in the
    // expected map, so a record of the mix itself beside its parts would fail here.
    ASSERT_EQ(got.size(), expected.size());
    for (const auto& [id, number] : expected)
        EXPECT_NEAR(got.at(id), number, 1e-9) << id;
}

// For one unit the mix appears as 10.1 of resource 1851, and its part 250 is missing. The machine
// breakdown is not switched on, so shift 1023 stays at 0.38, half of the value for two units
// above, and yields no 451.
TEST_F(SampleSetAnalysis, ReadyMixConcreteKeepsItsMixWhole)
{
    const int row = addNorm(45, QStringLiteral("2-1-7'"), QStringLiteral("1"));
    pages->vsfEdit(EditorGrid::SubItems).setText(row, C::Check, QStringLiteral("1"));
    const materials::AnalysisResult result = materials::RunResourceAnalysis(materials::analysisInputsFor(*pages));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    const std::map<long, double> got = analysed(row);
    EXPECT_NEAR(got.at(1851), 10.1, 1e-12);
    EXPECT_EQ(got.count(250), 0u);
    EXPECT_NEAR(got.at(1023), 0.38, 1e-12);
    EXPECT_EQ(got.count(451), 0u);
}

// Flags use -1 for set and 0 for clear. A successful run clears both analysis flags, marks the
// work as needing to be saved, and stores the two chosen options in the slot and in the column
// data of the sheet.
TEST_F(SampleSetAnalysis, DialogRunKeepsTheWindowFlags)
{
    addNorm(1, QStringLiteral("1-1-1"), QStringLiteral("3"));
    slot.NeedAnalyse = -1;
    slot.NeedAnalyseSJ = -1;
    materials::AnalysisOptions options;
    options.compositeFee = true;
    options.markedOnly = true;
    int retotals = 0;
    ASSERT_TRUE(materials::AnalyseUnitWork(*pages, options, [&](materials::RetotalStage) { ++retotals; }).ok);
    // The totals are renewed once even though no row is marked and nothing gets analysed.
    EXPECT_EQ(retotals, 1);
    EXPECT_EQ(slot.NeedSave, -1);
    EXPECT_EQ(slot.CombinedFee, 1);
    EXPECT_EQ(slot.NeedAnalyse, 0);
    EXPECT_EQ(slot.NeedAnalyseSJ, 0);
    EXPECT_EQ(pages->vsfEdit(EditorGrid::SubItems).colData(FBSettings::AnalyseMarkedOnlyCol).toInt(), 1);
    EXPECT_TRUE(analysed(1).empty());  // not marked

    // A failed run leaves the flags set.
    slot.NeedAnalyse = -1;
    // Without its template the run cannot build a database.
    QFile::remove(dir.filePath(QStringLiteral("UserData/GCCJ.mdb")));
    ui::RecordingResponder boxes;
    EXPECT_FALSE(materials::AnalyseUnitWork(*pages, {}, {}).ok);
    EXPECT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(slot.NeedAnalyse, -1);
    // The default options have no composite fee, and the slot already shows that: the choice is
    // stored even when the run fails, while the analysis flag stays set.
    EXPECT_EQ(slot.CombinedFee, 0);
}

// Every norm and variant of the shipped system, each at the region's prices in a materials grid,
// repriced from it as the materials tab reprices the sheets: each keeps the library's stored price
// of 济南, the mixes priced from their proportions and every line rounded as the library rounds it.
TEST_F(SampleSetAnalysis, EveryNormRepricedAtTheRegionsPricesKeepsTheLibrarysPrice)
{
    slot.PricingMode = kBillPricing;
    db::Connection norm;
    norm.open(dir.filePath(QStringLiteral("SysData/HJ.mdb")));
    grid::GridModel& fb = pages->vsfEdit(EditorGrid::SubItems);
    // Maps each sheet row to the library price, formatted with two decimals so that it can be
    // compared as text with the grid cell.
    std::map<int, QString> stored;
    for (db::Recordset rs = norm.query(QStringLiteral("SELECT M.ID, M.DECode, M.HSCode, P.CorePrice FROM D_DM M JOIN D_DMDJSD P"
                                                      " ON P.DMID=M.ID AND P.CoreCode='JN' ORDER BY M.ID"));
         !rs.eof(); rs.moveNext()) {
        const int row = addNorm(long(rs.integer(0)), rs.text(1), QStringLiteral("1"));
        fb.setText(row, C::Level, QStringLiteral("1"));
        // A conversion code above zero marks a variant, which needs the other row kind.
        fb.setText(row, C::RowKind, rs.integer(2) > 0 ? QStringLiteral("2") : QStringLiteral("1"));
        stored[row] = QString::number(rs.number(3), 'f', 2);
    }
    // A query that returned few or no norms would otherwise let the test pass without having
    // compared much.
    ASSERT_GT(stored.size(), 250u);
    grid::GridModel materialsGrid;
    materialsGrid.setCols(30);
    materialsGrid.setRows(1);
    materialsGrid.setFixedRows(1);
    namespace G = CJGridColumns;
    // Kind BA is left out, so the mixes have no price in the grid and must be worked out from
    // their parts.
    for (db::Recordset rs = norm.query(QStringLiteral("SELECT C.ID, C.SysCode, C.Kind, P.CorePrice FROM D_CJ C JOIN D_CJDJSD P"
                                                      " ON P.MateID=C.ID AND P.CoreCode='JN' WHERE C.Kind<>'BA'"));
         !rs.eof(); rs.moveNext()) {
        const int r = materialsGrid.rows();
        materialsGrid.setRows(r + 1);
        const QString price = QString::number(rs.number(3), 'f', 2);
        materialsGrid.setText(r, G::Code, rs.text(1));
        // Market price and region price are set equal, so repricing should change nothing. A
        // difference then points to the calculation or the rounding, not to the input.
        materialsGrid.setText(r, G::MarketPrice, price);
        materialsGrid.setText(r, G::RegionPrice, price);
        materialsGrid.setText(r, G::MaterialId, rs.text(0));
        materialsGrid.setText(r, G::KindCode, rs.text(2));
        materialsGrid.setText(r, G::NormBase, QStringLiteral("1"));
        materialsGrid.setText(r, G::TempLink, QStringLiteral("0"));
        materialsGrid.setText(r, G::GroupKey, QStringLiteral("1"));
    }
    // The inputs hold plain pointers to the grids, so the grids have to outlive the repricing
    // object; the local materials grid is declared before it for that reason.
    materials::RepricingInputs in;
    in.subItems = &fb;
    in.measures = &pages->vsfEdit(EditorGrid::Measures);
    in.materials = &materialsGrid;
    in.mainSystem = 1;
    in.workFolder = slot.WorkFolder;
    in.normSystems = materials::NormSystemAccess::program();
    materials::MarketRepricing repricing(in);
    repricing.TotalbySJPrice(EditorGrid::SubItems);
    EXPECT_TRUE(repricing.report().isEmpty()) << repricing.report().text().toStdString();
    QStringList differing;
    // The rows started without a unit price, so a norm that the repricing skipped is listed as
    // differing too. All differences are collected first, and the message gives their number and
    // the first ten.
    for (const auto& [row, price] : stored)
        if (fb.text(row, C::UnitPrice) != price)
            differing << fb.text(row, C::Code) + QStringLiteral(" ") + price + QStringLiteral(" -> ") + fb.text(row, C::UnitPrice);
    EXPECT_TRUE(differing.isEmpty()) << differing.size() << " of " << stored.size() << ":\n"
                                     << differing.mid(0, 10).join(QLatin1Char('\n')).toStdString();
}

}  // namespace
