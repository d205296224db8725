// The rebar summaries: the .HZ record layout from byte fixtures (counts, code page 936 names, the
// quantity's text, the extension in any case, what is refused), the .MVHZ grid file, and the
// import's one call over a target that records what the editor is asked.
#include "imports/QuantityFixture.h"
#include "imports/RebarFixture.h"
#include "imports/RebarSummary.h"
#include "imports/StartFolders.h"
#include "imports/core/PreviewWriters.h"
#include "platform/system/Registry.h"
#include "platform/ui/RecordingResponder.h"

#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

using namespace imports::rebar;
using rtest::Record;
using rtest::hzBytes;
using rtest::gbk;
namespace SC = SheetColumns;
namespace P = imports::preview;

namespace {

// Joins the row number, code, name and quantity of each row with bars, so one list comparison
// checks the number of rows, their order and their text. Row 0 holds the headings and is skipped,
// so a grid with only its headings gives an empty list.
QStringList rowsOf(const grid::GridModel& g)
{
    QStringList rows;
    for (int r = 1; r < g.rows(); ++r)
        rows << g.text(r, 0) + QLatin1Char('|') + g.text(r, P::kCodeCol) + QLatin1Char('|') + g.text(r, P::kNameCol)
                    + QLatin1Char('|') + g.text(r, P::kQuantityCol);
    return rows;
}

class RebarSummary : public qtest::ImportStateTest {
protected:
    void SetUp() override
    {
        // The override hides the base set-up, so it has to be called here for the shared import
        // state to be prepared before the test body runs.
        ImportStateTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    // Returns the path for the reader under test. The QFile closes when it goes out of scope, so
    // the bytes are on disk before the caller opens the file. EXPECT is used because ASSERT can't
    // stand in a function that returns a value.
    QString write(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Removed with its contents when the fixture is destroyed; each test has a fixture object of
    // its own, so file names can't collide between tests.
    QTemporaryDir dir;
};

TEST_F(RebarSummary, TheHzRecordsAsThePreviewShowsThem)
{
    // The preview shows a thousandth of the file's quantity: 2345.6 becomes 2.3456 and reads
    // 2.346, while 1500 becomes 1.5 and reads 1.50, so two decimals are kept even when the last is
    // a zero.
    const std::vector<Record> two = {{QStringLiteral("现浇构件钢筋 HPB300 ≤φ10"), QStringLiteral("5-4-1"), 2345.6},
                                     {QStringLiteral("现浇构件钢筋 HRB400 ≤φ18"), QStringLiteral("5-4-6"), 1500}};
    // The extension in any letter case names a record file.
    for (const char* name : {"钢筋.HZ", "钢筋.hz", "钢筋.Hz"}) {
        SCOPED_TRACE(name);
        grid::GridModel g;
        // hzBytes pads the first name with blanks and the second with NULs, so the rows expected
        // below also show that both kinds of padding are stripped.
        const ReadResult r = GetGJData(write(name, hzBytes(2, two)), g);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(rowsOf(g), (QStringList{QStringLiteral("1|5-4-1|现浇构件钢筋 HPB300 ≤φ10|2.346"),
                                          QStringLiteral("2|5-4-6|现浇构件钢筋 HRB400 ≤φ18|1.50")}));
        EXPECT_EQ(g.text(0, P::kNameCol), QStringLiteral("定额名称"));
        EXPECT_TRUE(g.isColHidden(P::kUnitCol));
    }
    // A count of 1.4 is rounded to 1; records beyond the count are not read.
    grid::GridModel g;
    ASSERT_TRUE(readHz(hzBytes(1.4, two), QStringLiteral("x"), g).ok);
    // The heading row counts too: 2 rows are the headings and one norm.
    EXPECT_EQ(g.rows(), 2);
}

TEST_F(RebarSummary, WhatTheHzReaderRefuses)
{
    const std::vector<Record> one = {{QStringLiteral("钢筋"), QStringLiteral("5-4-1"), 1000}};
    QByteArray notGbk = hzBytes(1, one);
    // kRecordSize steps over the count record and 90 is the offset at which hzBytes puts the code,
    // so only the code of the first norm is damaged and its name still decodes.
    notGbk[kRecordSize + 90] = char(0x81);  // a lead byte followed by a blank is no code page 936 text
    notGbk[kRecordSize + 91] = ' ';
    struct Case {
        const char* what;
        QByteArray bytes;
        // Tells a readable file that holds no norms from a file that is broken; the two get
        // different messages.
        bool noData;
        const char* says;
    };
    // A count of 5 needs six records where the file has two. NaN compares false with everything,
    // so a plain range check could let it through, and 1e300 can't be converted to an integer with
    // a defined result. The 64-byte file ends before offset 70, where the count stands.
    const std::vector<Case> cases = {
        {"a count of 0", hzBytes(0, one), true, "文件中没有钢筋数据！"},
        {"a negative count", hzBytes(-3, one), true, "文件中没有钢筋数据！"},
        {"a count beyond the file's length", hzBytes(5, one), false, "超出"},
        {"a count that is no number", hzBytes(std::nan(""), one), false, "记录数"},
        {"a count no integer holds", hzBytes(1e300, one), false, "记录数"},
        {"a file shorter than one record", QByteArray(64, '\0'), false, "不完整"},
        {"a code that is not code page 936", notGbk, false, "文字无法识别"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid::GridModel g;
        // A good file is read into the grid first, so the row count checked at the end proves that
        // a refusal clears earlier norms and not just that the grid began empty.
        ASSERT_TRUE(readHz(hzBytes(1, one), QStringLiteral("好.HZ"), g).ok);
        const ReadResult r = readHz(c.bytes, QStringLiteral("坏.HZ"), g);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.noData, c.noData);
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.says))) << r.message.toStdString();
        // Only the messages about a broken file have to name it.
        if (!c.noData)
            EXPECT_TRUE(r.message.contains(QStringLiteral("坏.HZ")));
        EXPECT_EQ(g.rows(), 1);  // nothing stale stays importable
    }
}

TEST_F(RebarSummary, TheMvhzGridFileKeepsItsQuantityText)
{
    grid::GridModel file;
    // Row 0 and column 0 are left blank in the file; the row numbers 1 and 2 expected below don't
    // come from these cells.
    file.setRows(3);
    file.setCols(6);
    // Columns 2, 3 and 4 hold quantity, code and name. Unlike a record file's number, this
    // quantity is text that is neither divided by 1000 nor rounded, so 1.23456 and 7 come through
    // as written.
    file.setText(1, 2, QStringLiteral("1.23456"));
    file.setText(1, 3, QStringLiteral("5-4-1"));
    file.setText(1, 4, QStringLiteral("钢筋 φ10"));
    file.setText(2, 2, QStringLiteral("7"));
    file.setText(2, 3, QStringLiteral("5-4-2"));
    file.setText(2, 4, QStringLiteral("钢筋 φ12"));
    const QString path = dir.filePath(QStringLiteral("钢筋.MVHZ"));
    ASSERT_TRUE(grid::GridFile::save(file, path));
    grid::GridModel g;
    ASSERT_TRUE(GetGJData(path, g).ok);
    EXPECT_EQ(rowsOf(g), (QStringList{QStringLiteral("1|5-4-1|钢筋 φ10|1.23456"), QStringLiteral("2|5-4-2|钢筋 φ12|7")}));
    // The same grid is reused, so the single row left afterwards shows that a failed grid file
    // also removes the norms read before it.
    const ReadResult bad = GetGJData(write("坏.MVHZ", "not a grid"), g);
    EXPECT_FALSE(bad.ok);
    EXPECT_TRUE(bad.message.contains(QStringLiteral("坏.MVHZ")));
    EXPECT_EQ(g.rows(), 1);
}

TEST_F(RebarSummary, TheNormsGoAboveTheCurrentRowOfTheSubItemSheetWhateverTabIsShown)
{
    qtest::FakeTarget t(2, 2);
    for (int r = 1; r <= 3; ++r)
        t.subItems.setText(r, SC::Name, QStringLiteral("原有%1").arg(r));
    // With row 3 current, the two norms that have codes take rows 3 and 4, and the old row 3 moves
    // down to row 5.
    t.subItems.setCurrentCell(3, SC::Code);
    grid::GridModel p;
    ASSERT_TRUE(readHz(hzBytes(3, {{QStringLiteral("钢筋一"), QStringLiteral("5-4-1"), 2000},
                                   {QStringLiteral("无编码"), QString(), 1000},
                                   {QStringLiteral("钢筋二"), QStringLiteral("5-4-2"), 500}}),
                       QStringLiteral("x"), p)
                    .ok);
    modStart::SettingsTable.SetText(11, QStringLiteral("0"));
    ASSERT_EQ(PutRebar(t, p), PutOutcome::Written);
    EXPECT_EQ(t.tabsSet, QList<int>{1});
    const grid::GridModel& g = t.subItems;
    EXPECT_EQ(g.text(2, SC::Name), QStringLiteral("原有2"));
    EXPECT_EQ(g.text(3, SC::Code), QStringLiteral("5-4-1"));
    EXPECT_EQ(g.text(3, SC::Name), QStringLiteral("钢筋一"));  // the file's code and name, whatever the system
    EXPECT_EQ(g.text(3, SC::Check), QStringLiteral("0"));
    EXPECT_EQ(g.text(4, SC::Code), QStringLiteral("5-4-2"));  // the row without a code took no row
    EXPECT_EQ(g.text(5, SC::Name), QStringLiteral("原有3"));
    // Three records lead to two calls, since the one without a code is passed over. The quantities
    // are those of the preview: 2000 gives 2 and 500 gives 0.5.
    ASSERT_EQ(t.calls.size(), 2u);
    EXPECT_DOUBLE_EQ(t.calls[0].quantity, 2);
    EXPECT_DOUBLE_EQ(t.calls[1].quantity, 0.5);
    EXPECT_FALSE(t.calls[0].interactive);
    EXPECT_TRUE(t.calls[0].suspendUndo);
    EXPECT_EQ(t.edits, QStringList{QStringLiteral("2:3:7")});  // not after the last norm
    EXPECT_EQ(g.row(), 4);                                     // which stays current
    // Repricing and renumbering are done once for the whole batch, not once per norm.
    EXPECT_EQ(t.repriced, QList<int>{2});
    EXPECT_EQ(t.renumbered, 1);
    // During the calls both flags had the opposite values, as the recorded call shows; they must
    // be back once the import returns.
    EXPECT_TRUE(InteractiveEntry);
    EXPECT_FALSE(SuspendUndo);

    // An empty preview writes nothing.
    qtest::FakeTarget none(1, 1);
    grid::GridModel empty;
    // Gives the grid its headings but no norms. The import has to notice this before it switches
    // tabs, hence the empty tabsSet.
    InitGJGrid(empty);
    EXPECT_EQ(PutRebar(none, empty), PutOutcome::Nothing);
    EXPECT_TRUE(none.tabsSet.isEmpty());
}

// The file choice starts where the takeoff program keeps its files, as the registry names it.
TEST(StartFolders, TheFirstKeyThatCanBeReadDecides)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Registry reads and writes go to this ini file, so the result doesn't depend on what the
    // machine has installed.
    sys::registry::setFile(dir.filePath(QStringLiteral("registry.ini")));
    QDir().mkpath(dir.filePath(QStringLiteral("ten/user")));
    QDir().mkpath(dir.filePath(QStringLiteral("nine/user")));
    const QString ten = QStringLiteral("Software\\THSware\\3DA\\Desktop\\10.0");
    const QString nine = QStringLiteral("Software\\THSware\\3DA\\Desktop\\9.0");
    // Reads the registry anew at each call, so each check sees the keys written so far. The order
    // of the list is the order of preference: ten before nine.
    const auto start = [&] {
        return imports::startFolderFromRegistry({{ten, QStringLiteral("user")}, {nine, QStringLiteral("user")}},
                                                QStringLiteral("ExePath"));
    };
    using sys::registry::RootKey;
    EXPECT_EQ(start(), QDir::homePath());  // no key: the home folder
    sys::registry::writeString(RootKey::LocalMachine, nine, QStringLiteral("ExePath"), dir.filePath(QStringLiteral("nine")));
    // The key for ten can't be read yet, so nine decides, and its subfolder is appended to the
    // stored path.
    EXPECT_EQ(start(), dir.filePath(QStringLiteral("nine/user")));
    // Written as the other program writes it, a NUL and backslashes included.
    sys::registry::writeString(RootKey::LocalMachine, ten, QStringLiteral("ExePath"),
                               dir.filePath(QStringLiteral("ten")).replace(QLatin1Char('/'), QLatin1Char('\\')) + QChar(0) + QStringLiteral("x"));
    // The value is cut at the NUL, which drops the x, and its backslashes become slashes. Ten now
    // wins although nine is still readable.
    EXPECT_EQ(start(), dir.filePath(QStringLiteral("ten/user")));
    // The key read decides even when its folder is gone.
    QDir(dir.filePath(QStringLiteral("ten"))).removeRecursively();
    // Nine still has both its key and its folder, yet the home folder is returned: a missing
    // folder doesn't pass the choice on to the next key.
    EXPECT_EQ(start(), QDir::homePath());
    // The redirection isn't tied to an object and would outlast this test, while the ini file goes
    // with the temporary directory.
    sys::registry::setFile(QString());
}

}  // namespace
