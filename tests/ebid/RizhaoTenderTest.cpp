// A Rizhao file read back and imported into a unit work's sheets: the reader's refusals and
// readings, the list, the rows written and linked by the unit work's bill edition, the overwrite
// answers, the restore after an error, and the round trip of files our export wrote.
#include "RizhaoFixture.h"

#include "ebid/rizhao/RizhaoTender.h"
#include "editor/sheets/EditorGlobals.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "imports/core/ImportTarget.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/PrjWindowInfo.h"

using namespace ebidtest;
using namespace rizhaotest;

namespace {

namespace S = SheetColumns;

// The editor as the import sees it: two sheets, the tabs shown, the rate lines asked for.
class FakeEditor : public imports::ImportTarget {
public:
    // Both sheets start as one header row and three blank rows. The header text in the code column
    // lets a test see that the import leaves row 0 alone.
    FakeEditor()
    {
        for (grid::GridModel* g : {&subItems, &measureSheet}) {
            g->setCols(S::Count);
            g->setRows(4);
            g->setFixedRows(1);
            g->setText(0, S::Code, QStringLiteral("编码"));
        }
    }
    qint32 pricingMode() const override { return mode; }
    long mainSystem() const override { return 1; }
    long specialty() const override { return 1; }
    int currentTab() const override { return tab; }
    // Keeps the calls in order besides the present tab, repeats included, so a test can check the
    // path of tabs and not just where it ended.
    void setTab(int t) override
    {
        tab = t;
        tabs << t;
    }
    // An index other than Measures yields the sub-item sheet, so a wrong index shows up as rows on
    // the wrong sheet and not as a crash.
    grid::GridModel& sheet(int index) override { return index == EditorGrid::Measures ? measureSheet : subItems; }
    // The empty overrides here leave the sheets alone, so the cells a test finds after an import
    // come from the import itself and not from the editor filling in rows.
    void fillOneBill(const QString&) override {}
    void fillDeInfo(const QString&, qint32, double) override {}
    void fillOneZC(qint32, int, double) override {}
    void afterEdit(int, int, int) override {}
    void renumber() override {}
    void fitNameColumn(int) override {}
    void markChanged() override { changed = true; }
    void loadJSCS() override
    {
        // Sampled during the call because the import puts both globals back before it returns; a
        // check afterwards could not see the quiet state.
        quiet = !InteractiveEntry && SuspendUndo;
        ++rateLines;
        // The throw follows the counting, so a failed run still shows that it got as far as the
        // rate lines.
        if (failRateLines)
            throw AppError(3, QStringLiteral("LoadJSCS"), QStringLiteral("费率字段不存在"));
    }

    qint32 mode = kBillPricing;
    int tab = 1;
    QList<int> tabs;
    int rateLines = 0;
    bool quiet = false;
    bool failRateLines = false;
    bool changed = false;
    // Held by value, so a test can copy a sheet before an import and compare it afterwards.
    grid::GridModel subItems, measureSheet;
};

// One record of an exchange table. A null pointer is stored as NULL and "" as empty text, so a
// test can tell the two cases apart in the file.
struct Item {
    const char* code;  // nullptr: NULL
    const char* title;
    const char* attr;
    const char* unit;
    // A default QVariant stores NULL, which the reader gives back as 0.
    QVariant quantity;
};

class RizhaoTenderTest : public RizhaoFixture {
protected:
    void SetUp() override
    {
        RizhaoFixture::SetUp();
        // A skip inside the base SetUp only leaves that function, so it has to be asked for here
        // before the rest of the fixture is used.
        if (IsSkipped())
            return;
        // Both globals outlive a test, so they are set here whatever an earlier test left behind.
        InteractiveEntry = true;
        SuspendUndo = false;
        // The import gets a copy of the bill library, so the reference data itself is not opened.
        // If the copy fails, the assertion leaves SetUp before the open and the test body is not
        // run.
        ASSERT_TRUE(QFile::copy(testdata::refdata(QStringLiteral("SysData/BillMain.mdb")), at(QStringLiteral("BillMain.mdb"))));
        library.open(at(QStringLiteral("BillMain.mdb")));
    }

    // A Rizhao file written through our template, as another program could have written it.
    QString writeFile(const QString& name, const std::vector<Item>& bills, const std::vector<Item>& measures)
    {
        db::ExchangeDb x = db::ExchangeDb::fromTemplate(templatePath());
        const auto text = [](const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
        // The pairs hold pointers, so the vectors are not copied. Records go in in list order, and
        // the tests index the reader's result by that order.
        for (const auto& [table, items] : {std::pair{"Project_QD", &bills}, std::pair{"Project_CS", &measures}})
            for (const Item& i : *items)
                x.connection().execute(QStringLiteral("INSERT INTO %1 (Code, Title, Attr, Unit, gclNumber) VALUES (?, ?, ?, ?, ?)")
                                           .arg(QLatin1String(table)),
                                       {text(i.code), text(i.title), text(i.attr), text(i.unit), i.quantity});
        const QString path = at(name);
        x.saveAs(path);
        return path;
    }
    rizhao::RizhaoFile read(const QString& path)
    {
        rizhao::RizhaoFile file;
        QString error;
        // A failed open is reported with the reader's message but does not stop the caller, which
        // then works with an unopened file.
        EXPECT_TRUE(file.open(path, &error)) << error.toStdString();
        return file;
    }
    // The coded rows of a sheet as "code|name|unit|quantity".
    static QStringList coded(const grid::GridModel& g)
    {
        QStringList rows;
        // Starts below the header. Rows without a code are skipped, so blank rows do not show in
        // the result and need checks of their own.
        for (int r = 1; r < g.rows(); ++r)
            if (!g.text(r, S::Code).isEmpty())
                rows << QStringList{g.text(r, S::Code), g.text(r, S::Name), g.text(r, S::Unit), g.text(r, S::Quantity)}.join(u'|');
        return rows;
    }

    db::Connection library;
};

TEST_F(RizhaoTenderTest, TheReaderRefusesWhatIsNoRizhaoFileAndReadsNullsAsEmpty)
{
    // Three ways to fail: bytes that are no database, a database from another template without the
    // Rizhao tables, and a path where no file was written.
    const QString garbage = at(QStringLiteral("坏.rzz"));
    writeBytes(garbage, QByteArray(5000, 'x'));
    db::ExchangeDb other = db::ExchangeDb::fromTemplate(at(QStringLiteral("PBDWrz.mdb")));
    const QString noTables = at(QStringLiteral("别的.rzt"));
    other.saveAs(noTables);
    for (const QString& path : {garbage, noTables, at(QStringLiteral("没有.rzz"))}) {
        rizhao::RizhaoFile file;
        QString error;
        EXPECT_FALSE(file.open(path, &error)) << path.toStdString();
        EXPECT_FALSE(file.isOpen());
        // The message must name the file as the user knows it, with the platform's own separators.
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
    }
    QString error;
    rizhao::RizhaoFile file;
    file.open(noTables, &error);
    // For a database that opens but lacks the tables, the message also names the missing table.
    EXPECT_TRUE(error.contains(QStringLiteral("Project_QD"))) << error.toStdString();

    const rizhao::RizhaoFile sound = read(writeFile(QStringLiteral("招标.rzz"),
                                                    {{"010101001001", "平整场地", "1.土壤类别", "m2", 150},
                                                     {nullptr, nullptr, nullptr, nullptr, QVariant()},
                                                     {"010301001001", "砖基础", nullptr, "m3", 12.5}},
                                                    {}));
    // The record of nothing but NULLs is kept, so the reader's count and positions match the
    // table. Leaving out records without a code is the import's work, not the reader's.
    ASSERT_EQ(sound.bills().size(), 3);
    EXPECT_EQ(sound.bills()[0].attr, QStringLiteral("1.土壤类别"));
    EXPECT_TRUE(sound.bills()[1].code.isEmpty() && sound.bills()[1].title.isEmpty());
    EXPECT_EQ(sound.bills()[1].quantity, 0);
    EXPECT_EQ(sound.bills()[2].quantity, 12.5);
    EXPECT_TRUE(sound.measures().isEmpty());

    // The list shows every record, numbered, in the seven columns.
    grid::GridModel list;
    rizhao::InitQDGrid(list);
    EXPECT_EQ(list.cols(), 7);
    EXPECT_EQ(list.text(0, 3), QStringLiteral("项目名称"));
    EXPECT_EQ(list.colWidth(3), 2500);
    rizhao::fillList(list, sound.bills());
    // Three records and the header make four rows. Row 2 is the record of NULLs, and it still gets
    // its number.
    ASSERT_EQ(list.rows(), 4);
    EXPECT_EQ(list.text(2, 1), QStringLiteral("2"));
    EXPECT_EQ(QStringList({list.text(3, 2), list.text(3, 3), list.text(3, 5), list.text(3, 6)}).join(u'|'),
              QStringLiteral("010301001001|砖基础|m3|12.5"));
}

TEST_F(RizhaoTenderTest, TheImportRebuildsBothSheetsLinkedToTheLibrary)
{
    // The second bill has no code and must not reach the sheet. The third has an attribute that
    // already begins with a line break, and the fourth has a code the library does not know.
    const rizhao::RizhaoFile file = read(writeFile(QStringLiteral("招标.rzz"),
                                                   {{"010101001001", "平整场地", "1.土壤类别", "m2", 150},
                                                    {"", "分部标题", nullptr, nullptr, 0},
                                                    {"010301001001", "砖基础", "\r\n1.M5砂浆", "m3", 12.5},
                                                    {"B001", "补充清单", nullptr, "项", 1}},
                                                   {{"CS1.2", "二次搬运费", nullptr, "项", 1}, {"011702001001", "模板", nullptr, "m2", 40}}));
    FakeEditor editor;
    ui::RecordingResponder boxes;
    EXPECT_EQ(rizhao::ImportRZZB(editor, file, library, 1), rizhao::RizhaoImportOutcome::Written);
    EXPECT_TRUE(boxes.texts().isEmpty());  // empty sheets: nothing asked, and nothing said after
    const grid::GridModel& g = editor.subItems;
    // The row count follows the records in the file, not the rows written: 4 bill records give 34
    // rows though one is dropped, and 2 measure records give 32.
    EXPECT_EQ(g.rows(), 4 + 30);
    EXPECT_EQ(g.text(0, S::Code), QStringLiteral("编码"));
    // Title and attribute share the name cell with one line break between them. The break that the
    // attribute of 砖基础 already starts with is not doubled, and a bill without an attribute gets no
    // trailing break.
    EXPECT_EQ(coded(g), (QStringList{QStringLiteral("010101001001|平整场地\r\n1.土壤类别|m2|150"),
                                     QStringLiteral("010301001001|砖基础\r\n1.M5砂浆|m3|12.5"), QStringLiteral("B001|补充清单|项|1")}));
    // Ids of the library's bills for edition 1, looked up by code.
    EXPECT_EQ(g.text(1, S::RecordId), QStringLiteral("4"));
    EXPECT_EQ(g.text(2, S::RecordId), QStringLiteral("11"));
    EXPECT_TRUE(g.text(3, S::RecordId).isEmpty());  // no such bill: written all the same
    // The unit is repeated in AuxText and the quantity in BaseQuantity.
    EXPECT_EQ(QStringList({g.text(2, S::AuxText), g.text(2, S::BaseQuantity), g.text(2, S::RowKind), g.text(2, S::Level)}),
              (QStringList{QStringLiteral("m3"), QStringLiteral("12.5"), QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_TRUE(g.cellBold(1, 0) && g.cellBold(1, S::Count - 1));
    // Row 4 is the first blank row after the three bills and row 33 the last of the 34. The blank
    // rows are nodes of level 0 as well.
    EXPECT_TRUE(g.text(4, S::Code).isEmpty() && g.isNode(33) && g.outlineLevel(33) == 0);
    EXPECT_TRUE(g.text(1, S::RowSystem).isEmpty());

    const grid::GridModel& cs = editor.measureSheet;
    EXPECT_EQ(cs.rows(), 2 + 30);
    EXPECT_EQ(coded(cs), (QStringList{QStringLiteral("CS1.2|二次搬运费|项|1"), QStringLiteral("011702001001|模板|m2|40")}));
    // CS1.2 is found in the library: its id goes into both the row data and the RecordId cell,
    // together with a rate of 100 and the system.
    EXPECT_EQ(QStringList({cs.rowData(1).toString(), cs.text(1, S::RecordId), cs.text(1, S::MainMaterialPrice), cs.text(1, S::RowSystem)}),
              (QStringList{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("1")}));
    // 011702001001 has no match in edition 1, so the row keeps its text but gets neither row data
    // nor id nor system.
    EXPECT_FALSE(cs.rowData(2).isValid());
    EXPECT_TRUE(cs.text(2, S::RecordId).isEmpty() && cs.text(2, S::RowSystem).isEmpty());
    // Each sheet written with its tab in front, the rate lines asked for in the quiet state.
    EXPECT_EQ(editor.tabs, (QList<int>{1, 2, 1}));
    EXPECT_EQ(editor.rateLines, 1);
    EXPECT_TRUE(editor.quiet);
    EXPECT_TRUE(editor.changed);
    // Both globals must be back at the values SetUp gave them, or the editor would stay in the
    // quiet state after the import.
    EXPECT_TRUE(InteractiveEntry);
    EXPECT_FALSE(SuspendUndo);
}

TEST_F(RizhaoTenderTest, TheLookupsFollowTheUnitWorksBillEdition)
{
    const rizhao::RizhaoFile file = read(writeFile(QStringLiteral("版本.rzt"),
                                                   {{"010301001001", "砖基础", nullptr, "m3", 1}, {"010202007001", "锚杆", nullptr, "m", 1}},
                                                   {{"CS1.2", "二次搬运费", nullptr, "项", 1},
                                                    {"011705001001", "大型机械进出场", nullptr, "项", 1}}));
    struct Case {
        long billSpec;
        QStringList bills;     // column 47 of the two bills
        QStringList measures;  // column 47 and 51 of the two measure items
    };
    // The same file gives different links by edition: 010301001001 is id 11 in edition 1 and 36 in
    // edition 2, and 010202007001 exists only in the second. The measures swap likewise: CS1.2 is
    // known to edition 1 alone, 011705001001 to edition 2 alone. A bare "|" means that both cells
    // are empty.
    const std::vector<Case> cases = {
        {1, {QStringLiteral("11"), QString()}, {QStringLiteral("2|100"), QStringLiteral("|")}},
        {2, {QStringLiteral("36"), QStringLiteral("31")}, {QStringLiteral("|"), QStringLiteral("5|0")}},
    };
    for (const Case& c : cases) {
        // A new editor for each edition keeps the sheets empty, so no overwrite question comes up
        // and no id is left over from the case before.
        FakeEditor editor;
        ASSERT_EQ(rizhao::ImportRZZB(editor, file, library, c.billSpec), rizhao::RizhaoImportOutcome::Written);
        EXPECT_EQ(QStringList({editor.subItems.text(1, S::RecordId), editor.subItems.text(2, S::RecordId)}), c.bills) << c.billSpec;
        QStringList measures;
        for (int r : {1, 2})
            measures << editor.measureSheet.text(r, S::RecordId) + u'|' + editor.measureSheet.text(r, S::MainMaterialPrice);
        EXPECT_EQ(measures, c.measures) << c.billSpec;
    }
}

TEST_F(RizhaoTenderTest, OverwriteAnswersRefusalsAndTheRestoreAfterAnError)
{
    const rizhao::RizhaoFile file = read(writeFile(QStringLiteral("招标.rzz"), {{"010101001001", "平整场地", nullptr, "m2", 1}},
                                                   {{"CS1.2", "二次搬运费", nullptr, "项", 1}}));
    FakeEditor editor;
    // Content on either sheet is at stake here: a code on the sub-items and, on the measures, just
    // a name without a code. One question covers both sheets.
    editor.subItems.setText(1, S::Code, QStringLiteral("010101002001"));
    editor.measureSheet.setText(2, S::Name, QStringLiteral("自有措施"));
    const grid::GridModel subItems = editor.subItems, measures = editor.measureSheet;

    ui::RecordingResponder boxes;
    boxes.setDefaultAnswer(ui::Answer::No);
    EXPECT_EQ(rizhao::ImportRZZB(editor, file, library, 1), rizhao::RizhaoImportOutcome::Declined);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("是否覆盖原有记录？")});
    EXPECT_TRUE(editor.subItems == subItems && editor.measureSheet == measures);
    // A No ends the import before the rate lines are asked for.
    EXPECT_EQ(editor.rateLines, 0);

    // An error part-way: both sheets back as they were, and the user told.
    boxes.clear();
    boxes.setDefaultAnswer(ui::Answer::Yes);
    // The rate lines fail inside the import, so this run checks that an error there undoes the
    // rows of both sheets.
    editor.failRateLines = true;
    EXPECT_EQ(rizhao::ImportRZZB(editor, file, library, 1), rizhao::RizhaoImportOutcome::Failed);
    // The first box is the overwrite question, the second the error. The second must tell both
    // that the old content is back and what went wrong.
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("已恢复为导入前的内容"))) << boxes.lastText().toStdString();
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("费率字段不存在")));
    EXPECT_TRUE(editor.subItems == subItems && editor.measureSheet == measures);
    EXPECT_EQ(editor.tab, 1);
    // The quiet state has to end on the error path too.
    EXPECT_TRUE(InteractiveEntry);

    boxes.clear();
    editor.failRateLines = false;
    // The restored sheets still hold rows, so this run also goes through an overwrite. It shows
    // that a failed import leaves nothing behind that blocks the next one.
    EXPECT_EQ(rizhao::ImportRZZB(editor, file, library, 1), rizhao::RizhaoImportOutcome::Written);
    EXPECT_EQ(coded(editor.subItems), QStringList{QStringLiteral("010101001001|平整场地|m2|1")});

    // Nothing listed: nothing changes; a norm-mode unit work is refused.
    const rizhao::RizhaoFile empty = read(writeFile(QStringLiteral("空.rzz"), {}, {{"CS1.2", "二次搬运费", nullptr, "项", 1}}));
    const grid::GridModel written = editor.subItems;
    EXPECT_EQ(rizhao::ImportRZZB(editor, empty, library, 1), rizhao::RizhaoImportOutcome::Nothing);
    EXPECT_TRUE(editor.subItems == written);
    editor.mode = kNormPricing;
    boxes.clear();
    // The sheet holds rows at this point, yet the refusal is the only box: the pricing mode is
    // checked before the overwrite question.
    EXPECT_EQ(rizhao::ImportRZZB(editor, file, library, 1), rizhao::RizhaoImportOutcome::Refused);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("清单模式下才能导入招标文件！")});
}

TEST_F(RizhaoTenderTest, FilesOfOurExportImportIntoAnEmptyUnitWorkWithTheSameBillsAndMeasures)
{
    UnitWork uw = sampleUnitWork(QStringLiteral("土建"));
    // Only the name is added here; the code 010101001001, the unit m2 and the quantity 100
    // expected below come from the sample unit work.
    uw.fb[0].push_back({S::Name, QStringLiteral("平整场地\r\n1.土壤类别：三类土\r\n2.弃土运距：5km")});
    uw.fb.push_back({{S::Code, QStringLiteral("010301001001")}, {S::Name, QStringLiteral("砖基础;M5砂浆")}, {S::Unit, QStringLiteral("m3")},
                     {S::Quantity, QStringLiteral("12.345")}, {S::Level, QStringLiteral("0")}});
    // Level 0 rows are the measure items, level 1 rows what hangs below them. The norm 10-4-1 has
    // a code, so it would show in the coded rows if the export let it through.
    uw.cs = {{{S::Code, QStringLiteral("CS1.2")}, {S::Name, QStringLiteral("二次搬运费")}, {S::Unit, QStringLiteral("项")},
              {S::Quantity, QStringLiteral("1")}, {S::Features, QStringLiteral("2.18")}, {S::Level, QStringLiteral("0")}},
             {{S::Name, QStringLiteral("计费基础")}, {S::Level, QStringLiteral("1")}},
             {{S::Code, QStringLiteral("011702001001")}, {S::Name, QStringLiteral("基础模板")}, {S::Unit, QStringLiteral("m2")},
              {S::Quantity, QStringLiteral("40")}, {S::Level, QStringLiteral("0")}},
             {{S::Code, QStringLiteral("10-4-1")}, {S::Name, QStringLiteral("模板定额")}, {S::Level, QStringLiteral("1")}}};
    const grid::GridModel tree = makeTree(QStringLiteral("往返"), {{QStringLiteral("主楼"), {uw}}});
    // One empty editor for each kind of document, so neither import has anything to overwrite and
    // the two results can be compared.
    std::vector<FakeEditor> editors(2);
    const std::vector<rizhao::DocKind> kinds = {rizhao::DocKind::Tender, rizhao::DocKind::Bid};
    for (size_t k = 0; k < kinds.size(); ++k) {
        const rizhao::ExportResult r = run(tree, 1, kinds[k]);
        // Fatal, because the next step takes the first file of the result, and a failed run may
        // have none.
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const rizhao::RizhaoFile file = read(r.files.front());
        ASSERT_EQ(rizhao::ImportRZZB(editors[k], file, library, 1), rizhao::RizhaoImportOutcome::Written);
    }
    // The bills and measure items of the sheets the files came from, the norms left behind; a
    // name split at ";" comes back on two lines.
    EXPECT_EQ(coded(editors[0].subItems),
              (QStringList{QStringLiteral("010101001001|平整场地\r\n1.土壤类别：三类土\r\n2.弃土运距：5km|m2|100"),
                           QStringLiteral("010301001001|砖基础\r\nM5砂浆|m3|12.345")}));
    EXPECT_EQ(coded(editors[0].measureSheet),
              (QStringList{QStringLiteral("CS1.2|二次搬运费|项|1"), QStringLiteral("011702001001|基础模板|m2|40")}));
    // A bid file imports alike.
    EXPECT_TRUE(editors[0].subItems == editors[1].subItems);
    EXPECT_TRUE(editors[0].measureSheet == editors[1].measureSheet);
}

}  // namespace
