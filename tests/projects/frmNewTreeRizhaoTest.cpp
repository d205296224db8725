// The Rizhao tree tools: live once their windows are registered, refusing without a selected
// row, the older database refusing norm mode, and the tree copy, the row and the pricing mode
// handed over.
#include "BillProjectTreeFixture.h"

#include "platform/grid/GridFile.h"
#include "platform/ui/RecordingResponder.h"
#include "projects/frmNewTree.h"

namespace {

class TreeRizhaoToolsTest : public pmtest::BillProjectTreeTest {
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
            treeCopyLoaded = grid::GridFile::load(properties.value(QStringLiteral("GetTreeFile")).toString(), treeCopy).ok;
        };
        frmNewTree::setContext(context);
        w->ExpandNodes();
        w->ExpandNodes();
    }
    void runOn(int row, const QString& key)
    {
        shown.clear();
        handed.clear();
        w->vsfOpen().setCurrentCell(row, 0);
        w->RunTreeTool(key);
    }

    QStringList registered{QStringLiteral("frmPBQDRZ"), QStringLiteral("frmPBQDRZ3")};
    QStringList shown;
    QVariantMap handed;
    bool treeCopyLoaded = false;
    grid::GridModel treeCopy;
};

TEST_F(TreeRizhaoToolsTest, LiveOnlyWhenTheirWindowsAreRegistered)
{
    EXPECT_TRUE(frmNewTree::isToolBuilt(QStringLiteral("CreatPBData_RZ")));
    EXPECT_TRUE(frmNewTree::isToolBuilt(QStringLiteral("CreatPBData_RZ2")));
    registered = {QStringLiteral("frmPBQDRZ3")};
    EXPECT_FALSE(frmNewTree::isToolBuilt(QStringLiteral("CreatPBData_RZ")));
    EXPECT_TRUE(frmNewTree::isToolBuilt(QStringLiteral("CreatPBData_RZ2")));
    registered.clear();
    EXPECT_FALSE(frmNewTree::isToolBuilt(QStringLiteral("CreatPBData_RZ2")));
}

TEST_F(TreeRizhaoToolsTest, HandOverByModeAndRefuse)
{
    ui::RecordingResponder boxes;
    ASSERT_GE(w->vsfOpen().rows(), 2);
    struct Case {
        const char* key;
        qint32 mode;
        const char* window;  // nullptr: refused
        int jjKind;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"CreatPBData_RZ2", kBillPricing, "frmPBQDRZ3", 1, nullptr},
        {"CreatPBData_RZ2", kNormPricing, "frmPBQDRZ3", 2, nullptr},
        {"CreatPBData_RZ", kBillPricing, "frmPBQDRZ", 2, nullptr},
        {"CreatPBData_RZ", kNormPricing, nullptr, 0, "只能生成清单格式评标文件!"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        w->selectPricingMode(c.mode);
        w->vsfOpen().setRows(qMax(w->vsfOpen().rows(), 2));
        runOn(1, QLatin1String(c.key));
        if (!c.window) {
            EXPECT_TRUE(shown.isEmpty()) << c.key;
            EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.message)}) << c.key;
            continue;
        }
        ASSERT_EQ(shown, QStringList{QLatin1String(c.window)}) << c.key;
        EXPECT_EQ(handed.value(QStringLiteral("GetJJKind")).toInt(), c.jjKind) << c.key << " " << c.mode;
        EXPECT_EQ(handed.value(QStringLiteral("GetGCRow")).toInt(), 1);
        ASSERT_TRUE(treeCopyLoaded);
        EXPECT_TRUE(treeCopy == w->vsfOpen());
        EXPECT_TRUE(boxes.texts().isEmpty()) << c.key;
    }
    for (const char* key : {"CreatPBData_RZ", "CreatPBData_RZ2"}) {
        boxes.clear();
        runOn(0, QLatin1String(key));
        EXPECT_TRUE(shown.isEmpty()) << key;
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("请选中工程后再生成!")}) << key;
        EXPECT_EQ(boxes.requests().last().caption, QStringLiteral("墨凡套价营改增版"));
    }
}

}  // namespace
