// The other-items details without a window: default pages, editing rules, subtotal and total
// rows, closing totals, the linked bases of pages 1 and 5, day work and the material picker.
#include "editor/measures/QTDetails.h"
#include "editor/measures/QTDetailsPicker.h"
#include "editor/sheets/EditorTestSupport.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace S = SheetColumns;
namespace M = CJGridColumns;
constexpr int kSubtotal = -2;
constexpr int kTotal = -10;

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int markerOf(const grid::GridModel& g, int row)
{
    return g.rowData(row).isValid() ? g.rowData(row).toInt() : 0;
}

// A unit work's editor as the details see it: the shipped main database (a copy), a small norm
// database, and the three sheets the details read and write.
class QTDetailsTest : public edtest::ShippedMainDatabaseFixture {
protected:
    void SetUp() override
    {
        ShippedMainDatabaseFixture::SetUp();
        if (!ready())
            return;
        norm.open(dir.filePath(QStringLiteral("HJ.mdb")), QString(), db::Connection::OpenMode::CreateIfMissing);
        norm.executeScript(QStringLiteral(
            "CREATE TABLE D_CJ (ID INTEGER, SysCode INTEGER, Code TEXT, Name TEXT, Unit TEXT, Kind TEXT, Type INTEGER);"
            "CREATE TABLE D_CJDJZ (MateID INTEGER, CoreCode TEXT, CorePrice REAL);"
            "CREATE TABLE D_CJDJSD (MateID INTEGER, CoreCode TEXT, CorePrice REAL, CorePriceHS REAL, fl REAL);"
            "INSERT INTO D_CJ VALUES (1, 13, '13', '综合工日', '工日', 'AA', 0);"
            "INSERT INTO D_CJ VALUES (2, 1001, '1001', '水泥', 't', 'AB', 0);"
            "INSERT INTO D_CJ VALUES (3, 2005, '2005', '砂子', 'm3', 'AB', 0);"
            "INSERT INTO D_CJ VALUES (4, 9001, '9001', '搅拌机', '台班', 'AD', 0);"
            "INSERT INTO D_CJDJSD VALUES (1, 'JN', 120.5, 120.5, 0);"
            "INSERT INTO D_CJDJSD VALUES (2, 'JN', 410.25, 480, 0.17);"
            "INSERT INTO D_CJDJSD VALUES (4, 'QD', 300, 300, 0);"));
        folder = dir.filePath(QStringLiteral("work"));
        QDir().mkpath(folder);

        subItems.setCols(S::Count);
        subItems.setRows(1);
        subItems.setFixedRows(1);
        otherItems.setCols(9);
        otherItems.setRows(20);
        otherItems.setFixedRows(1);
        const char* names[] = {"暂列金额", "特殊项目费用", "计日工", "总承包服务费"};
        for (int r = 1; r <= 4; ++r)
            otherItems.setText(r, 2, QString::fromUtf8(names[r - 1]));
        otherItems.setText(5, 2, QStringLiteral("  合    计"));
        otherItems.setRowData(5, kTotal);
        materials.setCols(M::SeparateBaseFlag + 2);
        materials.setRows(1);
        materials.setFixedRows(1);

        previousFormat = modFuction::AmountFormat;
        modFuction::AmountFormat = QStringLiteral("0.00");
        inputs.GetFBPrice = 100000;
        inputs.GetCoreCode = QStringLiteral("JN");
        inputs.GetDJCode = QStringLiteral("SD");
        inputs.GetSystemXH = 1;
    }

    void TearDown() override { modFuction::AmountFormat = previousFormat; }

    measures::DetailEditor editor()
    {
        measures::DetailEditor e;
        e.grid = [this](int index) -> grid::GridModel* {
            if (gone)
                return nullptr;
            switch (index) {
            case EditorGrid::SubItems: return &subItems;
            case EditorGrid::OtherItems: return &otherItems;
            case EditorGrid::Materials: return &materials;
            default: return nullptr;
            }
        };
        e.workFolder = [this] { return gone ? QString() : folder; };
        e.TotalQTPrice = [this] { ++totalQTPriceRuns; };
        e.mainConnection = [this] { return &mainConn; };
        e.normSystem = [this] { return &norm; };
        return e;
    }

    // A line of the materials sheet.
    int materialLine(const QString& code, const QString& name, bool provisional, const QString& supply = {},
                     const QString& amount = QStringLiteral("100.00"))
    {
        const int row = materials.rows();
        materials.setRows(row + 1);
        materials.setText(row, M::Code, code);
        materials.setText(row, M::Name, name);
        materials.setText(row, M::Unit, QStringLiteral("t"));
        materials.setText(row, M::Quantity, QStringLiteral("2"));
        materials.setText(row, M::MarketPrice, QStringLiteral("50.00"));
        materials.setText(row, M::MarketAmount, amount);
        materials.setText(row, M::MaterialId, QString::number(row));
        materials.setText(row, M::Provisional, provisional ? QStringLiteral("-1") : QStringLiteral("0"));
        materials.setText(row, M::SupplyKind, supply);
        return row;
    }
    // The summary row the materials sheet ends with.
    void materialTotals()
    {
        const int row = materials.rows();
        materials.setRows(row + 1);
        materials.setText(row, M::Name, QStringLiteral("合计"));
        materials.setText(row, M::MaterialId, QStringLiteral("-10"));
    }

    // A bill item of the sub-item sheet.
    int billItem(const QString& code, int mark, int level, double q, double u, double f, double p16 = 0,
                 double p17 = 0, double p18 = 0)
    {
        const int row = subItems.rows();
        subItems.setRows(row + 1);
        subItems.setText(row, S::Code, code);
        subItems.setText(row, S::Name, QStringLiteral("项目%1").arg(row));
        subItems.setText(row, S::Quantity, QString::number(q));
        subItems.setText(row, S::UnitPrice, QString::number(u));
        subItems.setText(row, S::FeeBase, QString::number(f));
        subItems.setText(row, S::CompositeLabour, QString::number(p16));
        subItems.setText(row, S::CompositeMaterial, QString::number(p17));
        subItems.setText(row, S::CompositeMachine, QString::number(p18));
        subItems.setText(row, S::MeasureFlag, QString::number(mark));
        subItems.setText(row, S::Level, QString::number(level));
        return row;
    }

    QString pagePath(int n) const { return folder + QStringLiteral("/QT_%1").arg(n); }

    db::Connection norm;
    QString folder;
    grid::GridModel subItems;
    grid::GridModel otherItems;
    grid::GridModel materials;
    measures::DetailInputs inputs;
    int totalQTPriceRuns = 0;
    bool gone = false;
    QString previousFormat;
    ui::RecordingResponder responder;
};

TEST_F(QTDetailsTest, AUnitWorkWithoutPageFilesGetsTheDefaultPages)
{
    materialLine(QStringLiteral("1001"), QStringLiteral("水泥"), false);
    materialLine(QStringLiteral("2005"), QStringLiteral("砂子"), true, QStringLiteral("甲供"));
    materialLine(QStringLiteral("3001"), QStringLiteral("钢筋"), true);
    materialTotals();
    measures::QTDetails d(editor(), inputs);
    ASSERT_TRUE(d.Load());
    EXPECT_TRUE(responder.texts().isEmpty());

    const grid::GridModel& p1 = d.page(1);
    EXPECT_EQ(p1.cols(), 8);
    EXPECT_EQ(p1.colWidth(7), 0);
    EXPECT_EQ(p1.text(1, 1), QStringLiteral("暂列金额"));
    EXPECT_EQ(p1.text(1, 2), QStringLiteral("项"));
    EXPECT_EQ(p1.text(1, 7), QStringLiteral("1"));
    EXPECT_EQ(p1.text(1, 3), QStringLiteral("100000.00"));  // linked to the sub-items total
    EXPECT_EQ(p1.text(2, 1), QStringLiteral("  合    计"));
    EXPECT_EQ(markerOf(p1, 2), kTotal);

    // Page 2: exactly the provisional lines, in sheet order, 20 empty rows after them.
    const grid::GridModel& p2 = d.page(2);
    EXPECT_EQ(p2.cols(), 9);
    EXPECT_EQ(p2.colWidth(8), 0);
    EXPECT_EQ(p2.rows(), 1 + 2 + 20);
    EXPECT_EQ(p2.text(1, 0), QStringLiteral("1"));
    EXPECT_EQ(p2.text(1, 1), QStringLiteral("2005"));
    EXPECT_EQ(p2.text(1, 2), QStringLiteral("砂子"));
    EXPECT_EQ(p2.text(1, 6), QStringLiteral("100.00"));
    EXPECT_EQ(p2.text(1, 7), QStringLiteral("甲供"));
    EXPECT_EQ(p2.text(1, 8), QStringLiteral("2"));
    EXPECT_EQ(p2.text(2, 2), QStringLiteral("钢筋"));
    EXPECT_EQ(p2.text(2, 8), QStringLiteral("3"));

    for (int n : {3, 6}) {
        EXPECT_EQ(d.page(n).rows(), 50) << n;
        for (int r = 1; r < 50; ++r)
            EXPECT_TRUE(d.page(n).text(r, 1).isEmpty()) << n << " " << r;
    }

    const grid::GridModel& p4 = d.page(4);
    EXPECT_EQ(p4.text(1, 0), QStringLiteral("一"));
    EXPECT_EQ(p4.text(1, 3), QStringLiteral("人工"));
    EXPECT_EQ(p4.text(2, 0), QStringLiteral("1"));
    EXPECT_EQ(p4.text(5, 0), QStringLiteral("4"));
    EXPECT_EQ(p4.text(7, 3), QStringLiteral("材料"));
    EXPECT_EQ(p4.text(8, 0), QStringLiteral("1"));
    EXPECT_EQ(p4.text(14, 3), QStringLiteral("施工机械"));
    for (int r : {6, 13, 20}) {
        EXPECT_EQ(markerOf(p4, r), kSubtotal) << r;
        EXPECT_EQ(p4.text(r, 3), QStringLiteral("  小    计"));
        EXPECT_TRUE(p4.text(r, 0).isEmpty());
    }
    EXPECT_EQ(markerOf(p4, 21), kTotal);
    EXPECT_EQ(p4.text(21, 3), QStringLiteral("  合    计"));

    const grid::GridModel& p5 = d.page(5);
    EXPECT_EQ(p5.text(1, 1), QStringLiteral("专业工程总承包服务费"));
    EXPECT_EQ(p5.text(2, 1), QStringLiteral("发包人供应材料总承包服务费"));
    EXPECT_EQ(p5.text(1, p5.cols() - 1), QStringLiteral("1"));
    EXPECT_EQ(p5.text(2, p5.cols() - 1), QStringLiteral("1"));
    EXPECT_TRUE(p5.text(1, 2).isEmpty());  // no specialist works: row 1 keeps its (empty) base
    EXPECT_EQ(p5.text(2, 2), QStringLiteral("200.00"));  // the provisional lines not bought by the contractor
}

TEST_F(QTDetailsTest, EditingRulesPerPage)
{
    measures::QTDetails d(editor(), inputs);
    ASSERT_TRUE(d.Load());
    struct Edit {
        int page;
        int col;
        QString typed;
        QString shown;         // the edited cell afterwards
        int amountCol;         // -1: no amount expected
        QString amount;
    };
    // Each case on row 5 (below the total rows the load placed) with the other operand set first.
    const Edit cases[] = {
        {1, 3, QStringLiteral("2000"), QStringLiteral("2000.00"), 5, QStringLiteral("100.00")},  // rate 5 %
        {1, 4, QStringLiteral("5"), QStringLiteral("5.00"), 5, QStringLiteral("100.00")},
        {1, 5, QStringLiteral("12.345"), QStringLiteral("12.35"), -1, {}},
        {2, 4, QStringLiteral("3"), QStringLiteral("3.00"), 6, QStringLiteral("6.00")},
        {2, 5, QStringLiteral("2.125"), QStringLiteral("2.125"), 6, QStringLiteral("4.25")},
        {3, 5, QStringLiteral("7"), QStringLiteral("7.00"), -1, {}},
        {4, 5, QStringLiteral("4"), QStringLiteral("4.00"), 7, QStringLiteral("12.00")},
        {4, 6, QStringLiteral("1+2"), QStringLiteral("3.00"), 7, QStringLiteral("6.00")},
        {5, 2, QStringLiteral("1000"), QStringLiteral("1000.00"), 5, QStringLiteral("20.00")},
        {5, 4, QStringLiteral("2"), QStringLiteral("2.00"), 5, QStringLiteral("20.00")},
        {6, 3, QStringLiteral("2"), QStringLiteral("2.00"), 5, QStringLiteral("4.00")},
        {6, 4, QStringLiteral("abc"), QStringLiteral("abc"), 5, QStringLiteral("0.00")},  // text stays as typed
    };
    // The operand that is not typed, per page and edited column.
    const auto other = [](int page, int col) -> std::pair<int, QString> {
        switch (page) {
        case 1: return col == 3 ? std::pair(4, QStringLiteral("5")) : std::pair(3, QStringLiteral("2000"));
        case 2: return col == 4 ? std::pair(5, QStringLiteral("2")) : std::pair(4, QStringLiteral("2"));
        case 4: return col == 5 ? std::pair(6, QStringLiteral("3")) : std::pair(5, QStringLiteral("2"));
        case 5: return col == 2 ? std::pair(4, QStringLiteral("2")) : std::pair(2, QStringLiteral("1000"));
        case 6: return col == 3 ? std::pair(4, QStringLiteral("2")) : std::pair(3, QStringLiteral("2"));
        default: return {-1, {}};
        }
    };
    for (const Edit& e : cases) {
        grid::GridModel& g = d.page(e.page);
        const int row = 5;
        const auto [otherCol, otherText] = other(e.page, e.col);
        if (otherCol >= 0)
            g.setText(row, otherCol, otherText);
        g.setText(row, e.col, e.typed);
        d.AfterEdit(e.page, row, e.col);
        EXPECT_EQ(g.text(row, e.col), e.shown) << e.page << "/" << e.col;
        if (e.amountCol >= 0)
            EXPECT_EQ(g.text(row, e.amountCol), e.amount) << e.page << "/" << e.col;
    }
    // Page 2's amount edits place no total row until the subtotal tool or the closing totals.
    for (int r = 1; r < d.page(2).rows(); ++r)
        EXPECT_NE(markerOf(d.page(2), r), kTotal) << r;
    // Page 4: the day-work total is refreshed, the section subtotal too (row 5 is in section one).
    EXPECT_EQ(d.page(4).text(6, 7), QStringLiteral("6.00"));
    EXPECT_EQ(d.page(4).text(21, 7), QStringLiteral("6.00"));
    // An edit of a column without a rule changes nothing else.
    d.page(5).setText(1, 3, QStringLiteral("配合"));
    const QString amount = d.page(5).text(1, 5);
    d.AfterEdit(5, 1, 3);
    EXPECT_EQ(d.page(5).text(1, 5), amount);
    EXPECT_TRUE(responder.texts().isEmpty());
}

TEST_F(QTDetailsTest, DayWorkCodesLookUpTheRegionPrice)
{
    measures::QTDetails d(editor(), inputs);
    ASSERT_TRUE(d.Load());
    grid::GridModel& p4 = d.page(4);
    p4.setText(2, 1, QStringLiteral("12.7"));
    d.AfterEdit(4, 2, 1);
    EXPECT_EQ(p4.text(2, 1), QStringLiteral("13"));
    EXPECT_EQ(p4.text(2, 3), QStringLiteral("综合工日"));
    EXPECT_EQ(p4.text(2, 4), QStringLiteral("工日"));
    EXPECT_EQ(p4.text(2, 6), QStringLiteral("120.50"));
    EXPECT_TRUE(p4.text(2, 7).isEmpty());  // the amount waits for the quantity

    // A material without a price row of the region takes 0.
    p4.setText(3, 1, QStringLiteral("9001"));
    d.AfterEdit(4, 3, 1);
    EXPECT_EQ(p4.text(3, 3), QStringLiteral("搅拌机"));
    EXPECT_EQ(p4.text(3, 6), QStringLiteral("0.00"));

    // 0, below 0, text or an unknown code look nothing up and say nothing.
    for (const QString& typed : {QStringLiteral("0"), QStringLiteral("-13"), QStringLiteral("abc"), QStringLiteral("777")}) {
        p4.setText(4, 1, typed);
        d.AfterEdit(4, 4, 1);
        EXPECT_TRUE(p4.text(4, 3).isEmpty()) << typed.toStdString();
    }
    EXPECT_TRUE(responder.texts().isEmpty());

    // A failing look-up (no price table for the price set) is reported; the row stays.
    d.inputs().GetDJCode = QStringLiteral("XX");
    p4.setText(4, 1, QStringLiteral("1001"));
    d.AfterEdit(4, 4, 1);
    EXPECT_EQ(responder.texts(), QStringList{QStringLiteral("找不到该项材机！")});
    EXPECT_TRUE(p4.text(4, 3).isEmpty());
}

TEST_F(QTDetailsTest, SubtotalToolAndTotalRowPlacement)
{
    measures::QTDetails d(editor(), inputs);
    ASSERT_TRUE(d.Load());
    grid::GridModel& p3 = d.page(3);
    const auto item = [&](int row, const QString& amount) {
        p3.setText(row, 1, QStringLiteral("项%1").arg(row));
        p3.setText(row, 5, amount);
    };
    item(1, QStringLiteral("10.00"));
    item(2, QStringLiteral("20.00"));

    p3.setCurrentCell(1, 1);
    d.InsertXJ(3);  // row 1: nothing
    EXPECT_EQ(markerOf(p3, 1), 0);
    EXPECT_EQ(markerOf(p3, 2), 0);

    // A named row gets a subtotal row below it.
    p3.setCurrentCell(2, 1);
    d.InsertXJ(3);
    EXPECT_EQ(p3.text(2, 1), QStringLiteral("项2"));
    EXPECT_EQ(markerOf(p3, 3), kSubtotal);
    EXPECT_EQ(p3.text(3, 5), QStringLiteral("30.00"));
    EXPECT_EQ(markerOf(p3, 4), kTotal);  // the page's total row below the last filled row
    EXPECT_EQ(p3.text(4, 5), QStringLiteral("30.00"));

    // An empty row becomes the subtotal row; directly below a subtotal row, the total row.
    item(4, QStringLiteral("5.00"));  // the user typed over the old total row
    p3.setRowData(4, 0);
    p3.setCurrentCell(5, 1);
    d.InsertXJ(3);
    EXPECT_EQ(markerOf(p3, 5), kSubtotal);
    EXPECT_EQ(p3.text(5, 5), QStringLiteral("5.00"));
    p3.setCurrentCell(6, 1);
    d.InsertXJ(3);
    EXPECT_EQ(markerOf(p3, 6), kTotal);
    EXPECT_EQ(p3.text(6, 1), QStringLiteral("  合    计"));
    EXPECT_EQ(p3.text(6, 5), QStringLiteral("35.00"));  // every ordinary row, subtotals not counted

    // A row that holds an amount without a name is never taken over as the total row.
    grid::GridModel& p6 = d.page(6);
    p6.setText(1, 1, QStringLiteral("签证"));
    p6.setText(1, 5, QStringLiteral("8.00"));
    p6.setText(2, 5, QStringLiteral("2.00"));
    EXPECT_EQ(d.placeTotalRow(6), 3);
    EXPECT_EQ(p6.text(2, 5), QStringLiteral("2.00"));
    EXPECT_EQ(markerOf(p6, 2), 0);
    d.TotalSB(6);
    EXPECT_EQ(p6.text(3, 5), QStringLiteral("10.00"));

    // The last filled row on the last grid row: no total row.
    const int last = p6.rows() - 1;
    p6.setText(last, 1, QStringLiteral("末行"));
    p6.setText(last, 5, QStringLiteral("1.00"));
    EXPECT_EQ(d.placeTotalRow(6), -1);
    EXPECT_EQ(p6.text(last, 1), QStringLiteral("末行"));
}

// The totals go to the list's items by their names, wherever the items stand: here the settlement
// list (with 索赔及现场签证 and 价格调整费用) with a row of the user's own inserted after 暂列金额,
// which keeps what was typed into it.
TEST_F(QTDetailsTest, ClosingTotalsGoToTheItemsTheyFeedAndThePagesAreSaved)
{
    otherItems.insertRows(2);
    otherItems.setText(2, 2, QStringLiteral("场地清理"));
    otherItems.setText(2, 4, QStringLiteral("1"));
    otherItems.setText(2, 5, QStringLiteral("80.00"));
    otherItems.setText(6, 2, QStringLiteral("索赔及现场签证"));
    otherItems.setRowData(6, QVariant());
    otherItems.setText(7, 2, QStringLiteral("价格调整费用"));
    otherItems.setText(8, 2, QStringLiteral("  合    计"));
    otherItems.setRowData(8, kTotal);
    materialLine(QStringLiteral("2005"), QStringLiteral("砂子"), true, QStringLiteral("甲供"));
    materialTotals();
    measures::QTDetails d(editor(), inputs);
    ASSERT_TRUE(d.Load());
    d.page(1).setText(1, 4, QStringLiteral("10"));
    d.AfterEdit(1, 1, 4);  // 100000 × 10 % = 10000
    d.page(3).setText(1, 1, QStringLiteral("特殊"));
    d.page(3).setText(1, 5, QStringLiteral("300.00"));
    d.page(4).setText(2, 5, QStringLiteral("2"));
    d.page(4).setText(2, 6, QStringLiteral("50"));
    d.AfterEdit(4, 2, 6);
    d.page(5).setText(2, 4, QStringLiteral("1"));
    d.AfterEdit(5, 2, 4);  // 100.00 × 1 % = 1.00
    d.page(6).setText(1, 1, QStringLiteral("索赔"));
    d.page(6).setText(1, 5, QStringLiteral("40.00"));
    totalQTPriceRuns = 0;

    ASSERT_TRUE(d.Close());
    const struct {
        int row;
        QString amount;
    } expected[] = {{1, QStringLiteral("10000.00")}, {3, QStringLiteral("300.00")}, {4, QStringLiteral("100.00")},
                    {5, QStringLiteral("1.00")},     {6, QStringLiteral("40.00")}};
    for (const auto& e : expected) {
        EXPECT_EQ(otherItems.text(e.row, 4), QStringLiteral("1")) << e.row;
        EXPECT_EQ(otherItems.text(e.row, 5), e.amount) << e.row;
        EXPECT_EQ(otherItems.text(e.row, 6), e.amount) << e.row;
    }
    EXPECT_EQ(otherItems.text(2, 5), QStringLiteral("80.00")) << "the user's own row";
    EXPECT_TRUE(otherItems.text(7, 5).isEmpty()) << "价格调整费用 is the adjustment table's";
    EXPECT_TRUE(otherItems.text(8, 5).isEmpty()) << "the total row";
    EXPECT_EQ(totalQTPriceRuns, 5);
    // Page 2's full total stays on page 2; its total row loses its number.
    EXPECT_EQ(d.page(2).text(2, 6), QStringLiteral("100.00"));
    EXPECT_TRUE(d.page(2).text(2, 0).isEmpty());
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(QFileInfo(pagePath(n)).isFile()) << n;
    grid::GridModel reread;
    ASSERT_TRUE(grid::GridFile::load(pagePath(3), reread));
    EXPECT_EQ(reread, d.page(3));
}

TEST_F(QTDetailsTest, SpecialistWorkEstimatesByBillCode)
{
    // Code 01...: r = 24.32, c = 7.87, d = 4.60.
    EXPECT_NEAR(measures::specialistWorkEstimate(QStringLiteral("010101001001"), 10, 100, 1000, 60), 1367.9, 1e-9);
    // Any other code: a = 121.09, b = 15.73585, c = 16.70, d = 8.82, w = 262.35.
    EXPECT_NEAR(measures::specialistWorkEstimate(QStringLiteral("030101001001"), 10, 100, 1000, 60), 2623.5, 1e-9);

    billItem(QStringLiteral("010101001001"), 10, 0, 10, 100, 1000, 20, 30, 10);
    billItem(QStringLiteral("010101001001"), 10, 1, 10, 100, 1000);  // a norm row under it
    billItem(QStringLiteral("030101001001"), 10, 0, 10, 100, 1000, 20, 30, 10);
    billItem(QStringLiteral("040101001001"), 0, 0, 10, 100, 1000);  // not set apart
    measures::QTDetails d(editor(), inputs);
    d.FillZYGC();
    ASSERT_EQ(d.vsfZYGC().rows(), 3);
    EXPECT_EQ(d.vsfZYGC().text(1, 3), QStringLiteral("1367.90"));
    EXPECT_EQ(d.vsfZYGC().text(1, 6), QStringLiteral("1"));
    EXPECT_EQ(d.vsfZYGC().text(2, 3), QStringLiteral("2623.50"));
    EXPECT_EQ(d.vsfZYGC().text(2, 6), QStringLiteral("3"));
    EXPECT_NEAR(d.TotalZYGC(), 3991.4, 1e-9);

    // With whole amounts every estimate is rounded before it is summed.
    modFuction::AmountFormat = QStringLiteral("0");
    d.FillZYGC();
    EXPECT_EQ(d.vsfZYGC().text(1, 3), QStringLiteral("1368"));
    EXPECT_DOUBLE_EQ(d.TotalZYGC(), 1368 + 2624);

    // Page 5 row 1 takes the estimates as its base when linked.
    modFuction::AmountFormat = QStringLiteral("0.00");
    ASSERT_TRUE(d.Load());
    EXPECT_EQ(d.page(5).text(1, 2), QStringLiteral("3991.40"));
}

TEST_F(QTDetailsTest, OwnerSuppliedSumBySupplyKind)
{
    materialLine(QStringLiteral("1"), QStringLiteral("甲供料"), true, QStringLiteral("甲供"), QStringLiteral("100.00"));
    materialLine(QStringLiteral("2"), QStringLiteral("无方式"), true, QString(), QStringLiteral("20.00"));
    materialLine(QStringLiteral("3"), QStringLiteral("甲指"), true, QStringLiteral("甲指乙供"), QStringLiteral("3000.00"));
    materialLine(QStringLiteral("4"), QStringLiteral("乙购料"), true, QStringLiteral("乙购"), QStringLiteral("400.00"));
    materialTotals();
    measures::QTDetails d(editor(), inputs);
    ASSERT_TRUE(d.Load());
    d.page(5).setText(2, 4, QStringLiteral("2"));
    d.AfterEdit(5, 2, 4);
    EXPECT_DOUBLE_EQ(d.TotalPageBase(2), 120);
    EXPECT_EQ(d.page(5).text(2, 2), QStringLiteral("120.00"));
    EXPECT_EQ(d.page(5).text(2, 5), QStringLiteral("2.40"));

    // Only "甲指乙供" and "乙购" left: base and amount 0 once the bases are refreshed.
    for (int r = 1; r <= 2; ++r)
        d.page(2).setText(r, 7, QStringLiteral("乙购"));
    d.RefreshGDBase();
    EXPECT_EQ(d.page(5).text(2, 2), QStringLiteral("0.00"));
    EXPECT_EQ(d.page(5).text(2, 5), QStringLiteral("0.00"));
}

TEST_F(QTDetailsTest, FixedAndLinkedRowsThroughReloads)
{
    materialLine(QStringLiteral("1"), QStringLiteral("甲供料"), true, QStringLiteral("甲供"), QStringLiteral("100.00"));
    materialTotals();
    {
        measures::QTDetails d(editor(), inputs);
        ASSERT_TRUE(d.Load());
        // Page 5: row 1 fixed with a typed base, row 2 stays linked.
        d.ToggleGDBase(5);  // both rows fixed
        d.ToggleGDBase(5);  // both linked again
        EXPECT_TRUE(d.isLinked(5, 1));
        d.page(5).setText(2, d.page(5).cols() - 1, QStringLiteral("0"));
        d.ToggleGDBase(5);  // row 1 becomes fixed, row 2 linked
        EXPECT_FALSE(d.isLinked(5, 1));
        EXPECT_TRUE(d.isLinked(5, 2));
        EXPECT_EQ(d.page(5).cellBackColor(1, 1), QColor(255, 255, 0));
        d.page(5).setText(1, 2, QStringLiteral("5000"));
        d.page(5).setText(1, 4, QStringLiteral("2"));
        d.AfterEdit(5, 1, 4);
        // Page 1 fixed with its own base.
        d.ToggleGDBase(1);
        d.page(1).setText(1, 3, QStringLiteral("8000"));
        d.page(1).setText(1, 4, QStringLiteral("10"));
        d.AfterEdit(1, 1, 4);
        ASSERT_TRUE(d.Close());
    }
    materials.setText(1, M::MarketAmount, QStringLiteral("300.00"));
    inputs.GetFBPrice = 50000;
    billItem(QStringLiteral("010101001001"), 10, 0, 10, 100, 1000);  // now there is a specialist work
    measures::QTDetails again(editor(), inputs);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.page(1).text(1, 3), QStringLiteral("8000"));
    EXPECT_EQ(again.page(1).text(1, 5), QStringLiteral("800.00"));
    EXPECT_EQ(again.page(5).text(1, 2), QStringLiteral("5000"));
    EXPECT_EQ(again.page(5).text(1, 5), QStringLiteral("100.00"));
    EXPECT_EQ(again.page(5).text(2, 2), QStringLiteral("300.00"));  // follows the provisional sum
    // Made linked again, page 1 follows the sub-items total at the next load.
    again.ToggleGDBase(1);
    EXPECT_EQ(again.page(1).cellBackColor(1, 1), QColor(Qt::white));
    ASSERT_TRUE(again.Close());
    measures::QTDetails third(editor(), inputs);
    ASSERT_TRUE(third.Load());
    EXPECT_EQ(third.page(1).text(1, 3), QStringLiteral("50000.00"));
    EXPECT_EQ(third.page(1).text(1, 5), QStringLiteral("5000.00"));
}

// A base or an amount typed into a linked row would be recomputed at the next load: the row becomes
// fixed and keeps it. A typed rate leaves it linked.
TEST_F(QTDetailsTest, ABaseOrAmountTypedIntoALinkedRowStaysThroughTheNextLoad)
{
    inputs.GetFBPrice = 20000;
    const struct {
        int page, row, col;
        const char* typed;
        bool linkedAfter;
        int amountCol;
        const char* amountAfterReload;
    } cases[] = {
        {1, 1, 5, "3964.22", false, 5, "3964.22"},
        {1, 1, 3, "10000", false, 5, "0.00"},
        {1, 1, 4, "5", true, 5, "1000.00"},
        {5, 2, 2, "6000", false, 5, "0.00"},
        {5, 2, 5, "120", false, 5, "120"},  // as typed: page 5 rewrites no amount
        {5, 1, 4, "2", true, 5, "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " row " << c.row << " col " << c.col);
        for (int n = 1; n <= measures::kDetailPages; ++n)
            QFile::remove(pagePath(n));
        {
            measures::QTDetails d(editor(), inputs);
            ASSERT_TRUE(d.Load());
            ASSERT_TRUE(d.isLinked(c.page, c.row));
            d.page(c.page).setText(c.row, c.col, QString::fromUtf8(c.typed));
            d.AfterEdit(c.page, c.row, c.col);
            EXPECT_EQ(d.isLinked(c.page, c.row), c.linkedAfter);
            if (!c.linkedAfter)
                EXPECT_EQ(d.page(c.page).cellBackColor(c.row, 1), QColor(255, 255, 0));
            ASSERT_TRUE(d.Close());
        }
        measures::QTDetails again(editor(), inputs);
        ASSERT_TRUE(again.Load());
        EXPECT_EQ(again.page(c.page).text(c.row, c.amountCol), QString::fromUtf8(c.amountAfterReload));
        EXPECT_EQ(again.isLinked(c.page, c.row), c.linkedAfter);
    }
}

// Page 2 shows the materials sheet's provisional materials, rebuilt at every load: only the supply
// kind takes typing. Subtotal and total amounts are summed, never typed.
TEST_F(QTDetailsTest, CellsThatTakeNoTypingSayWhy)
{
    materialLine(QStringLiteral("2005"), QStringLiteral("砂子"), true, QStringLiteral("甲供"));
    measures::QTDetails d(editor(), inputs);
    ASSERT_TRUE(d.Load());
    const struct {
        int page, row, col;
        bool refused;
    } cells[] = {{2, 1, 5, true}, {2, 1, 4, true}, {2, 1, 2, true}, {2, 1, 7, false}, {4, 6, 7, true},
                 {4, 21, 7, true}, {4, 2, 7, false}, {4, 6, 3, false}, {1, 1, 5, false}, {3, 1, 5, false}};
    for (const auto& c : cells)
        EXPECT_EQ(!d.refusedEditText(c.page, c.row, c.col).isEmpty(), c.refused)
            << "page " << c.page << " row " << c.row << " col " << c.col;
    EXPECT_TRUE(d.refusedEditText(2, 1, 5).contains(QStringLiteral("材机汇总")));
}

TEST_F(QTDetailsTest, SupplyKindsGoBackToTheLineTheyCameFrom)
{
    materialLine(QStringLiteral("1001"), QStringLiteral("水泥"), true);
    materialLine(QStringLiteral("2005"), QStringLiteral("砂子"), true);
    materialLine(QStringLiteral("3001"), QStringLiteral("钢筋"), true);
    materialTotals();
    measures::QTDetails d(editor(), inputs);
    ASSERT_TRUE(d.Load());
    d.page(2).setText(1, 7, QStringLiteral("甲供"));
    d.page(2).setText(2, 7, QStringLiteral("甲指乙供"));
    d.page(2).setText(3, 7, QStringLiteral("乙购"));
    // A new analysis put a line above the others: the rows moved down by one; 钢筋 is gone.
    materials.insertRows(1);
    materials.setText(1, M::Code, QStringLiteral("0001"));
    materials.setText(1, M::Name, QStringLiteral("人工"));
    materials.setText(4, M::Code, QStringLiteral("3002"));
    materials.setText(4, M::Name, QStringLiteral("圆钢"));
    ASSERT_TRUE(d.Close());
    EXPECT_TRUE(materials.text(1, M::SupplyKind).isEmpty());
    EXPECT_EQ(materials.text(2, M::SupplyKind), QStringLiteral("甲供"));
    EXPECT_EQ(materials.text(3, M::SupplyKind), QStringLiteral("甲指乙供"));
    EXPECT_TRUE(materials.text(4, M::SupplyKind).isEmpty());

    // Rows with no source, 0, or the sheet's last row write nothing; so does a closed editor.
    d.page(2).setText(1, 8, QStringLiteral("5"));
    d.page(2).setText(1, 7, QStringLiteral("乙购"));
    d.writeBackSupplyKinds();
    EXPECT_TRUE(materials.text(5, M::SupplyKind).isEmpty());
    d.page(2).setText(1, 8, QStringLiteral("2"));
    gone = true;
    EXPECT_TRUE(d.Close());
    EXPECT_EQ(materials.text(2, M::SupplyKind), QStringLiteral("甲供"));
}

TEST_F(QTDetailsTest, APageThatFailedToLoadKeepsItsFile)
{
    {
        measures::QTDetails d(editor(), inputs);
        ASSERT_TRUE(d.Load());
        d.page(3).setText(1, 1, QStringLiteral("旧特殊项目"));
        d.page(3).setText(1, 5, QStringLiteral("70.00"));
        ASSERT_TRUE(d.Close());
    }
    otherItems.setText(3, 6, QStringLiteral("999.00"));
    // Page 4's file is damaged.
    QFile damaged(pagePath(4));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a grid");
    damaged.close();
    const QByteArray page4 = bytesOf(pagePath(4));
    const QByteArray page5 = bytesOf(pagePath(5));

    measures::QTDetails d(editor(), inputs);
    EXPECT_FALSE(d.Load());
    EXPECT_EQ(responder.texts(), QStringList{QStringLiteral("装载错误!")});
    EXPECT_TRUE(d.pageLoaded(3));
    EXPECT_FALSE(d.pageLoaded(4));
    EXPECT_FALSE(d.pageLoaded(5));
    EXPECT_TRUE(d.Close());
    EXPECT_EQ(bytesOf(pagePath(4)), page4);
    EXPECT_EQ(bytesOf(pagePath(5)), page5);
    // The sheet rows of the pages that did not load keep their amounts.
    EXPECT_EQ(otherItems.text(3, 6), QStringLiteral("999.00"));
    EXPECT_EQ(otherItems.text(2, 6), QStringLiteral("70.00"));
}

TEST_F(QTDetailsTest, AnErrorWhileClosingIsReportedAndTheSoundPagesAreSaved)
{
    measures::QTDetails d(editor(), inputs);
    ASSERT_TRUE(d.Load());
    otherItems.setRows(3);  // 计日工 and what follows are missing: their totals have nowhere to go
    d.page(4).setText(2, 5, QStringLiteral("2"));
    d.page(4).setText(2, 6, QStringLiteral("50"));
    d.AfterEdit(4, 2, 6);
    EXPECT_FALSE(d.Close());
    EXPECT_EQ(d.closeError(), QStringLiteral("其他项目表中没有“计日工”项，“4.计日工表”的合计100.00没有计入其他项目。"));
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(QFileInfo(pagePath(n)).isFile()) << n;
}

TEST_F(QTDetailsTest, MoRenKeepsTheRowCountAndForeignRowData)
{
    measures::QTDetails d(editor(), inputs);
    ASSERT_TRUE(d.Load());
    grid::GridModel& p5 = d.page(5);
    p5.setRows(60);
    p5.setRowData(7, 42);
    p5.setText(1, 1, QStringLiteral("改名"));
    p5.setText(3, 1, QStringLiteral("加的行"));
    d.MoRen(5);
    EXPECT_EQ(p5.rows(), 60);
    EXPECT_EQ(p5.rowData(7).toInt(), 42);
    EXPECT_EQ(p5.text(1, 1), QStringLiteral("专业工程总承包服务费"));
    EXPECT_TRUE(p5.text(3, 1).isEmpty());
    d.MoRen(4);  // not a page of the tool
    EXPECT_EQ(d.page(4).text(1, 3), QStringLiteral("人工"));
}

TEST_F(QTDetailsTest, RowsAndEnterMoves)
{
    measures::QTDetails d(editor(), inputs);
    ASSERT_TRUE(d.Load());
    grid::GridModel& p4 = d.page(4);
    p4.setCurrentCell(3, 1);
    d.AddBC(4);
    EXPECT_EQ(p4.text(1, 0), QStringLiteral("一"));
    EXPECT_EQ(p4.text(3, 0), QStringLiteral("2"));
    EXPECT_EQ(p4.text(6, 0), QStringLiteral("5"));
    EXPECT_EQ(markerOf(p4, 7), kSubtotal);
    p4.setCurrentCell(3, 1);
    d.DelBC(4);
    EXPECT_EQ(markerOf(p4, 6), kSubtotal);

    using Cell = std::optional<std::pair<int, int>>;
    EXPECT_EQ(d.enterTarget(4, 2, 1), Cell(std::pair(2, 5)));
    EXPECT_EQ(d.enterTarget(4, 2, 5), Cell(std::pair(2, 6)));
    EXPECT_EQ(d.enterTarget(4, 2, 6), Cell(std::pair(3, 1)));
    EXPECT_EQ(d.enterTarget(2, 1, 5), Cell());
    EXPECT_EQ(d.enterTarget(2, 1, 6), Cell(std::pair(2, 6)));
    // Page 1: the hidden flag column is skipped; after the last shown column, the next row.
    EXPECT_EQ(d.enterTarget(1, 1, 5), Cell(std::pair(1, 6)));
    EXPECT_EQ(d.enterTarget(1, 1, 6), Cell(std::pair(2, 1)));
    grid::GridModel& p3 = d.page(3);
    const int rows = p3.rows();
    EXPECT_EQ(d.enterTarget(3, rows - 1, 6), Cell(std::pair(rows, 1)));
    EXPECT_EQ(p3.rows(), rows + 1);

    d.cycleSupplyKind(1);
    EXPECT_EQ(d.page(2).text(1, 7), QStringLiteral("甲供"));
    d.cycleSupplyKind(1);
    EXPECT_EQ(d.page(2).text(1, 7), QStringLiteral("甲指乙供"));
    d.cycleSupplyKind(1);
    EXPECT_EQ(d.page(2).text(1, 7), QStringLiteral("甲供"));
}

TEST_F(QTDetailsTest, TotalQTMXPriceRunsUnderTheLaterBillStandardsOnly)
{
    measures::TotalQTMXPrice(editor(), inputs, true, 0);
    measures::TotalQTMXPrice(editor(), inputs, false, 2);
    EXPECT_TRUE(otherItems.text(1, 6).isEmpty());
    EXPECT_FALSE(QFileInfo(pagePath(1)).exists());
    measures::TotalQTMXPrice(editor(), inputs, true, 2);
    EXPECT_EQ(otherItems.text(1, 6), QStringLiteral("0.00"));  // linked, rate not set yet
    EXPECT_TRUE(QFileInfo(pagePath(1)).isFile());
    EXPECT_TRUE(responder.texts().isEmpty());
}

// ---- the material picker ------------------------------------------------------------------------

TEST_F(QTDetailsTest, PickerListsAndClassJump)
{
    mainConn.executeScript(QStringLiteral("DELETE FROM D_CJIndex;"
                                          "INSERT INTO D_CJIndex VALUES ('2', '材料', 'CC');"
                                          "INSERT INTO D_CJIndex VALUES ('1', '材料一', 'AA');"
                                          "INSERT INTO D_CJIndex VALUES ('9', '机械', 'JJ');"
                                          "INSERT INTO D_CJIndex VALUES ('50', '大类', 'JJ');"
                                          "INSERT INTO D_CJIndex VALUES ('7', '别的', 'ZZ');"));
    grid::GridModel tree;
    measures::FillClassList(mainConn, tree);
    ASSERT_EQ(tree.rows(), 5);
    EXPECT_EQ(tree.text(0, 1), QStringLiteral("分类"));
    EXPECT_EQ(tree.text(1, 1), QStringLiteral("1"));
    EXPECT_EQ(tree.text(2, 1), QStringLiteral("2"));

    grid::GridModel list;
    measures::FillPickerItems(norm, QStringLiteral("JN"), QStringLiteral("SD"), list);
    ASSERT_EQ(list.rows(), 5);
    EXPECT_EQ(list.text(0, 4), QStringLiteral("地区单价"));
    EXPECT_EQ(list.colWidth(5), 0);
    EXPECT_EQ(list.text(1, 1), QStringLiteral("13"));
    EXPECT_EQ(list.text(2, 2), QStringLiteral("水泥"));
    EXPECT_EQ(list.text(2, 4), QStringLiteral("410.25"));
    EXPECT_TRUE(list.text(3, 4).isEmpty());  // no price in the region

    const struct {
        int treeRow;
        int expected;
    } jumps[] = {{1, 2}, {2, 3}, {3, -1}, {4, 4}, {0, -1}};  // classes in text order: 1, 2, 50, 9
    for (const auto& j : jumps) {
        list.setCurrentCell(1, 1);
        EXPECT_EQ(measures::JumpToClass(tree, j.treeRow, list), j.expected) << j.treeRow;
        EXPECT_EQ(list.row(), j.expected > 0 ? j.expected : 1) << j.treeRow;
    }

    // Picks fill consecutive day-work rows; at the last row the next pick overwrites it.
    measures::QTDetails d(editor(), inputs);
    ASSERT_TRUE(d.Load());
    grid::GridModel& p4 = d.page(4);
    list.setCurrentCell(-1, -1);
    d.FillCJ(list);  // no current item, no current day-work row
    EXPECT_EQ(p4.text(1, 1), QStringLiteral("13"));
    EXPECT_EQ(p4.text(1, 3), QStringLiteral("综合工日"));
    EXPECT_EQ(p4.row(), 2);
    list.setCurrentCell(3, 1);
    d.FillCJ(list);
    EXPECT_EQ(p4.text(2, 3), QStringLiteral("砂子"));
    EXPECT_TRUE(p4.text(2, 6).isEmpty());
    const int last = p4.rows() - 1;
    p4.setCurrentCell(last, 1);
    d.FillCJ(list);
    list.setCurrentCell(2, 1);
    d.FillCJ(list);
    EXPECT_EQ(p4.row(), last);
    EXPECT_EQ(p4.text(last, 3), QStringLiteral("水泥"));
}

}  // namespace
