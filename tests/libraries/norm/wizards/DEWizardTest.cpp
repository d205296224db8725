// The supplementary-norm wizard without its window, on copies of the shipped databases: the pages'
// paths and captions, each page's checks in order, the lists and the proposed item number, the
// consumption grid's Enter rules, the summary for the region and the base generations, and the
// save (Add, Modify of a norm that has conversion items, a save that the database refuses).
#include "WizardFixture.h"

#include "libraries/data/NormConsumption.h"
#include "libraries/norm/wizards/WizardConsumption.h"
#include "foundation/modFuction.h"

#include <cstring>
#include <memory>

using namespace wizardtest;
namespace D = normlib::DSGridColumns;
using normwiz::DEWizard;
using normwiz::DSMove;
using normwiz::Focus;

namespace {

class DEWizardTest : public WizardFixture {
protected:
    std::unique_ptr<DEWizard> open(const QString& kind = QString())
    {
        auto w = std::make_unique<DEWizard>(inputs(kind));
        w->open();
        return w;
    }
    std::unique_ptr<DEWizard> openWith(const normwiz::WizardInputs& in)
    {
        auto w = std::make_unique<DEWizard>(in);
        w->open();
        return w;
    }
    // Next, with a name and unit given on page 2 so that it passes.
    DEWizard::Step next(DEWizard& w)
    {
        if (w.page() == 2) {
            if (w.name.isEmpty())
                w.name = QStringLiteral("补充定额");
            if (w.unit.isEmpty())
                w.unit = QStringLiteral("m3");
        }
        return w.Next();
    }
    int treeRowOf(DEWizard& w, const QString& code)
    {
        for (int r = 1; r < w.tree().rows(); ++r)
            if (w.tree().text(r, normwiz::TreeCol::Code) == code)
                return r;
        return -1;
    }
    int listRowOf(DEWizard& w, const QString& code)
    {
        for (int r = 1; r < w.normList().rows(); ++r)
            if (w.normList().text(r, normwiz::ListCol::Code) == code)
                return r;
        return -1;
    }
    // Page 4 of an Add into a chapter, the grid emptied.
    std::unique_ptr<DEWizard> atConsumption(const QString& chapter)
    {
        auto w = open(QStringLiteral("Add"));
        const int row = treeRowOf(*w, chapter);
        w->tree().setCurrentCell(row, 0);
        w->TreeRowChanged(row);
        next(*w);
        w->name = QStringLiteral("补充挖土");
        w->unit = QStringLiteral("10m3");
        next(*w);  // page 3: the reference found is loaded ...
        next(*w);
        EXPECT_EQ(w->page(), 4);
        w->consumption().setRows(1);  // ... and put aside here
        w->consumption().setRows(normwiz::kWizardDSRows);
        return w;
    }
    void type(DEWizard& w, int row, const QString& code, const QString& quantity = QString())
    {
        normwiz::DSContext context{&normConn, &w.region(), w.system().zc != 0};
        grid::GridModel& ds = w.consumption();
        normwiz::EnterDSCode(context, ds, row, code, ds.text(row, D::Code));
        if (!quantity.isEmpty())
            normwiz::EnterDSQuantity(ds, row, quantity, ds.text(row, D::Number));
    }
    double jnPrice(int sysCode)
    {
        return normConn
            .query(QStringLiteral("SELECT p.CorePrice FROM D_CJ c JOIN D_CJDJSD p ON p.MateID=c.ID AND p.CoreCode='JN' "
                                  "WHERE c.SysCode=?"),
                   {sysCode})
            .number(0);
    }
    double basePrice(int sysCode, const char* generation)
    {
        db::Recordset rs = normConn.query(
            QStringLiteral("SELECT p.CorePrice FROM D_CJ c JOIN D_CJDJZ p ON p.MateID=c.ID AND p.CoreCode=? WHERE c.SysCode=?"),
            {QString::fromLatin1(generation), sysCode});
        return rs.eof() ? 0.0 : rs.number(0);
    }
};

// Where Next and Previous lead from each opening, with the Previous button's state and the
// Next button's caption after each step.
TEST_F(DEWizardTest, PagePathsAndCaptionsFollowTheModeAndTheOpening)
{
    if (!ready())
        return;
    struct Case {
        const char* kind;
        bool chooseModify;  // on page 0, before the steps
        const char* steps;  // N next, P previous
        std::vector<int> pages;
        std::vector<bool> previous;
        std::vector<const char*> captions;
    };
    const char* n = "下一步>(&N)";
    const char* f = "完成(&F)";
    const char* again = "下一步(&N)";
    const Case cases[] = {
        {"", false, "NNNNNPPPPP", {1, 2, 3, 4, 5, 4, 3, 2, 1, 0},
         {true, true, true, true, true, true, true, true, true, false}, {n, n, n, n, f, again, again, again, again, again}},
        {"", true, "NNNNP", {1, 2, 4, 5, 4}, {true, true, true, true, true}, {n, n, n, f, again}},
        {"", true, "NNNNPPP", {1, 2, 4, 5, 4, 2, 1}, {true, true, true, true, true, true, true},
         {n, n, n, f, again, again, again}},
        {"Add", false, "P", {0}, {false}, {n}},
        {"Modify", false, "NN", {4, 5}, {true, true}, {n, f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.chooseModify ? " modify " : " add ") + c.steps);
        auto w = open(QString::fromLatin1(c.kind));
        if (QString::fromLatin1(c.kind).isEmpty()) {
            EXPECT_EQ(w->page(), 0);
            EXPECT_FALSE(w->previousEnabled());
        }
        w->chooseModify(c.chooseModify || QString::fromLatin1(c.kind) == QLatin1String("Modify"));
        for (size_t i = 0; i < std::strlen(c.steps); ++i) {
            if (c.steps[i] == 'N')
                EXPECT_EQ(next(*w), DEWizard::Step::Moved) << i;
            else
                w->Previous();
            EXPECT_EQ(w->page(), c.pages[i]) << i;
            EXPECT_EQ(w->previousEnabled(), c.previous[i]) << i;
            EXPECT_EQ(s(w->nextCaption()), c.captions[i]) << i;
        }
    }
    // "Add" opens on page 1 with Previous enabled, "Modify" on page 2 for the list's first norm.
    auto add = open(QStringLiteral("Add"));
    EXPECT_EQ(add->page(), 1);
    EXPECT_TRUE(add->previousEnabled());
    EXPECT_FALSE(add->modifying());
    EXPECT_EQ(s(add->helpText().section(u'\n', 0, 0)), "　　请选中添加的补充定额所属章节。快速定位处可根据您输入的章节");
    auto modify = open(QStringLiteral("Modify"));
    EXPECT_EQ(modify->page(), 2);
    EXPECT_TRUE(modify->modifying());
    EXPECT_EQ(s(modify->name), "人工挖一般土方 普通土");
    EXPECT_EQ(s(modify->helpText()), "　　修改定额名称及单位，然后按下一步按钮。");
}

// The checks of pages 1 and 2 run in their order, each with its message, and keep the page.
TEST_F(DEWizardTest, ThePageChecksRunInTheirOrder)
{
    if (!ready())
        return;
    ui::RecordingResponder boxes;
    auto w = open(QStringLiteral("Add"));
    next(*w);
    ASSERT_EQ(w->page(), 2);
    struct Case {
        const char* name;
        const char* unit;
        const char* message;
        Focus focus;
    };
    const Case cases[] = {
        {"", "", "定额名称不能为空！", Focus::Name},
        {"   ", "m3", "定额名称不能为空！", Focus::Name},
        {"砌块墙", "", "定额单位不能为空！", Focus::Unit},
    };
    for (const Case& c : cases) {
        boxes.clear();
        w->name = QString::fromUtf8(c.name);
        w->unit = QString::fromUtf8(c.unit);
        EXPECT_EQ(w->Next(), DEWizard::Step::Stayed) << c.message;
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(boxes.requests().first().icon, ui::Icon::Warning);
        EXPECT_EQ(s(boxes.requests().first().caption), "墨凡套价");
        EXPECT_EQ(w->focus(), c.focus);
        EXPECT_EQ(w->page(), 2);
    }
    // Without fee flags the unit is the last check.
    boxes.clear();
    w->name = QStringLiteral("砌块墙");
    w->unit = QStringLiteral("m3");
    EXPECT_EQ(w->Next(), DEWizard::Step::Moved);
    EXPECT_TRUE(boxes.texts().isEmpty());

    // With fee flags: one must be chosen, and it must still be in the table.
    mainConn.execute(QStringLiteral("UPDATE System SET JF=1 WHERE SystemCode='HJ'"));
    auto fee = open(QStringLiteral("Add"));
    next(*fee);
    fee->name = QStringLiteral("砌块墙");
    fee->unit = QStringLiteral("m3");
    boxes.clear();
    EXPECT_EQ(fee->Next(), DEWizard::Step::Stayed);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("请选择计费价格标识！")});
    EXPECT_EQ(fee->focus(), Focus::FeeFlag);
    fee->feeIndex = 5;  // R+J*0.5, ID 6
    EXPECT_EQ(s(fee->feeFlags().at(5).text), "(R+J)*0.5");
    mainConn.execute(QStringLiteral("DELETE FROM JF WHERE ID=6"));
    boxes.clear();
    EXPECT_EQ(fee->Next(), DEWizard::Step::Stayed);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("计费价格标识错误！")});
    fee->feeIndex = 4;  // R*0.9
    EXPECT_EQ(fee->Next(), DEWizard::Step::Moved);

    // Page 1 of Add refuses a chapter that is not chosen; Enter in its box says so too.
    normConn.execute(QStringLiteral("DELETE FROM D_DMSY"));
    auto empty = open(QStringLiteral("Add"));
    boxes.clear();
    EXPECT_TRUE(empty->numberDisplay().isEmpty());
    EXPECT_EQ(empty->EnterInLocate(), Focus::Locate);
    EXPECT_EQ(empty->Next(), DEWizard::Step::Stayed);
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("请选中要添加定额的章节!"), QStringLiteral("请选择补充定额章节!")}));
    EXPECT_EQ(boxes.requests().first().icon, ui::Icon::Critical);
    EXPECT_EQ(empty->page(), 1);
}

// The grid of either wizard: its captions and widths, and the summary copy's shown columns.
TEST(WizardConsumptionGrid, TheLayoutsOfTheSupplementaryAndTheConversionWizard)
{
    struct Case {
        normwiz::DSGridKind kind;
        const char* quantity;
        const char* base;
        std::vector<int> widths;  // columns 0 to 8
        std::vector<int> summary;  // columns 0 to 4
    };
    const Case cases[] = {
        {normwiz::DSGridKind::Supplementary, "用量", "定额用量", {300, 700, 2500, 600, 1100, 0, 0, 800, 900}, {300, 700, 2500, 600, 600}},
        {normwiz::DSGridKind::Conversion, "换算量", "定额量", {300, 600, 2300, 500, 900, 800, 0, 800, 800}, {300, 600, 2300, 600, 600}},
    };
    for (const Case& c : cases) {
        grid::GridModel ds, summary;
        normwiz::SetDSGridHead(ds, summary, c.kind);
        EXPECT_EQ(ds.cols(), 14);
        EXPECT_EQ(ds.rows(), normwiz::kWizardDSRows);
        EXPECT_EQ(summary.rows(), 1);
        EXPECT_EQ(s(ds.text(0, D::Number)), c.quantity);
        EXPECT_EQ(s(ds.text(0, D::BaseNumber)), c.base);
        EXPECT_EQ(s(summary.text(0, D::Number)), "用量");
        EXPECT_EQ(s(ds.text(0, D::Price)) + s(ds.text(0, D::CorePrice)), "单价单价");
        for (int col = 0; col < 9; ++col)
            EXPECT_EQ(ds.colWidth(col), c.widths[size_t(col)]) << col;
        for (int col = 0; col < 14; ++col)
            EXPECT_EQ(summary.colWidth(col), col < 5 ? c.summary[size_t(col)] : 0) << col;
        EXPECT_TRUE(ds.isColHidden(D::MateID));
    }
}

TEST_F(DEWizardTest, FeeFlagsAndCodesAreWrittenInTheirForms)
{
    struct Flag {
        const char* dep;
        double coe;
        const char* text;
    };
    for (const Flag& f : {Flag{"R", 1, "R"}, Flag{"R+J", 0.8, "(R+J)*0.8"}, Flag{"Z", 1.1, "Z*1.1"}, Flag{"J", 0.5, "J*0.5"}})
        EXPECT_EQ(s(normwiz::FeeFlagText(QString::fromLatin1(f.dep), f.coe)), f.text);
    struct Code {
        int tome, chart, nucha;
        const char* code;
    };
    for (const Code& c : {Code{3, 12, 40, "3-12-40"}, Code{3, 0, 40, "3-40"}, Code{2, 5, 101, "2-5-101"}, Code{2, 0, 101, "2-101"}})
        EXPECT_EQ(s(normwiz::DECodeOf(c.tome, c.chart, c.nucha)), c.code);
}

// The proposed item number is one above the chapter's highest (1 in a chapter without items), the
// number display the code it gives; the chapter handed over with "Add" is the one page 1 opens on.
TEST_F(DEWizardTest, TheProposedItemNumberAndItsCodeWithAndWithoutChapters)
{
    if (!ready())
        return;
    normConn.execute(QStringLiteral("INSERT INTO D_DMSY (TomeCode, ChartCode, Name, Col, KindCode, BCKindCode) "
                                    "VALUES (1, 9, '第九节 空节', 2, '1109', '1109')"));
    struct Case {
        int tome, chart;
        const char* display;
    };
    const Case cases[] = {
        {1, 1, "1-1-13"},  // items 1 to 12
        {1, 2, "1-2-15"},  // items 1 to 14, and conversion items
        {1, 9, "1-9-1"},   // a chapter without items
        {0, 0, "1-1"},     // nothing handed over: the tree's first row, book 1 itself
        {7, 7, "1-1"},     // a chapter the tree does not hold: the first row
    };
    for (const Case& c : cases) {
        normwiz::WizardInputs in = inputs(QStringLiteral("Add"));
        in.tome = c.tome;
        in.chart = c.chart;
        auto w = openWith(in);
        EXPECT_EQ(s(w->numberDisplay()), c.display) << c.tome << "-" << c.chart;
        EXPECT_EQ(s(w->numberLabel()), "补充定额号");
    }
    auto w = open(QStringLiteral("Add"));
    EXPECT_EQ(s(w->tree().text(1, normwiz::TreeCol::Code)), "1-0");
    EXPECT_EQ(s(w->tree().text(2, normwiz::TreeCol::Code)), "1-1");
    EXPECT_EQ(w->tree().outlineLevel(2), 1);
    // Typed into the box: the tree by code or name; the find button: the norm list, which gives
    // the chapter of the norm found.
    EXPECT_GT(w->LocateTyped(QStringLiteral("1-2")), 0);
    EXPECT_EQ(s(w->numberDisplay()), "1-2-15");
    EXPECT_GT(w->LocateTyped(QStringLiteral("第一节")), 0);
    EXPECT_EQ(s(w->numberDisplay()), "1-1-13");
    EXPECT_GT(w->FindInList(QStringLiteral("挖掘机挖沟槽")), 0);
    EXPECT_EQ(s(w->numberDisplay()), "1-2-15");

    // A system without chapters shows its books only, and a new item's code leaves the chapter out.
    mainConn.execute(QStringLiteral("UPDATE System SET ChartCode=0 WHERE SystemCode='HJ'"));
    auto books = open(QStringLiteral("Add"));
    EXPECT_EQ(s(books->tree().text(1, normwiz::TreeCol::Code)), "1");
    EXPECT_EQ(s(books->tree().text(2, normwiz::TreeCol::Code)), "2");
    EXPECT_EQ(s(books->numberDisplay()), "1-1");
}

// Enter in the code and quantity cells, as a table of what is typed into a row.
TEST_F(DEWizardTest, TheGridsEnterRulesForTypedCodesAndQuantities)
{
    if (!ready())
        return;
    auto w = atConsumption(QStringLiteral("1-2"));
    grid::GridModel& ds = w->consumption();
    normwiz::DSContext context{&normConn, &w->region(), true};
    struct Case {
        const char* before;  // a code typed first ("" none)
        const char* typed;
        DSMove move;
        const char* code;
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"", "", DSMove::ToNextButton, "", "", ""},
        {"", "1", DSMove::ToQuantity, "1", "综合工日（土建）", ""},
        {"1", "1", DSMove::ToQuantity, "1", "综合工日（土建）", ""},
        {"", "12.5", DSMove::ToQuantity, "12", "镀锌低碳钢丝 22#", ""},
        {"", "13.5", DSMove::ToQuantity, "14", "圆钉", ""},
        {"", " 13 号", DSMove::ToQuantity, "13", "镀锌低碳钢丝 8#", ""},
        {"", "*1", DSMove::Stay, "*1", "成品实木镶板门扇", ""},
        {"", "abc", DSMove::ToQuantity, "", "", ""},
        {"", "99999", DSMove::ToQuantity, "", "", "无此项材机"},
        {"", "*999", DSMove::Stay, "", "", "无此项主材"},
        {"1", "99999", DSMove::ToQuantity, "1", "综合工日（土建）", "无此项材机"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ds.setRows(1);
        ds.setRows(normwiz::kWizardDSRows);
        if (*c.before)
            normwiz::EnterDSCode(context, ds, 1, QString::fromUtf8(c.before), QString());
        ui::RecordingResponder boxes;
        EXPECT_EQ(normwiz::EnterDSCode(context, ds, 1, QString::fromUtf8(c.typed), ds.text(1, D::Code)), c.move);
        EXPECT_EQ(s(ds.text(1, D::Code)), c.code);
        EXPECT_EQ(s(ds.text(1, D::Name)), c.name);
        EXPECT_EQ(boxes.texts(), *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
    }
    // A main material in a system without them is refused before anything is looked up.
    {
        ds.setRows(1);
        ds.setRows(normwiz::kWizardDSRows);
        ui::RecordingResponder boxes;
        normwiz::DSContext none{&normConn, &w->region(), false};
        EXPECT_EQ(normwiz::EnterDSCode(none, ds, 1, QStringLiteral("*1"), QString()), DSMove::Stay);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("本系统内不含主材！")});
        EXPECT_TRUE(ds.text(1, D::MateID).isEmpty());
    }

    struct Quantity {
        const char* typed;
        const char* price;  // the regional price in column 7
        const char* quantity;
        const char* amount;
        const char* message;
    };
    const Quantity quantities[] = {
        {"2*(3+4)", "10.5", "14.00", "147.00", ""},
        {"1/3", "10.5", "0.3333", "3.50", ""},
        {"0.123456", "10.5", "0.1235", "1.30", ""},
        {"{2+[3*(1+1)]}/4", "", "2.00", "0.00", ""},
        {"2*", "10.5", "0.00", "0.00", "表达式非法!"},
        {"1/0", "10.5", "0.00", "0.00", "除数为0!"},
    };
    for (const Quantity& q : quantities) {
        SCOPED_TRACE(q.typed);
        ui::RecordingResponder boxes;
        ds.setText(2, D::CorePrice, QString::fromUtf8(q.price));
        EXPECT_EQ(normwiz::EnterDSQuantity(ds, 2, QString::fromUtf8(q.typed), ds.text(2, D::Number)), DSMove::ToNextRow);
        EXPECT_EQ(s(ds.text(2, D::Number)), q.quantity);
        EXPECT_EQ(s(ds.text(2, D::Amount)), q.amount);
        EXPECT_EQ(boxes.texts(), *q.message ? QStringList{QString::fromUtf8(q.message)} : QStringList());
    }
    // Unchanged, it moves on all the same; on the last row it stays.
    EXPECT_EQ(normwiz::EnterDSQuantity(ds, 2, ds.text(2, D::Number), ds.text(2, D::Number)), DSMove::ToNextRow);
    EXPECT_EQ(normwiz::EnterDSQuantity(ds, ds.rows() - 1, QStringLiteral("1"), QString()), DSMove::Stay);

    // Replacing a row's resource keeps its quantity and prices it anew.
    ds.setRows(1);
    ds.setRows(normwiz::kWizardDSRows);
    type(*w, 1, QStringLiteral("1"), QStringLiteral("2"));
    EXPECT_EQ(s(ds.text(1, D::Amount)), s(modFuction::FormatNumber(modFuction::Round2(2 * jnPrice(1)), QStringLiteral("0.00"))));
    type(*w, 1, QStringLiteral("14"));
    EXPECT_EQ(s(ds.text(1, D::Name)), "圆钉");
    EXPECT_EQ(s(ds.text(1, D::Number)), "2.00");
    EXPECT_EQ(s(ds.text(1, D::Amount)), s(modFuction::FormatNumber(modFuction::Round2(2 * jnPrice(14)), QStringLiteral("0.00"))));
}

TEST_F(DEWizardTest, PlusCopiesAFilledLineAndMinusRemovesOneWhileAnotherRemains)
{
    if (!ready())
        return;
    auto w = atConsumption(QStringLiteral("1-2"));
    grid::GridModel& ds = w->consumption();
    type(*w, 1, QStringLiteral("1"), QStringLiteral("2"));
    ds.setCurrentCell(1, D::Code);
    EXPECT_TRUE(normwiz::InsertDSLine(ds));
    EXPECT_EQ(s(ds.text(2, D::Name)), "综合工日（土建）");
    EXPECT_EQ(ds.row(), 1);
    EXPECT_EQ(ds.rows(), normwiz::kWizardDSRows + 1);
    ds.setCurrentCell(3, D::Code);
    EXPECT_FALSE(normwiz::InsertDSLine(ds));  // an empty row
    EXPECT_FALSE(normwiz::DeleteDSLine(ds));
    ds.setCurrentCell(1, D::Code);
    EXPECT_TRUE(normwiz::DeleteDSLine(ds));
    EXPECT_EQ(ds.rows(), normwiz::kWizardDSRows);
    EXPECT_EQ(ds.text(1, D::Marker), normlib::kRowMarker);
    ds.setRows(2);  // one data row left: it stays
    ds.setCurrentCell(1, D::Code);
    EXPECT_FALSE(normwiz::DeleteDSLine(ds));
    EXPECT_EQ(ds.rows(), 2);
}

// Page 5 rolls the lines up for the region and for every base generation; the save stores the
// boxes (one overwritten by hand) for the region, the roll-ups for the generations, the lines and
// the norm, which its chapter's index finds.
TEST_F(DEWizardTest, TheSummaryOfTheRegionAndTheGenerationsIsStoredWithTheNorm)
{
    if (!ready())
        return;
    ui::RecordingResponder boxes;
    auto w = atConsumption(QStringLiteral("1-2"));
    type(*w, 1, QStringLiteral("1"), QStringLiteral("2"));
    type(*w, 2, QStringLiteral("14"), QStringLiteral("1.5"));
    type(*w, 3, QStringLiteral("*1"), QStringLiteral("0.5"));
    const long long mainId = w->consumption().text(3, D::MateID).toLongLong();
    ASSERT_EQ(next(*w), DEWizard::Step::Moved);
    ASSERT_EQ(w->page(), 5);
    const double labour = modFuction::Round2(2 * jnPrice(1));
    const double material = modFuction::Round2(1.5 * jnPrice(14));
    EXPECT_EQ(s(w->manPrice), s(modFuction::FormatNumber(labour, QStringLiteral("0.00"))));
    EXPECT_EQ(s(w->matePrice), s(modFuction::FormatNumber(material, QStringLiteral("0.00"))));
    EXPECT_EQ(s(w->machPrice), "0.00");
    EXPECT_EQ(s(w->corePrice), s(modFuction::FormatNumber(labour + material, QStringLiteral("0.00"))));
    EXPECT_EQ(s(w->summary().text(3, D::Code)), "*1");
    EXPECT_EQ(w->summary().rows(), w->consumption().rows());
    // Nine generations; Z8 and Z7 are priced, the others have no prices and total 0.
    ASSERT_EQ(w->baseRegions().size(), 9);
    ASSERT_EQ(w->baseTotals().size(), 9u);
    EXPECT_EQ(s(w->baseRegions().first()), "Z8");
    const double z8 = modFuction::Round2(2 * basePrice(1, "Z8")) + modFuction::Round2(1.5 * basePrice(14, "Z8"));
    EXPECT_DOUBLE_EQ(w->baseTotals()[0].RegionalTotal, z8);
    EXPECT_DOUBLE_EQ(w->baseTotals()[8].RegionalTotal, 0);

    w->corePrice = QStringLiteral("12.5");
    const long long norms = count(QStringLiteral("SELECT COUNT(*) FROM D_DM"));
    ASSERT_EQ(w->Next(), DEWizard::Step::Finished);
    EXPECT_TRUE(boxes.texts().isEmpty()) << s(boxes.lastText());
    const long long id = w->savedId();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DM")), norms + 1);
    db::Recordset dm = normConn.query(
        QStringLiteral("SELECT DECode, Name, Unit, Type, HSCode, TomeCode, ChartCode, NuchaCode, JF, DMIndex FROM D_DM WHERE ID=?"),
        {id});
    ASSERT_FALSE(dm.eof());
    EXPECT_EQ(s(dm.text(0)), "1-2-15");
    EXPECT_EQ(s(dm.text(1)), "补充挖土");
    EXPECT_EQ(s(dm.text(2)), "10m3");
    EXPECT_EQ(dm.integer(3), 2);
    EXPECT_EQ(dm.integer(4), 0);
    EXPECT_EQ(dm.integer(7), 15);
    EXPECT_EQ(dm.integer(8), 0);
    EXPECT_EQ(dm.integer(9), 1102);
    db::Recordset price = normConn.query(
        QStringLiteral("SELECT CorePrice, ManPrice, MatePrice, MachPrice, JFPrice FROM D_DMDJSD WHERE DMID=? AND CoreCode='JN'"), {id});
    ASSERT_FALSE(price.eof());
    EXPECT_DOUBLE_EQ(price.number(0), 12.5);
    EXPECT_DOUBLE_EQ(price.number(1), labour);
    EXPECT_DOUBLE_EQ(price.number(2), material);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DMDJSD WHERE DMID=?"), {id}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DMDJZ WHERE DMID=?"), {id}), 9);
    EXPECT_DOUBLE_EQ(normConn.query(QStringLiteral("SELECT CorePrice FROM D_DMDJZ WHERE DMID=? AND CoreCode='Z8'"), {id}).number(0), z8);
    QStringList lines;
    for (db::Recordset rs = normConn.query(QStringLiteral("SELECT MateID, Number, MateType FROM D_DS WHERE DMID=? ORDER BY rowid"), {id});
         !rs.eof(); rs.moveNext())
        lines << rs.text(0) + u':' + QString::number(rs.number(1)) + u':' + rs.text(2);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("1:2:1"), QStringLiteral("62:1.5:1"), QString::number(mainId) + QStringLiteral(":0.5:4")}));
}

// In the region of a base generation the boxes give that generation's row; the others their roll-ups.
TEST_F(DEWizardTest, InABaseGenerationTheBoxesGiveItsRowAndTheOthersTheirRollUps)
{
    if (!ready())
        return;
    normwiz::WizardInputs in = inputs(QStringLiteral("Add"));
    in.coreCode = QStringLiteral("Z8");
    in.djCode = QStringLiteral("Z");
    auto w = openWith(in);
    next(*w);
    next(*w);
    next(*w);
    w->consumption().setRows(1);
    w->consumption().setRows(normwiz::kWizardDSRows);
    type(*w, 1, QStringLiteral("1"), QStringLiteral("1"));
    next(*w);
    w->corePrice = QStringLiteral("99");
    ASSERT_EQ(w->Next(), DEWizard::Step::Finished);
    const long long id = w->savedId();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DMDJZ WHERE DMID=?"), {id}), 9);
    EXPECT_DOUBLE_EQ(normConn.query(QStringLiteral("SELECT CorePrice FROM D_DMDJZ WHERE DMID=? AND CoreCode='Z8'"), {id}).number(0), 99);
    EXPECT_DOUBLE_EQ(normConn.query(QStringLiteral("SELECT CorePrice FROM D_DMDJZ WHERE DMID=? AND CoreCode='Z7'"), {id}).number(0),
                     modFuction::Round2(basePrice(1, "Z7")));
}

// A region table of twelve generations: all twelve are rolled up and stored.
TEST_F(DEWizardTest, EveryBaseGenerationIsRolledUpAndStoredHoweverManyThereAre)
{
    if (!ready())
        return;
    for (const char* code : {"Z9", "Z10", "Z11"})
        mainConn.execute(QStringLiteral("INSERT INTO S_DQ (ID, CoreCode, CoreName, DJCode, OrderCodeTX) VALUES (20, ?, ?, 'Z', 'C')"),
                         {QString::fromLatin1(code), QString::fromLatin1(code)});
    auto w = atConsumption(QStringLiteral("1-1"));
    type(*w, 1, QStringLiteral("1"), QStringLiteral("1"));
    next(*w);
    EXPECT_EQ(w->baseTotals().size(), 12u);
    ASSERT_EQ(w->Next(), DEWizard::Step::Finished);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DMDJZ WHERE DMID=?"), {w->savedId()}), 12);
}

// Modify changes the norm chosen, by its ID: its conversion items, which share its book, chapter
// and item number, keep their names and lines.
TEST_F(DEWizardTest, ModifyChangesTheChosenNormAndNotItsConversionItems)
{
    if (!ready())
        return;
    auto w = open();
    w->chooseModify(true);
    next(*w);
    ASSERT_EQ(w->page(), 1);
    EXPECT_EQ(s(w->numberLabel()), "修改定额号");
    const int row = listRowOf(*w, QStringLiteral("1-2-9"));
    ASSERT_GT(row, 0);
    EXPECT_LT(listRowOf(*w, QStringLiteral("1-2-9-1")), 0);  // the list holds no conversion item
    w->normList().setCurrentCell(row, 0);
    w->ListRowChanged(row);
    EXPECT_EQ(s(w->numberDisplay()), "1-2-9");
    const long long lines = count(QStringLiteral("SELECT COUNT(*) FROM D_DS WHERE DMID=21"));
    ASSERT_EQ(lines, 2);
    const QString conversionNames = text(QStringLiteral("SELECT group_concat(Name, '|') FROM D_DM WHERE GLDMID=21"));
    ASSERT_FALSE(conversionNames.isEmpty());
    const long long conversionLines = count(QStringLiteral("SELECT COUNT(*) FROM D_DS WHERE DMID IN (SELECT ID FROM D_DM WHERE GLDMID=21)"));
    ASSERT_EQ(w->Next(), DEWizard::Step::Moved);
    EXPECT_EQ(w->page(), 2);
    EXPECT_EQ(w->modifiedId(), 21);
    EXPECT_EQ(s(w->name), "挖掘机挖沟槽土方 普通土");
    w->name = QStringLiteral("挖掘机挖沟槽土方 改");
    ASSERT_EQ(w->Next(), DEWizard::Step::Moved);
    ASSERT_EQ(w->page(), 4);
    grid::GridModel& ds = w->consumption();
    EXPECT_EQ(s(ds.text(int(lines) + 1, D::Code)), "");
    ds.setCurrentCell(1, D::Code);
    ASSERT_TRUE(normwiz::DeleteDSLine(ds));
    ASSERT_EQ(w->Next(), DEWizard::Step::Moved);
    const long long norms = count(QStringLiteral("SELECT COUNT(*) FROM D_DM"));
    ASSERT_EQ(w->Next(), DEWizard::Step::Finished);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DM")), norms);
    EXPECT_EQ(s(text(QStringLiteral("SELECT Name FROM D_DM WHERE ID=21"))), "挖掘机挖沟槽土方 改");
    EXPECT_EQ(count(QStringLiteral("SELECT Type FROM D_DM WHERE ID=21")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DS WHERE DMID=21")), lines - 1);
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(Name, '|') FROM D_DM WHERE GLDMID=21")), conversionNames);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DS WHERE DMID IN (SELECT ID FROM D_DM WHERE GLDMID=21)")),
              conversionLines);
}

// A save the database refuses is told with its reason; nothing is stored and page 5 stays.
TEST_F(DEWizardTest, ASaveTheDatabaseRefusesStoresNothingAndKeepsTheLastPage)
{
    if (!ready())
        return;
    auto w = atConsumption(QStringLiteral("1-2"));
    type(*w, 1, QStringLiteral("1"), QStringLiteral("2"));
    type(*w, 2, QStringLiteral("14"), QStringLiteral("1"));
    next(*w);
    normConn.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON D_DS WHEN NEW.MateID=62 "
                                    "BEGIN SELECT RAISE(ABORT, '磁盘已满'); END"));
    const auto counts = [&] {
        QStringList c;
        for (const char* t : {"D_DM", "D_DS", "D_DMDJSD", "D_DMDJZ"})
            c << QString::number(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))));
        return c;
    };
    const QStringList before = counts();
    ui::RecordingResponder boxes;
    EXPECT_EQ(w->Next(), DEWizard::Step::Stayed);
    EXPECT_EQ(w->page(), 5);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("磁盘已满"))) << s(boxes.lastText());
    EXPECT_EQ(counts(), before);
    EXPECT_EQ(normConn.transactionLevel(), 0);
    // Once the database takes it, the same Finish stores it.
    normConn.execute(QStringLiteral("DROP TRIGGER refuse"));
    EXPECT_EQ(w->Next(), DEWizard::Step::Finished);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DS WHERE DMID=?"), {w->savedId()}), 2);
}

// Page 3 first stands on the norm before the new one and loads its lines on Next; the name box
// fetches an item of the chapter by its number.
TEST_F(DEWizardTest, TheReferenceNormAndTheNameBoxsNumberLookup)
{
    if (!ready())
        return;
    auto w = open(QStringLiteral("Add"));
    const int chapter = treeRowOf(*w, QStringLiteral("1-2"));
    w->TreeRowChanged(chapter);
    ASSERT_EQ(s(w->numberDisplay()), "1-2-15");
    next(*w);
    w->name = QStringLiteral("5");
    EXPECT_EQ(w->EnterInName(), Focus::Name);
    EXPECT_EQ(s(w->name), "人工挖地坑土方 普通土 坑深≤2m");
    EXPECT_EQ(s(w->unit), "10m3");
    EXPECT_EQ(w->EnterInName(), Focus::Unit);  // a name: on to the unit
    w->name = QStringLiteral("99");
    EXPECT_EQ(w->EnterInName(), Focus::Name);  // no item 99: nothing changes
    EXPECT_EQ(s(w->name), "99");
    EXPECT_EQ(w->EnterInUnit(), Focus::NextButton);
    w->name = QStringLiteral("补充挖土");
    ASSERT_EQ(w->Next(), DEWizard::Step::Moved);
    ASSERT_EQ(w->page(), 3);
    EXPECT_EQ(s(w->referenceDisplay()), "1-2-14");
    EXPECT_EQ(w->focus(), Focus::CallLocate);
    // Another reference chosen in the list replaces it; Next loads its lines.
    EXPECT_GT(w->CallLocateTyped(QStringLiteral("1-1-1"), false), 0);
    EXPECT_EQ(s(w->referenceDisplay()), "1-1-1");
    EXPECT_GT(w->CallFind(QStringLiteral("坚土槽深≤4m")), 0);
    EXPECT_EQ(s(w->referenceDisplay()), "1-2-4");
    ASSERT_EQ(w->Next(), DEWizard::Step::Moved);
    const long long lines = count(QStringLiteral("SELECT COUNT(*) FROM D_DS WHERE DMID=16"));
    ASSERT_GT(lines, 0);
    EXPECT_FALSE(w->consumption().text(int(lines), D::MateID).isEmpty());
    EXPECT_TRUE(w->consumption().text(int(lines) + 1, D::MateID).isEmpty());
    EXPECT_EQ(w->consumption().rows(), normwiz::kWizardDSRows);
}

// A norm's stored lines: 49 empty rows offered below a short list, one below a long one; a line
// whose resource is gone reads "无此项材机" without an ID, a coefficient line its letter.
TEST_F(DEWizardTest, LoadingANormsLinesLeavesAnEmptyRowAfterThem)
{
    if (!ready())
        return;
    auto w = open(QStringLiteral("Add"));
    db::Transaction t(normConn);
    for (int i = 0; i < 60; ++i)
        normConn.execute(QStringLiteral("INSERT INTO D_DS (DMID, MateID, MateType, Number) VALUES (9001, 1, 1, ?)"), {i + 1});
    normConn.execute(QStringLiteral("INSERT INTO D_DS (DMID, MateID, MateType, Number) VALUES (9002, 1, 1, 2), "
                                    "(9002, 99999, 1, 1), (9002, -1, 1, 1.2)"));
    t.commit();
    w->FillDSToGrid(9001);
    grid::GridModel& ds = w->consumption();
    EXPECT_EQ(ds.rows() - 1, 61);
    EXPECT_EQ(s(ds.text(60, D::Number)), "60.00");
    EXPECT_TRUE(ds.text(61, D::Code).isEmpty());
    EXPECT_EQ(s(ds.text(0, D::Code)), "编号");
    EXPECT_EQ(ds.colWidth(D::Number), 1100);
    w->FillDSToGrid(9002);
    EXPECT_EQ(ds.rows() - 1, 49);
    EXPECT_EQ(s(ds.text(2, D::Name)), "无此项材机");
    EXPECT_TRUE(ds.text(2, D::MateID).isEmpty());
    EXPECT_EQ(s(ds.text(3, D::Code)), "R");
    EXPECT_EQ(s(ds.text(3, D::Name)), "人工系数");
    // The vanished line is not counted; the coefficient row is, and scales its part.
    const std::vector<modManagerDE::DSLine> lines = normwiz::GetDSArray(ds);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].MateID, -1);
}

}  // namespace
