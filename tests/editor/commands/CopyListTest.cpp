/*
 * Copies, cuts and pastes rows between in-memory sheets and checks the resulting rows, message
 * boxes and files on disk. RowCopy and RowCut fill one shared copy list, and RowPaster reads it,
 * so the order of the calls within a test matters and the fixture empties the list around each
 * test. Rows with their own conversions also carry a numbered .hs file, whose TempRow cells point
 * at rows of the Tempcj file in the same folder. Pasting into another folder therefore has to
 * renumber the file and redirect those cells. The harness records snapshots, repricings and boxes,
 * which shows whether an operation was refused, completed or rolled back.
 */
#include "RowTestSupport.h"

#include "editor/commands/CopyList.h"
#include "editor/commands/SheetOutline.h"
#include "platform/grid/GridFile.h"

#include <QDir>
#include <QFileInfo>

using rowtest::Harness;
using rowtest::names;

namespace {

constexpr int kSheet = EditorGrid::SubItems;
constexpr int kMeasures = EditorGrid::Measures;
constexpr int kOther = EditorGrid::OtherItems;

// A conversion file <n>.hs: header row, a plain resource R1 and the temporary materials T1 and
// T2 (rows 1 and 2 of the source's Tempcj).
grid::GridModel conversionFile()
{
    grid::GridModel g;
    g.setCols(14);
    g.setRows(4);
    g.setFixedRows(1);
    for (int c = 0; c < 14; ++c)
        g.setText(0, c, QStringLiteral("列%1").arg(c));
    // Row r takes codes[r - 1], because row 0 is the header. TempRow becomes "0" for R1, which
    // points at no Tempcj row, then "1" for T1 and "2" for T2.
    const QStringList codes{"R1", "T1", "T2"};
    for (int r = 1; r <= 3; ++r) {
        g.setText(r, 1, QString::number(r));
        g.setText(r, ConversionColumns::Code, codes[r - 1]);
        g.setText(r, 3, QStringLiteral("材料") + codes[r - 1]);
        g.setText(r, ConversionColumns::TempRow, r == 1 ? QStringLiteral("0") : QString::number(r - 1));
    }
    // One bold cell, T1's name, serves later as the sign that formats survive the paste and not
    // just texts.
    g.setBold(grid::CellRange(2, 3), true);
    return g;
}

// Builds a Tempcj grid with codes[0] in row 1, codes[1] in row 2 and so on. The order matters,
// since a conversion file refers to these materials by row number. Of the header only the Code
// cell is filled, so a full header found later must come from elsewhere.
grid::GridModel tempcj(const QStringList& codes)
{
    grid::GridModel g;
    g.setCols(14);
    g.setRows(int(codes.size()) + 1);
    g.setText(0, ConversionColumns::Code, QStringLiteral("编码"));
    for (int r = 1; r <= codes.size(); ++r)
        g.setText(r, ConversionColumns::Code, codes[r - 1]);
    return g;
}

// Uses EXPECT and not ASSERT because the fatal form can only be used in functions returning void.
// After a failed load the test goes on with whatever the model holds.
grid::GridModel load(const QString& path)
{
    grid::GridModel g;
    EXPECT_TRUE(grid::GridFile::load(path, g)) << path.toStdString();
    return g;
}

// Gives each test its own temporary directory with a source and a target folder. They are kept
// apart so that files with the same name, such as Tempcj, can differ between the two.
class CopyListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy list outlives a fixture object, so rows copied by one test would otherwise be
        // there for the next one to paste. It is emptied before and after for that reason.
        editor::copyList() = {};
        ASSERT_TRUE(QDir().mkpath(source()));
        ASSERT_TRUE(QDir().mkpath(target()));
    }
    void TearDown() override { editor::copyList() = {}; }

    QString source() const { return dir.path() + QStringLiteral("/Prj/1/甲工程"); }
    QString target() const { return dir.path() + QStringLiteral("/Prj/2/乙工程"); }

    // The source sheet: bill item A with a norm of its own conversions (file 2.hs) and a norm.
    grid::GridModel sourceSheet()
    {
        grid::GridModel g = rowtest::sheetOf({{0, "010101001001", "A", "0"},
                                              {1, "1-1-1换", "a1", "3"},
                                              {1, "1-1-2", "a2", "1"}});
        // The cell holds the file's number without the extension: "2" on row 2 stands for 2.hs.
        // Its TempRow values 1 and 2 match T1 and T2 in the Tempcj saved here, so the three pieces
        // must be changed together. The folder must exist already, which SetUp sees to.
        g.setText(2, SheetColumns::ConversionFile, QStringLiteral("2"));
        EXPECT_TRUE(grid::GridFile::save(conversionFile(), source() + QStringLiteral("/2.hs")));
        EXPECT_TRUE(grid::GridFile::save(tempcj({"T1", "T2"}), source() + QStringLiteral("/Tempcj"),
                                         grid::FileContent::CellTexts));
        return g;
    }

    QTemporaryDir dir;
};

}  // namespace

TEST_F(CopyListTest, NothingCopiedIsRefusedWithoutASnapshot)
{
    grid::GridModel sheet = rowtest::billSheet();
    Harness h(sheet, kBillPricing);
    // SetUp has emptied the list, so this first paste meets a list that was never filled. The
    // second one below meets a list that a copy has emptied, and both must give the same warning.
    EXPECT_EQ(editor::RowPaster(sheet, kSheet, target(), h.ctx), 0);
    // A copy with no row selected empties the list.
    editor::RowCopy(sheet, kSheet, source());
    EXPECT_EQ(editor::RowPaster(sheet, kSheet, target(), h.ctx), 0);
    EXPECT_EQ(h.boxes.texts(), (QStringList{QStringLiteral("无复制内容！"), QStringLiteral("无复制内容！")}));
    EXPECT_EQ(h.boxes.requests().first().icon, ui::Icon::Warning);
    EXPECT_EQ(h.boxes.requests().first().caption, QStringLiteral("墨凡套价营改增版"));
    EXPECT_EQ(h.snapshots, 0);
    EXPECT_EQ(names(sheet), names(rowtest::billSheet()));
}

TEST_F(CopyListTest, PastedRowsGoAboveTheCurrentRowInTheirOrder)
{
    grid::GridModel from = rowtest::billSheet();
    // Run on the source before copying, so that the later check for an empty Sequence cell is
    // about what the paste does and not about a source that was never numbered.
    editor::RefreshXH(from, kBillPricing);
    from.setBackColor(grid::CellRange(7, 4), QColor(1, 2, 3));
    // The first pair of setSelection becomes the current cell. The second call selects the same
    // two rows but starts from row 7, whose name cell is the coloured one.
    from.setSelection(6, 4, 7, 4);  // B and b1; the current cell is B's name, without a colour
    from.setSelection(7, 4, 6, 4);  // now b1's name is current
    editor::RowCopy(from, kSheet, source());
    EXPECT_EQ(names(from), names(rowtest::billSheet())) << "copying changes nothing";
    ASSERT_EQ(editor::copyList().rows.size(), 2);
    EXPECT_EQ(editor::copyList().folder, source());

    grid::GridModel sheet = rowtest::sheetOf({{0, "010101009001", "X", "0"}, {0, "010101009002", "Y", "0"}});
    Harness h(sheet, kBillPricing);
    // Row 2 is Y, so the two rows land between X and Y, at rows 2 and 3.
    sheet.setCurrentCell(2, 4);
    EXPECT_EQ(editor::RowPaster(sheet, kSheet, target(), h.ctx), 2);
    EXPECT_EQ(names(sheet), QStringLiteral("X B b1 Y"));
    EXPECT_EQ(sheet.text(2, SheetColumns::Sequence), QString()) << "numbered at the next renumbering";
    EXPECT_EQ(sheet.text(2, SheetColumns::Code), QStringLiteral("010101002001"));
    EXPECT_EQ(sheet.outlineLevel(3), 1);
    EXPECT_TRUE(sheet.isNode(3));
    EXPECT_TRUE(sheet.cellBold(2, 0)) << "a bill item is bold across its columns";
    EXPECT_TRUE(sheet.cellBold(2, 52));
    EXPECT_FALSE(sheet.cellBold(3, 4));
    for (int row : {2, 3}) {
        EXPECT_EQ(sheet.cellBackColor(row, 1), QColor(1, 2, 3)) << "every row takes the colour of the current cell";
        EXPECT_EQ(sheet.cellBackColor(row, 52), QColor(1, 2, 3));
        EXPECT_FALSE(sheet.cellBackColor(row, 0).isValid());
    }
    EXPECT_EQ(h.snapshots, 1);
    EXPECT_EQ(h.context.record.NeedSave, -1);
    EXPECT_EQ(h.context.record.NeedAnalyse, -1);
    EXPECT_EQ(h.repriced, std::vector<int>{kSheet});

    // The list stays: pasted again, above a norm, the bill item goes above the item holding it.
    sheet.setCurrentCell(3, 4);
    // Row 3 is b1, inside B. Inserting right there would give "X B B b1 b1 Y" and part B from its
    // norm, so the insertion point moves up to row 2.
    EXPECT_EQ(editor::RowPaster(sheet, kSheet, target(), h.ctx), 2);
    EXPECT_EQ(names(sheet), QStringLiteral("X B b1 B b1 Y"));
}

TEST_F(CopyListTest, NormsPastedAboveAMainMaterialStayOutOfItsNorm)
{
    grid::GridModel sheet = rowtest::billSheet();
    Harness h(sheet, kBillPricing);
    sheet.setSelection(4, 4, 4, 4);
    editor::RowCopy(sheet, kSheet, source());
    // Pasting directly above row 3 would put a2 between a1 and a1m and so detach the material from
    // its norm. The insertion point moves up to a1, at row 2.
    sheet.setCurrentCell(3, 4);  // a1's main material
    editor::RowPaster(sheet, kSheet, target(), h.ctx);
    EXPECT_EQ(names(sheet), QStringLiteral("A a2 a1 a1m a2 T B b1"));
}

TEST_F(CopyListTest, KindThreeRowsGetNewNumbersAndTheirFilesWithTheTemporaryMaterials)
{
    grid::GridModel from = sourceSheet();
    from.setCurrentCell(2, 4);
    editor::RowCopy(from, kSheet, source());
    // The source unit work goes away (its window closed): the copy list has what it needs.
    ASSERT_TRUE(QDir(source()).removeRecursively());

    grid::GridModel sheet = rowtest::sheetOf({{0, "010101009001", "X", "0"}, {1, "1-9", "x1", "3"},
                                              {1, "1-8", "x2", "2"}});
    sheet.setText(1, SheetColumns::ConversionFile, QStringLiteral("50"));  // a bill item: not a number
    sheet.setText(2, SheetColumns::ConversionFile, QStringLiteral("5"));
    sheet.setText(3, SheetColumns::ConversionFile, QStringLiteral("7"));
    // The target already has T2, but in row 1, where the source had T1. Copying the TempRow
    // numbers unchanged would make T1's row point at T2, so this layout shows that materials are
    // matched again by code.
    ASSERT_TRUE(grid::GridFile::save(tempcj({"T2"}), target() + QStringLiteral("/Tempcj"), grid::FileContent::CellTexts));
    Harness h(sheet, kBillPricing);
    sheet.setCurrentCell(1, 4);
    // The numbers on the norm rows are 5 and 7, so the highest is 7. The 50 on the bill item is
    // passed over.
    EXPECT_EQ(editor::GetMaxOrderNo(sheet, kSheet), 7);

    editor::RowPaster(sheet, kSheet, target(), h.ctx);
    editor::RowPaster(sheet, kSheet, target(), h.ctx);
    // The first paste takes 7 + 1 = 8 and the second 8 + 1 = 9. Both insert at row 1, so the later
    // one stands on top.
    EXPECT_EQ(sheet.text(1, SheetColumns::ConversionFile), QStringLiteral("9"));
    EXPECT_EQ(sheet.text(2, SheetColumns::ConversionFile), QStringLiteral("8"));
    for (int n : {8, 9}) {
        const grid::GridModel file = load(target() + QStringLiteral("/%1.hs").arg(n));
        EXPECT_EQ(file.text(1, ConversionColumns::TempRow), QStringLiteral("0")) << n;
        EXPECT_EQ(file.text(2, ConversionColumns::TempRow), QStringLiteral("2")) << "T1 appended to Tempcj";
        EXPECT_EQ(file.text(3, ConversionColumns::TempRow), QStringLiteral("1")) << "T2 found in Tempcj";
        EXPECT_TRUE(file.cellBold(2, 3)) << "the file keeps its formats";
    }
    const grid::GridModel temps = load(target() + QStringLiteral("/Tempcj"));
    // Header, T2 and T1 make three rows. Had the second paste appended T1 again there would be
    // four, and 9.hs would point at another row than 8.hs.
    ASSERT_EQ(temps.rows(), 3) << "T1 appended once, then reused";
    EXPECT_EQ(temps.text(2, ConversionColumns::Code), QStringLiteral("T1"));
    EXPECT_EQ(temps.text(2, 3), QStringLiteral("材料T1"));
    EXPECT_EQ(temps.text(2, 0), QString());

    // The measure sheet numbers above 1000.
    grid::GridModel measures = rowtest::sheetOf({{0, "011701001001", "M", "0"}});
    Harness hm(measures, kBillPricing);
    measures.setCurrentCell(1, 4);
    // The list still holds the row copied at the start, although its source folder is gone and it
    // has been pasted twice.
    editor::RowPaster(measures, kMeasures, target(), hm.ctx);
    EXPECT_EQ(measures.text(1, SheetColumns::ConversionFile), QStringLiteral("1001"));
    EXPECT_TRUE(QFileInfo(target() + QStringLiteral("/1001.hs")).isFile());
}

TEST_F(CopyListTest, AUnitWorkWithoutTempcjGetsOneWithTheHeaderOfTheConversionFile)
{
    grid::GridModel from = sourceSheet();
    from.setCurrentCell(2, 4);
    editor::RowCopy(from, kSheet, source());
    grid::GridModel sheet = rowtest::sheetOf({{1, "", ""}});
    Harness h(sheet, kNormPricing);
    editor::RowPaster(sheet, kSheet, target(), h.ctx);
    const grid::GridModel temps = load(target() + QStringLiteral("/Tempcj"));
    ASSERT_EQ(temps.rows(), 3);
    EXPECT_EQ(temps.cols(), 14);
    // This text can only come from the conversion file, since the source's Tempcj has no header
    // text outside the Code column.
    EXPECT_EQ(temps.text(0, 5), QStringLiteral("列5"));
    EXPECT_EQ(temps.text(1, ConversionColumns::Code), QStringLiteral("T1"));
    EXPECT_EQ(temps.text(2, ConversionColumns::Code), QStringLiteral("T2"));

    // The file form of the carrying-over: from a folder, to a new number.
    editor::RowPasteHSInfo(source(), 2, 40, target());
    // Row 3 is T2, which the paste above has put in row 2 of the target's Tempcj, so it is found
    // there again.
    EXPECT_EQ(load(target() + QStringLiteral("/40.hs")).text(3, ConversionColumns::TempRow), QStringLiteral("2"));
    editor::RowPasteHSInfo(source(), 3, 41, target());  // no such file: nothing
    EXPECT_FALSE(QFileInfo(target() + QStringLiteral("/41.hs")).exists());
}

TEST_F(CopyListTest, RowsArePastedOnlyWhereTheyFit)
{
    struct Case {
        int from;
        bool billItems;
        int to;
        qint32 mode;
        int columns;
        const char* refusal;  // nullptr: pasted
    };
    // Each case copies from the same rows and varies the grid ids, the pricing mode or the column
    // count. The third and fourth differ only in whether a bill item is among the rows, and the
    // sixth is turned down for its 40 columns although source and target are the same grid.
    for (const Case& c : {Case{kSheet, true, kOther, kBillPricing, 53, editor::kSheetRowsOnlyText},
                          Case{kOther, false, kSheet, kBillPricing, 53, editor::kOtherItemsOnlyText},
                          Case{kSheet, true, kSheet, kNormPricing, 53, editor::kBillItemsNeedBillModeText},
                          Case{kSheet, false, kSheet, kNormPricing, 53, nullptr},
                          Case{kMeasures, true, kSheet, kBillPricing, 53, nullptr},
                          Case{kSheet, false, kSheet, kBillPricing, 40, editor::kSheetRowsOnlyText},
                          Case{kOther, false, kOther, kBillPricing, 53, nullptr},
                          Case{kSheet, false, EditorGrid::Materials, kBillPricing, 53, editor::kSheetRowsOnlyText}}) {
        grid::GridModel from = rowtest::billSheet();
        // Rows 1 to 2 are the bill item A and its norm a1; row 2 alone is the norm. This is why a
        // successful paste returns 2 or 1.
        from.setSelection(c.billItems ? 1 : 2, 4, 2, 4);
        editor::RowCopy(from, c.from, source());
        grid::GridModel sheet = rowtest::sheetOf({{0, "", "X"}});
        sheet.setCols(c.columns);
        Harness h(sheet, c.mode);
        sheet.setCurrentCell(1, 1);
        const int pasted = editor::RowPaster(sheet, c.to, target(), h.ctx);
        if (c.refusal) {
            EXPECT_EQ(pasted, 0) << c.from << "->" << c.to;
            EXPECT_EQ(h.boxes.texts(), QStringList{QString::fromUtf8(c.refusal)}) << c.from << "->" << c.to;
            EXPECT_EQ(h.snapshots, 0);
            EXPECT_EQ(names(sheet), QStringLiteral("X"));
        } else {
            EXPECT_EQ(pasted, c.billItems ? 2 : 1) << c.from << "->" << c.to;
            EXPECT_TRUE(h.boxes.requests().isEmpty()) << h.boxes.lastText().toStdString();
        }
    }
}

TEST_F(CopyListTest, CutRemovesExactlyWhatItCopied)
{
    struct Case {
        std::vector<int> rows;  // the block, first and last
        bool fold;              // A folded first
        const char* left;
        const char* copied;
    };
    // A cut widens the selection to whole groups: row 1 takes a1, a1m and a2 with it, and row 2
    // takes a1m. When the selection already covers the group, as in rows 1 to 4, nothing may be
    // listed twice.
    for (const Case& c : {Case{{1, 1}, true, "T B b1", "A a1 a1m a2"},    // a folded bill item
                          Case{{1, 1}, false, "T B b1", "A a1 a1m a2"},   // an unfolded one: no norm left behind
                          Case{{1, 4}, false, "T B b1", "A a1 a1m a2"},   // the group and all its rows, each once
                          Case{{2, 2}, false, "A a2 T B b1", "a1 a1m"},
                          Case{{5, 5}, false, "A a1 a1m a2 B b1", "T"}}) {
        grid::GridModel sheet = rowtest::billSheet();
        Harness h(sheet, kBillPricing);
        if (c.fold)
            sheet.setCollapsed(1, true);
        sheet.setSelection(c.rows.front(), 4, c.rows.back(), 4);
        editor::RowCut(sheet, kSheet, source(), h.ctx);
        EXPECT_EQ(names(sheet), QString::fromUtf8(c.left)) << c.rows.front();
        QStringList copied;
        for (const editor::CopyRowInfo& r : editor::copyList().rows)
            copied << r.text(SheetColumns::Name);
        EXPECT_EQ(copied.join(QLatin1Char(' ')), QString::fromUtf8(c.copied)) << c.rows.front();
        EXPECT_EQ(h.snapshots, 1);
        EXPECT_EQ(h.context.record.NeedSave, -1);
        EXPECT_EQ(h.repriced, std::vector<int>{kSheet});
    }

    // Copying takes a folded row's hidden group along, an unfolded row alone.
    grid::GridModel sheet = rowtest::billSheet();
    sheet.setCurrentCell(1, 4);
    editor::RowCopy(sheet, kSheet, source());
    EXPECT_EQ(editor::copyList().rows.size(), 1);
    // Folding A is the only change between the two copies. The count goes from 1 to 4, which is A,
    // a1, a1m and a2.
    sheet.setCollapsed(1, true);
    editor::RowCopy(sheet, kSheet, source());
    EXPECT_EQ(editor::copyList().rows.size(), 4);

    // The bill lock refuses a cut as it refuses a deletion.
    Harness h(sheet, kBillPricing);
    h.ctx.billLocked = true;
    // Row 6 is B, and cutting it would leave two rows in the list, B and b1. The four rows still
    // there show that the lock is tested before the list is replaced.
    sheet.setCurrentCell(6, 4);
    editor::RowCut(sheet, kSheet, source(), h.ctx);
    EXPECT_EQ(h.boxes.texts(), QStringList{QStringLiteral("锁定状态下不允许删除")});
    EXPECT_EQ(h.snapshots, 0);
    EXPECT_EQ(editor::copyList().rows.size(), 4) << "the list is kept";
}

TEST_F(CopyListTest, AFailedPastePutsTheSheetTheFilesAndTempcjBack)
{
    grid::GridModel from = sourceSheet();
    from.setCurrentCell(2, 4);
    editor::RowCopy(from, kSheet, source());
    grid::GridModel sheet = rowtest::billSheet();
    sheet.setCurrentCell(2, 4);
    const grid::GridModel before(sheet);
    ASSERT_TRUE(grid::GridFile::save(tempcj({"T2"}), target() + QStringLiteral("/Tempcj"), grid::FileContent::CellTexts));
    Harness h(sheet, kBillPricing);
    // Makes the paste fail at the repricing. The sheet, the numbered file and Tempcj must then all
    // return to their earlier state, or the rows and the files would no longer agree.
    h.failRepricing = true;
    EXPECT_EQ(editor::RowPaster(sheet, kSheet, target(), h.ctx), 0);
    EXPECT_EQ(h.boxes.texts(), QStringList{QStringLiteral("repricing failed")});
    EXPECT_TRUE(sheet == before);
    EXPECT_FALSE(QFileInfo(target() + QStringLiteral("/1.hs")).exists());
    // Two rows are the header and T2. A third would be T1, left over from the undone paste.
    EXPECT_EQ(load(target() + QStringLiteral("/Tempcj")).rows(), 2);
    EXPECT_FALSE(h.history.canUndo());
}

// A bill item copied alone comes without the norms its price was made of: pasted, it holds no
// price (as after deleting its last norm), so that its amount and the sheet's sums agree. Copied
// with its norms it keeps its cells for the repricing.
TEST_F(CopyListTest, ABillPastedWithoutItsNormsLosesThePriceOfThem)
{
    grid::GridModel from = rowtest::billSheet();
    // Rows 1 and 6 are the bill items A and B. The same recognisable value in each price cell
    // makes it plain whether a cell was kept or cleared.
    for (int row : {1, 6})
        for (int col : {SheetColumns::UnitPrice, SheetColumns::Amount, SheetColumns::CompositeLabour,
                        SheetColumns::CompositePrice, SheetColumns::CompositeAmount, SheetColumns::BaseLabourAmount})
            from.setText(row, col, QStringLiteral("12.50"));
    struct Case {
        int first, last;      // the rows copied
        const char* pasted;   // the names pasted
        bool billKeepsPrices;
    };
    // A and B copied without a norm lose their prices, also when T is copied along with B. In the
    // second case b1 comes with B, and the expected 12.50 also relies on the harness's repricing
    // leaving these cells alone.
    for (const Case& c : {Case{6, 6, "B", false}, Case{6, 7, "B b1", true}, Case{1, 1, "A", false},
                          Case{5, 6, "T B", false}}) {
        from.setSelection(c.first, 4, c.last, 4);
        editor::RowCopy(from, kSheet, source());
        grid::GridModel sheet = rowtest::sheetOf({{0, "010101009001", "X", "0"}});
        Harness h(sheet, kBillPricing);
        sheet.setCurrentCell(1, 4);
        ASSERT_GT(editor::RowPaster(sheet, kSheet, target(), h.ctx), 0);
        EXPECT_EQ(names(sheet), QString::fromUtf8(c.pasted) + QStringLiteral(" X")) << c.first;
        // When T was copied too it is pasted first, so the bill item stands in row 2 and not in
        // row 1.
        const int bill = sheet.text(1, SheetColumns::Name) == QStringLiteral("T") ? 2 : 1;
        for (int col : {SheetColumns::UnitPrice, SheetColumns::Amount, SheetColumns::CompositeLabour,
                        SheetColumns::CompositePrice, SheetColumns::CompositeAmount, SheetColumns::BaseLabourAmount})
            EXPECT_EQ(sheet.text(bill, col), c.billKeepsPrices ? QStringLiteral("12.50") : QString())
                << c.first << "-" << c.last << " column " << col;
    }
}
