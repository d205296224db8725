// 统一修改材料价格 over a unit work open in the user's editor, on the shipped sample: the collected
// labour price written back reaches the norm rows there, the editor is saved and stays open, and a
// norm entered afterwards in that editor is priced at the new price too, beside the rows already
// there: one material, one price in the unit work.
#include "editor/window/SampleWindowFixture.h"

#include "analysis/prices/EditorWriteBack.h"
#include "analysis/prices/PriceWriteBack.h"
#include "editor/window/TabToolsPart.h"
#include "platform/ui/RecordingResponder.h"
#include "summary/data/PriceCollectionDb.h"
#include "summary/data/SummaryDatabase.h"

#include <QDir>
#include <QFile>

namespace {

using namespace analysis::prices;
using namespace wintest;
namespace C = SheetColumns;
namespace M = CJGridColumns;

using ProjectPriceChangeRoadTest = FirstStartWindowFixture;

TEST_F(ProjectPriceChangeRoadTest, ANormEnteredInTheOpenUnitWorkAfterTheChangeTakesTheNewPrice)
{
    ui::RecordingResponder boxes;
    frmEdit* w = showWindow(prepareUnitWork());
    w->parts().tabTools().switchBillStandard(2);
    grid::GridModel& items = *w->vsfEdit(EditorGrid::SubItems);
    enterItem(w, EditorGrid::SubItems, 2, QStringLiteral("1-1-1"), QString());
    w->setTab(frmEdit::MaterialsTab);
    settle();
    w->setTab(frmEdit::SubItemTab);
    settle();
    ASSERT_TRUE(w->BakPro(true, false, true));
    const int first = rowOf(items, C::Code, QStringLiteral("1-1-1"));
    ASSERT_GT(first, 0);
    ASSERT_EQ(items.text(first, C::LabourPrice), QStringLiteral("289.10"));  // 2.45 x 118

    // The collection of the project: 综合工日（土建） of this unit work set to 130.
    const grid::GridModel& materials = *w->vsfEdit(EditorGrid::Materials);
    const int labour = rowOf(materials, M::Name, QStringLiteral("综合工日（土建）"));
    ASSERT_GT(labour, 0);
    const PrjWindowInfo& slot = w->slotRecord();
    const QString project = QFileInfo(slot.FileFolder).absolutePath();
    const QString place = QDir(project).relativeFilePath(slot.FilePath()).replace(QLatin1Char('/'), QLatin1Char('\\'));
    db::Connection conn;
    ASSERT_TRUE(QFile::copy(refdata(QStringLiteral("SysData/XMHZ.mdb")), summary::summaryDbPath(project)));
    QFile::setPermissions(summary::summaryDbPath(project), QFile::ReadOwner | QFile::WriteOwner);
    conn.open(summary::summaryDbPath(project));
    summary::writeVersionMark(conn, summary::kCollectionVersion);
    conn.execute(QStringLiteral("INSERT INTO h_ProjectOrg (ID, Title, OppPath, bStatus) VALUES (1, ?, ?, 2)"),
                 {slot.UnitName, QStringLiteral("\\\\") + place});
    conn.execute(QStringLiteral("INSERT INTO h_Project_CLB (TreeID, Code, jcName, MaterialKind, DeKind, nIndex, Price_S, bYJ)"
                                " VALUES (1, ?, ?, 10, 1, ?, 130, -1)"),
                 {materials.text(labour, M::Code), materials.text(labour, M::Name), materials.text(labour, M::GroupKey).toInt()});

    // 保存 of the collection: the open editor takes the price, is saved and stays open.
    const WriteBackResult result = SaveCJ(conn, project, QStringLiteral("h_ProjectOrg.ID in(1)"), grid::GridModel(),
                                          [](const QString& file, QString* error) { return openForWriteBack(file, error); });
    EXPECT_EQ(result.written, 1);
    EXPECT_TRUE(result.problems.isEmpty()) << result.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->slotRecord().NeedSave, 0);
    EXPECT_EQ(materials.text(labour, M::MarketPrice), QStringLiteral("130.00"));
    EXPECT_EQ(items.text(first, C::LabourPrice), QStringLiteral("318.50"));  // 2.45 x 130

    // A norm entered afterwards: its labour at 130 as well, not at the region's 118.
    enterItem(w, EditorGrid::SubItems, first + 1, QStringLiteral("1-1-2"), QString());
    const int second = rowOf(items, C::Code, QStringLiteral("1-1-2"));
    ASSERT_GT(second, 0);
    EXPECT_EQ(items.text(second, C::LabourPrice), QStringLiteral("586.30"));  // 4.51 x 130
    EXPECT_EQ(items.text(second, C::UnitPrice), QStringLiteral("586.30"));
    conn.close();
}

}  // namespace
