// The conversion-item wizard without its window, on copies of the shipped databases (济南, nine
// base generations of which Z8 and Z7 are priced): the step paths of each kind and mode, the
// choice of the base norm, the final lines merged over replaced, deleted and added resources, the
// coefficients, the summary and the save with its number, marks, fee flag and refusals; and the
// mixes a norm may be switched to.
#include "WizardFixture.h"

#include "editor/iteminfo/NormLibraryWrites.h"
#include "editor/materials/InfoCJColumns.h"
#include "foundation/modFuction.h"
#include "libraries/data/NormConsumption.h"
#include "libraries/norm/wizards/HSWizard.h"
#include "libraries/norm/wizards/MixChoice.h"
#include "libraries/norm/wizards/WizardConsumption.h"

#include <memory>

using namespace wizardtest;
namespace D = normlib::DSGridColumns;
using normwiz::HSWizard;
using Step = normwiz::HSWizard::Step;
using modFuction::Round2;

namespace {

double numberOf(const QString& text)
{
    return text.toDouble();
}

class HSWizardTest : public WizardFixture {
protected:
    normwiz::HSWizardInputs hsInputs(const QString& kind = QString(), long long dmId = 0)
    {
        normwiz::HSWizardInputs in;
        in.billMain = &mainConn;
        in.norm = &normConn;
        in.system = QStringLiteral("HJ");
        in.coreCode = QStringLiteral("JN");
        in.djCode = QStringLiteral("SD");
        in.formKind = kind;
        in.dmId = dmId;
        return in;
    }
    std::unique_ptr<HSWizard> open(const QString& kind = QString(), long long dmId = 0)
    {
        auto w = std::make_unique<HSWizard>(hsInputs(kind, dmId));
        w->open();
        return w;
    }
    static int rowOf(grid::GridModel& list, const QString& code)
    {
        for (int r = 1; r < list.rows(); ++r)
            if (list.text(r, normwiz::HSListCol::Code) == code)
                return r;
        return -1;
    }
    // Step 2 of an Add on base norm `dmId`, or step 3 with the kind given.
    std::unique_ptr<HSWizard> adding(long long dmId, const QString& kind = QString())
    {
        auto w = open(QStringLiteral("Add"), dmId);
        EXPECT_EQ(w->page(), 1);
        EXPECT_EQ(w->Next(), Step::Moved);
        if (!kind.isEmpty()) {
            w->kindChoice = kind;
            EXPECT_EQ(w->Next(), Step::Moved);
            EXPECT_EQ(w->page(), 3);
        }
        return w;
    }
    // Step 2 of a Modify of conversion `dmId`.
    std::unique_ptr<HSWizard> modifying(long long dmId)
    {
        auto w = open(QString(), dmId);
        w->chooseModify(true);
        EXPECT_EQ(w->Next(), Step::Moved);
        EXPECT_EQ(w->Next(), Step::Moved);
        EXPECT_EQ(w->page(), 2);
        return w;
    }
    void type(HSWizard& w, int row, const QString& code, const QString& quantity = QString())
    {
        normwiz::DSContext context{&normConn, &w.region(), w.system().zc != 0};
        grid::GridModel& ds = w.consumption();
        if (!code.isEmpty())
            normwiz::EnterDSCode(context, ds, row, code, ds.text(row, D::Code));
        if (!quantity.isEmpty())
            normwiz::EnterDSQuantity(ds, row, quantity, ds.text(row, D::Number));
    }
    static int lineRow(grid::GridModel& g, long long mateId)
    {
        for (int r = 1; r < g.rows(); ++r)
            if (g.text(r, D::MateID) == QString::number(mateId))
                return r;
        return -1;
    }
    static int firstEmpty(grid::GridModel& g)
    {
        int r = 1;
        while (r < g.rows() && !g.text(r, D::Name).isEmpty())
            ++r;
        return r;
    }
    // A norm's stored lines, "MateID/MateType/Number" in table order.
    QStringList lines(long long dmId)
    {
        QStringList out;
        for (db::Recordset rs = normConn.query(QStringLiteral("SELECT MateID, MateType, Number FROM D_DS WHERE DMID=? ORDER BY rowid"),
                                               {dmId});
             !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1/%2/%3").arg(rs.integer(0)).arg(rs.integer(1)).arg(rs.number(2));
        return out;
    }
    // The final lines as the summary grid shows them, "code/quantity".
    static QStringList finalLines(HSWizard& w)
    {
        QStringList out;
        for (int r = 1; r < w.summary().rows() && !w.summary().text(r, D::Name).isEmpty(); ++r)
            out << w.summary().text(r, D::Code) + QLatin1Char('/') + w.summary().text(r, D::Number);
        return out;
    }
    double price(const char* table, long long dmId, const char* core, const char* field)
    {
        db::Recordset rs = normConn.query(
            QStringLiteral("SELECT %1 FROM %2 WHERE DMID=? AND CoreCode=?").arg(QLatin1String(field), QLatin1String(table)),
            {dmId, QString::fromLatin1(core)});
        return rs.eof() ? -1 : rs.number(0);
    }
    QStringList counts()
    {
        QStringList c;
        for (const char* t : {"D_DM", "D_DS", "D_DMDJSD", "D_DMDJZ", "D_ZH"})
            c << QString::number(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))));
        c << text(QStringLiteral("SELECT group_concat(Kind) FROM D_DM"));
        return c;
    }
};

// Where Next and Previous lead in each kind and mode, with the frame and help label shown, the
// Next button's caption and the Previous button's state after each step.
TEST_F(HSWizardTest, StepPathsPerKindAndMode)
{
    if (!ready())
        return;
    struct Move {
        char action;  // 'N' Next, 'P' Previous
        Step result;
        int page, frame, label;
        const char* caption;
    };
    struct Case {
        const char* name;
        QString formKind;
        long long dmId;  // the library's current row
        bool modify;
        QString kind;
        int page0;
        std::vector<Move> moves;
    };
    const char* first = "下一步>(&N)";
    const char* again = "下一步(&N)";
    const char* finish = "完成";
    const Case cases[] = {
        {"添加或修改材机", QString(), 21, false, normwiz::kKindResources, 0,
         {{'N', Step::Moved, 1, 1, 1, first},
          {'N', Step::Moved, 2, 2, 2, first},
          {'N', Step::Moved, 3, 3, 3, first},
          {'N', Step::Moved, 4, 4, 4, first},
          {'P', Step::Moved, 3, 3, 3, again},
          {'N', Step::Moved, 4, 4, 4, again},
          {'N', Step::Moved, 5, 5, 5, finish},
          {'P', Step::Moved, 4, 4, 4, again},
          {'N', Step::Moved, 5, 5, 5, finish},
          {'N', Step::Finished, 5, 5, 5, finish}}},
        {"乘系数", QString(), 21, false, normwiz::kKindCoefficients, 0,
         {{'N', Step::Moved, 1, 1, 1, first},
          {'N', Step::Moved, 2, 2, 2, first},
          {'N', Step::Moved, 3, 6, 6, first},
          {'N', Step::Moved, 4, 4, 4, first},
          {'N', Step::Moved, 5, 5, 5, finish},
          {'N', Step::Finished, 5, 5, 5, finish}}},
        {"标号换算", QString(), 69, false, normwiz::kKindMix, 0,
         {{'N', Step::Moved, 1, 1, 1, first},
          {'N', Step::Moved, 2, 2, 2, first},
          {'N', Step::MixChoice, 2, 2, 2, first},
          {'P', Step::Moved, 1, 1, 1, again}}},
        {"修改", QString(), 267, true, QString(), 0,
         {{'N', Step::Moved, 1, 1, 7, first},
          {'N', Step::Moved, 2, 3, 3, first},
          {'N', Step::Moved, 4, 4, 4, finish},
          {'P', Step::Moved, 2, 3, 3, again},
          {'N', Step::Moved, 4, 4, 4, finish},
          {'N', Step::Finished, 4, 4, 4, finish}}},
        // 添加一般换算 opens on step 1 adding, on the library's row (a conversion: its base norm).
        {"Add", QStringLiteral("Add"), 267, false, normwiz::kKindResources, 1,
         {{'P', Step::Moved, 0, 0, 0, again},
          {'N', Step::Moved, 1, 1, 1, again}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::RecordingResponder boxes;
        auto w = open(c.formKind, c.dmId);
        ASSERT_EQ(w->page(), c.page0);
        EXPECT_EQ(w->previousEnabled(), c.page0 > 0);
        if (c.page0 == 0)
            EXPECT_EQ(s(w->nextCaption()), first);
        w->chooseModify(c.modify);
        for (const Move& m : c.moves) {
            SCOPED_TRACE(m.page);
            if (m.action == 'N') {
                if (w->page() == 2 && !w->modifying())
                    w->kindChoice = c.kind;
                EXPECT_EQ(w->Next(), m.result);
            } else {
                w->Previous();
            }
            EXPECT_EQ(w->page(), m.page);
            EXPECT_EQ(w->frame(), m.frame);
            EXPECT_EQ(w->helpLabel(), m.label);
            EXPECT_EQ(s(w->nextCaption()), m.caption);
            EXPECT_EQ(w->previousEnabled(), m.page > 0);
            if (m.page == 1)
                EXPECT_EQ(s(w->chosenCode()), c.modify ? "1-2-9-1" : (c.dmId == 69 ? "4-1-1" : "1-2-9"));
        }
        EXPECT_TRUE(boxes.texts().isEmpty()) << s(boxes.lastText());
    }
    // The help texts of the steps, as the banner shows them.
    auto w = open();
    EXPECT_EQ(s(w->helpText()), "　　您希望对换算做什么样的处理？\n选择了以下的选项后你便可添加或修改换算了。");
}

// Step 1 takes the row current in the list shown: with none there Next is refused with a message,
// and no base norm chosen earlier is kept.
TEST_F(HSWizardTest, NextWithoutAChosenNormOrConversionIsRefused)
{
    if (!ready())
        return;
    normConn.execute(QStringLiteral("DELETE FROM D_DM WHERE HSCode>0"));
    ui::RecordingResponder boxes;
    auto w = open(QStringLiteral("Add"), 21);
    EXPECT_EQ(w->baseId(), 21);
    w->Previous();
    w->chooseModify(true);
    ASSERT_EQ(w->Next(), Step::Moved);
    EXPECT_EQ(w->conversionList().rows(), 1);
    EXPECT_EQ(w->baseId(), 0);
    EXPECT_EQ(w->Next(), Step::Stayed);
    EXPECT_EQ(w->page(), 1);
    EXPECT_EQ(boxes.texts(), QStringList{normwiz::kChooseConversion});
    EXPECT_EQ(w->baseId(), 0);

    // Adding from an empty norm list likewise.
    normConn.execute(QStringLiteral("DELETE FROM D_DM"));
    auto none = open(QStringLiteral("Add"));
    EXPECT_EQ(none->Next(), Step::Stayed);
    EXPECT_EQ(boxes.lastText(), normwiz::kChooseBaseNorm);
}

// Quick-locate in the shown list: a leading number above 0 searches codes, anything else names;
// the row found is the choice, with the number the new conversion would take.
TEST_F(HSWizardTest, QuickLocateChoosesByCodeOrByName)
{
    if (!ready())
        return;
    auto w = open(QStringLiteral("Add"), 21);
    struct Case {
        const char* typed;
        const char* code;
        long number;
    };
    const Case cases[] = {
        {"1-2-1", "1-2-1", 3},  // two conversions: 3
        {"4-1", "4-1-1", 3},
        {"挖掘机挖沟槽", "1-2-9", 2},
        {"M5.0水泥砂浆砖基础", "4-1-1", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const int found = w->LocateTyped(QString::fromUtf8(c.typed));
        ASSERT_GT(found, 0);
        EXPECT_EQ(s(w->chosenCode()), c.code);
        EXPECT_EQ(w->nextNumber(), c.number);
        EXPECT_EQ(s(w->hsName), s(w->normList().text(found, normwiz::HSListCol::Name)));
    }
    // Nothing found: the choice stays.
    const long long before = w->baseId();
    EXPECT_EQ(w->LocateTyped(QStringLiteral("无此定额")), -1);
    EXPECT_EQ(w->baseId(), before);
}

// 标号换算 is offered, and preselected, only for a norm whose consumption holds a mix.
TEST_F(HSWizardTest, TheMixKindFollowsHasPBMate)
{
    if (!ready())
        return;
    normConn.execute(QStringLiteral("INSERT INTO D_DM (ID, DECode, Name, Unit, TomeCode, ChartCode, NuchaCode, Type) "
                                    "VALUES (900, '1-2-90', '空定额', 'm3', 1, 2, 90, 2)"));
    struct Case {
        long long id;
        bool mix;
    };
    const Case cases[] = {{69, true}, {45, true}, {21, false}, {13, false}, {900, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto w = adding(c.id);
        EXPECT_EQ(w->HasPBMate(c.id), c.mix);
        EXPECT_EQ(w->mixKindEnabled(), c.mix);
        EXPECT_EQ(w->kindChoice, c.mix ? normwiz::kKindMix : normwiz::kKindResources);
    }
}

// The final lines keep every base line: a quantity changed goes onto it, a resource typed over a
// base line and a line removed from the grid leave the base line with its norm quantity, and
// added lines (a main material too) follow. The summary counts the same lines, main materials
// aside; the save stores the final lines whole.
TEST_F(HSWizardTest, TheFinalLinesMergeReplacedDeletedAndAddedResources)
{
    if (!ready())
        return;
    ui::RecordingResponder boxes;
    auto w = adding(69, normwiz::kKindResources);
    grid::GridModel& ds = w->consumption();
    ASSERT_EQ(s(ds.text(0, D::Number)), "换算量");
    ASSERT_EQ(s(ds.text(0, D::BaseNumber)), "定额量");
    ASSERT_EQ(lineRow(ds, 1), 1);
    type(*w, 1, QString(), QStringLiteral("12"));                // labour changed
    type(*w, lineRow(ds, 253), QStringLiteral("14"));            // the brick replaced by nails
    EXPECT_EQ(s(ds.text(2, D::Number)), "5.288");
    ds.setCurrentCell(lineRow(ds, 450), D::Code);                // the water removed
    ASSERT_TRUE(normwiz::DeleteDSLine(ds));
    const int free = firstEmpty(ds);
    type(*w, free, QStringLiteral("*1"), QStringLiteral("0.5"));  // a main material added
    ASSERT_EQ(w->Next(), Step::Moved);
    ASSERT_EQ(w->page(), 4);
    EXPECT_EQ(finalLines(*w), (QStringList{"1/12.00", "66/5.288", "8105/2.40", "117/1.05", "154/0.30", "14/5.288", "*1/0.50"}));
    EXPECT_EQ(s(w->summary().text(0, D::Number)), "用量");

    // Labour replaced; the brick, the mix, the water and the machine as the base norm has them;
    // the nails added; the main material left out.
    const double material = Round2(5.288 * 450) + Round2(2.4 * 226.23) + Round2(1.05 * 5.6) + Round2(5.288 * 6.2);
    EXPECT_EQ(s(w->prices[1]), s(modFuction::FormatNumber(Round2(12 * 118.0), QStringLiteral("0.00"))));
    EXPECT_DOUBLE_EQ(w->totals().MaterialRegional, Round2(material));
    EXPECT_DOUBLE_EQ(w->totals().MachineRegional, Round2(0.3 * 159.28));
    EXPECT_EQ(s(w->prices[5]), "0.00");

    ASSERT_EQ(w->Next(), Step::Moved);
    EXPECT_EQ(s(w->hsName), "M5.0水泥砂浆砖基础");
    w->hsName = QStringLiteral("M5.0水泥砂浆砖基础 换圆钉");
    ASSERT_EQ(w->Next(), Step::Finished);
    EXPECT_TRUE(boxes.texts().isEmpty()) << s(boxes.lastText());
    EXPECT_EQ(lines(w->savedId()),
              (QStringList{"1/1/12", "253/1/5.288", "1835/3/2.4", "450/1/1.05", "1022/1/0.3", "62/1/5.288", "1/4/0.5"}));
    EXPECT_DOUBLE_EQ(price("D_DMDJSD", w->savedId(), "JN", "CorePrice"), numberOf(w->prices[0]));
}

// A coefficient conversion: one coefficient for labour, material and machine, or separate ones
// that count while ticked. A ticked "0" is left out of the summary (no scaling) but stored; a
// ticked empty box scales its part by 0 and stores "0"; an unticked box is neither.
TEST_F(HSWizardTest, SeparateCoefficientsTickedUntickedAndEmpty)
{
    if (!ready())
        return;
    // Base norm 1-2-9 in 济南: labour 0.052 at 118, machine 0.0231 at 1231.18, each rounded.
    const double labour = 0.052 * 118, machine = 0.0231 * 1231.18;
    struct Case {
        const char* name;
        bool unified;
        QString texts[4];
        bool ticked[3];
        QStringList rows;  // the coefficient rows among the final lines
        double labour, machine;
    };
    const Case cases[] = {
        {"定额系数", true, {"", "", "", "1.1"}, {false, false, false}, {"R/1.1", "C/1.1", "J/1.1"},
         Round2(0.052 * 1.1 * 118), Round2(0.0231 * 1.1 * 1231.18)},
        {"分项", false, {"1.2", "", "2", ""}, {true, true, false}, {"R/1.2", "C/0"}, Round2(0.052 * 1.2 * 118),
         Round2(machine)},
        {"分项 0", false, {"0", "", "1.5", ""}, {true, false, true}, {"R/0", "J/1.5"}, Round2(labour),
         Round2(0.0231 * 1.5 * 1231.18)},
        {"分项 不选", false, {"1.3", "1.3", "1.3", ""}, {false, false, false}, {}, Round2(labour), Round2(machine)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::RecordingResponder boxes;
        auto w = adding(21, normwiz::kKindCoefficients);
        // First entry: 分项系数, its boxes empty.
        EXPECT_EQ(w->coeMode(), normwiz::CoeMode::Separate);
        EXPECT_EQ(w->focus(), normwiz::HSFocus::SeparateOption);
        if (c.unified)
            w->chooseUnified();
        for (int i = 0; i < 4; ++i)
            if (!c.texts[i].isEmpty())
                ASSERT_TRUE(w->setCoefficient(i, c.texts[i]));
        for (int i = 0; i < 3; ++i)
            w->setTicked(i, c.ticked[i]);
        ASSERT_EQ(w->Next(), Step::Moved);
        QStringList rows = finalLines(*w);
        EXPECT_EQ(rows.mid(0, 2), (QStringList{"1/0.052", "134/0.0231"}));
        EXPECT_EQ(rows.mid(2), c.rows);
        EXPECT_DOUBLE_EQ(w->totals().LabourRegional, c.labour);
        EXPECT_DOUBLE_EQ(w->totals().MachineRegional, c.machine);
        EXPECT_DOUBLE_EQ(w->totals().RegionalTotal, Round2(c.labour + c.machine));
        ASSERT_EQ(w->Next(), Step::Moved);
        ASSERT_EQ(w->Next(), Step::Finished);
        // Coefficient rows are stored with MateType 1 and the coefficient as their number.
        QStringList stored = lines(w->savedId());
        EXPECT_EQ(stored.mid(0, 2), (QStringList{"1/1/0.052", "1002/1/0.0231"}));
        QStringList expected;
        for (const QString& r : c.rows) {
            const QString code = r.section(u'/', 0, 0);
            expected << QStringLiteral("%1/1/%2").arg(code == QLatin1String("R") ? -1 : (code == QLatin1String("C") ? -2 : -3))
                                                 .arg(r.section(u'/', 1));
        }
        EXPECT_EQ(stored.mid(2), expected);
        EXPECT_TRUE(boxes.texts().isEmpty()) << s(boxes.lastText());
    }
}

// A coefficient box takes a plain decimal number or nothing; anything else is refused where it is
// typed. A change ticks its separate box; choosing one way empties the other's boxes.
TEST_F(HSWizardTest, CoefficientBoxesTakeNumbersOnly)
{
    if (!ready())
        return;
    struct Case {
        const char* text;
        bool taken;
    };
    const Case cases[] = {{"", true},     {"1", true},   {"1.15", true}, {".5", true}, {"2.", true},
                          {"a", false},   {"1.1.1", false}, {"-1", false}, {"1e2", false}, {"1,2", false},
                          {" 1", false}};
    for (const Case& c : cases)
        EXPECT_EQ(normwiz::IsCoefficientText(QString::fromUtf8(c.text)), c.taken) << c.text;

    auto w = adding(21, normwiz::kKindCoefficients);
    EXPECT_FALSE(w->setCoefficient(1, QStringLiteral("1.1x")));
    EXPECT_FALSE(w->ticked(1));
    EXPECT_TRUE(w->setCoefficient(1, QStringLiteral("1.1")));
    EXPECT_TRUE(w->ticked(1));
    EXPECT_EQ(s(w->coefficient(1)), "1.1");
    w->chooseUnified();
    EXPECT_FALSE(w->ticked(1));
    EXPECT_TRUE(w->coefficient(1).isEmpty());
    ASSERT_TRUE(w->setCoefficient(3, QStringLiteral("0.9")));
    w->chooseSeparate();
    EXPECT_TRUE(w->coefficient(3).isEmpty());
}

// Modify of a stored coefficient conversion: its lines load beside the base quantities and its
// summary applies its coefficients (the stored copies of the base lines do not undo them).
TEST_F(HSWizardTest, TheModifySummaryOfACoefficientConversionAppliesItsCoefficients)
{
    if (!ready())
        return;
    ui::RecordingResponder boxes;
    auto w = modifying(267);  // 1-2-9-1: labour and machine times 1.15
    grid::GridModel& ds = w->consumption();
    EXPECT_EQ(s(w->bandName), "挖掘机挖沟槽土方 普通土 挖湿土");
    EXPECT_EQ(s(ds.text(lineRow(ds, 1), D::BaseNumber)), "0.052");
    EXPECT_EQ(s(ds.text(lineRow(ds, -1), D::Code)), "R");
    ASSERT_EQ(w->Next(), Step::Moved);
    ASSERT_EQ(w->page(), 4);
    EXPECT_EQ(s(w->prices[0]), "39.77");  // as stored: 7.06 + 32.71
    EXPECT_EQ(s(w->prices[1]), "7.06");
    EXPECT_EQ(s(w->prices[3]), "32.71");
    EXPECT_DOUBLE_EQ(w->baseTotals()[0].RegionalTotal, 33.12);  // Z8, as stored
    EXPECT_EQ(finalLines(*w), (QStringList{"1/0.052", "134/0.0231", "R/1.15", "J/1.15"}));

    // A changed labour quantity replaces the scaled one; the machine stays scaled.
    w->Previous();
    type(*w, lineRow(ds, 1), QString(), QStringLiteral("0.06"));
    w->bandName = QStringLiteral("挖掘机挖沟槽土方 挖湿土 人工0.06");
    ASSERT_EQ(w->Next(), Step::Moved);
    EXPECT_DOUBLE_EQ(w->totals().LabourRegional, Round2(0.06 * 118));
    EXPECT_DOUBLE_EQ(w->totals().MachineRegional, 32.71);
    ASSERT_EQ(w->Next(), Step::Finished);
    EXPECT_EQ(lines(267), (QStringList{"1/1/0.06", "1002/1/0.0231", "-1/1/1.15", "-3/1/1.15"}));
    EXPECT_EQ(s(text(QStringLiteral("SELECT Name FROM D_DM WHERE ID=267"))), "挖掘机挖沟槽土方 挖湿土 人工0.06");
    EXPECT_EQ(s(text(QStringLiteral("SELECT DECode FROM D_DM WHERE ID=267"))), "1-2-9-1");
    EXPECT_DOUBLE_EQ(price("D_DMDJSD", 267, "JN", "CorePrice"), Round2(Round2(0.06 * 118) + 32.71));
    // Every generation's row is written again; 济南's other region (青岛) is left to the generator.
    EXPECT_DOUBLE_EQ(price("D_DMDJZ", 267, "Z8", "ManPrice"), w->baseTotals()[0].LabourRegional);
    EXPECT_DOUBLE_EQ(price("D_DMDJSD", 267, "QD", "CorePrice"), 40.94);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DMDJZ WHERE DMID=267")), 9);
    EXPECT_TRUE(boxes.texts().isEmpty()) << s(boxes.lastText());
}

// A coefficient conversion's line beside the base norm's quantity of the same resource and kind
// only: a main material whose ID a resource of the base norm also has shows no base quantity.
TEST_F(HSWizardTest, ACoefficientConversionsLineTakesTheBaseQuantityOfItsOwnKind)
{
    if (!ready())
        return;
    // 1-2-9-1 gets main material 1 (D_ZC), while resource 1 (D_CJ) is the base norm's labour.
    normConn.execute(QStringLiteral("INSERT INTO D_DS (DMID, MateID, MateType, Number) VALUES (267, 1, 4, 0.5)"));
    auto w = modifying(267);
    grid::GridModel& ds = w->consumption();
    int labour = -1, main = -1;
    for (int r = 1; r < ds.rows(); ++r) {
        if (ds.text(r, D::Code) == QLatin1String("1"))
            labour = r;
        if (ds.text(r, D::Code) == QLatin1String("*1"))
            main = r;
    }
    ASSERT_GT(labour, 0);
    ASSERT_GT(main, 0);
    EXPECT_EQ(s(ds.text(labour, D::BaseNumber)), "0.052");
    EXPECT_EQ(s(ds.text(main, D::BaseNumber)), "0.00");
    EXPECT_EQ(s(ds.text(main, D::Number)), "0.50");
}

// Adding marks the base norm as having conversions: Kind 0 becomes 1, 100 becomes 200, others stay.
TEST_F(HSWizardTest, TheBaseNormsKindMarks)
{
    if (!ready())
        return;
    struct Case {
        int before, after;
    };
    const Case cases[] = {{0, 1}, {100, 200}, {1, 1}, {200, 200}, {7, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        normConn.execute(QStringLiteral("UPDATE D_DM SET Kind=? WHERE ID=21"), {c.before});
        auto w = adding(21, normwiz::kKindResources);
        w->Next();
        w->Next();
        ASSERT_EQ(w->Next(), Step::Finished);
        EXPECT_EQ(count(QStringLiteral("SELECT Kind FROM D_DM WHERE ID=21")), c.after);
        // The conversion itself: base numbers, its number, code, unit, JS, chapter index; Type by the table.
        db::Recordset rs = normConn.query(
            QStringLiteral("SELECT TomeCode, ChartCode, NuchaCode, GLDMID, Unit, Type, Kind, DMIndex, JF FROM D_DM WHERE ID=?"),
            {w->savedId()});
        EXPECT_EQ(rs.text(0) + rs.text(1) + rs.text(2), QStringLiteral("129"));
        EXPECT_EQ(rs.integer(3), 21);
        EXPECT_EQ(s(rs.text(4)), "10m3");
        EXPECT_EQ(rs.integer(5), 202);
        EXPECT_EQ(rs.integer(6), 0);
        EXPECT_EQ(rs.integer(7), 1102);
        EXPECT_EQ(rs.integer(8), 0);
    }
}

// A new conversion takes one above the highest number of its base norm, by the item pane's rule:
// after a conversion was deleted without renumbering, and around variants stored by 存入换算库.
TEST_F(HSWizardTest, NumberingAfterADeletionAndAfterTheItemPanesVariant)
{
    if (!ready())
        return;
    ui::RecordingResponder boxes;
    // 1-2-1 had 1-2-1-1 and 1-2-1-2; the first is gone, leaving a gap.
    normConn.execute(QStringLiteral("DELETE FROM D_DM WHERE ID=264"));
    auto w = adding(13, normwiz::kKindResources);
    EXPECT_EQ(w->nextNumber(), 3);
    w->Next();
    w->Next();
    ASSERT_EQ(w->Next(), Step::Finished);
    EXPECT_EQ(s(w->savedCode()), "1-2-1-3");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DM WHERE DECode='1-2-1-2'")), 1);

    // 1-2-9 has 1-2-9-1; the item pane stores 2, the wizard 3, the item pane 4.
    const auto pane = [&] {
        grid::GridModel cj;
        cj.setCols(InfoCJColumns::Count);
        cj.setRows(2);
        cj.setRowData(1, qlonglong(1));
        cj.setText(1, InfoCJColumns::ResourceId, QStringLiteral("1"));
        cj.setText(1, InfoCJColumns::Kind, QStringLiteral("AA"));
        cj.setText(1, InfoCJColumns::Quantity, QStringLiteral("0.06"));
        cj.setText(1, InfoCJColumns::RegionalPrice, QStringLiteral("118"));
        iteminfo::ConversionRow row;
        row.recordId = 21;
        row.rowKind = 3;
        row.tome = 1;
        row.chart = 2;
        row.item = 9;
        row.name = QStringLiteral("挖掘机挖沟槽土方 普通土 人工");
        row.unit = QStringLiteral("10m3");
        return iteminfo::SaveConversion(normConn, row, cj, 1, 1, 1, {QStringLiteral("JN"), QStringLiteral("Z8"), QStringLiteral("SD")});
    };
    EXPECT_EQ(pane().code, QStringLiteral("1-2-9-2"));
    auto second = adding(21, normwiz::kKindCoefficients);
    ASSERT_TRUE(second->setCoefficient(0, QStringLiteral("1.1")));
    EXPECT_EQ(second->nextNumber(), 3);
    second->Next();
    second->Next();
    ASSERT_EQ(second->Next(), Step::Finished);
    EXPECT_EQ(s(second->savedCode()), "1-2-9-3");
    EXPECT_EQ(count(QStringLiteral("SELECT HSCode FROM D_DM WHERE ID=?"), {second->savedId()}), 3);
    EXPECT_EQ(pane().code, QStringLiteral("1-2-9-4"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << s(boxes.lastText());
}

// With fee flags (System.JF = 1) a conversion takes its base norm's flag, and its fee-basis price
// is rolled up for the region and each generation and stored like the other prices.
TEST_F(HSWizardTest, AConversionTakesItsBaseNormsFeeFlagAndFeeBasisPrice)
{
    if (!ready())
        return;
    mainConn.execute(QStringLiteral("UPDATE System SET JF=1 WHERE SystemCode='HJ'"));
    normConn.execute(QStringLiteral("UPDATE D_DM SET JF=6 WHERE ID=21"));  // (R+J)*0.5
    auto w = adding(21, normwiz::kKindCoefficients);
    ASSERT_TRUE(w->setCoefficient(0, QStringLiteral("2")));
    ASSERT_EQ(w->Next(), Step::Moved);
    EXPECT_TRUE(w->feeBoxShown());
    const double labour = Round2(0.052 * 2 * 118), machine = Round2(0.0231 * 1231.18);
    EXPECT_EQ(s(w->prices[4]), s(modFuction::FormatNumber(Round2((labour + machine) * 0.5), QStringLiteral("0.00"))));
    const modManagerDE::DEPriceTotals z8 = w->baseTotals()[0];
    EXPECT_DOUBLE_EQ(z8.FeeBasisRegional, Round2((z8.LabourRegional + z8.MachineRegional) * 0.5));
    w->Next();
    ASSERT_EQ(w->Next(), Step::Finished);
    EXPECT_EQ(count(QStringLiteral("SELECT JF FROM D_DM WHERE ID=?"), {w->savedId()}), 6);
    EXPECT_DOUBLE_EQ(price("D_DMDJSD", w->savedId(), "JN", "JFPrice"), numberOf(w->prices[4]));
    EXPECT_DOUBLE_EQ(price("D_DMDJZ", w->savedId(), "Z8", "JFPrice"), z8.FeeBasisRegional);

    // Without fee flags: the box is hidden and 0 is stored.
    mainConn.execute(QStringLiteral("UPDATE System SET JF=0 WHERE SystemCode='HJ'"));
    auto off = adding(21, normwiz::kKindResources);
    off->Next();
    EXPECT_FALSE(off->feeBoxShown());
    EXPECT_EQ(s(off->prices[4]), "0.00");
    off->Next();
    ASSERT_EQ(off->Next(), Step::Finished);
    EXPECT_DOUBLE_EQ(price("D_DMDJSD", off->savedId(), "JN", "JFPrice"), 0);
    EXPECT_DOUBLE_EQ(price("D_DMDJZ", off->savedId(), "Z8", "JFPrice"), 0);
}

// The region's row holds the boxes as overwritten; a region that is a base generation is written
// once, from the boxes; the other generations from their roll-ups.
TEST_F(HSWizardTest, TheRegionsRowTakesTheBoxesAndTheGenerationsTheirRollUps)
{
    if (!ready())
        return;
    normwiz::HSWizardInputs in = hsInputs(QStringLiteral("Add"), 21);
    in.coreCode = QStringLiteral("Z8");
    in.djCode = QStringLiteral("Z");
    HSWizard w(in);
    w.open();
    w.Next();
    w.kindChoice = normwiz::kKindResources;
    w.Next();
    ASSERT_EQ(w.Next(), Step::Moved);
    EXPECT_EQ(s(w.prices[0]), "28.80");  // 1-2-9 in Z8, as stored
    w.prices[0] = QStringLiteral("30.5");
    w.Next();
    ASSERT_EQ(w.Next(), Step::Finished);
    const long long id = w.savedId();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DMDJZ WHERE DMID=? AND CoreCode='Z8'"), {id}), 1);
    EXPECT_DOUBLE_EQ(price("D_DMDJZ", id, "Z8", "CorePrice"), 30.5);
    EXPECT_DOUBLE_EQ(price("D_DMDJZ", id, "Z7", "CorePrice"), 27.45);
    EXPECT_DOUBLE_EQ(price("D_DMDJZ", id, "Z1", "CorePrice"), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DMDJZ WHERE DMID=?"), {id}), 9);
}

// Finish refuses an empty name with a message, and a save the database refuses is told, stores
// nothing and keeps the last step, where Finish may be pressed again.
TEST_F(HSWizardTest, AnEmptyNameOrARefusedWriteStoresNothing)
{
    if (!ready())
        return;
    const QStringList before = counts();
    ui::RecordingResponder boxes;
    auto w = adding(21, normwiz::kKindResources);
    w->Next();
    w->Next();
    ASSERT_EQ(w->page(), 5);
    w->hsName = QStringLiteral("  ");
    EXPECT_EQ(w->Next(), Step::Stayed);
    EXPECT_EQ(boxes.texts(), QStringList{normwiz::kEmptyConversionName});
    EXPECT_EQ(w->focus(), normwiz::HSFocus::Name);
    EXPECT_EQ(counts(), before);

    w->hsName = QStringLiteral("挖湿土");
    normConn.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON D_DMDJZ WHEN NEW.CoreCode='Z1' "
                                    "BEGIN SELECT RAISE(ABORT, '磁盘已满'); END"));
    EXPECT_EQ(w->Next(), Step::Stayed);
    EXPECT_EQ(w->page(), 5);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("磁盘已满"))) << s(boxes.lastText());
    EXPECT_EQ(counts(), before);
    EXPECT_EQ(normConn.transactionLevel(), 0);
    normConn.execute(QStringLiteral("DROP TRIGGER refuse"));
    EXPECT_EQ(w->Next(), Step::Finished);
    EXPECT_EQ(s(text(QStringLiteral("SELECT Name FROM D_DM WHERE ID=?"), {w->savedId()})), "挖湿土");

    // Modify: an emptied name is refused where it is typed, and a refused write keeps the lines.
    auto m = modifying(267);
    m->bandName.clear();
    EXPECT_EQ(m->Next(), Step::Stayed);
    EXPECT_EQ(boxes.lastText(), normwiz::kEmptyConversionName);
    m->bandName = QStringLiteral("挖湿土");
    ASSERT_EQ(m->Next(), Step::Moved);
    const QStringList stored = lines(267);
    normConn.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON D_DS BEGIN SELECT RAISE(ABORT, '磁盘已满'); END"));
    EXPECT_EQ(m->Next(), Step::Stayed);
    EXPECT_EQ(lines(267), stored);
    EXPECT_EQ(s(text(QStringLiteral("SELECT Name FROM D_DM WHERE ID=267"))), "挖掘机挖沟槽土方 普通土 挖湿土");
}

// Enter in a price box goes to the next shown box, never past a shown 主材费; after the last
// shown box to the Next button (-1).
TEST_F(HSWizardTest, EnterInAPriceBoxMovesToTheNextShownBox)
{
    if (!ready())
        return;
    struct Case {
        int jf, zcPrice;
        int next[6];
    };
    const Case cases[] = {
        {0, 0, {1, 2, 3, -1, -1, -1}},
        {0, 1, {1, 2, 3, 5, 5, -1}},
        {1, 0, {1, 2, 3, 4, -1, -1}},
        {1, 1, {1, 2, 3, 4, 5, -1}},
    };
    for (const Case& c : cases) {
        mainConn.execute(QStringLiteral("UPDATE System SET JF=?, ZCPrice=? WHERE SystemCode='HJ'"), {c.jf, c.zcPrice});
        auto w = open();
        EXPECT_EQ(s(w->resourcesCaption()), c.zcPrice ? "主材进价换算" : "在原定额的基础上添加或修改材机");
        for (int box = 0; box < 6; ++box)
            EXPECT_EQ(w->NextPriceBox(box), c.next[box]) << c.jf << c.zcPrice << " box " << box;
    }
}

// A quantity that is no expression gets the evaluator's message and 0, in the conversion grid as
// in the norm wizard's.
TEST_F(HSWizardTest, ABadQuantityGetsTheEvaluatorsMessageAndZero)
{
    if (!ready())
        return;
    ui::RecordingResponder boxes;
    auto w = adding(21, normwiz::kKindResources);
    type(*w, 1, QString(), QStringLiteral("2*("));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("表达式非法!")});
    EXPECT_EQ(s(w->consumption().text(1, D::Number)), "0.00");
    EXPECT_EQ(s(w->consumption().text(1, D::Amount)), "0.00");
}

// ---- the mixes a norm may be switched to ------------------------------------------------------

class MixChoiceTest : public WizardFixture {
protected:
    QStringList stored(long long dmId)
    {
        QStringList out;
        for (db::Recordset rs = normConn.query(QStringLiteral("SELECT MixMateID, Code FROM D_ZH WHERE DMID=? ORDER BY rowid"), {dmId});
             !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1/%2").arg(rs.integer(0)).arg(rs.integer(1));
        return out;
    }
    static QStringList texts(const std::vector<normwiz::MixEntry>& entries)
    {
        QStringList out;
        for (const normwiz::MixEntry& e : entries)
            out << e.text;
        return out;
    }
    static int indexOf(const normwiz::MixChoice& c, long long id)
    {
        for (size_t i = 0; i < c.all().size(); ++i)
            if (c.all()[i].id == id)
                return int(i);
        return -1;
    }
};

TEST_F(MixChoiceTest, TheListsRules)
{
    if (!ready())
        return;
    ui::RecordingResponder boxes;
    normwiz::MixChoice c;
    c.load(normConn, 45);  // 2-1-7: 1852, 1853 chosen
    EXPECT_EQ(c.all().size(), 30u);
    EXPECT_EQ(s(c.all()[0].text), "混合砂浆 M2.5");
    EXPECT_EQ(texts(c.chosen()), (QStringList{"1.现浇混凝土 C20 碎石<40", "2.现浇混凝土 C25 碎石<40"}));

    // A mix chosen already adds nothing and says nothing.
    EXPECT_EQ(c.AddPBToSelect(indexOf(c, 1853)), normwiz::MixChoice::Added::Already);
    EXPECT_EQ(c.AddPBToSelect(-1), normwiz::MixChoice::Added::NothingSelected);
    EXPECT_EQ(c.AddPBToSelect(indexOf(c, 1831)), normwiz::MixChoice::Added::Added);
    EXPECT_EQ(c.AddPBToSelect(indexOf(c, 1854)), normwiz::MixChoice::Added::Added);
    EXPECT_TRUE(boxes.texts().isEmpty());
    // A fifth, also one of the four: the message first.
    EXPECT_EQ(c.AddPBToSelect(indexOf(c, 1855)), normwiz::MixChoice::Added::Full);
    EXPECT_EQ(c.AddPBToSelect(indexOf(c, 1853)), normwiz::MixChoice::Added::Full);
    EXPECT_EQ(boxes.texts(), (QStringList{normwiz::kFourMixesOnly, normwiz::kFourMixesOnly}));
    EXPECT_EQ(c.chosen().size(), 4u);

    // The second removed: the others keep their numbers; the save numbers them by position.
    ASSERT_TRUE(c.DelPBFromSelect(1));
    EXPECT_FALSE(c.DelPBFromSelect(5));
    EXPECT_EQ(texts(c.chosen()), (QStringList{"1.现浇混凝土 C20 碎石<40", "3.混合砂浆 M2.5", "4.现浇混凝土 C30 碎石<40"}));
    ASSERT_TRUE(c.SaveZH(normConn));
    EXPECT_EQ(stored(45), (QStringList{"1852/1", "1831/2", "1854/3"}));
    normwiz::MixChoice again;
    again.load(normConn, 45);
    EXPECT_EQ(texts(again.chosen()), (QStringList{"1.现浇混凝土 C20 碎石<40", "2.混合砂浆 M2.5", "3.现浇混凝土 C30 碎石<40"}));

    // "<<-" then 确定: none left; other norms' choices untouched.
    const QStringList others = stored(62);
    again.Clear();
    ASSERT_TRUE(again.SaveZH(normConn));
    EXPECT_TRUE(stored(45).isEmpty());
    EXPECT_EQ(stored(62), others);
}

TEST_F(MixChoiceTest, ARefusedWriteLeavesTheChoiceAsItWas)
{
    if (!ready())
        return;
    ui::RecordingResponder boxes;
    normwiz::MixChoice c;
    c.load(normConn, 62);
    const QStringList before = stored(62);
    ASSERT_EQ(before.size(), 2);
    c.AddPBToSelect(0);
    normConn.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON D_ZH WHEN NEW.Code=3 "
                                    "BEGIN SELECT RAISE(ABORT, '磁盘已满'); END"));
    EXPECT_FALSE(c.SaveZH(normConn));
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("磁盘已满")));
    EXPECT_EQ(stored(62), before);
    EXPECT_EQ(normConn.transactionLevel(), 0);
}

}  // namespace
