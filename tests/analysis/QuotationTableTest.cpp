// The special quotation over small sheets: the owner-supplied materials of a norm (the first in its
// own row, the others on inserted rows), the deductions rounded to the cent and carried to the
// norm and its bill item, a bill item of quantity 0, main-material rows matched by code, kind and
// name, the three views and their figures; then the window over a fake editor: the live ticks,
// the messages, its own table per unit work, the workbook of the view shown, and road tests.
#include "AnalysisFixture.h"

#include "analysis/AnalysisOutput.h"
#include "analysis/quotation/QuotationTable.h"
#include "analysis/quotation/frmEdit_CreatBJB.h"
#include "platform/grid/GridWidget.h"
#include "platform/office/XlsxReader.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/AppFolders.h"

#include <QPushButton>
#include <QTabBar>
#include <QTest>

using namespace antest;
namespace Q = analysis::quotation;
namespace QC = analysis::quotation::QuotationColumns;

namespace {

// A row with its level, kind, code, name, quantity, unit price, parts 16..20 and record ID.
void sheetRow(grid::GridModel& s, const char* level, const char* kind, const QString& code, const QString& name,
              const char* quantity, const char* price, std::array<const char*, 5> parts = {}, const char* id = "")
{
    Row r{level, kind, code, name, "m2", quantity};
    r.unitPrice = price;
    r.cLabour = parts[0];
    r.cMaterial = parts[1];
    r.cMachine = parts[2];
    r.management = parts[3];
    r.profit = parts[4];
    r.recordId = id;
    addRow(s, r);
}

void owner(grid::GridModel& m, const char* code, const QString& name, const char* price, const char* kind,
           const char* ticked = "1")
{
    addMaterial(m, {code, name, "kg", price, "", "", kind, "1", "1", "0", "1"});
    m.setText(m.rows() - 1, G::OwnerSupplied, ticked);
}

class Quotation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        database = dir.filePath(QStringLiteral("GCCJ.mdb"));
        sheet.setText(0, C::Code, QStringLiteral("项目编码"));
        sheet.setText(0, C::SortedViewCol, QStringLiteral("0"));
        sheetRow(sheet, "0", "7", "", QStringLiteral("土石方工程"), "", "");                                        // 1
        sheetRow(sheet, "0", "", "010101001001", QStringLiteral("平整场地"), "10", "50.00",
                 {"10.00", "30.00", "5.00", "3.00", "2.00"});                                                      // 2
        sheet.setText(2, C::CompositePrice, QStringLiteral("50.00"));
        sheetRow(sheet, "1", "1", "1-1", QStringLiteral("人工平整"), "10", "50.00", {"4.00", "30.00", "1.00", "", ""});  // 3
        sheetRow(sheet, "2", "5", QStringLiteral("主材-123"), QStringLiteral("草皮"), "12", "6.00", {"", "7.20", "", "", ""});  // 4
        sheetRow(sheet, "0", "8", "", SubtotalName, "", "", {}, "-2");                                             // 5
        sheetRow(sheet, "0", "", "010101002001", QStringLiteral("挖土方"), "0", "20.00");                          // 6: quantity 0
        sheetRow(sheet, "1", "1", "1-2", QStringLiteral("挖掘机挖土"), "5", "20.00");                               // 7
        sheetRow(sheet, "0", "", "010101003001", QStringLiteral("回填方"), "2", "15.00");                          // 8
        sheetRow(sheet, "0", "8", "", SubtotalName, "", "", {}, "-2");                                             // 9
        sheetRow(sheet, "0", "8", "", TotalName, "", "", {}, "-5");                                                // 10

        owner(materials, "101", QStringLiteral("钢筋"), "4.00", "AC");
        owner(materials, "102", QStringLiteral("水泥"), "0.50", "AC");
        owner(materials, "103", QStringLiteral("砂"), "80.00", "AC", "-1");
        owner(materials, "104", QStringLiteral("碎石"), "60.00", "AC", "0");  // not ticked
        owner(materials, "123", QStringLiteral("草皮"), "6.00", "ZC");
        records = {{2, 3, 1, 1, 0, "1", 25, 101}, {2, 3, 2, 1, 0, "1", 10, 102}, {2, 3, 3, 1, 0, "1", 0.5, 103},
                   {2, 3, 4, 1, 0, "1", 3, 104},  {2, 7, 1, 1, 0, "1", 1.2346, 101},
                   // a measure row of the same number consumes nothing here
                   {3, 7, 1, 1, 0, "1", 99, 101}};
    }

    bool build(grid::GridModel& table)
    {
        writeDatabase(database, records);
        analysis::AnalysisSource source;
        EXPECT_TRUE(source.load(sheet, emptySheet(), materials, EditorGrid::SubItems, database, nullptr));
        return Q::CreatBJBData(source, table);
    }

    static QStringList supply(const grid::GridModel& t, int row)
    {
        QStringList cells;
        for (int c = QC::SupplyCode; c <= QC::SupplyAmount; ++c)
            cells << t.text(row, c);
        return cells;
    }

    QTemporaryDir dir;
    QString database;
    grid::GridModel sheet = emptySheet();
    grid::GridModel materials = emptyMaterials();
    std::vector<Dmcj> records;
};

TEST_F(Quotation, OwnerSuppliedMaterialsAreListedAndTakenOutOfThePrices)
{
    grid::GridModel t;
    ASSERT_TRUE(build(t));
    ASSERT_EQ(t.cols(), 68);
    ASSERT_EQ(t.rows(), 13);  // two rows inserted below the first norm
    EXPECT_EQ(t.fixedCols(), 0);
    EXPECT_EQ(t.text(0, 58), QStringLiteral("材机编号"));
    EXPECT_EQ(t.text(0, 59), QStringLiteral("甲方供材名称"));
    EXPECT_EQ(t.text(0, 53), QStringLiteral("人工"));
    EXPECT_EQ(t.text(0, 52), QStringLiteral("0"));  // the sheet's flag stays
    EXPECT_EQ(t.text(3, 52), QStringLiteral("3"));
    const struct {
        int row;
        QStringList cells;
        const char* inserted;
    } lines[] = {
        // 25 units at 4: 100.00, D 10.00
        {3, {"101", QStringLiteral("钢筋"), "kg", "25.00", "4.00", "100.00"}, ""},
        {4, {"102", QStringLiteral("水泥"), "kg", "10.00", "0.50", "5.00"}, "1"},
        {5, {"103", QStringLiteral("砂"), "kg", "0.50", "80.00", "40.00"}, "1"},
        // the main material after the inserted rows: price plain, D 7.20
        {6, {"123", QStringLiteral("草皮"), "kg", "12.00", "6", "72.00"}, ""},
        // quantity 0: listed, 1.2346 written 1.235 and its amount from that
        {9, {"101", QStringLiteral("钢筋"), "kg", "1.235", "4.00", "4.94"}, ""},
    };
    for (const auto& l : lines) {
        EXPECT_EQ(supply(t, l.row), l.cells) << l.row;
        EXPECT_EQ(t.text(l.row, QC::Inserted), QString::fromLatin1(l.inserted)) << l.row;
    }
    EXPECT_EQ(t.text(6, C::Code), QStringLiteral("主材-123"));
    // the norm: 30 - 10 - 0.50 - 4; the main material: 7.20 - 7.20
    EXPECT_EQ(t.text(3, C::CompositeMaterial), QStringLiteral("15.50"));
    EXPECT_EQ(t.text(6, C::CompositeMaterial), QStringLiteral("0.00"));
    // the bill item: all four deductions, its composite price its new unit price, amounts from it
    EXPECT_EQ(t.text(2, C::CompositeMaterial), QStringLiteral("8.30"));
    EXPECT_EQ(t.text(2, C::UnitPrice), QStringLiteral("28.30"));
    EXPECT_EQ(t.text(2, C::CompositePrice), QStringLiteral("28.30"));
    EXPECT_EQ(t.text(2, C::Amount), QStringLiteral("283.00"));
    EXPECT_EQ(t.text(2, C::CompositeAmount), QStringLiteral("283.00"));
    const QStringList parts = {"100.00", "83.00", "50.00", "30.00", "20.00"};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(t.text(2, QC::LabourAmount + k), parts[k]);
    // quantity 0: nothing deducted
    EXPECT_EQ(t.text(8, C::UnitPrice), QStringLiteral("20.00"));
    EXPECT_EQ(t.text(8, C::Amount), QStringLiteral("0.00"));
    EXPECT_EQ(t.text(10, C::Amount), QStringLiteral("30.00"));
    // titles and subtotals keep their cells
    EXPECT_EQ(t.text(7, C::Amount), QString());

    // Two builds give the same table.
    grid::GridModel again;
    ASSERT_TRUE(build(again));
    EXPECT_TRUE(again == t);
}

TEST_F(Quotation, MainMaterialsMatchByCodeKindAndName)
{
    const struct {
        const char *code, *kind;
        QString name;
        bool matches;
    } cases[] = {
        {"123", "ZC", QStringLiteral("草皮"), true},
        {"0123", "ZC", QStringLiteral("草皮"), true},     // codes are compared as numbers
        {"123", "ZC", QStringLiteral("草皮(优)"), false},  // another name
        {"123", "AC", QStringLiteral("草皮"), false},      // not a main material
        {"124", "ZC", QStringLiteral("草皮"), false},
    };
    for (const auto& c : cases) {
        materials = emptyMaterials();
        owner(materials, c.code, c.name, "6.00", c.kind);
        records.clear();
        grid::GridModel t;
        ASSERT_TRUE(build(t));
        EXPECT_EQ(t.text(4, QC::SupplyCode), c.matches ? QString::fromLatin1(c.code) : QString()) << c.code << c.kind;
        EXPECT_EQ(t.text(2, C::UnitPrice), c.matches ? QStringLiteral("42.80") : QStringLiteral("50.00")) << c.code;
    }
}

TEST_F(Quotation, NothingOwnerSuppliedBuildsNothing)
{
    for (int r = 1; r < materials.rows(); ++r)
        materials.setText(r, G::OwnerSupplied, QStringLiteral("0"));
    grid::GridModel t;
    t.setRows(3);
    EXPECT_FALSE(build(t));
    EXPECT_EQ(t.rows(), 3);
}

TEST_F(Quotation, ViewsShowTheirRowsColumnsAndFigures)
{
    grid::GridModel t;
    ASSERT_TRUE(build(t));
    const struct {
        Q::View view;
        std::vector<int> rows;    // the table's rows that remain, by their sheet number (column 52) or "+"
        std::vector<int> widths;  // the visible columns
    } cases[] = {
        {Q::View::Quotation1, {1, 2, 3, 0, 0, 4, 6, 7, 8, 10},
         {0, 3, 4, 5, 8, 16, 17, 18, 19, 20, 23, 24, 58, 59, 60, 61, 62, 63}},
        {Q::View::Quotation2, {1, 2, 3, 4, 6, 7, 8, 10}, {0, 3, 4, 5, 8, 10, 16, 17, 18, 19, 20, 24, 53, 54, 55, 56, 57}},
        {Q::View::BillPrices, {1, 2, 5, 6, 8, 9, 10}, {0, 3, 4, 5, 8, 10, 14}},
    };
    for (const auto& c : cases) {
        grid::GridModel v;
        Q::ShowBJBTab(t, c.view, v);
        std::vector<int> rows;
        for (int r = 1; r < v.rows(); ++r)
            rows.push_back(v.text(r, QC::RowNumber).toInt());
        EXPECT_EQ(rows, c.rows) << int(c.view);
        std::vector<int> visible;
        for (int col = 0; col < v.cols(); ++col)
            if (v.colWidth(col) > 0)
                visible.push_back(col);
        EXPECT_EQ(visible, c.widths) << int(c.view);
        EXPECT_GE(v.rowHeight(1), 300);
    }
    grid::GridModel v1;
    Q::ShowBJBTab(t, Q::View::Quotation1, v1);
    // a norm's unit price is its labour, material and machine parts: 4 + 15.50 + 1
    EXPECT_EQ(v1.text(3, C::UnitPrice), QStringLiteral("20.5"));
    EXPECT_EQ(v1.text(3, C::Amount), QString());
    // view 3: each subtotal sums its chapter's level-0 amounts, the total all of them
    grid::GridModel v3;
    Q::ShowBJBTab(t, Q::View::BillPrices, v3);
    EXPECT_EQ(v3.text(3, C::Amount), QStringLiteral("283.00"));
    EXPECT_EQ(v3.text(6, C::Amount), QStringLiteral("30.00"));
    EXPECT_EQ(v3.text(7, C::Amount), QStringLiteral("313.00"));
    EXPECT_EQ(v3.text(7, C::CompositeAmount), QStringLiteral("313.00"));
    // each view starts from the table: view 1 after view 3 has its rows again
    grid::GridModel again;
    Q::ShowBJBTab(t, Q::View::Quotation1, again);
    EXPECT_TRUE(again == v1);
}

class QuotationWindow : public Quotation {
protected:
    void SetUp() override
    {
        Quotation::SetUp();
        writeDatabase(database, records);
    }

    FakeEditor* editor()
    {
        auto* e = new FakeEditor;
        e->slot.WorkFolder = dir.path();
        e->subItems = sheet;
        e->materials = materials;
        return e;
    }

    ExcelFolder excel{dir.path()};
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    sys::RecordingUrlOpener opened;
};

TEST_F(QuotationWindow, BuildsFromTheTicksShownNowAndShowsTheFirstView)
{
    FakeEditor* e = editor();
    for (int r = 1; r < e->materials.rows(); ++r)
        e->materials.setText(r, G::OwnerSupplied, QStringLiteral("0"));
    frmEdit_CreatBJB w(e);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("特殊报价表"));
    EXPECT_EQ(w.TabSP->count(), 3);
    EXPECT_EQ(w.TabSP->tabText(2), QStringLiteral("清单计价表"));
    EXPECT_FALSE(w.cmdExcel->isEnabled());
    // a tab before any build shows nothing and says nothing
    w.TabSP->setCurrentIndex(2);
    EXPECT_EQ(w.shown().rows(), 0);
    QTest::mouseClick(w.cmdCreat, Qt::LeftButton);
    ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("市场价差表中没有设置甲供材料!")});
    EXPECT_EQ(boxes.requests().last().caption, QStringLiteral("墨凡套价营改增版"));
    EXPECT_FALSE(w.hasTable());
    // ticked on the materials tab, not saved: taken
    e->materials.setText(1, G::OwnerSupplied, QStringLiteral("1"));
    QTest::mouseClick(w.cmdCreat, Qt::LeftButton);
    EXPECT_EQ(boxes.texts().size(), 1);
    ASSERT_TRUE(w.hasTable());
    EXPECT_TRUE(w.cmdExcel->isEnabled());
    EXPECT_EQ(w.TabSP->currentIndex(), 0);
    EXPECT_EQ(w.table().text(3, QC::SupplyCode), QStringLiteral("101"));
    EXPECT_EQ(w.table().text(4, QC::SupplyCode), QString());  // only 101 ticked
    EXPECT_EQ(w.shown().colWidth(QC::SupplyName), 2500);
    w.TabSP->setCurrentIndex(2);
    EXPECT_EQ(w.shown().colWidth(C::Amount), 1200);
    EXPECT_EQ(w.shown().rows(), 8);
}

TEST_F(QuotationWindow, AMissingOrStaleAnalysisIsToldAsSuch)
{
    FakeEditor* e = editor();
    frmEdit_CreatBJB w(e);
    e->materials.setColData(G::AnalysedLayoutCol, QStringLiteral("older rows"));
    QTest::mouseClick(w.cmdCreat, Qt::LeftButton);
    e->materials.setColData(G::AnalysedLayoutCol, QVariant());
    QFile::remove(database);
    QTest::mouseClick(w.cmdCreat, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), (QStringList{analysis::AnalysisSource::outOfDateText(), analysis::AnalysisSource::noAnalysisText()}));
    EXPECT_FALSE(w.hasTable());
    e->living = false;
    QTest::mouseClick(w.cmdCreat, Qt::LeftButton);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("编辑窗口已经关闭")));
}

TEST_F(QuotationWindow, EachWindowKeepsTheTableOfItsUnitWork)
{
    frmEdit_CreatBJB first(editor());
    QTest::mouseClick(first.cmdCreat, Qt::LeftButton);
    // another unit work, another window: its build changes nothing of the first one's table
    FakeEditor* other = editor();
    other->subItems.setText(2, C::Name, QStringLiteral("另一工程"));
    QTemporaryDir otherDir;
    other->slot.WorkFolder = otherDir.path();
    writeDatabase(otherDir.filePath(QStringLiteral("GCCJ.mdb")), records);
    frmEdit_CreatBJB second(other);
    QTest::mouseClick(second.cmdCreat, Qt::LeftButton);
    first.TabSP->setCurrentIndex(1);
    EXPECT_EQ(first.shown().text(2, C::Name), QStringLiteral("平整场地"));
    EXPECT_EQ(second.shown().text(2, C::Name), QStringLiteral("另一工程"));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// Road test: the window run modally; 生成 by the space key, the tab 清单计价表 clicked, 输出EXCEL
// by the space key (the save dialog answered with its proposal), closed by Escape.
TEST_F(QuotationWindow, RoadTestBuildClickATabAndExport)
{
    frmEdit_CreatBJB w(editor());
    const QString proposal = analysis::proposedPath(QStringLiteral("清单计价表"));
    files.queueAnswer(proposal);
    bool ran = false;
    QTimer::singleShot(0, &w, [&] {
        pressSpace(w.cmdCreat);
        QTest::mouseClick(w.TabSP, Qt::LeftButton, {}, w.TabSP->tabRect(2).center());
        pressSpace(w.cmdExcel);
        ran = true;
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    EXPECT_EQ(w.exec(), QDialog::Rejected);
    ASSERT_TRUE(ran);
    EXPECT_EQ(w.TabSP->currentIndex(), 2);
    EXPECT_EQ(files.lastRequest().start, proposal);
    office::XlsxReadSheet read;
    ASSERT_TRUE(office::readXlsxSheet(proposal, 0, read));
    // the seven columns of the view; the bill code kept as text
    EXPECT_EQ(read.text(0, 1), QStringLiteral("项目编码"));
    EXPECT_EQ(read.text(2, 1), QStringLiteral("010101001001"));
    EXPECT_EQ(read.text(2, 6), QStringLiteral("283"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
}

// Road test: nothing ticked; 生成 by the space key brings up the real warning box, closed by a timer.
TEST_F(QuotationWindow, RoadTestNothingOwnerSuppliedInARealBox)
{
    FakeEditor* e = editor();
    for (int r = 1; r < e->materials.rows(); ++r)
        e->materials.setText(r, G::OwnerSupplied, QString());
    frmEdit_CreatBJB w(e);
    QString seen;
    bool ran = false;
    QTimer::singleShot(0, &w, [&] {
        seen = pressSpaceThroughBox(w.cmdCreat);
        ran = true;
        w.reject();
    });
    w.exec();
    ASSERT_TRUE(ran);
    EXPECT_EQ(seen, QStringLiteral("市场价差表中没有设置甲供材料!"));
    EXPECT_FALSE(w.hasTable());
}

}  // namespace
