// Reading a conversion file <n>.hs and the temporary materials list Tempcj.
#include "editor/materials/InfoCJColumns.h"
#include "editor/materials/PercentKind.h"
#include "editor/materials/TempConversionFile.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace I = InfoCJColumns;
using materials::ConversionCoefficients;

// The cell is cut at the semicolons into labour, material and machine, in that order, and pieces
// after the third are ignored. An absent piece counts as 1, while a piece that is there but is no
// number counts as 0.
TEST(ConversionCoefficients, HeaderCellGivesLabourMaterialMachine)
{
    struct Case {
        const char* cell;
        double labour, material, machine;
    };
    // "1.5;2" has no third piece, so machine stays 1. "LX" is a single piece of text, giving
    // labour 0 and leaving 1 for the two absent ones, whereas ";;;" holds three empty pieces and
    // gives 0 three times.
    const Case cases[] = {
        {"1;1;1.35;", 1, 1, 1.35},     {"1.35;1;1.35;", 1.35, 1, 1.35}, {"1.2;0.9;1.1;7;8;", 1.2, 0.9, 1.1},
        {"1.5", 1.5, 1, 1},            {"1.5;2", 1.5, 2, 1},           {"", 1, 1, 1},
        {"LX", 0, 1, 1},               {";;;", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const ConversionCoefficients k = materials::parseConversionCoefficients(QString::fromUtf8(c.cell));
        EXPECT_DOUBLE_EQ(k.labour, c.labour) << c.cell;
        EXPECT_DOUBLE_EQ(k.material, c.material) << c.cell;
        EXPECT_DOUBLE_EQ(k.machine, c.machine) << c.cell;
    }
    EXPECT_EQ(materials::formatConversionCoefficients({1, 1, 1.35}), QStringLiteral("1;1;1.35;"));
    // As doubles, 0.1 + 0.2 is 0.30000000000000004. The formatted cell has to drop that tail, and
    // whole numbers are written without decimals.
    EXPECT_EQ(materials::formatConversionCoefficients({0.1 + 0.2, 1, 1}), QStringLiteral("0.3;1;1;"));
}

class ConversionFiles : public ::testing::Test {
protected:
    // Returns a grid with its header row alone. The coefficients have no column of their own: they
    // sit in the header cell of the Kind column and replace its caption.
    grid::GridModel resourceGrid(const QString& coefficients)
    {
        grid::GridModel g;
        g.setCols(I::Count);
        g.setRows(1);
        g.setFixedRows(1);
        const QStringList captions = I::headerCaptions();
        for (int c = 0; c < I::Count; ++c)
            g.setText(0, c, captions.at(c));
        // The test is for null, not for empty: an empty string that is not null would still wipe
        // the caption.
        if (!coefficients.isNull())
            g.setText(0, I::Kind, coefficients);
        return g;
    }
    // Appends one line, filling its cells from column 0 on. A line with fewer cells than the grid
    // has columns leaves the rest unset, so a test lists cells up to the last one it needs.
    void addLine(grid::GridModel& g, const QStringList& cells)
    {
        // The old row count is the index of the new row, so it is taken before the grid grows.
        const int r = g.rows();
        g.setRows(r + 1);
        for (int c = 0; c < cells.size(); ++c)
            g.setText(r, c, cells.at(c));
    }
    QTemporaryDir dir;
};

TEST_F(ConversionFiles, ConversionFileRowsAndTotal)
{
    grid::GridModel g = resourceGrid(QStringLiteral("1.35;1;1.35;"));
    addLine(g, {"1", "102", "砂浆（改）", "", "m3", "0.25", "0.3", "180.00", "200.5", "210.00", "2", "水泥砂浆", "4", "BA",
                "", "63.00"});
    // The total line is loaded like the others and stays in the list; isResource() tells it apart.
    // Its empty number cell reads as 0.
    addLine(g, {"2", "", I::TotalRowName, "", "", "", "", "", "", "", "-2", "", "", "", "", "63.00"});
    const QString path = materials::TempConversionFile::path(dir.path(), 1001);
    EXPECT_TRUE(path.endsWith(QStringLiteral("/1001.hs")));
    ASSERT_TRUE(grid::GridFile::save(g, path));
    materials::TempConversionFile file;
    ASSERT_TRUE(file.load(path));
    EXPECT_DOUBLE_EQ(file.coefficients.labour, 1.35);
    EXPECT_DOUBLE_EQ(file.coefficients.machine, 1.35);
    ASSERT_EQ(file.lines.size(), 2);
    const materials::ConversionLine& l = file.lines[0];
    // The row counts the header as 0, so the first loaded line is row 1 although its index in the
    // list is 0.
    EXPECT_EQ(l.row, 1);
    EXPECT_EQ(l.sysCode(), 102);
    EXPECT_EQ(l.name, QStringLiteral("砂浆（改）"));
    EXPECT_EQ(l.libraryName, QStringLiteral("水泥砂浆"));
    EXPECT_DOUBLE_EQ(l.normQuantity, 0.25);
    EXPECT_DOUBLE_EQ(l.quantity, 0.3);
    EXPECT_DOUBLE_EQ(l.basePrice, 180);
    EXPECT_DOUBLE_EQ(l.regionalPrice, 200.5);
    EXPECT_DOUBLE_EQ(l.price, 210);
    EXPECT_EQ(l.resourceId, 2);
    EXPECT_EQ(l.tempNumber, 4);
    EXPECT_EQ(l.kind, QStringLiteral("BA"));
    EXPECT_TRUE(l.isResource());
    EXPECT_FALSE(file.lines[1].isResource());
    EXPECT_EQ(file.lines[1].tempNumber, 0);
}

TEST_F(ConversionFiles, MissingOrDamagedFileFails)
{
    materials::TempConversionFile file;
    QString error;
    EXPECT_FALSE(file.load(dir.filePath(QStringLiteral("3.hs")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("3.hs")));
    QFile bad(dir.filePath(QStringLiteral("4.hs")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a grid");
    // Closing flushes the buffered bytes; load() must find them on disk.
    bad.close();
    // The text of the first failure would otherwise satisfy the check after the second one.
    error.clear();
    EXPECT_FALSE(file.load(bad.fileName(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(file.lines.isEmpty());
}

TEST_F(ConversionFiles, AWholeNumberBeyondItsRangeIsADamagedFile)
{
    // 1e19 is a valid number but larger than a signed 64-bit integer holds (about 9.2e18), so it
    // cannot become a code, an id or a number. The three columns are tried one at a time, on a
    // fresh grid.
    for (const int col : {I::Code, I::ResourceId, I::TempNumber}) {
        SCOPED_TRACE(col);
        grid::GridModel g = resourceGrid(QStringLiteral("1;1;1;"));
        addLine(g, {"1", "102", "砂浆", "", "m3", "0.25", "0.3", "180", "200", "210", "2", "水泥砂浆", "4", "BA"});
        g.setText(1, col, QStringLiteral("1e19"));
        const QString path = materials::TempConversionFile::path(dir.path(), 7);
        ASSERT_TRUE(grid::GridFile::save(g, path));
        materials::TempConversionFile file;
        QString error;
        EXPECT_FALSE(file.load(path, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("7.hs")));
        EXPECT_TRUE(file.lines.isEmpty());
        // The temporary materials list reads the same line without failing, its number as none.
        ASSERT_TRUE(grid::GridFile::save(g, materials::TempMaterialList::path(dir.path())));
        materials::TempMaterialList list;
        ASSERT_TRUE(list.load(materials::TempMaterialList::path(dir.path())));
        ASSERT_EQ(list.count(), 1);
        // No value is compared: the call just has to return for an out-of-range code as well,
        // since an exception here would fail the test.
        list.material(1)->sysCode();
    }
}

TEST_F(ConversionFiles, TemporaryMaterialsByNumber)
{
    materials::TempMaterialList list;
    const QString path = materials::TempMaterialList::path(dir.path());
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Tempcj")));
    ASSERT_TRUE(list.load(path));  // a unit work without temporary materials
    EXPECT_EQ(list.count(), 0);
    // A null string keeps the normal caption, because this list carries no coefficients in its
    // header.
    grid::GridModel g = resourceGrid(QString());
    // The number cell is empty in both lines: a material is found by its position below the
    // header, so this one is number 1 and the next is number 2.
    addLine(g, {"", "102", "砂浆甲", "", "m3", "0.25", "0.3", "180.00", "200.5", "210", "2", "水泥砂浆", "", "BA"});
    addLine(g, {"", "5", "人工乙", "", "工日", "1", "1", "76", "80", "95.5", "1", "综合工日", "", "AA"});
    ASSERT_TRUE(grid::GridFile::save(g, path, grid::FileContent::CellTexts));
    ASSERT_TRUE(list.load(path));
    ASSERT_EQ(list.count(), 2);
    ASSERT_NE(list.material(2), nullptr);
    EXPECT_EQ(list.material(2)->name, QStringLiteral("人工乙"));
    EXPECT_DOUBLE_EQ(list.material(2)->price, 95.5);
    EXPECT_EQ(list.material(1)->unit, QStringLiteral("m3"));
    // Numbers run from 1 to count(). Zero would be the header row and 3 lies past the end; both
    // give a null pointer instead of a neighbouring line.
    EXPECT_EQ(list.material(0), nullptr);
    EXPECT_EQ(list.material(3), nullptr);
}

TEST(PercentKind, ElevenCodesExactlyAndTheirAmounts)
{
    using materials::PricePart;
    const QStringList codes = {"CC", "CJ", "CR", "CZ", "RR", "RC", "RJ", "JC", "JR", "JJ", "JZ"};
    for (const QString& code : codes)
        EXPECT_TRUE(materials::percentKind(code).isPercentage()) << code.toStdString();
    // The match is on the whole text: letter case counts, blanks are not trimmed, and a pair of
    // known letters such as "RZ" is still no percentage.
    for (const char* other : {"", "RZ", "cc", "C", "CCC", "AA", "AC", "BA", "CA", "AD", "ZC", "ZZ", "JX", "R ", " C"})
        EXPECT_FALSE(materials::percentKind(QString::fromUtf8(other)).isPercentage()) << other;
    // The first letter names the part that receives the amount and the second the part it is taken
    // from, so JR adds to machine cost a share of labour.
    EXPECT_EQ(materials::percentKind(QStringLiteral("JR")).receives, PricePart::Machine);
    EXPECT_EQ(materials::percentKind(QStringLiteral("JR")).base, PricePart::Labour);
    // 4 % of a base of 5200: added to another part, or already inside the base.
    EXPECT_DOUBLE_EQ(materials::percentAmount(materials::percentKind(QStringLiteral("CR")), 4, 5200), 208);
    // Here the base already contains the amount: 5200 * 4 / (100 + 4) = 200, and 200 is 4 % of the
    // remaining 5000. Taken from outside, as for CR, it is 5200 * 4 / 100 = 208.
    EXPECT_DOUBLE_EQ(materials::percentAmount(materials::percentKind(QStringLiteral("CC")), 4, 5200), 200);
    EXPECT_DOUBLE_EQ(materials::percentAmount(materials::percentKind(QStringLiteral("JZ")), 4, 5200), 200);
    EXPECT_DOUBLE_EQ(materials::percentAmount(materials::percentKind(QStringLiteral("AA")), 4, 5200), 0);
    // With -100 the divisor 100 + percent becomes zero, which has to be reported and not turned
    // into an infinite amount.
    EXPECT_THROW(materials::percentAmount(materials::percentKind(QStringLiteral("CC")), -100, 5200), std::exception);
}

}  // namespace
