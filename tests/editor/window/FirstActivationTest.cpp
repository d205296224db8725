// The first activation of a unit work made from a quantity file, with a fake import, and where
// InputAllXJ puts the subtotals.
#include "editor/commands/SheetContext.h"
#include "editor/window/FirstActivation.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridModel.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

namespace C = SheetColumns;

class FirstActivationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The file has to exist on disk: a hand-over that names an absent file ends without an
        // import.
        file = dir.path() + QStringLiteral("/工程TC13.bs");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        steps.currentTab = [this] { return tab; };
        steps.setTab = [this](int t) {
            tab = t;
            log << QStringLiteral("tab%1").arg(t);
        };
        steps.use2013Standard = [this] { log << QStringLiteral("2013"); };
        steps.importQuantities = [this](const QString& p) {
            // The tab is logged as it stands at the moment of the import, so "import@1" proves
            // that the switch to tab 1 came first.
            log << QStringLiteral("import@%1").arg(tab);
            EXPECT_EQ(p, file);
            // The throw comes after the log entry and the path check, so a failing import is still
            // recorded.
            if (failImport)
                throw std::runtime_error("import failed");
            return true;
        };
        steps.InputAllXJ = [this](int index) { log << QStringLiteral("xj%1").arg(index); };
        steps.showCover = [this](bool shown) { log << (shown ? QStringLiteral("cover") : QStringLiteral("uncover")); };
        steps.FillCStovsf = [this](int kind) { log << QStringLiteral("cs%1").arg(kind); };
        steps.readyMixEntered = [this] { return readyMix; };
        steps.showMarketPrices = [this] { log << QStringLiteral("sj"); };
        steps.tell = [this](const QString& text) { told << text; };
        steps.mainSystemCode = 1;
    }

    // The run changes info and once in place: info comes back empty and once stays set, so a test
    // that runs again must refill the first and reset the second.
    void run() { editor::LoadInProInfo(info, once, steps); }

    QTemporaryDir dir;
    QString file;
    QString info;
    bool once = false;
    // Starts on a tab that no import uses, so the closing "tab3" can only be the return to where
    // the user was.
    int tab = 3;
    bool failImport = false;
    bool readyMix = false;
    editor::FirstActivationSteps steps;
    QStringList log;
    QStringList told;
};

TEST_F(FirstActivationTest, ImportsOnceIntoTheSheetAndReturnsToTheTab)
{
    // The part before "#" selects the imports: "0" gives the one on tab 1, "1" adds a second on
    // tab 2.
    info = QStringLiteral("0#") + file;
    run();
    EXPECT_EQ(log, (QStringList{QStringLiteral("tab1"), QStringLiteral("2013"), QStringLiteral("import@1"),
                                QStringLiteral("xj2"), QStringLiteral("tab3")}));
    EXPECT_TRUE(info.isEmpty());
    log.clear();
    info = QStringLiteral("0#") + file;
    run();  // once only
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(FirstActivationTest, SecondImportIntoTheMeasuresAndTheMarketPriceCondition)
{
    struct Case {
        bool readyMix;
        long system;
        bool dialog;
    } cases[] = {{false, 1, false}, {true, 1, true}, {true, 4, true}, {true, 5, false}};
    // The market prices need both the ready-mix entry and a fitting system code: codes 1 and 4
    // open them, 5 does not, and code 1 without the entry does not either.
    for (const Case& c : cases) {
        once = false;
        // Needed for each case: a run that ends with the market prices does not switch back, which
        // leaves tab at 2.
        tab = 3;
        log.clear();
        readyMix = c.readyMix;
        steps.mainSystemCode = c.system;
        info = QStringLiteral("1#") + file;
        run();
        QStringList expected{QStringLiteral("tab1"), QStringLiteral("2013"), QStringLiteral("import@1"), QStringLiteral("xj2"),
                             QStringLiteral("tab2"), QStringLiteral("cover"), QStringLiteral("import@2"), QStringLiteral("cs0"),
                             QStringLiteral("uncover")};
        // The market prices take the place of the return to the first tab; the two never appear
        // together.
        expected << (c.dialog ? QStringLiteral("sj") : QStringLiteral("tab3"));
        EXPECT_EQ(log, expected) << c.system;
        EXPECT_TRUE(info.isEmpty());
    }
}

TEST_F(FirstActivationTest, MissingFileNoImportAndFailuresClearTheHandOver)
{
    info = QStringLiteral("0#") + dir.path() + QStringLiteral("/gone.bs");
    run();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(info.isEmpty());

    once = false;
    // Text without "#" cannot be split into flag and path, yet it is cleared as well.
    info = QStringLiteral("no hash");
    run();
    EXPECT_TRUE(info.isEmpty());

    // A failing import goes on to the caller, and the hand-over is gone all the same.
    once = false;
    failImport = true;
    info = QStringLiteral("1#") + file;
    EXPECT_THROW(run(), std::runtime_error);
    EXPECT_TRUE(info.isEmpty());
    // The mark is set even though the import threw, so a failed import is not tried again.
    EXPECT_TRUE(once);

    // Without the import the unit work says its quantities were not imported and switches nothing.
    once = false;
    log.clear();
    steps.importQuantities = nullptr;
    info = QStringLiteral("0#") + file;
    run();
    EXPECT_TRUE(log.isEmpty());
    // told is not cleared in this test, so a count of 1 also shows that the earlier runs gave no
    // message.
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("未导入")));
    EXPECT_TRUE(info.isEmpty());
}

TEST(InputAllXJ, ClosingSubtotalBelowTheLastNamedRowAndOneAboveEachTitle)
{
    grid::GridModel sheet;
    sheet.setCols(C::Count);
    sheet.setRows(12);
    // Kind "7" makes a title row, with no code and record id -1; other kinds get a code and a real
    // id.
    auto put = [&](int r, const QString& name, const QString& kind) {
        sheet.setText(r, C::Name, name);
        sheet.setText(r, C::RowKind, kind);
        sheet.setText(r, C::Code, kind == QStringLiteral("7") ? QString() : QStringLiteral("1-1-1"));
        sheet.setText(r, C::RecordId, kind == QStringLiteral("7") ? QStringLiteral("-1") : QStringLiteral("1"));
    };
    put(1, QStringLiteral("标题一"), QStringLiteral("7"));
    put(2, QStringLiteral("甲"), QStringLiteral("1"));
    put(3, QStringLiteral("标题二"), QStringLiteral("7"));
    put(4, QStringLiteral("乙"), QStringLiteral("1"));
    put(5, QStringLiteral("丙"), QStringLiteral("1"));
    // rows 6 to 11 empty
    editor::SheetContext ctx;
    ctx.pricingMode = 1;
    ctx.topItemLevel = 1;
    int repriced = 0;
    // ctx is captured by reference, so the flag is read as it stands during the call: the
    // repricing must come after the batch has ended, and once for the whole sheet, not once per
    // subtotal.
    ctx.TotalPrice = [&](int index) {
        EXPECT_EQ(index, 2);
        EXPECT_FALSE(ctx.batchXJ);
        ++repriced;
    };
    editor::InputAllXJ(sheet, 2, ctx);
    EXPECT_EQ(repriced, 1);
    EXPECT_FALSE(ctx.batchXJ);
    QStringList names;
    // Five named rows and two subtotals make seven. The first title gets no subtotal above it, and
    // the one for 甲 takes row 3, which moves the second title to row 4 and the closing subtotal to
    // row 7.
    for (int r = 1; r <= 7; ++r)
        names << sheet.text(r, C::Name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("标题一"), QStringLiteral("甲"), SubtotalName, QStringLiteral("标题二"),
                                  QStringLiteral("乙"), QStringLiteral("丙"), SubtotalName}));
    EXPECT_EQ(sheet.rows(), 14);  // one appended, one inserted above the second title
}

}  // namespace
