#include "editor/entry/CodeEntryTestSupport.h"

#include <QWidget>

using namespace entrytest;

namespace {

// Enter in the code box on the shipped sample: a bill-mode unit work (quantities in base units,
// so the quantity column is 7) unless a case says norm mode.
class CodeEntryTest : public CodeEntryFixture {};

struct EnterCase {
    const char* name;
    QString typed;
    editor::EntryOutcome outcome;
    QString editorText;       // the code box afterwards; null: not checked
    bool shown;               // the code editor still shown
    int focus;                // Focus
    int column;               // the sheet's current column afterwards
    QString code;             // column 3 of the row afterwards
    QStringList messages;
    int renumbered;           // RefreshXH calls
    qint32 mode = kBillPricing;
};

TEST_F(CodeEntryTest, EnterPerKindOfCode)
{
    const int grid = static_cast<int>(Focus::Grid), box = static_cast<int>(Focus::Code);
    const QString none;
    const EnterCase cases[] = {
        {"bill from the library", QStringLiteral("010101001"), Outcome::RowFilled, none, false, grid, 7,
         QStringLiteral("010101001001"), {}, 1},
        {"twelve-character bill as typed", QStringLiteral("010101001007"), Outcome::RowFilled, none, false, grid, 7,
         QStringLiteral("010101001007"), {}, 0},
        {"bill in norm mode", QStringLiteral("010101001"), Outcome::Warning, QStringLiteral("010101001"), true, box, 3,
         QString(), {QStringLiteral("定额模式下不允许输入清单编码")}, 0, kNormPricing},
        {"volume completed", QStringLiteral("1"), Outcome::Completed, QStringLiteral("1-"), true, box, 3, QString(), {}, 0},
        {"chapter completed", QStringLiteral("1-1"), Outcome::Completed, QStringLiteral("1-1-"), true, box, 3, QString(),
         {}, 0},
        {"volume with its system letter", QStringLiteral("J1"), Outcome::Completed, QStringLiteral("J1-"), true, box, 3,
         QString(), {}, 0},
        {"volume out of range", QStringLiteral("31"), Outcome::Warning, QStringLiteral("31"), true, box, 3, QString(),
         {QStringLiteral("章号非法！")}, 0},
        {"missing item shows the chapter's range", QStringLiteral("1-1-13"), Outcome::NotFound,
         QStringLiteral("1-1-13"), true, box, 3, QString(), {QStringLiteral("第1册,第1章定额范围为[1-12]")}, 0},
        {"plain norm", QStringLiteral("1-1-1"), Outcome::RowFilled, none, false, grid, 7, QStringLiteral("1-1-1"), {}, 1},
        {"norm with a multiple keeps its code as typed", QStringLiteral("1-1-1*2"), Outcome::RowFilled, none, false,
         grid, 7, QStringLiteral("1-1-1*2"), {}, 1},
        {"norm with variants opens the box", QStringLiteral("1-2-1"), Outcome::ChooseConversion,
         QStringLiteral("1-2-1"), true, static_cast<int>(Focus::Conversion), 3, QString(), {}, 0},
        {"norm with mixes opens the box", QStringLiteral("2-1-7"), Outcome::ChooseConversion, QStringLiteral("2-1-7"),
         true, static_cast<int>(Focus::Conversion), 3, QString(), {}, 0},
        {"own alternative by its order", QStringLiteral("2-1-7.1"), Outcome::RowFilled, none, false, grid, 7,
         QStringLiteral("2-1-7.1"), {}, 1},
        {"mix by its number", QStringLiteral("2-1-7.05"), Outcome::RowFilled, none, false, grid, 7,
         QStringLiteral("2-1-7.05"), {}, 1},
        {"mix number naming no material", QStringLiteral("2-1-7.099"), Outcome::Warning, QStringLiteral("2-1-7.099"),
         true, box, 3, QString(), {QStringLiteral("换算有误！")}, 0},
        {"variant without mix", QStringLiteral("1-2-1-2"), Outcome::RowFilled, none, false, grid, 7,
         QStringLiteral("1-2-1-2"), {}, 1},
        {"code with H only moves on", QStringLiteral("1-1-1H"), Outcome::MovedToQuantity, none, false, grid, 7,
         QString(), {}, 0},
        {"main material", QStringLiteral("*1"), Outcome::MainMaterialFilled, none, false, grid, 7,
         QStringLiteral("主材-1"), {}, 1},
        {"missing main material", QStringLiteral("*9999"), Outcome::Warning, QStringLiteral("*9999"), true, box, 3,
         QString(), {QStringLiteral("未找到该项主材！")}, 0},
        {"material", QStringLiteral("CJ1"), Outcome::MaterialFilled, QStringLiteral("CJ1"), true, box, 7,
         QStringLiteral("材机-1"), {}, 1},
        {"missing material", QStringLiteral("CJ99999"), Outcome::Warning, QStringLiteral("CJ99999"), true, box, 3,
         QString(), {QStringLiteral("未找到该项材机！")}, 0},
        {"supplementary bill", QStringLiteral("B001"), Outcome::NameColumn, none, false, grid, 4,
         QStringLiteral("补001"), {}, 1},
        {"supplementary item code", QStringLiteral("B-3"), Outcome::Unchanged, QStringLiteral("B-3"), true, box, 3,
         QString(), {}, 0},
        {"main-material finder", QStringLiteral("*"), Outcome::Unchanged, QStringLiteral("*"), true, box, 3, QString(),
         {}, 0},
        {"illegal code", QStringLiteral("1-1-99999999999"), Outcome::Warning, QStringLiteral("1-1-99999999999"), true,
         box, 3, QString(), {QStringLiteral("定额号非法！")}, 0},
    };
    for (const EnterCase& c : cases) {
        SCOPED_TRACE(c.name);
        prepareEntry(c.mode);
        ui::RecordingResponder boxes;
        const editor::EntryOutcome outcome = type(1, c.typed);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(entry->lastOutcome(), c.outcome);
        if (!c.editorText.isNull())
            EXPECT_EQ(st().text, c.editorText);
        EXPECT_EQ(st().shown, c.shown);
        EXPECT_EQ(static_cast<int>(st().focus), c.focus);
        EXPECT_EQ(sheet().row(), 1);
        EXPECT_EQ(sheet().col(), c.column);
        EXPECT_EQ(cell(1, C::Code), c.code);
        EXPECT_EQ(boxes.texts(), c.messages);
        EXPECT_EQ(calledCount(QStringLiteral("RefreshXH")), c.renumbered);
    }
}

TEST_F(CodeEntryTest, AStarAloneOpensTheMainMaterialLookup)
{
    int opened = 0;
    core->hooks.ShowZCFind = [&] { ++opened; };
    EXPECT_EQ(type(1, QStringLiteral("*")), Outcome::Unchanged);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(type(1, QStringLiteral("*1")), Outcome::MainMaterialFilled);
    EXPECT_EQ(opened, 1);
}

TEST_F(CodeEntryTest, AFilledNormRowHoldsTheNormWithItsPricesAndTheBillsQuantity)
{
    putBill(1, QStringLiteral("010101001001"), QStringLiteral("120.50"));
    ASSERT_EQ(type(2, QStringLiteral("1-1-1")), Outcome::RowFilled);
    EXPECT_EQ(cell(2, C::Name), QStringLiteral("人工挖一般土方 普通土"));
    EXPECT_EQ(cell(2, C::Unit), QStringLiteral("10m3"));
    EXPECT_EQ(cell(2, C::RecordId), QStringLiteral("1"));
    EXPECT_EQ(sheet().rowData(2).toLongLong(), 1);
    EXPECT_EQ(cell(2, C::BaseQuantity), QStringLiteral("120.50"));
    EXPECT_FALSE(cell(2, C::UnitPrice).isEmpty());
    EXPECT_FALSE(cell(2, C::BaseUnitPrice).isEmpty());
    EXPECT_EQ(sheet().col(), 7);
}

TEST_F(CodeEntryTest, TheQuantityHandedToTheFillFollowsTheMode)
{
    // Norm mode: the row above's quantity expression, unless the row has its own.
    prepareEntry(kNormPricing);
    sheet().setText(1, C::BaseQuantity, QStringLiteral("2*3"));
    ASSERT_EQ(type(2, QStringLiteral("1-1-2")), Outcome::RowFilled);
    EXPECT_EQ(cell(2, C::BaseQuantity), QStringLiteral("6.00"));
    sheet().setText(3, C::BaseQuantity, QStringLiteral("4+1"));
    ASSERT_EQ(type(3, QStringLiteral("1-1-2")), Outcome::RowFilled);
    EXPECT_EQ(cell(3, C::BaseQuantity), QStringLiteral("5.00"));

    // Norm mode, row 1: above it is the header, whose caption is no quantity: nothing is
    // evaluated and nothing is said.
    prepareEntry(kNormPricing);
    ASSERT_FALSE(cell(0, C::BaseQuantity).isEmpty());
    ui::RecordingResponder boxes;
    EXPECT_EQ(type(1, QStringLiteral("1-1-1")), Outcome::RowFilled);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(CodeEntryTest, AnEmptyCodeRepeatsTheVolumeAndChapterOfTheLastNormAbove)
{
    prepareEntry(kNormPricing);
    sheet().setText(2, C::Volume, QStringLiteral("5"));
    sheet().setText(2, C::Chapter, QStringLiteral("2"));
    EXPECT_EQ(type(4, QString()), Outcome::Completed);
    EXPECT_EQ(st().text, QStringLiteral("5-2-"));
    EXPECT_EQ(st().selStart, 4);
    sheet().setText(3, C::Volume, QStringLiteral("7"));
    EXPECT_EQ(type(4, QString()), Outcome::Completed);
    EXPECT_EQ(st().text, QStringLiteral("7-"));
    // On row 1, and with no norm above, the empty code is volume 0.
    EXPECT_EQ(type(1, QString()), Outcome::Completed);
    EXPECT_EQ(st().text, QStringLiteral("0-"));
}

TEST_F(CodeEntryTest, ACodeThatCannotBeReadStopsTheEnter)
{
    // The kind left by the previous parse is not acted on.
    ASSERT_EQ(type(1, QStringLiteral("1")), Outcome::Completed);
    const QStringList before = rowTexts(1);
    ui::RecordingResponder boxes;
    EXPECT_EQ(type(1, QStringLiteral("1-99999999999")), Outcome::Warning);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("定额号非法！")});
    EXPECT_EQ(st().text, QStringLiteral("1-99999999999"));
    EXPECT_EQ(rowTexts(1), before);
}

TEST_F(CodeEntryTest, ARefusedFillLeavesTheRowAsItWasItsIdIncluded)
{
    putNorm(1, QStringLiteral("9-9-9"));
    sheet().setRowData(1, 999);
    sheet().setText(1, C::RecordId, QStringLiteral("999"));
    const QStringList before = rowTexts(1);
    ui::RecordingResponder boxes;
    EXPECT_EQ(type(1, QStringLiteral("2-1-7.099")), Outcome::Warning);
    EXPECT_EQ(rowTexts(1), before);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("换算有误！")});
    // A norm that does not exist leaves the row too.
    EXPECT_EQ(type(1, QStringLiteral("2-1-99")), Outcome::NotFound);
    EXPECT_EQ(rowTexts(1), before);
    EXPECT_EQ(st().selStart, 0);
    EXPECT_EQ(st().selLength, 6);
}

TEST_F(CodeEntryTest, RowsNotEnteredByCodeOnlyMoveToTheQuantity)
{
    sheet().setText(2, C::RowKind, rowKindText(SheetRowKind::SupplementaryBeforeTax));
    sheet().setText(2, C::Code, QStringLiteral("补-1"));
    EXPECT_EQ(type(2, QStringLiteral("1-1-1")), Outcome::MovedToQuantity);
    EXPECT_EQ(cell(2, C::Code), QStringLiteral("补-1"));
    EXPECT_EQ(sheet().col(), 7);
    // Quantities in norm units go into column 8.
    prepareEntry(kBillPricing, UnitDisplay::NormUnits);
    EXPECT_EQ(type(1, QStringLiteral("1-1-1H")), Outcome::MovedToQuantity);
    EXPECT_EQ(sheet().col(), 8);
}

TEST_F(CodeEntryTest, SubtotalsAndTitlesGoThroughTheSheetCommands)
{
    EXPECT_EQ(type(3, QStringLiteral("0")), Outcome::Subtotal);
    EXPECT_EQ(calls.front(), (HookCall{QStringLiteral("InputXJ"), 0}));
    EXPECT_EQ(sheet().row(), 4);
    EXPECT_TRUE(st().shown);
    EXPECT_EQ(st().row, 4);
    EXPECT_EQ(st().focus, Focus::Code);
    EXPECT_EQ(calledCount(QStringLiteral("RefreshXH")), 1);

    calls.clear();
    EXPECT_EQ(type(5, QStringLiteral("T")), Outcome::NameColumn);
    EXPECT_EQ(calledCount(QStringLiteral("InputBT")), 1);
    EXPECT_EQ(sheet().col(), C::Name);
    EXPECT_FALSE(st().shown);

    // Without the sheet commands nothing happens.
    core->hooks.InputXJ = nullptr;
    core->hooks.InputBT = nullptr;
    calls.clear();
    EXPECT_EQ(type(6, QStringLiteral("0")), Outcome::Unchanged);
    EXPECT_EQ(type(6, QStringLiteral("T")), Outcome::Unchanged);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(st().shown);
}

TEST_F(CodeEntryTest, ABillOnTheMeasureSheetKeepsItsNineCharacters)
{
    gridIndex = EditorGrid::Measures;
    EXPECT_EQ(type(1, QStringLiteral("011701001")), Outcome::RowFilled);
    EXPECT_EQ(cell(1, C::Code), QStringLiteral("011701001"));
    EXPECT_EQ(sheet().col(), 7);
}

TEST_F(CodeEntryTest, TheMarkIsTakenOnlyByNormsThatMayCarryIt)
{
    const QStringList before = rowTexts(1);
    ui::RecordingResponder boxes;
    EXPECT_EQ(type(1, QStringLiteral("1-1-1'")), Outcome::Warning);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("该定额不能设置为商品砼、三四类木材或扣胶合板!")});
    EXPECT_EQ(st().focus, Focus::Code);
    EXPECT_EQ(rowTexts(1), before);
    // The full-width apostrophe is the mark too.
    boxes.clear();
    EXPECT_EQ(type(1, QStringLiteral("1-1-1’")), Outcome::Warning);
    EXPECT_EQ(st().text, QStringLiteral("1-1-1'"));
    EXPECT_EQ(boxes.texts().size(), 1);
}

TEST_F(CodeEntryTest, ARefusedPlywoodDeductionIsReportedNotFilledPlain)
{
    useConversionSystem();
    const QStringList before = rowTexts(1);
    ui::RecordingResponder boxes;
    EXPECT_EQ(type(1, QStringLiteral("10-4-20'")), Outcome::Warning);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("该定额不能设置为商品砼、三四类木材或扣胶合板!")});
    EXPECT_EQ(rowTexts(1), before);

    boxes.clear();
    EXPECT_EQ(type(1, QStringLiteral("10-4-21'")), Outcome::RowFilled);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(cell(1, C::Code), QStringLiteral("10-4-21'"));
    EXPECT_EQ(cell(1, C::Name), QStringLiteral("胶合板模板 矩形梁[扣胶合板]"));
    EXPECT_EQ(cell(1, C::Adjustment), AdjustmentCode::DeductPlywood);
}

TEST_F(CodeEntryTest, AMarkedConcreteNormBecomesCommercialConcrete)
{
    useConversionSystem();
    EXPECT_EQ(type(1, QStringLiteral("6-1-4'")), Outcome::RowFilled);
    EXPECT_EQ(cell(1, C::Code), QStringLiteral("6-1-4'"));
    EXPECT_EQ(cell(1, C::Check), ReadyMix::Concrete);
    EXPECT_EQ(cell(1, C::Name), QStringLiteral("C15 垫层[商砼]"));
}

TEST_F(CodeEntryTest, TheDotEntersANormAtOnceAndLeadsToItsMixes)
{
    // "." after a norm with variants skips them: its mixes are offered.
    useConversionSystem();
    open(1, QStringLiteral("6-1-1"));
    QChar dot(u'.');
    entry->txtCode_KeyPress(dot);
    EXPECT_TRUE(dot.isNull());
    EXPECT_TRUE(st().dotEnter);
    EXPECT_EQ(entry->lastOutcome(), Outcome::ChooseConversion);
    EXPECT_EQ(st().conversionText, QStringLiteral("."));
    EXPECT_TRUE(st().variantListShown);
    EXPECT_EQ(entry->vsfHS().text(1, 1), QStringLiteral(".1 C25混凝土"));
    // The next character key clears the dot's mark.
    QChar one(u'1');
    entry->txtCode_KeyPress(one);
    EXPECT_FALSE(st().dotEnter);
    // A norm without variants or mixes is filled by the dot.
    open(2, QStringLiteral("6-1-3"));
    dot = u'.';
    entry->txtCode_KeyPress(dot);
    EXPECT_EQ(entry->lastOutcome(), Outcome::RowFilled);
    EXPECT_EQ(cell(2, C::Code), QStringLiteral("6-1-3"));
}

// The keys of the code box other than Enter.
TEST_F(CodeEntryTest, CharacterKeys)
{
    struct Case {
        const char* name;
        QString text;
        int selStart, selLength, column;
        QChar key;
        QChar typed;        // null: dropped
        QString hook;       // the hook called, "" none
        bool entered;       // Enter ran
    };
    const Case cases[] = {
        {"plus on an empty box adds a row", QString(), 0, 0, 3, u'+', QChar(), QStringLiteral("RowAdd"), false},
        {"plus on selected text adds a row", QStringLiteral("1-1"), 0, 3, 3, u'+', QChar(), QStringLiteral("RowAdd"), false},
        {"plus after text is typed", QStringLiteral("1-1"), 3, 0, 3, u'+', u'+', QString(), false},
        {"minus on an empty box deletes the row", QString(), 0, 0, 3, u'-', QChar(), QStringLiteral("RowDelete"), false},
        {"minus after text is the separator", QStringLiteral("1"), 1, 0, 3, u'-', u'-', QString(), false},
        {"dot after a norm code enters it", QStringLiteral("1-1-1"), 5, 0, 3, u'.', QChar(), QString(), true},
        {"dot after a multiple is a decimal point", QStringLiteral("1-2-3*1"), 7, 0, 3, u'.', u'.', QString(), false},
        {"dot in a measure code", QStringLiteral("cs1"), 3, 0, 3, u'.', u'.', QString(), false},
        {"dot outside the code column", QStringLiteral("1-1-1"), 5, 0, 4, u'.', u'.', QString(), false},
        {"slash as second character", QStringLiteral("1"), 1, 0, 3, u'/', u'/', QString(), false},
        {"slash later", QStringLiteral("12"), 2, 0, 3, u'/', QChar(), QString(), false},
        {"small b", QStringLiteral("0"), 1, 0, 3, u'b', u'B', QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepareEntry(kBillPricing);
        open(2, c.text);
        sheet().setCurrentCell(2, c.column);
        st().selStart = c.selStart;
        st().selLength = c.selLength;
        QChar key = c.key;
        ui::RecordingResponder boxes;
        entry->txtCode_KeyPress(key);
        EXPECT_EQ(key, c.typed);
        QString hook;
        for (const HookCall& call : calls)
            if (call.name == QLatin1String("RowAdd") || call.name == QLatin1String("RowDelete")) {
                hook = call.name;
                EXPECT_EQ(call.a, EditorGrid::SubItems);
            }
        EXPECT_EQ(hook, c.hook);
        EXPECT_EQ(entry->lastOutcome() == Outcome::RowFilled, c.entered);
    }
}

TEST_F(CodeEntryTest, UpDownAndRightMoveTheEditor)
{
    sheet().setRows(5);
    int key = 40;
    open(4, QStringLiteral("1-1"));
    entry->txtCode_KeyDown(key, 0);
    EXPECT_EQ(key, 0);
    // Down on the last row appends a row (a node at the top item level) and moves into it.
    ASSERT_EQ(sheet().rows(), 6);
    EXPECT_EQ(sheet().row(), 5);
    EXPECT_TRUE(sheet().isNode(5));
    EXPECT_EQ(sheet().outlineLevel(5), SheetLevel::BaseBillMode);
    EXPECT_EQ(st().row, 5);
    EXPECT_EQ(st().focus, Focus::Code);

    // Up and Down skip folded rows.
    putBill(1, QStringLiteral("010101001001"));
    putNorm(2, QStringLiteral("1-1-1"));
    putNorm(3, QStringLiteral("1-1-2"));
    putBill(4, QStringLiteral("010101002001"));
    sheet().setCollapsed(1, true);
    key = 38;
    open(4, QString());
    entry->txtCode_KeyDown(key, 0);
    EXPECT_EQ(sheet().row(), 1);
    key = 40;
    entry->txtCode_KeyDown(key, 0);
    EXPECT_EQ(sheet().row(), 4);
    // Up on row 1 stays.
    key = 38;
    open(1, QString());
    entry->txtCode_KeyDown(key, 0);
    EXPECT_EQ(sheet().row(), 1);

    // Right inside the text moves the caret; at its end it leaves the column.
    open(4, QStringLiteral("abc"));
    st().selStart = 1;
    key = 39;
    entry->txtCode_KeyDown(key, 0);
    EXPECT_EQ(key, 39);
    EXPECT_TRUE(st().shown);
    st().selStart = 3;
    entry->txtCode_KeyDown(key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_FALSE(st().shown);
    EXPECT_EQ(sheet().col(), 4);
    EXPECT_EQ(st().focus, Focus::Grid);
}

TEST_F(CodeEntryTest, TheEditorTakesTheCellsTextAndColour)
{
    sheet().setText(2, C::Code, QStringLiteral("1-1-1"));
    sheet().setBackColor(grid::CellRange(2, 0, 2, C::Count - 1), QColor(231, 235, 239));
    sheet().setCurrentCell(2, C::Code);
    entry->EditCode(EditorGrid::SubItems);
    EXPECT_TRUE(st().shown);
    EXPECT_EQ(st().text, QStringLiteral("1-1-1"));
    EXPECT_EQ(st().selStart, 0);
    EXPECT_EQ(st().selLength, 5);
    EXPECT_EQ(st().backColor, QColor(231, 235, 239));
    sheet().setCurrentCell(3, C::Code);
    entry->EditCode(EditorGrid::SubItems);
    EXPECT_EQ(st().backColor, QColor(255, 255, 255));
    EXPECT_EQ(st().row, 3);
    entry->HideColForEdit();
    EXPECT_FALSE(st().shown);
    EXPECT_FALSE(st().conversionShown);
}

TEST_F(CodeEntryTest, EqualsCopiesTheRowAbove)
{
    // Bill mode: the nearest bill above, bold, with the next serial of its code.
    putBill(1, QStringLiteral("010101001001"));
    putNorm(2, QStringLiteral("1-1-1"));
    EXPECT_EQ(type(3, QStringLiteral("=")), Outcome::Copied);
    EXPECT_EQ(cell(3, C::Code), QStringLiteral("010101001002"));
    EXPECT_EQ(cell(3, C::Name), cell(1, C::Name));
    EXPECT_TRUE(sheet().cellBold(3, C::Name));
    EXPECT_EQ(sheet().outlineLevel(3), 0);
    EXPECT_EQ(st().text, QStringLiteral("010101001002"));
    EXPECT_TRUE(st().shown);
    EXPECT_EQ(calledCount(QStringLiteral("RefreshXH")), 1);
    // Row 1 copies nothing.
    const QStringList first = rowTexts(1);
    EXPECT_EQ(type(1, QStringLiteral("=")), Outcome::Copied);
    EXPECT_EQ(rowTexts(1), first);

    // Norm mode: the row above, whatever it is.
    prepareEntry(kNormPricing);
    putNorm(1, QStringLiteral("1-1-1"));
    EXPECT_EQ(type(2, QStringLiteral("=")), Outcome::Copied);
    EXPECT_EQ(cell(2, C::Code), QStringLiteral("1-1-1"));
    EXPECT_EQ(st().text, QStringLiteral("1-1-1"));
    EXPECT_FALSE(sheet().cellBold(2, C::Name));
}

TEST_F(CodeEntryTest, EqualsInTheNameColumnCopiesTheNameOfAnotherRow)
{
    for (int r = 1; r <= 6; ++r) {
        putNorm(r, QStringLiteral("1-1-%1").arg(r));
        sheet().setText(r, C::Sequence, QString::number(r));
    }
    putBill(1, QStringLiteral("010101001001"));
    struct Case {
        QString text;
        int row;
        QString name;  // the name row `row` gets, null: unchanged
    };
    const Case cases[] = {
        {QStringLiteral("="), 3, cell(1, C::Name)},        // the outline parent
        {QStringLiteral("=2"), 6, cell(2, C::Name)},
        {QStringLiteral("=3.2"), 2, cell(5, C::Name)},     // two rows below the row numbered 3
        {QStringLiteral("=9"), 2, QString()},              // no such number
        {QStringLiteral("=3.99"), 2, QString()},           // past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QString before = cell(c.row, C::Name);
        sheet().setCurrentCell(c.row, C::Name);
        entry->CopyNameFromRow(c.text, EditorGrid::SubItems);
        EXPECT_EQ(cell(c.row, C::Name), c.name.isNull() ? before : c.name);
    }
}

// Stands in for the norm guide: records where it was moved.
class FakeNormGuide : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE void SetposDE(const QString& code) { moves << code; }
    QStringList moves;
};

TEST_F(CodeEntryTest, TheNormGuideFollowsTheCodeInNormModeWhenItIsLoaded)
{
    prepareEntry(kNormPricing);
    FakeNormGuide guide;
    editor::Environment env = editor::environment();
    env.loadedWindow = [&guide](const QString& name) -> QWidget* {
        return name == QLatin1String("frmDeGuide") ? &guide : nullptr;
    };
    editor::setEnvironment(env);
    EXPECT_EQ(type(1, QStringLiteral("1-1-1")), Outcome::RowFilled);
    EXPECT_EQ(guide.moves, QStringList{QStringLiteral("1-1-1")});
    // A window without the procedure is passed over.
    QWidget plain;
    env.loadedWindow = [&plain](const QString&) -> QWidget* { return &plain; };
    editor::setEnvironment(env);
    EXPECT_EQ(type(2, QStringLiteral("1-1-2")), Outcome::RowFilled);
}

TEST(PickListPlacement, BelowTheEditorWhenItFitsElseAbove)
{
    EXPECT_EQ(editor::pickListTop(100, 20, 80, 200, 2), 120);
    EXPECT_EQ(editor::pickListTop(100, 20, 80, 199, 2), 18);
    EXPECT_EQ(editor::pickListTop(10, 20, 300, 200, 2), -292);
}

}  // namespace

#include "CodeEntryTest.moc"
