// Every import that adds rows to a sheet ending with its subtotal and total rows puts the new rows
// above them: the sheet keeps one closing total, below everything it sums.
#include "common/QStringPrinter.h"
#include "imports/OtherItemsImport.h"
#include "imports/QuantityFixture.h"
#include "imports/RebarSummary.h"
#include "imports/TakeoffImport.h"
#include "imports/core/PreviewWriters.h"
#include "imports/core/QuantityImport.h"
#include "imports/core/QuantityRows.h"
#include "imports/core/SheetPreparation.h"
#include "imports/core/SpreadsheetWriters.h"
#include "platform/ui/RecordingResponder.h"

#include <gtest/gtest.h>
#include <functional>

using namespace qtest;
namespace SC = SheetColumns;

namespace {

// A sheet of one bill closed by its subtotal and total rows, then empty rows.
void closedSheet(grid::GridModel& g)
{
    emptySheet(g, 10);
    g.setText(1, SC::Code, QStringLiteral("010101003001"));
    g.setText(1, SC::Name, QStringLiteral("原有清单"));
    g.setText(1, SC::RecordId, QStringLiteral("5"));
    const auto marker = [&g](int row, RowMarker m, const QString& name) {
        g.setRowData(row, static_cast<int>(m));
        g.setText(row, SC::RecordId, QString::number(static_cast<int>(m)));
        g.setText(row, SC::RowKind, QStringLiteral("8"));
        g.setText(row, SC::Name, name);
    };
    marker(2, RowMarker::Subtotal, SubtotalName);
    marker(3, RowMarker::Total, TotalName);
    g.setCurrentCell(5, SC::Code);
}

// The sheet's rows that hold a code or a name, as "code|name", from the top.
QStringList filledRows(const grid::GridModel& g, int nameColumn = SC::Name, int codeColumn = SC::Code)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r) {
        const QString code = codeColumn >= 0 ? g.text(r, codeColumn) : QString();
        if (!code.isEmpty() || !g.text(r, nameColumn).isEmpty())
            out << code + QLatin1Char('|') + g.text(r, nameColumn);
    }
    return out;
}

const QString kSubtotalRow = QLatin1Char('|') + SubtotalName;
const QString kTotalRow = QLatin1Char('|') + TotalName;

class ClosingRows : public ImportStateTest {};

TEST_F(ClosingRows, EveryImportThatAppendsWritesAboveTheClosingSubtotalAndTotal)
{
    const grid::GridModel spreadsheet = previewGrid({{QStringLiteral("010101001001"), QStringLiteral("平整场地"),
                                                             QStringLiteral("m2"), QStringLiteral("100")},
                                                            {QStringLiteral("1-1-1"), QStringLiteral("人工挖土"),
                                                             QStringLiteral("10m3"), QStringLiteral("10")}});
    imports::SpreadsheetColumns columns;
    columns.code = 1, columns.name = 2, columns.unit = 3, columns.quantity = 4;
    const grid::GridModel takeoff = previewGrid({{QStringLiteral("010101001001"), QStringLiteral("平整场地"), QStringLiteral("m2"),
                                                     QStringLiteral("100.00"), QStringLiteral("1")},
                                                    {QStringLiteral("1-1-1"), QStringLiteral("人工挖土"), QStringLiteral("10m3"),
                                                     QStringLiteral("10.00"), QStringLiteral("2")}},
                                                   imports::takeoff::kColumns);
    // A file of bills with their norms for bill mode, of norms for norm mode, laid out as the
    // dialog shows it on the sub-item tab.
    const auto putQuantities = [&](FakeTarget& t) {
        grid::GridModel file = t.mode == 1 ? quantityGrid({norm("1-1-1", "人工挖土", "10")})
                                           : quantityGrid({bill("010101001001", "平整场地", "100"), norm("1-1-1", "人工挖土", "10")});
        imports::quantity::FormatGclGrid(file, 1, t.mode);
        EXPECT_EQ(imports::PutQuantities(t, file, {}), imports::PutOutcome::Written);
    };
    grid::GridModel rebar;
    imports::rebar::InitGJGrid(rebar);
    rebar.setRows(2);
    rebar.setText(1, 1, QStringLiteral("4-1-1"));
    rebar.setText(1, 2, QStringLiteral("现浇构件钢筋"));
    rebar.setText(1, 4, QStringLiteral("1.25"));

    struct Case {
        const char* what;
        qint32 mode;
        std::function<void(FakeTarget&)> import;
        QStringList written;  // the rows between the old bill and the closing rows
    };
    const QStringList billAndNorm{QStringLiteral("010101001001|平整场地"), QStringLiteral("1-1-1|人工挖土")};
    const std::vector<Case> cases = {
        {"Excel, bill mode", 2,
         [&](FakeTarget& t) {
             grid::GridModel p = spreadsheet;
             EXPECT_EQ(imports::PutSpreadsheet(t, p, columns), imports::SpreadsheetOutcome::Written);
         },
         billAndNorm},
        {"Excel, norm mode", 1,
         [&](FakeTarget& t) {
             grid::GridModel p = spreadsheet;
             EXPECT_EQ(imports::PutSpreadsheet(t, p, columns), imports::SpreadsheetOutcome::Written);
         },
         {QStringLiteral("1-1-1|人工挖土")}},
        {"takeoff file", 2,
         [&](FakeTarget& t) {
             grid::GridModel p = takeoff;
             EXPECT_EQ(imports::takeoff::PutTakeoff(t, p), imports::takeoff::PutOutcome::Written);
         },
         billAndNorm},
        {"quantity file, bill mode", 2, putQuantities, billAndNorm},
        {"quantity file, norm mode", 1, putQuantities, {QStringLiteral("1-1-1|人工挖土")}},
        {"rebar summary, the cursor below the total", 2,
         [&](FakeTarget& t) { EXPECT_EQ(imports::rebar::PutRebar(t, rebar), imports::rebar::PutOutcome::Written); },
         {QStringLiteral("4-1-1|现浇构件钢筋")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeTarget t(c.mode, 1);
        t.libraryBills << QStringLiteral("010101001");
        closedSheet(t.subItems);
        ui::RecordingResponder boxes;
        boxes.setDefaultAnswer(ui::Answer::No);  // append
        c.import(t);
        QStringList expected{QStringLiteral("010101003001|原有清单")};
        expected << c.written << kSubtotalRow << kTotalRow;
        const grid::GridModel& g = t.subItems;
        EXPECT_EQ(filledRows(g), expected) << filledRows(g).join(QLatin1Char('/')).toStdString();
        // The closing rows follow the last row written; the rows below them stay empty room.
        int total = -1;
        for (int r = 1; r < g.rows(); ++r)
            if (g.text(r, SC::Name) == TotalName)
                total = r;
        ASSERT_GT(total, 2);
        EXPECT_EQ(g.text(total - 1, SC::Name), SubtotalName);
        EXPECT_FALSE(g.text(total - 2, SC::Code).isEmpty() && g.text(total - 2, SC::Name).isEmpty());
        EXPECT_EQ(g.text(total, SC::RecordId), QStringLiteral("-5"));
        EXPECT_GT(g.rows() - 1, total) << "room stays below the total";
    }
}

TEST_F(ClosingRows, ALoneClosingSubtotalAndASheetWithoutClosingRows)
{
    const grid::GridModel p = previewGrid({{QStringLiteral("1-1-1"), QStringLiteral("人工挖土"), QStringLiteral("10m3"),
                                                   QStringLiteral("10")}});
    imports::SpreadsheetColumns columns;
    columns.code = 1, columns.name = 2, columns.unit = 3, columns.quantity = 4;
    ui::RecordingResponder boxes;
    boxes.setDefaultAnswer(ui::Answer::No);
    {
        // A subtotal waiting for its total closes the sheet as well.
        FakeTarget t(1, 1);
        closedSheet(t.subItems);
        for (int c = 1; c < t.subItems.cols(); ++c)
            t.subItems.setText(3, c, QString());
        grid::GridModel q = p;
        ASSERT_EQ(imports::PutSpreadsheet(t, q, columns), imports::SpreadsheetOutcome::Written);
        EXPECT_EQ(filledRows(t.subItems), (QStringList{QStringLiteral("010101003001|原有清单"), QStringLiteral("1-1-1|人工挖土"), kSubtotalRow}));
    }
    {
        // A norm-mode sheet's fee summary rows follow its total, or close it alone.
        for (const bool totals : {true, false}) {
            SCOPED_TRACE(totals);
            FakeTarget t(1, 1);
            closedSheet(t.subItems);
            grid::GridModel& g = t.subItems;
            if (!totals)
                for (int r : {2, 3})
                    for (int c = 1; c < g.cols(); ++c)
                        g.setText(r, c, QString());
            const int summary = totals ? 4 : 2;
            g.setText(summary, SC::Name, QStringLiteral("建筑工程费用合计"));
            g.setText(summary, SC::RecordId, QString::number(static_cast<int>(RowMarker::FeeSummary)));
            g.setText(summary + 1, SC::Name, QStringLiteral("安全文明施工费"));
            g.setText(summary + 1, SC::RecordId, QString::number(static_cast<int>(RowMarker::FeeSummary)));
            grid::GridModel q = p;
            ASSERT_EQ(imports::PutSpreadsheet(t, q, columns), imports::SpreadsheetOutcome::Written);
            QStringList expected{QStringLiteral("010101003001|原有清单"), QStringLiteral("1-1-1|人工挖土")};
            if (totals)
                expected << kSubtotalRow << kTotalRow;
            expected << QStringLiteral("|建筑工程费用合计") << QStringLiteral("|安全文明施工费");
            EXPECT_EQ(filledRows(g), expected) << filledRows(g).join(QLatin1Char('/')).toStdString();
        }
    }
    {
        // A total that is not the last named row closes nothing: the rows go after the last one.
        FakeTarget t(1, 1);
        closedSheet(t.subItems);
        t.subItems.setText(4, SC::Name, QStringLiteral("说明"));
        grid::GridModel q = p;
        ASSERT_EQ(imports::PutSpreadsheet(t, q, columns), imports::SpreadsheetOutcome::Written);
        EXPECT_EQ(filledRows(t.subItems).mid(1), (QStringList{kSubtotalRow, kTotalRow, QStringLiteral("|说明"), QStringLiteral("1-1-1|人工挖土")}));
    }
}

// The other items: the page and the detail tables mark their subtotal and total rows in the row
// data. The day-work table is laid out in sections, each closed by its subtotal: a labour line goes
// after the labour section's last line, and the machine section and the total stay as they were.
TEST_F(ClosingRows, OtherItemsAppendAboveTheirClosingRows)
{
    grid::GridModel preview;
    preview.setRows(3);
    preview.setCols(7);
    preview.setText(1, 2, QStringLiteral("名称"));
    preview.setText(2, 1, QStringLiteral("1"));
    preview.setText(2, 2, QStringLiteral("普工"));
    preview.setText(2, 3, QStringLiteral("工日"));
    preview.setText(2, 4, QStringLiteral("2"));
    preview.setText(2, 5, QStringLiteral("80"));
    const int subtotal = static_cast<int>(RowMarker::Subtotal);
    const int total = static_cast<int>(RowMarker::OtherItemsTotal);

    grid::GridModel day;
    day.setCols(8);
    day.setRows(23);
    day.setFixedRows(1);
    day.setText(1, 0, QStringLiteral("一"));
    day.setText(1, 3, QStringLiteral("人工"));
    day.setText(2, 3, QStringLiteral("技工"));
    day.setText(14, 0, QStringLiteral("三"));
    day.setText(14, 3, QStringLiteral("施工机械"));
    for (int r : {6, 13, 20}) {
        day.setText(r, 3, SubtotalName);
        day.setRowData(r, subtotal);
    }
    day.setText(21, 3, TotalName);
    day.setRowData(21, total);
    day.setCurrentCell(1, 1);
    EXPECT_EQ(imports::OutOtherItems(day, preview, imports::OtherItemsColumns{}, imports::OtherItemsKind::DayWork,
                                     imports::SheetFill::Append),
              1);
    // Into the labour section's next free row, numbered within it; no row added, nothing moved.
    EXPECT_EQ(day.text(3, 3), QStringLiteral("普工"));
    EXPECT_EQ(day.text(3, 7), QStringLiteral("160.00"));
    EXPECT_EQ(day.text(3, 0), QStringLiteral("2"));
    for (int r = 15; r < 20; ++r)
        EXPECT_TRUE(day.text(r, 3).isEmpty()) << r;
    EXPECT_EQ(day.text(20, 3), SubtotalName);
    EXPECT_EQ(day.rowData(20).toInt(), subtotal);
    EXPECT_EQ(day.text(21, 3), TotalName);
    EXPECT_EQ(day.rowData(21).toInt(), total);
    EXPECT_EQ(filledRows(day, 3, -1).count(QLatin1Char('|') + TotalName), 1);
    EXPECT_EQ(day.rows(), 23);

    grid::GridModel page;
    page.setCols(8);
    page.setRows(8);
    page.setFixedRows(1);
    page.setText(1, 2, QStringLiteral("暂列金额"));
    page.setText(2, 2, TotalName);
    page.setRowData(2, total);
    EXPECT_EQ(imports::OutOtherItems(page, preview, imports::OtherItemsColumns{}, imports::OtherItemsKind::Page,
                                     imports::SheetFill::Append),
              1);
    EXPECT_EQ(filledRows(page, 2, -1), (QStringList{QStringLiteral("|暂列金额"), QStringLiteral("|普工"), QLatin1Char('|') + TotalName}));
}

}  // namespace
