/*
 * Checks that grid files round-trip exactly, that damaged input is refused without touching the
 * target grid, and that saves replace a file whole or leave it alone. sampleSheet() makes grids
 * whose properties follow from row and column numbers by remainders, so tests can name the cells
 * to look at. somethingElse() is the contrasting grid a load must replace or, on failure, leave as
 * it was. To get past the header checks, damaged payloads go through withValidHeader(), which puts
 * back the checksum and length.
 */
#include <gtest/gtest.h>

#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>
#include <vector>

#include <unistd.h>

using namespace grid;

namespace {

const QString kWords[] = {
    QStringLiteral("平整场地"), QStringLiteral("挖掘机挖土方 一、二类土"), QStringLiteral("C30商品混凝土"),
    QStringLiteral("m3"), QStringLiteral("1-2-8*2"), QStringLiteral("  小    计"), QStringLiteral("[换]砂浆M5"),
};

// A sheet as the editor keeps it: a header row and a sequence column, every kind of property set
// somewhere, empty cells, outline levels 0 to 5, texts in Chinese.
GridModel sampleSheet(int rows, int cols)
{
    // Needs at least 10 columns, because column data is set up to column 9. The remainders below
    // are relied on by checks elsewhere, which name rows such as 2, 3, 5, 13 and 17.
    GridModel g;
    g.setCols(cols);
    g.setRows(rows);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setEditable(true);
    g.setMergeCells(MergeMode::Free);
    g.setOutlineCol(1);
    for (int c = 0; c < cols; ++c) {
        g.setText(0, c, QStringLiteral("列%1标题").arg(c));
        // Columns 0, 7, 14 and so on get width 0; the others get a width of their own, for example
        // 360 for column 4.
        g.setColWidth(c, c % 7 == 0 ? 0 : 300 + c * 15);
        g.setColAlignment(c, Alignment(c % 10));
        g.setFixedAlignment(c, Alignment::CenterCenter);
    }
    g.setColData(2, 2);
    g.setColData(3, qlonglong(1) << 40);
    g.setColData(9, 1.5);
    g.setColData(4, QStringLiteral("结算"));
    g.setColHidden(5, true);
    g.setColComboList(5, QStringLiteral("|m|m2|m3|"));
    g.setColComboList(4, QStringLiteral("|..."));
    g.setColCheckBox(1, true);
    g.setMergeCol(2, true);
    for (int r = 1; r < rows; ++r) {
        // Levels repeat every six rows, so the levels rise step by step from 0 to 5 and then drop
        // back to 0.
        const int level = r % 6;
        g.setNode(r, r % 5 != 0);
        g.setOutlineLevel(r, level);
        // Rare flags use large divisors. A sheet needs more than 97 rows to have a collapsed one
        // and more than 301 to have a hidden one, so small sheets contain neither.
        g.setCollapsed(r, r % 97 == 0);
        g.setRowHidden(r, r % 301 == 0);
        g.setMergeRow(r, r % 211 == 0);
        // The row data cycles through its types: row 1 holds the int 1, row 2 the double -2/3, row
        // 3 a string, row 4 the int -5 and row 5 nothing.
        switch (r % 5) {
        case 0: break;  // null
        case 1: g.setRowData(r, r); break;
        case 2: g.setRowData(r, -double(r) / 3.0); break;
        case 3: g.setRowData(r, QStringLiteral("记录%1").arg(r)); break;
        case 4: g.setRowData(r, -5); break;
        }
        g.setText(r, 0, QString::number(r));
        for (int c = 1; c < cols; ++c) {
            // A quarter of the cells stay empty in a diagonal pattern. Cell (3, 1) is one of them,
            // as 3 + 1 is divisible by 4, and the large-sheet test looks at it.
            if ((r + c) % 4 == 0)
                continue;  // empty cell
            g.setText(r, c, kWords[(r * 7 + c) % 7] + QString::number(c));
        }
        if (level == 0)
            g.setBold(CellRange(r, 0, r, cols - 1), true);
        // Bold and background overlap where both divisors meet, first in row 78, so cells with
        // more than one format occur in the larger sheets.
        if (r % 13 == 0)
            g.setBackColor(CellRange(r, 1, r, cols - 1), QColor(231, 235, 239));
        if (r % 17 == 0)
            g.setForeColor(CellRange(r, 4), QColor(250, 0, 0, 128));
    }
    g.setText(rows - 1, cols - 1, QString());  // a trailing empty cell
    // The lower end is clamped for short sheets: with 3 rows the selection runs from row 1 to row
    // 2, not to row 5.
    g.setSelection(rows / 2, 3, std::min(rows - 1, rows / 2 + 4), 6);
    return g;
}

// A file that cannot be opened gives an empty array, the same as an empty file; callers notice it
// through their size or content checks.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because gtest's ASSERT macros require it. A failure here leaves this helper but not
// the calling test. Truncating matters as tests write contents of different lengths to the same
// path.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Bitwise CRC-32, written independently of the one in the file code.
quint32 referenceCrc32(const QByteArray& bytes)
{
    // Starting from all ones makes leading zero bytes count; from zero they would leave the sum
    // unchanged.
    quint32 c = 0xFFFFFFFFu;
    for (char ch : bytes) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// Rewrites the header's checksum and length so that a changed payload passes those checks.
QByteArray withValidHeader(QByteArray file)
{
    // The file must have its 24 header bytes. The bytes before offset 12 stay as they are, so
    // signature and version still come from the original. The parameter is a copy, and the
    // caller's array is not changed.
    const QByteArray payload = file.mid(24);
    qToLittleEndian(referenceCrc32(payload), file.data() + 12);
    // The cast to quint64 fixes how many bytes are written: eight, filling the header from offset
    // 16 up to the payload.
    qToLittleEndian(quint64(payload.size()), file.data() + 16);
    return file;
}

// Differs from sampleSheet() in size, texts, levels and row data, so leftovers after a successful
// load, or changes after a failed one, show up in the comparison.
GridModel somethingElse()
{
    GridModel g;
    g.setCols(2);
    g.setRows(3);
    g.setFixedRows(1);
    g.setText(1, 1, QStringLiteral("原有内容"));
    g.setNode(2, true);
    g.setOutlineLevel(2, 3);
    g.setRowData(1, QStringLiteral("旧"));
    return g;
}

class GridFileTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(GridFileTest, ALargeChineseSheetSurvivesSaveAndLoadExactly)
{
    const GridModel original = sampleSheet(30000, 40);
    ASSERT_TRUE(GridFile::save(original, path(QStringLiteral("FB"))));

    GridModel loaded = somethingElse();
    const FileResult result = GridFile::load(path(QStringLiteral("FB")), loaded);
    ASSERT_TRUE(result) << result.error.toStdString();
    EXPECT_TRUE(loaded == original);

    // The comparison covers every property (the next test shows it sees each kind of change);
    // spot checks of what the sheet relies on.
    EXPECT_EQ(loaded.rows(), 30000);
    EXPECT_EQ(loaded.cols(), 40);
    EXPECT_EQ(loaded.text(1, 1), original.text(1, 1));
    EXPECT_TRUE(loaded.text(3, 1).isEmpty());
    int levels[6] = {};
    // Starts at row 1 because the header row was given no level. Rows 1 to 29999 give 4999 rows of
    // level 0 and 5000 of each other level, well above the bound below.
    for (int r = 1; r < loaded.rows(); ++r)
        ++levels[loaded.outlineLevel(r)];
    for (int n : levels)
        EXPECT_GT(n, 4000);
    // Types are checked as well as values, since an int that came back as a 64-bit integer or a
    // double would still convert to the same number.
    EXPECT_EQ(loaded.rowData(1).typeId(), QMetaType::Int);
    EXPECT_EQ(loaded.rowData(2).typeId(), QMetaType::Double);
    // An exact comparison of doubles is right here: the sheet computed the same expression, and
    // the file has to keep the value to the last bit.
    EXPECT_EQ(loaded.rowData(2).toDouble(), -2.0 / 3.0);
    EXPECT_EQ(loaded.rowData(3).typeId(), QMetaType::QString);
    EXPECT_FALSE(loaded.rowData(5).isValid());
    EXPECT_EQ(loaded.colData(3).typeId(), QMetaType::LongLong);
    EXPECT_EQ(loaded.cellForeColor(17, 4), QColor(250, 0, 0, 128));
    EXPECT_EQ(loaded.colComboList(5), QStringLiteral("|m|m2|m3|"));
}

TEST_F(GridFileTest, TheRoundTripComparisonSeesEveryKindOfChange)
{
    const GridModel original = sampleSheet(300, 12);
    ASSERT_TRUE(GridFile::save(original, path(QStringLiteral("FB"))));
    GridModel loaded;
    ASSERT_TRUE(GridFile::load(path(QStringLiteral("FB")), loaded));
    // Equality has to hold before anything is changed; otherwise the inequalities below would
    // prove nothing about the single change.
    ASSERT_TRUE(loaded == original);

    struct Mutation {
        const char* what;
        std::function<void(GridModel&)> change;
    };
    // Each change is as small as its kind allows. The data type case replaces the int 1 by a
    // 64-bit 1, which QVariant's own comparison treats as equal, so the grid has to compare types
    // too. The colour case moves blue from 239 to 240 in row 13.
    const Mutation mutations[] = {
        {"text", [](GridModel& g) { g.setText(299, 2, QStringLiteral("改")); }},
        {"level", [](GridModel& g) { g.setOutlineLevel(7, 4); }},
        {"data type", [](GridModel& g) { g.setRowData(1, qlonglong(1)); }},
        {"colour", [](GridModel& g) { g.setBackColor(CellRange(13, 2), QColor(231, 235, 240)); }},
        {"width", [](GridModel& g) { g.setColWidth(1, 1); }},
        {"selection", [](GridModel& g) { g.setCurrentCell(1, 1); }},
    };
    for (const Mutation& m : mutations) {
        // A fresh copy for each change keeps the changes from adding up, so a kind that goes
        // unnoticed cannot hide behind an earlier one.
        GridModel changed = loaded;
        m.change(changed);
        EXPECT_FALSE(changed == original) << m.what;
    }
}

TEST_F(GridFileTest, ACellTextFileKeepsTheLayoutOfTheGridItIsLoadedInto)
{
    GridModel source = sampleSheet(6, 12);
    ASSERT_TRUE(GridFile::save(source, path(QStringLiteral("Tempcj")), FileContent::CellTexts));

    GridModel target;
    target.setCols(3);
    target.setRows(2);
    target.setFixedRows(1);
    target.setColWidth(1, 1200);
    target.setColComboList(2, QStringLiteral("|甲供|乙购"));
    // Row data is set here only to be lost: the load keeps column layout but brings in rows of its
    // own.
    target.setRowData(1, 99);
    ASSERT_TRUE(GridFile::load(path(QStringLiteral("Tempcj")), target));

    EXPECT_EQ(target.rows(), 6);
    EXPECT_EQ(target.cols(), 12);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 12; ++c)
            EXPECT_EQ(target.text(r, c), source.text(r, c)) << r << "," << c;
    EXPECT_EQ(target.fixedRows(), 1);
    // The saved sheet had one fixed column; the target had none and keeps none, so the fixed
    // columns are not taken from a cell text file.
    EXPECT_EQ(target.fixedCols(), 0);
    EXPECT_EQ(target.colWidth(1), 1200);
    EXPECT_EQ(target.colComboList(2), QStringLiteral("|甲供|乙购"));
    // Column 4 was added by the load and has no width set, although it was 360 wide in the saved
    // sheet.
    EXPECT_EQ(target.colWidth(4), -1);
    EXPECT_FALSE(target.rowData(1).isValid());  // rows come without data or formats
    EXPECT_FALSE(target.isNode(1));
    EXPECT_FALSE(target.cellBold(2, 0));

    // Columns without rows come back too.
    GridModel empty;
    empty.setCols(3);
    ASSERT_TRUE(GridFile::save(empty, path(QStringLiteral("empty")), FileContent::CellTexts));
    // The target still has 6 rows and 12 columns, so this load must also shrink a grid down to no
    // rows.
    ASSERT_TRUE(GridFile::load(path(QStringLiteral("empty")), target));
    EXPECT_EQ(target.rows(), 0);
    EXPECT_EQ(target.cols(), 3);
}

TEST_F(GridFileTest, ACutShortFileFailsAndTheGridKeepsItsContent)
{
    const QString full = path(QStringLiteral("full"));
    ASSERT_TRUE(GridFile::save(sampleSheet(50, 12), full));
    const QByteArray bytes = readAll(full);
    // Guarantees that the cuts at half and at one byte short fall inside the payload, beyond the
    // 24 header bytes.
    ASSERT_GT(bytes.size(), 200);

    const GridModel before = somethingElse();
    // The lengths sit around the borders of the layout: nothing, inside and right after the first
    // 8 bytes, one short of the header, the bare header, one payload byte, half, and all but the
    // last byte.
    for (qsizetype length : {qsizetype(0), qsizetype(1), qsizetype(7), qsizetype(8), qsizetype(23),
                             qsizetype(24), qsizetype(25), bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(length);
        const QString cut = path(QStringLiteral("cut"));
        writeAll(cut, bytes.left(length));
        GridModel grid = before;
        const FileResult result = GridFile::load(cut, grid);
        EXPECT_FALSE(result);
        // The message has to name the file in the platform's own path form, so the comparison
        // converts the separators too.
        EXPECT_TRUE(result.error.contains(QDir::toNativeSeparators(cut))) << result.error.toStdString();
        EXPECT_TRUE(grid == before);
    }
}

TEST_F(GridFileTest, DamagedForeignAndMissingFilesFailWithAnError)
{
    const QString good = path(QStringLiteral("good"));
    ASSERT_TRUE(GridFile::save(sampleSheet(20, 12), good));
    const QByteArray bytes = readAll(good);

    QByteArray flipped = bytes;
    // The middle of the file lies in the payload. The header stays untouched, so its recorded
    // checksum no longer fits the changed bit.
    flipped[bytes.size() / 2] = char(flipped[bytes.size() / 2] ^ 0x10);
    QByteArray newer = bytes;
    newer[8] = 2;
    // What was there is still intact and complete; the extra bytes alone must make the load fail.
    QByteArray longer = bytes + QByteArray(3, 'x');

    const struct {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"one byte changed", flipped},
        {"later version", newer},
        {"bytes appended", longer},
        {"PNG", QByteArray::fromHex("89504e470d0a1a0a0000000d49484452")},
        {"text", QByteArray("工程名称;单项工程;\r\n")},
    };
    const GridModel before = somethingElse();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(path(QStringLiteral("bad")), c.content);
        GridModel grid = before;
        const FileResult result = GridFile::load(path(QStringLiteral("bad")), grid);
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_TRUE(grid == before);
    }

    GridModel grid = before;
    EXPECT_FALSE(GridFile::load(path(QStringLiteral("missing")), grid));
    EXPECT_FALSE(GridFile::load(dir.path(), grid));  // a folder
    EXPECT_TRUE(grid == before);
}

TEST_F(GridFileTest, NoByteSequenceCrashesTheLoader)
{
    const QString good = path(QStringLiteral("small"));
    ASSERT_TRUE(GridFile::save(sampleSheet(8, 10), good));
    const QByteArray bytes = readAll(good);
    ASSERT_TRUE(GridFile::save(sampleSheet(8, 10), good, FileContent::CellTexts));
    const QByteArray textBytes = readAll(good);

    // Counts far beyond the file, behind a valid checksum: the row count, a text length.
    QByteArray hugeRows = bytes.left(24) + QByteArray::fromHex("ffffffffffffffff7f") + bytes.mid(25);
    QByteArray hugeText = bytes.left(24) + QByteArray::fromHex("010100000000000101010105ffffffff0f");
    const QString bad = path(QStringLiteral("bad"));
    for (const QByteArray& crafted : {hugeRows, hugeText}) {
        // With the checksum made right, the refusal has to come from checking the counts against
        // the data that is there.
        writeAll(bad, withValidHeader(crafted));
        GridModel grid;
        EXPECT_FALSE(GridFile::load(bad, grid));
    }

    // Random damage behind a valid checksum: the parse must fail or succeed, never crash.
    QRandomGenerator random(20240611);
    int loaded = 0;
    for (int round = 0; round < 1500; ++round) {
        // Odd rounds damage a whole-grid file and even rounds a cell text file, so both ways of
        // parsing are covered.
        const QByteArray& base = round % 2 ? bytes : textBytes;
        QByteArray damaged = base;
        const int changes = 1 + int(random.bounded(4));
        for (int k = 0; k < changes; ++k)
            damaged[24 + qsizetype(random.bounded(quint32(base.size() - 24)))] = char(random.bounded(256));
        // The cut comes after the byte changes because their positions are drawn from the full
        // length; the other way round they could fall past the end. The cut may leave no payload
        // at all.
        if (round % 3 == 0)
            damaged.truncate(24 + qsizetype(random.bounded(quint32(base.size() - 24))));
        writeAll(bad, withValidHeader(damaged));
        GridModel grid;
        if (GridFile::load(bad, grid)) {
            ++loaded;
            // Damage may still give a loadable file, but the grid must then be consistent: no more
            // fixed rows than rows, and the current row inside the grid. The max() allows a
            // current row of 0 in a grid without rows.
            EXPECT_LE(grid.fixedRows(), grid.rows());
            EXPECT_LT(grid.row(), std::max(1, grid.rows()));
        }
    }
    // If all rounds loaded, the damage would not be reaching the parser's checks.
    EXPECT_LT(loaded, 1500);
}

TEST_F(GridFileTest, AFailedSaveLeavesTheOldFileAsItWas)
{
    // Both a durable save and a scratch one (no wait for the disk) replace a file whole or not at all.
    for (const FileSync sync : {FileSync::Durable, FileSync::Scratch}) {
        SCOPED_TRACE(sync == FileSync::Durable ? "durable" : "scratch");
        // Each pass gets a folder of its own, so the listing further down sees the files of this
        // pass alone.
        QTemporaryDir here;
        const auto at = [&](const QString& name) { return here.filePath(name); };
        const GridModel grid = sampleSheet(10, 10);

        // The target is a folder: the save fails and the folder keeps what it holds.
        const QString folder = at(QStringLiteral("FB"));
        // The inner folder makes the target non-empty and gives the test something to look for
        // after the failed save.
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inner")));
        FileResult result = GridFile::save(grid, folder, FileContent::Everything, sync);
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inner")).isDir());

        // The folder of the target does not exist.
        EXPECT_FALSE(GridFile::save(grid, at(QStringLiteral("no-such-folder/FB")), FileContent::Everything, sync));

        // A save over an old file replaces it whole and leaves no temporary file behind; both
        // ways write the same bytes, with the same permissions.
        const QString page = at(QStringLiteral("CS"));
        writeAll(page, QByteArray("old page"));
        ASSERT_TRUE(GridFile::save(grid, page, FileContent::Everything, sync));
        GridModel back;
        ASSERT_TRUE(GridFile::load(page, back));
        EXPECT_TRUE(back == grid);
        // Hidden files are listed too, so a leftover temporary file with a leading dot would be
        // found. Folders are not listed, which is why FB does not appear.
        EXPECT_EQ(QDir(here.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("CS")});
        // Written to the fixture's folder and not to this pass's, with the default arguments, as
        // the yardstick for bytes and permissions in both passes.
        const QString durable = path(QStringLiteral("durable"));
        ASSERT_TRUE(GridFile::save(grid, durable));
        EXPECT_EQ(readAll(page), readAll(durable));
        EXPECT_EQ(QFileInfo(page).permissions(), QFileInfo(durable).permissions());

        // A folder that cannot be written: the old file stays. (The superuser writes anyway.)
        if (geteuid() == 0)
            continue;
        const QByteArray old = readAll(page);
        // The write permission is taken from the folder, not from the file: replacing a file
        // through a temporary one needs new entries in the folder. Read and search permission
        // stay, so the old page can still be read.
        QFile::setPermissions(here.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // A grid of 3 rows differs from the 10-row one in the file, so a page that was overwritten
        // after all would show in the bytes.
        result = GridFile::save(sampleSheet(3, 10), page, FileContent::Everything, sync);
        // Given back before the checks, so that the temporary folder can be emptied and removed
        // whatever they find.
        QFile::setPermissions(here.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(result);
        EXPECT_EQ(readAll(page), old);
    }
}

// A page derived again with the same figures is not rewritten; one that differs in anything a
// file keeps, or a file that is not the grid's, is.
TEST_F(GridFileTest, SaveIfChangedWritesOnlyAGridTheFileDoesNotHoldAlready)
{
    GridModel grid = sampleSheet(10, 10);
    const QString page = path(QStringLiteral("CS_HZ"));
    ASSERT_TRUE(GridFile::saveIfChanged(grid, page));  // no file yet
    // A date one day back is clearly different from the time of a fresh write, so the test needs
    // no waiting for the clock to move on.
    const QDateTime old = QDateTime::currentDateTime().addDays(-1);
    const auto stamp = [&] {
        // ReadWrite opens the page without emptying it, as WriteOnly alone would do; the content
        // must stay the same for the next comparison. Setting the time requires an open file.
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    };
    stamp();
    ASSERT_TRUE(GridFile::saveIfChanged(grid, page));
    EXPECT_EQ(QFileInfo(page).lastModified(), old) << "the same grid was written again";

    // The changes build on each other in the same grid, and each is compared with the page saved
    // one step earlier. The last one adds an empty row, so the size differs but no text does.
    for (const auto& change : std::vector<std::function<void(GridModel&)>>{
             [](GridModel& g) { g.setText(3, 2, QStringLiteral("12.35")); },
             [](GridModel& g) { g.setColWidth(1, 777); },
             [](GridModel& g) { g.setRows(g.rows() + 1); }}) {
        change(grid);
        ASSERT_TRUE(GridFile::saveIfChanged(grid, page));
        EXPECT_NE(QFileInfo(page).lastModified(), old);
        GridModel back;
        ASSERT_TRUE(GridFile::load(page, back));
        EXPECT_TRUE(back == grid);
        // The old time is put back after each save, otherwise the next step could not tell a new
        // write from the last one.
        stamp();
    }
    // Content that does not load as a grid must count as different and be replaced, not be
    // reported as a failed save.
    writeAll(page, QByteArray("not a page"));
    ASSERT_TRUE(GridFile::saveIfChanged(grid, page));
    GridModel back;
    ASSERT_TRUE(GridFile::load(page, back));
    EXPECT_TRUE(back == grid);
}
