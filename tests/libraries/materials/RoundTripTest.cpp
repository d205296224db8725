// What the material library stores is what the rest of the program reads, on the shipped
// reference set: a regional price changed here is the price a unit work of that system and region
// gets for the material after its resource analysis, and a main material a user adds here can be
// typed into a norm's lines in the norm library.
#include "libraries/materials/MaterialLibrary.h"
#include "libraries/data/NormConsumption.h"
#include "libraries/norm/frmManagerDE.h"

#include "../../common/RefData.h"
#include "editor/materials/MaterialsGrid.h"
#include "editor/materials/ResourceAnalysis.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorRegion.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AdoConnectionClass.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/AppFolders.h"
#include "startup/NormBase.h"
#include "startup/StartupState.h"
#include "storage/PrjWindowInfo.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace C = SheetColumns;
namespace G = CJGridColumns;
using matlib::View;

std::string s(const QString& text) { return text.toStdString(); }

class RoundTrip : public testdata::ShippedDatabasesFixture {
protected:
    void SetUp() override
    {
        ShippedDatabasesFixture::SetUp();
        if (!ready())
            return;
        lib = std::make_unique<matlib::MaterialLibrary>(mainConn, matlib::MaterialLibrary::Inputs{path(QStringLiteral("SysData")), {}});
        lib->LoadSystem(1);
        lib->setRegion(QStringLiteral("JN"), QStringLiteral("济南市"), QStringLiteral("SD"));
    }

    int rowOfSysCode(const QString& code) const
    {
        for (int r = 1; r < lib->grid().rows(); ++r)
            if (lib->grid().text(r, matlib::Col::Code) == code)
                return r;
        return 0;
    }

    std::unique_ptr<matlib::MaterialLibrary> lib;
};

// The region price the materials page of a norm-mode unit work of the system in 济南 shows for a
// resource after the resource analysis of one norm (2-1-7 混凝土垫层, twice).
QString analysedRegionPrice(const QString& home, long resourceId)
{
    const auto path = [&](const char* relative) { return QDir(home).filePath(QString::fromUtf8(relative)); };
    QDir().mkpath(path("UserData"));
    QFile::copy(testdata::refdata(QStringLiteral("UserData/GCCJ.mdb")), path("UserData/GCCJ.mdb"));
    modStart::RecordAppFolders(home);
    modStart::MainConn.OpenAccess(path("SysData/BillMain.mdb"), modStart::DatabasePassword);
    modStart::NormBaseInfo.Load(modStart::MainConn.Connection());
    db::Connection norms;
    norms.open(path("SysData/HJ.mdb"));
    editor::Environment env;
    env.mainConnection = [] { return &modStart::MainConn.Connection(); };
    env.openNormSystem = [&](int) { return &norms; };
    editor::setEnvironment(env);
    struct Restore {
        ~Restore()
        {
            editor::setEnvironment({});
            modStart::Shutdown();
        }
    } restore;

    PrjWindowInfo slot;
    slot.SlotState = 0;
    slot.PricingMode = kNormPricing;
    slot.InfoCode[27] = 1;
    slot.RegionCode = QStringLiteral("JN");
    slot.WorkFolder = path("Prj/1/土建");
    QDir().mkpath(slot.WorkFolder);
    UnitWorkPages pages(slot, modStart::MainConn.Connection());
    pages.SetColLayout();
    grid::GridModel& fb = pages.vsfEdit(EditorGrid::SubItems);
    fb.setCols(C::Count);
    fb.setRows(2);
    fb.setFixedRows(1);
    fb.setText(1, C::Check, QStringLiteral("0"));
    fb.setText(1, C::RowSystem, QStringLiteral("1"));
    fb.setText(1, C::Code, QStringLiteral("2-1-7"));
    fb.setText(1, C::Quantity, QStringLiteral("2"));
    fb.setText(1, C::RowKind, QStringLiteral("1"));
    fb.setText(1, C::Adjustment, QStringLiteral("0"));
    fb.setText(1, C::RecordId, QStringLiteral("45"));
    const materials::AnalysisResult result = materials::RunResourceAnalysis(materials::analysisInputsFor(pages));
    if (!result.ok)
        return QStringLiteral("analysis failed: ") + result.error;

    editor::RegionInfo region;
    region.CoreCode = QStringLiteral("JN");
    region.BaseCode = QStringLiteral("Z8");
    region.DJCode = QStringLiteral("SD");
    materials::MaterialsGrid materialsPage(pages, region);
    materialsPage.FillCJHZ();
    const grid::GridModel& cj = pages.vsfEdit(EditorGrid::Materials);
    for (int row = G::FirstDataRow; row < cj.rows(); ++row)
        if (cj.text(row, G::MaterialId) == QString::number(resourceId))
            return cj.text(row, G::RegionPrice);
    return QStringLiteral("not listed");
}

TEST_F(RoundTrip, ARegionPriceChangedHereIsWhatTheUnitWorksAnalysisPricesTheMaterialAt)
{
    ui::RecordingResponder boxes;
    lib->setView(View::CL);
    ASSERT_TRUE(lib->RefreshVsgData(QString()));
    const int r = rowOfSysCode(QStringLiteral("103"));  // 塑料薄膜, a line of 2-1-7
    ASSERT_GT(r, 0);
    lib->grid().setText(r, matlib::Col::CorePrice, QStringLiteral("1.23"));
    lib->setChanged(r, true);
    ASSERT_TRUE(lib->SaveAllRecord());
    lib->Unload();
    EXPECT_EQ(s(analysedRegionPrice(dir.path(), 378)), "1.23");
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
}

TEST_F(RoundTrip, AMachineShiftPriceSavedFromItsCompositionIsWhatTheUnitWorkGets)
{
    ui::RecordingResponder boxes;
    lib->setView(View::JX);
    ASSERT_TRUE(lib->RefreshVsgData(QString()));
    const int r = [&] {
        for (int row = 1; row < lib->grid().rows(); ++row)
            if (lib->grid().text(row, matlib::Col::Id) == QLatin1String("1023"))  // 双锥反转出料混凝土搅拌机, a line of 2-1-7
                return row;
        return 0;
    }();
    ASSERT_GT(r, 0);
    matlib::CompositionPane& pane = lib->composition();
    pane.LoadComposition(lib->systemConnection(), View::JX, 1023, lib->shownRegion(), lib->grid().text(r, matlib::Col::CorePrice));
    // One more shift of labour, then the rule's price saved with the composition.
    grid::GridModel& ds = pane.grid();
    int labour = 0;
    for (int row = 1; row < ds.rows() && labour == 0; ++row)
        if (ds.text(row, normlib::DSGridColumns::Kind) == QLatin1String("AA"))
            labour = row;
    ASSERT_GT(labour, 0);
    const QString old = ds.text(labour, normlib::DSGridColumns::Number);
    ds.setText(labour, normlib::DSGridColumns::Number, QStringLiteral("2"));
    pane.EnterQuantity(labour, old);
    ASSERT_TRUE(pane.TotalComposition(1));
    const QString price = pane.price();
    ASSERT_TRUE(pane.SaveComposition(lib->systemConnection(), lib->shownRegion(), lib->grid(), r));
    lib->Unload();
    EXPECT_EQ(s(analysedRegionPrice(dir.path(), 1023)), s(price));
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
}

TEST_F(RoundTrip, AMainMaterialAddedHereIsTypedIntoANormsLinesInTheNormLibrary)
{
    ui::RecordingResponder boxes;
    lib->setView(View::ZC);
    ASSERT_TRUE(lib->RefreshVsgData(QString()));
    const int last = lib->grid().rows() - 1;
    const QString code = lib->grid().text(last, matlib::Col::Code);
    // Added at the last one's code (that one moves down), then named, priced and stored as the
    // window does.
    lib->grid().setCurrentCell(last, 2);
    ASSERT_TRUE(lib->InsertRecord());
    const int added = rowOfSysCode(code);
    ASSERT_GT(added, 0);
    ASSERT_TRUE(lib->grid().text(added, matlib::Col::Name).isEmpty());
    lib->grid().setText(added, matlib::Col::Name, QStringLiteral("自编铝板"));
    lib->grid().setText(added, matlib::Col::Unit, QStringLiteral("m2"));
    lib->grid().setText(added, matlib::Col::Price, QStringLiteral("88"));
    lib->setChanged(added, true);
    ASSERT_TRUE(lib->SaveAllRecord());
    lib->Unload();

    frmManagerDE w(frmManagerDE::Inputs{dir.path(), path(QStringLiteral("SysData")), {}, 1, QStringLiteral("JN")});
    ASSERT_TRUE(w.load());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.barDE().action(QStringLiteral("DE_DS"))->trigger();
    auto* ds = w.findChild<grid::GridWidget*>(QStringLiteral("mshgDS"));
    ASSERT_NE(ds, nullptr);
    grid::GridModel& lines = w.consumptionGrid();
    int blank = 1;
    while (blank < lines.rows() && !lines.text(blank, 1).isEmpty())
        ++blank;
    ASSERT_LT(blank, lines.rows());
    ds->setFocus();
    lines.setCurrentCell(blank, 1);
    const QString typed = QStringLiteral("*") + code;
    QTest::keyClick(ds, typed.at(0).toLatin1());
    QTest::keyClicks(QApplication::focusWidget(), typed.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(s(lines.text(blank, 2)), "自编铝板");
    EXPECT_EQ(s(lines.text(blank, 3)), "m2");
    EXPECT_EQ(s(lines.text(blank, 1)), "*" + s(code));
    EXPECT_TRUE(w.consumptionChanged());
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
    w.hide();
}

}  // namespace
