// The project-wide tools of the project tree, one table over their keys, with stub windows
// registered under the target class names (the renumbering window is the real one, closed by a
// timer): what must be selected, what is refused and in which words, what each window is handed,
// whether the project manager stays shown, and the tools disabled while their window is not there.
#include "BillProjectTreeFixture.h"

#include "platform/grid/GridFile.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"
#include "projects/frmNewTree.h"
#include "projects/frmOrderQDBH.h"
#include "storage/PrjTreeColumns.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTimer>

namespace {

const QStringList kStubWindows = {QStringLiteral("frmPBQDSD"), QStringLiteral("frmPBQDRZ"), QStringLiteral("frmPBQDRZ3"),
                                  QStringLiteral("frmHZ"), QStringLiteral("frmCjCollectProjectSelect"),
                                  QStringLiteral("frmCjCollect")};

class TreeLaunchersTest : public pmtest::BillProjectTreeTest {
protected:
    void SetUp() override
    {
        pmtest::BillProjectTreeTest::SetUp();
        if (IsSkipped())
            return;
        // The same project in norm mode, an empty project and a unit work lying in the root.
        const QString normRoot = context.normRoot;
        pmtest::makeFolder(normRoot + QStringLiteral("/P"), QStringLiteral("\\P\\S,2;\\P\\own.ZDWJ,3;"));
        pmtest::makeFolder(normRoot + QStringLiteral("/P/S"), QStringLiteral("\\P\\S\\a.ZDWJ,3;\\P\\S\\b.ZDWJ,3;"));
        for (const char* u : {"P/S/a", "P/S/b", "P/own"})
            pmtest::makeUnitWork(normRoot + QLatin1Char('/') + QLatin1String(u) + QStringLiteral(".ZDWJ"));
        pmtest::makeUnitWork(root + QStringLiteral("/loose.ZQWJ"));
        context.hasWindow = [this](const QString& name) { return registered.contains(name); };
        context.showModal = [this](const QString& name, const QVariantMap& properties) {
            shown << name;
            handed = properties;
            const QString file = properties.value(QStringLiteral("GetTreeFile")).toString();
            if (!file.isEmpty())
                treeCopyEqual = grid::GridFile::load(file, treeCopy).ok && treeCopy == w->vsfOpen();
            treeFile = file;
        };
        reopen();
        w->RefreshAll();
        select(QStringLiteral("P"));
        w->RunTreeTool(QStringLiteral("XMNode"));  // 新项目, empty
    }
    // The project manager made again, so that its tools take the registered windows.
    void reopen()
    {
        frmNewTree::unloadInstance();
        frmNewTree::setContext(context);
        w = frmNewTree::instance();
        w->show();
        w->selectTab(1);
        expand();
    }
    void expand()
    {
        w->ExpandNodes();
        w->ExpandNodes();
    }
    void select(const QString& name) { w->vsfOpen().setCurrentCell(name.isEmpty() ? 0 : rowOf(name), 0); }

    QStringList registered = kStubWindows;
    QStringList shown;
    QVariantMap handed;
    QString treeFile;
    bool treeCopyEqual = false;
    grid::GridModel treeCopy;
};

struct LaunchCase {
    const char* key;
    qint32 mode;
    const char16_t* row;     // the selected row's name; empty: the caption row
    const char* window;      // the window shown; "" none
    const char16_t* box;     // the message told; empty: none
    bool hidden;             // the project manager hidden afterwards
    int jjKind = 0;          // the pricing mode handed to an e-bid window
};

TEST_F(TreeLaunchersTest, RefusalsHandOverAndTheProjectManagerByToolKey)
{
    const LaunchCase cases[] = {
        // The package tools: any row, bill mode only, the same window and hand-over for both keys.
        {"CreatPBData_QD", kBillPricing, u"", "", u"请选中工程后再生成!", false},
        {"CreatPBData_QDLW", kBillPricing, u"", "", u"请选中工程后再生成!", false},
        {"CreatPBData_QD", kNormPricing, u"P", "", u"只能生成清单格式评标文件!", false},
        {"CreatPBData_QDLW", kNormPricing, u"a", "", u"只能生成清单格式评标文件!", false},
        {"CreatPBData_QD", kBillPricing, u"P", "frmPBQDSD", u"", false, 2},
        {"CreatPBData_QDLW", kBillPricing, u"P", "frmPBQDSD", u"", false, 2},
        {"CreatPBData_QD", kBillPricing, u"S", "frmPBQDSD", u"", false, 2},
        {"CreatPBData_QDLW", kBillPricing, u"a", "frmPBQDSD", u"", false, 2},
        // The Rizhao tools: any row; the older database in bill mode only, the exchange files in
        // either mode (1 for a full export in bill mode, 2 in norm mode).
        {"CreatPBData_RZ", kBillPricing, u"", "", u"请选中工程后再生成!", false},
        {"CreatPBData_RZ2", kBillPricing, u"", "", u"请选中工程后再生成!", false},
        {"CreatPBData_RZ", kNormPricing, u"P", "", u"只能生成清单格式评标文件!", false},
        {"CreatPBData_RZ", kBillPricing, u"S", "frmPBQDRZ", u"", false, 2},
        {"CreatPBData_RZ2", kBillPricing, u"a", "frmPBQDRZ3", u"", false, 1},
        {"CreatPBData_RZ2", kNormPricing, u"P", "frmPBQDRZ3", u"", false, 2},
        // 统一修改材料价格: a project node only, then hidden.
        {"EditProjectCJ", kBillPricing, u"", "", u"", false},
        {"EditProjectCJ", kBillPricing, u"S", "", u"请选择项目节点后重试！", false},
        {"EditProjectCJ", kBillPricing, u"own", "", u"请选择项目节点后重试！", false},
        {"EditProjectCJ", kBillPricing, u"新项目", "", u"请选择项目节点后重试！", false},
        {"EditProjectCJ", kBillPricing, u"loose", "", u"请选择项目节点后重试！", false},
        {"EditProjectCJ", kBillPricing, u"P", "frmCjCollectProjectSelect", u"", true},
        {"EditProjectCJ", kNormPricing, u"P", "frmCjCollectProjectSelect", u"", true},
        // 统一排码: a project node only, silently; the real window, then hidden.
        {"RefreshCode", kBillPricing, u"", "", u"", false},
        {"RefreshCode", kBillPricing, u"S", "", u"", false},
        {"RefreshCode", kBillPricing, u"a", "", u"", false},
        {"RefreshCode", kBillPricing, u"新项目", "", u"", false},
        {"RefreshCode", kBillPricing, u"loose", "", u"", false},
        {"RefreshCode", kBillPricing, u"P", "frmOrderQDBH", u"", true},
        // 汇总: any row, either mode, the project manager stays.
        {"XMHZ", kBillPricing, u"", "frmHZ", u"", false},
        {"XMHZ", kNormPricing, u"a", "frmHZ", u"", false},
    };
    qint32 mode = kBillPricing;
    for (const LaunchCase& c : cases) {
        const QString rowName = QString::fromUtf16(c.row);
        const std::string label = std::string(c.key) + " mode " + std::to_string(c.mode) + " row " + rowName.toStdString();
        if (c.mode != mode) {
            w->selectPricingMode(c.mode);
            expand();
            mode = c.mode;
        }
        w->show();
        select(rowName);
        const int row = w->vsfOpen().row();
        ASSERT_TRUE(rowName.isEmpty() || row > 0) << label;
        shown.clear();
        handed.clear();
        treeCopyEqual = false;
        // The renumbering window is the real one: closed as soon as it is up.
        QString renumbered;
        QObject guard;
        QTimer::singleShot(0, &guard, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* renumbering = qobject_cast<frmOrderQDBH*>(widget); renumbering && renumbering->isVisible()) {
                    shown << QStringLiteral("frmOrderQDBH");
                    renumbered = renumbering->labPjName()->text();
                    renumbering->reject();
                }
        });
        ui::RecordingResponder boxes;
        w->RunTreeTool(QLatin1String(c.key));

        EXPECT_EQ(shown, *c.window ? QStringList{QLatin1String(c.window)} : QStringList()) << label;
        // A command started on project P, which the other mode keeps as well, says first which
        // unit works it covers.
        QStringList told = boxes.texts();
        const qsizetype scopes = told.removeIf([](const QString& t) { return t.contains(QStringLiteral("是另一个项目，不在其中")); });
        EXPECT_EQ(told, *c.box ? QStringList{QString::fromUtf16(c.box)} : QStringList()) << label;
        const bool inP = QStringList{"P", "S", "a", "b", "own"}.contains(rowName);
        EXPECT_EQ(scopes, *c.window && inP && QLatin1String(c.window) != QLatin1String("frmOrderQDBH") ? 1 : 0) << label;
        EXPECT_EQ(w->isVisible(), !c.hidden) << label;
        if (shown.isEmpty())
            continue;
        const QString window = shown.first();
        if (window.startsWith(QLatin1String("frmPBQD"))) {
            EXPECT_EQ(handed.value(QStringLiteral("GetJJKind")).toInt(), c.jjKind) << label;
            EXPECT_EQ(handed.value(QStringLiteral("GetGCRow")).toInt(), row) << label;
            EXPECT_TRUE(treeCopyEqual) << label;
            EXPECT_FALSE(QFileInfo::exists(treeFile)) << label;  // a scratch copy of the call
        } else if (window == QLatin1String("frmCjCollectProjectSelect")) {
            EXPECT_EQ(handed.value(QStringLiteral("PrjType")).toInt(), c.mode) << label;
            EXPECT_EQ(handed.value(QStringLiteral("PrjStartRow")).toInt(), row) << label;
        } else if (window == QLatin1String("frmOrderQDBH")) {
            EXPECT_EQ(renumbered, rowName) << label;
            EXPECT_EQ(w->vsfOpen().row(), row) << label;
        } else if (window == QLatin1String("frmHZ")) {
            grid::GridModel saved;
            ASSERT_TRUE(grid::GridFile::load(home.path() + QStringLiteral("/gchz"), saved).ok) << label;
            EXPECT_TRUE(saved == w->vsfOpen()) << label;
        }
    }
}

// The summary of bill-mode project P says which of its unit works it sums, and that the norm-mode
// unit works kept under 定额文件\P are another project and left out.
TEST_F(TreeLaunchersTest, AProjectWideCommandSaysWhichUnitWorksItCovers)
{
    select(QStringLiteral("a"));
    ui::RecordingResponder boxes;
    w->RunTreeTool(QStringLiteral("XMHZ"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("frmHZ")});
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("汇总只包括清单计价的项目“P”中的3个单位工程：S/a、S/b、own。\n"
                                         "定额计价的3个单位工程（S/a、S/b、own）保存在“定额文件/P”下，是另一个项目，不在其中。")});
    // A project the other mode does not have: nothing is left out, nothing to say.
    QDir(context.normRoot + QStringLiteral("/P")).removeRecursively();
    boxes.clear();
    shown.clear();
    w->RunTreeTool(QStringLiteral("XMHZ"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("frmHZ")});
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
}

TEST_F(TreeLaunchersTest, ToolsAreDisabledWhileTheirWindowIsUnregistered)
{
    // Key, the windows it needs.
    const std::pair<const char*, QStringList> tools[] = {
        {"CreatPBData_QD", {QStringLiteral("frmPBQDSD")}},
        {"CreatPBData_QDLW", {QStringLiteral("frmPBQDSD")}},
        {"CreatPBData_RZ", {QStringLiteral("frmPBQDRZ")}},
        {"CreatPBData_RZ2", {QStringLiteral("frmPBQDRZ3")}},
        {"XMHZ", {QStringLiteral("frmHZ")}},
        {"EditProjectCJ", {QStringLiteral("frmCjCollectProjectSelect"), QStringLiteral("frmCjCollect")}},
    };
    for (const auto& [key, windows] : tools) {
        for (const QString& missing : windows) {
            registered = kStubWindows;
            registered.removeAll(missing);
            reopen();
            EXPECT_FALSE(frmNewTree::isToolBuilt(QLatin1String(key))) << key << " without " << missing.toStdString();
            EXPECT_FALSE(w->barNew().isEnabled(QLatin1String(key))) << key << " without " << missing.toStdString();
        }
        registered = kStubWindows;
        reopen();
        EXPECT_TRUE(w->barNew().isEnabled(QLatin1String(key))) << key;
    }
    // The renumbering window is the project manager's own: always there, in bill mode.
    registered.clear();
    reopen();
    EXPECT_TRUE(w->barNew().isEnabled(QStringLiteral("popPM"), QStringLiteral("RefreshCode")));
    // The Jinan tool's window has not come yet: it stays disabled.
    EXPECT_FALSE(w->barNew().isEnabled(QStringLiteral("CreatPBData_JN")));
}

}  // namespace
