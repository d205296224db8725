// Another vendor's takeoff file: its preview per pricing mode and file kind, read from the SQLite
// twin and from the .jgk the Jet writer makes of it (read back through libmdb), the quantities'
// texts, bad files, the blocks of measure bills, and the import's one call over a target that
// records what the editor is asked.
#include "imports/QuantityFixture.h"
#include "imports/TakeoffFixture.h"
#include "imports/TakeoffImport.h"
#include "imports/core/PreviewWriters.h"
#include "platform/ui/RecordingResponder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace imports::takeoff;
namespace SC = SheetColumns;
namespace P = imports::preview;

namespace {

// Each shown data row as "code|type|quantity".
QStringList rowsOf(const grid::GridModel& g)
{
    QStringList rows;
    for (int r = 1; r < g.rows(); ++r)
        if (imports::isShownRow(g, r))
            rows << g.text(r, P::kCodeCol) + QLatin1Char('|') + g.text(r, kTypeCol) + QLatin1Char('|') + g.text(r, P::kQuantityCol);
    return rows;
}

class TakeoffImport : public qtest::ImportStateTest {
protected:
    void SetUp() override
    {
        ImportStateTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    QString file(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // The preview of a takeoff read both ways; the two must agree. `written` says the files of
    // this takeoff are there already.
    grid::GridModel read(const ttest::Takeoff& t, qint32 mode, QString* error, bool written = false)
    {
        const QString twin = file("twin.sqlite"), jgk = file("图算.jgk");
        if (!written) {
            ttest::writeTwin(twin, t);
            ttest::writeJgk(jgk, t);
        }
        db::Connection c;
        c.open(twin);
        grid::GridModel fromTwin, fromJgk;
        *error = FillSwareData(c, mode, fromTwin);
        const QString jgkError = readTakeoffFile(jgk, mode, fromJgk);
        EXPECT_EQ(rowsOf(fromJgk), rowsOf(fromTwin));
        EXPECT_EQ(jgkError.isEmpty(), error->isEmpty()) << jgkError.toStdString();
        for (int r = 0; r < std::min(fromTwin.rows(), fromJgk.rows()); ++r)
            for (int col = 0; col < kColumns; ++col)
                EXPECT_EQ(fromJgk.text(r, col), fromTwin.text(r, col)) << r << "," << col;
        return fromJgk;
    }

    QTemporaryDir dir;
};

TEST_F(TakeoffImport, PreviewRowsPerPricingModeAndFileKind)
{
    const QStringList flat = {QStringLiteral("1-1-1||10.00"), QStringLiteral("10-1-1||30.00"), QStringLiteral("4-2-1||5.00"),
                              QStringLiteral("补1||2.00"), QStringLiteral("1-1-2||1.00")};
    // Bills with their norms; a bill's norms found whatever the case of its code, none under a bill
    // whose code begins "B".
    const QStringList bills = {QStringLiteral("010101001001|1|100.00"), QStringLiteral("1-1-1|2|10.00"),
                               QStringLiteral("010401001001|1|12.346"), QStringLiteral("4-2-1|2|5.00"),
                               QStringLiteral("补1|2|2.00"), QStringLiteral("c011701001|1|300.00"),
                               QStringLiteral("10-1-1|2|30.00"), QStringLiteral("B001|1|1.00")};
    struct Case {
        const char* what;
        qint32 mode;
        std::optional<QString> kind;
        QStringList rows;
        QString error;
    };
    const std::vector<Case> cases = {
        {"norm mode, a norm summary", 1, QStringLiteral("1"), {QStringLiteral("1-1-1||2.50")}, {}},
        {"bill mode, a norm summary is refused", 2, QStringLiteral("1"), {}, kNormModeOnly},
        {"norm mode, a bill file: every bill's norms", 1, QStringLiteral("0"), flat, {}},
        {"bill mode, a bill file", 2, QStringLiteral("0"), bills, {}},
        {"norm mode, no OM row: a bill file", 1, std::nullopt, flat, {}},
        {"bill mode, no OM row", 2, std::nullopt, bills, {}},
        {"norm mode, another kind", 1, QStringLiteral("2"), flat, {}},
    };
    std::optional<std::optional<QString>> kindWritten;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ttest::Takeoff t = ttest::billFile();
        t.kind = c.kind;
        QString error;
        const grid::GridModel g = read(t, c.mode, &error, kindWritten == c.kind);
        kindWritten = c.kind;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(rowsOf(g), c.rows);
        if (c.error.isEmpty())
            EXPECT_EQ(g.text(0, P::kNameCol), QStringLiteral("项目名称"));
    }
}

TEST_F(TakeoffImport, TextsAndQuantitiesAsThePreviewShowsThem)
{
    ttest::Takeoff t = ttest::billFile();
    t.bills.push_back({QStringLiteral("010101002001"), QStringLiteral("挖一般土方"), QString(), QStringLiteral("m3"), 7.5});
    QString error;
    const grid::GridModel g = read(t, 2, &error);
    ASSERT_TRUE(error.isEmpty());
    EXPECT_EQ(g.text(1, P::kNameCol), QStringLiteral("平整场地 土壤类别:普通土"));
    EXPECT_EQ(g.text(3, P::kNameCol), QStringLiteral("砖基础 "));  // empty features: the name and one blank
    EXPECT_EQ(g.text(1, 0), QStringLiteral("1"));
    EXPECT_TRUE(g.text(2, 0).isEmpty());  // a norm under its bill has no number
    EXPECT_EQ(g.text(3, 0), QStringLiteral("2"));
    EXPECT_EQ(g.text(g.rows() - 1, P::kQuantityCol), QStringLiteral("7.50"));
    EXPECT_TRUE(g.isColHidden(kTypeCol));
}

TEST_F(TakeoffImport, BadFilesAreToldOnceNamedAndClearThePreview)
{
    ttest::writeJgk(file("好.jgk"), ttest::billFile());
    grid::GridModel g;
    ASSERT_TRUE(readTakeoffFile(file("好.jgk"), 2, g).isEmpty());
    ASSERT_GT(g.rows(), 1);

    QFile text(file("文本.jgk"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an Access file at all");
    text.close();
    QFile::copy(file("好.jgk"), file("截断.jgk"));
    QFile cut(file("截断.jgk"));
    ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
    cut.resize(cut.size() / 3);
    cut.close();
    ttest::Takeoff lacking = ttest::billFile();
    lacking.withoutBillNorms = true;
    ttest::writeJgk(file("缺表.jgk"), lacking);

    for (const char* name : {"文本.jgk", "截断.jgk", "缺表.jgk", "无.jgk"}) {
        SCOPED_TRACE(name);
        g = grid::GridModel();
        ASSERT_TRUE(readTakeoffFile(file("好.jgk"), 2, g).isEmpty());
        const QString error = readTakeoffFile(file(name), 2, g);
        EXPECT_TRUE(error.startsWith(kBadFile)) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(name))) << error.toStdString();
        EXPECT_EQ(g.rows(), 1);  // nothing stale stays importable
    }
}

TEST_F(TakeoffImport, MeasureBillBlocksAreHiddenOrShownAlone)
{
    QString error;
    grid::GridModel g = read(ttest::billFile(), 2, &error);
    EXPECT_TRUE(ShowFBCSRows(g, 1));
    EXPECT_FALSE(rowsOf(g).join(QLatin1Char(',')).contains(QStringLiteral("c011701001")));
    EXPECT_TRUE(rowsOf(g).contains(QStringLiteral("B001|1|1.00")));
    ShowFBCSRows(g, 2);
    EXPECT_EQ(rowsOf(g), (QStringList{QStringLiteral("c011701001|1|300.00"), QStringLiteral("10-1-1|2|30.00")}));
}

class TakeoffWriters : public TakeoffImport {
protected:
    // The library names the norms as the file does.
    static void namedAsTheFile(qtest::FakeTarget& t)
    {
        const ttest::Takeoff file = ttest::billFile();
        for (const ttest::BillNorm& n : file.norms)
            t.normNames.insert(n.norm.code, n.norm.name);
    }
    grid::GridModel preview(qint32 mode)
    {
        QString error;
        grid::GridModel g = read(ttest::billFile(), mode, &error);
        EXPECT_TRUE(error.isEmpty());
        return g;
    }
};

TEST_F(TakeoffWriters, BillModeWritesTheSubItemsThenTheMeasuresAndNamesTheShortCodes)
{
    qtest::FakeTarget t(2, 1);
    t.libraryBills << QStringLiteral("010101001") << QStringLiteral("010401001");
    namedAsTheFile(t);
    grid::GridModel p = preview(2);
    ui::RecordingResponder boxes;
    ASSERT_EQ(PutTakeoff(t, p), PutOutcome::Written);
    // The sub-item tab, then the measure tab, each made current before its writes.
    EXPECT_EQ(t.tabsSet, (QList<int>{1, 2}));
    const grid::GridModel& g = t.subItems;
    EXPECT_EQ(g.text(1, SC::Code), QStringLiteral("010101001001"));  // the whole code, not the library's
    EXPECT_EQ(g.text(1, SC::Name), QStringLiteral("平整场地 土壤类别:普通土"));
    EXPECT_EQ(g.text(1, SC::BaseQuantity), QStringLiteral("100"));
    EXPECT_EQ(g.outlineLevel(1), 0);
    EXPECT_EQ(g.text(2, SC::Code), QStringLiteral("1-1-1"));
    EXPECT_EQ(g.text(2, SC::Name), QStringLiteral("人工挖一般土方 普通土"));  // system 1 keeps the file's name
    EXPECT_EQ(g.text(2, SC::Check), QStringLiteral("0"));
    EXPECT_EQ(g.text(3, SC::Name), QStringLiteral("砖基础"));
    EXPECT_EQ(g.text(3, SC::BaseQuantity), QStringLiteral("12.346"));
    EXPECT_EQ(g.text(5, SC::Code), QStringLiteral("补1"));  // told by its code, written as it stands
    EXPECT_EQ(g.text(5, SC::RowKind), QStringLiteral("9"));
    EXPECT_EQ(g.text(5, SC::Quantity), QStringLiteral("2"));
    for (const qtest::FillCall& c : t.calls)
        EXPECT_NE(c.code, QStringLiteral("补1"));
    EXPECT_EQ(t.edits.first(), QStringLiteral("2:1:7"));
    // The measure bill (its marker "c" dropped; this library does not hold it) and its norm in
    // the measure sheet, then the standard measure items.
    EXPECT_EQ(t.measures.text(1, SC::Code), QStringLiteral("011701001"));
    EXPECT_EQ(t.calls[t.calls.size() - 2].code, QStringLiteral("011701001"));
    EXPECT_EQ(t.measures.text(2, SC::Code), QStringLiteral("10-1-1"));
    for (int r = 1; r < g.rows(); ++r)
        EXPECT_FALSE(g.text(r, SC::Code).endsWith(QStringLiteral("011701001")));
    EXPECT_EQ(t.measureItems, QList<int>{0});
    EXPECT_EQ(t.repriced, (QList<int>{2, 3}));

    // Appended to, the measure sheet keeps the standard items it holds: they are not added again.
    qtest::FakeTarget again(2, 1);
    again.measures.setText(1, SC::Name, QStringLiteral("夜间施工费"));
    grid::GridModel q = preview(2);
    ui::RecordingResponder no;
    no.setDefaultAnswer(ui::Answer::No);
    ASSERT_EQ(PutTakeoff(again, q), PutOutcome::Written);
    EXPECT_EQ(again.measures.text(2, SC::Code), QStringLiteral("011701001"));
    EXPECT_TRUE(again.measureItems.isEmpty());
    EXPECT_EQ(t.renumbered, 2);
    // The bill code of four characters is named, not dropped silently.
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("B001"))) << boxes.texts()[0].toStdString();
    EXPECT_EQ(boxes.texts()[0], imports::notImportedMessage({QStringLiteral("B001")}));
}

// A measure bill comes from the library by its code without the file's marker, with the library's
// code and order number, unit and format; a norm whose file name stands in place of another
// library name is named in the closing box, with both names.
TEST_F(TakeoffWriters, TheMeasureBillIsTheLibrarysAndNormsNamedOtherwiseAreTold)
{
    qtest::FakeTarget t(2, 1);
    t.libraryBills << QStringLiteral("010101001") << QStringLiteral("010401001") << QStringLiteral("011701001");
    t.normNames = {{QStringLiteral("1-1-1"), QStringLiteral("人工挖一般土方 普通土")},
                   {QStringLiteral("10-1-1"), QStringLiteral("屋面保温 聚苯乙烯泡沫板 干铺")}};
    grid::GridModel p = preview(2);
    ui::RecordingResponder boxes;
    ASSERT_EQ(PutTakeoff(t, p), PutOutcome::Written);
    const grid::GridModel& m = t.measures;
    EXPECT_EQ(m.text(1, SC::Code), QStringLiteral("011701001001"));  // the library's, numbered by the sheet
    EXPECT_EQ(m.text(1, SC::RecordId), QStringLiteral("7"));
    EXPECT_EQ(m.text(1, SC::Name), QStringLiteral("综合脚手架"));
    EXPECT_EQ(m.text(1, SC::BaseQuantity), QStringLiteral("300"));
    EXPECT_EQ(m.text(2, SC::Name), QStringLiteral("外脚手架"));  // system 1 keeps the file's name, and says so
    const QString closing = imports::takeoffClosingMessage(
        {QStringLiteral("B001")},
        {imports::normNamedOtherwise(QStringLiteral("4-2-1"), QStringLiteral("M5.0混合砂浆加气混凝土砌块墙"), QStringLiteral("库名")),
         imports::normNamedOtherwise(QStringLiteral("10-1-1"), QStringLiteral("外脚手架"), QStringLiteral("屋面保温 聚苯乙烯泡沫板 干铺"))});
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts()[0], closing);
    EXPECT_TRUE(closing.contains(QStringLiteral("10-1-1：外脚手架（定额库：屋面保温 聚苯乙烯泡沫板 干铺）"))) << closing.toStdString();
    EXPECT_FALSE(closing.contains(QStringLiteral("1-1-1："))) << "a norm named as the library names it is not told";

    // A system that shows the library's names tells nothing of them.
    qtest::FakeTarget library(2, 1);
    library.system = 5;
    grid::GridModel q = preview(2);
    ui::RecordingResponder quiet;
    ASSERT_EQ(PutTakeoff(library, q), PutOutcome::Written);
    ASSERT_EQ(quiet.texts().size(), 1);
    EXPECT_EQ(quiet.texts()[0], imports::notImportedMessage({QStringLiteral("B001")}));
    EXPECT_EQ(imports::takeoffClosingMessage({}, {}), QString());
}

TEST_F(TakeoffWriters, NormModeWritesTheNormsIntoTheSubItemSheetWhateverTabIsShown)
{
    qtest::FakeTarget t(1, 3);
    t.system = 5;
    grid::GridModel p = preview(1);
    ASSERT_EQ(PutTakeoff(t, p), PutOutcome::Written);
    EXPECT_EQ(t.tabsSet, QList<int>{1});
    const grid::GridModel& g = t.subItems;
    ASSERT_EQ(t.calls.size(), 4u);  // 补1 is written from the file alone
    EXPECT_EQ(t.calls[0].code, QStringLiteral("1-1-1"));
    EXPECT_EQ(t.calls[0].system, 5);
    EXPECT_DOUBLE_EQ(t.calls[0].quantity, 10);
    EXPECT_EQ(g.text(1, SC::Name), QStringLiteral("库名"));  // system 5 keeps the library's name
    EXPECT_EQ(g.text(4, SC::RowKind), QStringLiteral("9"));
    EXPECT_EQ(g.outlineLevel(4), 1);
    EXPECT_EQ(t.repriced, QList<int>{2});
    EXPECT_TRUE(t.measures.text(1, SC::Code).isEmpty());
    EXPECT_TRUE(t.measureItems.isEmpty());
}

TEST_F(TakeoffWriters, OverwriteAnswersAndRowCounts)
{
    struct Case {
        const char* what;
        bool holdsRows;
        ui::Answer answer;
        int questions;
        int firstWritten;
        int rows;  // the sheet's rows after the preparation: P, P + 5 or N + P + 5
    };
    grid::GridModel p = preview(1);
    const int P = p.rows();
    const std::vector<Case> cases = {
        {"a sheet of its header alone: exactly P rows, no question", false, ui::Answer::No, 0, 1, P},
        {"yes replaces", true, ui::Answer::Yes, 1, 1, P + 5},
        {"no appends after the last named row", true, ui::Answer::No, 1, 4, 10 + P + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qtest::FakeTarget t(1, 1);
        namedAsTheFile(t);
        if (c.holdsRows)
            for (int r = 1; r <= 3; ++r)
                t.subItems.setText(r, SC::Name, QStringLiteral("原有%1").arg(r));
        else
            t.subItems.setRows(1);
        ui::RecordingResponder boxes;
        boxes.setDefaultAnswer(c.answer);
        ASSERT_EQ(PutTakeoff(t, p), PutOutcome::Written);
        EXPECT_EQ(boxes.texts().size(), c.questions);
        ASSERT_FALSE(t.calls.empty());
        EXPECT_EQ(t.calls[0].row, c.firstWritten);
        EXPECT_GE(t.subItems.rows(), c.rows);
        if (c.firstWritten > 1)
            EXPECT_EQ(t.subItems.text(3, SC::Name), QStringLiteral("原有3"));
    }
}

TEST_F(TakeoffWriters, TheEditingStateHoldsWhileWritingAndComesBackAfterEveryEnding)
{
    const auto restored = [] {
        EXPECT_TRUE(InteractiveEntry);
        EXPECT_FALSE(SuspendUndo);
        EXPECT_EQ(modStart::SettingsTable.Text(11), QStringLiteral("0"));
    };
    modStart::SettingsTable.SetText(11, QStringLiteral("0"));
    {
        qtest::FakeTarget t(1, 1);
        namedAsTheFile(t);
        grid::GridModel p = preview(1);
        ASSERT_EQ(PutTakeoff(t, p), PutOutcome::Written);
        for (const qtest::FillCall& c : t.calls) {
            EXPECT_FALSE(c.interactive);
            EXPECT_TRUE(c.suspendUndo);
            EXPECT_EQ(c.noMainMaterials, 0);  // the editor adds the norms' main materials as for typed codes
        }
        restored();
    }
    {
        // Nothing read: nothing written, nothing asked.
        qtest::FakeTarget t(2, 1);
        t.subItems.setText(1, SC::Name, QStringLiteral("原有"));
        grid::GridModel empty;
        resetPreview(empty);
        ui::RecordingResponder boxes;
        boxes.setDefaultAnswer(ui::Answer::Yes);
        EXPECT_EQ(PutTakeoff(t, empty), PutOutcome::Nothing);
        EXPECT_TRUE(boxes.texts().isEmpty());
        EXPECT_EQ(t.subItems.text(1, SC::Name), QStringLiteral("原有"));
        restored();
    }
    {
        struct Throwing : qtest::FakeTarget {
            Throwing() : FakeTarget(2, 1) {}
            void fillOneBill(const QString&) override { throw std::runtime_error("网格错误"); }
        } t;
        grid::GridModel p = preview(2);
        ui::RecordingResponder boxes;
        EXPECT_EQ(PutTakeoff(t, p), PutOutcome::Failed);
        EXPECT_EQ(boxes.texts().first(), QStringLiteral("网格错误"));
        EXPECT_EQ(t.renumbered, 0);  // the rows written stay, not renumbered
        restored();
    }
}

}  // namespace
