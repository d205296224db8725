// Formwork-linked norms: the region row, the list per region read with parameters in the norm
// system the links were found in, the quantity rules and the re-entry plan.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include "BulkItemsTestSupport.h"
#include "editor/dialogs/FormworkLinks.h"
#include "editor/dialogs/frmEdit_CSGL.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridModel.h"

namespace {

// "青岛市区" is cut to "青岛" before the lookup. A region that isn't listed, or an empty name, falls
// back to row 1.
TEST(FormworkLinks, RegionRowsByTheFirstTwoCharacters)
{
    EXPECT_EQ(editor::FormworkRegionRow(QStringLiteral("青岛市区")), 3);
    EXPECT_EQ(editor::FormworkRegionRow(QStringLiteral("东营")), 10);
    EXPECT_EQ(editor::FormworkRegionRow(QStringLiteral("北京")), 1);
    EXPECT_EQ(editor::FormworkRegionRow(QString()), 1);
}

TEST(FormworkLinks, QuantityRulesAndReentry)
{
    struct Case {
        const char* code;
        long kind;
        double k, c, d;
        double quantity;
        bool reenter;
    };
    // Kind 1 multiplies quantity by coefficient: 100 × 0.5 = 50. Kind 2 also brings in the
    // consumption c, and its figure fits 20 × 100 × 0.5 / 10 = 100. The last case shows rounding
    // to the given format: 1/3 becomes 0.333. Re-entry is expected for "10-4-49" alone, not for
    // the code that already ends in an apostrophe nor for "10-4-100" and "10-4-101".
    const Case cases[] = {{"10-4-49", 1, 0.5, 0, 100, 50, true},    {"10-4-49", 2, 0.5, 20, 100, 100, true},
                          {"10-4-49", 1, 0.8, 0, 100, 80, true},    {"10-4-49'", 1, 0.5, 0, 100, 50, false},
                          {"10-4-100", 1, 0.5, 0, 100, 50, false},  {"10-4-101", 1, 0.5, 0, 100, 50, false},
                          {"10-4-49", 1, 1.0 / 3, 0, 1, 0.333, true}};
    for (const Case& c : cases) {
        const editor::FormworkPlan plan = editor::PlanFormworkLink(QString::fromLatin1(c.code), QStringLiteral("10-5-1"),
                                                                   c.kind, c.k, c.c, c.d, QStringLiteral("0.000"));
        EXPECT_DOUBLE_EQ(plan.quantity, c.quantity) << c.code << " " << c.k;
        EXPECT_EQ(plan.reenter, c.reenter) << c.code;
        if (c.reenter)
            EXPECT_EQ(plan.reenteredCode, QString::fromLatin1(c.code) + QLatin1Char('\''));
        // The quantity of the formwork norm itself is passed through unchanged, whatever the rule.
        EXPECT_DOUBLE_EQ(plan.formworkQuantity, c.d);
    }
    // The suffix shows the coefficient as 0.8 although the quantity format has two decimals.
    EXPECT_EQ(editor::PlanFormworkLink(QStringLiteral("10-4-49"), QStringLiteral("x"), 1, 0.8, 0, 100, QStringLiteral("0.00"))
                  .nameSuffix,
              QStringLiteral("[系数:0.8]"));
    EXPECT_EQ(editor::FormworkRuleText(1), QStringLiteral("模板子目工程量*摊销系数"));
    EXPECT_EQ(editor::FormworkRuleText(2), QStringLiteral("胶合板消耗量*摊销系数"));
}

// Norm 40 has links for "定额" and "青岛" in the second norm system; the first has none.
class FormworkLinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Both databases get the same tables, so the first system fails to deliver links because
        // its tables are empty, not because they are missing.
        for (auto [conn, name] : {std::pair<db::Connection*, const char*>{&first, "1.db"},
                                  std::pair<db::Connection*, const char*>{&second, "2.db"}}) {
            conn->open(dir.filePath(QString::fromLatin1(name)), {}, db::Connection::OpenMode::CreateIfMissing);
            conn->execute(QStringLiteral("CREATE TABLE Msg_CSDM (DMID INTEGER, Kind INTEGER)"));
            conn->execute(QStringLiteral("CREATE TABLE Msg_CSDS (BKind INTEGER, CoreName TEXT, Code INTEGER, GLNR TEXT, "
                                         "Number REAL, DEH TEXT, DEName TEXT, NumLX INTEGER, CNumber REAL)"));
        }
        // Links are found in two steps: norm 40 leads to kind 7, and kind 7 to the link rows.
        second.execute(QStringLiteral("INSERT INTO Msg_CSDM VALUES (40, 7)"));
        // Entry 2 is stored before entry 1 to show that the result is sorted. The row of kind 8
        // has the same region but belongs to another kind and must not turn up.
        second.execute(QStringLiteral(
            "INSERT INTO Msg_CSDS VALUES (7, '青岛', 2, '竹胶板摊销', 0.5, '10-5-2', '竹胶板模板', 2, 20), "
            "(7, '青岛', 1, '模板摊销', 0.5, '10-5-1', '组合钢模板', 1, 0), "
            "(7, '定额', 1, '定额摊销', 0.4, '10-5-9', '定额模板', 1, 0), "
            "(8, '青岛', 1, '别的种类', 0.9, '10-5-8', '别的', 1, 0)"));
        editor::Environment env;
        env.openNormSystem = [this](int position) -> db::Connection* {
            ++opened;
            // Position 2 opens the second database and any other position the first.
            return position == 2 ? &second : &first;
        };
        editor::setEnvironment(env);
        editorWindow = std::make_unique<dlgtest::BulkRecordingEditor>(first);
        grid::GridModel& sheet = editorWindow->pages().vsfEdit(EditorGrid::Measures);
        sheet.setCols(SheetColumns::Count);
        sheet.setRows(3);
        sheet.setFixedRows(1);
        // This code in the current row is the one the dialog re-enters with an apostrophe.
        sheet.setText(2, SheetColumns::Code, QStringLiteral("10-4-49"));
        sheet.setCurrentCell(2, SheetColumns::Quantity);
    }
    // The registered lambda captures the fixture, so it has to be removed before the fixture is
    // destroyed.
    void TearDown() override { editor::setEnvironment({}); }

    QTemporaryDir dir;
    db::Connection first, second;
    int opened = 0;
    std::unique_ptr<dlgtest::BulkRecordingEditor> editorWindow;
};

TEST_F(FormworkLinksTest, ListsAreReadWithParametersPerRegion)
{
    const std::vector<editor::LinkedNorm> qingdao = editor::ReadLinkedNorms(second, 40, QStringLiteral("青岛"));
    ASSERT_EQ(qingdao.size(), 2u);
    EXPECT_EQ(qingdao[0].normCode, QStringLiteral("10-5-1"));
    EXPECT_EQ(qingdao[1].ruleKind, QStringLiteral("2"));
    // An unknown region gives an empty list here; falling back to the "定额" links happens in the
    // dialog's choice of region row, not in this read.
    EXPECT_TRUE(editor::ReadLinkedNorms(second, 40, QStringLiteral("济南")).empty());
    // A region name is a value, never SQL.
    EXPECT_TRUE(editor::ReadLinkedNorms(second, 40, QStringLiteral("青岛' OR '1'='1")).empty());
}

TEST_F(FormworkLinksTest, DialogReadsTheSystemOfTheLinksAndInsertsTheChosenEntry)
{
    frmEdit_CSGL dialog(editorWindow.get());
    // The inputs are plain members that must be set before load, which picks the region and reads
    // the links from them.
    dialog.GetCoreName = QStringLiteral("青岛市");
    dialog.GetDMID = 40;
    dialog.GetDENumber = 100;
    dialog.GetTabindex = EditorGrid::Measures;
    dialog.GetSysXH = 2;
    dialog.load();
    EXPECT_EQ(dialog.regions.row(), 3);
    // The caption row and the two links for the region.
    ASSERT_EQ(dialog.links.rows(), 3);
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("调用:[10-5-1] 组合钢模板"));
    EXPECT_EQ(dialog.links.text(2, 7), QStringLiteral("胶合板消耗量*摊销系数"));
    EXPECT_EQ(dialog.txtSelect->text(), QStringLiteral("1"));

    // With two links, 0 and 3 are just outside the range and "abc" isn't a number, so the row
    // stays at 1.
    for (const char* typed : {"0", "3", "abc"}) {
        dialog.txtSelect->setText(QString::fromLatin1(typed));
        EXPECT_EQ(dialog.links.row(), 1) << typed;
    }
    dialog.txtSelect->setText(QStringLiteral("2"));
    EXPECT_EQ(dialog.links.row(), 2);
    dialog.links.setText(2, 2, QStringLiteral("0.8"));  // the user changed the coefficient
    dialog.cmdSure_Click();
    // The edited coefficient is used, not the stored 0.5: 20 × 100 × 0.8 / 10 = 160. It also
    // appears in the suffix.
    EXPECT_EQ(editorWindow->calls,
              QStringList{QStringLiteral("Formwork 3 10-4-49' 10-5-2 160 [系数:0.8]")});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(FormworkLinksTest, OtherRegionsTakeTheNormRowAndAnEmptyListInsertsNothing)
{
    frmEdit_CSGL other(editorWindow.get());
    other.GetCoreName = QStringLiteral("北京");
    other.GetDMID = 40;
    other.GetSysXH = 2;
    other.load();
    EXPECT_EQ(other.regions.row(), 1);
    // "北京" lands on region row 1, whose single link is the "定额" one.
    ASSERT_EQ(other.links.rows(), 2);
    EXPECT_EQ(other.links.text(1, 3), QStringLiteral("10-5-9"));

    frmEdit_CSGL firstSystem(editorWindow.get());  // the first system has no links for the norm
    firstSystem.GetCoreName = QStringLiteral("青岛");
    firstSystem.GetDMID = 40;
    firstSystem.GetTabindex = EditorGrid::Measures;
    // GetSysXH was left at its default here, so the links are read from the first database.
    firstSystem.load();
    EXPECT_EQ(firstSystem.links.rows(), 1);
    // Only the caption row exists, so there is no entry to insert; the dialog is accepted all the
    // same.
    firstSystem.cmdSure_Click();
    EXPECT_TRUE(editorWindow->calls.isEmpty());
    EXPECT_EQ(firstSystem.result(), QDialog::Accepted);
}

}  // namespace
