// 全费样式二: a block per coded row of the full-fee table with its resources from the analysis,
// priced from the materials grid; and the dialog's button and workbook over a fake editor.
#include "analysis/fullfee/FullFeeStyleTwo.h"

#include "../AnalysisFixture.h"

#include "analysis/AnalysisOutput.h"
#include "analysis/AnalysisSource.h"
#include "analysis/fullfee/FullFeeRun.h"
#include "analysis/fullfee/frmEdit_QFJ2.h"
#include "platform/office/XlsxReader.h"

#include <QPushButton>

using namespace analysis::fullfee;
using antest::addMaterial;
using antest::addRow;
using antest::Material;
using antest::Row;
namespace S = SheetColumns;
namespace T = StyleTwoColumns;

namespace {

// A full-fee table of two bills (sheet rows 1 and 4, norm rows between them in the sheet), a
// measure bill without a sheet row and the total; the parts per unit in columns 16 to 23.
grid::GridModel fullFeeTable(const char* firstQuantity = "2")
{
    grid::GridModel t = antest::emptySheet();
    const int last = t.cols() - 1;
    const auto bill = [&](const char* code, const char* name, const char* qty, const char* sheetRow) {
        addRow(t, Row{.level = "0", .kind = "0", .code = code, .name = name, .quantity = qty});
        const int r = t.rows() - 1;
        const char* parts[] = {"10", "20", "5", "1.5", "3", "0.8", "4.2", "44.5"};
        for (int c = 16; c <= 23; ++c)
            t.setText(r, c, QString::fromUtf8(parts[c - 16]));
        t.setText(r, last, QString::fromUtf8(sheetRow));
    };
    bill("010101001001", "挖土方", firstQuantity, "1");
    bill("010101002001", "回填土", "3", "4");
    bill("011702001001", "脚手架", "1", "");
    addRow(t, Row{.level = "0", .kind = "8", .name = "  合    计", .recordId = "-5"});
    return t;
}

grid::GridModel materialsGrid()
{
    grid::GridModel m = antest::emptyMaterials();
    addMaterial(m, Material{.code = "1", .name = "综合工日", .unit = "工日", .price = "100", .kind = "AA", .id = "1", .qflx = "1", .hscode = "0", .bak1 = "1"});
    addMaterial(m, Material{.code = "2", .name = "中砂", .unit = "m3", .price = "50", .kind = "AC", .id = "2", .qflx = "1", .hscode = "0", .bak1 = "1"});
    addMaterial(m, Material{.code = "3", .name = "挖掘机", .unit = "台班", .price = "800.5", .kind = "AD", .id = "3", .qflx = "1", .hscode = "0", .bak1 = "1"});
    return m;
}

const std::vector<antest::Dmcj> kRecords = {
    {2, 2, 1, 1, 0, "1", 4}, {2, 3, 1, 1, 0, "1", 2}, {2, 2, 2, 1, 0, "1", 1}, {2, 3, 3, 1, 0, "1", 0.25},
    {2, 2, 9, 1, 0, "1", 7},  // a resource the materials do not list
    {2, 5, 2, 1, 0, "1", 3},  {2, 4, 2, 1, 0, "1", 100},  // the bill row's own record is not its norms'
};

QStringList column(const grid::GridModel& g, int col)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r)
        out << g.text(r, col);
    return out;
}

}  // namespace

class StyleTwo : public antest::WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        database = dir.filePath(QStringLiteral("GCCJ.mdb"));
        antest::writeDatabase(database, kRecords);
        sheet = antest::emptySheet();
        sheet.setRows(7);
        for (int r = 1; r <= 6; ++r)
            sheet.setText(r, S::Name, QStringLiteral("行%1").arg(r));
        materials = materialsGrid();
        QString message;
        ASSERT_TRUE(source.load(sheet, antest::emptySheet(), materials, EditorGrid::SubItems, database, &message))
            << message.toStdString();
    }
    QString database;
    grid::GridModel sheet, materials;
    analysis::AnalysisSource source;
};

TEST_F(StyleTwo, EveryCodedRowGetsABlockWithItsResourcesPerUnit)
{
    grid::GridModel out;
    CreatQFJYS2(fullFeeTable(), 6, source, out);
    ASSERT_EQ(out.cols(), T::Count);
    // The first block: heading rows, the three groups with their lines, the six sums.
    const QStringList numbers = column(out, T::Number).mid(0, 15);
    EXPECT_EQ(numbers, (QStringList{"项目编码", "010101001001", "序号", "一", "1", "二", "1", "三", "1", "四", "五", "六", "七", "八", "九"}));
    EXPECT_EQ(out.rowData(1).toInt(), kBlockStart);
    EXPECT_TRUE(out.mergeRow(1));
    EXPECT_EQ(out.text(2, T::Amount), QStringLiteral("挖土方"));
    // 综合工日: (4 + 2) / 2 per unit at 100; 中砂 1 / 2 at 50; 挖掘机 0.25 / 2 at 800.50.
    EXPECT_EQ(out.text(4, T::Amount), QStringLiteral("10.00"));  // the group shows the table's part
    EXPECT_EQ(out.text(5, T::Name), QStringLiteral("综合工日"));
    EXPECT_EQ(out.text(5, T::Quantity), QStringLiteral("3.00"));
    EXPECT_EQ(out.text(5, T::Amount), QStringLiteral("300.00"));
    EXPECT_EQ(out.text(7, T::Quantity), QStringLiteral("0.50"));
    EXPECT_EQ(out.text(9, T::Quantity), QStringLiteral("0.125"));
    EXPECT_EQ(out.text(9, T::Price), QStringLiteral("800.50"));
    EXPECT_EQ(out.text(9, T::Amount), QStringLiteral("100.06"));  // 0.125 x 800.50 as shown
    EXPECT_EQ(out.text(11, T::Amount), QStringLiteral("36.50"));   // direct cost 10 + 20 + 5 + 1.5
    EXPECT_EQ(out.text(15, T::Amount), QStringLiteral("44.50"));
    // The second block takes the sheet rows up to the last named one; the measure bill none.
    EXPECT_EQ(out.text(16, T::Number), QStringLiteral("项目编码"));
    EXPECT_EQ(out.text(21, T::Name), QStringLiteral("中砂"));
    EXPECT_EQ(out.text(21, T::Quantity), QStringLiteral("1.00"));
    int blocks = 0, lines = 0;
    for (int r = 1; r < out.rows(); ++r) {
        blocks += out.rowData(r).toInt() == kBlockStart;
        lines += out.text(r, T::Number) == QStringLiteral("1");
    }
    EXPECT_EQ(blocks, 3);
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(out.rows(), 1 + 15 + 13 + 12);
}

TEST_F(StyleTwo, QuantityZeroLeavesTheLinesQuantityEmptyAndAnEmptyTableGivesNoBlock)
{
    grid::GridModel out;
    CreatQFJYS2(fullFeeTable("0"), 6, source, out);
    EXPECT_EQ(out.text(5, T::Name), QStringLiteral("综合工日"));
    EXPECT_EQ(out.text(5, T::Quantity), QString());
    EXPECT_EQ(out.text(5, T::Amount), QStringLiteral("0.00"));
    CreatQFJYS2(antest::emptySheet(), 0, source, out);
    EXPECT_EQ(out.rows(), 1);
    EXPECT_EQ(out.cols(), T::Count);
}

// The dialog: without an analysis the button says so and names it; with one the analysis shows in
// place of the table and goes to its workbook a page per block.
TEST_F(StyleTwo, TheDialogShowsTheAnalysisAndWritesItAPagePerBlock)
{
    modStart::RecordAppFolders(dir.path());
    auto* editor = new antest::FakeEditor;
    const QString work = dir.filePath(QStringLiteral("work"));
    QDir().mkpath(work);
    editor->slot.WorkFolder = work;
    editor->slot.PricingMode = kBillPricing;
    editor->slot.InfoText[5] = QStringLiteral("教学楼");
    editor->subItems = sheet;
    editor->materials = materials;
    frmEdit_QFJ2 dialog(editor);
    dialog.show();  // no fee grid: the run says so
    boxes.clear();
    dialog.table() = fullFeeTable();
    dialog.button(QStringLiteral("cmdCreat2"))->click();
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("工料分析"))) << boxes.lastText().toStdString();

    ASSERT_TRUE(QFile::copy(database, work + QStringLiteral("/GCCJ.mdb")));
    dialog.button(QStringLiteral("cmdCreat2"))->click();
    EXPECT_TRUE(dialog.showsStyleTwo());
    EXPECT_GT(dialog.styleTwo().rows(), 30);
    const QString proposal = analysis::proposedPath(kStyleTwoFile);
    files.queueAnswer(proposal);
    dialog.button(QStringLiteral("cmdExcel2"))->click();
    EXPECT_EQ(files.lastRequest().start, proposal);
    office::XlsxReadSheet book;
    ASSERT_TRUE(office::readXlsxSheet(proposal, 0, book));
    EXPECT_TRUE(book.header.contains(kStyleTwoTitle)) << book.header.toStdString();
    EXPECT_GE(book.rowBreaks.size(), 2);
}
