// What the wizards store is what the editor reads: a norm added in chapter 1-2 of the shipped
// system is listed by the editor's norm browser (also under its chapter) and, typed by its code
// into a unit work of that system and region (济南), enters with the stored prices and its main
// material; changed on the Modify path, it enters changed. A conversion item added to 1-2-9 is
// listed under its base norm and enters by its code with its own lines and prices.
#include "../../../editor/entry/EntryTestSupport.h"

#include "editor/entry/NormFollowUps.h"
#include "editor/lookup/NormBrowser.h"
#include "libraries/data/NormConsumption.h"
#include "libraries/data/NormList.h"
#include "libraries/norm/wizards/DEWizard.h"
#include "libraries/norm/wizards/HSWizard.h"
#include "libraries/norm/wizards/WizardConsumption.h"

namespace {

using namespace entrytest;
namespace D = normlib::DSGridColumns;

class WizardRoundTrip : public EntryFixture {
protected:
    normwiz::WizardInputs inputs(const QString& kind)
    {
        normwiz::WizardInputs in;
        in.billMain = &mainConn;
        in.norm = &norm;
        in.system = QStringLiteral("HJ");
        in.coreCode = QStringLiteral("JN");
        in.djCode = QStringLiteral("SD");
        in.formKind = kind;
        return in;
    }
    void type(normwiz::DEWizard& w, int row, const char* code, const char* quantity)
    {
        normwiz::DSContext context{&norm, &w.region(), true};
        grid::GridModel& ds = w.consumption();
        normwiz::EnterDSCode(context, ds, row, QString::fromUtf8(code), ds.text(row, D::Code));
        normwiz::EnterDSQuantity(ds, row, QString::fromUtf8(quantity), ds.text(row, D::Number));
    }
    bool enter(const QString& code)
    {
        if (sheet().rows() < 6)
            sheet().setRows(6);
        putBill(1, QStringLiteral("010101001001"), QStringLiteral("10"));
        for (int r = 2; r < sheet().rows(); ++r)
            for (int c = 0; c < sheet().cols(); ++c)
                sheet().setText(r, c, QString());
        select(1);
        double number = 0;
        return core->FillDeInfo(code, 1, number);
    }
    db::Connection norm;
};

TEST_F(WizardRoundTrip, AnAddedNormIsBrowsedAndEnteredWithItsPricesAndAModifiedOneEntersChanged)
{
    if (!ready())
        return;
    norm.open(path(QStringLiteral("SysData/HJ.mdb")));
    ui::RecordingResponder boxes;

    normwiz::WizardInputs in = inputs(QStringLiteral("Add"));
    in.tome = 1;
    in.chart = 2;
    normwiz::DEWizard add(in);
    add.open();
    ASSERT_EQ(add.numberDisplay(), QStringLiteral("1-2-15"));
    add.Next();
    add.name = QStringLiteral("补充挖土");
    add.unit = QStringLiteral("10m3");
    add.Next();
    add.Next();
    add.consumption().setRows(1);
    add.consumption().setRows(normwiz::kWizardDSRows);
    type(add, 1, "1", "2");
    type(add, 2, "14", "1.5");
    type(add, 3, "*1", "0.5");
    ASSERT_EQ(add.Next(), normwiz::DEWizard::Step::Moved);
    const QString price = add.corePrice;
    ASSERT_EQ(add.Next(), normwiz::DEWizard::Step::Finished);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();

    // The norm browser lists it with its prices, and finds it under its chapter.
    lookup::NormBrowserInputs browser;
    browser.systemId = 1;
    browser.coreCode = QStringLiteral("JN");
    browser.djCoreCode = QStringLiteral("SD");
    browser.baseCore = QStringLiteral("Z8");
    browser.djBaseCode = QStringLiteral("Z");
    grid::GridModel list;
    lookup::FillNormList(list, norm, browser, QString());
    int row = -1;
    for (int r = 1; r < list.rows(); ++r)
        if (list.text(r, lookup::DMColumns::Code) == QStringLiteral("1-2-15"))
            row = r;
    ASSERT_GT(row, 0);
    EXPECT_EQ(list.text(row, lookup::DMColumns::Name), QStringLiteral("补充挖土"));
    EXPECT_EQ(list.text(row, lookup::DMColumns::Index), QStringLiteral("1102"));
    EXPECT_DOUBLE_EQ(list.text(row, lookup::DMColumns::CorePrice).toDouble(), price.toDouble());
    EXPECT_DOUBLE_EQ(list.text(row, lookup::DMColumns::BasePrice).toDouble(), add.baseTotals()[0].RegionalTotal);

    // Typed by its code under a bill item: the regional and base prices stored, the main material below.
    ASSERT_TRUE(enter(QStringLiteral("1-2-15")));
    const int normRow = sheet().row();
    EXPECT_EQ(cell(normRow, C::Code), QStringLiteral("1-2-15"));
    EXPECT_TRUE(cell(normRow, C::Name).startsWith(QStringLiteral("补充挖土")));
    EXPECT_EQ(cell(normRow, C::Unit), QStringLiteral("10m3"));
    EXPECT_DOUBLE_EQ(cell(normRow, C::UnitPrice).toDouble(), price.toDouble());
    EXPECT_DOUBLE_EQ(cell(normRow, C::BaseUnitPrice).toDouble(), add.baseTotals()[0].RegionalTotal);
    // The main material follows the norm's quantity, as the sheet's edit puts it in.
    editor::CallZCFromDSorHS(*core, add.savedId(), 10, 0);
    bool mainMaterial = false;
    for (int r = normRow + 1; r < sheet().rows(); ++r)
        mainMaterial = mainMaterial || cell(r, C::Name) == QStringLiteral("成品实木镶板门扇");
    EXPECT_TRUE(mainMaterial);

    // Modified: a new name, the nail line gone, the price box overwritten.
    normwiz::DEWizard modify(inputs(QString()));
    modify.open();
    modify.chooseModify(true);
    modify.Next();
    int listRow = -1;
    for (int r = 1; r < modify.normList().rows(); ++r)
        if (modify.normList().text(r, normwiz::ListCol::Code) == QStringLiteral("1-2-15"))
            listRow = r;
    ASSERT_GT(listRow, 0);
    modify.normList().setCurrentCell(listRow, 0);
    modify.ListRowChanged(listRow);
    ASSERT_EQ(modify.Next(), normwiz::DEWizard::Step::Moved);
    EXPECT_EQ(modify.name, QStringLiteral("补充挖土"));
    modify.name = QStringLiteral("补充挖土 改");
    ASSERT_EQ(modify.Next(), normwiz::DEWizard::Step::Moved);
    ASSERT_EQ(modify.page(), 4);
    grid::GridModel& ds = modify.consumption();
    ASSERT_EQ(ds.text(2, D::Name), QStringLiteral("圆钉"));
    ds.setCurrentCell(2, D::Code);
    ASSERT_TRUE(normwiz::DeleteDSLine(ds));
    ASSERT_EQ(modify.Next(), normwiz::DEWizard::Step::Moved);
    modify.corePrice = QStringLiteral("321.5");
    ASSERT_EQ(modify.Next(), normwiz::DEWizard::Step::Finished);

    ASSERT_TRUE(enter(QStringLiteral("1-2-15")));
    EXPECT_TRUE(cell(sheet().row(), C::Name).startsWith(QStringLiteral("补充挖土 改")));
    EXPECT_DOUBLE_EQ(cell(sheet().row(), C::UnitPrice).toDouble(), 321.5);
    EXPECT_EQ(norm.query(QStringLiteral("SELECT COUNT(*) FROM D_DS WHERE DMID=?"), {add.savedId()}).integer(0), 2);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
}

TEST_F(WizardRoundTrip, AConversionIsListedUnderItsBaseNormAndEntersWithItsOwnLinesAndPrices)
{
    if (!ready())
        return;
    norm.open(path(QStringLiteral("SysData/HJ.mdb")));
    ui::RecordingResponder boxes;

    normwiz::HSWizardInputs in;
    in.billMain = &mainConn;
    in.norm = &norm;
    in.system = QStringLiteral("HJ");
    in.coreCode = QStringLiteral("JN");
    in.djCode = QStringLiteral("SD");
    in.formKind = QStringLiteral("Add");
    in.dmId = 21;  // 1-2-9, current in the library
    normwiz::HSWizard w(in);
    w.open();
    ASSERT_EQ(w.chosenCode(), QStringLiteral("1-2-9"));
    w.Next();
    w.kindChoice = normwiz::kKindResources;
    ASSERT_EQ(w.Next(), normwiz::HSWizard::Step::Moved);
    // More labour, and a main material added.
    grid::GridModel& ds = w.consumption();
    normwiz::DSContext context{&norm, &w.region(), true};
    normwiz::EnterDSQuantity(ds, 1, QStringLiteral("0.06"), ds.text(1, D::Number));
    normwiz::EnterDSCode(context, ds, 3, QStringLiteral("*1"), QString());
    normwiz::EnterDSQuantity(ds, 3, QStringLiteral("0.5"), ds.text(3, D::Number));
    ASSERT_EQ(w.Next(), normwiz::HSWizard::Step::Moved);
    const QString price = w.prices[0];
    const double base = w.baseTotals()[0].RegionalTotal;  // Z8, the region's base generation
    w.Next();
    w.hsName = QStringLiteral("挖掘机挖沟槽土方 人工增加");
    ASSERT_EQ(w.Next(), normwiz::HSWizard::Step::Finished);
    ASSERT_EQ(w.savedCode(), QStringLiteral("1-2-9-2"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();

    // The norm library's list shows it under its base norm, after 1-2-9-1, with its prices.
    normlib::RegionRecord region;
    region.coreCode = QStringLiteral("JN");
    region.coreName = QStringLiteral("济南市");
    region.djCode = QStringLiteral("SD");
    grid::GridModel list;
    normlib::FillDMToVsg(list, norm, region, nullptr);
    int row = -1;
    for (int r = 1; r < list.rows(); ++r)
        if (list.text(r, normlib::DMGridColumns::DECode) == QStringLiteral("1-2-9-2"))
            row = r;
    ASSERT_GT(row, 2);
    EXPECT_EQ(list.text(row - 1, normlib::DMGridColumns::DECode), QStringLiteral("1-2-9-1"));
    EXPECT_EQ(list.text(row - 2, normlib::DMGridColumns::DECode), QStringLiteral("1-2-9"));
    EXPECT_DOUBLE_EQ(list.text(row, normlib::DMGridColumns::CorePrice).toDouble(), price.toDouble());

    // Typed by its code: its own prices, and its own main material below it.
    ASSERT_TRUE(enter(QStringLiteral("1-2-9-2")));
    const int normRow = sheet().row();
    EXPECT_EQ(cell(normRow, C::Code), QStringLiteral("1-2-9-2"));
    EXPECT_TRUE(cell(normRow, C::Name).startsWith(QStringLiteral("挖掘机挖沟槽土方 人工增加")));
    EXPECT_EQ(cell(normRow, C::RecordId), QString::number(w.savedId()));
    EXPECT_DOUBLE_EQ(cell(normRow, C::UnitPrice).toDouble(), price.toDouble());
    EXPECT_DOUBLE_EQ(cell(normRow, C::LabourPrice).toDouble(), modFuction::Round2(0.06 * 118));
    EXPECT_DOUBLE_EQ(cell(normRow, C::BaseUnitPrice).toDouble(), base);
    editor::CallZCFromDSorHS(*core, w.savedId(), 10, 0);
    bool mainMaterial = false;
    for (int r = normRow + 1; r < sheet().rows(); ++r)
        mainMaterial = mainMaterial || cell(r, C::Name) == QStringLiteral("成品实木镶板门扇");
    EXPECT_TRUE(mainMaterial);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
}

}  // namespace
