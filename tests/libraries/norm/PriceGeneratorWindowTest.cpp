// 价目表生成 and its prompt 提示 offscreen: the lists and options as the dialog opens, the item
// range, a run through the prompt's responder with its log and heights, a refused range, a run
// that cannot nest and stops when the dialog is closed, the log's workbook; road tests with the
// real prompt answered by real keys, and the dialog opened by the library window's 生成.
#include "GenerationFixture.h"
#include "NormWindowSupport.h"
#include "common/ModalRoad.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "libraries/norm/frmManagerDE.h"
#include "libraries/norm/frmManagerDE_Call.h"
#include "libraries/norm/frmManagerDE_ProduceCorePrice.h"
#include "platform/grid/GridWidget.h"
#include "platform/office/XlsxReader.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

namespace {

std::string s(const QString& t)
{
    return t.toStdString();
}

QStringList items(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// Lets events run until the condition holds (a mnemonic clicks its button a moment after its key;
// a run goes on inside the events), at most ten seconds.
bool waitUntil(const std::function<bool()>& condition)
{
    for (int i = 0; i < 500 && !condition(); ++i)
        QTest::qWait(20);
    return condition();
}

using testroad::activate;

// Answers the prompt in place of the user while it lives, keeping each prompt's two lines.
class PromptAnswers {
public:
    explicit PromptAnswers(QStringList answers = {}) : m_answers(std::move(answers))
    {
        frmManagerDE_Call::setResponder([this](const frmManagerDE_Call& p) {
            seen << p.sourcePrice() + QLatin1Char('|') + p.newPrice();
            captions << p.windowTitle();
            if (onAsk)
                onAsk();
            return m_answers.isEmpty() ? QStringLiteral("Sure") : m_answers.takeFirst();
        });
    }
    ~PromptAnswers() { frmManagerDE_Call::setResponder({}); }
    PromptAnswers(const PromptAnswers&) = delete;
    PromptAnswers& operator=(const PromptAnswers&) = delete;

    QStringList seen, captions;
    std::function<void()> onAsk;

private:
    QStringList m_answers;
};

class GeneratorWindow : public genfixture::GenerationTest {
protected:
    frmManagerDE_ProduceCorePrice::Inputs inputs(const char* region = "01")
    {
        return {&bill, dir.path(), {}, dir.path(), 1, QString::fromLatin1(region)};
    }
    // Ticks the options and the chapters given.
    void tickNorms(frmManagerDE_ProduceCorePrice& w, std::initializer_list<int> chapters)
    {
        w.chkProducDJ()->setChecked(true);
        for (int r : chapters)
            w.ClickChapter(r);
    }
    int clientHeightTwips(const QWidget& w) { return w.height() * 15; }
};

TEST_F(GeneratorWindow, TheDialogOpensOnTheSystemAndRegionWithItsListsAndOptions)
{
    ui::RecordingResponder boxes;
    frmManagerDE_ProduceCorePrice w;
    ASSERT_TRUE(w.load(inputs()));
    EXPECT_EQ(s(w.windowTitle()), "价目表生成");
    grid::GridModel& regions = w.regionList();
    ASSERT_EQ(regions.rows(), 4);
    EXPECT_EQ(s(regions.text(1, 1)), "济南");
    EXPECT_EQ(s(regions.text(1, 0)), "-1");
    EXPECT_EQ(s(regions.text(0, 0)), "0");
    EXPECT_EQ(s(regions.text(3, 5)), "Q");
    // System ChartCode 1: the chapters, captioned with book and chapter.
    grid::GridModel& chapters = w.chapterList();
    ASSERT_EQ(chapters.rows(), 3);
    EXPECT_EQ(s(chapters.text(0, 1)), "[1-1]  土方工程");
    EXPECT_EQ(s(chapters.text(2, 1)), "[2-0]  安装工程");
    EXPECT_EQ(s(chapters.text(0, 0)), "0");
    for (QCheckBox* c : {w.chkClearDJ(), w.chkProducMixMate(), w.chkProJXDJ(), w.chkProducDJ(), w.chkProducHJ()})
        EXPECT_FALSE(c->isChecked());
    EXPECT_TRUE(w.chkProducMixMate()->isEnabled());  // PBHS 1
    EXPECT_FALSE(w.txtS()->isEnabled());
    EXPECT_FALSE(w.txtE()->isEnabled());
    EXPECT_EQ(s(w.txtS()->text()), "1");
    EXPECT_FALSE(w.lbl()->isVisibleTo(&w));
    // The region list lies beyond the right edge until 多地区>>.
    EXPECT_EQ(w.width(), 8115 / 15);
    EXPECT_GT(w.vsgDQ()->x(), w.width() - 1);
    w.cmdDJ()->click();
    EXPECT_EQ(w.width(), 11940 / 15);
    EXPECT_LT(w.vsgDQ()->geometry().right(), w.width());
    EXPECT_TRUE(boxes.requests().isEmpty());

    // Without mixes the option stays off and disabled; a region that is not in the table ticks none.
    bill.execute(QStringLiteral("UPDATE System SET PBHS=0"));
    frmManagerDE_ProduceCorePrice other;
    ASSERT_TRUE(other.load(inputs("09")));
    EXPECT_FALSE(other.chkProducMixMate()->isEnabled());
    EXPECT_TRUE(normlib::TickedRegions(other.regionList()).empty());
    // A system that cannot be opened is told.
    bill.execute(QStringLiteral("UPDATE System SET DBName='none.mdb'"));
    frmManagerDE_ProduceCorePrice broken;
    EXPECT_FALSE(broken.load(inputs()));
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("价目表生成无法打开定额库："))) << s(boxes.lastText());
}

TEST_F(GeneratorWindow, TheItemRangeIsOpenWhileExactlyOneChapterIsTicked)
{
    frmManagerDE_ProduceCorePrice w;
    ASSERT_TRUE(w.load(inputs()));
    w.ClickChapter(0);
    EXPECT_TRUE(w.txtE()->isEnabled());
    EXPECT_EQ(s(w.txtS()->text()), "1");
    EXPECT_EQ(s(w.txtE()->text()), "6");
    w.ClickChapter(1);
    EXPECT_FALSE(w.txtE()->isEnabled());
    w.txtS()->setText(QStringLiteral("4"));
    w.ClickChapter(0);  // 1-2 alone: filled afresh
    EXPECT_TRUE(w.txtE()->isEnabled());
    EXPECT_EQ(s(w.txtS()->text()), "1");
    EXPECT_EQ(s(w.txtE()->text()), "1");
    // 全选 twice: every chapter, then none; the boxes stay closed.
    w.cmdSelectAll()->click();
    EXPECT_EQ(normlib::TickedChapters(w.chapterList()).size(), 3u);
    EXPECT_EQ(s(w.cmdSelectAll()->text()), "取消选定");
    EXPECT_FALSE(w.txtE()->isEnabled());
    w.cmdSelectAll()->click();
    EXPECT_TRUE(normlib::TickedChapters(w.chapterList()).empty());
    EXPECT_EQ(s(w.cmdSelectAll()->text()), "全选(&A)");
    EXPECT_FALSE(w.txtE()->isEnabled());
    // A click on a row ticks it, as the space bar does.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QRect second = w.vsgDMSY()->visualRect(w.vsgDMSY()->model()->index(1, 1));
    QTest::mouseClick(w.vsgDMSY()->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(s(w.chapterList().text(1, 0)), "-1");
    QTest::keyClick(w.vsgDMSY(), Qt::Key_Space);
    EXPECT_EQ(s(w.chapterList().text(1, 0)), "0");
}

TEST_F(GeneratorWindow, GeneratingAsksThroughThePromptLogsTheTotalsAndShowsTheLog)
{
    ui::RecordingResponder boxes;
    PromptAnswers prompt({QStringLiteral("Sure"), QStringLiteral("Skip")});
    frmManagerDE_ProduceCorePrice w;
    ASSERT_TRUE(w.load(inputs()));
    tickNorms(w, {0, 1});
    w.cmdProduce_Click();
    ASSERT_EQ(prompt.seen.size(), 2);
    EXPECT_EQ(s(prompt.seen[0]), "定额 1-1-2 的原价为：95|现价为：100 改动否？");
    EXPECT_EQ(s(prompt.captions[0]), "提示");
    EXPECT_EQ(s(w.prompt()->formState()), "ProduceMessage");
    const QStringList expected{
        "[ 济南 ] 定额 1-1-6：百分比材机超过10项，价格未生成",
        "[1-1]  土方工程  定额合计：585.00",
        "[1-2]  砌筑工程  定额合计：100.00",
        "",
        "[ 济南 ] 所选章节定额合计：685.00",
        "",
    };
    EXPECT_EQ(items(w.lstPrice()), expected);
    EXPECT_EQ(w.logLines(), expected);
    EXPECT_EQ(s(w.cmdCancel()->text()), "完成");
    EXPECT_TRUE(w.cmdProduce()->isEnabled());
    EXPECT_FALSE(w.lbl()->isVisibleTo(&w));
    EXPECT_FALSE(w.prgBar()->isVisibleTo(&w));
    // The log and its button came into view.
    EXPECT_LT(w.cmdExcel()->geometry().bottom(), w.height());
    EXPECT_DOUBLE_EQ(normPrice(2), 100);
    EXPECT_DOUBLE_EQ(normPrice(5), 300);
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());

    // A second run adds its lines under the first's; no region ticked writes nothing.
    w.ClickRegion(1);
    w.cmdProduce_Click();
    EXPECT_EQ(w.lstPrice()->count(), expected.size());
    EXPECT_EQ(prompt.seen.size(), 2);
}

TEST_F(GeneratorWindow, AnItemRangeThatIsNotTwoWholeNumbersInOrderIsRefusedBeforeAnythingRuns)
{
    ui::RecordingResponder boxes;
    PromptAnswers prompt;
    frmManagerDE_ProduceCorePrice w;
    ASSERT_TRUE(w.load(inputs()));
    tickNorms(w, {0});
    w.chkClearDJ()->setChecked(true);
    for (const char* bad : {"5|3", "a|6", "1|", "1.5|3"}) {
        const QStringList ends = QString::fromLatin1(bad).split(u'|');
        w.txtS()->setText(ends[0]);
        w.txtE()->setText(ends[1]);
        boxes.clear();
        w.cmdProduce_Click();
        EXPECT_EQ(s(boxes.lastText()), "章内起始项应为两个整数，且起始项不大于终止项！") << bad;
        EXPECT_EQ(boxes.requests().value(0).icon, ui::Icon::Warning);
    }
    EXPECT_EQ(w.lstPrice()->count(), 0);
    EXPECT_DOUBLE_EQ(normPrice(2), 95);
    // 3 to 5: only those items.
    w.txtS()->setText(QStringLiteral("3"));
    w.txtE()->setText(QStringLiteral("5"));
    w.cmdProduce_Click();
    EXPECT_DOUBLE_EQ(normPrice(2), 95);
    EXPECT_DOUBLE_EQ(normPrice(3), 70);
    EXPECT_DOUBLE_EQ(normPrice(5), 210);
    EXPECT_TRUE(prompt.seen.isEmpty());
}

TEST_F(GeneratorWindow, ProduceCannotNestAndClosingTheDialogStopsTheRunAtItsNextItem)
{
    ui::RecordingResponder boxes;
    PromptAnswers prompt;
    frmManagerDE_ProduceCorePrice w;
    ASSERT_TRUE(w.load(inputs()));
    w.setStopInterval(0);
    tickNorms(w, {0, 1});
    w.ClickRegion(2);  // 青岛 too
    w.show();
    bool disabled = false;
    prompt.onAsk = [&] {
        disabled = !w.cmdProduce()->isEnabled();
        // A second press while the first run asks: nothing starts.
        w.cmdProduce_Click();
        // The user closes the dialog.
        w.reject();
    };
    w.cmdProduce_Click();
    EXPECT_TRUE(disabled);
    EXPECT_EQ(prompt.seen.size(), 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.running());
    // 1-1-2 was answered Sure and written; nothing after it, nor 青岛.
    EXPECT_DOUBLE_EQ(normPrice(2), 100);
    EXPECT_DOUBLE_EQ(normPrice(3), -1);
    EXPECT_DOUBLE_EQ(normPrice(4), 0);
    EXPECT_DOUBLE_EQ(normPrice(1, "02"), -1);
    EXPECT_EQ(w.lstPrice()->count(), 0);
    EXPECT_EQ(s(w.cmdCancel()->text()), "取消(&C)");
}

TEST_F(GeneratorWindow, ARegionWithoutPriceTablesIsNamedAndTheLogGoesToAWorkbook)
{
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    sys::RecordingUrlOpener opened;
    PromptAnswers prompt({QStringLiteral("All")});
    frmManagerDE_ProduceCorePrice w;
    ASSERT_TRUE(w.load(inputs()));
    w.chkProJXDJ()->setChecked(true);
    w.ClickRegion(3);  // 烟台: no tables of "Q"
    w.cmdProduce_Click();
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(s(boxes.lastText()), "以下地区没有价目表，未生成：\n烟台（缺少价目表 D_CJDJQ）");
    EXPECT_EQ(s(w.logLines().value(1)), "[ 济南价目表 ] 90002 搅拌机：有人工而无年工作台班，保留原价");
    EXPECT_EQ(s(w.logLines().value(2)), "[ 济南价目表 ] 机械台班合计：495.00");

    // 输出到EXCEL: the save dialog proposes the Excel folder of the program folder.
    const QString path = dir.filePath(QStringLiteral("日志.xlsx"));
    files.queueAnswer(path);
    w.cmdExcel_Click();
    ASSERT_EQ(files.requests().size(), 1);
    EXPECT_TRUE(files.lastRequest().start.endsWith(QStringLiteral("Excel/价目表生成.xlsx"))) << s(files.lastRequest().start);
    office::XlsxReadSheet sheet;
    ASSERT_TRUE(office::readXlsxSheet(path, 0, sheet));
    EXPECT_EQ(s(sheet.text(2, 1)), "[ 济南价目表 ] 机械台班合计：495.00");
    EXPECT_EQ(s(sheet.text(2, 0)), "3");
    ASSERT_EQ(opened.urls().size(), 1);
    EXPECT_EQ(opened.urls().front().toLocalFile(), path);
    // Cancelled: nothing written, nothing opened.
    w.cmdExcel_Click();
    EXPECT_EQ(opened.urls().size(), 1);
}

// Answers each real prompt once, with the next key of a queue (Esc once it is used up); a
// mnemonic clicks its button a moment later, so a prompt still showing the same line waits.
class PromptKeys {
public:
    explicit PromptKeys(QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys) : m_keys(std::move(keys)) {}
    void operator()(QWidget* modal)
    {
        auto* p = qobject_cast<frmManagerDE_Call*>(modal);
        if (!p || p->lblSourcePrice()->text() == m_last)
            return;
        m_last = p->lblSourcePrice()->text();
        seen << m_last;
        activate(p);
        const auto [key, modifiers] = m_keys.isEmpty() ? std::pair{Qt::Key_Escape, Qt::KeyboardModifiers{}} : m_keys.takeFirst();
        QTest::keyClick(p, key, modifiers);
    }
    QStringList seen;

private:
    QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> m_keys;
    QString m_last;
};

TEST_F(GeneratorWindow, RoadThePromptIsAnsweredWithRealKeys)
{
    ui::RecordingResponder boxes;
    norm.execute(QStringLiteral("UPDATE D_DMDJA SET CorePrice=1 WHERE DMID=8"));
    norm.execute(QStringLiteral("INSERT INTO D_DMDJA VALUES (3,'01',1,0,1,0,0)"));
    frmManagerDE_ProduceCorePrice w;
    ASSERT_TRUE(w.load(inputs()));
    tickNorms(w, {0, 1, 2});
    w.show();
    activate(&w);
    const auto finished = [&] { return !w.running() && w.cmdCancel()->text() == QStringLiteral("完成"); };
    // Changed: 1-1-2, 1-1-3, 1-1-5, 1-2-1, 2-1. Enter (Sure), Alt+S (Skip), Esc (Cancel: the rest
    // of the norms keep their prices). 生成 by its key.
    PromptKeys keys({{Qt::Key_Return, {}}, {Qt::Key_S, Qt::AltModifier}, {Qt::Key_Escape, {}}});
    testroad::whileModal(
        [&] {
            QTest::keyClick(&w, Qt::Key_P, Qt::AltModifier);
            EXPECT_TRUE(waitUntil(finished));
        },
        std::ref(keys));
    ASSERT_EQ(keys.seen.size(), 3);
    EXPECT_EQ(s(keys.seen[0]), "定额 1-1-2 的原价为：95");
    EXPECT_EQ(s(keys.seen[1]), "定额 1-1-3 的原价为：1");
    EXPECT_EQ(s(keys.seen[2]), "定额 1-1-5 的原价为：300");
    EXPECT_DOUBLE_EQ(normPrice(2), 100);
    EXPECT_DOUBLE_EQ(normPrice(3), 1);
    EXPECT_DOUBLE_EQ(normPrice(5), 300);
    EXPECT_DOUBLE_EQ(normPrice(9), 1);
    EXPECT_EQ(w.lstPrice()->count(), 0);  // no totals after the cancel

    // All at the first prompt: none after it in the pass.
    w.cmdCancel()->setText(QStringLiteral("取消(&C)"));
    PromptKeys all({{Qt::Key_A, Qt::AltModifier}});
    testroad::whileModal(
        [&] {
            w.cmdProduce()->click();
            EXPECT_TRUE(waitUntil(finished));
        },
        std::ref(all));
    ASSERT_EQ(all.seen.size(), 1);
    EXPECT_EQ(s(all.seen[0]), "定额 1-1-3 的原价为：1");
    EXPECT_DOUBLE_EQ(normPrice(5), 210);
    EXPECT_DOUBLE_EQ(normPrice(9), 400);
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
    // Esc closes the dialog.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

// The library window's 生成 opens the dialog modally over itself on its system and region; what
// the run wrote shows in the list afterwards.
class LibraryProduce : public normwindowtest::Fixture {
protected:
    void SetUp() override
    {
        normwindowtest::Fixture::SetUp();
        openNorm().executeScript(QStringLiteral(
            "CREATE TABLE D_DMSY (TomeCode INTEGER, ChartCode INTEGER, Name TEXT, Col INTEGER, KindCode TEXT, BCKindCode TEXT);"
            "INSERT INTO D_DMSY VALUES (1,1,'土方工程',2,'0101','0101');"));
    }
};

TEST_F(LibraryProduce, RoadTheLibrarysToolOpensTheGeneratorOnItsRegionAndTheListShowsTheNewPrices)
{
    ui::RecordingResponder boxes;
    frmManagerDE::setWindowSeam(
        {[](const QString& name) { return name == QLatin1String("frmManagerDE_ProduceCorePrice"); }, nullptr,
         [](const QString&, QWidget* owner, const frmManagerDE::Inputs_&) {
             frmManagerDE_ProduceCorePrice dialog(owner);
             dialog.exec();
         }});
    struct Cleanup {
        ~Cleanup() { frmManagerDE::setWindowSeam({}); }
    } cleanup;
    frmManagerDE w(inputs(1, QStringLiteral("01")));
    ASSERT_TRUE(w.load());
    w.show();
    activate(&w);
    ASSERT_TRUE(w.barDE().isEnabled(QStringLiteral("DJ_Produce")));
    w.normList().setCurrentCell(3, 1);  // 1-1-2
    w.mshgDM_EnterCell();
    QString region;
    int chapters = -1;
    bool produced = false;
    testroad::whileModal([&] { w.barDE().action(QStringLiteral("DJ_Produce"))->trigger(); },
                         [&](QWidget* modal) {
                             auto* g = qobject_cast<frmManagerDE_ProduceCorePrice*>(modal);
                             if (!g)
                                 return;
                             if (region.isEmpty()) {
                                 const auto ticked = normlib::TickedRegions(g->regionList());
                                 region = ticked.empty() ? QStringLiteral("none") : ticked.front().coreCode;
                                 chapters = g->chapterList().rows();
                                 // 原价目表清零 and 生成定额价目表 by their keys; every chapter; 生成.
                                 activate(g);
                                 g->chkClearDJ()->setChecked(true);
                                 g->chkProducDJ()->setChecked(true);
                                 // 全选 by its key (a mnemonic clicks a moment later); 生成 at
                                 // the next turn, once the chapters are ticked.
                                 QTest::keyClick(g, Qt::Key_A, Qt::AltModifier);
                                 return;
                             }
                             if (!produced) {
                                 if (!normlib::TickedChapters(g->chapterList()).empty()) {
                                     produced = true;
                                     QTest::keyClick(g, Qt::Key_P, Qt::AltModifier);
                                 }
                                 return;
                             }
                             if (!g->running() && g->cmdCancel()->text() == QStringLiteral("完成")) {
                                 activate(g);
                                 QTest::keyClick(g, Qt::Key_Escape);
                             }
                         });
    EXPECT_EQ(s(region), "01");
    EXPECT_EQ(chapters, 1);
    // 1-1-2 has no lines: cleared to 0, and the list shows it, on the same norm.
    EXPECT_EQ(w.normList().row(), 3);
    EXPECT_EQ(s(w.normList().text(3, 4)), "0");
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
    w.close();
}

}  // namespace
