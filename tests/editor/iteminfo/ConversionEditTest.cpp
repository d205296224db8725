// The edits of the item pane's resource grid and the temporary conversion of the row shown.
#include "ItemPaneFixture.h"

#include "editor/commands/CellEdit.h"
#include "editor/commands/CopyList.h"
#include "editor/iteminfo/ConversionSheet.h"
#include "editor/materials/TempConversionFile.h"
#include "platform/office/XlsxReader.h"
#include "storage/PrjWindowInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace panetest {
namespace {

const QColor kRed(255, 0, 0);

class ConversionEditTest : public ItemPaneFixture {
protected:
    void SetUp() override
    {
        ItemPaneFixture::SetUp();
        lib.resource(1, QStringLiteral("综合工日"), QStringLiteral("AA"), 100, 90, QStringLiteral("工日"));
        lib.resource(2, QStringLiteral("水泥"), QStringLiteral("AB"), 300, 280);
        lib.resource(3, QStringLiteral("搅拌机"), QStringLiteral("AD"), 50, 40, QStringLiteral("台班"));
        lib.norm(1, QStringLiteral("1-1-1"), QStringLiteral("砌筑"));
        lib.line(1, 1, 2);
        lib.line(1, 2, 0.5);
        lib.line(1, 3, 0.1);
        fb().setText(0, S::MarketDifferenceModeCol, QStringLiteral("1"));
    }

    // The norm row 1-1-1 on the sheet of the tab shown, its resources in the pane.
    int showNorm(int tab = 1)
    {
        fake->tab = tab;
        grid::GridModel& s = pages->vsfEdit(tab + 1);
        const int r = std::max(1, s.rows());
        s.setRows(r + 1);
        s.setText(r, S::RowSystem, QStringLiteral("1"));
        s.setText(r, S::Code, QStringLiteral("1-1-1"));
        s.setText(r, S::Name, QStringLiteral("砌筑"));
        s.setText(r, S::RowKind, QStringLiteral("1"));
        s.setText(r, S::RecordId, QStringLiteral("1"));
        s.setText(r, S::Quantity, QStringLiteral("2"));
        s.setText(r, S::BaseQuantity, QStringLiteral("2*1"));
        s.setText(r, S::Level, QStringLiteral("1"));
        s.setCurrentCell(r, S::Code);
        pane->FillCJtoVsf(0);
        return r;
    }
    grid::GridModel& sheet() { return pages->vsfEdit(fake->tab + 1); }
    // Types a quantity into a resource row as the user would.
    void typeQuantity(int row, const QString& text)
    {
        const double before = modFuction::LeadingNumber(cj().text(row, CJ::Quantity));
        cj().setText(row, CJ::Quantity, text);
        pane->AfterEdit(row, CJ::Quantity, before);
    }
    void rename(int row, const QString& name)
    {
        cj().setText(row, CJ::Name, name);
        pane->AfterEdit(row, CJ::Name, 0);
    }
    // A library resource with a code of its own (the ready-mix tools go by code).
    void coded(long id, long sysCode, const QString& name, const QString& kind, double price, const QString& unit)
    {
        lib.conn.execute(QStringLiteral("INSERT INTO D_CJ (ID, SysCode, Code, Name, Unit, Kind) VALUES (?,?,?,?,?,?)"),
                         {qlonglong(id), qlonglong(sysCode), QString::number(sysCode), name, unit, kind});
        lib.regionPrice(id, QStringLiteral("JN"), price);
        lib.conn.execute(QStringLiteral("INSERT INTO D_CJDJZ VALUES (?, 'Z8', ?, 0, 0)"), {qlonglong(id), price});
    }
    QString hs(long n) const { return materials::TempConversionFile::path(slot.WorkFolder, n); }
};

// The first conversion writes 1.hs with the coefficients, then marks the row "…H", kind 3,
// number 1, and reprices it; a second one keeps the number and the single mark.
TEST_F(ConversionEditTest, AnEditConvertsTheRowAfterItsFileIsWritten)
{
    const int r = showNorm();
    typeQuantity(1, QStringLiteral("3"));
    EXPECT_EQ(sheet().text(r, S::Code), QStringLiteral("1-1-1H"));
    EXPECT_EQ(sheet().text(r, S::RowKind), QStringLiteral("3"));
    EXPECT_EQ(sheet().text(r, S::ConversionFile), QStringLiteral("1"));
    // 3 x 100 + 0.5 x 300 + 0.1 x 50
    EXPECT_EQ(sheet().text(r, S::UnitPrice), QStringLiteral("455.00"));
    EXPECT_EQ(sheet().text(r, S::LabourPrice), QStringLiteral("300.00"));
    EXPECT_EQ(sheet().text(r, S::BaseUnitPrice), QStringLiteral("414.00"));
    EXPECT_EQ(sheet().text(r, S::Amount), QStringLiteral("910.00"));
    EXPECT_EQ(fake->priced, 1);
    EXPECT_EQ(cj().cellForeColor(1, CJ::Quantity), kRed);
    EXPECT_FALSE(pane->GetModify());
    EXPECT_EQ(slot.NeedAnalyse, -1);
    EXPECT_EQ(slot.NeedSave, -1);
    materials::TempConversionFile file;
    ASSERT_TRUE(file.load(hs(1)));
    EXPECT_DOUBLE_EQ(file.lines.at(0).quantity, 3);
    grid::GridModel raw;
    ASSERT_TRUE(grid::GridFile::load(hs(1), raw));
    EXPECT_EQ(raw.text(0, CJ::Kind), QStringLiteral("1;1;1;"));
    EXPECT_EQ(raw.rowData(1).toLongLong(), 1);
    EXPECT_EQ(raw.cellForeColor(1, CJ::Quantity), kRed);

    typeQuantity(2, QStringLiteral("1"));
    EXPECT_EQ(sheet().text(r, S::Code), QStringLiteral("1-1-1H"));
    EXPECT_EQ(sheet().text(r, S::ConversionFile), QStringLiteral("1"));
    EXPECT_FALSE(QFileInfo::exists(hs(2)));

    // A quantity typed back unchanged turns black and converts nothing.
    const int before = fake->priced;
    typeQuantity(2, QStringLiteral("1"));
    EXPECT_EQ(fake->priced, before);
    EXPECT_EQ(cj().cellForeColor(2, CJ::Quantity), QColor(0, 0, 0));
}

// Numbering: one above the sheet's largest, skipping numbers the other sheet holds or whose file
// is there; measures start above 1000.
TEST_F(ConversionEditTest, NumbersSkipTheOtherSheetAndFilesAlreadyThere)
{
    struct Case {
        const char* what;
        int tab;
        long subItemNumber;   // a converted row already on the sub-item sheet (0 none)
        long measureNumber;   // one on the measures sheet
        long fileThere;       // a file <n>.hs in the folder (0 none)
        const char* expected;
    };
    const Case cases[] = {
        {"first on the sub-items", 1, 0, 0, 0, "1"},
        {"first on the measures", 2, 0, 0, 0, "1001"},
        {"above the sheet's largest", 1, 7, 0, 0, "8"},
        {"a file of the next number (redo brings its row back)", 1, 0, 0, 1, "2"},
        {"sub-items past 1000 meet the measures", 1, 1000, 1001, 0, "1002"},
        {"measures above the sub-items' number", 2, 1001, 0, 0, "1002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useMode(kNormPricing);
        QDir(slot.WorkFolder).removeRecursively();
        QDir().mkpath(slot.WorkFolder);
        fb().setText(0, S::MarketDifferenceModeCol, QStringLiteral("1"));
        const auto converted = [](grid::GridModel& s, long n, long kind) {
            const int r = std::max(1, s.rows());
            s.setRows(r + 1);
            s.setText(r, S::RowKind, QString::number(kind));
            s.setText(r, S::ConversionFile, QString::number(n));
        };
        if (c.subItemNumber)
            converted(pages->vsfEdit(EditorGrid::SubItems), c.subItemNumber, c.subItemNumber == 7 ? 1 : 3);
        if (c.measureNumber)
            converted(pages->vsfEdit(EditorGrid::Measures), c.measureNumber, 3);
        if (c.fileThere)
            ASSERT_TRUE(grid::GridFile::save(cj(), hs(c.fileThere)));
        const int r = showNorm(c.tab);
        typeQuantity(1, QStringLiteral("3"));
        EXPECT_EQ(sheet().text(r, S::ConversionFile), QString::fromLatin1(c.expected));
        EXPECT_TRUE(QFileInfo::exists(hs(sheet().text(r, S::ConversionFile).toLong())));
    }
}

// The numbers are known between conversions, yet a number put on either sheet by anything else
// (a paste, an undo) is seen by the next conversion.
TEST_F(ConversionEditTest, NumbersPutOnTheSheetsMeanwhileAreSeen)
{
    const int first = showNorm();
    typeQuantity(1, QStringLiteral("3"));
    ASSERT_EQ(fb().text(first, S::ConversionFile), QStringLiteral("1"));
    const int pasted = fb().rows();
    fb().setRows(pasted + 1);
    fb().setText(pasted, S::RowKind, QStringLiteral("3"));
    fb().setText(pasted, S::ConversionFile, QStringLiteral("5"));
    int r = showNorm();
    typeQuantity(1, QStringLiteral("3"));
    EXPECT_EQ(fb().text(r, S::ConversionFile), QStringLiteral("6"));
    grid::GridModel& measures = pages->vsfEdit(EditorGrid::Measures);
    measures.setRows(2);
    measures.setText(1, S::RowKind, QStringLiteral("3"));
    measures.setText(1, S::ConversionFile, QStringLiteral("7"));
    r = showNorm();
    typeQuantity(1, QStringLiteral("3"));
    EXPECT_EQ(fb().text(r, S::ConversionFile), QStringLiteral("8"));
}

// A paste numbers its converted rows by the same rule.
TEST_F(ConversionEditTest, APasteSkipsNumbersTheOtherSheetHolds)
{
    grid::GridModel measures;
    measures.setCols(S::Count);
    measures.setRows(2);
    measures.setText(1, S::RowKind, QStringLiteral("3"));
    measures.setText(1, S::ConversionFile, QStringLiteral("1"));
    EXPECT_EQ(editor::nextFreeConversionNumber(1, &measures, slot.WorkFolder), 2);
    ASSERT_TRUE(grid::GridFile::save(cj(), hs(2)));
    EXPECT_EQ(editor::nextFreeConversionNumber(1, &measures, slot.WorkFolder), 3);
    EXPECT_EQ(editor::nextFreeConversionNumber(1, nullptr, slot.WorkFolder), 1);
}

// The file goes first: a file that cannot be written leaves the row as it was and says why.
TEST_F(ConversionEditTest, AFailedWriteLeavesTheRowUnchangedAndSaysSo)
{
    const int r = showNorm();
    QFile blocker(path(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    slot.WorkFolder = blocker.fileName() + QStringLiteral("/work");
    responder.clear();
    typeQuantity(1, QStringLiteral("3"));
    ASSERT_FALSE(responder.texts().isEmpty());
    EXPECT_TRUE(responder.texts().last().startsWith(iteminfo::kConversionFailedText)) << responder.texts().last().toStdString();
    EXPECT_GT(responder.texts().last().size(), iteminfo::kConversionFailedText.size() + 1);  // and why
    EXPECT_EQ(sheet().text(r, S::Code), QStringLiteral("1-1-1"));
    EXPECT_EQ(sheet().text(r, S::RowKind), QStringLiteral("1"));
    EXPECT_TRUE(sheet().text(r, S::ConversionFile).isEmpty());
    EXPECT_EQ(fake->priced, 0);
    EXPECT_TRUE(pane->GetModify());
}

// Only the sheets are written: with the materials tab in front the pane converts no row.
TEST_F(ConversionEditTest, NoRowOfAnotherTabIsWritten)
{
    const int r = showNorm();
    grid::GridModel& materialsGrid = pages->vsfEdit(EditorGrid::Materials);
    const grid::GridModel before = materialsGrid;
    fake->tab = 4;
    typeQuantity(1, QStringLiteral("3"));
    EXPECT_EQ(materialsGrid, before);
    EXPECT_EQ(fb().text(r, S::Code), QStringLiteral("1-1-1"));
    EXPECT_EQ(fake->priced, 0);
    EXPECT_FALSE(QFileInfo::exists(hs(1)));
}

// The mark is the final "H": a code holding an "H" of its own is marked, and cancelling drops
// only the mark; the file stays and the next conversion takes a new number.
TEST_F(ConversionEditTest, TheMarkIsTheFinalHAndCancellingDropsOnlyIt)
{
    const int r = showNorm();
    fb().setText(r, S::Code, QStringLiteral("H1-1*2"));
    typeQuantity(1, QStringLiteral("3"));
    EXPECT_EQ(fb().text(r, S::Code), QStringLiteral("H1-1*2H"));
    EXPECT_EQ(fb().text(r, S::UnitPrice), QStringLiteral("910.00"));  // twice the rolled-up price
    EXPECT_EQ(pane->vsfTotal().text(1, iteminfo::TotalGrid::MarketCol), QStringLiteral("910.00"));

    responder.queueAnswers({ui::Answer::No});
    pane->UndoHS();
    EXPECT_EQ(fb().text(r, S::Code), QStringLiteral("H1-1*2H"));
    EXPECT_TRUE(fake->entered.isEmpty());

    responder.queueAnswers({ui::Answer::Yes});
    pane->UndoHS();
    EXPECT_EQ(fake->entered, QStringList{QStringLiteral("H1-1*2")});
    EXPECT_DOUBLE_EQ(fb().text(r, S::Quantity).toDouble(), 2);  // the expression 2*1
    EXPECT_TRUE(QFileInfo::exists(hs(1)));
    EXPECT_EQ(fb().text(r, S::ConversionFile), QStringLiteral("1"));
    EXPECT_EQ(cj().text(1, CJ::Quantity), QStringLiteral("2.00"));  // the library's resources again

    // Cancelled already: asked again, Yes changes nothing.
    responder.queueAnswers({ui::Answer::Yes});
    pane->UndoHS();
    EXPECT_EQ(fake->entered.size(), 1);

    typeQuantity(1, QStringLiteral("4"));
    EXPECT_EQ(fb().text(r, S::ConversionFile), QStringLiteral("2"));
    EXPECT_EQ(fb().text(r, S::Code), QStringLiteral("H1-1*2H"));

    // A plain row is not a conversion.
    responder.clear();
    const int plain = showNorm();
    (void)plain;
    pane->UndoHS();
    EXPECT_EQ(responder.texts().value(0), iteminfo::kNotConvertedText);
}

// The summary kind is asked once per norm-mode unit work and kept in the sheet; with 2 a market
// price in column 9 leaves the unit price alone.
TEST_F(ConversionEditTest, TheSummaryKindIsAskedOnceAndKept)
{
    fb().setText(0, S::MarketDifferenceModeCol, QString());
    fake->hzKind = 2;
    const int r = showNorm();
    typeQuantity(1, QStringLiteral("3"));
    EXPECT_EQ(fake->askedHZKind, 1);
    EXPECT_EQ(fb().text(0, S::MarketDifferenceModeCol), QStringLiteral("2"));
    const QString price = fb().text(r, S::UnitPrice);
    rename(2, QStringLiteral("白水泥"));
    cj().setText(2, CJ::Price, QStringLiteral("999"));
    pane->AfterEdit(2, CJ::Price, 0);
    EXPECT_EQ(fake->askedHZKind, 1);
    EXPECT_EQ(fb().text(r, S::UnitPrice), price);
}

// Coefficients apply when committed, scale only their kinds, count an empty box as 0, and mark
// the name when asked; the same texts committed again change nothing.
TEST_F(ConversionEditTest, CoefficientsApplyOnCommitByKindWithTheirMark)
{
    const int r = showNorm();
    pane->applyCoefficients(QStringLiteral("1.5"), QStringLiteral("1.00"), QStringLiteral("1"), true);
    // 2 x 1.5 x 100 + 150 + 5
    EXPECT_EQ(fb().text(r, S::UnitPrice), QStringLiteral("455.00"));
    EXPECT_EQ(fb().text(r, S::Name), QStringLiteral("砌筑<系数:R*1.5>"));
    grid::GridModel raw;
    ASSERT_TRUE(grid::GridFile::load(hs(1), raw));
    EXPECT_EQ(raw.text(0, CJ::Kind), QStringLiteral("1.5;1;1;"));
    const int priced = fake->priced;
    pane->applyCoefficients(QStringLiteral("1.5"), QStringLiteral("1.00"), QStringLiteral("1"), true);
    EXPECT_EQ(fake->priced, priced);

    pane->applyCoefficients(QStringLiteral("1.5"), QString(), QStringLiteral("1.35"), true);
    EXPECT_EQ(fb().text(r, S::MaterialPrice), QStringLiteral("0.00"));
    EXPECT_EQ(fb().text(r, S::Name), QStringLiteral("砌筑<系数:R*1.5,C*0,J*1.35>"));
    pane->applyCoefficients(QStringLiteral("1"), QStringLiteral("1.0"), QStringLiteral("1.00"), true);
    EXPECT_EQ(fb().text(r, S::Name), QStringLiteral("砌筑"));
    // Unticked: repriced, the name left alone.
    pane->applyCoefficients(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1"), false);
    EXPECT_EQ(fb().text(r, S::Name), QStringLiteral("砌筑"));
    EXPECT_EQ(fb().text(r, S::LabourPrice), QStringLiteral("400.00"));
}

// What the sheets refuse the pane refuses too, with their message: nothing typed out of range
// reaches a cell, converts the row or reprices it.
TEST_F(ConversionEditTest, NumbersOutOfRangeAreRefusedAsOnTheSheets)
{
    const int r = showNorm();
    const QString refused = QStringLiteral("数值超出范围，不能输入！");
    rename(2, QStringLiteral("白水泥"));  // its prices may be typed now
    const struct {
        int row;
        int col;
        const char* typed;
        bool refused;
    } cases[] = {
        {1, CJ::Quantity, "3.5", false},
        {1, CJ::Quantity, "NaN", true},
        {1, CJ::Quantity, "inf", true},
        {1, CJ::Quantity, "-Infinity", true},
        {1, CJ::Quantity, "1e20", true},        // a unit price of 1e22
        {1, CJ::Quantity, "1e308", true},
        {1, CJ::Quantity, "1e999", true},
        {2, CJ::Price, "1e308", true},
        {2, CJ::Price, "nan", true},
        {2, CJ::BasePrice, "1e16", true},
        {2, CJ::RegionalPrice, "310", false},
        {2, CJ::Price, "310", false},
        {2, CJ::Name, "1e308", false},  // a name is no number
    };
    for (const auto& c : cases)
        EXPECT_EQ(pane->RefusedCellText(c.row, c.col, QString::fromLatin1(c.typed)), c.refused ? refused : QString())
            << c.row << " " << c.col << " " << c.typed;
    // Each resource's amount fits, the sheet row's amount (times its quantity 2) does not.
    EXPECT_EQ(pane->RefusedCellText(1, CJ::Quantity, QStringLiteral("4000000000000")), QString());
    EXPECT_EQ(pane->RefusedCellText(1, CJ::Quantity, QStringLiteral("6000000000000")), refused);

    // The coefficient boxes: refused, told, and nothing repriced or kept.
    const QString repriced = sheet().text(r, S::UnitPrice);
    const int priced = fake->priced;
    for (const char* box : {"1e308", "NaN", "inf", "1e20", "10000000000000"}) {
        responder.clear();
        EXPECT_FALSE(pane->applyCoefficients(QString::fromLatin1(box), QStringLiteral("1"), QStringLiteral("1"), true)) << box;
        EXPECT_EQ(responder.texts(), QStringList{refused}) << box;
        EXPECT_EQ(pane->txtMan, QStringLiteral("1.00")) << box;
    }
    EXPECT_EQ(fake->priced, priced);
    EXPECT_EQ(sheet().text(r, S::UnitPrice), repriced);
    EXPECT_EQ(sheet().text(r, S::Name).contains(QStringLiteral("<系数")), false);
    EXPECT_TRUE(pane->applyCoefficients(QStringLiteral("1.1"), QStringLiteral("1"), QStringLiteral("1"), false));
}

// A number out of range that reached a cell by another road than typing (a paste, a program's own
// write) is refused in the after-edit as typing refuses it: told, the cell given back what the row
// still holds, and the row neither converted nor repriced.
TEST_F(ConversionEditTest, AnOutOfRangeNumberWrittenWithoutTheTypingCheckIsRefusedAfterTheEdit)
{
    const int r = showNorm();
    rename(2, QStringLiteral("白水泥"));  // its prices may be written now
    const QString price = cj().text(2, CJ::Price);
    const QString quantity = cj().text(1, CJ::Quantity);
    const QString code = sheet().text(r, S::Code);
    const QString unitPrice = sheet().text(r, S::UnitPrice);
    const int priced = fake->priced;
    const struct {
        int row;
        int col;
        const char* written;
    } cases[] = {
        {1, CJ::Quantity, "NaN"}, {1, CJ::Quantity, "inf"}, {1, CJ::Quantity, "1e20"}, {1, CJ::Quantity, "1e308"},
        {2, CJ::Price, "1e308"},  {2, CJ::Price, "nan"},    {2, CJ::Price, "1e20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        responder.clear();
        const double before = modFuction::LeadingNumber(cj().text(c.row, c.col));
        cj().setText(c.row, c.col, QString::fromLatin1(c.written));
        pane->AfterEdit(c.row, c.col, before);
        EXPECT_EQ(responder.texts(), QStringList{editor::kValueOutOfRangeText});
        EXPECT_EQ(cj().text(c.row, c.col), c.col == CJ::Quantity ? quantity : price);
    }
    EXPECT_EQ(fake->priced, priced);
    EXPECT_EQ(sheet().text(r, S::Code), code);
    EXPECT_EQ(sheet().text(r, S::UnitPrice), unitPrice);
    for (int col = 0; col < cj().cols(); ++col)
        for (int row = 1; row < cj().rows(); ++row) {
            EXPECT_FALSE(cj().text(row, col).contains(QStringLiteral("inf"), Qt::CaseInsensitive)) << row << "," << col;
            EXPECT_FALSE(cj().text(row, col).contains(QStringLiteral("nan"), Qt::CaseInsensitive)) << row << "," << col;
        }
}

TEST(CoefficientMark, PartsForValuesOtherThanOneInOrder)
{
    EXPECT_EQ(iteminfo::coefficientMark(1.2, 1, 1), QStringLiteral("<系数:R*1.2>"));
    EXPECT_EQ(iteminfo::coefficientMark(1.2, 0.9, 1), QStringLiteral("<系数:R*1.2,C*0.9>"));
    EXPECT_EQ(iteminfo::coefficientMark(1, 1, 1.35), QStringLiteral("<系数:J*1.35>"));
    EXPECT_EQ(iteminfo::coefficientMark(1, 1, 1), QString());
    EXPECT_EQ(iteminfo::nameWithCoefficientMark(QStringLiteral("砌筑<系数:R*2>尾"), QStringLiteral("<系数:C*3>")),
              QStringLiteral("砌筑<系数:C*3>"));
    EXPECT_DOUBLE_EQ(iteminfo::codeMultiple(QStringLiteral("1-2-3*2H")), 2);
    EXPECT_DOUBLE_EQ(iteminfo::codeMultiple(QStringLiteral("1-2-3*0")), 1);
    EXPECT_DOUBLE_EQ(iteminfo::codeMultiple(QStringLiteral("1-2-3*")), 1);
    EXPECT_DOUBLE_EQ(iteminfo::codeMultiple(QStringLiteral("1-2-3")), 1);
}

// ClearCoeMark takes the marks off converted rows only.
TEST_F(ConversionEditTest, ClearingMarksTouchesConvertedRowsOnly)
{
    const int r = showNorm();
    pane->applyCoefficients(QStringLiteral("1.5"), QStringLiteral("1"), QStringLiteral("1"), true);
    const int other = fb().rows();
    fb().setRows(other + 1);
    fb().setText(other, S::RowKind, QStringLiteral("2"));
    fb().setText(other, S::Name, QStringLiteral("别的<系数:R*2>"));
    pane->ClearCoeMark();
    EXPECT_EQ(fb().text(r, S::Name), QStringLiteral("砌筑"));
    EXPECT_EQ(fb().text(other, S::Name), QStringLiteral("别的<系数:R*2>"));
}

// A renamed resource is registered in Tempcj before the row points at it; the same name again
// finds its row; a price edit reaches every SC row of its number.
TEST_F(ConversionEditTest, RenamedResourcesAreRegisteredOnceAndTheirPricesReachEveryMarketRow)
{
    writeSC({{2, 1, QStringLiteral("310"), 1}, {2, 1, QStringLiteral("310"), 1, 5}, {2, 1, QStringLiteral("320"), 0}});
    const int r = showNorm();
    rename(2, QStringLiteral("白水泥"));
    EXPECT_EQ(cj().text(2, CJ::TempNumber), QStringLiteral("1"));
    EXPECT_EQ(cj().cellForeColor(2, CJ::Name), kRed);
    EXPECT_EQ(fb().text(r, S::RowKind), QStringLiteral("3"));
    materials::TempMaterialList list;
    ASSERT_TRUE(list.load(materials::TempMaterialList::path(slot.WorkFolder)));
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.material(1)->name, QStringLiteral("白水泥"));
    EXPECT_EQ(list.material(1)->libraryName, QStringLiteral("水泥"));

    rename(2, QStringLiteral("白水泥"));
    rename(2, QStringLiteral("白水泥"));
    ASSERT_TRUE(list.load(materials::TempMaterialList::path(slot.WorkFolder)));
    EXPECT_EQ(list.count(), 1);

    cj().setText(2, CJ::Price, QStringLiteral("350.5"));
    pane->AfterEdit(2, CJ::Price, 0);
    ASSERT_TRUE(list.load(materials::TempMaterialList::path(slot.WorkFolder)));
    EXPECT_DOUBLE_EQ(list.material(1)->price, 350.5);
    grid::GridModel sc;
    ASSERT_TRUE(grid::GridFile::load(page(UnitWorkFiles::SC), sc));
    EXPECT_EQ(sc.text(1, 3), QStringLiteral("350.5"));
    EXPECT_EQ(sc.text(2, 3), QStringLiteral("350.5"));
    EXPECT_EQ(sc.text(3, 3), QStringLiteral("320"));
    EXPECT_EQ(cj().text(2, CJ::Amount), QStringLiteral("175.25"));

    // An empty name takes the library name back.
    rename(1, QString());
    EXPECT_EQ(cj().text(1, CJ::Name), QStringLiteral("综合工日"));
    EXPECT_TRUE(responder.texts().contains(iteminfo::kEmptyNameText));
}

// An unreadable Tempcj is named with the reason; nothing is registered or converted.
TEST_F(ConversionEditTest, AnUnreadableListRegistersNothing)
{
    const int r = showNorm();
    QFile bad(materials::TempMaterialList::path(slot.WorkFolder));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("garbage");
    bad.close();
    responder.clear();
    rename(2, QStringLiteral("白水泥"));
    ASSERT_EQ(responder.texts().size(), 1);
    EXPECT_TRUE(responder.texts().at(0).contains(QStringLiteral("Tempcj")));
    EXPECT_TRUE(cj().text(2, CJ::TempNumber).isEmpty());
    EXPECT_EQ(fb().text(r, S::RowKind), QStringLiteral("1"));
}

// A code typed over a resource: the library resource takes the row; an unknown code is told;
// a database that fails is told as such, not as an unknown code.
TEST_F(ConversionEditTest, TypedCodesFillTheRowOrAreTold)
{
    showNorm();
    cj().setText(3, CJ::Code, QStringLiteral("10002"));
    pane->AfterEdit(3, CJ::Code, 0);
    EXPECT_EQ(cj().text(3, CJ::Name), QStringLiteral("水泥"));
    EXPECT_EQ(cj().text(3, CJ::Quantity), QStringLiteral("0.10"));  // the row's quantity stays
    EXPECT_EQ(cj().row(), 3);
    EXPECT_EQ(cj().col(), CJ::Quantity);

    responder.clear();
    cj().setText(3, CJ::Code, QStringLiteral("abc"));
    pane->AfterEdit(3, CJ::Code, 0);
    EXPECT_EQ(responder.texts(), QStringList{iteminfo::kNoResourceText});
    EXPECT_EQ(cj().text(3, CJ::Name), QStringLiteral("水泥"));

    responder.clear();
    editor::Environment env = editor::environment();
    env.openNormSystem = [](int) -> db::Connection* {
        throw AppError(3024, QStringLiteral("db"), QStringLiteral("磁盘读取错误"));
    };
    editor::setEnvironment(env);
    cj().setText(3, CJ::Code, QStringLiteral("10001"));
    pane->AfterEdit(3, CJ::Code, 0);
    ASSERT_EQ(responder.texts().size(), 1);
    EXPECT_NE(responder.texts().at(0), iteminfo::kNoResourceText);
    EXPECT_TRUE(responder.texts().at(0).contains(QStringLiteral("磁盘读取错误")));
}

// The total row is neither edited, copied, removed nor registered.
TEST_F(ConversionEditTest, TheTotalRowIsNeverEdited)
{
    showNorm();
    const int total = cj().rows() - 1;
    ASSERT_TRUE(pane->isTotalRow(total));
    const grid::GridModel before = cj();
    cj().setText(total, CJ::Name, QStringLiteral("别名"));
    pane->AfterEdit(total, CJ::Name, 0);
    EXPECT_FALSE(QFileInfo::exists(materials::TempMaterialList::path(slot.WorkFolder)));
    cj().setText(total, CJ::Name, CJ::TotalRowName);
    pane->AddOneCJ(total);
    pane->DelOneCJ(total);
    EXPECT_EQ(cj().rows(), before.rows());
    EXPECT_EQ(fake->priced, 0);
}

// Insert copies a row without its norm quantity; delete removes one; both convert.
TEST_F(ConversionEditTest, RowsAreInsertedAndRemovedAndNumbered)
{
    const int r = showNorm();
    pane->AddOneCJ(2);
    EXPECT_EQ(column(CJ::Name).mid(0, 4),
              (QStringList{QStringLiteral("综合工日"), QStringLiteral("水泥"), QStringLiteral("水泥"), QStringLiteral("搅拌机")}));
    EXPECT_TRUE(cj().text(2, CJ::NormQuantity).isEmpty());
    EXPECT_EQ(cj().text(4, CJ::Sequence), QStringLiteral("4"));
    EXPECT_EQ(fb().text(r, S::UnitPrice), QStringLiteral("505.00"));
    pane->DelOneCJ(1);
    EXPECT_EQ(cj().text(1, CJ::Name), QStringLiteral("水泥"));
    EXPECT_EQ(cj().text(1, CJ::Sequence), QStringLiteral("1"));
    EXPECT_EQ(fb().text(r, S::UnitPrice), QStringLiteral("305.00"));
}

// The finder's picks go above the current row, in the reverse order of the list.
TEST_F(ConversionEditTest, PickedResourcesGoAboveTheCurrentRowInReverseOrder)
{
    showNorm();
    grid::GridModel picked;
    picked.setCols(2);
    picked.setRows(4);
    picked.setText(1, 1, QStringLiteral("10001"));
    picked.setText(2, 1, QStringLiteral("10002"));
    picked.setText(3, 1, QStringLiteral("10003"));
    cj().setCurrentCell(2, CJ::Code);
    pane->PutOneCJ(picked);
    EXPECT_EQ(column(CJ::Name).mid(0, 6),
              (QStringList{QStringLiteral("综合工日"), QStringLiteral("搅拌机"), QStringLiteral("水泥"),
                           QStringLiteral("综合工日"), QStringLiteral("水泥"), QStringLiteral("搅拌机")}));
    EXPECT_EQ(fake->priced, 0);  // nothing repriced
}

// ---- ready-mix mortar and concrete ----

class ReadyMixTest : public ConversionEditTest {
protected:
    void SetUp() override
    {
        ConversionEditTest::SetUp();
        coded(101, 1, QStringLiteral("综合工日"), QStringLiteral("AA"), 100, QStringLiteral("工日"));
        coded(102, 81001, QStringLiteral("水泥砂浆M5"), QStringLiteral("BA"), 320, QStringLiteral("m3"));
        coded(103, 26371, QStringLiteral("水"), QStringLiteral("AB"), 5, QStringLiteral("m3"));
        coded(104, 56017, QStringLiteral("灰浆搅拌机"), QStringLiteral("AD"), 80, QStringLiteral("台班"));
        coded(105, 26369, QStringLiteral("电"), QStringLiteral("AB"), 1, QStringLiteral("kW·h"));
        coded(106, 81020, QStringLiteral("C20混凝土"), QStringLiteral("BA"), 400, QStringLiteral("m3"));
        coded(107, 81030, QStringLiteral("C30混凝土"), QStringLiteral("BA"), 450, QStringLiteral("m3"));
        coded(108, 56003, QStringLiteral("翻斗车"), QStringLiteral("AD"), 60, QStringLiteral("台班"));
        lib.norm(2, QStringLiteral("1-1-2"), QStringLiteral("砖墙"));
        lib.line(2, 101, 1.5);
        lib.line(2, 102, 0.2);
        lib.line(2, 103, 0.3);
        lib.line(2, 104, 0.04);
        lib.norm(3, QStringLiteral("1-1-3"), QStringLiteral("混凝土"));
        lib.line(3, 101, 3);
        lib.line(3, 106, 5);
        lib.line(3, 107, 3);
        lib.line(3, 108, 0.5);
    }
    int showRecord(long id)
    {
        const int r = showNorm();
        fb().setText(r, S::RecordId, QString::number(id));
        fb().setText(r, S::Code, QStringLiteral("1-1-%1").arg(id));
        fb().setText(r, S::Name, id == 2 ? QStringLiteral("砖墙") : id == 3 ? QStringLiteral("混凝土") : QStringLiteral("砌筑"));
        pane->FillCJtoVsf(0);
        return r;
    }
    int rowOfCode(const QString& code)
    {
        for (int r = 1; r < cj().rows(); ++r)
            if (cj().text(r, CJ::Code) == code)
                return r;
        return -1;
    }
    QString qty(const QString& code) { return cj().text(rowOfCode(code), CJ::Quantity); }
};

TEST_F(ReadyMixTest, BulkDryMortarConvertsTheMortarAndAddsElectricityAboveTheTotal)
{
    const int r = showRecord(2);
    cj().setText(rowOfCode(QStringLiteral("81001")), CJ::BasePrice, QStringLiteral("300"));
    cj().setText(rowOfCode(QStringLiteral("81001")), CJ::RegionalPrice, QStringLiteral("320"));
    cj().setText(rowOfCode(QStringLiteral("81001")), CJ::Price, QStringLiteral("330"));
    pane->MakeYBSJ(2);
    const int mortar = rowOfCode(QStringLiteral("81001"));
    EXPECT_EQ(cj().text(mortar, CJ::Unit), QStringLiteral("t"));
    EXPECT_EQ(cj().text(mortar, CJ::Quantity), QStringLiteral("0.35"));
    EXPECT_EQ(cj().text(mortar, CJ::BasePrice), QStringLiteral("171.43"));
    EXPECT_EQ(cj().text(mortar, CJ::RegionalPrice), QStringLiteral("182.86"));
    EXPECT_EQ(cj().text(mortar, CJ::Price), QStringLiteral("188.57"));
    EXPECT_EQ(cj().text(mortar, CJ::Name), QStringLiteral("水泥砂浆M5{散装干拌}"));
    EXPECT_EQ(cj().text(mortar, CJ::TempNumber), QStringLiteral("1"));
    EXPECT_EQ(qty(QStringLiteral("1")), QStringLiteral("1.45"));
    EXPECT_EQ(qty(QStringLiteral("26371")), QStringLiteral("0.358"));
    EXPECT_EQ(qty(QStringLiteral("56017")), QStringLiteral("0"));
    const int power = rowOfCode(QStringLiteral("26369"));
    ASSERT_GT(power, 0);
    EXPECT_EQ(cj().text(power, CJ::Quantity), QStringLiteral("0.43"));
    EXPECT_TRUE(pane->isTotalRow(power + 1));
    EXPECT_EQ(power + 2, cj().rows());
    EXPECT_EQ(fb().text(r, S::Name), QStringLiteral("砖墙{散装干拌砂浆}"));
    EXPECT_EQ(fb().text(r, S::RowKind), QStringLiteral("3"));

    // Again: the same grid (no second electricity row, no second conversion of the mortar).
    const grid::GridModel once = cj();
    pane->MakeYBSJ(2);
    EXPECT_EQ(cj().rows(), once.rows());
    for (int row = 1; row < cj().rows(); ++row)
        for (int c : {CJ::Unit, CJ::Quantity, CJ::Price, CJ::Name})
            EXPECT_EQ(cj().text(row, c), once.text(row, c)) << row << "," << c;

    // Bagged after it: mixer back to its norm quantity, water norm + 0.29 V, electricity 0.
    pane->MakeYBSJ(3);
    EXPECT_EQ(qty(QStringLiteral("56017")), QStringLiteral("0.04"));
    EXPECT_EQ(qty(QStringLiteral("26369")), QStringLiteral("0"));
    EXPECT_EQ(qty(QStringLiteral("1")), QStringLiteral("1.468"));
    EXPECT_EQ(cj().text(rowOfCode(QStringLiteral("81001")), CJ::Name), QStringLiteral("水泥砂浆M5{袋装干拌}"));
    EXPECT_EQ(fb().text(r, S::Name), QStringLiteral("砖墙{袋装干拌砂浆}"));
}

TEST_F(ReadyMixTest, ElectricityGoesAtTheEndWithoutATotalRow)
{
    showRecord(2);
    cj().setRows(cj().rows() - 1);  // the total row taken away
    ASSERT_FALSE(pane->isTotalRow(cj().rows() - 1));
    pane->MakeYBSJ(2);
    // Appended last, then the total row after it again.
    const int power = rowOfCode(QStringLiteral("26369"));
    ASSERT_GT(power, 0);
    EXPECT_EQ(cj().text(power - 1, CJ::Code), QStringLiteral("56017"));
}

TEST_F(ReadyMixTest, NoMortarNoChange)
{
    const int r = showRecord(1);
    const grid::GridModel before = cj();
    pane->MakeYBSJ(1);
    EXPECT_EQ(cj(), before);
    EXPECT_EQ(fb().text(r, S::Name), QStringLiteral("砌筑"));
    EXPECT_TRUE(responder.texts().isEmpty());
}

TEST_F(ReadyMixTest, MunicipalConcreteTakesTheFirstConcreteRow)
{
    const int r = showRecord(3);
    fb().setText(r, S::Name, QStringLiteral("混凝土{湿拌砂浆}"));
    pane->MakeSZST();
    EXPECT_EQ(qty(QStringLiteral("1")), QStringLiteral("1.25"));  // 3 - 0.35 x 5
    EXPECT_EQ(qty(QStringLiteral("56003")), QStringLiteral("0"));
    EXPECT_EQ(qty(QStringLiteral("81030")), QStringLiteral("3.00"));
    EXPECT_EQ(fb().text(r, S::Check), QStringLiteral("2"));
    EXPECT_EQ(fb().text(r, S::Name), QStringLiteral("混凝土{泵送商砼}"));
    EXPECT_EQ(fb().text(r, S::RowKind), QStringLiteral("3"));
}

TEST(ReadyMixCodes, TheTableOfCodes)
{
    using namespace iteminfo::ReadyMixCodes;
    EXPECT_TRUE(isLabour(1));
    EXPECT_TRUE(isLabour(9));
    EXPECT_FALSE(isLabour(10));
    EXPECT_TRUE(isMortar(81001));
    EXPECT_TRUE(isMortar(81011));
    EXPECT_FALSE(isMortar(81012));
    EXPECT_TRUE(isMortar(81075));
    EXPECT_TRUE(isMortar(81114));
    EXPECT_FALSE(isMortar(81115));
    EXPECT_TRUE(isConcrete(81011));
    EXPECT_TRUE(isConcrete(81067));
    EXPECT_FALSE(isConcrete(81068));
    EXPECT_TRUE(isMunicipalMachine(56063));
    EXPECT_FALSE(isMunicipalMachine(56017));
}

// ---- the conversion sheet and its workbook ----

TEST_F(ConversionEditTest, TheConversionSheetListsChangedResourcesOfAConvertedRow)
{
    showNorm();
    typeQuantity(1, QStringLiteral("3"));
    grid::GridModel sheetGrid;
    iteminfo::buildConversionSheet(sheetGrid, {QStringLiteral("1-1-1H"), QStringLiteral("砌筑"), QStringLiteral("m3"), 1234.5, 300, 150, 5},
                                   cj());
    ASSERT_EQ(sheetGrid.rows(), 4);
    EXPECT_EQ(sheetGrid.text(1, 4), QStringLiteral("1234.50"));
    EXPECT_EQ(sheetGrid.text(2, 6), QStringLiteral("单  价"));
    EXPECT_EQ(sheetGrid.text(3, 2), QStringLiteral("综合工日"));
    EXPECT_EQ(sheetGrid.text(3, 5), QStringLiteral("3"));
    // Without the mark ("h" is no mark) every row is listed.
    iteminfo::buildConversionSheet(sheetGrid, {QStringLiteral("1-1-1h")}, cj());
    EXPECT_EQ(sheetGrid.rows(), 3 + cj().rows() - 1);

    // Written as a workbook named by the code; asked before it is replaced.
    const QString folder = path(QStringLiteral("临时换算"));
    QString written;
    ASSERT_EQ(iteminfo::writeConversionWorkbook(sheetGrid, QStringLiteral("1-1-1H"), folder, &written),
              iteminfo::WorkbookOutcome::Written);
    EXPECT_EQ(QFileInfo(written).fileName(), QStringLiteral("1-1-1H.xlsx"));
    office::XlsxReadSheet book;
    ASSERT_TRUE(office::readXlsxSheet(written, 0, book));
    EXPECT_EQ(book.text(0, 1), QStringLiteral("定额号"));
    EXPECT_EQ(book.text(3, 2), QStringLiteral("综合工日"));
    responder.clear();
    responder.queueAnswers({ui::Answer::No});
    EXPECT_EQ(iteminfo::writeConversionWorkbook(sheetGrid, QStringLiteral("1-1-1H"), folder),
              iteminfo::WorkbookOutcome::Kept);
    EXPECT_EQ(responder.texts().size(), 1);
}

TEST(ConversionWorkbook, CodesThatCannotNameAFileOnEitherSystemAreRefused)
{
    for (const char* bad : {"1/2", "1\\2", "a:b", "a*2", "a?", "a\"b", "a<b", "a>b", "a|b", "..", "a..b", "", "a."}) {
        EXPECT_FALSE(iteminfo::isPortableFileName(QString::fromUtf8(bad))) << bad;
    }
    EXPECT_FALSE(iteminfo::isPortableFileName(QStringLiteral("a\tb")));
    EXPECT_TRUE(iteminfo::isPortableFileName(QStringLiteral("1-2-3H")));
    EXPECT_TRUE(iteminfo::isPortableFileName(QStringLiteral("补-12 砖")));
    ui::RecordingResponder responder;
    grid::GridModel g;
    QTemporaryDir dir;
    EXPECT_EQ(iteminfo::writeConversionWorkbook(g, QStringLiteral("1-2*2"), dir.path()), iteminfo::WorkbookOutcome::BadName);
    EXPECT_EQ(responder.texts(), QStringList{iteminfo::kBadOutputNameText});
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// ---- the temporary materials list ----

TEST_F(ConversionEditTest, TheTemporaryMaterialsListEditsNamesAndUnitsOnly)
{
    iteminfo::TempMaterialsList list;
    responder.clear();
    list.open(slot.WorkFolder);
    EXPECT_EQ(responder.texts(), QStringList{iteminfo::kNoTempMaterialsText});
    EXPECT_FALSE(list.loaded());
    EXPECT_FALSE(list.save());

    showNorm();
    rename(2, QStringLiteral("白水泥"));
    const QString file = materials::TempMaterialList::path(slot.WorkFolder);
    const QDateTime stamp = QFileInfo(file).lastModified();
    list.open(slot.WorkFolder);
    ASSERT_TRUE(list.loaded());
    EXPECT_FALSE(iteminfo::TempMaterialsList::canEdit(1));
    EXPECT_TRUE(iteminfo::TempMaterialsList::canEdit(2));
    EXPECT_TRUE(iteminfo::TempMaterialsList::canEdit(4));
    EXPECT_FALSE(list.save());  // nothing changed: the file is untouched
    EXPECT_EQ(QFileInfo(file).lastModified(), stamp);
    list.grid().setText(1, 2, QStringLiteral("白色硅酸盐水泥"));
    list.grid().setText(1, 4, QStringLiteral("kg"));
    list.edited();
    ASSERT_TRUE(list.save());
    materials::TempMaterialList read;
    ASSERT_TRUE(read.load(file));
    EXPECT_EQ(read.material(1)->name, QStringLiteral("白色硅酸盐水泥"));
    EXPECT_EQ(read.material(1)->unit, QStringLiteral("kg"));
    EXPECT_DOUBLE_EQ(read.material(1)->regionalPrice, 300);
    grid::GridModel raw;
    ASSERT_TRUE(grid::GridFile::load(file, raw));
    EXPECT_EQ(raw.text(0, 1), QStringLiteral("代号"));  // the file's own header
}

}  // namespace
}  // namespace panetest
