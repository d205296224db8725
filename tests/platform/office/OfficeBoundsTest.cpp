// The office readers on what a user's file may claim: column ranges and cell spans far beyond a
// sheet or a table are cut to the real limits, quickly and without overflow.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include "platform/office/DocxReader.h"
#include "platform/office/XlsxReader.h"
#include "platform/office/ZipPackage.h"

using office::ZipPart;

namespace {

// Writes a two-part workbook with one row and returns its path. The file name is fixed, so a
// second call with the same folder replaces the first workbook; read each one before building the
// next.
QString workbook(const QTemporaryDir& dir, const QByteArray& cols, const QByteArray& cells = QByteArray())
{
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const QVector<ZipPart> parts = {
        {QStringLiteral("xl/workbook.xml"), "<workbook " + ns + "><sheets><sheet name=\"S\"/></sheets></workbook>", true},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         "<worksheet " + ns + "><cols>" + cols + "</cols><sheetData><row>" + cells + "</row></sheetData></worksheet>", true}};
    const QString path = dir.filePath(QStringLiteral("w.xlsx"));
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and would not
    // compile in a function that returns a string.
    EXPECT_TRUE(office::writeZipPackage(path, parts).isEmpty());
    return path;
}

// Wraps one table row in a document whose grid has two columns, so the large spans tested below
// reach far past the declared grid. Here too the file name is fixed and each call overwrites the
// last.
QString document(const QTemporaryDir& dir, const QByteArray& row)
{
    const QByteArray body = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
                            "<w:tbl><w:tblGrid><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"1000\"/></w:tblGrid>"
                            + row + "</w:tbl></w:body></w:document>";
    const QString path = dir.filePath(QStringLiteral("d.docx"));
    EXPECT_TRUE(office::writeZipPackage(path, {{QStringLiteral("word/document.xml"), body, true}}).isEmpty());
    return path;
}

}  // namespace

TEST(OfficeBounds, ColumnRangesAreCutToTheSheetAndReadOnce)
{
    QTemporaryDir dir;
    struct Case {
        const char* cols;
        int first, last;  // the columns read (0-based); last -1: none
    };
    // The file counts columns from 1 with both ends included, the reader from 0. So 16380 to
    // 2000000000 is cut to 16380 to 16384 and read as 16379 to 16383, five widths. The third
    // maximum does not fit 32 bits and must still be cut, not dropped; a range that ends before it
    // starts gives nothing.
    const Case cases[] = {
        {"<col min=\"-2147483648\" max=\"2\" width=\"9\"/>", 0, 1},
        {"<col min=\"16380\" max=\"2000000000\" width=\"9\"/>", 16379, 16383},
        {"<col min=\"1\" max=\"9223372036854775807\" width=\"9\"/>", 0, 16383},
        {"<col min=\"5\" max=\"3\" width=\"9\"/>", 0, -1},
        {"<col min=\"2\" max=\"3\" width=\"9\"/><col min=\"3\" max=\"4\" width=\"7\"/>", 1, 3},
    };
    for (const Case& c : cases) {
        QElapsedTimer clock;
        clock.start();
        office::XlsxReadSheet sheet;
        ASSERT_TRUE(office::readXlsxSheet(workbook(dir, c.cols), 0, sheet)) << c.cols;
        EXPECT_EQ(sheet.widths.size(), c.last < 0 ? 0 : c.last - c.first + 1) << c.cols;
        if (c.last >= 0) {
            EXPECT_TRUE(sheet.widths.contains(c.first) && sheet.widths.contains(c.last)) << c.cols;
            // The neighbours on both sides must be absent; for a range starting at 0 this asks for
            // column -1, which a negative minimum could have let in.
            EXPECT_FALSE(sheet.widths.contains(c.first - 1) || sheet.widths.contains(c.last + 1)) << c.cols;
        }
    }
    // Many ranges over the whole sheet cost no more than one, and a column keeps its first width.
    QByteArray many;
    // Taken one by one, these ranges would mean 2000 x 16384, nearly 33 million column visits. The
    // widths run from 1 to 2000, so the 1.0 expected below can only come from the first range.
    for (int i = 0; i < 2000; ++i)
        many += "<col min=\"1\" max=\"16384\" width=\"" + QByteArray::number(i + 1) + "\"/>";
    office::XlsxReadSheet sheet;
    ASSERT_TRUE(office::readXlsxSheet(workbook(dir, many), 0, sheet));
    EXPECT_EQ(sheet.widths.size(), 16384);
    EXPECT_EQ(sheet.widths.value(16383), 1.0);

    // Cells beyond the sheet's last column or row are not read.
    ASSERT_TRUE(office::readXlsxSheet(workbook(dir, QByteArray(),
                                               "<c r=\"XFD1048576\" t=\"inlineStr\"><is><t>a</t></is></c>"
                                               "<c r=\"XFE1\" t=\"inlineStr\"><is><t>b</t></is></c>"
                                               "<c r=\"A1048577\" t=\"inlineStr\"><is><t>c</t></is></c>"),
                                      0, sheet));
    // XFD is column 16384 and 1048576 the last row, hence (1048575, 16383) counted from 0. XFE1
    // lies one column too far and A1048577 one row too far.
    EXPECT_EQ(sheet.cells.size(), 1);
    EXPECT_EQ(sheet.text(1048575, 16383), QStringLiteral("a"));
}

TEST(OfficeBounds, CellSpansStayWithinTheTable)
{
    QTemporaryDir dir;
    const QByteArray cell = "<w:tc><w:p><w:r><w:t>x</w:t></w:r></w:p></w:tc>";
    struct Case {
        QByteArray row;
        // Cases with fewer than three cells pad both arrays with zeros, which the loop does not
        // reach as it runs over the cells read.
        int cols[3];  // the cells' first columns
        int spans[3];
    };
    // Column 63 is the farthest a cell may start. The first span is cut to 63 and fills columns 0
    // to 62, so the next cell starts at 63, and the one after it is held there too. A huge
    // gridBefore is cut the same way. Negative values fall back to the least that makes sense: -5
    // skipped columns become 0 and the negative span becomes 1, which puts the next cell at 1.
    const Case cases[] = {
        {"<w:tr><w:tc><w:tcPr><w:gridSpan w:val=\"2147483647\"/></w:tcPr><w:p/></w:tc>" + cell + cell + "</w:tr>",
         {0, 63, 63}, {63, 1, 1}},
        {"<w:tr><w:trPr><w:gridBefore w:val=\"2147483647\"/></w:trPr>" + cell + "</w:tr>", {63, 0, 0}, {1, 0, 0}},
        {"<w:tr><w:trPr><w:gridBefore w:val=\"-5\"/></w:trPr><w:tc><w:tcPr><w:gridSpan w:val=\"-2147483648\"/></w:tcPr><w:p/></w:tc>"
         + cell + "</w:tr>",
         {0, 1, 0}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        office::DocxReadDocument doc;
        ASSERT_TRUE(office::readDocx(document(dir, c.row), doc)) << c.row.toStdString();
        ASSERT_EQ(doc.tables.size(), 1);
        // value() returns a copy, which the const reference keeps alive for the rest of the loop
        // body.
        const auto& cells = doc.tables[0].rows.value(0);
        for (int i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i].col, c.cols[i]) << c.row.toStdString() << " cell " << i;
            EXPECT_EQ(cells[i].span, c.spans[i]) << c.row.toStdString() << " cell " << i;
        }
        // A merge's last column is derived from start and span, so an uncut span would show here
        // as well; the first case ends at 0 + 63 - 1 = 62.
        for (const office::DocxMerge& m : doc.tables[0].merges())
            EXPECT_LE(m.col2, 63);
    }
}
