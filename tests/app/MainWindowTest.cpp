#include "AppTestSupport.h"

#include "app/Calculator.h"
#include "app/MDIfrmMain.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>

TEST_F(AppTest, TheMainWindowHasItsBandsWithChineseCaptions)
{
    MDIfrmMain w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("墨凡套价营改增版"));
    for (const char* band : {"popFile", "popEdit", "popTH", "Popmenu", "popCreatBB", "barMain", "barLeft", "barBill",
                             "barDE", "barZC", "barBottom", "FindDE", "ChildForm", "barStatus"})
        EXPECT_TRUE(w.ABMain().hasBand(band)) << band;
    QStringList titles;
    for (QAction* a : w.menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{"文件(&F)", "编辑(&E)", "数据维护(&D)", "费用(&C)", "视图(&V)", "系统(&S)", "窗口(&W)",
                                   "帮助(&H)"}));
    EXPECT_EQ(w.ABMain().caption("miEZFTH"), QStringLiteral("替换"));
    EXPECT_EQ(w.ABMain().caption("miEZFTH1"), QStringLiteral("不带上标格式"));
    EXPECT_EQ(w.ABMain().caption("miEZFTH2"), QStringLiteral("带上标格式"));
    EXPECT_EQ(w.ABMain().caption("miEGznr"), QStringLiteral("查看定额信息"));
    EXPECT_EQ(w.ABMain().caption("miEGetCS"), QStringLiteral("导入/计算措施项目"));
    EXPECT_EQ(w.ABMain().caption("miEJsj"), QStringLiteral("单独计算脚手架搭拆费"));
    EXPECT_EQ(w.ABMain().caption("miECreatBJB"), QStringLiteral("生成特殊报表"));
    EXPECT_EQ(w.ABMain().caption("miEDeunit"), QStringLiteral("定额单位"));
    EXPECT_EQ(w.ABMain().caption("miEBaseunit"), QStringLiteral("基本单位"));
    EXPECT_EQ(w.ABMain().caption("miStatusDQ"), QStringLiteral("地区:"));
    // Recent files are declared hidden until there are any.
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(w.ABMain().isVisible(QStringLiteral("miFMru%1").arg(i)));
    // The guide bands wait for an editor window.
    EXPECT_FALSE(w.ABMain().isBandVisible("barLeft"));
    EXPECT_FALSE(w.ABMain().isBandVisible("barBottom"));
    EXPECT_FALSE(w.ABMain().isBandVisible("FindDE"));
    EXPECT_EQ(w.ActiveForm(), nullptr);
}

TEST_F(AppTest, TheStatusBarProgressFollowsShowAndAdd)
{
    MDIfrmMain w;
    QProgressBar* bar = w.progressBar();
    w.AddProgress();  // not in its pane yet: nothing
    EXPECT_EQ(w.ABMain().toolWidget("miStatusP"), nullptr);

    w.ShowProgress(5, 7);
    EXPECT_EQ(w.ABMain().toolWidget("miStatusP"), bar);
    EXPECT_EQ(bar->minimum(), 5);
    EXPECT_EQ(bar->maximum(), 7);
    EXPECT_EQ(bar->value(), 5);
    w.AddProgress();
    w.AddProgress();
    EXPECT_EQ(bar->value(), 7);
    w.AddProgress();  // at the maximum: back to the bottom of a range above 1
    EXPECT_EQ(bar->value(), 5);
    w.ShowProgress(0, 2);
    EXPECT_EQ(bar->value(), 0);
    w.AddProgress();
    w.AddProgress();
    w.AddProgress();  // at the maximum: back to 1
    EXPECT_EQ(bar->value(), 1);
    w.ShowProgress(5, 7);

    w.ShowProgress(10, 3);  // a range that is no range keeps the old one
    EXPECT_EQ(bar->maximum(), 7);
    w.ShowProgress(0, 0);
    EXPECT_EQ(bar->maximum(), 7);

    w.ABMain().setToolWidget("miStatusP", nullptr);  // taken out of the status bar
    const int value = bar->value();
    w.AddProgress();
    EXPECT_EQ(bar->value(), value);
    w.ShowProgress(0, 100);
    EXPECT_EQ(w.ABMain().toolWidget("miStatusP"), bar);
}

TEST_F(AppTest, TheCalculatorIsTheDesktopsWhenThereIsOne)
{
    QStringList started;
    app::setProgramStarter([&](const QString& program) {
        started << program;
        return true;
    });
    EXPECT_EQ(app::FindDesktopCalculator({"no-such-calculator-here"}), QString());
    const QString sh = app::FindDesktopCalculator({"no-such-calculator-here", "sh"});
    ASSERT_FALSE(sh.isEmpty());

    app::OpenCalculator(nullptr, {"sh"});
    EXPECT_EQ(started, QStringList{sh});
    EXPECT_EQ(app::OpenCalculatorWindow(), nullptr);

    // None installed, or it does not start: the program's own window.
    app::OpenCalculator(nullptr, {"no-such-calculator-here"});
    ASSERT_NE(app::OpenCalculatorWindow(), nullptr);
    app::frmCalculator* own = app::OpenCalculatorWindow();
    app::OpenCalculator(nullptr, {"no-such-calculator-here"});
    EXPECT_EQ(app::OpenCalculatorWindow(), own);  // one window
    app::setProgramStarter([](const QString&) { return false; });
    app::OpenCalculator(nullptr, {"sh"});
    EXPECT_EQ(app::OpenCalculatorWindow(), own);
    app::setProgramStarter(nullptr);
}

TEST_F(AppTest, TheOwnCalculatorEvaluatesAsQuantityCellsDo)
{
    app::frmCalculator calculator;
    calculator.expressionBox()->setText("(12.5 + 3) * [2 - 0.5]");
    calculator.Evaluate();
    EXPECT_EQ(calculator.resultText(), QStringLiteral("23.25"));

    ui::RecordingResponder boxes;
    calculator.expressionBox()->setText("2 * x");
    calculator.Evaluate();
    EXPECT_EQ(calculator.resultText(), QStringLiteral("0"));
    calculator.expressionBox()->setText("1/0");
    calculator.Evaluate();
    EXPECT_EQ(boxes.texts(), (QStringList{"表达式非法!", "除数为0!"}));
}
