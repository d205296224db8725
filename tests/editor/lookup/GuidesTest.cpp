// The bill guide, the norm guide and the reverse lookup without their windows, on the shipped
// bill library and norm system.
#include "LookupTestSupport.h"
#include "editor/lookup/BillGuide.h"
#include "editor/lookup/BillsOfNorm.h"
#include "editor/lookup/NormGuide.h"

#include <gtest/gtest.h>

namespace {

namespace B = lookup::BillOutlineColumns;
namespace L = lookup::GuideListColumns;

std::string s(const QString& text) { return text.toStdString(); }

class GuidesTest : public lookuptest::NormSystemFixture {
protected:
    int rowOfCode(const grid::GridModel& g, const QString& code, int col = B::Code)
    {
        for (int r = 0; r < g.rows(); ++r)
            if (g.text(r, col) == code)
                return r;
        return -1;
    }
    QStringList shownCodes(const grid::GridModel& g, int col)
    {
        QStringList out;
        for (int r = g.fixedRows(); r < g.rows(); ++r)
            if (!g.isRowHidden(r))
                out << g.text(r, col);
        return out;
    }
    QStringList column(const grid::GridModel& g, int col)
    {
        QStringList out;
        for (int r = 0; r < g.rows(); ++r)
            out << g.text(r, col);
        return out;
    }
    long long scalar(const QString& sql) { return mainConn.query(sql).integer(0); }
};

// ---- bill outline ----------------------------------------------------------------------------

TEST_F(GuidesTest, TheOutlineOfEachEditionHasItsRowsInCodeOrderAtTheirLevels)
{
    for (long spec : {1L, 2L}) {
        const QString table = spec == 2 ? QStringLiteral("Bill_2") : QStringLiteral("Bill");
        grid::GridModel g;
        lookup::FillBilltoVsf(g, mainConn, spec);
        ASSERT_EQ(g.rows(), scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table) + 1) << spec;
        QStringList codes = column(g, B::Code).mid(1);
        QStringList sorted = codes;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(codes, sorted);
        for (int r = 1; r < g.rows(); ++r) {
            ASSERT_TRUE(g.isNode(r));
            EXPECT_EQ(g.outlineLevel(r), g.text(r, B::Grade).toInt()) << r;
            EXPECT_EQ(g.cellBackColor(r, B::Name).isValid(), g.outlineLevel(r) < 3) << r;
        }
        const int r = rowOfCode(g, QStringLiteral("010101001"));
        ASSERT_GT(r, 0);
        EXPECT_EQ(s(g.text(r, B::Name)), "平整场地");
        EXPECT_EQ(g.text(r, B::Id).toLong(),
                  scalar(QStringLiteral("SELECT ID FROM %1 WHERE Code='010101001'").arg(table)));
        EXPECT_EQ(g.colWidth(B::Grade), 0);
        EXPECT_EQ(g.colWidth(B::Name), 2000);
    }
}

TEST_F(GuidesTest, AMissingBillTableThrowsAndLeavesTheOutline)
{
    mainConn.execute(QStringLiteral("DROP VIEW BillWorkDM"));
    mainConn.execute(QStringLiteral("DROP TABLE Bill"));
    grid::GridModel g;
    g.setCols(B::Count);
    g.setRows(1);
    EXPECT_ANY_THROW(lookup::FillBilltoVsf(g, mainConn, 1));
    EXPECT_EQ(g.rows(), 1);
}

TEST_F(GuidesTest, TheExpandToolsOpenTheOutlineByCodeLevels)
{
    grid::GridModel g;
    lookup::FillBilltoVsf(g, mainConn, 2);
    const auto shownLengths = [&] {
        std::set<int> lengths;
        for (int r = 1; r < g.rows(); ++r)
            if (!g.isRowHidden(r))
                lengths.insert(static_cast<int>(g.text(r, B::Code).size()));
        return lengths;
    };
    ASSERT_TRUE(lookup::ExpandOutline(g, QStringLiteral("miESystem")));
    EXPECT_EQ(shownLengths(), (std::set<int>{2}));
    // Sections open, but their chapters stay closed under closed systems.
    lookup::ExpandOutline(g, QStringLiteral("miESection"));
    EXPECT_EQ(shownLengths(), (std::set<int>{2}));
    // By chapter: the chapters show, closed.
    lookup::ExpandOutline(g, QStringLiteral("miEChart"));
    EXPECT_EQ(shownLengths(), (std::set<int>{2, 4}));
    // By section: the chapters open, the sections closed.
    lookup::ExpandOutline(g, QStringLiteral("miESection"));
    EXPECT_EQ(shownLengths(), (std::set<int>{2, 4, 6}));
    lookup::ExpandOutline(g, QStringLiteral("miESystem"));
    lookup::ExpandOutline(g, QStringLiteral("miECode"));
    EXPECT_EQ(shownLengths(), (std::set<int>{2, 4, 6, 9}));
    EXPECT_FALSE(lookup::ExpandOutline(g, QStringLiteral("miEFind")));
}

// ---- work contents ---------------------------------------------------------------------------

TEST_F(GuidesTest, WorkContentsListTheirNormsAndSkipWhatNamesNothing)
{
    // Bill 4 (平整场地): one more work content whose list has an empty piece, an unknown norm and a
    // final ";", and one without a text.
    mainConn.execute(QStringLiteral("INSERT INTO BillWork (ID, Work) VALUES (9001, '测试内容')"));
    mainConn.execute(QStringLiteral("INSERT INTO WorkDM (BillID, WorkID, WorkOrder, DMID) VALUES (4, 9001, 4, 'A1-1-1;;X9-9-9;A1-1-2;')"));
    mainConn.execute(QStringLiteral("INSERT INTO WorkDM (BillID, WorkID, WorkOrder, DMID) VALUES (4, 9999, 5, 'A1-1-3')"));
    grid::GridModel g;
    lookup::FillToBillDE(g, mainConn, 1, 4, QStringLiteral("[010101001]平整场地"));
    const QStringList texts = column(g, 0);
    const QStringList expected = {"[010101001]平整场地", "土方挖填", "场地找平", "A1-3-1人工场地平整", "A1-3-2机械场地平整",
                                  "运输", "测试内容", "A1-1-1人工挖一般土方 普通土", "A1-1-2人工挖一般土方 坚土"};
    EXPECT_EQ(texts, expected);
    std::vector<int> levels;
    for (int r = 0; r < g.rows(); ++r)
        levels.push_back(g.outlineLevel(r));
    EXPECT_EQ(levels, (std::vector<int>{0, 1, 1, 2, 2, 1, 1, 2, 2}));
    EXPECT_EQ(s(g.text(3, 1)), "A1-3-1");
    EXPECT_TRUE(g.text(2, 1).isEmpty());
    EXPECT_EQ(g.colWidth(0), 300);

    // A bill item without work contents: the caption only.
    lookup::FillToBillDE(g, mainConn, 1, 1, QStringLiteral("x"));
    EXPECT_EQ(g.rows(), 1);
}

TEST_F(GuidesTest, The2013EditionReadsItsOwnWorkContents)
{
    mainConn.execute(QStringLiteral("INSERT INTO BillWork_2 (ID, Work) VALUES (9001, '十三版内容')"));
    mainConn.execute(QStringLiteral("INSERT INTO WorkDM_2 (BillID, WorkID, WorkOrder, DMID) VALUES (9000, 9001, 1, 'A1-1-1')"));
    grid::GridModel g;
    lookup::FillToBillDE(g, mainConn, 2, 9000, QStringLiteral("c"));
    EXPECT_EQ(column(g, 0), (QStringList{"c", "十三版内容", "A1-1-1人工挖一般土方 普通土"}));
    lookup::FillToBillDE(g, mainConn, 1, 9000, QStringLiteral("c"));
    EXPECT_EQ(g.rows(), 1);
}

TEST_F(GuidesTest, AWorkContentRowGivesItsNormUnderTheSystemItsLetterNames)
{
    grid::GridModel g;
    g.setCols(2);
    g.setRows(6);
    const char* refs[] = {"", "A1-1-1", "a1-1-1", "B1-1", "E1-1", "b1-1"};
    for (int r = 0; r < 6; ++r)
        g.setText(r, 1, QString::fromUtf8(refs[r]));
    const auto onlySystem1 = [](long id) { return id == 1 || id == 3; };
    struct Case {
        int row, specialty;
        const char* code;
        long system;
        bool refused;
    };
    const Case cases[] = {
        {0, 1, "", 0, false},     {1, 1, "1-1-1", 1, false}, {1, 2, "1-1-1", 3, false}, {2, 2, "1-1-1", 3, false},
        {3, 1, "", 0, true},      {4, 1, "", 0, true},       {5, 1, "1-1", 1, false},
    };
    for (const Case& c : cases) {
        const lookup::WorkContentNorm n = lookup::NormOfWorkContentRow(g, c.row, c.specialty, onlySystem1);
        EXPECT_EQ(s(n.code), c.code) << c.row;
        EXPECT_EQ(n.systemId, c.system) << c.row;
        EXPECT_EQ(!n.refusal.isEmpty(), c.refused) << c.row;
    }
    EXPECT_EQ(s(lookup::NormOfWorkContentRow(g, 4, 1, onlySystem1).refusal), "此部分定额山东省未颁布相应定额数据！");
    EXPECT_NE(lookup::NormOfWorkContentRow(g, 3, 1, onlySystem1).refusal.indexOf(QStringLiteral("B1-1")), -1);
}

// ---- searches --------------------------------------------------------------------------------

TEST_F(GuidesTest, ANameSearchGoesOnToTheEndThenSaysSoAndStartsAgain)
{
    grid::GridModel g;
    lookup::FillBilltoVsf(g, mainConn, 1);
    std::vector<int> matches;
    for (int r = 1; r < g.rows(); ++r)
        if (g.text(r, B::Name).contains(QStringLiteral("土方")))
            matches.push_back(r);
    ASSERT_GE(matches.size(), 2u);
    lookup::BillSearchState state;
    for (int m : matches) {
        const lookup::BillSearchResult found = lookup::FindNext(g, mainConn, 1, state, QStringLiteral("土方"));
        EXPECT_EQ(found.row, m);
        EXPECT_TRUE(found.message.isEmpty());
    }
    lookup::BillSearchResult end = lookup::FindNext(g, mainConn, 1, state, QStringLiteral("土方"));
    EXPECT_EQ(end.row, -1);
    EXPECT_EQ(s(end.message), "已搜索指定区域！");
    EXPECT_EQ(s(end.caption), "墨凡套价");
    EXPECT_EQ(lookup::FindNext(g, mainConn, 1, state, QStringLiteral("土方")).row, matches[0]);
    EXPECT_EQ(lookup::FindNext(g, mainConn, 1, state, QStringLiteral("土方")).row, matches[1]);
    // A new text starts at row 1 again, wherever the last search stopped.
    const int brick = rowOfCode(g, QStringLiteral("010301001"));
    EXPECT_EQ(lookup::FindNext(g, mainConn, 1, state, QStringLiteral("砖基础")).row, brick - 1);
    // The last row takes part.
    lookup::BillSearchState last;
    EXPECT_EQ(lookup::FindNext(g, mainConn, 1, last, g.text(g.rows() - 1, B::Name)).row >= 1, true);
    // Empty text: nothing.
    EXPECT_EQ(lookup::FindNext(g, mainConn, 1, last, QString()).row, -1);
}

TEST_F(GuidesTest, TheSequentialSearchOnlyCountsAndTellsWhenNothingMatches)
{
    grid::GridModel g;
    lookup::FillBilltoVsf(g, mainConn, 1);
    lookup::BillSearchState state;
    state.sequential = true;
    lookup::BillSearchResult found = lookup::FindNext(g, mainConn, 1, state, QStringLiteral("土方"));
    EXPECT_EQ(found.row, -1);
    EXPECT_TRUE(found.message.isEmpty());
    found = lookup::FindNext(g, mainConn, 1, state, QStringLiteral("没有这个名称"));
    EXPECT_EQ(s(found.message), "未找到搜索内容！");
    EXPECT_EQ(state.nextStart, 1);
}

TEST_F(GuidesTest, ACodeSearchFindsTheFirstCodeHoldingTheTextAndKeepsTheNameSearch)
{
    grid::GridModel g;
    lookup::FillBilltoVsf(g, mainConn, 1);
    lookup::BillSearchState state;
    state.nextStart = 7;
    EXPECT_EQ(lookup::FindRowBill(g, state, 1, QStringLiteral("010302")).row, rowOfCode(g, QStringLiteral("010302")));
    EXPECT_EQ(lookup::FindRowBill(g, state, 1, QStringLiteral("999999")).row, -1);
    EXPECT_EQ(state.nextStart, 7);
    EXPECT_EQ(lookup::SetBill(g, QStringLiteral("010101002")), rowOfCode(g, QStringLiteral("010101002")));
    EXPECT_EQ(lookup::SetBill(g, QString()), -1);
}

TEST_F(GuidesTest, ANormReferenceFindsTheBillWhoseListBeginsWithItTakenLiterally)
{
    grid::GridModel g;
    lookup::FillBilltoVsf(g, mainConn, 1);
    lookup::BillSearchState state;
    EXPECT_EQ(lookup::FindNext(g, mainConn, 1, state, QStringLiteral("A1-3-1")).row, rowOfCode(g, QStringLiteral("010101001")));
    EXPECT_EQ(lookup::FindNext(g, mainConn, 1, state, QStringLiteral("A1-3-1")).row, rowOfCode(g, QStringLiteral("010101001")));
    // Not first in the list: not found; a text with "A" never searches names.
    EXPECT_EQ(lookup::FindNext(g, mainConn, 1, state, QStringLiteral("A1-3-2")).row, -1);
    // "%" and "_" are no wildcards: without the escape these would find bill 4.
    EXPECT_EQ(lookup::FindBillByDE(mainConn, 1, QStringLiteral("A1-3-%")), 0);
    EXPECT_EQ(lookup::FindBillByDE(mainConn, 1, QStringLiteral("A1-3-_")), 0);
    EXPECT_EQ(lookup::FindBillByDE(mainConn, 1, QStringLiteral("A1-3-1")), 4);
}

// ---- reverse lookup ----------------------------------------------------------------------------

QStringList codesOf(const std::vector<lookup::BillOfNorm>& bills)
{
    QStringList out;
    for (const auto& b : bills)
        out << b.code;
    return out;
}

TEST_F(GuidesTest, TheReverseLookupMatchesWholeReferencesOnly)
{
    // 1-1-1 is in bill 5's list; A11-1-1 (bills 42, 50) ends with the same text.
    const QString bill5 = mainConn.query(QStringLiteral("SELECT Code FROM Bill WHERE ID=5")).text(0);
    EXPECT_EQ(codesOf(lookup::FindBillsOfNorm(mainConn, 1, QStringLiteral("1-1-1"))), QStringList{bill5});
    EXPECT_EQ(codesOf(lookup::FindBillsOfNorm(mainConn, 1, QStringLiteral("A1-1-1"))), QStringList{bill5});
    EXPECT_EQ(codesOf(lookup::FindBillsOfNorm(mainConn, 1, QStringLiteral("a1-1-1"))), QStringList{bill5});
    EXPECT_TRUE(lookup::FindBillsOfNorm(mainConn, 1, QStringLiteral("B1-1-1")).empty());
    EXPECT_TRUE(lookup::FindBillsOfNorm(mainConn, 1, QStringLiteral("1-1")).empty());
    EXPECT_TRUE(lookup::FindBillsOfNorm(mainConn, 1, QStringLiteral("1-1-1 ")).empty());
    EXPECT_TRUE(lookup::FindBillsOfNorm(mainConn, 1, QStringLiteral("%")).empty());
    EXPECT_TRUE(lookup::FindBillsOfNorm(mainConn, 1, QStringLiteral("1-1-_")).empty());
    EXPECT_TRUE(lookup::FindBillsOfNorm(mainConn, 1, QString()).empty());
    // Under another letter, the bare code finds it too.
    mainConn.execute(QStringLiteral("UPDATE WorkDM SET DMID='B1-1-1' WHERE BillID=8 AND DMID LIKE 'A1-3-5%'"));
    const QString bill8 = mainConn.query(QStringLiteral("SELECT Code FROM Bill WHERE ID=8")).text(0);
    EXPECT_EQ(codesOf(lookup::FindBillsOfNorm(mainConn, 1, QStringLiteral("1-1-1"))), (QStringList{bill5, bill8}));
    EXPECT_EQ(codesOf(lookup::FindBillsOfNorm(mainConn, 1, QStringLiteral("B1-1-1"))), QStringList{bill8});
}

TEST_F(GuidesTest, TheReverseLookupReadsTheEditionOfTheEditorServed)
{
    mainConn.execute(QStringLiteral("INSERT INTO Bill_2 (ID, Code, Name, Unit, GradeKind) VALUES (9000, '010199001', '十三版清单', 'm3', 3)"));
    mainConn.execute(QStringLiteral("INSERT INTO WorkDM_2 (BillID, WorkID, WorkOrder, DMID) VALUES (9000, 1, 1, 'A9-9-9')"));
    const auto bills = lookup::FindBillsOfNorm(mainConn, 2, QStringLiteral("A9-9-9"));
    ASSERT_EQ(bills.size(), 1u);
    EXPECT_EQ(bills[0].billId, 9000);
    EXPECT_EQ(s(bills[0].name), "十三版清单");
    EXPECT_EQ(s(bills[0].unit), "m3");
    EXPECT_TRUE(lookup::FindBillsOfNorm(mainConn, 1, QStringLiteral("A9-9-9")).empty());

    grid::GridModel g;
    lookup::LayOutBillsOfNorm(g);
    lookup::FillBillsOfNorm(g, lookup::FindBillsOfNorm(mainConn, 1, QStringLiteral("A1-3-12")));
    ASSERT_EQ(g.rows(), 3);
    EXPECT_EQ(column(g, lookup::QDColumns::Number), (QStringList{"序号", "1", "2"}));
    EXPECT_EQ(s(lookup::BillCodeToInsert(g, 1)), s(g.text(1, lookup::QDColumns::Code)));
    EXPECT_TRUE(lookup::BillCodeToInsert(g, 0).isEmpty());
    g.setText(2, lookup::QDColumns::Code, QStringLiteral("0101"));
    EXPECT_TRUE(lookup::BillCodeToInsert(g, 2).isEmpty());
    EXPECT_EQ(g.colWidth(lookup::QDColumns::Id), 0);
}

// ---- norm guide --------------------------------------------------------------------------------

TEST_F(GuidesTest, TheTreeKindFollowsTheSystem)
{
    EXPECT_EQ(lookup::TreeKindOf(1), lookup::NormTreeKind::Sections);
    EXPECT_EQ(lookup::TreeKindOf(3), lookup::NormTreeKind::Sections);
    EXPECT_EQ(lookup::TreeKindOf(5), lookup::NormTreeKind::GuideIndex);
    EXPECT_EQ(lookup::TreeKindOf(8), lookup::NormTreeKind::Chapters);
    EXPECT_EQ(s(lookup::ReverseLookupText(3, QStringLiteral("1-1-1"))), "A1-1-1");
    EXPECT_EQ(s(lookup::ReverseLookupText(11, QStringLiteral("1-1"))), "D1-1");
    EXPECT_EQ(s(lookup::ReverseLookupText(2, QStringLiteral("1-1"))), "1-1");
}

TEST_F(GuidesTest, EachTreeKindFillsItsKeysLevelsAndShading)
{
    grid::GridModel t;
    lookup::FillNormTree(t, conn, lookup::NormTreeKind::Sections);
    ASSERT_EQ(t.rows(), count(QStringLiteral("SELECT COUNT(*) FROM D_DMSY1")));
    EXPECT_EQ(s(t.text(0, lookup::kTreeKeyColumn)), "1-1-1");
    EXPECT_EQ(s(t.text(2, lookup::kTreeKeyColumn)), "1-2-1");
    EXPECT_EQ(t.outlineLevel(0), 0);
    EXPECT_EQ(t.outlineLevel(1), 1);
    EXPECT_TRUE(t.cellBackColor(0, 0).isValid());
    EXPECT_FALSE(t.cellBackColor(1, 0).isValid());
    EXPECT_TRUE(t.isRowHidden(1));  // collapsed to the top level
    EXPECT_FALSE(t.isRowHidden(0));

    lookup::FillNormTree(t, conn, lookup::NormTreeKind::Chapters);
    EXPECT_EQ(s(t.text(1, lookup::kTreeKeyColumn)), "1101");
    EXPECT_EQ(t.outlineLevel(1), 1);

    conn.execute(QStringLiteral("INSERT INTO dmindex (ID, Name) VALUES (110101, '第一小节'), (110, '三位')"));
    lookup::FillNormTree(t, conn, lookup::NormTreeKind::GuideIndex);
    const int sub = rowOfCode(t, QStringLiteral("110101"), lookup::kTreeKeyColumn);
    const int three = rowOfCode(t, QStringLiteral("110"), lookup::kTreeKeyColumn);
    const int section = rowOfCode(t, QStringLiteral("1101"), lookup::kTreeKeyColumn);
    ASSERT_GE(sub, 0);
    ASSERT_GE(three, 0);
    EXPECT_EQ(t.outlineLevel(sub), 2);
    EXPECT_EQ(t.outlineLevel(three), 0);  // 0.5 to the even 0
    EXPECT_TRUE(t.cellBackColor(section, 0).isValid());
    EXPECT_FALSE(t.cellBackColor(sub, 0).isValid());
}

TEST_F(GuidesTest, TheNameFilterTakesTheTextLiterally)
{
    grid::GridModel l;
    lookup::FillDMTomsgDM(l, conn, 1, QString(), QStringLiteral("定额15"), QStringLiteral("济南市"));
    EXPECT_EQ(l.rows(), count(QStringLiteral("SELECT COUNT(*) FROM D_DM")) + 1);
    EXPECT_EQ(s(l.text(0, L::Code)), "定额号");
    EXPECT_EQ(s(l.text(0, L::Index)), "定额15价");
    EXPECT_EQ(s(l.text(0, L::CorePrice)), "济南市价");
    EXPECT_EQ(s(l.text(1, L::Code)), "1-1-1");
    lookup::FillDMTomsgDM(l, conn, 1, QStringLiteral("挖一般土方"), QString(), QString());
    EXPECT_EQ(l.rows(), count(QStringLiteral("SELECT COUNT(*) FROM D_DM WHERE instr(Name, '挖一般土方') > 0")) + 1);
    conn.execute(QStringLiteral("UPDATE D_DM SET Name='含量100%的土' WHERE DECode='1-1-2'"));
    lookup::FillDMTomsgDM(l, conn, 1, QStringLiteral("0%"), QString(), QString());
    EXPECT_EQ(column(l, L::Code).mid(1), QStringList{"1-1-2"});
    lookup::FillDMTomsgDM(l, conn, 1, QStringLiteral("_"), QString(), QString());
    EXPECT_EQ(l.rows(), 1);
}

TEST_F(GuidesTest, ASectionShowsItsNormsUpToTheNextSectionAndTheLastShowsTheRest)
{
    grid::GridModel t, l;
    lookup::FillNormTree(t, conn, lookup::NormTreeKind::Sections);
    lookup::FillDMTomsgDM(l, conn, 1, QString(), QString(), QString());
    const auto kind = lookup::NormTreeKind::Sections;
    lookup::FilterByChapter(l, t, kind, 2);  // 第二节 基础土方: 1-2-1 up to 1-3-1
    const QStringList shown = shownCodes(l, L::Code);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(s(shown.first()), "1-2-1");
    for (const QString& code : shown)
        EXPECT_TRUE(code.startsWith(QStringLiteral("1-2-"))) << s(code);
    // The book row shows its first section through to the next book.
    lookup::FilterByChapter(l, t, kind, 0);
    EXPECT_TRUE(shownCodes(l, L::Code).contains(QStringLiteral("1-3-1")));
    EXPECT_FALSE(shownCodes(l, L::Code).contains(QStringLiteral("2-1-1")));
    // The last section: everything from its start to the end of the list.
    const int last = t.rows() - 1;
    lookup::FilterByChapter(l, t, kind, last);
    const QStringList tail = shownCodes(l, L::Code);
    ASSERT_FALSE(tail.isEmpty());
    EXPECT_EQ(tail.first(), t.text(last, lookup::kTreeKeyColumn));
    EXPECT_EQ(tail.last(), l.text(l.rows() - 1, L::Code));
    // No norm with the section's start code: nothing shows.
    t.setText(2, lookup::kTreeKeyColumn, QStringLiteral("1-2-99"));
    lookup::FilterByChapter(l, t, kind, 2);
    EXPECT_TRUE(shownCodes(l, L::Code).isEmpty());
}

TEST_F(GuidesTest, ChaptersFilterByTheirIndexPrefixAndAnEmptyKeyShowsAll)
{
    grid::GridModel t, l;
    lookup::FillNormTree(t, conn, lookup::NormTreeKind::Chapters);
    lookup::FillDMTomsgDM(l, conn, 1, QString(), QString(), QString());
    const auto kind = lookup::NormTreeKind::Chapters;
    lookup::FilterByChapter(l, t, kind, 1);  // 1101
    const QStringList shown = shownCodes(l, L::Index);
    ASSERT_FALSE(shown.isEmpty());
    for (const QString& index : shown)
        EXPECT_TRUE(index.startsWith(QStringLiteral("1101")));
    t.setText(1, lookup::kTreeKeyColumn, QString());
    lookup::FilterByChapter(l, t, kind, 1);
    EXPECT_EQ(shownCodes(l, L::Code).size(), l.rows() - 1);
}

TEST_F(GuidesTest, LocatingANormFindsItsRowAndItsSection)
{
    grid::GridModel t, l;
    lookup::FillNormTree(t, conn, lookup::NormTreeKind::Sections);
    lookup::FillDMTomsgDM(l, conn, 1, QString(), QString(), QString());
    lookup::NormPosition p = lookup::LocateNorm(l, t, lookup::NormTreeKind::Sections, QStringLiteral("1-2-5"));
    EXPECT_EQ(s(l.text(p.listRow, L::Code)), "1-2-5");
    EXPECT_EQ(p.treeRow, 2);
    p = lookup::LocateNorm(l, t, lookup::NormTreeKind::Sections, QStringLiteral("1-1-3"));
    EXPECT_EQ(p.treeRow, 1);
    // The last norm of the list lies in the last section.
    p = lookup::LocateNorm(l, t, lookup::NormTreeKind::Sections, l.text(l.rows() - 1, L::Code));
    EXPECT_EQ(p.treeRow, t.rows() - 1);
    p = lookup::LocateNorm(l, t, lookup::NormTreeKind::Sections, QStringLiteral("99-9-9"));
    EXPECT_EQ(p.listRow, -1);

    lookup::FillNormTree(t, conn, lookup::NormTreeKind::Chapters);
    p = lookup::LocateNorm(l, t, lookup::NormTreeKind::Chapters, QStringLiteral("1-1-2"));
    EXPECT_EQ(s(t.text(p.treeRow, lookup::kTreeKeyColumn)), "1101");
}

TEST_F(GuidesTest, TheListFindLocatesHidesAndShows)
{
    grid::GridModel l;
    lookup::FillDMTomsgDM(l, conn, 1, QString(), QString(), QString());
    EXPECT_EQ(s(l.text(lookup::ShowFindCJ(l, 1, QStringLiteral("1-1-3")), L::Code)), "1-1-3");
    lookup::ShowFindCJ(l, 2, QStringLiteral("坚土"));
    for (const QString& name : shownCodes(l, L::Name))
        EXPECT_TRUE(name.contains(QStringLiteral("坚土")));
    const int shown = static_cast<int>(shownCodes(l, L::Name).size());
    lookup::ShowFindCJ(l, 2, QStringLiteral("全部"));
    EXPECT_EQ(shownCodes(l, L::Name).size(), shown);
    lookup::ShowFindCJ(l, 3, QString());
    EXPECT_EQ(shownCodes(l, L::Name).size(), l.rows() - 1);
}

}  // namespace
