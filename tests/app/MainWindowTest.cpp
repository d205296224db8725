/*
 * Drives the main window, its calculator and the Qt translation setup in process, with the AppTest
 * fixture around each test. The main window tests build a fresh MDIfrmMain without showing it and
 * read its state back through ABMain(), the command bar object that answers for bands, captions,
 * visibility and hosted widgets. The calculator tests cover both the window opened by a menu
 * command and a calculator built directly. Two tests change process-wide state, the PATH variable
 * and the application's translators, and put it back before they end.
 */
#include "AppTestSupport.h"

#include "app/Calculator.h"
#include "app/MDIfrmMain.h"
#include "app/Translations.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>

TEST_F(AppTest, TheMainWindowHasItsBandsWithChineseCaptions)
{
    MDIfrmMain w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("墨凡套价营改增版"));
    // Streaming the band name into the failure message tells which of the looped checks failed.
    for (const char* band : {"popFile", "popEdit", "popTH", "Popmenu", "popCreatBB", "barMain", "barLeft", "barBill",
                             "barDE", "barZC", "barBottom", "FindDE", "ChildForm", "barStatus"})
        EXPECT_TRUE(w.ABMain().hasBand(band)) << band;
    // The whole list is compared at once, so a missing, extra or reordered menu fails as well as a
    // changed caption.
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

    // The first valid range puts the bar into its pane and starts it at the minimum. From 5 the
    // two steps below give 6 and 7, and the third wraps to 5.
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
    // With a minimum of 0 the wrap differs: the value runs 0, 1, 2 and then goes to 1, not 0.
    w.ShowProgress(0, 2);
    EXPECT_EQ(bar->value(), 0);
    w.AddProgress();
    w.AddProgress();
    w.AddProgress();  // at the maximum: back to 1
    EXPECT_EQ(bar->value(), 1);
    // Sets a known range again, so that the two refused calls below can be told by the maximum
    // staying at 7.
    w.ShowProgress(5, 7);

    w.ShowProgress(10, 3);  // a range that is no range keeps the old one
    EXPECT_EQ(bar->maximum(), 7);
    w.ShowProgress(0, 0);
    EXPECT_EQ(bar->maximum(), 7);

    // The bar object outlives its removal from the pane. While it is out, a step leaves the value
    // alone, and the next valid ShowProgress puts the same bar back.
    w.ABMain().setToolWidget("miStatusP", nullptr);  // taken out of the status bar
    const int value = bar->value();
    w.AddProgress();
    EXPECT_EQ(bar->value(), value);
    w.ShowProgress(0, 100);
    EXPECT_EQ(w.ABMain().toolWidget("miStatusP"), bar);
}

TEST_F(AppTest, TheCalculatorIsAlwaysTheProgramsOwnWindowAndThereIsOne)
{
    // A desktop calculator on the path is never started.
    const QString bin = temp() + "/bin";
    const QString marker = temp() + "/started";
    QDir().mkpath(bin);
    for (const char* name : {"xcalc", "gnome-calculator", "kcalc", "galculator"}) {
        QFile script(bin + "/" + QString::fromLatin1(name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8());
        script.close();
        // Without the execute bit a lookup on the path would pass the script over, and the test
        // would prove nothing.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ":" + path);

    MDIfrmMain w;
    EXPECT_EQ(w.RunCommand("miSCalc"), MDIfrmMain::CommandResult::Done);
    app::frmCalculator* own = app::OpenCalculatorWindow();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->windowTitle(), QStringLiteral("计算器"));
    EXPECT_TRUE(own->isVisible());
    EXPECT_EQ(w.RunCommand("miSCalc"), MDIfrmMain::CommandResult::Done);
    EXPECT_EQ(app::OpenCalculatorWindow(), own);  // one window
    qputenv("PATH", path);
    // A started script would run in its own process; the pause gives it time to create the marker
    // before the check.
    QThread::msleep(200);
    EXPECT_FALSE(QFileInfo::exists(marker));
}

TEST_F(AppTest, TheOwnCalculatorEvaluatesAsQuantityCellsDo)
{
    app::frmCalculator calculator;
    // Square brackets group as round ones do: 15.5 * 1.5 = 23.25.
    calculator.expressionBox()->setText("(12.5 + 3) * [2 - 0.5]");
    calculator.Evaluate();
    EXPECT_EQ(calculator.resultText(), QStringLiteral("23.25"));

    // Records the message boxes of the two failing evaluations, which are compared below in the
    // order they were raised.
    ui::RecordingResponder boxes;
    calculator.expressionBox()->setText("2 * x");
    calculator.Evaluate();
    EXPECT_EQ(calculator.resultText(), QStringLiteral("0"));
    calculator.expressionBox()->setText("1/0");
    calculator.Evaluate();
    EXPECT_EQ(boxes.texts(), (QStringList{"表达式非法!", "除数为0!"}));
}

TEST_F(AppTest, StandardDialogsSpeakChinese)
{
    // Remembers the translators already present, so that the cleanup removes just those installed
    // here.
    const QList<QTranslator*> before = qApp->findChildren<QTranslator*>();
    ASSERT_EQ(app::InstallQtTranslations(*qApp), 1) << "qt6-translations-l10n is installed (scripts/install-deps.sh)";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Open"), QStringLiteral("打开"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), QStringLiteral("保存"));
    QDialogButtonBox buttons(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    // Deleting a QTranslator also takes it out of the application, so later tests in this process
    // see the untranslated texts, as the last check confirms.
    for (QTranslator* t : qApp->findChildren<QTranslator*>())
        if (!before.contains(t))
            delete t;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}
