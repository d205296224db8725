// The .xls reader on workbooks built byte by byte by the test helper: values back as texts, the
// first sheet into a grid, and files it must refuse without changing anything.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "common/TestFiles.h"
#include "common/XlsFixture.h"
#include "platform/grid/GridModel.h"
#include "platform/office/XlsReader.h"
#include "platform/office/XlsReply.h"

namespace {

using testfiles::XlsCell;
using testfiles::XlsSheet;

// Each test gets a fixture object, and so a temporary folder, of its own. Files named a.xls in
// several tests never meet.
class XlsReader : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        testfiles::writeFile(path, bytes);
        return path;
    }
    static QByteArray twoSheets()
    {
        // The first text of both rows is empty, so the captions start in column 1 and cell (0, 0)
        // has nothing to show.
        XlsSheet brands = testfiles::xlsSheetOfRows(QStringLiteral("主要材料"),
                                                    {{QString(), QStringLiteral("序号"), QStringLiteral("编码"), QStringLiteral("材料名称及规格")},
                                                     {QString(), QStringLiteral("1"), QStringLiteral("0101"), QStringLiteral("钢筋 HRB400")}});
        // Number cells are given as row, column and value. The furthest ones, row 2 and column 7,
        // make the sheet 3 rows by 8 columns, the size the tests below expect.
        brands.cells.append(XlsCell{1, 7, 4000.5});
        brands.cells.append(XlsCell{2, 2, 101});
        brands.cells.append(XlsCell{2, 6, 0.125});
        brands.cells.append(XlsCell{2, 5, -3.0});
        return testfiles::xlsWorkbook({brands, testfiles::xlsSheetOfRows(QStringLiteral("Sheet2"), {{QStringLiteral("B")}})});
    }
    QTemporaryDir dir;
};

TEST_F(XlsReader, ReadsTextsAndNumbersOfTheChosenSheet)
{
    const QString path = write(QStringLiteral("a.xls"), twoSheets());
    EXPECT_EQ(office::xlsSheetCount(path), 2);
    office::XlsReadSheet sheet;
    QString error;
    ASSERT_TRUE(office::readXlsSheet(path, 0, sheet, &error)) << error.toStdString();
    EXPECT_EQ(sheet.name, QStringLiteral("主要材料"));
    EXPECT_EQ(sheet.rows, 3);
    EXPECT_EQ(sheet.cols, 8);
    // Numbers come back in their shortest form: 4000.5 keeps its decimal, 101 gains none and -3.0
    // reads as -3. The code 0101 was stored as text and so keeps its leading zero.
    const struct {
        int row, col;
        const char* text;
    } cells[] = {{0, 3, "材料名称及规格"}, {1, 2, "0101"}, {1, 3, "钢筋 HRB400"}, {1, 7, "4000.5"},
                 {2, 2, "101"},             {2, 6, "0.125"}, {2, 5, "-3"},       {0, 0, ""}};
    for (const auto& c : cells)
        EXPECT_EQ(sheet.text(c.row, c.col), QString::fromUtf8(c.text)) << c.row << "," << c.col;

    // The sheet object still holds the first sheet here, so this read must replace the old name
    // and cells. The error argument may be left out.
    ASSERT_TRUE(office::readXlsSheet(path, 1, sheet));
    EXPECT_EQ(sheet.name, QStringLiteral("Sheet2"));
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("B"));
}

TEST_F(XlsReader, FirstSheetIntoAGridAtTheSameCells)
{
    const QString path = write(QStringLiteral("a.xls"), twoSheets());
    // The grid starts with a different size and one fixed row, so the checks below show that
    // loading sets all three: 5 by 2 becomes 3 by 8, and the fixed row is gone.
    grid::GridModel g;
    g.setRows(5);
    g.setCols(2);
    g.setFixedRows(1);
    ASSERT_TRUE(office::loadXlsIntoGrid(path, g));
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.cols(), 8);
    EXPECT_EQ(g.fixedRows(), 0);
    EXPECT_EQ(g.text(1, 3), QStringLiteral("钢筋 HRB400"));
    EXPECT_EQ(g.text(2, 2), QStringLiteral("101"));
}

TEST_F(XlsReader, RefusesWhatIsNotAReadableWorkbookAndKeepsTheGrid)
{
    const QByteArray good = twoSheets();
    testfiles::XlsOptions locked;
    locked.passwordProtected = true;
    // The cases cover plain text, no bytes at all, a good workbook cut at 700 bytes, one cut to
    // the 512 bytes of its compound-file header, and one marked as password protected.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"text.xls", QByteArray("编码,名称\n0101,钢筋\n")},
        {"empty.xls", QByteArray()},
        {"truncated.xls", good.left(700)},
        {"header-only.xls", good.left(512)},
        {"locked.xls", testfiles::xlsWorkbook({testfiles::xlsSheetOfRows(QStringLiteral("S"), {{QStringLiteral("x")}})}, locked)},
    };
    for (const auto& c : cases) {
        const QString path = write(QString::fromUtf8(c.name), c.bytes);
        grid::GridModel g;
        g.setRows(2);
        g.setCols(3);
        g.setText(1, 1, QStringLiteral("kept"));
        // A full copy, so that the comparison after the refusal covers the size of the grid as
        // well as its one text.
        const grid::GridModel before = g;
        QString error;
        EXPECT_FALSE(office::loadXlsIntoGrid(path, g, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_TRUE(g == before) << c.name;
        // A count of -1 means the file could not be read, which keeps a failure apart from any
        // real number of sheets.
        EXPECT_EQ(office::xlsSheetCount(path), -1) << c.name;
    }
    QString error;
    office::XlsReadSheet sheet;
    EXPECT_FALSE(office::readXlsSheet(dir.filePath(QStringLiteral("missing.xls")), 0, sheet, &error));
    EXPECT_FALSE(error.isEmpty());
    const QString path = write(QStringLiteral("a.xls"), good);
    // Sheet indexes start at 0 while the message counts from 1: index 2 in a workbook of two
    // sheets is reported as the third sheet.
    EXPECT_FALSE(office::readXlsSheet(path, 2, sheet, &error));
    EXPECT_EQ(error, QStringLiteral("工作簿中没有第3个工作表"));
}

// The workbook is read by a program of its own: when that program dies on a workbook (as the
// library does on crafted files), hangs, answers nonsense or is missing, the read is refused
// with a message and this process goes on, the grid unchanged.
TEST_F(XlsReader, AReaderThatDiesHangsOrAnswersNonsenseIsAMessageNotACrash)
{
    const QString book = write(QStringLiteral("a.xls"), twoSheets());
    // Writes a shell script that stands in for the reader program. Without the owner's execute
    // permission it could not be started, and the case would test a missing program instead.
    const auto script = [this](const QString& name, const QByteArray& body) {
        const QString path = dir.filePath(name);
        testfiles::writeFile(path, "#!/bin/sh\n" + body + "\n");
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    };
    const QString rowsBeyond = dir.filePath(QStringLiteral("beyond.bin"));
    {
        // A sheet whose one cell lies outside the size it claims.
        office::XlsReadSheet sheet;
        sheet.rows = 1;
        sheet.cols = 1;
        // The point holds column then row, so this is column 5 of row 0 in a sheet that claims a
        // single column. The reply is well formed in its bytes and wrong only in its content.
        sheet.cells.insert(QPoint(5, 0), QStringLiteral("x"));
        testfiles::writeFile(rowsBeyond, office::xlsreply::encodeSheet(1, &sheet));
    }
    // A signal, a failing exit code, an unreadable reply and a cell out of bounds all end in the
    // same message; only the timeout has its own. The hanging script uses exec so that the sleep
    // replaces the shell: ending the started process then ends the sleep, with no child left
    // behind.
    const struct {
        const char* name;
        QByteArray body;
        const char* message;
    } cases[] = {
        {"crash.sh", "kill -SEGV $$", "工作簿已损坏，无法读取"},
        {"fails.sh", "exit 3", "工作簿已损坏，无法读取"},
        {"garbage.sh", "printf 'MFXS\\001garbage'", "工作簿已损坏，无法读取"},
        {"beyond.sh", "cat '" + QFile::encodeName(rowsBeyond) + "'", "工作簿已损坏，无法读取"},
        {"hangs.sh", "exec sleep 30", "读取工作簿超时"},
    };
    for (const auto& c : cases) {
        // The second argument limits the wait. With 1000 the hanging case must return in under ten
        // seconds, long before its sleep of 30 seconds is over.
        office::setXlsReaderProgram(script(QString::fromUtf8(c.name), c.body), 1000);
        grid::GridModel g;
        g.setRows(2);
        g.setCols(3);
        g.setText(1, 1, QStringLiteral("kept"));
        const grid::GridModel before = g;
        QString error;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(office::loadXlsIntoGrid(book, g, &error)) << c.name;
        EXPECT_EQ(error, QString::fromUtf8(c.message)) << c.name;
        EXPECT_TRUE(g == before) << c.name;
        EXPECT_LT(clock.elapsed(), 10000) << c.name;
    }
    // The file was never created, so starting it fails. The message must contain the program's
    // name, which tells the user what is absent.
    office::setXlsReaderProgram(dir.filePath(QStringLiteral("no-such-reader")));
    QString error;
    EXPECT_EQ(office::xlsSheetCount(book, &error), -1);
    EXPECT_TRUE(error.contains(QStringLiteral("no-such-reader"))) << error.toStdString();
    // The chosen program stays in force between calls, so a test that changes it has to set it
    // back. The count of 2 shows that the real workbook is read again.
    office::setXlsReaderProgram(QString());
    EXPECT_EQ(office::xlsSheetCount(book), 2);
}

// The reader gets only what it needs of the environment: never the database password or the
// program folder of this process.
TEST_F(XlsReader, TheReaderGetsNoPasswordOrSettingOfTheProgram)
{
    const QString book = write(QStringLiteral("a.xls"), twoSheets());
    const QString refusal = dir.filePath(QStringLiteral("clean.bin"));
    // The script answers with this prepared refusal, whose reason serves as a signal that the
    // check inside the script passed.
    testfiles::writeFile(refusal, office::xlsreply::encodeRefusal(QStringLiteral("clean")));
    const QString reader = dir.filePath(QStringLiteral("env.sh"));
    // If either variable has a value, the script exits with 3 and the error is not "clean". The
    // reply is printed only when both are empty or unset.
    testfiles::writeFile(reader, "#!/bin/sh\n[ -z \"$MOFAN_DB_PASSWORD\" ] && [ -z \"$MOFAN_HOME\" ] || exit 3\ncat '"
                                     + QFile::encodeName(refusal) + "'\n");
    QFile::setPermissions(reader, QFile::permissions(reader) | QFileDevice::ExeOwner);
    // The old values are kept because the environment is shared by the whole test process.
    const QByteArray password = qgetenv("MOFAN_DB_PASSWORD"), home = qgetenv("MOFAN_HOME");
    qputenv("MOFAN_DB_PASSWORD", "secret");
    qputenv("MOFAN_HOME", dir.path().toUtf8());
    office::setXlsReaderProgram(reader, 5000);
    QString error;
    // A refusal is a failure for the caller too: the count is -1 and the refusal's reason becomes
    // the error.
    EXPECT_EQ(office::xlsSheetCount(book, &error), -1);
    EXPECT_EQ(error, QStringLiteral("clean"));
    // A null value means the variable was not set before, so it is removed again rather than left
    // behind as an empty one.
    for (const auto& [name, value] : {std::pair{"MOFAN_DB_PASSWORD", password}, std::pair{"MOFAN_HOME", home}})
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    office::setXlsReaderProgram(QString());
    EXPECT_EQ(office::xlsSheetCount(book), 2);
}

// A reply is taken only whole and within a worksheet: sizes, cells and counts out of bounds, a
// short or a long reply, are all refused.
TEST(XlsReply, OnlyWholeRepliesWithinASheetAreTaken)
{
    office::XlsReadSheet sheet;
    sheet.name = QStringLiteral("主要材料");
    sheet.rows = 3;
    sheet.cols = 8;
    // Column 7 of row 2 is the last cell of a 3 by 8 sheet, so taking away one row or column would
    // leave it outside.
    sheet.cells.insert(QPoint(7, 2), QStringLiteral("4000.5"));
    const QByteArray good = office::xlsreply::encodeSheet(2, &sheet);
    office::xlsreply::Reply reply;
    // The second argument says whether the caller expects the contents of a sheet or only the
    // count, and the reply has to match it.
    ASSERT_TRUE(office::xlsreply::decode(good, true, reply));
    EXPECT_EQ(reply.sheetCount, 2);
    EXPECT_EQ(reply.sheet.text(2, 7), QStringLiteral("4000.5"));
    EXPECT_FALSE(office::xlsreply::decode(good, false, reply));  // more than asked for
    EXPECT_FALSE(office::xlsreply::decode(good.left(good.size() - 1), true, reply));
    EXPECT_FALSE(office::xlsreply::decode(good + "x", true, reply));
    // The first two pairs pass the largest sheet by one row or one column, and the third has a
    // negative size. The last, 2 by 8, is a valid size, but the cell in row 2 then lies beyond
    // rows 0 and 1.
    for (const auto& [rows, cols] : {std::pair{office::xlsreply::kRows + 1, 8}, {3, office::xlsreply::kCols + 1}, {-1, 8}, {2, 8}}) {
        office::XlsReadSheet bad = sheet;
        bad.rows = rows;
        bad.cols = cols;
        EXPECT_FALSE(office::xlsreply::decode(office::xlsreply::encodeSheet(2, &bad), true, reply)) << rows << "," << cols;
    }
    // Without a sheet this has the form of a reply to a count, so the negative count itself is
    // what gets it refused.
    EXPECT_FALSE(office::xlsreply::decode(office::xlsreply::encodeSheet(-1, nullptr), false, reply));
    // Decoding a refusal succeeds, because the reply itself is whole. Callers must therefore look
    // at the refused flag before they use the count or the sheet.
    ASSERT_TRUE(office::xlsreply::decode(office::xlsreply::encodeRefusal(QStringLiteral("内存不足")), false, reply));
    EXPECT_TRUE(reply.refused);
    EXPECT_EQ(reply.reason, QStringLiteral("内存不足"));
}

}  // namespace
