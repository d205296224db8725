// A Jinan tender package read back: its listing and proposals, the rows of the sheets with their
// library links, the import with its questions and failures, the check of a bid against its
// tender, the carrying over of values and provisional prices, and the round trip.
#include "JinanFixture.h"

#include "ebid/jinan/JinanTender.h"
#include "ebid/jinan/JinanTenderImport.h"
#include "ebid/jinan/frmPBQD_JNGetZB.h"
#include "editor/measures/OtherItems.h"
#include "platform/db/jet/ExchangeDb.h"
#include "editor/sheets/EditorEnvironment.h"
#include "foundation/CGUnzipFiles.h"
#include "foundation/CGZipFiles.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "platform/ui/frmProcess.h"

#include <QPushButton>
#include <QTest>
#include "foundation/modFuction.h"
#include "storage/InfoRows.h"

using namespace ebidtest;
namespace S = SheetColumns;
using Kind = jinan::CheckLine::Kind;

namespace {

// Builds tender packages with the export, reads them back and drives the import and the bid check
// on them. Sheet rows are written as cells, exported, and copied to a separate folder as the
// tender; later exports then play the bid. FakeHost and FakeUnitWork take the place of the project
// manager and the editor: they log calls in order and keep copies of what was saved. The tests
// alter databases or files between those steps and compare complete lists of lines or calls. A
// tender has to be copied away before a bid of the same project is exported, which tenderPackage
// does.
Cells bill(const char* code, const char* name, const char* quantity)
{
    return {{S::Code, QString::fromUtf8(code)}, {S::Name, QString::fromUtf8(name)}, {S::Unit, QStringLiteral("m2")},
            {S::Quantity, QString::fromUtf8(quantity)}, {S::Level, QStringLiteral("0")}};
}
// Takes the unit as well, which bill fixes at m2, because the bid check skips the quantity test
// for a measure stated as a lump sum (项).
Cells measure(const char* code, const char* name, const char* unit, const char* quantity)
{
    return {{S::Code, QString::fromUtf8(code)}, {S::Name, QString::fromUtf8(name)}, {S::Unit, QString::fromUtf8(unit)},
            {S::Quantity, QString::fromUtf8(quantity)}, {S::Level, QStringLiteral("0")}};
}

// Problem lines get a "! " in front, so one comparison of string lists covers both the wording and
// the kind of each line.
QStringList texts(const QList<jinan::CheckLine>& lines)
{
    QStringList out;
    for (const auto& l : lines)
        out << (l.kind == Kind::Problem ? QStringLiteral("! ") : QString()) + l.text;
    return out;
}

// A unit work the import fills: plain grids in place of an editor.
class FakeUnitWork : public jinan::ImportedUnitWork {
public:
    // The grids and the log live in the host, not here. They outlast the import, which owns and
    // destroys this object, but the host has to outlive it.
    explicit FakeUnitWork(struct FakeHost& host) : m_host(host) {}
    grid::GridModel& info() override;
    void refreshInfoRow(int row) override;
    grid::GridModel& sheet(int gridIndex) override;
    // Plain grids have no column widths to fit, so the call is accepted and not logged.
    void fitNameColumn(int) override {}
    long billSpec() const override;
    void loadJSCS() override;
    bool carryOtherItems(const jinan::TenderOtherItems& items, QString* error) override;
    bool save() override;
    void close() override;
    void discard() override;

private:
    struct FakeHost& m_host;
};

// Holds one set of grids for the unit work in hand. Each create overwrites them, so a test that
// wants an earlier unit work reads the copies in saved and infoSaved; the grids themselves show
// just the last one.
struct FakeHost : jinan::TenderImportHost {
    QString root;
    // Edition 2 makes the import look in the library tables Bill_2 and csf_2; edition 1 would lead
    // to Bill and csf.
    long billSpec = 2;
    bool failSave = false;
    // Makes carryOtherItems fail with a reason, while the rest of the unit work is still imported.
    bool refuseOtherItems = false;
    // What the import asked for, in order. Tests compare the whole list, so an extra, missing or
    // misplaced call shows up.
    QStringList calls;
    grid::GridModel info, fb, cs;
    QString current;  // the unit work being filled
    std::map<QString, std::pair<grid::GridModel, grid::GridModel>> saved;  // file -> FB, CS
    std::map<QString, QString> infoSaved;  // file -> "client|area" of the information

    QString unitWorkFile(const QString& p, const QString& s, const QString& u) override
    {
        // Gives root/project/single works/unit work.ZQWJ. An empty single-works name leaves no
        // double slash, because the folder part is cleaned before the file name is added.
        return QDir::cleanPath(root + u'/' + p + u'/' + s) + u'/' + u + QStringLiteral(".ZQWJ");
    }
    bool isOpen(const QString&) override { return false; }
    std::unique_ptr<jinan::ImportedUnitWork> create(const QString& p, const QString& s, const QString& u, const QString& id) override
    {
        calls << QStringLiteral("create %1/%2/%3 %4").arg(p, s, u, id);
        // save, called later on the unit work, takes its target file from here.
        current = unitWorkFile(p, s, u);
        QDir().mkpath(QFileInfo(current).absolutePath());
        writeBytes(current, "new unit work");  // the editor's first save
        info = grid::GridModel();
        // Large enough for the rows the import writes, such as row 26 with the specialty.
        info.setCols(8);
        info.setRows(41);
        fb = grid::GridModel();
        fb.setCols(S::Count);
        fb.setRows(3);
        // A leftover row, copied to the measures as well. The import has to clear it, which a test
        // sees by finding row 3 of the saved bills empty.
        fb.setText(1, S::Name, QStringLiteral("旧行"));
        cs = fb;
        return std::make_unique<FakeUnitWork>(*this);
    }
    void refreshTree() override { calls << QStringLiteral("refresh"); }
};

grid::GridModel& FakeUnitWork::info() { return m_host.info; }
// Logs the text of column 2 as it stands at the call, so the value has to be in the grid before
// the refresh is requested.
void FakeUnitWork::refreshInfoRow(int row) { m_host.calls << QStringLiteral("info row %1 %2").arg(row).arg(m_host.info.text(row, 2)); }
// An index other than SubItems gets the measures grid; there are no further sheets here.
grid::GridModel& FakeUnitWork::sheet(int gridIndex) { return gridIndex == EditorGrid::SubItems ? m_host.fb : m_host.cs; }
long FakeUnitWork::billSpec() const { return m_host.billSpec; }
void FakeUnitWork::loadJSCS() { m_host.calls << QStringLiteral("rates"); }
bool FakeUnitWork::carryOtherItems(const jinan::TenderOtherItems& items, QString* error)
{
    // Logged before the refusal is looked at, so an attempt that fails is on record too.
    m_host.calls << QStringLiteral("other items ") + jinan::carriedText(items);
    if (m_host.refuseOtherItems)
        *error = QStringLiteral("没有明细表");
    return !m_host.refuseOtherItems;
}
bool FakeUnitWork::save()
{
    // Leaves before anything is copied or written. The file then still holds the "new unit work"
    // of create, which the import has to clear away.
    if (m_host.failSave)
        return false;
    // The grids are copied because the next create resets them. The file contents change as well,
    // so a test can tell a saved unit work from one that was just created.
    m_host.saved[m_host.current] = {m_host.fb, m_host.cs};
    m_host.infoSaved[m_host.current] = m_host.info.text(InfoRows::Client, InfoColumns::Value) + u'|'
                                       + m_host.info.text(InfoRows::BuildingArea, InfoColumns::Value);
    writeBytes(m_host.current, "saved unit work");
    return true;
}
void FakeUnitWork::close() { m_host.calls << QStringLiteral("close"); }
void FakeUnitWork::discard() { m_host.calls << QStringLiteral("discard"); }

// Adds the price library, a fake host with its own project folder, and a standard project of two
// unit works, 土建 and 安装, that can be exported as tender, bid or control price.
class JinanTenderTest : public JinanFixture {
protected:
    void SetUp() override
    {
        JinanFixture::SetUp();
        // A skip in the base SetUp does not leave this function, so it is checked for here before
        // the library is opened.
        if (IsSkipped())
            return;
        library.open(testdata::refdata(QStringLiteral("SysData/BillMain.mdb")));
        // Imported projects get a folder of their own, away from the exports and the received
        // packages.
        host.root = at(QStringLiteral("导入的工程"));
    }
    // The import of every unit work the tender lists, into the project of its name.
    jinan::TenderImportRequest importOf(const jinan::TenderSource& tender, const jinan::TenderListing& listing)
    {
        // The project's client and area and the two question callbacks stay unset; a test that
        // needs them fills them in on the returned request.
        jinan::TenderImportRequest request;
        request.tender = &tender;
        request.projectName = listing.projectName;
        request.unitWorks = listing.unitWorks;
        request.library = &library;
        return request;
    }
    // The project 办公楼 / 主楼 / {土建, 安装} of the given sheets, exported as `kind`.
    jinan::ExportResult exportWith(jinan::ExportKind kind, const std::vector<Cells>& fb, const std::vector<Cells>& cs,
                                   const QString& project = QStringLiteral("办公楼"))
    {
        // Just 土建 takes the caller's rows. 安装 has one fixed bill, so differences made in one unit
        // work can be told from the other.
        UnitWork a = jinanUnitWork(QStringLiteral("土建"));
        a.fb = fb;
        a.cs = cs;
        UnitWork b = jinanUnitWork(QStringLiteral("安装"));
        b.fb = {bill("030411001001", "配管", "12")};
        grid::GridModel tree = makeTree(project, {{QStringLiteral("主楼"), {a, b}}});
        // 安装 gets an identifier value of its own, GC-2. 土建 gets none here, and the import then
        // hands its joined name 主楼土建 to create.
        setJinanValues(tree, QStringLiteral("安装"), {QString(), QString(), QStringLiteral("GC-2")});
        const jinan::ExportResult r = exportProject(tree, kind);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r;
    }
    const std::vector<Cells> fb = {bill("010101001001", "平整场地", "10"), bill("010101002001", "挖一般土方", "80.5")};
    const std::vector<Cells> cs = {measure("011701001001", "综合脚手架", "m2", "1200"), measure("011707002001", "夜间施工费", "项", "1")};

    // A tender package of the project, moved out of the export's way as the bidder receives it.
    jinan::TenderSource tenderPackage()
    {
        const jinan::ExportResult t = exportWith(jinan::ExportKind::Tender, fb, cs);
        const QString received = at(QStringLiteral("收到/办公楼.招标清单"));
        QDir().mkpath(at(QStringLiteral("收到")));
        // QFile::copy does not overwrite, so a package left by an earlier call has to go first.
        // The folder is made beforehand because copy does not create it either.
        QFile::remove(received);
        EXPECT_TRUE(QFile::copy(t.packagePath, received));
        jinan::TenderSource source;
        QString error;
        EXPECT_TRUE(source.open(received, &error)) << error.toStdString();
        return source;
    }
    jinan::CheckResult check(const jinan::TenderSource& tender, const jinan::ExportResult& bid, bool copy = false)
    {
        jinan::TenderListing listing;
        QString error;
        EXPECT_TRUE(jinan::LoadZBGC(tender.singleItemPath(), &listing, &error)) << error.toStdString();
        jinan::CheckInput in;
        in.unitWorks = listing.unitWorks;
        in.tender = &tender;
        in.exportSingle = bid.singleItemPath;
        in.exportFolder = bid.folder;
        // Taken from the kind of the export, so the same helper checks a bid (.投标) and a control
        // price (.标底).
        in.unitWorkExtension = jinan::namesOf(bid.kind).unitWork;
        in.copyProvisional = copy;
        return jinan::CheckZBQD(in);
    }
    // Changes the export's unit-work database 主楼<name><ext> with a statement.
    void alterBid(const jinan::ExportResult& bid, const QString& name, const QString& sql)
    {
        // For 土建 in a bid this is 主楼土建.投标 in the export folder: the single works, the unit work
        // and the kind's extension, joined without separators.
        const QString path = QDir(bid.folder).filePath(QStringLiteral("主楼") + name + jinan::namesOf(bid.kind).unitWork);
        db::ExchangeDb x = db::ExchangeDb::openAccess(path);
        x.connection().executeScript(sql);
        // Written back over the same path, where the check will open it.
        x.saveAs(path);
    }

    db::Connection library;
    FakeHost host;
};

TEST(JinanTenderRules, ProposalsSpecialtiesNamesAndBaseNames)
{
    const struct {
        const char* name;
        const char* proposed;
    } proposals[] = {{"主楼土建", "建筑"}, {"主楼建筑装饰", "建筑"}, {"主楼装饰", "装饰"}, {"主楼给排水", "安装"}, {"市政道路", "安装"}};
    // When a name has several hints, 建筑 wins over 装饰: 主楼建筑装饰 gives 建筑. A name without a building
    // or decoration hint, such as 市政道路, falls to 安装.
    for (const auto& p : proposals)
        EXPECT_EQ(jinan::proposedSpecialty(QString::fromUtf8(p.name)), QString::fromUtf8(p.proposed)) << p.name;
    const struct {
        const char* text;
        int number;
    } numbers[] = {{"建筑", 1}, {"装饰", 2}, {"安装", 3}, {"市政", 4}, {"园林", 5}, {"水利", 1}, {"", 1}};
    // A text outside the five known specialties, and an empty one, count as number 1.
    for (const auto& n : numbers)
        EXPECT_EQ(jinan::specialtyNumber(QString::fromUtf8(n.text)), n.number) << n.text;
    EXPECT_EQ(jinan::joinedName(QStringLiteral("平整场地"), QString()), QStringLiteral("平整场地"));
    EXPECT_EQ(jinan::joinedName(QStringLiteral("平整场地"), QStringLiteral("1.土壤类别")), QStringLiteral("平整场地\r\n1.土壤类别"));
    // A feature text that brings its own line break does not get a second one, so both spellings
    // give the same name.
    EXPECT_EQ(jinan::joinedName(QStringLiteral("平整场地"), QStringLiteral("\r\n1.土壤类别")), QStringLiteral("平整场地\r\n1.土壤类别"));
    EXPECT_EQ(jinan::packageBaseName(QStringLiteral("/a/b/办公楼.招标清单")), QStringLiteral("办公楼"));
    // The name is cut at the first place the extension occurs, not the last, so a base name that
    // contains it comes out short: 办.招标清单楼 gives 办.
    EXPECT_EQ(jinan::packageBaseName(QStringLiteral("/a/办.招标清单楼.招标清单")), QStringLiteral("办"));
}

// The rows of the sheets, linked to the library of the unit work's own edition.
TEST_F(JinanTenderTest, RowsLinkedToTheLibraryOfTheEdition)
{
    // The first bill's twelve-digit code is linked through its first nine digits, 010101001. The
    // second code begins with ZZ and has no match in the library.
    const QList<jinan::TenderRow> bills = {{QStringLiteral("010101001001"), QStringLiteral("平整场地\r\n1.土壤类别"), QStringLiteral("m2"), 100},
                                           {QStringLiteral("ZZ0101001001"), QStringLiteral("补充项目"), QStringLiteral("项"), 1.5}};
    const QList<jinan::TenderRow> measures = {{QStringLiteral("011707002001"), QStringLiteral("夜间施工费"), QStringLiteral("项"), 1}};
    struct Case {
        long spec;
        const char* billTable;
        const char* measureTable;
        bool measureFound;
    };
    // The measure 011707002001 is present in csf_2 but not in csf, so the same row is linked under
    // edition 2 and stays unlinked under edition 1.
    for (const Case& c : {Case{2, "Bill_2", "csf_2", true}, Case{1, "Bill", "csf", false}}) {
        jinan::LibraryLookup lookup(library, c.spec);
        EXPECT_EQ(lookup.billTable(), QLatin1String(c.billTable));
        EXPECT_EQ(lookup.measureTable(), QLatin1String(c.measureTable));
        grid::GridModel sheet;
        sheet.setCols(S::Count);
        sheet.setRows(5);
        sheet.setFixedRows(1);
        // A stale value in a row the import will fill. It must be replaced by the second bill's
        // 1.5.
        sheet.setText(2, S::Quantity, QStringLiteral("旧"));
        jinan::writeTenderRows(sheet, bills, false, lookup);
        // One header row, two bills and 29 spare rows make 32, which is the number of records +
        // 30.
        EXPECT_EQ(sheet.rows(), 1 + 2 + 29);
        EXPECT_EQ(sheet.text(1, S::Name), QStringLiteral("平整场地\r\n1.土壤类别"));
        EXPECT_EQ(sheet.text(1, S::BaseQuantity), QStringLiteral("100"));
        EXPECT_EQ(sheet.text(2, S::Quantity), QStringLiteral("1.5"));
        EXPECT_EQ(sheet.text(2, S::AuxText), QStringLiteral("项"));
        EXPECT_EQ(sheet.text(1, S::RowKind), QStringLiteral("0"));
        EXPECT_EQ(sheet.text(1, S::Level), QStringLiteral("0"));
        // The expected ID is read from the table of the edition under test, so the check does not
        // depend on how the two tables number their items.
        const QString id = library.query(QStringLiteral("SELECT ID FROM %1 WHERE Code='010101001'").arg(QLatin1String(c.billTable))).text(0);
        EXPECT_EQ(sheet.text(1, S::RecordId), id) << c.billTable;
        EXPECT_EQ(sheet.text(2, S::RecordId), QString());  // no library item: the row stays unlinked
        EXPECT_TRUE(sheet.cellBold(2, S::Count - 1));
        // Row 20 is one of the spare rows. They are set up as nodes too, though they hold no text.
        EXPECT_TRUE(sheet.isNode(20));
        EXPECT_EQ(sheet.text(3, S::Name), QString());

        // Written over the bills on the same sheet, so the row read next also shows that the
        // earlier content was replaced. The flag says that these are measures and are to be looked
        // up in the measure table.
        jinan::writeTenderRows(sheet, measures, true, lookup);
        if (c.measureFound) {
            EXPECT_EQ(sheet.text(1, S::RecordId), QStringLiteral("1"));
            EXPECT_EQ(sheet.rowData(1).toInt(), 1);
            EXPECT_EQ(sheet.text(1, S::MainMaterialPrice), QStringLiteral("100"));  // the item's type
            EXPECT_EQ(sheet.text(1, S::RowSystem), QStringLiteral("1"));
        } else {
            EXPECT_EQ(sheet.text(1, S::RecordId), QString()) << "the older table has no such code";
        }
    }

    // Rows written while the library is inside a transaction of its own leave that one open.
    jinan::LibraryLookup lookup(library, 2);
    db::Transaction outer(library);
    grid::GridModel sheet;
    sheet.setCols(S::Count);
    sheet.setRows(2);
    sheet.setFixedRows(1);
    jinan::writeTenderRows(sheet, bills, false, lookup);
    EXPECT_FALSE(sheet.text(1, S::RecordId).isEmpty());
    // One level is the outer transaction alone. Zero would mean the writing had ended the caller's
    // transaction, two that it had left one of its own open.
    EXPECT_EQ(library.transactionLevel(), 1);
}

TEST_F(JinanTenderTest, ReadingTenderFiles)
{
    const jinan::TenderSource tender = tenderPackage();
    jinan::TenderListing listing;
    QString error;
    ASSERT_TRUE(jinan::LoadZBGC(tender.singleItemPath(), &listing, &error)) << error.toStdString();
    EXPECT_EQ(listing.projectName, QStringLiteral("办公楼"));
    ASSERT_EQ(listing.unitWorks.size(), 2);
    EXPECT_EQ(listing.unitWorks[0].mc, QStringLiteral("主楼土建"));
    EXPECT_EQ(listing.unitWorks[0].specialty, QStringLiteral("建筑"));
    // The identifier set in the export's tree comes back through the package.
    EXPECT_EQ(listing.unitWorks[1].gcxxz, QStringLiteral("GC-2"));
    EXPECT_EQ(listing.unitWorks[1].specialty, QStringLiteral("安装"));
    EXPECT_FALSE(tender.unitWorkPath(QStringLiteral("主楼土建")).isEmpty());

    // The single-item database chosen directly is read where it lies.
    jinan::TenderSource direct;
    // Opens the file that the export left in its own folder; tenderPackage copied just the package
    // from there.
    ASSERT_TRUE(direct.open(at(QStringLiteral("济南接口/办公楼/办公楼.单项招标")), &error));
    EXPECT_EQ(direct.folder(), at(QStringLiteral("济南接口/办公楼")));

    // Refused, each with a message naming the file.
    QFile::copy(at(QStringLiteral("收到/办公楼.招标清单")), at(QStringLiteral("收到/改名.招标清单")));
    // Three ways to fail: a renamed package whose members still carry the old name 办公楼, a file
    // that is not a zip, and a file that does not exist.
    writeBytes(at(QStringLiteral("收到/坏.招标清单")), "not a zip at all");
    for (const char* name : {"改名.招标清单", "坏.招标清单", "无.招标清单"}) {
        jinan::TenderSource s;
        QString why;
        EXPECT_FALSE(s.open(at(QStringLiteral("收到/") + QString::fromUtf8(name)), &why)) << name;
        // The first character of the chosen name is enough to show that the message speaks of that
        // file, since the three names begin differently.
        EXPECT_TRUE(why.contains(QString::fromUtf8(name).left(1))) << why.toStdString();
        EXPECT_FALSE(s.isOpen());
    }
    writeBytes(at(QStringLiteral("收到/假.单项招标")), "no database");
    jinan::TenderSource fake;
    // Opening a single-item file directly does not look inside it, so this succeeds. The bad
    // content comes to light when LoadZBGC reads it.
    ASSERT_TRUE(fake.open(at(QStringLiteral("收到/假.单项招标")), &error));
    EXPECT_FALSE(jinan::LoadZBGC(fake.singleItemPath(), &listing, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("假.单项招标"))) << error.toStdString();
}

TEST_F(JinanTenderTest, ImportAsksRemovesAndReports)
{
    const jinan::TenderSource tender = tenderPackage();
    jinan::TenderListing listing;
    QString error;
    ASSERT_TRUE(jinan::LoadZBGC(tender.singleItemPath(), &listing, &error));
    // The file proposed 安装. The changed choice has to reach the information sheet, which the log
    // shows as "info row 26 装饰", with the number 2 in the next column.
    listing.unitWorks[1].specialty = QStringLiteral("装饰");
    jinan::TenderImportRequest request = importOf(tender, listing);
    QStringList asked;
    bool answer = false;
    // The lambda refers to answer and does not copy it, so the same request can answer No in one
    // import and Yes in the next.
    request.ask = [&](const QString& q) {
        asked << q;
        return answer;
    };

    jinan::TenderImportResult r = jinan::ImportJNZB(request, host);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Each unit work is finished, rates and close included, before the next is created, and the
    // tree is refreshed once at the end. 土建 has no info row line, as its proposed 建筑 was left
    // alone.
    EXPECT_EQ(host.calls, (QStringList{"create 办公楼/主楼/土建 主楼土建", "rates", "close", "create 办公楼/主楼/安装 GC-2",
                                       "info row 26 装饰", "rates", "close", "refresh"}));
    const QString file = host.unitWorkFile(QStringLiteral("办公楼"), QStringLiteral("主楼"), QStringLiteral("土建"));
    const grid::GridModel& fbSaved = host.saved[file].first;
    EXPECT_EQ(fbSaved.text(1, S::Code), QStringLiteral("010101001001"));
    EXPECT_EQ(fbSaved.text(2, S::Quantity), modFuction::FormatNumber(80.5, modFuction::QuantityFormat));
    EXPECT_EQ(fbSaved.text(3, S::Name), QString());  // the old rows are gone
    EXPECT_EQ(host.saved[file].second.text(2, S::Code), QStringLiteral("011707002001"));
    EXPECT_EQ(host.info.text(26, 3), QStringLiteral("2"));

    // Files that exist: asked; "No" skips and keeps them.
    host.calls.clear();
    r = jinan::ImportJNZB(request, host);
    ASSERT_TRUE(r.ok);
    // Two questions in all, one for each file of this second import. The first import found no
    // files and asked nothing.
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("土建.ZQWJ")));
    EXPECT_EQ(host.calls, QStringList{"refresh"});
    EXPECT_EQ(r.skipped.size(), 2);

    // "Yes" replaces; a unit work that fails part-way is closed, removed, and the old file is back.
    answer = true;
    host.calls.clear();
    // The answer Yes moves the old file out of the way, create puts a new one in its place, and
    // then the save fails. That is the state the import has to undo.
    host.failSave = true;
    r = jinan::ImportJNZB(request, host);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("主楼/土建"))) << r.error.toStdString();
    // The run ends at the first failure: 安装 is not created. The tree is still refreshed, and the
    // failed unit work is discarded and not closed.
    EXPECT_EQ(host.calls, (QStringList{"create 办公楼/主楼/土建 主楼土建", "rates", "discard", "refresh"}));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // This is what the first import saved. The text "new unit work" here would mean that the
    // half-made file had stayed.
    EXPECT_EQ(f.readAll(), QByteArray("saved unit work"));
    // Two files are 土建.ZQWJ and 安装.ZQWJ. Hidden files are counted as well, so a set-aside copy
    // that was left behind would show.
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // A failed first creation leaves no file at all.
    host.failSave = true;
    // Under a new project name there is no old file to put back, so undoing the failure means
    // leaving nothing.
    request.projectName = QStringLiteral("新项目");
    r = jinan::ImportJNZB(request, host);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(QFileInfo::exists(host.unitWorkFile(QStringLiteral("新项目"), QStringLiteral("主楼"), QStringLiteral("土建"))));
}

// The tender's names become folders and files: a project, single works or unit work named with
// ".." or a slash is refused (the project) or passed over with why (a unit work), and nothing is
// made or moved aside outside the projects' folder.
TEST_F(JinanTenderTest, NamesThatAreNoFileNamesMakeNothing)
{
    const jinan::TenderSource tender = tenderPackage();
    jinan::TenderListing listing;
    QString error;
    ASSERT_TRUE(jinan::LoadZBGC(tender.singleItemPath(), &listing, &error));
    ASSERT_GE(listing.unitWorks.size(), 2u);
    // A file where the unit work would land outside: it must stay untouched.
    const QString outside = QDir::cleanPath(host.root + QStringLiteral("/../外面.ZQWJ"));
    // The unit work name used below leads exactly here: root/办公楼/../../外面.ZQWJ is root/../外面.ZQWJ.
    writeBytes(outside, "someone else's file");
    bool asked = false;

    jinan::TenderImportRequest request = importOf(tender, listing);
    // Notes that a question came up and answers Yes to it, so a bad name that got as far as the
    // question would go on to replace the outside file and fail the check at the end.
    request.ask = [&](const QString&) { return asked = true; };
    request.projectName = QStringLiteral("../项目");
    jinan::TenderImportResult r = jinan::ImportJNZB(request, host);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral(".."))) << r.error.toStdString();
    // A refused project name stops the import before the host is called at all, the refresh
    // included.
    EXPECT_TRUE(host.calls.isEmpty()) << host.calls.join(u'|').toStdString();

    // With no single works, the unit work's own name holds the way out of the folder. The second
    // one has a slash in its single works, which would quietly add a folder level.
    listing.unitWorks[0].sslh = QString();
    listing.unitWorks[0].dwmc = QStringLiteral("../../外面");
    listing.unitWorks[1].sslh = QStringLiteral("主楼/地下");
    request = importOf(tender, listing);
    request.ask = [&](const QString&) { return asked = true; };
    r = jinan::ImportJNZB(request, host);
    // Passing over unit works is not a failure: the result is ok, the reasons are in skipped, and
    // the tree is refreshed although nothing was made.
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.skipped.size(), 2) << r.skipped.join(u'|').toStdString();
    EXPECT_TRUE(r.skipped[0].contains(QStringLiteral("../../外面"))) << r.skipped[0].toStdString();
    EXPECT_TRUE(r.skipped[1].contains(QStringLiteral("主楼/地下"))) << r.skipped[1].toStdString();
    EXPECT_FALSE(asked);
    EXPECT_EQ(host.calls, QStringList{"refresh"});
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("someone else's file"));
}

// The owner's provisional sums and specialist-work estimates go into the bid's other items: the
// detail lines where the tender lists them (土建), else its summary line (安装); a unit work without
// them gets nothing; what was carried, and what could not be, is told.
TEST_F(JinanTenderTest, ImportCarriesTheOwnersProvisionalSumsAndSpecialistWorks)
{
    namespace Q = measures::OtherItemsColumns;
    // With the quantity at 1, unit price and amount are equal and can share one argument.
    const auto qtRow = [](const char* number, const char* name, const char* amount) {
        return Cells{{Q::Number, QString::fromUtf8(number)}, {Q::Name, QString::fromUtf8(name)}, {Q::Unit, QStringLiteral("项")},
                     {Q::Quantity, QStringLiteral("1")}, {Q::UnitPrice, QString::fromUtf8(amount)}, {Q::Amount, QString::fromUtf8(amount)}};
    };
    UnitWork a = jinanUnitWork(QStringLiteral("土建"));
    a.fb = fb;
    a.qt = {qtRow("1", "暂列金额", "3964.22"), qtRow("2", "特殊项目费用", "10000.00"), qtRow("3", "计日工", "0"),
            qtRow("4", "总承包服务费", "0")};
    // The two QT_1 lines add up to the summary line above: 3000.00 + 964.22 = 3964.22. The import
    // should carry the two lines, not the one sum.
    a.pages = {ExtraPage{QStringLiteral("QT_1"), 8,
                         {{{1, QStringLiteral("暂列金额")}, {2, QStringLiteral("项")}, {5, QStringLiteral("3000.00")}, {6, QStringLiteral("设计变更")}},
                          {{1, QStringLiteral("材料价差")}, {2, QStringLiteral("项")}, {5, QStringLiteral("964.22")}}},
                         {},
                         1},
               ExtraPage{QStringLiteral("QT_3"), 8,
                         {{{1, QStringLiteral("幕墙工程")}, {2, QStringLiteral("玻璃幕墙")}, {5, QStringLiteral("10000.00")}}},
                         {},
                         1}};
    UnitWork b = jinanUnitWork(QStringLiteral("安装"));
    b.fb = {bill("030411001001", "配管", "12")};
    // A summary line without a detail page. The import has to make its one provisional line from
    // this row.
    b.qt = {qtRow("1", "暂列金额", "500.00")};
    UnitWork c = jinanUnitWork(QStringLiteral("装饰"));
    c.fb = {bill("011102003001", "块料楼地面", "10")};
    grid::GridModel tree = makeTree(QStringLiteral("办公楼"), {{QStringLiteral("主楼"), {a, b, c}}});
    const jinan::ExportResult t = exportProject(tree, jinan::ExportKind::Tender);
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    jinan::TenderSource tender;
    QString error;
    ASSERT_TRUE(tender.open(t.packagePath, &error)) << error.toStdString();

    // What the tender's databases give.
    const struct {
        // The amounts are numbers by this point, so 3000.00 is written as 3000 and 10000.00 as
        // 10000.
        const char* mc;
        QStringList provisional, specialist;  // "name|second|amount|remark"
    } expected[] = {
        {"主楼土建", {"暂列金额|项|3000|设计变更", "材料价差|项|964.22|"}, {"幕墙工程|玻璃幕墙|10000|"}},
        {"主楼安装", {"暂列金额|项|500|"}, {}},
        {"主楼装饰", {}, {}},
    };
    // Flattens a line to one text, in the order given at the expected table, so that whole lists
    // can be compared.
    const auto lines = [](const QList<measures::CarriedDetailLine>& list) {
        QStringList out;
        for (const auto& l : list)
            out << QStringList{l.name, l.second, QString::number(l.amount), l.remark}.join(u'|');
        return out;
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.mc);
        const QString database = tender.unitWorkPath(QString::fromUtf8(e.mc));
        ASSERT_FALSE(database.isEmpty());
        db::ExchangeDb opened = db::ExchangeDb::openAccess(database);
        const jinan::TenderOtherItems items = jinan::tenderOtherItems(opened.connection());
        EXPECT_EQ(lines(items.provisional), e.provisional);
        EXPECT_EQ(lines(items.specialist), e.specialist);
    }

    jinan::TenderListing listing;
    ASSERT_TRUE(jinan::LoadZBGC(tender.singleItemPath(), &listing, &error));
    host.refuseOtherItems = false;
    jinan::TenderImportResult r = jinan::ImportJNZB(importOf(tender, listing), host);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(host.calls.contains(QStringLiteral("other items 暂列金额 3964.22，专业工程暂估价 10000.00"))) << host.calls.join(u' ').toStdString();
    EXPECT_TRUE(host.calls.contains(QStringLiteral("other items 暂列金额 500.00")));
    // 装饰 has no such items, so the import does not even call carryOtherItems for it. An empty list
    // passed on would make this three.
    EXPECT_EQ(host.calls.filter(QStringLiteral("other items")).size(), 2) << "装饰 has none";
    EXPECT_EQ(r.carried, (QStringList{QStringLiteral("主楼/土建：暂列金额 3964.22，专业工程暂估价 10000.00"),
                                      QStringLiteral("主楼/安装：暂列金额 500.00")}));
    EXPECT_TRUE(jinan::importReport(r).contains(QStringLiteral("主楼/土建：暂列金额 3964.22")));

    // A unit work whose other items cannot take them is named with why.
    host.refuseOtherItems = true;
    jinan::TenderImportRequest again = importOf(tender, listing);
    // The first import has already made files under 办公楼. Another project name gives this run an
    // empty place and avoids the question about replacing them.
    again.projectName = QStringLiteral("另一项目");
    r = jinan::ImportJNZB(again, host);
    // Other items that cannot be taken over do not fail the import. They move from carried to
    // notCarried, with the reason from the unit work in brackets.
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.carried.isEmpty());
    ASSERT_EQ(r.notCarried.size(), 2);
    EXPECT_EQ(r.notCarried[1], QStringLiteral("主楼/安装：暂列金额 500.00（没有明细表）"));
    EXPECT_TRUE(jinan::importReport(r).contains(QStringLiteral("没能带入")));
}

// The tender's own project is there already (the tender was made here): the user chooses to
// import into it, into a new project of a free name, or not at all.
TEST_F(JinanTenderTest, ImportOffersANewProjectWhenTheTendersIsThere)
{
    const jinan::TenderSource tender = tenderPackage();
    jinan::TenderListing listing;
    QString error;
    ASSERT_TRUE(jinan::LoadZBGC(tender.singleItemPath(), &listing, &error));
    jinan::TenderImportRequest request = importOf(tender, listing);
    // Answers No for a file that exists, so importing into the existing project skips both unit
    // works.
    request.ask = [](const QString&) { return false; };
    QStringList offered;
    jinan::ProjectChoice choice = jinan::ProjectChoice::Cancel;
    // Logs the offer as "existing>fresh". The choice is read at the time of the call, so the test
    // can change it between imports.
    request.chooseProject = [&](const QString& existing, const QString& fresh) {
        offered << existing + u'>' + fresh;
        return choice;
    };

    // No such project yet: nothing is asked.
    jinan::TenderImportResult r = jinan::ImportJNZB(request, host);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_EQ(r.projectName, QStringLiteral("办公楼"));

    // There now: cancelled, nothing is made and nothing refreshed.
    host.calls.clear();
    r = jinan::ImportJNZB(request, host);
    // Cancelling is its own outcome: neither ok nor an error text, so a caller has to look at
    // cancelled before it reports a failure.
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(offered, QStringList{QStringLiteral("办公楼>办公楼(2)")});
    EXPECT_TRUE(host.calls.isEmpty());

    // A new project: the unit works go there, the tender's project keeps its own.
    choice = jinan::ProjectChoice::Fresh;
    r = jinan::ImportJNZB(request, host);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The name used is reported back, because it can differ from the one in the request, which
    // still says 办公楼.
    EXPECT_EQ(r.projectName, QStringLiteral("办公楼(2)"));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("create 办公楼(2)/主楼/土建 主楼土建")));
    EXPECT_TRUE(r.skipped.isEmpty());
    // The next offer is the next free name; into the existing one asks about each file there.
    offered.clear();
    choice = jinan::ProjectChoice::Existing;
    host.calls.clear();
    r = jinan::ImportJNZB(request, host);
    ASSERT_TRUE(r.ok);
    // 办公楼 and 办公楼(2) both exist by now, so the next free name is 办公楼(3).
    EXPECT_EQ(offered, QStringList{QStringLiteral("办公楼>办公楼(3)")});
    // The existing project was chosen, both files are there and ask says No, so both are skipped
    // and the refresh is the one call left.
    EXPECT_EQ(r.skipped.size(), 2);
    EXPECT_EQ(host.calls, QStringList{"refresh"});
    EXPECT_TRUE(jinan::projectChoiceQuestion(QStringLiteral("办公楼"), QStringLiteral("办公楼(2)")).contains(QStringLiteral("办公楼(2)")));
}

// Each sheet gets all its records + 30 rows (a record without a code counts), the bills are
// numbered, quantities show in the sheets' format, and the unit works take the tender's 建设单位
// and 建筑面积: their own database's, else the project's (an area stated as 建设规模).
TEST_F(JinanTenderTest, ImportSizesNumbersAndFillsTheInformation)
{
    const QString savedFormat = modFuction::QuantityFormat;
    // Two decimals for this test, so 10 shows as 10.00 and 0.125 as 0.13.
    modFuction::SetNumberFormat(2);
    const jinan::TenderSource tender = tenderPackage();
    const auto alter = [](const QString& path, const QString& sql) {
        db::ExchangeDb x = db::ExchangeDb::openAccess(path);
        x.connection().executeScript(sql);
        x.saveAs(path);
    };
    // 土建: 2 bills of the export and 3 more (one a heading without code), 2 measures and one
    // without code; its own client and area.
    alter(tender.unitWorkPath(QStringLiteral("主楼土建")),
          QStringLiteral("INSERT INTO qdxm (Xh, Qdbm, mc, dw, sl) VALUES (3, '', '砌筑工程', '', 0);"
                         "INSERT INTO qdxm (Xh, Qdbm, mc, dw, sl) VALUES (4, '010401001001', '砖基础', 'm3', 1200);"
                         "INSERT INTO qdxm (Xh, Qdbm, mc, dw, sl) VALUES (5, '010401003001', '实心砖墙', 'm3', 0.125);"
                         "INSERT INTO csxm (Xh, mc, csbm, dw, sl) VALUES (3, '其他措施', '', '', 0);"
                         "UPDATE gcxx SET gcxxz='甲建设' WHERE gcxxbh='JSDW';"
                         "INSERT INTO gcxx (gcxxbh, gcxxz) VALUES ('JZMJ', '860.5');"));
    // The project gets a client other than that of 土建, so a value from the wrong level would show.
    // Its area is given within a text, with a label, a thousands comma and a unit, and has to come
    // out as 12000.
    alter(tender.singleItemPath(), QStringLiteral("UPDATE dxgcxx SET gcxxz='乙建设' WHERE gcxxbh='JSDW';"
                                                  "UPDATE dxgcxx SET gcxxz='建筑面积：12,000平方米' WHERE gcxxbh='JSGC';"));
    jinan::TenderListing listing;
    QString error;
    ASSERT_TRUE(jinan::LoadZBGC(tender.singleItemPath(), &listing, &error)) << error.toStdString();
    EXPECT_EQ(listing.project.client, QStringLiteral("乙建设"));
    EXPECT_EQ(listing.project.area, QStringLiteral("12000"));
    jinan::TenderImportRequest request;
    request.tender = &tender;
    request.projectName = listing.projectName;
    // Passed on for unit works whose own database states no client or area; without it 安装 would
    // have nothing to fall back on.
    request.project = listing.project;
    request.unitWorks = listing.unitWorks;
    request.library = &library;
    const jinan::TenderImportResult r = jinan::ImportJNZB(request, host);
    ASSERT_TRUE(r.ok) << r.error.toStdString();

    const auto& [fbSaved, csSaved] = host.saved[host.unitWorkFile(QStringLiteral("办公楼"), QStringLiteral("主楼"), QStringLiteral("土建"))];
    // Five records + 30: one header row, five rows for the records and 29 spare ones.
    EXPECT_EQ(fbSaved.rows(), 5 + 30);
    EXPECT_EQ(csSaved.rows(), 3 + 30);
    QStringList numbered;
    // The heading without a code adds to the size of the sheet but is not written as a row. The
    // four coded bills move up and are numbered 1 to 4 without a gap, and row 5 stays blank, which
    // gives the text of three spaces.
    for (int row = 1; row <= 5; ++row)
        numbered << fbSaved.text(row, S::Sequence) + u' ' + fbSaved.text(row, S::Code) + u' ' + fbSaved.text(row, S::Quantity) + u' '
                        + fbSaved.text(row, S::BaseQuantity);
    EXPECT_EQ(numbered, (QStringList{"1 010101001001 10.00 10.00", "2 010101002001 80.50 80.50", "3 010401001001 1200.00 1200.00",
                                     "4 010401003001 0.13 0.13", "   "}));
    EXPECT_EQ(csSaved.text(1, S::Sequence), QStringLiteral("1"));
    EXPECT_EQ(csSaved.text(1, S::Quantity), QStringLiteral("1200.00"));
    // The last unit work imported is 安装: the project's client and area.
    EXPECT_EQ(host.info.text(InfoRows::Client, InfoColumns::Value), QStringLiteral("乙建设"));
    EXPECT_EQ(host.info.text(InfoRows::BuildingArea, InfoColumns::Value), QStringLiteral("12000"));
    // The values of 土建 were kept at its save, since the grid of the host was reset for 安装. They
    // come from its own database and win over the project's.
    EXPECT_EQ(host.infoSaved[host.unitWorkFile(QStringLiteral("办公楼"), QStringLiteral("主楼"), QStringLiteral("土建"))],
              QStringLiteral("甲建设|860.5"));
    modFuction::QuantityFormat = savedFormat;

    const struct {
        const char* text;
        const char* area;
    } areas[] = {{"12000", "12000"}, {"1,200.5㎡", "1200.5"}, {"800 m2", "800"}, {"建筑面积800平米", "800"},
                 {"三栋住宅楼", ""},  {"3栋", ""},            {"", ""},         {"约800平方米", ""}};
    // A number counts when it starts the text or follows 建筑面积; commas are dropped and area units
    // accepted. "3栋" counts buildings and "约800平方米" starts with another word, so both give
    // nothing.
    for (const auto& a : areas)
        EXPECT_EQ(jinan::areaOf(QString::fromUtf8(a.text)), QString::fromUtf8(a.area)) << a.text;
}

// Road test of 导入招标文件 to its end: the unit works are made, the completion tip shows for its
// second, and a success needs no box to be closed.
TEST_F(JinanTenderTest, RoadImportEndsWithItsCompletionTip)
{
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    editor::Environment env;
    // The window takes no library from the test directly; it is offered the fixture's through the
    // environment.
    env.mainConnection = [this] { return &library; };
    editor::setEnvironment(env);
    // Resets the environment in a destructor, so it also happens when an assertion leaves the test
    // early. Otherwise the stored lambda would go on pointing at a fixture that no longer exists.
    struct Restore {
        ~Restore() { editor::setEnvironment({}); }
    } restore;
    tenderPackage();  // 收到/办公楼.招标清单
    frmPBQD_JNGetZB d;
    d.setHost(&host);
    QString tipAtWait;
    // Replaces the real wait, so the test does not lose that second, and reads the tip at the one
    // moment it can be seen: once the import is over the progress window is hidden again.
    d.setWait([&](int) { tipAtWait = ui::frmProcess::instance().isVisible() ? ui::frmProcess::instance().tip() : QString(); });
    d.show();
    // The answer has to be queued before the click, since the file dialog is asked for while the
    // click is being handled.
    files.queueAnswer(at(QStringLiteral("收到/办公楼.招标清单")));
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdLoad")), Qt::LeftButton);
    // The header row and the two unit works of the tender.
    ASSERT_EQ(d.vsfGc().rows(), 3);
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdGet")), Qt::LeftButton);
    EXPECT_EQ(tipAtWait, QStringLiteral("数据转换完成！"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // Both unit works reached their save, so the tip stands for work that was done.
    EXPECT_EQ(host.saved.size(), 2u);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(ui::frmProcess::instance().isVisible());

    // Nothing listed: the tip alone.
    boxes.clear();
    // A second window that never loaded a tender: Get must then simply close it, with no box.
    frmPBQD_JNGetZB empty;
    empty.setHost(&host);
    empty.setWait([](int) {});
    empty.show();
    QTest::mouseClick(empty.findChild<QPushButton*>(QStringLiteral("cmdGet")), Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_FALSE(empty.isVisible());
}

// A package whose database cannot be read is told by the package the user chose and the member
// in it, never by the scratch folder it was unpacked into (gone by the time the box is read).
TEST_F(JinanTenderTest, ADamagedDatabaseInAPackageIsNamedByThePackage)
{
    tenderPackage();  // 收到/办公楼.招标清单
    const QString unpacked = at(QStringLiteral("拆开"));
    CGUnzipFiles unzip;
    ASSERT_EQ(unzip.Unzip(at(QStringLiteral("收到/办公楼.招标清单")), unpacked), 0) << unzip.GetLastMessage().toStdString();
    // The package of another name, its single-item database damaged or one unit work's.
    const auto repack = [&](const QString& name, const QString& damaged) {
        const QString folder = at(QStringLiteral("重装/") + name);
        // Files left from an earlier repack of the same name would be zipped along with the new
        // ones.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        for (const QString& f : QDir(unpacked).entryList(QDir::Files)) {
            // 办公楼 has three characters, so mid(3) keeps the rest from the dot on: 办公楼.单项招标 becomes
            // 坏库.单项招标. The renaming matters because a package whose members carry another name is
            // refused before any database is read.
            const QString target = f.startsWith(QStringLiteral("办公楼.")) ? name + f.mid(3) : f;
            QFile::copy(unpacked + u'/' + f, folder + u'/' + target);
        }
        // Written after the copying, so it replaces the good member of that name.
        writeBytes(folder + u'/' + damaged, "not a database");
        CGZipFiles zip;
        // The member names are Chinese, so the zip is told to store them in code page 936.
        zip.setNamesInCodePage936(true);
        zip.setZipFileName(at(QStringLiteral("收到/") + name + QStringLiteral(".招标清单")));
        zip.AddFile(folder + QStringLiteral("/*.*"));
        EXPECT_EQ(zip.MakeZipFile(), 0) << zip.GetLastMessage().toStdString();
        return zip.ZipFileName();
    };
    // Looks for the package path, 中的 and the member's name in a row, and for no trace of the
    // scratch folder's prefix.
    const auto saysPackage = [](const QString& text, const QString& package, const QString& member) {
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(package) + QStringLiteral("中的") + member)) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("mofan-ebid-"))) << text.toStdString();
    };

    // The single-item database, as the import window tells it.
    const QString badSingle = repack(QStringLiteral("坏库"), QStringLiteral("坏库.单项招标"));
    {
        ui::RecordingResponder boxes;
        ui::RecordingFileDialogResponder files;
        frmPBQD_JNGetZB d;
        d.setHost(&host);
        files.queueAnswer(badSingle);
        d.cmdLoad_Click();
        ASSERT_EQ(boxes.texts().size(), 1);
        saysPackage(boxes.lastText(), badSingle, QStringLiteral("坏库.单项招标"));
        // The header row alone: a package that could not be read lists no unit works.
        EXPECT_EQ(d.vsfGc().rows(), 1);
    }

    // A unit work's database, as the import's list of what it passed over tells it.
    const QString badUnit = repack(QStringLiteral("坏单位"), QStringLiteral("主楼土建.招标"));
    jinan::TenderSource tender;
    QString error;
    // Opening and listing still work, since the single-item database is intact. The damage shows
    // when the import opens the unit work's own database.
    ASSERT_TRUE(tender.open(badUnit, &error)) << error.toStdString();
    jinan::TenderListing listing;
    ASSERT_TRUE(jinan::LoadZBGC(tender.singleItemPath(), &listing, &error)) << error.toStdString();
    const jinan::TenderImportResult r = jinan::ImportJNZB(importOf(tender, listing), host);
    // Just the damaged unit work is passed over; the other one of the package is not in the list.
    ASSERT_EQ(r.skipped.size(), 1) << r.error.toStdString();
    saysPackage(r.skipped.first(), badUnit, QStringLiteral("主楼土建.招标"));
}

TEST_F(JinanTenderTest, CheckOfACleanBidHandsOver)
{
    const jinan::TenderSource tender = tenderPackage();
    // The same rows as the tender's. This export is for the same project 办公楼, which is why the
    // tender is checked from its received copy.
    const jinan::ExportResult bid = exportWith(jinan::ExportKind::Bid, fb, cs);
    const jinan::CheckResult r = check(tender, bid);
    ASSERT_TRUE(r.ran) << r.error.toStdString();
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_FALSE(r.problems);
    // The structure comes first, then for each unit work the bills and the measures, every part
    // with a heading and a closing verdict. With no differences there is nothing between the two.
    EXPECT_EQ(texts(r.lines), (QStringList{"工程结构核查:", "工程结构核查完毕，符合招标清单！", "主楼土建分部分项核查:",
                                           "分部分项核查完毕，符合招标清单！", "主楼土建措施项目核查:", "措施项目核查完毕，符合招标清单！",
                                           "主楼安装分部分项核查:", "分部分项核查完毕，符合招标清单！", "主楼安装措施项目核查:",
                                           "措施项目核查完毕，符合招标清单！"}));
}

TEST_F(JinanTenderTest, CheckLinesOfDifferences)
{
    const jinan::TenderSource tender = tenderPackage();
    const jinan::ExportResult bid = exportWith(jinan::ExportKind::ControlPrice, fb, cs);
    // The tender says 10 and 80.5. A difference of 0.00001 passes and one of 0.00002 is reported,
    // which puts the tolerance between them.
    alterBid(bid, QStringLiteral("土建"),
             QStringLiteral("UPDATE qdxm SET sl=10.00001 WHERE Qdbm='010101001001';"  // within the tolerance
                            "UPDATE qdxm SET sl=80.50002 WHERE Qdbm='010101002001';"
                            "UPDATE csxm SET sl=5 WHERE csbm='011707002001';"        // a lump sum: no quantity test
                            "DELETE FROM csxm WHERE csbm='011701001001';"));
    // Removes the one bill that 安装 has, so the tender's bill finds no counterpart.
    alterBid(bid, QStringLiteral("安装"), QStringLiteral("DELETE FROM qdxm WHERE qdxmid>1;"));
    {
        auto single = openDb(bid.singleItemPath);
        single->connection().execute(QStringLiteral("UPDATE dxgcfhz SET gcxxz='GC-9' WHERE mc='主楼安装'"));
        // A unit work that is in the bid but not in the tender. The expected lines do not mention
        // it: the comparison goes from the tender to the bid.
        single->connection().execute(QStringLiteral("INSERT INTO dxgcfhz (mc) VALUES ('只在投标中')"));
        single->saveAs(bid.singleItemPath);
    }
    // A tender row without its number is reported without one.
    {
        const QString t = tender.unitWorkPath(QStringLiteral("主楼安装"));
        db::ExchangeDb x = db::ExchangeDb::openAccess(t);
        x.connection().execute(QStringLiteral("UPDATE qdxm SET xh=NULL WHERE qdxmid>1"));
        x.saveAs(t);
    }
    const jinan::CheckResult r = check(tender, bid);
    ASSERT_TRUE(r.ran);
    EXPECT_TRUE(r.problems);
    // The last bill line reads 第项 with nothing between, because its number was set to NULL above.
    // The quantity 5 of the lump-sum measure is not reported.
    EXPECT_EQ(texts(r.lines),
              (QStringList{"工程结构核查:", "! 招标清单[主楼安装]中工程信息值为:[GC-2],与投标清单:[GC-9]不符！",
                           "工程结构核查完毕，请按核查信息进行修正！", "主楼土建分部分项核查:",
                           "! 招标清单第2项:010101002001 数量为:[80.5],与投标清单中:[80.50002]不符！",
                           "分部分项核查完毕，请按核查信息进行修正！", "主楼土建措施项目核查:",
                           "! 招标清单第1项:011701001001 在投标清单中未找到对应项！", "措施项目核查完毕，请按核查信息进行修正！",
                           "主楼安装分部分项核查:", "! 招标清单第项:030411001001 在投标清单中未找到对应项！",
                           "分部分项核查完毕，请按核查信息进行修正！", "主楼安装措施项目核查:", "措施项目核查完毕，符合招标清单！"}));

    // A missing unit work of the bid, and a bid without its single-item database.
    QFile::remove(QDir(bid.folder).filePath(QStringLiteral("主楼安装.标底")));
    {
        auto single = openDb(bid.singleItemPath);
        // The unit work is taken out of the list in the single-item database as well as from the
        // folder, so the structure check has something to miss.
        single->connection().execute(QStringLiteral("DELETE FROM dxgcfhz WHERE mc='主楼安装'"));
        single->saveAs(bid.singleItemPath);
    }
    const jinan::CheckResult missing = check(tender, bid);
    EXPECT_TRUE(texts(missing.lines).contains(QStringLiteral("! 投标清单中缺少单位工程:[主楼安装]")));
    // The check ends at the heading of the unit work whose database is gone: no verdict and no
    // measures part follow it.
    EXPECT_EQ(texts(missing.lines).last(), QStringLiteral("主楼安装分部分项核查:"));
    QFile::remove(bid.singleItemPath);
    const jinan::CheckResult none = check(tender, bid);
    // Without the single-item database nothing can be compared, so ran is false. That is a
    // different answer from a check that ran and found problems.
    EXPECT_FALSE(none.ran);
    EXPECT_EQ(none.error, QStringLiteral("项目工程不存在!"));
}

TEST_F(JinanTenderTest, ProvisionalPricesCopiedInOneTransaction)
{
    const jinan::TenderSource tender = tenderPackage();
    {
        const QString t = tender.unitWorkPath(QStringLiteral("主楼土建"));
        db::ExchangeDb x = db::ExchangeDb::openAccess(t);
        // Gives the tender one provisional material with every column filled, so a column lost in
        // copying would show.
        x.connection().execute(QStringLiteral("INSERT INTO Clzgj (xh, clmc, dw, dj, bz) VALUES (1, '钢筋', 't', 4200, '甲定')"));
        x.saveAs(t);
    }
    const jinan::ExportResult bid = exportWith(jinan::ExportKind::Bid, fb, cs);
    // Two rows of the bidder's own, one of them under the same number 1. The copy must replace the
    // table's content, not add to it.
    alterBid(bid, QStringLiteral("土建"), QStringLiteral("INSERT INTO Clzgj (xh, clmc) VALUES (1, '投标人的'), (2, '另一个');"));
    const QString path = QDir(bid.folder).filePath(QStringLiteral("主楼土建.投标"));
    // Opens the file anew at each call, so it reads what was stored on disk after the check.
    const auto clzgj = [&] { return rowsOf(openDb(path)->connection(), QStringLiteral("SELECT xh, clmc, dw, dj, bz FROM Clzgj")); };

    EXPECT_FALSE(check(tender, bid, true).problems);
    EXPECT_EQ(clzgj(), QStringList{QStringLiteral("1|钢筋|t|4200|甲定")});

    // A tender table the copy cannot read: the run stops with a message, the bid keeps its rows.
    alterBid(bid, QStringLiteral("土建"), QStringLiteral("INSERT INTO Clzgj (xh, clmc) VALUES (9, '保留');"));
    {
        const QString t = tender.unitWorkPath(QStringLiteral("主楼土建"));
        db::ExchangeDb x = db::ExchangeDb::openAccess(t);
        // The tender's table comes back without dw, dj and bz, so reading those columns fails in
        // the middle of the copy.
        x.connection().executeScript(QStringLiteral("DROP TABLE Clzgj; CREATE TABLE Clzgj (xh INTEGER, clmc TEXT);"));
        x.saveAs(t);
    }
    const jinan::CheckResult failed = check(tender, bid, true);
    EXPECT_FALSE(failed.error.isEmpty());
    EXPECT_TRUE(failed.error.contains(QStringLiteral("单位工程“主楼/土建”"))) << failed.error.toStdString();
    // The row copied earlier and the one added since are both there. Had the emptying of the table
    // not been undone with the failed copy, neither would be.
    EXPECT_EQ(clzgj(), (QStringList{QStringLiteral("1|钢筋|t|4200|甲定"), QStringLiteral("9|保留|||")}));
}

// The tender's project and identifier values carried into the export.
TEST_F(JinanTenderTest, ValuesCarriedOver)
{
    const jinan::TenderSource tender = tenderPackage();
    {
        auto t = openDb(tender.singleItemPath());
        // The export left these two values empty, as the "原为" part of the expected lines shows, so
        // both count as changes.
        t->connection().executeScript(QStringLiteral("UPDATE dxgcxx SET gcxxz='JN-2024-01' WHERE gcxxbh='XMBH';"
                                                     "UPDATE dxgcxx SET gcxxz='365' WHERE gcxxbh='GQ';"));
        t->saveAs(tender.singleItemPath());
    }
    const jinan::ExportResult bid = exportWith(jinan::ExportKind::ControlPrice, fb, cs, QStringLiteral("办公楼"));
    QList<jinan::CheckLine> changes;
    QString error;
    ASSERT_TRUE(jinan::copyProjectValues(tender.singleItemPath(), bid.singleItemPath, &changes, &error)) << error.toStdString();
    EXPECT_EQ(texts(changes), (QStringList{"项目信息[XMBH]已按招标清单写为“JN-2024-01”（原为“”）", "项目信息[GQ]已按招标清单写为“365”（原为“”）"}));
    auto single = openDb(bid.singleItemPath);
    EXPECT_EQ(valueOf(single->connection(), QStringLiteral("dxgcxx"), QStringLiteral("GQ")), QStringLiteral("365"));
    changes.clear();
    ASSERT_TRUE(jinan::copyProjectValues(tender.singleItemPath(), bid.singleItemPath, &changes, &error));
    // Running it again finds the values equal already, so it reports nothing. A change line stands
    // for a value that really differed.
    EXPECT_TRUE(changes.isEmpty());

    // The identifier values, joined by mc: dxgcfhz and the unit work's GCID.
    QList<jinan::TenderUnitWork> unitWorks = {{QStringLiteral("主楼土建"), {}, {}, QStringLiteral("JNID-1"), {}},
                                              {QStringLiteral("主楼安装"), {}, {}, QStringLiteral("GC-2"), {}}};
    const jinan::GcxxImport imported = jinan::ImportGcxxValue(unitWorks, bid.singleItemPath, bid.folder, QStringLiteral(".标底"));
    ASSERT_TRUE(imported.ok) << imported.error.toStdString();
    // One value is enough for this: JNID-1 is new for 主楼土建, while 主楼安装 has GC-2 already.
    EXPECT_TRUE(imported.changed);
    single = openDb(bid.singleItemPath);
    EXPECT_EQ(rowsOf(single->connection(), QStringLiteral("SELECT mc, gcxxz FROM dxgcfhz ORDER BY xh")),
              (QStringList{"主楼土建|JNID-1", "主楼安装|GC-2"}));
    // The identifier is kept twice, in the list of the single-item database and as GCID in the
    // unit work's own one. Both have to be written, or the two would disagree.
    auto unit = openDb(QDir(bid.folder).filePath(QStringLiteral("主楼土建.标底")));
    EXPECT_EQ(valueOf(unit->connection(), QStringLiteral("gcxx"), QStringLiteral("GCID")), QStringLiteral("JNID-1"));
    // A second run with the same values changes nothing and says so.
    EXPECT_FALSE(jinan::ImportGcxxValue(unitWorks, bid.singleItemPath, bid.folder, QStringLiteral(".标底")).changed);
    EXPECT_EQ(jinan::ImportGcxxValue(unitWorks, at(QStringLiteral("无.单项标底")), bid.folder, QStringLiteral(".标底")).error,
              QStringLiteral("项目工程不存在!"));
}

// A tender made by our export, imported, and the bid made from the imported sheets passes.
TEST_F(JinanTenderTest, RoundTrip)
{
    const jinan::TenderSource tender = tenderPackage();
    jinan::TenderListing listing;
    QString error;
    ASSERT_TRUE(jinan::LoadZBGC(tender.singleItemPath(), &listing, &error));
    jinan::TenderImportRequest request;
    request.tender = &tender;
    // Not the tender's project name: the bidder's project may be called otherwise, and the check
    // at the end must still pass.
    request.projectName = QStringLiteral("投标项目");
    request.unitWorks = listing.unitWorks;
    request.library = &library;
    ASSERT_TRUE(jinan::ImportJNZB(request, host).ok);

    // The imported sheets, as the unit works' pages, exported as the bid.
    std::vector<UnitWork> works;
    for (const jinan::TenderUnitWork& uw : listing.unitWorks) {
        UnitWork w = jinanUnitWork(uw.dwmc);
        // The same path function that the import used gives the key to the saved grids. The first
        // is the bill sheet, the second the measures.
        const auto& [importedFb, importedCs] = host.saved[host.unitWorkFile(request.projectName, uw.sslh, uw.dwmc)];
        const auto rowsOfSheet = [](const grid::GridModel& g) {
            std::vector<Cells> rows;
            // Starts below the header row and stops at the first row without a code, which is
            // where the spare rows begin.
            for (int r = 1; r < g.rows() && !g.text(r, S::Code).isEmpty(); ++r)
                rows.push_back({{S::Code, g.text(r, S::Code)}, {S::Name, g.text(r, S::Name)}, {S::Unit, g.text(r, S::Unit)},
                                {S::Quantity, g.text(r, S::Quantity)}, {S::Level, g.text(r, S::Level)}});
            return rows;
        };
        w.fb = rowsOfSheet(importedFb);
        w.cs = rowsOfSheet(importedCs);
        works.push_back(w);
    }
    ASSERT_EQ(works.size(), 2u);
    // Tested before the export, so a row lost in the import is told apart from one lost on the way
    // out.
    EXPECT_EQ(works[0].fb.size(), fb.size());
    EXPECT_EQ(works[0].cs.size(), cs.size());
    grid::GridModel tree = makeTree(QStringLiteral("投标项目"), {{QStringLiteral("主楼"), works}});
    // The identifier is not part of the sheets and has to be set again. Without it the structure
    // check would find GC-2 in the tender and another value in the bid.
    setJinanValues(tree, QStringLiteral("安装"), {QString(), QString(), QStringLiteral("GC-2")});
    const jinan::ExportResult bid = exportProject(tree, jinan::ExportKind::Bid);
    ASSERT_TRUE(bid.ok) << bid.error.toStdString();
    const jinan::CheckResult r = check(tender, bid);
    // On failure the check's own lines are printed, which name the item that differs.
    EXPECT_FALSE(r.problems) << texts(r.lines).join(u'\n').toStdString();
    EXPECT_TRUE(r.error.isEmpty());
}

}  // namespace
