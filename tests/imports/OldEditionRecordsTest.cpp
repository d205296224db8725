// The older editions' files read byte by byte: GCL1 of the 2000 and 2003 editions, the 2004
// edition's .dw record and EditA text, the project records; their refusals; the code tables; the
// listings of each edition; the staging grids the writers take.
#include "imports/OldEditionFixture.h"

#include "imports/oldedition/OldEditionCodes.h"
#include "imports/oldedition/OldEditionListing.h"
#include "imports/oldedition/OldEditionRecords.h"
#include "imports/oldedition/OldEditionStaging.h"
#include "platform/system/Registry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace imports::oldedition;
using namespace otest;

namespace {

// Both layouts: titles, subtotals, items and supplementary items at their offsets; a name of
// fifteen full-width characters fills its 30 bytes without padding; a row the old edition marked
// carries nothing; blanks and NULs after the texts are gone.
TEST(OldEditionRecords, BothGclLayoutsAreReadFieldByField)
{
    // The same five items are built and read in both layouts, so what differs per edition below is
    // the record size, the offsets and the field that marks a row. gclBytes puts a header record
    // before the items: six records of 133 or of 167 bytes here.
    for (const Edition edition : {Edition::MVPX2000, Edition::MVPX03}) {
        SCOPED_TRACE(int(edition));
        Item full = item("1-1-1", "一二三四五六七八九十一二三四五", 1.23456, 31, "HJ01");
        Item marked = item("1-1-2", "不转", 3, edition == Edition::MVPX2000 ? 34 : 31);
        // Each layout has its own mark: class code 34 in a 2000 record, row type 4 in a 2003
        // record. gclBytes writes the class code number only for 2000 and the row type only for
        // 2003, so the value 1 set here for 2000 never reaches the bytes.
        marked.rowType = edition == Edition::MVPX2000 ? 1 : 4;
        const QByteArray bytes = gclBytes(edition, 1, QStringLiteral("JN"), 5,
                                          {title("土方工程"), full, supplementary("补1", "补充项", 2, 12.5), marked, subtotal()});
        QString refusal;
        const std::optional<GclFile> file = readGcl(bytes, edition, QStringLiteral("GCL1"), refusal);
        ASSERT_TRUE(file) << refusal.toStdString();
        EXPECT_EQ(file->unitFlag, 1);
        EXPECT_EQ(file->regionCode, QStringLiteral("JN"));
        // Stops the test here if the count is wrong, since the lines below index the vector
        // directly.
        ASSERT_EQ(file->items.size(), 5u);
        EXPECT_EQ(file->items[0].rowKind, -1);
        EXPECT_EQ(file->items[0].name, QStringLiteral("土方工程"));
        EXPECT_EQ(file->items[1].code, QStringLiteral("1-1-1"));
        EXPECT_EQ(file->items[1].name, QStringLiteral("一二三四五六七八九十一二三四五"));
        EXPECT_EQ(file->items[1].unit, QStringLiteral("10m3"));
        EXPECT_DOUBLE_EQ(file->items[1].quantity, 1.23456);
        EXPECT_EQ(file->items[2].name, QStringLiteral("补充项"));  // NUL-padded
        EXPECT_DOUBLE_EQ(file->items[2].unitPrice, 12.5);
        // The row keeps its place in the list although it was marked, so the subtotal after it is
        // still item 4. Its code was written to the bytes as "1-1-2" and the reader blanks it.
        EXPECT_TRUE(file->items[3].leftOut);
        EXPECT_TRUE(file->items[3].code.isEmpty());
        EXPECT_EQ(file->items[4].rowKind, -2);
        // The class code arrives in a different member per edition: a number from the 2000 record,
        // four characters of text from the 2003 record.
        if (edition == Edition::MVPX2000)
            EXPECT_EQ(file->items[1].classCode, 31);
        else
            EXPECT_EQ(file->items[1].classText, QStringLiteral("HJ01"));
    }
}

// A header whose count is 0 yields no items, whatever the file holds after it, and no region.
TEST(OldEditionRecords, AHeaderCountOfZeroYieldsNoItems)
{
    for (const Edition edition : {Edition::MVPX2000, Edition::MVPX03}) {
        QString refusal;
        // The bytes hold region "JN" in the header and one complete item after it, so both empty
        // results below follow from the count of 0 and not from missing data.
        const std::optional<GclFile> file =
            readGcl(gclBytes(edition, 0, QStringLiteral("JN"), 0, {item("1-1-1", "挖土", 1)}), edition, QStringLiteral("GCL1"), refusal);
        ASSERT_TRUE(file);
        EXPECT_TRUE(file->items.empty());
        EXPECT_TRUE(file->regionCode.isEmpty());
    }
}

// What the readers refuse, each with a message naming the file: nothing is taken from it.
TEST(OldEditionRecords, DamagedRecordFilesAreRefusedNamingTheFile)
{
    // The count is passed apart from the items so that a header can claim more, or something
    // other, than the file holds.
    const auto gcl = [](double count, std::vector<Item> items) { return gclBytes(Edition::MVPX03, 1, QStringLiteral("JN"), count, items); };
    QByteArray notGbk = gcl(1, {item("1-1-1", "挖土", 1)});
    // Skips the header record and goes to offset 30 of the first item, where the 2003 name starts:
    // 167 + 30 = byte 197. 0xFF cannot begin a GBK character. The refusal is expected to speak of
    // record 1, so items are numbered from 1 and the header is not counted.
    notGbk[kGcl2003RecordSize + 30] = char(0xFF);
    QByteArray badQuantity = gcl(1, {item("1-1-1", "挖土", std::numeric_limits<double>::quiet_NaN())});
    // The case "count beyond the records" has a header and one item, 2 * 167 = 334 bytes, while
    // the count asks for 3 items. A count that is infinite, negative or 70000 has to be refused as
    // a count, before it could serve as a loop limit or a size.
    const struct {
        const char* what;
        QByteArray bytes;
        // A piece of the message that tells this reason from the others; without it a file refused
        // on the wrong ground would still pass.
        const char* says;
    } cases[] = {
        {"shorter than a record", QByteArray(100, ' '), "不完整"},
        {"empty", QByteArray(), "不完整"},
        {"count beyond the records", gcl(3, {item("1-1-1", "挖土", 1)}), "超出"},
        {"count not a number", gcl(std::numeric_limits<double>::infinity(), {}), "记录数"},
        {"negative count", gcl(-1, {}), "记录数"},
        {"count beyond 16 bits", gcl(70000, {}), "记录数"},
        {"a name that is not GBK", notGbk, "第1条记录"},
        {"a quantity that is no number", badQuantity, "工程量"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop, so a message left by one case cannot satisfy the next.
        QString refusal;
        // The bytes are passed in directly; the path is just the label that the message has to
        // carry, and no such file needs to exist.
        EXPECT_FALSE(readGcl(c.bytes, Edition::MVPX03, QStringLiteral("/旧/J1/GCL1"), refusal));
        EXPECT_TRUE(refusal.contains(QStringLiteral("/旧/J1/GCL1"))) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.says))) << refusal.toStdString();
    }
}

// A double-byte character cut by the field's width is dropped, as the old programs read it.
TEST(OldEditionRecords, ACharacterCutByTheFieldsWidthIsDropped)
{
    QByteArray bytes = gclBytes(Edition::MVPX2000, 1, QString(), 1, {item("1-1-1", "", 1)});
    // Fourteen characters of 2 bytes make 28, "A" makes 29, and the first byte of one more
    // character makes 30. The field therefore ends in half a character, which is dropped, whereas
    // the bad byte at the start of a name in the test above refuses the whole file.
    const QByteArray name = gbk(QStringLiteral("一二三四五六七八九十一二三四")) + "A" + gbk(QStringLiteral("五")).left(1);
    ASSERT_EQ(name.size(), 30);
    // The new name is exactly as long as the field it replaces, which the assertion above
    // guarantees; a different length would shift every field behind it.
    bytes.replace(kGcl2000RecordSize + 28, 30, name);
    QString refusal;
    const std::optional<GclFile> file = readGcl(bytes, Edition::MVPX2000, QStringLiteral("GCL1"), refusal);
    ASSERT_TRUE(file) << refusal.toStdString();
    EXPECT_EQ(file->items[0].name, QStringLiteral("一二三四五六七八九十一二三四A"));
}

TEST(OldEditionRecords, TheDwRecordGivesRegionAndNormClass)
{
    QString refusal;
    // Both texts are shorter than their fields, 2 of 4 bytes and 3 of 6, so the reader has to
    // strip the blanks. The norm class field runs from 442 to the record's end at 448.
    const std::optional<DwRecord> dw = readDw(dwBytes(QStringLiteral("QD"), QStringLiteral("B01")), QStringLiteral("a.dw"), refusal);
    ASSERT_TRUE(dw);
    EXPECT_EQ(dw->regionCode, QStringLiteral("QD"));
    EXPECT_EQ(dw->normClass, QStringLiteral("B01"));
    // One byte short of the record is already refused, even though the region code would still be
    // complete.
    EXPECT_FALSE(readDw(QByteArray(447, ' '), QStringLiteral("a.dw"), refusal));
    EXPECT_TRUE(refusal.contains(QStringLiteral("a.dw")));
}

// EditA: R and C from the header, the unit flag, a "/" inside a cell shifting what follows, a
// lone CR ending a line; what is refused.
TEST(OldEditionRecords, TheSheetTextIsSplitIntoLinesAndFields)
{
    QString refusal;
    // The row count of 3 includes the heading line. The column count of 6 accepts the heading's
    // five fields as well as the seven of the row whose name contains a "/". The lone CR stands
    // between "100" and the last row.
    const QByteArray text = gbk(QStringLiteral("3/6/0/0/1\r\n表头/级别/编码/名称/单位\r\na/1/010101001/平整/场地/m2/100\ra/2/1-1-1/挖土/10m3/2\r\n"));
    const std::optional<SheetText> sheet = readEditA(text, QStringLiteral("EditA"), refusal);
    ASSERT_TRUE(sheet) << refusal.toStdString();
    EXPECT_EQ(sheet->rows, 3);
    EXPECT_EQ(sheet->cols, 6);
    EXPECT_EQ(sheet->unitFlag, 1);
    ASSERT_EQ(sheet->lines.size(), 3u);
    EXPECT_EQ(sheet->lines[1].at(3), QStringLiteral("平整"));
    EXPECT_EQ(sheet->lines[1].at(4), QStringLiteral("场地"));  // the "/" in the name split it
    // Reaching the third line by its own index shows that the lone CR ended the line before it;
    // otherwise its fields would have run on behind "100".
    EXPECT_EQ(sheet->lines[2].at(2), QStringLiteral("1-1-1"));

    QByteArray notGbk = text;
    // The stray byte comes after the last of the three counted lines, and the same text without it
    // was accepted above. So the whole file has to decode, not just the lines the header counts.
    notGbk.append(char(0x80));
    // A column count of 99999 is refused although the row count is 0 and no line could contradict
    // it. In the second case the five-field line would do for 6 columns, but the two-field line
    // does not.
    const struct {
        const char* what;
        QByteArray bytes;
    } refused[] = {
        {"fewer lines than the header says", gbk(QStringLiteral("5/3\r\na/b\r\n"))},
        {"a row of too few fields", gbk(QStringLiteral("2/6\r\na/b/c/d/e\r\na/b\r\n"))},
        {"a negative row count", gbk(QStringLiteral("-1/3\r\n"))},
        {"a column count beyond the file", gbk(QStringLiteral("0/99999\r\n"))},
        {"text that is not GBK", notGbk},
        {"nothing at all", QByteArray()},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        // The string is shared by all cases and still holds the previous message, which names the
        // same path; without clearing it, a refusal that left no message would pass.
        refusal.clear();
        EXPECT_FALSE(readEditA(r.bytes, QStringLiteral("/旧/EditA"), refusal));
        EXPECT_TRUE(refusal.contains(QStringLiteral("/旧/EditA"))) << refusal.toStdString();
    }
}

TEST(OldEditionRecords, ProjectNamesComeFromTheFirstRecordWithoutPadding)
{
    QTemporaryDir dir;
    const QString lib = dir.filePath(QStringLiteral("J1.lib"));
    const QString xm = dir.filePath(QStringLiteral("AB.XM"));
    const QString shortFile = dir.filePath(QStringLiteral("J2.lib"));
    testfiles::writeFile(lib, libBytes(QStringLiteral("教学楼"), '\0'));
    testfiles::writeFile(xm, xmBytes(QStringLiteral("综合楼"), ' '));
    // The name lies within the first 40 bytes and so survives the cut to 100, yet the result below
    // is empty: the whole 228-byte record must be there before a name is taken from it.
    testfiles::writeFile(shortFile, libBytes(QStringLiteral("太短")).left(100));
    EXPECT_EQ(libProjectName(lib), QStringLiteral("教学楼"));
    // The .XM record starts with another text field, so reading from offset 0 as in a .lib would
    // give "编号" instead of the name.
    EXPECT_EQ(xmProjectName(xm), QStringLiteral("综合楼"));
    EXPECT_EQ(libProjectName(shortFile), QString());
    // A missing file gives the same empty name as a short one, so a caller cannot tell the two
    // apart by the result.
    EXPECT_EQ(libProjectName(dir.filePath(QStringLiteral("missing.lib"))), QString());
}

// ---- code tables ----

TEST(OldEditionCodes, NormSystemsOfTheClasses)
{
    const struct {
        Edition edition;
        const char* letter;
        // 0 stands for a letter that is no class of that edition: "Q" in 2000, and "K" in 2003
        // although it is 4 in 2000. A data folder is still returned for such a letter, so the
        // folder does not show that the class exists.
        long system;
        const char* dataFolder;
    } cases[] = {
        {Edition::MVPX2000, "J", 2, "Tdata"},  {Edition::MVPX2000, "K", 4, "Tdata"},  {Edition::MVPX2000, "D", 6, "Ldata"},
        {Edition::MVPX2000, "G", 7, "Adata"},  {Edition::MVPX2000, "P", 10, "Qdata"}, {Edition::MVPX2000, "X", 14, "Xdata"},
        {Edition::MVPX2000, "Q", 0, "Tdata"},  {Edition::MVPX03, "J", 1, "workdata"}, {Edition::MVPX03, "A", 5, "workdata"},
        {Edition::MVPX03, "S", 8, "workdata"}, {Edition::MVPX03, "W", 9, "workdata"}, {Edition::MVPX03, "U", 11, "workdata"},
        {Edition::MVPX03, "K", 0, "workdata"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter);
        EXPECT_EQ(normSystemOfClass(c.edition, QString::fromUtf8(c.letter)), c.system);
        EXPECT_EQ(dataFolderOf(c.edition, QString::fromUtf8(c.letter)), QString::fromUtf8(c.dataFolder));
    }
    // The sizes match the letters with a system other than 0 in the table above: J, K, D, G, P, X
    // for 2000 and J, A, S, W, U for 2003.
    EXPECT_EQ(normClasses(Edition::MVPX2000).size(), 6u);
    EXPECT_EQ(normClasses(Edition::MVPX03).size(), 5u);
    // The 2004 edition has no class letters, which is why its projects are listed with an empty
    // letter further down.
    EXPECT_TRUE(normClasses(Edition::MVPX04).empty());
}

TEST(OldEditionCodes, NormSystemsOfTheItems)
{
    // The system depends on letter and class code together: 61 gives 7 under "D" but 10 under "P".
    // It may also differ from the system of the project's class, as "D" itself is 6. Being left
    // out is decided apart from this, so codes 34 and 4 have a system and are left out all the
    // same.
    const struct {
        const char* letter;
        qint16 classCode;
        // An item without a system gives no value at all, unlike a class, where 0 says so.
        std::optional<long> system;
        bool leftOut;
    } items2000[] = {
        {"J", 31, 2, false}, {"J", 41, 4, false}, {"K", 34, 2, true}, {"K", 4, 4, true},
        {"D", 61, 7, false}, {"G", 51, 6, false}, {"P", 61, 10, false}, {"X", 11, 14, false}, {"Z", 11, std::nullopt, false},
    };
    for (const auto& c : items2000) {
        SCOPED_TRACE(c.classCode);
        EXPECT_EQ(itemNormSystem2000(QString::fromUtf8(c.letter), c.classCode), c.system);
        EXPECT_EQ(isLeftOut2000(c.classCode), c.leftOut);
    }
    // The expected values follow the two leading letters whatever comes after them, and letter
    // case counts: "HJ01" gives 1, "hj01" nothing.
    const struct {
        const char* classCode;
        std::optional<long> system;
    } items2003[] = {{"HJ01", 1}, {"HA", 5}, {"SD9", 8}, {"SW", 9}, {"YL12", 11}, {"hj01", std::nullopt}, {"XX", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : items2003)
        EXPECT_EQ(itemNormSystem2003(QString::fromUtf8(c.classCode)), c.system) << c.classCode;
    for (qint16 t : {4, 5})
        EXPECT_TRUE(isLeftOut2003(t));
    // 3 and 6 are the direct neighbours of the two row types left out, so a range drawn too wide
    // fails here.
    for (qint16 t : {0, 1, 3, 6})
        EXPECT_FALSE(isLeftOut2003(t));
}

TEST(OldEditionCodes, The2004ClassesAndTheUnitDisplays)
{
    const std::pair<const char*, long> unitWorkClasses[] = {{"A01", 1}, {"B", 5}, {"C2", 8}, {"D", 11}, {"E", 0}, {"", 0}};
    for (const auto& [c, system] : unitWorkClasses)
        EXPECT_EQ(normSystemOfUnitWorkClass(QString::fromUtf8(c)), system) << c;
    // These classes use the same letters as the unit work classes above but fall back differently:
    // "E" is 11 here and 0 there, and an empty class is 1 here and 0 there. The two functions
    // cannot stand in for each other.
    const std::pair<const char*, long> normClasses[] = {{"A", 1}, {"B", 5}, {"C", 8}, {"D", 11}, {"E", 11}, {"F", 1}, {"", 1}};
    for (const auto& [c, system] : normClasses)
        EXPECT_EQ(normSystemOfNormClass(QString::fromUtf8(c)), system) << c;
    EXPECT_EQ(unitDisplayOfGclFlag(1), 1);
    EXPECT_EQ(unitDisplayOfGclFlag(0), 2);
    EXPECT_EQ(unitDisplayOfGclFlag(2), 2);
    // The flag means the reverse of the one in GCL1: 1 displays as 1 from a GCL1 header but as 2
    // from an EditA header. Mixing up the two functions would swap the units of a converted work.
    EXPECT_EQ(unitDisplayOfSheetFlag(0), 1);
    EXPECT_EQ(unitDisplayOfSheetFlag(1), 2);
    EXPECT_EQ(unitDisplayOfSheetFlag(2), 0);  // base units too: the project manager takes every value but 1 so
}

// ---- listings ----

class OldEditionListingTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString at(const QString& rel) const { return dir.path() + QLatin1Char('/') + rel; }
    // The default of ten blanks is too short for any project record, so a file put without bytes
    // can be listed but yields no name.
    void put(const QString& rel, const QByteArray& bytes = QByteArray(10, ' ')) { testfiles::writeFile(at(rel), bytes); }
};

// 2000 and 2003: the class letter's .lib files in any letter case, sorted, a name of five
// characters or fewer passed over; the projects' names from their records.
TEST_F(OldEditionListingTest, TheClassProjectsAreListedSortedInAnyCase)
{
    // "J.lib" has five characters and no project code between letter and extension; "J1.lib" with
    // six is the shortest name listed.
    put(QStringLiteral("Tdata/J.lib"));
    put(QStringLiteral("Tdata/J1.lib"), libBytes(QStringLiteral("一号楼")));
    put(QStringLiteral("Tdata/j10.LIB"), libBytes(QStringLiteral("十号楼")));
    put(QStringLiteral("Tdata/J2.lib"));  // unreadable record: listed without a name
    put(QStringLiteral("Tdata/K1.lib"), libBytes(QStringLiteral("装饰")));
    const std::vector<ProjectEntry> list = listProjects(Edition::MVPX2000, at(QStringLiteral("Tdata")), QStringLiteral("J"));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].code, QStringLiteral("1"));
    EXPECT_EQ(list[0].name, QStringLiteral("一号楼"));
    EXPECT_EQ(list[0].base, at(QStringLiteral("Tdata/J1")));
    // The order is by text and ignores letter case: "10" comes before "2", and the lower-case j10
    // stands between J1 and J2 rather than behind them.
    EXPECT_EQ(list[1].code, QStringLiteral("10"));
    // The base keeps the spelling found on disk, which matters where the file system tells letter
    // cases apart.
    EXPECT_EQ(list[1].base, at(QStringLiteral("Tdata/j10")));
    EXPECT_EQ(list[2].code, QStringLiteral("2"));
    EXPECT_EQ(list[2].name, QString());
    EXPECT_TRUE(listProjects(Edition::MVPX2000, at(QStringLiteral("Tdata")), QStringLiteral("P")).empty());
    // An empty data folder gives an empty list instead of a search in some default place.
    EXPECT_TRUE(listProjects(Edition::MVPX2000, QString(), QStringLiteral("J")).empty());
}

// 2004: the .XM files (A.XM passed over, AB.XM listed as AB); a project's tree of single works
// and unit works, a single works without its folder shown without children.
TEST_F(OldEditionListingTest, The2004ProjectsAndTheirTrees)
{
    put(QStringLiteral("Workdata/A.XM"));
    // Five characters are enough here, while the 2000 and 2003 listing passes over names of that
    // length.
    put(QStringLiteral("Workdata/AB.XM"), xmBytes(QStringLiteral("综合楼")));
    put(QStringLiteral("Workdata/ab/二号楼.DX"));
    put(QStringLiteral("Workdata/ab/一号楼.dx"));
    // This unit work has no folder of its own and is still expected in the tree, because unit
    // works are taken from their .DW files and not from folders.
    put(QStringLiteral("Workdata/ab/一号楼/装饰.DW"));
    put(QStringLiteral("Workdata/ab/一号楼/土建.dw"));
    put(QStringLiteral("Workdata/ab/一号楼/土建/EditA"));
    const std::vector<ProjectEntry> list = listProjects(Edition::MVPX04, at(QStringLiteral("Workdata")), QString());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].code, QStringLiteral("AB"));
    EXPECT_EQ(list[0].name, QStringLiteral("综合楼"));
    // The project file is AB.XM but its folder is "ab"; the base has to be the folder as it
    // exists, or the tree below it would not be found.
    EXPECT_EQ(list[0].base, at(QStringLiteral("Workdata/ab")));
    const std::vector<SingleWorksEntry> tree = projectTree(list[0].base);
    ASSERT_EQ(tree.size(), 2u);
    // The files were put in the opposite order, for single works and unit works alike, so the
    // order seen here comes from sorting.
    EXPECT_EQ(tree[0].name, QStringLiteral("一号楼"));
    EXPECT_EQ(tree[0].unitWorks, (QStringList{QStringLiteral("土建"), QStringLiteral("装饰")}));
    EXPECT_EQ(tree[1].name, QStringLiteral("二号楼"));
    EXPECT_TRUE(tree[1].unitWorks.isEmpty());
    EXPECT_TRUE(projectTree(at(QStringLiteral("Workdata/missing"))).empty());
}

// The install folder as the registry stand-in tells it; one that is chosen is kept there; the
// data folder is found in any letter case and never at the file system's root.
TEST_F(OldEditionListingTest, InstallFoldersComeFromTheRegistryStandIn)
{
    sys::registry::setFile(at(QStringLiteral("registry.ini")));
    EXPECT_EQ(installFolder(Edition::MVPX03), QString());
    // The value has backslashes, then a NUL and more text behind it. What comes back ends at the
    // NUL and uses forward slashes: "...\MVPX03", NUL, "junk" becomes ".../MVPX03".
    sys::registry::writeString(sys::registry::RootKey::LocalMachine, QStringLiteral("Software\\MVPX02\\Path"),
                               QStringLiteral("SystemPath"), dir.path() + QStringLiteral("\\MVPX03") + QChar(0) + QStringLiteral("junk"));
    EXPECT_EQ(installFolder(Edition::MVPX03), dir.path() + QStringLiteral("/MVPX03"));
    // The folder written for one edition does not answer for another; each is looked up on its
    // own.
    EXPECT_EQ(installFolder(Edition::MVPX2000), QString());
    ASSERT_TRUE(keepInstallFolder(Edition::MVPX2000, at(QStringLiteral("M2000"))));
    EXPECT_EQ(installFolder(Edition::MVPX2000), at(QStringLiteral("M2000")));
    // Ends the redirection to this test's file, which would otherwise stay in force for later
    // tests in the same process.
    sys::registry::setFile(QString());

    QDir().mkpath(at(QStringLiteral("M2000/TDATA")));
    // The answer carries the spelling on disk, TDATA, and not the "Tdata" that was asked for.
    EXPECT_EQ(dataPathOf(at(QStringLiteral("M2000")), QStringLiteral("Tdata")), at(QStringLiteral("M2000/TDATA")));
    // Joining an empty install folder with the name would give "/Tdata"; an empty path has to stay
    // empty.
    EXPECT_EQ(dataPathOf(QString(), QStringLiteral("Tdata")), QString());
}

// ---- staging ----

// Layout A: codes trimmed, quantities through "0.00#", each item's norm system from its class
// code, supplementary prices as text, rows left out empty.
TEST(OldEditionStaging, TheGclItemsStageAsLayoutA)
{
    // Class code 34 is what marks the row as left out in a 2000 file.
    Item marked = item("1-1-9", "不转", 1, 34);
    const QByteArray bytes = gclBytes(Edition::MVPX2000, 2, QStringLiteral("JN"), 6,
                                      {title("土方"), item("1-1-1", "挖土", 1.23456, 31), item("4-1-1", "装饰", 2, 41), marked,
                                       supplementary("补1", "补充", 2, 12.5), subtotal()});
    QString refusal;
    const std::optional<GclFile> file = readGcl(bytes, Edition::MVPX2000, QStringLiteral("GCL1"), refusal);
    ASSERT_TRUE(file);
    grid::GridModel g;
    stageGcl(*file, Edition::MVPX2000, QStringLiteral("J"), g);
    // Row 0 is the heading, so item k of the file, counted from 0, is staged in row k + 1: six
    // items make seven rows.
    ASSERT_EQ(g.rows(), 7);
    EXPECT_EQ(g.text(1, layoutA::Marker), QStringLiteral("-1"));
    EXPECT_EQ(g.text(1, layoutA::Name), QStringLiteral("土方"));
    EXPECT_EQ(g.text(2, layoutA::Code), QStringLiteral("1-1-1"));
    // The third decimal appears only when needed: 1.23456 is rounded to "1.235", while 2 becomes
    // "2.00".
    EXPECT_EQ(g.text(2, layoutA::Quantity), QStringLiteral("1.235"));
    EXPECT_EQ(g.text(2, layoutA::System), QStringLiteral("2"));
    EXPECT_EQ(g.text(3, layoutA::Quantity), QStringLiteral("2.00"));
    EXPECT_EQ(g.text(3, layoutA::System), QStringLiteral("4"));
    // The marked item leaves an empty row instead of being skipped, so the supplementary item
    // after it is still found in row 5.
    EXPECT_EQ(g.text(4, layoutA::Code), QString());
    EXPECT_EQ(g.text(4, layoutA::Name), QString());
    // The price does not go through the quantity format, which would have made it "12.50".
    EXPECT_EQ(g.text(5, layoutA::Price), QStringLiteral("12.5"));
    EXPECT_EQ(g.text(6, layoutA::Marker), QStringLiteral("-2"));
}

// FillWork_03 and FillWork_04 up to the project manager: the unit work's files read and staged;
// without its item file nothing is staged and the refusal names it.
TEST(OldEditionStaging, TheReadersStageAUnitWorkOrRefuseItBeforeAnythingIsMade)
{
    QTemporaryDir dir;
    const QString folder = write2003Project(dir.path(), QStringLiteral("1"), QStringLiteral("教学楼"),
                                            gclBytes(Edition::MVPX03, 1, QStringLiteral("JN"), 1, {item("1-1-1", "挖土", 2, 0, "XX")}));
    QString refusal;
    std::optional<StagedWork> work = readGclWork(Edition::MVPX03, folder, QStringLiteral("J"), refusal);
    ASSERT_TRUE(work) << refusal.toStdString();
    // The work's system comes from class letter "J", which is 1 in the 2003 edition. It is set
    // even though its single item names no system of its own.
    EXPECT_EQ(work->normSystem, 1);
    EXPECT_EQ(work->unitDisplay, 1);
    EXPECT_EQ(work->regionCode, QStringLiteral("JN"));
    EXPECT_EQ(work->staging.text(1, layoutA::System), QString());  // "XX" names no norm system
    // The project's .lib file stays in place, so the refusal below is due to the missing item file
    // alone.
    QFile::remove(folder + QStringLiteral("/GCL1"));
    EXPECT_FALSE(readGclWork(Edition::MVPX03, folder, QStringLiteral("J"), refusal));
    EXPECT_TRUE(refusal.contains(QStringLiteral("GCL1")));

    // The returned path has no extension: it is the folder holding EditA, and the .DW record lies
    // beside it under the same name. The reader needs both, region and norm class from the record
    // and the rows from the sheet.
    const QString unit = write2004UnitWork(dir.path(), QStringLiteral("AB"), QStringLiteral("综合楼"), QStringLiteral("一号楼"),
                                           QStringLiteral("土建"), dwBytes(QStringLiteral("QD"), QStringLiteral("A")),
                                           editABytes({{"1", "010101001001", "平整场地", "m2", "100", "0", "", ""}}, QStringLiteral("1")));
    work = readSheetWork(unit, refusal);
    ASSERT_TRUE(work) << refusal.toStdString();
    EXPECT_EQ(work->normSystem, 1);
    // The sheet's unit flag 1 gives 2 here, where flag 1 of the GCL1 above gave 1.
    EXPECT_EQ(work->unitDisplay, 2);
    EXPECT_EQ(work->regionCode, QStringLiteral("QD"));
    // The sheet has its heading line and one row, so row 1 of the staging grid is the first real
    // row.
    ASSERT_EQ(work->staging.rows(), 2);
    EXPECT_EQ(work->staging.text(1, layoutB::Code), QStringLiteral("010101001001"));
    // The quantity stays the text of the sheet, without the two decimals that layout A would add.
    EXPECT_EQ(work->staging.text(1, layoutB::Quantity), QStringLiteral("100"));
    QFile::remove(unit + QStringLiteral("/EditA"));
    EXPECT_FALSE(readSheetWork(unit, refusal));
    EXPECT_TRUE(refusal.contains(QStringLiteral("EditA")));
}

}  // namespace
