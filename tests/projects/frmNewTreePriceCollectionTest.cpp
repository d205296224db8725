// 统一修改材料价格 of the project tree: live once the choice of unit works and the collection window
// are registered; it needs a project row and a project whose unit works are all closed, then hands
// the pricing mode and the project's row to the choice of unit works.
#include "BillProjectTreeFixture.h"

#include "platform/ui/RecordingResponder.h"
#include "projects/frmNewTree.h"
#include "storage/PrjTreeColumns.h"

namespace {

const QString kTool = QStringLiteral("EditProjectCJ");

class TreePriceCollectionTest : public pmtest::BillProjectTreeTest {
protected:
    void SetUp() override
    {
        pmtest::BillProjectTreeTest::SetUp();
        if (IsSkipped())
            return;
        context.hasWindow = [this](const QString& name) { return registered.contains(name); };
        context.showModal = [this](const QString& name, const QVariantMap& properties) {
            shown << name;
            handed = properties;
        };
        frmNewTree::setContext(context);
        w->ExpandNodes();
        w->ExpandNodes();
    }
    QStringList registered{QStringLiteral("frmCjCollectProjectSelect"), QStringLiteral("frmCjCollect")};
    QStringList shown;
    QVariantMap handed;
};

TEST_F(TreePriceCollectionTest, LiveOnlyWithBothWindows)
{
    EXPECT_TRUE(frmNewTree::isToolBuilt(kTool));
    registered.removeAll(QStringLiteral("frmCjCollect"));
    EXPECT_FALSE(frmNewTree::isToolBuilt(kTool));
    registered = QStringList{QStringLiteral("frmCjCollect")};
    EXPECT_FALSE(frmNewTree::isToolBuilt(kTool));
}

TEST_F(TreePriceCollectionTest, RefusesAnythingButAProjectAndAProjectWithAnOpenUnitWork)
{
    ui::RecordingResponder boxes;
    for (const QString& row : {QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("own")}) {
        boxes.clear();
        w->vsfOpen().setCurrentCell(rowOf(row), 0);
        w->RunTreeTool(kTool);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("请选择项目节点后重试！")}) << row.toStdString();
    }
    EXPECT_TRUE(shown.isEmpty());

    editors.open(root + QStringLiteral("/P/S/b.ZQWJ"), [] { return false; });
    boxes.clear();
    w->vsfOpen().setCurrentCell(rowOf(QStringLiteral("P")), 0);
    w->RunTreeTool(kTool);
    // Named with its single works: two single works may hold a b.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("检测到单位工程'S/b'已打开，\n请将项目工程内的所有单位工程关闭后重试")});
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(TreePriceCollectionTest, HandsTheModeAndTheProjectRowAndHides)
{
    ui::RecordingResponder boxes;
    const int row = rowOf(QStringLiteral("P"));
    w->vsfOpen().setCurrentCell(row, 0);
    w->RunTreeTool(kTool);
    EXPECT_TRUE(boxes.texts().isEmpty());
    ASSERT_EQ(shown, QStringList{QStringLiteral("frmCjCollectProjectSelect")});
    EXPECT_EQ(handed.value(QStringLiteral("PrjType")).toInt(), 2);
    EXPECT_EQ(handed.value(QStringLiteral("PrjStartRow")).toInt(), row);
    EXPECT_FALSE(w->isVisible());
}

}  // namespace
