#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstring>

#include "platform/grid/GridModel.h"
#include "platform/office/XlsxReader.h"
#include "platform/office/XlsxWriter.h"
#include "platform/office/ZipPackage.h"

namespace {

grid::GridModel sampleGrid()
{
    grid::GridModel g;
    g.setCols(4);
    g.setRows(4);
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.setText(0, 0, QStringLiteral("材机编码"));
    g.setText(0, 1, QStringLiteral("材机名称"));
    g.setText(0, 2, QStringLiteral("单  价"));
    g.setText(1, 0, QStringLiteral("007"));
    g.setText(1, 1, QStringLiteral("水泥 32.5"));
    g.setText(1, 2, QStringLiteral("12.50"));
    g.setText(2, 0, QStringLiteral("合计"));
    g.setText(2, 1, QStringLiteral("合计"));
    g.setText(2, 2, QStringLiteral("-3"));
    g.setText(3, 3, QStringLiteral("hidden"));
    g.setColWidth(0, 1000);
    g.setColWidth(1, 3000);
    g.setColWidth(3, 0);
    g.setColHidden(3, true);
    g.setBold(grid::CellRange(0, 0, 0, 3), true);
    g.setMergeCells(grid::MergeMode::Free);
    g.setMergeRow(2, true);
    return g;
}

}  // namespace

// Texts, numbers with the decimals they show, widths, hidden columns, bold and merges survive the
// round trip through the workbook file.
// A text that is wholly a plain decimal is written as a number with the format of its decimals;
// the reading is the one a pattern and the general converter give, to the bit.
TEST(XlsxWriter, PlainNumbersAreTheTextsThePatternTakes)
{
    const auto reference = [](const QString& text, double* value, QString* format) {
        static const QRegularExpression re(QStringLiteral("^-?\\d{1,15}(\\.(\\d{1,10}))?$"));
        const QRegularExpressionMatch m = re.match(text);
        if (!m.hasMatch())
            return false;
        const QString digits = text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
        if (digits.size() > 1 && digits.startsWith(QLatin1Char('0')) && digits.at(1) != QLatin1Char('.'))
            return false;
        bool ok = false;
        *value = text.toDouble(&ok);
        const int decimals = int(m.captured(2).size());
        *format = decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, QLatin1Char('0'));
        return ok;
    };
    const char* const texts[] = {"0", "-0", "12", "-3.50", "0.5", "-0.00", "007", "0.", ".5", "12.", "1e3", " 5", "5 ",
                                 "12\n", "0\n", "1.2.3", "-", "--1", "+1", "123456789012345", "1234567890123456",
                                 "123456789012345.1234567891", "123456789012345.12345678901", "1.1234567890",
                                 "99999.99", "0.1", "2.675", "1.005", "12a", "", "0001.5", "10", "-10.125", "１２"};
    for (const char* t : texts) {
        const QString text = QString::fromUtf8(t);
        double expectedValue = 0, value = 0;
        QString expectedFormat, format;
        const bool expected = reference(text, &expectedValue, &expectedFormat);
        ASSERT_EQ(office::plainNumber(text, &value, &format), expected) << t;
        if (!expected)
            continue;
        EXPECT_EQ(std::memcmp(&value, &expectedValue, sizeof value), 0) << t;
        EXPECT_EQ(format, expectedFormat) << t;
    }
}

TEST(XlsxWriter, AGridIsWrittenAsOneWorksheetThatReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("换算.xlsx"));
    const office::XlsxResult r = office::writeGridXlsx(path, sampleGrid());
    ASSERT_TRUE(r) << r.error.toStdString();
    office::XlsxReadSheet s;
    QString error;
    ASSERT_TRUE(office::readXlsxSheet(path, 0, s, &error)) << error.toStdString();
    EXPECT_EQ(s.name, QStringLiteral("Sheet1"));
    EXPECT_EQ(s.text(0, 1), QStringLiteral("材机名称"));
    EXPECT_EQ(s.text(0, 2), QStringLiteral("单  价"));
    EXPECT_EQ(s.text(1, 0), QStringLiteral("007"));  // a code with a leading zero stays text
    EXPECT_EQ(s.text(1, 2), QStringLiteral("12.5"));  // a number, shown with its two decimals
    EXPECT_EQ(s.text(2, 2), QStringLiteral("-3"));
    EXPECT_EQ(s.text(3, 3), QStringLiteral("hidden"));
    EXPECT_TRUE(s.hidden.value(3));
    EXPECT_GT(s.widths.value(1), s.widths.value(0));
    EXPECT_TRUE(s.bold.value(QPoint(1, 0)));
    EXPECT_FALSE(s.bold.value(QPoint(1, 1)));
    ASSERT_EQ(s.merges.size(), 1);
    EXPECT_EQ(s.merges[0].row1, 2);
    EXPECT_EQ(s.merges[0].col1, 0);
    EXPECT_EQ(s.merges[0].col2, 1);
    EXPECT_EQ(s.text(2, 0), QStringLiteral("合计"));
}

// Row heights come from the grid (twips to points, a hidden row hidden, a default one left alone),
// and a sheet told to fit prints scaled onto one page: a cover must not spill onto a second sheet
// of paper.
TEST(XlsxWriter, RowHeightsAndFittingOntoOnePage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cover.xlsx"));
    grid::GridModel g = sampleGrid();
    g.setRowHeight(0, 600);
    g.setRowHidden(2, true);
    office::XlsxSheet sheet = office::sheetFromGrid(g);
    ASSERT_EQ(sheet.heights.size(), 4);
    EXPECT_DOUBLE_EQ(sheet.heights[0], 30.0);
    EXPECT_DOUBLE_EQ(sheet.heights[1], -1.0);
    EXPECT_DOUBLE_EQ(sheet.heights[2], 0.0);
    sheet.page.fitPagesWide = 1;
    sheet.page.fitPagesTall = 1;
    ASSERT_TRUE(office::writeXlsx(path, {sheet}));
    QVector<office::ZipPart> parts;
    ASSERT_TRUE(office::readZipPackage(path, parts));
    QByteArray xml;
    for (const office::ZipPart& part : parts)
        if (part.name == QStringLiteral("xl/worksheets/sheet1.xml"))
            xml = part.bytes;
    EXPECT_TRUE(xml.contains("fitToPage=\"1\"")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<row r=\"1\"") && xml.contains("ht=\"30\""));
    EXPECT_TRUE(xml.contains("<row r=\"3\"") && xml.contains("hidden=\"1\""));
    office::XlsxReadSheet s;
    ASSERT_TRUE(office::readXlsxSheet(path, 0, s));
    EXPECT_EQ(s.text(1, 1), QStringLiteral("水泥 32.5"));
}

// Leaving hidden columns out writes only the shown ones.
TEST(XlsxWriter, HiddenColumnsCanBeLeftOut)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.xlsx"));
    office::GridSheetOptions o;
    o.skipHiddenColumns = true;
    o.sheetName = QStringLiteral("临时换算");
    ASSERT_TRUE(office::writeGridXlsx(path, sampleGrid(), o));
    office::XlsxReadSheet s;
    ASSERT_TRUE(office::readXlsxSheet(path, 0, s));
    EXPECT_EQ(s.name, QStringLiteral("临时换算"));
    EXPECT_TRUE(s.text(3, 3).isEmpty());
}

// A write that cannot be made leaves the old workbook whole and says why; no temporary file stays.
TEST(XlsxWriter, AFailedWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.xlsx"));
    ASSERT_TRUE(office::writeGridXlsx(path, sampleGrid()));
    const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    office::XlsxSheet bad = office::sheetFromGrid(sampleGrid());
    bad.name = QStringLiteral("a/b[c]");  // a name no worksheet may carry
    const office::XlsxResult r = office::writeXlsx(path, {bad});
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_FALSE(office::writeGridXlsx(dir.filePath(QStringLiteral("missing/a.xlsx")), sampleGrid()));
}

TEST(XlsxReader, AFileThatIsNoWorkbookIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.xlsx"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a zip");
    f.close();
    office::XlsxReadSheet s;
    QString error;
    EXPECT_FALSE(office::readXlsxSheet(path, 0, s, &error));
    EXPECT_FALSE(error.isEmpty());
}
