/*
 * Runs the docx writer, reader and template filler against real files and compares what comes
 * back. The writer tests save sampleDocument() and read it again, so the literals expected there
 * repeat that function's values and have to change with them. The template tests build a package
 * from raw XML parts, fill it with testValue() as the callback, then look at the result twice: as
 * a document through readDocx(), and part by part through readZipPackage(). Each test that touches
 * files works in its own QTemporaryDir, so no test depends on another's output or order.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/office/DocxReader.h"
#include "platform/office/DocxTemplate.h"
#include "platform/office/DocxWriter.h"
#include "platform/office/ZipPackage.h"

namespace {

using office::DocxMerge;

// A table of four columns and four rows: a caption over columns 1-2, two captions spanning both
// header rows, and a run down column 3 of the body.
office::DocxDocument sampleDocument()
{
    office::DocxDocument d;
    office::DocxTable& t = d.table;
    t.resize(4, 4);
    // Widths, row height and tab positions are plain twips, 1440 to the inch; the 351 below is
    // 0.62 cm, as the conversion test works out.
    t.widths = {1000, 1500, 1500, 2000};
    t.headerRows = 2;
    t.minRowHeight = 351;
    t.outerBorder = 8;
    t.innerBorder = 4;
    t.centred = true;
    t.cell(0, 0).text = QStringLiteral("序号");
    t.cell(0, 1).text = QStringLiteral("金额");
    t.cell(1, 1).text = QStringLiteral("人工费");
    // The ampersand and angle brackets are XML markup, so this text survives the round trip only
    // if the writer escapes it.
    t.cell(1, 2).text = QStringLiteral("材料费 & <其他>");
    t.cell(0, 3).text = QStringLiteral("备注");
    t.cell(2, 0).text = QStringLiteral("1");
    t.cell(2, 3).text = QStringLiteral("甲");
    // The flags are true, false, true, so exchanging the middle one with either neighbour on the
    // way out or back would fail the comparison. The first of them is bold, as the template test
    // shows.
    t.cell(2, 1).font = office::DocxFont{QStringLiteral("宋体"), 9, true, false, true};
    t.cell(2, 1).text = QStringLiteral("12.50");
    t.cell(2, 1).align = office::DocxAlign::Right;
    t.cell(3, 0).text = QStringLiteral("两行\n文字");
    // Each merge is first row, first column, last row, last column, zero-based and inclusive: {0,
    // 1, 0, 2} runs across two columns of row 0, while {2, 3, 3, 3} runs down two rows of column
    // 3. The text belongs to the top left cell.
    t.merges = {{0, 0, 1, 0}, {0, 1, 0, 2}, {0, 3, 1, 3}, {2, 3, 3, 3}};
    d.header = {office::DocxParagraph{QStringLiteral("分部分项工程量清单"), {QStringLiteral("黑体"), 16}, office::DocxAlign::Center, 100},
                office::DocxParagraph{QStringLiteral("工程名称：甲\t第 {PAGE} 页 共 {NUMPAGES} 页"),
                                      {QStringLiteral("宋体"), 9}, office::DocxAlign::Both, 0, 10206}};
    return d;
}

}  // namespace

TEST(DocxWriter, TableCellsMergesWidthsAndHeaderReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("表.docx"));
    ASSERT_TRUE(office::writeDocx(path, sampleDocument()).ok);

    office::DocxReadDocument d;
    QString error;
    ASSERT_TRUE(office::readDocx(path, d, &error)) << error.toStdString();
    ASSERT_EQ(d.tables.size(), 1);
    const office::DocxReadTable& t = d.tables[0];
    // The extra parentheses stop the macro from taking the commas inside the braces as argument
    // separators.
    EXPECT_EQ(t.gridWidths, (QVector<int>{1000, 1500, 1500, 2000}));
    EXPECT_EQ(t.rowCount(), 4);
    EXPECT_EQ(t.headerRows, 2);
    EXPECT_TRUE(t.centred);
    // The sample sets no layout, yet the file written from it must read back as fixed.
    EXPECT_TRUE(t.fixedLayout);
    EXPECT_EQ(t.outerBorder, 8);
    EXPECT_EQ(t.innerBorder, 4);
    EXPECT_EQ(t.rowHeights.value(3), 351);
    EXPECT_EQ(t.text(0, 0), QStringLiteral("序号"));
    EXPECT_EQ(t.text(0, 1), QStringLiteral("金额"));
    // The two merge directions leave different traces in a row: a span across is one wide cell, so
    // the covered position has no cell, while a merge down keeps a cell in the lower row that
    // merely continues the one above.
    EXPECT_EQ(t.cellAt(0, 2), nullptr);  // covered by the caption's span
    EXPECT_EQ(t.text(1, 2), QStringLiteral("材料费 & <其他>"));
    EXPECT_EQ(t.text(2, 3), QStringLiteral("甲"));
    EXPECT_EQ(t.text(3, 3), QString());  // the continued cell shows nothing
    EXPECT_EQ(t.text(3, 0), QStringLiteral("两行\n文字"));
    const office::DocxReadCell* money = t.cellAt(2, 1);
    // The assertion ends the test here if the cell is absent, since the lines below dereference
    // the pointer.
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->align, QStringLiteral("right"));
    ASSERT_EQ(money->runFonts.size(), 1);
    EXPECT_EQ(money->runFonts[0], (office::DocxFont{QStringLiteral("宋体"), 9, true, false, true}));
    const QVector<DocxMerge> merges = t.merges();
    // The order of merges() is left open. The count of four together with four different merges
    // found proves that the list holds these and nothing else.
    ASSERT_EQ(merges.size(), 4);
    for (const DocxMerge& m : {DocxMerge{0, 0, 1, 0}, DocxMerge{0, 1, 0, 2}, DocxMerge{0, 3, 1, 3}, DocxMerge{2, 3, 3, 3}})
        EXPECT_TRUE(merges.contains(m)) << m.row1 << "," << m.col1 << "-" << m.row2 << "," << m.col2;

    ASSERT_EQ(d.headerParagraphs.size(), 2);
    EXPECT_EQ(d.headerParagraphs[0], QStringLiteral("分部分项工程量清单"));
    EXPECT_EQ(d.headerAligns[0], QStringLiteral("center"));
    EXPECT_EQ(d.headerFonts[0].name, QStringLiteral("黑体"));
    EXPECT_EQ(d.headerFonts[0].size, 16);
    // The reader gives page fields back in the same brace notation the writer accepts, so the text
    // compares equal although the page numbers are computed fields in the file.
    EXPECT_EQ(d.headerParagraphs[1], QStringLiteral("工程名称：甲\t第 {PAGE} 页 共 {NUMPAGES} 页"));
    EXPECT_EQ(d.headerAligns[1], QStringLiteral("both"));
    EXPECT_EQ(d.headerRightTabs[1], 10206);
    // The sample gives no page size; the expected figures are A4 upright, 21 by 29.7 cm in twips.
    EXPECT_EQ(d.pageWidth, 11906);
    EXPECT_EQ(d.pageHeight, 16838);
}

TEST(DocxWriter, CentimetresBecomeTwipsAsTheWordProcessorConvertsThem)
{
    // One centimetre is 1440 / 2.54 = 566.93 twips, and the result goes to the nearest whole
    // number: 21 cm is 11905.51 and gives 11906, 1.5 cm is 850.39 and gives 850. Cutting off the
    // fraction would fail the first case, rounding up the second.
    EXPECT_EQ(office::docxTwipsFromCm(21), 11906);
    EXPECT_EQ(office::docxTwipsFromCm(29.7), 16838);
    EXPECT_EQ(office::docxTwipsFromCm(3), 1701);
    EXPECT_EQ(office::docxTwipsFromCm(1.5), 850);
    EXPECT_EQ(office::docxTwipsFromCm(0.62), 351);
    EXPECT_EQ(office::docxTwipsFromCm(18), 10205);
}

TEST(DocxWriter, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.docx"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // Taking the write right from the folder, not from the file, is what blocks creating or
    // renaming entries beside the old file.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    const office::XlsxResult r = office::writeDocx(path, sampleDocument());
    // The right comes back before any check can leave the test, because the temporary folder could
    // not be emptied without it.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (r.ok)
        GTEST_SKIP() << "the folder stays writable (running as root)";
    EXPECT_FALSE(r.error.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    // Hidden files are counted too, so a leftover whose name starts with a dot would show up. The
    // single entry is a.docx itself.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // The folder is writable again by now, so this failure comes from the missing subfolder and
    // not from the rights.
    EXPECT_FALSE(office::writeDocx(dir.filePath(QStringLiteral("无此目录/a.docx")), sampleDocument()).ok);
}

TEST(DocxReader, NotADocumentIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.docx"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no zip");
    // Closing flushes the buffered bytes, so the reader finds them on disk.
    f.close();
    office::DocxReadDocument d;
    QString error;
    EXPECT_FALSE(office::readDocx(path, d, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("x.docx")));
}

namespace {

const char* const kW = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

// A template as a word processor saves one: a field split over runs, a caption before a field, a
// cell of two paragraphs, a field in a paragraph before the table and in a second table.
QByteArray templateDocument()
{
    // In the first table, row 0 holds a caption and the field split as "&B", "ZR", "&" over three
    // differently formatted runs; row 1 a caption with a field behind it and a lower-case key; row
    // 2 a bare field and an empty cell. w:sz counts half points, so 28 means 14 points.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document ") + kW
           + "><w:body>"
             "<w:p><w:r><w:t>&amp;BZR&amp;</w:t></w:r></w:p>"
             "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"2000\"/>"
             "<w:gridCol w:w=\"3000\"/></w:tblGrid>"
             "<w:tr><w:tc><w:p><w:r><w:t>编 制 人：</w:t></w:r></w:p></w:tc>"
             "<w:tc><w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:bookmarkStart w:id=\"0\" w:name=\"a\"/>"
             "<w:r><w:rPr><w:rFonts w:eastAsia=\"楷体\"/><w:b/><w:sz w:val=\"28\"/></w:rPr><w:t>&amp;B</w:t></w:r>"
             "<w:r><w:rPr><w:i/></w:rPr><w:t>ZR</w:t></w:r><w:r><w:t>&amp;</w:t></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>"
             "<w:p><w:r><w:t>second paragraph</w:t></w:r></w:p></w:tc></w:tr>"
             "<w:tr><w:tc><w:p><w:r><w:t>审核：&amp;SHR&amp;</w:t></w:r></w:p></w:tc>"
             "<w:tc><w:p><w:r><w:rPr><w:u w:val=\"single\"/></w:rPr><w:t>&amp;bzr&amp;</w:t></w:r></w:p></w:tc></w:tr>"
             "<w:tr><w:tc><w:p><w:r><w:t>&amp;SHR&amp;</w:t></w:r></w:p></w:tc>"
             "<w:tc><w:p><w:pPr><w:rPr><w:sz w:val=\"30\"/></w:rPr></w:pPr></w:p></w:tc></w:tr>"
             "</w:tbl><w:p/>"
             "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc><w:p><w:r><w:t>&amp;BZR&amp;</w:t></w:r></w:p>"
             "</w:tc></w:tr></w:tbl><w:sectPr/></w:body></w:document>";
}

QVector<office::ZipPart> templateParts()
{
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>";
    // The order matters: a later test replaces the document by its index, parts[2]. The header
    // repeats a field that must stay unfilled, and the image's length of 16 takes in the literal's
    // closing zero byte, so a part with binary content is carried along as well.
    return {{QStringLiteral("[Content_Types].xml"), types},
            {QStringLiteral("_rels/.rels"), rels},
            {QStringLiteral("word/document.xml"), templateDocument()},
            {QStringLiteral("word/header1.xml"), QByteArray("<w:hdr ") + kW + "><w:p><w:r><w:t>&amp;BZR&amp;</w:t></w:r></w:p></w:hdr>"},
            {QStringLiteral("word/media/image1.png"), QByteArray("\x89PNG\r\n\x1a\n binary", 16), false}};
}

// Fields of the test: "&BZR&" and "&SHR&" exactly (what lies after the last "&" is ignored).
std::optional<QString> testValue(const QString& text)
{
    // The two kinds of empty answer differ: nullopt means the text is no field and the cell stays
    // as it is, while an empty string is a value and clears the cell. For "&BZR&" the last "&" is
    // at 4, so mid(1, 3) yields "BZR"; a text with a caption in front fails the first test.
    if (!text.startsWith(QLatin1Char('&')))
        return std::nullopt;
    const qsizetype last = text.lastIndexOf(QLatin1Char('&'));
    const QString key = text.mid(1, last - 1);
    if (key == QStringLiteral("BZR"))
        return QStringLiteral("张三 & 李四");
    if (key == QStringLiteral("SHR"))
        return QString();
    return std::nullopt;
}

}  // namespace

TEST(DocxTemplate, OnlyFieldCellsOfTheFirstTableChangeAndASplitFieldTakesItsFirstRunsFormat)
{
    QTemporaryDir dir;
    const QString templ = dir.filePath(QStringLiteral("FM1.docx"));
    ASSERT_TRUE(office::writeZipPackage(templ, templateParts()).isEmpty());
    const QString out = dir.filePath(QStringLiteral("out.docx"));
    const office::DocxFillResult r = office::fillDocxTemplate(templ, out, testValue);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The two are the split field at (0, 1) and the field at (2, 0), which counts although its
    // value is empty.
    EXPECT_EQ(r.filled, 2);

    office::DocxReadDocument d;
    ASSERT_TRUE(office::readDocx(out, d));
    ASSERT_EQ(d.tables.size(), 2);
    const office::DocxReadTable& t = d.tables[0];
    EXPECT_EQ(t.text(0, 0), QStringLiteral("编 制 人："));
    const office::DocxReadCell* field = t.cellAt(0, 1);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text, QStringLiteral("张三 & 李四"));  // the second paragraph went too
    // Three runs became one. It has the first run's font, bold at 14 points, and nothing of the
    // second run's italics; the alignment is the paragraph's own and stays.
    ASSERT_EQ(field->runTexts.size(), 1);
    EXPECT_EQ(field->runFonts[0], (office::DocxFont{QStringLiteral("楷体"), 14, true, false, false}));
    EXPECT_EQ(field->align, QStringLiteral("center"));
    EXPECT_EQ(t.text(1, 0), QStringLiteral("审核：&SHR&"));  // a caption before the field
    EXPECT_EQ(t.text(1, 1), QStringLiteral("&bzr&"));       // keys are case-sensitive
    EXPECT_EQ(t.text(2, 0), QString());                     // emptied
    EXPECT_EQ(t.text(2, 1), QString());
    EXPECT_EQ(d.tables[1].text(0, 0), QStringLiteral("&BZR&"));
    EXPECT_EQ(d.bodyParagraphs.value(0), QStringLiteral("&BZR&"));

    // Every other part keeps its bytes.
    QVector<office::ZipPart> before, after;
    ASSERT_TRUE(office::readZipPackage(templ, before));
    ASSERT_TRUE(office::readZipPackage(out, after));
    ASSERT_EQ(before.size(), after.size());
    // Comparing by index also checks that the parts keep their order in the package.
    for (int i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i].name, after[i].name);
        if (before[i].name != QStringLiteral("word/document.xml"))
            EXPECT_EQ(before[i].bytes, after[i].bytes) << before[i].name.toStdString();
    }
}

TEST(DocxTemplate, AMissingOrDamagedTemplateIsNamedAndNothingIsWritten)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.docx"));
    const QString missing = dir.filePath(QStringLiteral("FM9.docx"));
    office::DocxFillResult r = office::fillDocxTemplate(missing, out, testValue);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("FM9.docx"))) << r.error.toStdString();

    const QString broken = dir.filePath(QStringLiteral("FM8.docx"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes open with the signature of a zip entry, so the file looks like a package at its
    // start and has to be refused for what follows.
    f.write("PK\x03\x04 truncated");
    f.close();
    r = office::fillDocxTemplate(broken, out, testValue);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("FM8.docx")));

    // A package whose document holds no table.
    QVector<office::ZipPart> parts = templateParts();
    // This package is a sound zip with a readable document, so the refusal has to come from the
    // search for a table.
    parts[2].bytes = QByteArray("<w:document ") + kW + "><w:body><w:p/></w:body></w:document>";
    const QString tableless = dir.filePath(QStringLiteral("FM7.docx"));
    ASSERT_TRUE(office::writeZipPackage(tableless, parts).isEmpty());
    r = office::fillDocxTemplate(tableless, out, testValue);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("FM7.docx")));
    // All three attempts named the same output path, so one check at the end covers them together.
    EXPECT_FALSE(QFile::exists(out));
}
