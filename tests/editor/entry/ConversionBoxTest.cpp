/*
 * Checks how a norm's variant ("-3") or substituted mix (".05") is picked in the conversion box
 * and lands in the row. A test opens the box with type() or dotEnter(), changes its text or moves
 * in a pick list, commits, then reads the row through cell() and the boxes, lists and focus
 * through st(). Row 0 of both lists is the heading, so a current row of 0 means that no entry is
 * chosen. Steps within a test build on each other, as keys act on the row and text the step before
 * left.
 */
#include "editor/entry/CodeEntryTestSupport.h"

using namespace entrytest;

namespace {

// The conversion box and its pick lists, on the conversion system as the unit work's main
// system (bill mode, quantities in base units).
class ConversionBoxTest : public CodeEntryFixture {
protected:
    void SetUp() override
    {
        CodeEntryFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be asked for here before the entry is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        useConversionSystem();
    }

    // A norm code entered with ".": the box opens on its mixes.
    editor::EntryOutcome dotEnter(int row, const QString& code)
    {
        open(row, code);
        // The key handler takes the character by reference and can clear it, hence the named
        // variable.
        QChar dot(u'.');
        entry->txtCode_KeyPress(dot);
        return entry->lastOutcome();
    }

    QStringList listTexts(const grid::GridModel& list, int col = 1)
    {
        QStringList texts;
        // Starts below the heading, so a list without entries gives an empty result. Column 0
        // holds the number, column 1 the text shown and, in lists of mixes, column 2 the value
        // that Adjustment later receives.
        for (int r = 1; r < list.rows(); ++r)
            texts << list.text(r, col);
        return texts;
    }

    void key(int code)
    {
        // The handler works on this copy, so a code it clears is not seen by the caller. The codes
        // used are 40 for Down, 38 for Up, 27 for Escape and 13 for Enter.
        int k = code;
        entry->txtHSCode_KeyDown(k, 0);
    }
};

TEST_F(ConversionBoxTest, VariantsAreListedByTheirOwnNumbers)
{
    ASSERT_EQ(type(1, QStringLiteral("6-1-1")), Outcome::ChooseConversion);
    const grid::GridModel& hs = entry->vsfHS();
    EXPECT_EQ(listTexts(hs), (QStringList{QStringLiteral("1.现浇混凝土 C20 基础 变体一"),
                                          QStringLiteral("3.现浇混凝土 C20 基础 变体三")}));
    EXPECT_EQ(listTexts(hs, 0), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    // The row data is the variant's record ID, not its number: variant 1 is record 3 and variant 3
    // is record 2.
    EXPECT_EQ(hs.rowData(1).toLongLong(), 3);
    EXPECT_EQ(hs.rowData(2).toLongLong(), 2);
    EXPECT_EQ(hs.row(), 0);
    EXPECT_EQ(hs.colWidth(0), 0);
    EXPECT_EQ(hs.colWidth(1), 2845);
    EXPECT_EQ(st().conversionText, QStringLiteral("-"));
    EXPECT_TRUE(st().conversionShown);
    EXPECT_TRUE(st().codeNarrowed);
    EXPECT_TRUE(st().variantListShown);
    EXPECT_EQ(st().conversionTop, 20);
    EXPECT_EQ(st().focus, Focus::Conversion);

    // The number typed selects the entry of that number.
    entry->setConversionText(QStringLiteral("-3"));
    // The match is on the number in column 0, not on the row: 3 finds row 2, 1 finds row 1, and 2,
    // which no variant has, drops the selection to row 0.
    EXPECT_EQ(hs.row(), 2);
    entry->setConversionText(QStringLiteral("-1"));
    EXPECT_EQ(hs.row(), 1);
    entry->setConversionText(QStringLiteral("-2"));
    EXPECT_EQ(hs.row(), 0);

    // The number committed is the variant's: -3 is variant 3, and no mix list follows.
    EXPECT_EQ(commit(QStringLiteral("-3")), Outcome::RowFilled);
    EXPECT_EQ(cell(1, C::RecordId), QStringLiteral("2"));
    EXPECT_EQ(cell(1, C::Code), QStringLiteral("6-1-1-3"));
    EXPECT_EQ(cell(1, C::Variant), QStringLiteral("3"));
    EXPECT_FALSE(st().shown);
    EXPECT_FALSE(st().conversionShown);
    EXPECT_FALSE(st().variantListShown);
    EXPECT_EQ(st().focus, Focus::Grid);
    EXPECT_EQ(sheet().col(), 7);
    EXPECT_EQ(calledCount(QStringLiteral("RefreshXH")), 1);
}

TEST_F(ConversionBoxTest, ListSizesFollowTheirEntries)
{
    // Height is 240 for each row in view, plus 40 once there is more than one: 240, then 2 * 240 +
    // 40 = 520, and 7 * 240 + 40 = 1720 for the capped list, which is also wider.
    struct Case {
        QString code;
        int width, height, rowsInView;
    };
    const Case cases[] = {
        {QStringLiteral("6-1-6"), 2890, 240, 1},          // one variant: one row, the width as it was
        {QStringLiteral("6-1-1"), 2890, 240 * 2 + 40, 2},
        {QStringLiteral("6-1-5"), 3180, 240 * 7 + 40, 7}, // twelve: seven in view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        ASSERT_EQ(type(1, c.code), Outcome::ChooseConversion);
        EXPECT_EQ(st().variantListSize.width, c.width);
        EXPECT_EQ(st().variantListSize.height, c.height);
        EXPECT_EQ(st().variantListSize.rowsInView, c.rowsInView);
    }
    // All twelve variants stay in the list below the heading; the cap of seven touches the size
    // alone.
    EXPECT_EQ(entry->vsfHS().rows(), 13);
}

TEST_F(ConversionBoxTest, BoxCommits)
{
    // One text committed in the box of 6-1-1 and what row 1 must hold afterwards. The failing
    // cases expect null strings, which compare equal to the empty cells of an unfilled row.
    struct Case {
        const char* name;
        QString box;
        editor::EntryOutcome outcome;
        QString code;      // column 3 afterwards
        QString recordId;  // column 47 afterwards
        QString adjustment;  // column 43: the substituted mix
        QStringList messages;
        bool boxOpen;
    };
    // After the point, a number without a leading zero is tried as the order of an alternative: .2
    // is the second one, 202, and .100 is read as order 1 and gives 201, not mix 100. A leading
    // zero makes it a mix number, so .06 is mix 6, which is material 201 too. In -1.05 the variant
    // comes first, then mix 5, material 200.
    const Case cases[] = {
        {"prefix alone: the norm without variant", QStringLiteral("-"), Outcome::RowFilled, QStringLiteral("6-1-1"),
         QStringLiteral("1"), AdjustmentCode::None, {}, false},
        {"variant", QStringLiteral("-1"), Outcome::RowFilled, QStringLiteral("6-1-1-1"), QStringLiteral("3"),
         AdjustmentCode::None, {}, false},
        {"variant with a mix by number", QStringLiteral("-1.05"), Outcome::RowFilled, QStringLiteral("6-1-1-1.05"),
         QStringLiteral("3"), QStringLiteral("200"), {}, false},
        {"own alternative by order", QStringLiteral(".2"), Outcome::RowFilled, QStringLiteral("6-1-1.2"),
         QStringLiteral("1"), QStringLiteral("202"), {}, false},
        {"an alternative's number reads its order first", QStringLiteral(".100"), Outcome::RowFilled,
         QStringLiteral("6-1-1.100"), QStringLiteral("1"), QStringLiteral("201"), {}, false},
        {"mix by number", QStringLiteral(".06"), Outcome::RowFilled, QStringLiteral("6-1-1.06"), QStringLiteral("1"),
         QStringLiteral("201"), {}, false},
        {"mix number naming no material", QStringLiteral(".099"), Outcome::Warning, QString(), QString(), QString(),
         {QStringLiteral("换算有误！")}, true},
        {"missing variant", QStringLiteral("-9"), Outcome::NotFound, QString(), QString(), QString(),
         {QStringLiteral("输入有误或定额项不存在！")}, true},
        {"largest number", QStringLiteral("-3000"), Outcome::NotFound, QString(), QString(), QString(),
         {QStringLiteral("输入有误或定额项不存在！")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh entry, so a row filled by one cannot pass for the result of the
        // next.
        prepareEntry(kBillPricing);
        useConversionSystem();
        ASSERT_EQ(type(1, QStringLiteral("6-1-1")), Outcome::ChooseConversion);
        ui::RecordingResponder boxes;
        EXPECT_EQ(commit(c.box), c.outcome);
        EXPECT_EQ(cell(1, C::Code), c.code);
        EXPECT_EQ(cell(1, C::RecordId), c.recordId);
        EXPECT_EQ(cell(1, C::Adjustment), c.adjustment);
        EXPECT_EQ(boxes.texts(), c.messages);
        EXPECT_EQ(st().conversionShown, c.boxOpen);
        EXPECT_EQ(st().shown, c.boxOpen);
        // The text stays in the box and is selected for overtyping. The length is 5 whatever the
        // text: -9 has two characters, -3000 has five.
        if (c.outcome == Outcome::NotFound) {
            EXPECT_EQ(st().selStart, 0);
            EXPECT_EQ(st().selLength, 5);
            EXPECT_EQ(st().conversionText, c.box);
        }
    }
}

TEST_F(ConversionBoxTest, ANumberAboveTheLimitClosesTheBox)
{
    ASSERT_EQ(type(1, QStringLiteral("6-1-1")), Outcome::ChooseConversion);
    ui::RecordingResponder boxes;
    // The limit is checked while the text is set, before any commit: -3000 in BoxCommits gets as
    // far as the search for the variant, -3001 does not.
    entry->setConversionText(QStringLiteral("-3001"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("无效输入！")});
    EXPECT_FALSE(st().conversionShown);
    EXPECT_FALSE(st().variantListShown);
    EXPECT_FALSE(st().codeNarrowed);
    EXPECT_TRUE(st().shown);
    EXPECT_EQ(st().focus, Focus::Code);
    // The caret goes behind the five characters of 6-1-1, so typing continues the code.
    EXPECT_EQ(st().selStart, 5);
    EXPECT_TRUE(cell(1, C::Code).isEmpty());
}

TEST_F(ConversionBoxTest, AMixTheNormCannotTakeIsRefusedAndTheRowStays)
{
    // 6-1-4 has no mix line: the fill refuses the mix.
    open(1, QStringLiteral("6-1-4"));
    entry->ShowHSLst();
    ui::RecordingResponder boxes;
    // Mix 5 does exist in this system (6-1-1 takes it as material 200), so it is the norm that
    // refuses, unlike .099 in BoxCommits, though outcome and message are the same. The refusal
    // must leave no half-filled row behind.
    EXPECT_EQ(commit(QStringLiteral(".05")), Outcome::Warning);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("换算有误！")});
    EXPECT_TRUE(cell(1, C::Code).isEmpty());
    EXPECT_TRUE(cell(1, C::RecordId).isEmpty());
    EXPECT_TRUE(st().conversionShown);
    EXPECT_EQ(st().conversionText, QStringLiteral(".05"));
}

TEST_F(ConversionBoxTest, TheMixListOffersTheAlternativesAndAllMixes)
{
    ASSERT_EQ(dotEnter(1, QStringLiteral("6-1-1")), Outcome::ChooseConversion);
    const grid::GridModel& hs = entry->vsfHS();
    EXPECT_EQ(listTexts(hs), (QStringList{QStringLiteral(".1 C25混凝土"), QStringLiteral(".2 C30混凝土"),
                                          QStringLiteral("  显示所有配比材料")}));
    // The last entry has neither number nor material, which tells it from an alternative; its text
    // in the box is .0.
    EXPECT_EQ(listTexts(hs, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QString()}));
    EXPECT_EQ(listTexts(hs, 2), (QStringList{QStringLiteral("201"), QStringLiteral("202"), QString()}));
    EXPECT_EQ(st().variantListSize.rowsInView, 3);
    EXPECT_EQ(st().variantListSize.height, 240 * 3 + 40);
    EXPECT_EQ(st().variantListSize.width, 2890);
    EXPECT_EQ(st().conversionText, QStringLiteral("."));
    EXPECT_EQ(entry->msMixMateCode, QStringLiteral("A"));
    EXPECT_EQ(entry->miMixMateRow, 7);

    // Typing selects; ".05" clears the selection.
    entry->setConversionText(QStringLiteral(".2"));
    EXPECT_EQ(hs.row(), 2);
    entry->setConversionText(QStringLiteral(".05"));
    EXPECT_EQ(hs.row(), 0);
    // A second point is not typed in mix mode.
    QChar point(u'.');
    entry->txtHSCode_KeyPress(point);
    EXPECT_TRUE(point.isNull());

    // Down and Up walk the list and copy its numbers.
    entry->setConversionText(QStringLiteral("."));
    // From no selection Down goes to row 1; two more presses reach row 3, the last, and a fourth
    // stays there instead of wrapping round.
    key(40);
    EXPECT_EQ(hs.row(), 1);
    EXPECT_EQ(st().conversionText, QStringLiteral(".1"));
    key(40);
    key(40);
    EXPECT_EQ(hs.row(), 3);
    EXPECT_EQ(st().conversionText, QStringLiteral(".0"));
    key(40);
    EXPECT_EQ(hs.row(), 3);

    // Enter on the last entry opens the list of all mixes of the norm's category; the box stays.
    EXPECT_EQ(commit(st().conversionText), Outcome::AllMixesListed);
    EXPECT_FALSE(st().variantListShown);
    EXPECT_TRUE(st().allMixListShown);
    EXPECT_TRUE(st().conversionShown);
    const grid::GridModel& all = entry->vsfAllMixMate();
    EXPECT_EQ(listTexts(all), (QStringList{QStringLiteral(".05 C20混凝土"), QStringLiteral(".06 C25混凝土"),
                                           QStringLiteral(".07 C30混凝土"), QStringLiteral(".100 C35混凝土")}));
    EXPECT_EQ(listTexts(all, 2),
              (QStringList{QStringLiteral("200"), QStringLiteral("201"), QStringLiteral("202"), QStringLiteral("203")}));
    // It opens on the last alternative listed.
    EXPECT_EQ(all.row(), 3);
    EXPECT_EQ(st().allMixTopRow, 3);
    EXPECT_EQ(st().allMixListSize.width, 2900);
    // This list takes 230 a row without the extra 40 of the other one, so four rows give 920.
    EXPECT_EQ(st().allMixListSize.height, 230 * 4);
    EXPECT_EQ(st().allMixListSize.rowsInView, 4);
}

TEST_F(ConversionBoxTest, APickFromAllMixesCommitsThatMaterial)
{
    ASSERT_EQ(dotEnter(1, QStringLiteral("6-1-1")), Outcome::ChooseConversion);
    grid::GridModel& hs = entry->vsfHS();
    hs.setCurrentCell(3, 1);
    entry->vsfHS_Click();
    EXPECT_EQ(st().conversionText, QStringLiteral(".0"));
    EXPECT_EQ(commit(st().conversionText), Outcome::AllMixesListed);

    grid::GridModel& all = entry->vsfAllMixMate();
    all.setCurrentCell(1, 1);
    entry->vsfAllMixMate_Click();
    EXPECT_EQ(st().conversionText, QStringLiteral(".05"));
    // A click here leaves the focus in the list, where a click on a variant gives it to the box;
    // Enter therefore goes to the list's own key handler.
    EXPECT_EQ(st().focus, Focus::AllMixList);
    // Mix 100 is the material 8100, not the norm's first alternative that ".100" would name.
    all.setCurrentCell(4, 1);
    entry->vsfAllMixMate_Click();
    EXPECT_EQ(st().conversionText, QStringLiteral(".100"));
    int enter = 13;
    // The row picked decides, not the text: .100 typed into the box fills 201, while the same text
    // copied from row 4 must fill 203.
    entry->vsfAllMixMate_KeyDown(enter);
    EXPECT_EQ(enter, 0);
    EXPECT_EQ(entry->lastOutcome(), Outcome::RowFilled);
    EXPECT_EQ(cell(1, C::Adjustment), QStringLiteral("203"));
    EXPECT_EQ(cell(1, C::Code), QStringLiteral("6-1-1.100"));
    EXPECT_TRUE(cell(1, C::Name).contains(QStringLiteral("C35混凝土")));
}

TEST_F(ConversionBoxTest, ArrowsInTheBoxWalkTheListOfAllMixes)
{
    ASSERT_EQ(dotEnter(1, QStringLiteral("6-1-2")), Outcome::ChooseConversion);
    // No alternative: the list of all mixes of its category at once, beside the box at top 0.
    EXPECT_TRUE(st().allMixListShown);
    EXPECT_FALSE(st().variantListShown);
    EXPECT_EQ(st().conversionTop, 0);
    grid::GridModel& all = entry->vsfAllMixMate();
    EXPECT_EQ(all.row(), 1);  // no earlier alternative
    // Titled as the list of alternatives is.
    EXPECT_EQ(all.text(0, 1), QStringLiteral("配合比换算（不选回车取原定额）"));
    key(40);
    EXPECT_EQ(all.row(), 2);
    EXPECT_EQ(st().conversionText, QStringLiteral(".06"));
    key(40);
    key(40);
    EXPECT_EQ(all.row(), 4);
    EXPECT_EQ(st().allMixTopRow, 4);  // at the last row in view it scrolls to the top
    EXPECT_EQ(st().conversionText, QStringLiteral(".100"));
    key(38);
    EXPECT_EQ(all.row(), 3);
    // The view follows upwards as well: row 3 lies above the top row 4 and is scrolled into sight.
    EXPECT_EQ(st().allMixTopRow, 3);
    EXPECT_EQ(st().conversionText, QStringLiteral(".07"));

    // Escape hides the list; the box and its text stay, and Enter commits the text.
    key(27);
    EXPECT_FALSE(st().allMixListShown);
    EXPECT_TRUE(st().conversionShown);
    EXPECT_EQ(st().conversionText, QStringLiteral(".07"));
    // With the list hidden the text counts, and .07 with its leading zero is mix 7, material 202.
    key(13);
    EXPECT_EQ(entry->lastOutcome(), Outcome::RowFilled);
    EXPECT_EQ(cell(1, C::Adjustment), QStringLiteral("202"));
}

TEST_F(ConversionBoxTest, ACategoryOfManyMixesShowsTen)
{
    ASSERT_EQ(dotEnter(1, QStringLiteral("6-1-7")), Outcome::ChooseConversion);
    EXPECT_EQ(entry->msMixMateCode, QStringLiteral("B"));
    // Eleven mixes and the heading; ten are in view, so the height is 10 * 230 = 2300.
    EXPECT_EQ(entry->vsfAllMixMate().rows(), 12);
    EXPECT_EQ(st().allMixListSize.width, 3160);
    EXPECT_EQ(st().allMixListSize.height, 2300);
    EXPECT_EQ(st().allMixListSize.rowsInView, 10);
    // A mix number is the material code less the system's MixmateStart of 8000, so 8150 is listed
    // as .150.
    EXPECT_EQ(entry->vsfAllMixMate().text(1, 1), QStringLiteral(".150 砂浆8150"));
}

TEST_F(ConversionBoxTest, FormworkOfVolumeTenChapterFourGetsNoMixList)
{
    // The code is filled straight away, without the stop at ChooseConversion that a norm with
    // mixes to offer makes elsewhere.
    EXPECT_EQ(type(1, QStringLiteral("10-4-21")), Outcome::RowFilled);
    EXPECT_FALSE(st().conversionShown);
}

TEST_F(ConversionBoxTest, AVariantTypedWithoutMixIsFilledAndThenOffersItsMixes)
{
    // The outcome is ChooseConversion although the row is already filled: record 3 is in place
    // when the box opens, and the commit below adds the mix to that same row.
    EXPECT_EQ(type(1, QStringLiteral("6-1-1-1")), Outcome::ChooseConversion);
    EXPECT_EQ(cell(1, C::RecordId), QStringLiteral("3"));
    EXPECT_EQ(st().conversionText, QStringLiteral("."));
    EXPECT_TRUE(st().allMixListShown || st().variantListShown);
    EXPECT_EQ(commit(QStringLiteral(".07")), Outcome::RowFilled);
    EXPECT_EQ(cell(1, C::Code), QStringLiteral("6-1-1-1.07"));
    EXPECT_EQ(cell(1, C::Adjustment), QStringLiteral("202"));
}

TEST_F(ConversionBoxTest, NormModeTakesTheQuantityOfTheRowAbove)
{
    prepareEntry(kNormPricing);
    useConversionSystem();
    // The row above holds a formula; the new row must get its value, 3 * 2 = 6.00, and not its
    // text.
    sheet().setText(1, C::BaseQuantity, QStringLiteral("3*2"));
    ASSERT_EQ(type(2, QStringLiteral("6-1-1")), Outcome::ChooseConversion);
    EXPECT_EQ(commit(QStringLiteral("-1")), Outcome::RowFilled);
    EXPECT_EQ(cell(2, C::BaseQuantity), QStringLiteral("6.00"));
}

TEST_F(ConversionBoxTest, TheFourthSystemKeepsTheCodeItsFillWrites)
{
    addSystem(4, 4, 1, kConversionSystem);
    // Both fields move to the added system, whose code and position are 4 alike, so that neither
    // still points at the system set up before.
    core->mlMainSystemID = 4;
    core->mlMainSystemXH = 4;
    ASSERT_EQ(type(1, QStringLiteral("6-1-1")), Outcome::ChooseConversion);
    EXPECT_EQ(commit(QStringLiteral(".2")), Outcome::RowFilled);
    // In BoxCommits the same .2 is appended and gives 6-1-1.2; here the code has to stay without
    // it, although the mix was committed.
    EXPECT_EQ(cell(1, C::Code), QStringLiteral("6-1-1"));
}

TEST_F(ConversionBoxTest, ClicksOnTheVariantListCopyAndDoubleClicksCommit)
{
    ASSERT_EQ(type(1, QStringLiteral("6-1-1")), Outcome::ChooseConversion);
    entry->vsfHS().setCurrentCell(2, 1);
    entry->vsfHS_Click();
    EXPECT_EQ(st().conversionText, QStringLiteral("-3"));
    EXPECT_EQ(st().focus, Focus::Conversion);
    entry->vsfHS_DblClick();
    EXPECT_EQ(entry->lastOutcome(), Outcome::RowFilled);
    EXPECT_EQ(cell(1, C::RecordId), QStringLiteral("2"));
    EXPECT_FALSE(st().variantListShown);
}

TEST_F(ConversionBoxTest, EmptyingTheBoxGivesTheKeysBackToTheCode)
{
    ASSERT_EQ(type(1, QStringLiteral("6-1-1")), Outcome::ChooseConversion);
    // Losing the prefix as well is what closes the box; a bare "-" keeps it open, as it stands
    // right after type().
    entry->setConversionText(QString());
    EXPECT_FALSE(st().conversionShown);
    EXPECT_FALSE(st().variantListShown);
    EXPECT_FALSE(st().codeNarrowed);
    EXPECT_EQ(st().focus, Focus::Code);
    EXPECT_EQ(st().selStart, 5);
    EXPECT_EQ(st().selLength, 0);
}

}  // namespace

// Escape on the list of all mixes closes it and gives the keyboard back to the conversion box; a
// second Escape there, with no list open, takes the boxes away and leaves the cell as it was, so
// that no half-typed "6-1-2 ." stays over a row without its norm.
TEST_F(ConversionBoxTest, EscapeOnTheListOfAllMixesStepsBackOutOfTheEntry)
{
    const QString before = cell(1, C::Code);
    ASSERT_EQ(dotEnter(1, QStringLiteral("6-1-2")), Outcome::ChooseConversion);
    ASSERT_TRUE(st().allMixListShown);
    grid::GridModel& all = entry->vsfAllMixMate();
    all.setCurrentCell(2, 1);
    entry->vsfAllMixMate_Click();
    ASSERT_EQ(st().focus, Focus::AllMixList);

    int escape = 27;
    // The click moved the focus into the list, so the first Escape goes to the list's handler and
    // the second, through key(), to the box.
    entry->vsfAllMixMate_KeyDown(escape);
    EXPECT_EQ(escape, 0);
    EXPECT_FALSE(st().allMixListShown);
    EXPECT_TRUE(st().conversionShown);
    EXPECT_EQ(st().focus, Focus::Conversion);
    EXPECT_EQ(cell(1, C::Code), before) << "nothing is entered on the way out";

    key(27);
    EXPECT_FALSE(st().shown);
    EXPECT_FALSE(st().conversionShown);
    EXPECT_EQ(st().focus, Focus::Grid);
    EXPECT_EQ(cell(1, C::Code), before);
    EXPECT_TRUE(cell(1, C::Name).isEmpty());
}
