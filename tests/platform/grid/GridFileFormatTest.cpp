/*
 * Pins the bytes of the grid file format by loading recorded files and by saving the same sheet
 * again. earlierFormatSheet() rebuilds in code the grid held by the two version-1 fixtures, so it
 * serves both as the expected result of a load and as the input of a save. The later tests add
 * formats that raise the version to 2, clear them to get the version-1 bytes back, and damage a
 * version-2 file behind a valid header. They rely on a 24-byte header with the version at offset
 * 8, the checksum at 12 and the payload length at 16.
 */
#include <gtest/gtest.h>

#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QFile>
#include <QTemporaryDir>

// Files written by earlier versions of the program stay readable. Each fixture below holds the
// bytes an earlier version wrote for the grid that earlierFormatSheet() builds: every property
// set, texts of every kind (Chinese, amounts, codes, a surrogate pair, a NUL, a 15-digit number).
using namespace grid;

namespace {

// Format version 1, the whole grid.
const QByteArray kVersion1Everything = QByteArray::fromHex(
        "894d46470d0a1a0a010000005af9aa4de901000000000000050601010101010402060600000009090001010001090904"
        "020d00a03809040203808080808040097c006d007c006d0032007c006d0033007c000109090004000000000000044000"
        "010709000502d1919d9800010909010000000006028f5ef75302167f0178020d54f0790255534d4f03e55d0b7acf9102"
        "0854f74e02d20f00010600040105efebe7ff0205efebe7ff0305efebe7ff0405efebe7ff0505efebe7ff060131000c30"
        "0031003000310030003100300030003100300030003100101663004e2c821f57b9652000094e7b7c1f572000f16da65e"
        "32006d00e54e8551026d0033000a31003200330034003500360037002e0038003900062d0030002e0030003000350003"
        "ffffffffff0101030104020000fa8006000731002d0032002d0038002a0032001ab073476d8467f64ea2944b7b200048"
        "00520042003400300030002000a60331003000e54e8551200040d800dc2000b2002000e90004310030006d0033000e31"
        "0032003300340035003600370038003900300031003200330034000f3100320033003400350036003700380039003000"
        "3100320033003400350004555555555555d5bf020c00050000036100000062000320003100320004310065002d003500"
        "0502b08b555f000000050008200020000f5c2000200020002000a18b0000013000");

// Format version 1, cell texts only.
const QByteArray kVersion1CellTexts = QByteArray::fromHex(
        "894d46470d0a1a0a01000100e7591b8e4501000000000000050606028f5ef75302167f0178020d54f0790255534d4f03"
        "e55d0b7acf91020854f74e060131000c300031003000310030003100300030003100300030003100101663004e2c821f"
        "57b9652000094e7b7c1f572000f16da65e32006d00e54e8551026d0033000a31003200330034003500360037002e0038"
        "003900062d0030002e0030003000350006000731002d0032002d0038002a0032001ab073476d8467f64ea2944b7b2000"
        "4800520042003400300030002000a60331003000e54e8551200040d800dc2000b2002000e90004310030006d0033000e"
        "310032003300340035003600370038003900300031003200330034000f31003200330034003500360037003800390030"
        "0031003200330034003500050000036100000062000320003100320004310065002d003500050008200020000f5c2000"
        "200020002000a18b0000013000");

// The values here are tied to the fixtures byte for byte: changing one breaks the load and the
// save tests together. Properties that need a later format version are therefore set in the test
// that uses them, on a copy of this sheet.
GridModel earlierFormatSheet()
{
    GridModel g;
    g.setCols(6);
    g.setRows(5);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setOutlineCol(1);
    g.setMergeCells(MergeMode::Free);
    g.setEditable(true);
    const char16_t* header[] = {u"序号", u"编码", u"名称", u"单位", u"工程量", u"合价"};
    for (int c = 0; c < 6; ++c)
        g.setText(0, c, QString::fromUtf16(header[c]));
    // Columns 1 to 5 carry one value type each: bool, int, 64-bit integer, double and string. 1 <<
    // 40 does not fit in 32 bits, so a loader that narrowed it would be noticed. Column 0 stays
    // without data.
    g.setColData(1, true);
    g.setColData(2, -7);
    g.setColData(3, qlonglong(1) << 40);
    g.setColData(4, 2.5);
    g.setColData(5, QStringLiteral("金额"));
    g.setColComboList(3, QStringLiteral("|m|m2|m3|"));
    // Zero is a width that has been set, and must not be confused with a column whose width was
    // left alone.
    g.setColWidth(0, 0);
    g.setColWidth(2, 3600);
    g.setColAlignment(4, Alignment::RightCenter);
    g.setFixedAlignment(2, Alignment::CenterCenter);
    g.setColHidden(5, true);
    g.setMergeCol(2, true);
    g.setColCheckBox(1, true);

    g.setText(1, 0, QStringLiteral("1"));
    g.setText(1, 1, QStringLiteral("010101001001"));
    g.setText(1, 2, QStringLiteral("挖一般土方 三类土 深度2m以内"));
    g.setText(1, 3, QStringLiteral("m3"));
    g.setText(1, 4, QStringLiteral("1234567.89"));
    g.setText(1, 5, QStringLiteral("-0.005"));
    g.setNode(1, true);
    g.setRowData(1, 1001);
    g.setBold(CellRange(1, 0, 1, 5), true);
    g.setBackColor(CellRange(1, 1, 1, 5), QColor(231, 235, 239));

    g.setText(2, 1, QStringLiteral("1-2-8*2"));
    // The character 𠀀 lies outside the basic plane and takes two UTF-16 units, so this text checks
    // that surrogate pairs are kept together.
    g.setText(2, 2, QString::fromUtf16(u"现浇构件钢筋 HRB400 Φ10以内 𠀀 ² é"));
    g.setText(2, 3, QStringLiteral("10m3"));
    g.setText(2, 4, QStringLiteral("12345678901234"));
    g.setText(2, 5, QStringLiteral("123456789012345"));
    g.setNode(2, true);
    g.setOutlineLevel(2, 1);
    g.setCollapsed(2, true);
    // A negative value beyond 32 bits: -1 shifted left by 35 is -34359738368, which checks the
    // sign and the width of stored integers at once.
    g.setRowData(2, qlonglong(-1) << 35);
    // The alpha of 128 makes this colour differ from a plain RGB one, so a format that dropped the
    // alpha would not compare equal.
    g.setForeColor(CellRange(2, 4), QColor(250, 0, 0, 128));

    // The NUL is joined in as a QChar, giving a text of three units. Code that treated the text as
    // a C string would stop after the "a".
    g.setText(3, 2, QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b"));
    // This text and the next look like numbers but have to come back as typed: the leading space
    // must stay, and 1e-5 must not turn into 0.00001.
    g.setText(3, 3, QStringLiteral(" 12"));
    g.setText(3, 4, QStringLiteral("1e-5"));
    g.setOutlineLevel(3, 2);
    g.setRowHidden(3, true);
    g.setMergeRow(3, true);
    // One third has no exact binary form, so the value survives only if the double is stored in
    // full and not as rounded decimal text.
    g.setRowData(3, -1.0 / 3.0);

    g.setText(4, 1, QStringLiteral("  小    计"));
    g.setText(4, 4, QStringLiteral("0"));
    g.setText(4, 5, QString());
    g.setRowData(4, QStringLiteral("记录"));
    // The selection runs from row 2, column 1 to row 3, column 3; the load test reads its far row
    // back through rowSel().
    g.setSelection(2, 1, 3, 3);
    return g;
}

// The temporary folder is a member, so each test starts with an empty one and it is removed with
// the fixture object.
class GridFileFormatTest : public ::testing::Test {
protected:
    // Returns the path so that a call can stand inside GridFile::load(). The file is closed when f
    // goes out of scope, before the caller reads it. EXPECT is used because gtest's ASSERT macros
    // need a function returning void.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(bytes), bytes.size());
        return path;
    }
    // A file that cannot be opened reads as no bytes, which then shows up as a mismatch in the
    // caller's comparison.
    QByteArray read(const QString& name)
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(GridFileFormatTest, AWholeGridFileOfVersion1LoadsExactly)
{
    const GridModel expected = earlierFormatSheet();
    GridModel loaded;
    // The target starts with another size and a text of its own, so the load has to replace what
    // was there and not merge into it.
    loaded.setCols(2);
    loaded.setRows(3);
    loaded.setText(2, 1, QStringLiteral("旧内容"));
    const FileResult result = GridFile::load(write(QStringLiteral("v1"), kVersion1Everything), loaded);
    ASSERT_TRUE(result) << result.error.toStdString();
    EXPECT_TRUE(loaded == expected);
    // These spot checks repeat part of the whole comparison on purpose: they would still fail if
    // operator== overlooked one of these properties.
    EXPECT_EQ(loaded.text(2, 2), QString::fromUtf16(u"现浇构件钢筋 HRB400 Φ10以内 𠀀 ² é"));
    EXPECT_EQ(loaded.text(3, 2).size(), 3);
    EXPECT_EQ(loaded.text(3, 2).at(1), QChar(0));
    EXPECT_EQ(loaded.text(2, 5), QStringLiteral("123456789012345"));
    EXPECT_EQ(loaded.rowData(2).toLongLong(), qlonglong(-1) << 35);
    EXPECT_EQ(loaded.cellForeColor(2, 4), QColor(250, 0, 0, 128));
    EXPECT_TRUE(loaded.isCollapsed(2));
    EXPECT_EQ(loaded.rowSel(), 3);
}

TEST_F(GridFileFormatTest, ACellTextFileOfVersion1LoadsItsTextsIntoTheGridsLayout)
{
    const GridModel expected = earlierFormatSheet();
    GridModel loaded;
    loaded.setCols(2);
    loaded.setRows(1);
    // The width is set on a column that exists before the load. The file then grows the grid from
    // 1 by 2 to 5 by 6, and the width must come through that resize.
    loaded.setColWidth(1, 999);
    const FileResult result = GridFile::load(write(QStringLiteral("v1t"), kVersion1CellTexts), loaded);
    ASSERT_TRUE(result) << result.error.toStdString();
    ASSERT_EQ(loaded.rows(), expected.rows());
    ASSERT_EQ(loaded.cols(), expected.cols());
    for (int r = 0; r < expected.rows(); ++r)
        for (int c = 0; c < expected.cols(); ++c)
            EXPECT_EQ(loaded.text(r, c), expected.text(r, c)) << r << "," << c;
    EXPECT_EQ(loaded.colWidth(1), 999);
}

TEST_F(GridFileFormatTest, TheProgramStillWritesVersion1ByteForByte)
{
    const GridModel sheet = earlierFormatSheet();
    ASSERT_TRUE(GridFile::save(sheet, dir.filePath(QStringLiteral("all"))));
    ASSERT_TRUE(GridFile::save(sheet, dir.filePath(QStringLiteral("texts")), FileContent::CellTexts));
    // Compared as hex so that a failure prints readable text. Both kinds of content are checked,
    // since each has its own fixture.
    EXPECT_EQ(read(QStringLiteral("all")).toHex(), kVersion1Everything.toHex());
    EXPECT_EQ(read(QStringLiteral("texts")).toHex(), kVersion1CellTexts.toHex());
}

// Version 2: fonts, sizes, italic, underline, cell alignment, side borders and row heights, as
// report titles and cover pages need them. Written only by grids that use one of them.
TEST_F(GridFileFormatTest, FontsAlignmentBordersAndRowHeightsSurviveASaveAndLoad)
{
    // Starting from the version-1 sheet puts old and new formats on the same cells: row 1 is
    // already bold and coloured when it gets its font name.
    GridModel sheet = earlierFormatSheet();
    sheet.setFontName(CellRange(1, 0, 1, 5), QStringLiteral("黑体"));
    sheet.setFontSize(CellRange(2, 1, 2, 2), 10.5);
    sheet.setItalic(CellRange(2, 2), true);
    sheet.setUnderline(CellRange(3, 0, 3, 1), true);
    sheet.setCellAlignment(CellRange(4, 1, 4, 3), Alignment::RightCenter);
    CellBorders borders;
    borders.left = 1;
    borders.bottom = 3;
    borders.color = QColor(10, 20, 30);
    // The range overlaps the font range in row 1, columns 0 to 2, so those cells must carry
    // borders and font together.
    sheet.setBorders(CellRange(0, 0, 1, 2), borders);
    sheet.setRowHeight(0, 300);
    sheet.setRowHeight(3, 0);
    ASSERT_TRUE(GridFile::save(sheet, dir.filePath(QStringLiteral("v2"))));
    // The version is two bytes at offset 8, low byte first, so version 2 reads as 0200.
    EXPECT_EQ(read(QStringLiteral("v2")).mid(8, 2).toHex(), QByteArray("0200"));

    GridModel loaded;
    const FileResult result = GridFile::load(dir.filePath(QStringLiteral("v2")), loaded);
    ASSERT_TRUE(result) << result.error.toStdString();
    EXPECT_TRUE(loaded == sheet);
    EXPECT_EQ(loaded.cellFontName(1, 5), QStringLiteral("黑体"));
    EXPECT_TRUE(loaded.cellBold(1, 5));  // the version-1 formats of the same cells stay
    EXPECT_EQ(loaded.cellBackColor(1, 3), QColor(231, 235, 239));
    EXPECT_DOUBLE_EQ(loaded.cellFontSize(2, 1), 10.5);
    EXPECT_TRUE(loaded.cellItalic(2, 2));
    // Cell (2, 1) shares the font size of (2, 2) but not its italics, which shows that the two
    // cells' formats are kept apart.
    EXPECT_FALSE(loaded.cellItalic(2, 1));
    EXPECT_TRUE(loaded.cellUnderline(3, 1));
    EXPECT_EQ(loaded.cellAlignment(4, 2), Alignment::RightCenter);
    // Column 4 is one past the aligned range. A cell without an alignment of its own answers with
    // no value, not with some default alignment.
    EXPECT_FALSE(loaded.cellAlignment(4, 4).has_value());
    EXPECT_EQ(loaded.cellBorders(1, 2), borders);
    EXPECT_TRUE(loaded.cellBorders(2, 2).isEmpty());
    EXPECT_EQ(loaded.rowHeight(0), 300);
    EXPECT_EQ(loaded.rowHeight(3), 0);
    // An unset height is -1, while 0 above is a height that was set; the file has to keep the two
    // apart.
    EXPECT_EQ(loaded.rowHeight(1), -1);

    // Cleared again, the grid is a version-1 grid once more.
    sheet.setFontName(CellRange(1, 0, 1, 5), QString());
    // Each property has its own value for "not set": an empty font name, size 0, no alignment,
    // default borders and height -1. One left behind would keep the saved bytes from matching the
    // version-1 fixture.
    sheet.setFontSize(CellRange(2, 1, 2, 2), 0);
    sheet.setItalic(CellRange(2, 2), false);
    sheet.setUnderline(CellRange(3, 0, 3, 1), false);
    sheet.setCellAlignment(CellRange(4, 1, 4, 3), std::nullopt);
    sheet.setBorders(CellRange(0, 0, 1, 2), CellBorders());
    sheet.setRowHeight(0, -1);
    sheet.setRowHeight(3, -1);
    ASSERT_TRUE(GridFile::save(sheet, dir.filePath(QStringLiteral("back"))));
    EXPECT_EQ(read(QStringLiteral("back")).toHex(), kVersion1Everything.toHex());
}

TEST_F(GridFileFormatTest, AVersion2FileWithAnUnknownFormatFlagIsDamaged)
{
    // The sheet is kept tiny, with a single format on a single cell, so that the byte pair
    // searched for below can be found in a short payload.
    GridModel sheet;
    sheet.setCols(2);
    sheet.setRows(1);
    sheet.setItalic(CellRange(0, 1), true);
    ASSERT_TRUE(GridFile::save(sheet, dir.filePath(QStringLiteral("it"))));
    QByteArray bytes = read(QStringLiteral("it"));
    // The format's flags (8, italic) follow its column (1); 1024 is no flag of version 2.
    const qsizetype at = bytes.indexOf(QByteArray::fromHex("0108"), 24);
    ASSERT_GT(at, 0);
    // Numbers are stored seven bits to a byte, low bits first, with the top bit meaning that more
    // follows. 1024 has seven zero bits at the bottom, giving 80, and then 1024 >> 7 = 8, giving
    // 08. One byte becomes two, so the payload grows by one and the recorded length has to change
    // as well.
    bytes.replace(at + 1, 1, QByteArray::fromHex("8008"));
    // The checksum and length are made right again, so only the flag is wrong.
    GridModel target;
    target.setCols(1);
    target.setRows(1);
    target.setText(0, 0, QStringLiteral("留"));
    const QByteArray payload = bytes.mid(24);
    QByteArray head = bytes.left(24);
    // CRC-32 computed bit by bit. The term 0u - (c & 1u) is all ones when the low bit is set and
    // zero otherwise, so the polynomial is applied only for a set bit. The nine characters
    // 123456789 give CBF43926.
    const quint32 crc = [&] {
        quint32 c = 0xFFFFFFFFu;
        for (const char ch : payload) {
            c ^= quint8(ch);
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return ~c;
    }();
    // Written low byte first: a checksum of 11223344 in hex is stored as 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        head[12 + i] = char((crc >> (8 * i)) & 0xFF);
    const quint64 length = quint64(payload.size());
    for (int i = 0; i < 8; ++i)
        head[16 + i] = char((length >> (8 * i)) & 0xFF);
    const FileResult result = GridFile::load(write(QStringLiteral("bad"), head + payload), target);
    // The header is valid again, so the refusal has to come from parsing the format itself, and it
    // must leave the target's text in place.
    EXPECT_FALSE(result);
    EXPECT_EQ(target.text(0, 0), QStringLiteral("留"));
}
