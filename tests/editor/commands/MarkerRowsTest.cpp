#include "SheetTestSupport.h"

#include "editor/commands/MarkerRows.h"
#include "platform/db/Connection.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"

#include <QTemporaryDir>
#include <QWidget>

using namespace sheettest;

namespace {

// A bill-mode sheet: two bill items with their norms, then empty rows.
grid::GridModel billSheet()
{
    grid::GridModel g = emptySheet(12, 0);
    putRow(g, 1, {0, "010101001001", "平整场地", "11"});
    putRow(g, 2, {1, "1-1-1", "人工平整", "101"});
    putRow(g, 3, {0, "010101002001", "挖一般土方", "12"});
    putRow(g, 4, {1, "1-2-1", "人工挖土", "102"});
    return g;
}

struct Repricing {
    QList<int> calls;
    std::function<void(int)> hook() { return [this](int grid) { calls << grid; }; }
};

void expectMarker(const grid::GridModel& g, int r, RowMarker marker, const QString& name, int level)
{
    SCOPED_TRACE(testing::Message() << "row " << r);
    EXPECT_EQ(g.rowData(r).toInt(), static_cast<int>(marker));
    EXPECT_EQ(g.text(r, SheetColumns::RecordId), QString::number(static_cast<int>(marker)));
    EXPECT_EQ(g.text(r, SheetColumns::Name), name);
    EXPECT_EQ(g.text(r, SheetColumns::Level), QString::number(level));
    EXPECT_TRUE(g.isNode(r));
    EXPECT_EQ(g.outlineLevel(r), level);
}

}  // namespace

TEST(InputXJ, SubtotalOnTheEmptyRowAfterTheItems)
{
    for (qint32 mode : {kBillPricing, kNormPricing}) {
        SCOPED_TRACE(mode);
        Context c(mode);
        Repricing pricing;
        c.ctx.TotalPrice = pricing.hook();
        grid::GridModel g = billSheet();
        g.setText(5, SheetColumns::Sequence, QStringLiteral("9"));  // column 0 is not touched
        g.setCurrentCell(5, SheetColumns::Code);
        EXPECT_EQ(editor::InputXJ(g, 2, c.ctx), 5);
        EXPECT_EQ(g.rows(), 12);  // the empty row was taken
        expectMarker(g, 5, RowMarker::Subtotal, SubtotalName, c.ctx.topItemLevel);
        EXPECT_EQ(g.text(5, SheetColumns::RowKind), QStringLiteral("8"));
        EXPECT_EQ(g.text(5, SheetColumns::Sequence), QStringLiteral("9"));
        for (int col = 1; col < g.cols(); ++col)
            EXPECT_TRUE(g.cellBold(5, col)) << col;
        EXPECT_FALSE(g.cellBold(5, 0));
        EXPECT_EQ(pricing.calls, QList<int>{2});
        EXPECT_EQ(c.record.NeedSave, -1);
        EXPECT_EQ(c.record.NeedCollect, -1);
    }
}

TEST(InputXJ, TotalDirectlyBelowASubtotalAndSubtotalBelowAnythingElse)
{
    Context c(kBillPricing);
    grid::GridModel g = billSheet();
    g.setCurrentCell(5, 3);
    editor::InputXJ(g, 2, c.ctx);
    g.setCurrentCell(6, 3);
    editor::InputXJ(g, 2, c.ctx);
    expectMarker(g, 6, RowMarker::Total, TotalName, 0);
    g.setCurrentCell(7, 3);
    editor::InputXJ(g, 2, c.ctx);  // below a total
    expectMarker(g, 7, RowMarker::Subtotal, SubtotalName, 0);

    putRow(g, 8, {0, {}, QStringLiteral("第二部分"), QStringLiteral("-1")});
    g.setCurrentCell(9, 3);
    editor::InputXJ(g, 2, c.ctx);  // below a title
    expectMarker(g, 9, RowMarker::Subtotal, SubtotalName, 0);
}

TEST(InputXJ, ANamedRowMovesDownUnderTheNewMarker)
{
    Context c(kBillPricing);
    grid::GridModel g = billSheet();
    g.setCurrentCell(3, 3);
    EXPECT_EQ(editor::InputXJ(g, 3, c.ctx), 3);
    EXPECT_EQ(g.rows(), 13);
    expectMarker(g, 3, RowMarker::Subtotal, SubtotalName, 0);
    EXPECT_EQ(g.text(4, SheetColumns::Name), QStringLiteral("挖一般土方"));
    EXPECT_EQ(g.text(4, SheetColumns::Code), QStringLiteral("010101002001"));
    EXPECT_EQ(g.text(5, SheetColumns::Code), QStringLiteral("1-2-1"));
}

// A row with a typed code but no name yet, a supplementary row without a name, a row holding
// only a quantity: none of them is taken over; an unnamed title is.
TEST(InputXJ, OnlyAnEmptyOrUnnamedMarkerRowIsTakenOver)
{
    struct Case {
        const char* what;
        std::function<void(grid::GridModel&, int)> fill;
        bool reused;
    };
    const QList<Case> cases = {
        {"typed code", [](grid::GridModel& g, int r) { g.setText(r, SheetColumns::Code, "1-1-1"); }, false},
        {"supplementary", [](grid::GridModel& g, int r) {
             g.setText(r, SheetColumns::RowKind, "9");
             g.setText(r, SheetColumns::UnitPrice, "12.50");
         }, false},
        {"quantity only", [](grid::GridModel& g, int r) { g.setText(r, SheetColumns::Quantity, "3.5"); }, false},
        {"unnamed title", [](grid::GridModel& g, int r) {
             g.setText(r, SheetColumns::RecordId, "-1");
             g.setText(r, SheetColumns::RowKind, "7");
         }, true},
        {"blank with zeros", [](grid::GridModel& g, int r) {
             g.setText(r, SheetColumns::Mark, "0");
             g.setText(r, SheetColumns::MeasureFlag, "0");
         }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Context c(kBillPricing);
        grid::GridModel g = billSheet();
        k.fill(g, 5);
        const grid::GridModel before = g;
        g.setCurrentCell(5, 3);
        editor::InputXJ(g, 2, c.ctx);
        expectMarker(g, 5, RowMarker::Subtotal, SubtotalName, 0);
        EXPECT_EQ(g.rows(), k.reused ? 12 : 13);
        if (!k.reused)
            for (int col = 1; col < g.cols(); ++col)
                EXPECT_EQ(g.text(6, col), before.text(5, col)) << col;
    }
}

TEST(InputXJ, NothingOnTheFirstRowOrWithoutACurrentRow)
{
    Context c(kBillPricing);
    Repricing pricing;
    c.ctx.TotalPrice = pricing.hook();
    grid::GridModel g = billSheet();
    const grid::GridModel before = g;
    for (int row : {-1, 0, 1}) {
        g.setCurrentCell(row, 3);
        EXPECT_EQ(editor::InputXJ(g, 2, c.ctx), -1);
    }
    g.setCurrentCell(-1, -1);
    EXPECT_TRUE(g == before);
    EXPECT_TRUE(pricing.calls.isEmpty());
    EXPECT_EQ(c.record.NeedSave, 0);
}

TEST(InputXJ, NoRepricingUnderTheBatchFlag)
{
    Context c(kBillPricing);
    Repricing pricing;
    c.ctx.TotalPrice = pricing.hook();
    c.ctx.batchXJ = true;
    grid::GridModel g = billSheet();
    for (int row : {3, 7}) {
        g.setCurrentCell(row, 3);
        editor::InputXJ(g, 2, c.ctx);
    }
    EXPECT_TRUE(pricing.calls.isEmpty());
    expectMarker(g, 3, RowMarker::Subtotal, SubtotalName, 0);
    expectMarker(g, 7, RowMarker::Subtotal, SubtotalName, 0);
    // Without a hook nothing is repriced either, and nothing fails.
    c.ctx.batchXJ = false;
    c.ctx.TotalPrice = nullptr;
    g.setCurrentCell(9, 3);
    EXPECT_EQ(editor::InputXJ(g, 2, c.ctx), 9);
}

// The repricing of a bill-mode sheet puts a subtotal after its last named row unless that row is
// the total; the marker step makes the sheet end with a subtotal and a total.
TEST(InputXJ, RepricingEndsABillSheetWithSubtotalAndTotal)
{
    Context c(kBillPricing);
    grid::GridModel g = billSheet();
    std::function<void(int)> totalPrice = [&](int index) {
        int last = -1;
        for (int r = 1; r < g.rows(); ++r)
            if (!g.text(r, SheetColumns::Name).isEmpty())
                last = r;
        if (last < 0 || g.text(last, SheetColumns::RecordId) == QLatin1String("-5") || last + 1 >= g.rows())
            return;
        g.setCurrentCell(last + 1, 3);
        editor::InputXJ(g, index, c.ctx);
    };
    c.ctx.TotalPrice = totalPrice;
    g.setCurrentCell(5, 3);
    editor::InputXJ(g, 2, c.ctx);
    expectMarker(g, 5, RowMarker::Subtotal, SubtotalName, 0);
    expectMarker(g, 6, RowMarker::Total, TotalName, 0);
    EXPECT_TRUE(g.text(7, SheetColumns::Name).isEmpty());

    // On the grid's last row the subtotal gets no total after it.
    grid::GridModel small = emptySheet(4, 0);
    putRow(small, 1, {0, "010101001001", "平整场地", "11"});
    putRow(small, 2, {1, "1-1-1", "人工平整", "101"});
    grid::GridModel* target = &small;
    c.ctx.TotalPrice = [&](int index) {
        int last = -1;
        for (int r = 1; r < target->rows(); ++r)
            if (!target->text(r, SheetColumns::Name).isEmpty())
                last = r;
        if (last < 0 || target->text(last, SheetColumns::RecordId) == QLatin1String("-5") || last + 1 >= target->rows())
            return;
        target->setCurrentCell(last + 1, 3);
        editor::InputXJ(*target, index, c.ctx);
    };
    small.setCurrentCell(3, 3);
    editor::InputXJ(small, 2, c.ctx);
    expectMarker(small, 3, RowMarker::Subtotal, SubtotalName, 0);
    EXPECT_EQ(small.rows(), 4);
}

TEST(InputBT, TitleReplacesOnlyEmptyAndMarkerRows)
{
    struct Case {
        const char* what;
        std::function<void(grid::GridModel&, int)> fill;
        bool reused;
    };
    const QList<Case> cases = {
        {"priced row", [](grid::GridModel& g, int r) { putRow(g, r, {0, "010101003001", "回填方", "13"}); }, false},
        {"typed row", [](grid::GridModel& g, int r) {
             g.setText(r, SheetColumns::Code, "010103");
             g.setText(r, SheetColumns::Name, "回填");
         }, false},
        {"supplementary row", [](grid::GridModel& g, int r) {
             g.setText(r, SheetColumns::Code, "补-1");
             g.setText(r, SheetColumns::Name, "外运");
             g.setText(r, SheetColumns::RowKind, "9");
             g.setText(r, SheetColumns::RecordId, "0");
         }, false},
        {"empty row", [](grid::GridModel&, int) {}, true},
        {"subtotal", [](grid::GridModel& g, int r) {
             putRow(g, r, {0, {}, SubtotalName, "-2"});
             g.setText(r, SheetColumns::Amount, "1234.56");
             g.setBold(grid::CellRange(r, 1, r, g.cols() - 1), true);
         }, true},
        {"total", [](grid::GridModel& g, int r) { putRow(g, r, {0, {}, TotalName, "-5"}); }, true},
        {"title", [](grid::GridModel& g, int r) { putRow(g, r, {0, {}, "土石方工程", "-1"}); }, true},
    };
    for (qint32 mode : {kBillPricing, kNormPricing}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << k.what << " mode " << mode);
            Context c(mode);
            grid::GridModel g = billSheet();
            k.fill(g, 6);
            const grid::GridModel before = g;
            g.setCurrentCell(6, 4);
            EXPECT_EQ(editor::InputBT(g, c.ctx), 6);
            expectMarker(g, 6, RowMarker::Title, QString(), c.ctx.topItemLevel);
            EXPECT_EQ(g.text(6, SheetColumns::RowKind), QStringLiteral("7"));
            EXPECT_TRUE(g.text(6, SheetColumns::Amount).isEmpty());
            for (int col = 1; col < g.cols(); ++col)
                EXPECT_EQ(g.cellBold(6, col), col == SheetColumns::Name) << col;
            EXPECT_EQ(g.rows(), k.reused ? 12 : 13);
            if (!k.reused)
                for (int col = 1; col < g.cols(); ++col)
                    EXPECT_EQ(g.text(7, col), before.text(6, col)) << col;
            EXPECT_EQ(c.record.NeedSave, -1);
        }
    }
}

TEST(InputBT, OnTheFirstDataRowAndWithoutACurrentRow)
{
    Context c(kBillPricing);
    grid::GridModel g = billSheet();
    g.setCurrentCell(1, 3);
    EXPECT_EQ(editor::InputBT(g, c.ctx), 1);  // the priced first row moves down
    EXPECT_EQ(g.text(2, SheetColumns::Name), QStringLiteral("平整场地"));
    g.setCurrentCell(-1, -1);
    const grid::GridModel before = g;
    EXPECT_EQ(editor::InputBT(g, c.ctx), -1);
    g.setCurrentCell(0, 3);
    EXPECT_EQ(editor::InputBT(g, c.ctx), -1);
    g.setCurrentCell(-1, -1);
    EXPECT_TRUE(g == before);
}

TEST(AddPart, TitleNamedThenTheCursorOnTheNextCodeCell)
{
    Context c(kNormPricing);
    grid::GridModel g = emptySheet(6, 1);
    putRow(g, 1, {1, "1-1-1", "人工平整", "101"});
    g.setCurrentCell(1, 4);
    EXPECT_EQ(editor::AddPart(g, QStringLiteral("土石方工程"), c.ctx), 1);
    expectMarker(g, 1, RowMarker::Title, QStringLiteral("土石方工程"), 1);
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), SheetColumns::Code);
    EXPECT_EQ(g.text(2, SheetColumns::Code), QStringLiteral("1-1-1"));

    // On the last row the cursor stays on the title.
    g.setCurrentCell(g.rows() - 1, 4);
    const int last = g.rows() - 1;
    EXPECT_EQ(editor::AddPart(g, QStringLiteral("砌筑工程"), c.ctx), last);
    EXPECT_EQ(g.row(), last);
}

TEST(SubtotalTool, SubtotalThenTheNextRowForACode)
{
    Context c(kBillPricing);
    grid::GridModel g = billSheet();
    g.setCurrentCell(5, 4);
    EXPECT_EQ(editor::SubtotalThenNextRow(g, 2, c.ctx), 6);
    EXPECT_EQ(g.row(), 6);
    EXPECT_EQ(g.col(), SheetColumns::Code);

    // Hidden rows are stepped over.
    g.setRowHidden(8, true);
    g.setCurrentCell(7, 4);
    EXPECT_EQ(editor::SubtotalThenNextRow(g, 2, c.ctx), 9);

    // On the last row a new empty row is appended for the code.
    const int last = g.rows() - 1;
    g.setCurrentCell(last, 4);
    EXPECT_EQ(editor::SubtotalThenNextRow(g, 2, c.ctx), last + 1);
    EXPECT_EQ(g.rows(), last + 2);
    expectMarker(g, last, RowMarker::Subtotal, SubtotalName, 0);
    EXPECT_TRUE(g.isNode(last + 1));
    EXPECT_EQ(g.text(last + 1, SheetColumns::Name), QString());
}

TEST(PartMenu, CaptionGivesThePartName)
{
    EXPECT_EQ(editor::PartNameOfCaption(QStringLiteral("1. 土石方工程")), QStringLiteral("土石方工程"));
    EXPECT_EQ(editor::PartNameOfCaption(QStringLiteral("12. 土石方工程")), QStringLiteral("土石方工程"));
    EXPECT_EQ(editor::PartNameOfCaption(QStringLiteral("A12. 门窗")), QStringLiteral(". 门窗"));
}

namespace {

class PartMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        conn.open(dir.path() + QStringLiteral("/HJ.mdb"), QString(), db::Connection::OpenMode::CreateIfMissing);
        bars = new ui::CommandBars(&host);
        ui::BandDef menu;
        menu.name = editor::kPartMenuBand;
        menu.kind = ui::BandKind::Popup;
        bars->build({menu});
    }

    void createParts(const QStringList& rows)
    {
        conn.executeScript(QStringLiteral("CREATE TABLE D_Part (Code TEXT, PartName TEXT);"));
        for (const QString& row : rows)
            conn.execute(QStringLiteral("INSERT INTO D_Part VALUES (?, ?)"), {row.section('|', 0, 0), row.section('|', 1)});
    }

    QStringList tools() const
    {
        QStringList out;
        for (const QString& key : bars->toolKeys(editor::kPartMenuBand)) {
            const ui::ToolDef t = bars->tool(editor::kPartMenuBand, key);
            out << QStringLiteral("%1 %2 %3").arg(t.key).arg(t.id).arg(t.caption);
        }
        return out;
    }

    QTemporaryDir dir;
    db::Connection conn;
    QWidget host;
    ui::CommandBars* bars = nullptr;
};

}  // namespace

TEST_F(PartMenuTest, OneToolPerPartInTableOrderRebuiltWithoutDuplicates)
{
    createParts({"2|砌筑工程", "1|土石方工程", "10|屋面及防水工程"});
    ui::RecordingResponder boxes;
    EXPECT_TRUE(editor::AddmnuPart(*bars, [this] { return &conn; }));
    const QStringList expected = {"Part_1 1101 2. 砌筑工程", "Part_2 1102 1. 土石方工程",
                                  "Part_3 1103 10. 屋面及防水工程"};
    EXPECT_EQ(tools(), expected);
    EXPECT_TRUE(editor::AddmnuPart(*bars, [this] { return &conn; }));
    EXPECT_EQ(tools(), expected);
    EXPECT_TRUE(boxes.requests().isEmpty());

    // A shorter table replaces the tools.
    conn.execute(QStringLiteral("DELETE FROM D_Part WHERE Code <> '1'"));
    editor::AddmnuPart(*bars, [this] { return &conn; });
    EXPECT_EQ(tools(), QStringList{"Part_1 1101 1. 土石方工程"});
}

TEST_F(PartMenuTest, WithoutThePartTableTheMenuKeepsWhatItHeld)
{
    createParts({"1|土石方工程"});
    editor::AddmnuPart(*bars, [this] { return &conn; });
    conn.executeScript(QStringLiteral("DROP TABLE D_Part;"));

    ui::RecordingResponder boxes;
    EXPECT_FALSE(editor::AddmnuPart(*bars, [this] { return &conn; }));
    EXPECT_EQ(tools(), QStringList{"Part_1 1101 1. 土石方工程"});
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].text, QStringLiteral("分部名称库不存在！"));
    EXPECT_EQ(boxes.requests()[0].caption, QStringLiteral("墨凡套价"));
    EXPECT_EQ(boxes.requests()[0].icon, ui::Icon::Warning);

    // A norm system that cannot be opened says the same.
    EXPECT_FALSE(editor::AddmnuPart(*bars, []() -> db::Connection* { return nullptr; }));
    EXPECT_FALSE(editor::AddmnuPart(*bars, []() -> db::Connection* { throw std::runtime_error("closed"); }));
    EXPECT_EQ(boxes.texts(), QStringList(3, QStringLiteral("分部名称库不存在！")));
    EXPECT_EQ(tools(), QStringList{"Part_1 1101 1. 土石方工程"});
}
