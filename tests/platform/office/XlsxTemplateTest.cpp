/*
 * Writes small workbooks, fills their field cells through fillXlsxTemplate and reads the results
 * back to see what changed and what stayed. A callback decides for each cell text whether it is
 * replaced, emptied or left alone, and the same callback serves all the tests. The first test
 * checks the range and the kept formatting, the second the messages for a missing and a damaged
 * template. The last one edits the package with libzip, to get a rich-text cell, and then looks at
 * the raw worksheet XML.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/office/XlsxReader.h"
#include "platform/office/XlsxTemplate.h"
#include "platform/office/XlsxWriter.h"

#include <zip.h>

using namespace office;

namespace {

// A cover-like template: fields inside and outside A1:J20, a caption before a field, a field
// that empties, a bold cell, a merge, widths, and a second sheet with a field of its own.
QVector<XlsxSheet> templateSheets()
{
    XlsxSheet first;
    first.name = QStringLiteral("封面");
    // With 22 rows and 12 columns the sheet reaches past J20 on both sides, leaving room for the
    // fields at K1 and A21 that must not be filled.
    first.resize(22, 12);
    XlsxStyle bold;
    bold.bold = true;
    bold.fontSize = 16;
    // The style is registered with the same sheet whose cell uses the index.
    first.cell(0, 0) = {QStringLiteral("&BZR&"), false, 0, first.styleIndex(bold)};
    first.cell(1, 1).text = QStringLiteral("编制人：&BZR&");
    first.cell(2, 2).text = QStringLiteral("&ZBBZR&");
    first.cell(3, 9).text = QStringLiteral("&BZR&");    // J4: inside
    first.cell(0, 10).text = QStringLiteral("&BZR&");   // K1: outside
    first.cell(20, 0).text = QStringLiteral("&BZR&");   // A21: outside
    first.cell(19, 0).text = QStringLiteral("&BZR&");   // A20: inside
    // A number cell inside the range, to show that filling leaves its value and its type alone.
    first.cell(5, 3).isNumber = true;
    first.cell(5, 3).value = 12.5;
    first.merges.push_back({0, 0, 0, 3});
    first.widths = {20, 30};
    XlsxSheet second;
    second.name = QStringLiteral("其他");
    second.resize(1, 1);
    second.cell(0, 0).text = QStringLiteral("&BZR&");
    return {first, second};
}

// The three answers differ: a text replaces the cell's text, an empty string clears it, and
// nullopt leaves it as it is. Only a text that equals the field exactly matches, so a caption
// followed by a field gets nullopt.
std::optional<QString> fields(int, int, const QString& text)
{
    if (text == QStringLiteral("&BZR&"))
        return QStringLiteral("张三");
    if (text == QStringLiteral("&ZBBZR&"))
        return QString();
    return std::nullopt;
}

}  // namespace

TEST(XlsxTemplate, OnlyFieldCellsOfA1ToJ20OfTheFirstSheetChange)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("FM1.xlsx"));
    const QString filled = dir.filePath(QStringLiteral("out.xlsx"));
    ASSERT_TRUE(writeXlsx(source, templateSheets()));
    const XlsxFillResult result = fillXlsxTemplate(source, filled, fields);
    ASSERT_TRUE(result) << result.error.toStdString();
    // The four are A1, C3, J4 and A20. C3 counts although its new text is empty; B2 does not,
    // because its caption keeps it from matching.
    EXPECT_EQ(result.filled, 4);

    XlsxReadSheet before, after, other;
    // The source is read only after the filling, so these values also show whether the template
    // was changed.
    ASSERT_TRUE(readXlsxSheet(source, 0, before));
    ASSERT_TRUE(readXlsxSheet(filled, 0, after));
    ASSERT_TRUE(readXlsxSheet(filled, 1, other));
    EXPECT_EQ(after.name, QStringLiteral("封面"));
    EXPECT_EQ(after.text(0, 0), QStringLiteral("张三"));
    EXPECT_TRUE(after.bold.value(QPoint(0, 0)));  // the cell keeps its format
    EXPECT_EQ(after.text(3, 9), QStringLiteral("张三"));
    EXPECT_EQ(after.text(19, 0), QStringLiteral("张三"));
    EXPECT_EQ(after.text(1, 1), QStringLiteral("编制人：&BZR&"));
    EXPECT_TRUE(after.text(2, 2).isEmpty());
    EXPECT_EQ(after.text(0, 10), QStringLiteral("&BZR&"));
    EXPECT_EQ(after.text(20, 0), QStringLiteral("&BZR&"));
    EXPECT_EQ(after.text(5, 3), QStringLiteral("12.5"));
    // The reader's maps are keyed by column then row, so this is the cell (5, 3) written above.
    EXPECT_TRUE(after.isNumber.value(QPoint(3, 5)));
    ASSERT_EQ(after.merges.size(), 1);
    EXPECT_EQ(after.merges.first().col2, 3);
    EXPECT_EQ(after.widths, before.widths);
    EXPECT_EQ(other.text(0, 0), QStringLiteral("&BZR&"));
    // The template itself is untouched.
    EXPECT_EQ(before.text(0, 0), QStringLiteral("&BZR&"));
}

TEST(XlsxTemplate, AMissingOrDamagedTemplateIsNamed)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("FM9.xlsx"));
    const QString out = dir.filePath(QStringLiteral("out.xlsx"));
    XlsxFillResult r = fillXlsxTemplate(missing, out, fields);
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.error.contains(QDir::toNativeSeparators(missing))) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(QStringLiteral("不存在")));

    const QString damaged = dir.filePath(QStringLiteral("FM8.xlsx"));
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first four bytes are the signature of a zip entry, so the file begins like a workbook
    // but has no archive behind it.
    f.write("PK\x03\x04 not really a workbook");
    f.close();
    r = fillXlsxTemplate(damaged, out, fields);
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.error.contains(QStringLiteral("已损坏"))) << r.error.toStdString();
    // Neither failed call may leave an output file; both were given the same path.
    EXPECT_FALSE(QFileInfo::exists(out));
}

// A field whose text the template holds in several runs (rich text) is read whole and replaced
// whole, in the format of its first run.
TEST(XlsxTemplate, AFieldSpreadOverRunsIsReplacedInTheFirstRunsFormat)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("FM2.xlsx"));
    XlsxSheet sheet;
    // With a single text cell the workbook has one shared string, so the replacement table below
    // needs just one entry for the cell to point to.
    sheet.resize(1, 1);
    sheet.cell(0, 0).text = QStringLiteral("&BZR&");
    ASSERT_TRUE(writeXlsx(source, {sheet}));
    {
        // The one shared string split into two runs, the first bold and red.
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(source).constData(), 0, &err);
        ASSERT_NE(z, nullptr);
        static const char rich[] =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"1\" uniqueCount=\"1\">"
            "<si><r><rPr><b/><color rgb=\"FFFF0000\"/></rPr><t>&amp;BZ</t></r><r><t>R&amp;</t></r></si></sst>";
        // The size leaves out the closing zero byte, which does not belong in the XML. The last
        // argument of 0 tells libzip not to free the buffer. libzip reads it only in zip_close, so
        // it has to live until then; being static, it does.
        zip_source_t* src = zip_source_buffer(z, rich, sizeof(rich) - 1, 0);
        ASSERT_GE(zip_file_add(z, "xl/sharedStrings.xml", src, ZIP_FL_OVERWRITE), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    QStringList seen;
    const QString filled = dir.filePath(QStringLiteral("out.xlsx"));
    // Records each text the filler asks about. The runs "&BZ" and "R&" must arrive joined as one
    // "&BZR&", in a single call.
    const XlsxFillResult result = fillXlsxTemplate(source, filled, [&](int, int, const QString& text) {
        seen << text;
        return fields(0, 0, text);
    });
    ASSERT_TRUE(result) << result.error.toStdString();
    EXPECT_EQ(seen, QStringList{QStringLiteral("&BZR&")});
    XlsxReadSheet after;
    ASSERT_TRUE(readXlsxSheet(filled, 0, after));
    EXPECT_EQ(after.text(0, 0), QStringLiteral("张三"));
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(filled).constData(), ZIP_RDONLY, &err);
    ASSERT_NE(z, nullptr);
    zip_file_t* f = zip_fopen(z, "xl/worksheets/sheet1.xml", 0);
    ASSERT_NE(f, nullptr);
    QByteArray xml(1 << 16, '\0');
    // The buffer of 65536 bytes is cut down to the number of bytes read. A larger worksheet would
    // be read only in part.
    xml.resize(qsizetype(zip_fread(f, xml.data(), zip_uint64_t(xml.size()))));
    zip_fclose(f);
    // Closes the archive without writing anything back.
    zip_discard(z);
    // The new text sits in the cell itself as one run with the bold and red of the first, and the
    // second run is gone.
    EXPECT_TRUE(xml.contains("<is><r><rPr><b/><color rgb=\"FFFF0000\"/></rPr><t xml:space=\"preserve\">张三</t></r></is>"))
        << xml.toStdString();
}
