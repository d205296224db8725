// The tree tools of the bid-evaluation package and the Jinan exchange: live once the window is
// registered, refusing without a selected row and in norm mode, and handing over the tree copy,
// the row and the pricing mode; and 汇总, which saves the tree as "gchz" in the program folder for
// the summary.
#include "BillProjectTreeFixture.h"

#include "platform/grid/GridFile.h"
#include "platform/ui/RecordingResponder.h"
#include "projects/PrjTreeGrid.h"
#include "projects/frmNewTree.h"

namespace {

class TreeEbidToolsTest : public pmtest::BillProjectTreeTest {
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
            const QString file = properties.value(QStringLiteral("GetTreeFile")).toString();
            treeFileExisted = QFileInfo(file).isFile();
            treeCopyLoaded = grid::GridFile::load(file, treeCopy).ok;
        };
        frmNewTree::setContext(context);
        w->ExpandNodes();
        w->ExpandNodes();
    }
    int rowOf(const QString& name) const
    {
        for (int r = 1; r < w->vsfOpen().rows(); ++r)
            if (w->vsfOpen().text(r, PrjTreeColumns::Name) == name)
                return r;
        return -1;
    }

    QStringList registered{QStringLiteral("frmPBQDSD"), QStringLiteral("frmPBQD_JN"), QStringLiteral("frmHZ")};
    QStringList shown;
    QVariantMap handed;
    bool treeFileExisted = false;
    bool treeCopyLoaded = false;
    grid::GridModel treeCopy;
};

TEST_F(TreeEbidToolsTest, LiveOnlyWhenTheWindowIsRegistered)
{
    EXPECT_TRUE(frmNewTree::isToolBuilt(QStringLiteral("CreatPBData_QD")));
    EXPECT_TRUE(frmNewTree::isToolBuilt(QStringLiteral("CreatPBData_QDLW")));
    EXPECT_TRUE(frmNewTree::isToolBuilt(QStringLiteral("CreatPBData_JN")));
    registered = QStringList{QStringLiteral("frmPBQDSD")};
    EXPECT_FALSE(frmNewTree::isToolBuilt(QStringLiteral("CreatPBData_JN")));
    registered.clear();
    EXPECT_FALSE(frmNewTree::isToolBuilt(QStringLiteral("CreatPBData_QD")));
    EXPECT_FALSE(frmNewTree::isToolBuilt(QStringLiteral("CreatPBData_QDLW")));
}

TEST_F(TreeEbidToolsTest, HandsTheTreeTheRowAndTheModeToTheWindow)
{
    ui::RecordingResponder boxes;
    const struct {
        const char* key;
        const char* window;
        int jjKind;  // the Jinan window is handed 1 in bill mode
    } tools[] = {{"CreatPBData_QD", "frmPBQDSD", 2}, {"CreatPBData_QDLW", "frmPBQDSD", 2}, {"CreatPBData_JN", "frmPBQD_JN", 1}};
    for (const auto& [key, window, jjKind] : tools) {
        shown.clear();
        const int row = rowOf(QStringLiteral("a"));
        w->vsfOpen().setCurrentCell(row, 0);
        w->RunTreeTool(QLatin1String(key));
        ASSERT_EQ(shown, QStringList{QLatin1String(window)}) << key;
        EXPECT_EQ(handed.value(QStringLiteral("GetJJKind")).toInt(), jjKind);
        EXPECT_EQ(handed.value(QStringLiteral("GetGCRow")).toInt(), row);
        EXPECT_TRUE(treeFileExisted);
        ASSERT_TRUE(treeCopyLoaded);
        EXPECT_TRUE(treeCopy == w->vsfOpen());
        // The copy lives in a scratch folder of the call, not in a fixed place, and is gone after.
        const QString file = handed.value(QStringLiteral("GetTreeFile")).toString();
        EXPECT_FALSE(file.startsWith(home.path()));
        EXPECT_FALSE(QFileInfo::exists(file));
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(TreeEbidToolsTest, RefusesWithoutARowAndInNormMode)
{
    ui::RecordingResponder boxes;
    w->vsfOpen().setCurrentCell(0, 0);
    w->RunTreeTool(QStringLiteral("CreatPBData_QD"));
    EXPECT_TRUE(shown.isEmpty());
    w->RunTreeTool(QStringLiteral("CreatPBData_JN"));
    EXPECT_TRUE(shown.isEmpty());
    ASSERT_EQ(boxes.texts(), (QStringList{QStringLiteral("请选中工程后再生成!"), QStringLiteral("请选中工程后再生成!")}));
    EXPECT_EQ(boxes.requests().last().caption, QStringLiteral("墨凡套价营改增版"));

    boxes.clear();
    w->selectPricingMode(kNormPricing);
    w->vsfOpen().setRows(qMax(w->vsfOpen().rows(), 2));
    w->vsfOpen().setCurrentCell(1, 0);
    w->RunTreeTool(QStringLiteral("CreatPBData_QD"));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("只能生成清单格式评标文件!")});
    // The Jinan tool does nothing in norm mode, without a word.
    w->RunTreeTool(QStringLiteral("CreatPBData_JN"));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(boxes.texts().size(), 1);
}

TEST_F(TreeEbidToolsTest, TheSummarySavesTheTreeInTheProgramFolderAndOpensOverIt)
{
    EXPECT_TRUE(frmNewTree::isToolBuilt(QStringLiteral("XMHZ")));
    const QString file = home.path() + QStringLiteral("/gchz");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older tree");
    }
    grid::GridModel saved;
    bool loaded = false;
    context.showModal = [&](const QString& name, const QVariantMap&) {
        shown << name;
        loaded = grid::GridFile::load(file, saved).ok;
    };
    frmNewTree::setContext(context);
    ui::RecordingResponder boxes;
    w->RunTreeTool(QStringLiteral("XMHZ"));
    ASSERT_EQ(shown, QStringList{QStringLiteral("frmHZ")});
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(saved == w->vsfOpen());  // the whole tree, replacing the old file
    EXPECT_TRUE(boxes.texts().isEmpty());
    registered.clear();
    EXPECT_FALSE(frmNewTree::isToolBuilt(QStringLiteral("XMHZ")));
}

}  // namespace
