// The bill guide, the norm guide and the reverse-lookup dialog as windows over an editor that
// records what they ask of it.
#include "LookupTestSupport.h"
#include "editor/lookup/LookupEditor.h"
#include "editor/lookup/frmBillGuide.h"
#include "editor/lookup/frmDeGuide.h"
#include "editor/lookup/frmEdit_FindQD.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/PrjWindowInfo.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

namespace B = lookup::BillOutlineColumns;

class GuideEditor : public QObject, public lookup::LookupEditor {
public:
    GuideEditor(db::Connection& mainConn, qint32 pricingMode) : m_pages(record, mainConn)
    {
        record.PricingMode = pricingMode;
        record.InfoCode[27] = 1;
    }
    bool isLoaded() const override { return true; }
    UnitWorkPages& pages() override { return m_pages; }
    PrjWindowInfo& slotRecord() override { return record; }
    bool AutoFillDeInfo(const QString& code, qint32 system) override
    {
        calls << QStringLiteral("AutoFillDeInfo %1 %2").arg(code).arg(system);
        return true;
    }
    bool FillOneZC(qint32, qint32, double) override { return true; }
    void reopenCodeBox(int) override {}
    void showMainMaterialPrice(long, const QString&) override {}
    int FillOneBill(const QString& code) override
    {
        calls << QStringLiteral("FillOneBill %1").arg(code);
        return 0;
    }
    void RefreshXH() override { calls << QStringLiteral("RefreshXH"); }

    PrjWindowInfo record;
    QStringList calls;

private:
    UnitWorkPages m_pages;
};

class GuideWindows : public lookuptest::NormSystemFixture {
protected:
    void SetUp() override
    {
        lookuptest::NormSystemFixture::SetUp();
        if (!ready())
            return;
        saved = editor::environment();
        editor::Environment env = saved;
        env.normSystemPosition = [](long code) { return code == 1 || code == 3 ? 1 : 0; };
        env.mainConnection = [this]() -> db::Connection* { return &mainConn; };
        editor::setEnvironment(env);
    }
    void TearDown() override
    {
        if (ready())
            editor::setEnvironment(saved);
    }
    static void press(QWidget* target, int key, const QString& text = QString())
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &up);
    }
    int rowOfCode(const grid::GridModel& g, const QString& code, int col)
    {
        for (int r = 0; r < g.rows(); ++r)
            if (g.text(r, col) == code)
                return r;
        return -1;
    }

    editor::Environment saved;
    ui::RecordingResponder boxes;
};

TEST_F(GuideWindows, TheBillGuidePutsABillAndItsNormsIntoTheEditor)
{
    GuideEditor ed(mainConn, 2);
    ed.record.InfoCode[26] = 2;  // decoration: "A" norms go under system 3
    frmBillGuide guide(&ed, &mainConn);
    guide.setProperty("QDType", 2);
    guide.show();
    grid::GridModel& outline = guide.outline();
    ASSERT_GT(outline.rows(), 100);
    const int r = rowOfCode(outline, QStringLiteral("010101001"), B::Code);
    outline.setCurrentCell(r, B::Code);
    guide.putBillIntoSheet();
    EXPECT_EQ(ed.calls, (QStringList{"FillOneBill 010101001", "RefreshXH"}));
    // A chapter or section double clicked is no bill item: nothing goes into the sheet.
    for (const char* heading : {"0101", "010101"}) {
        outline.setCurrentCell(rowOfCode(outline, QString::fromLatin1(heading), B::Code), B::Code);
        guide.putBillIntoSheet();
    }
    EXPECT_EQ(ed.calls.size(), 2);

    guide.FindRowBill(1, QStringLiteral("010101001"));
    EXPECT_EQ(outline.row(), r);
    grid::GridModel& de = guide.workContents();
    EXPECT_EQ(de.text(0, 0), outline.text(r, B::Name));
    const int norm = rowOfCode(de, QStringLiteral("A1-3-1"), 1);
    ASSERT_GT(norm, 0);
    ed.calls.clear();
    de.setCurrentCell(norm, 0);
    guide.putNormIntoSheet();
    EXPECT_EQ(ed.calls, QStringList{"AutoFillDeInfo 1-3-1 3"});

    // A letter whose norm system is not installed is refused with a message; "E" keeps its warning.
    de.setText(norm, 1, QStringLiteral("B1-3-1"));
    guide.putNormIntoSheet();
    de.setText(norm, 1, QStringLiteral("E1-3-1"));
    guide.putNormIntoSheet();
    EXPECT_EQ(ed.calls.size(), 1);
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("B1-3-1")));
    EXPECT_EQ(boxes.texts()[1], QStringLiteral("此部分定额山东省未颁布相应定额数据！"));
    EXPECT_EQ(boxes.requests()[1].caption, QStringLiteral("墨凡套价营改增版"));
}

TEST_F(GuideWindows, TheFindBoxSearchesNamesWithEnterAndTellsTheEnd)
{
    GuideEditor ed(mainConn, 2);
    frmBillGuide guide(&ed, &mainConn);
    guide.setProperty("QDType", 1);
    guide.show();
    guide.findBox()->setText(QStringLiteral("平整场地"));
    press(guide.findBox(), Qt::Key_Return, QStringLiteral("\r"));
    const int r = guide.outline().row();
    EXPECT_EQ(guide.outline().text(r, B::Name), QStringLiteral("平整场地"));
    EXPECT_FALSE(guide.outline().isRowHidden(r));
    press(guide.findBox(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("已搜索指定区域！"));
    EXPECT_EQ(boxes.requests().last().caption, QStringLiteral("墨凡套价"));
    guide.tool(QStringLiteral("miESystem"))->trigger();
    EXPECT_TRUE(guide.outline().isRowHidden(r));
}

TEST_F(GuideWindows, ALibraryWithoutBillTablesWarnsAndLeavesTheGuideEmpty)
{
    mainConn.execute(QStringLiteral("DROP VIEW BillWorkDM"));
    mainConn.execute(QStringLiteral("DROP TABLE Bill"));
    GuideEditor ed(mainConn, 2);
    frmBillGuide guide(&ed, &mainConn);
    guide.show();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("Bill")));
    EXPECT_EQ(guide.outline().rows(), 1);
    guide.putBillIntoSheet();
    EXPECT_TRUE(ed.calls.isEmpty());
}

TEST_F(GuideWindows, AFileThatIsNoDatabaseWarnsAndLeavesTheGuideEmpty)
{
    const QString path = dir.filePath(QStringLiteral("not.mdb"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    db::Connection bad;
    try {
        bad.open(path);
    } catch (const std::exception&) {
    }
    GuideEditor ed(mainConn, 2);
    frmBillGuide guide(&ed, &bad);
    guide.show();
    if (bad.isOpen())
        EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(guide.outline().rows(), 1);
}

TEST_F(GuideWindows, TheReverseLookupListsInsertsAndRefuses)
{
    GuideEditor ed(mainConn, 2);
    auto* dialog = new frmEdit_FindQD(&ed, &mainConn);
    QPointer<frmEdit_FindQD> alive(dialog);
    dialog->show();
    dialog->cmdFind_Click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("请输入定额编号!"));
    EXPECT_EQ(boxes.requests().last().caption, QStringLiteral("墨凡套价营改增版"));
    dialog->txtDECode->setText(QStringLiteral("A1-3-1"));
    press(dialog->txtDECode, Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_EQ(dialog->results().rows(), 2);
    EXPECT_EQ(dialog->results().text(1, lookup::QDColumns::Code), QStringLiteral("010101001"));
    dialog->cmdPut_Click();  // the header row is current: nothing
    EXPECT_TRUE(ed.calls.isEmpty());
    dialog->results().setCurrentCell(1, 1);
    dialog->cmdPut->click();
    EXPECT_EQ(ed.calls, (QStringList{"FillOneBill 010101001", "RefreshXH"}));
    // A norm-mode editor takes nothing.
    ed.record.PricingMode = 1;
    dialog->cmdPut_Click();
    EXPECT_EQ(ed.calls.size(), 2);
    press(dialog, Qt::Key_Escape);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(GuideWindows, AClosedEditorIsNeverCalled)
{
    auto ed = std::make_unique<GuideEditor>(mainConn, 2);
    frmBillGuide guide(ed.get(), &mainConn);
    guide.show();
    auto* dialog = new frmEdit_FindQD(ed.get(), &mainConn);
    dialog->txtDECode->setText(QStringLiteral("A1-3-1"));
    dialog->cmdFind_Click();
    ed.reset();
    EXPECT_EQ(guide.servedEditor(), nullptr);
    guide.outline().setCurrentCell(rowOfCode(guide.outline(), QStringLiteral("010101001"), B::Code), 1);
    guide.putBillIntoSheet();
    dialog->results().setCurrentCell(1, 1);
    dialog->cmdPut_Click();
    dialog->cmdFind_Click();  // the plain edition then
    EXPECT_EQ(dialog->results().rows(), 2);
    delete dialog;
}

TEST_F(GuideWindows, TheNormGuideFiltersInsertsAndOpensTheReverseLookup)
{
    GuideEditor ed(mainConn, 1);
    frmDeGuide guide(&ed);
    guide.setProperty("GetConnection", QVariant::fromValue(static_cast<void*>(&conn)));
    guide.setProperty("GetSystemID", 1);
    guide.show();
    EXPECT_EQ(guide.treeKind(), lookup::NormTreeKind::Sections);
    grid::GridModel& list = guide.list();
    const int all = list.rows();
    ASSERT_GT(all, 100);
    guide.findBox()->setText(QStringLiteral("坚土"));
    press(guide.findBox(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_LT(list.rows(), all);
    EXPECT_GT(list.rows(), 1);
    // A chapter empties the find box and brings back the whole list before filtering.
    guide.tree().setCurrentCell(2, 0);
    QApplication::processEvents();
    EXPECT_TRUE(guide.findBox()->text().isEmpty());
    EXPECT_EQ(list.rows(), all);
    guide.SetposDE(QStringLiteral("1-3-2"));
    EXPECT_EQ(list.text(list.row(), lookup::GuideListColumns::Code), QStringLiteral("1-3-2"));
    EXPECT_EQ(guide.tree().row(), 3);
    EXPECT_FALSE(list.isRowHidden(list.row()));
    guide.PutDEToEdit();
    EXPECT_EQ(ed.calls, (QStringList{"AutoFillDeInfo 1-3-2 1", "RefreshXH"}));

    guide.tool(QStringLiteral("miEFindQD"))->trigger();
    auto* dialog = QApplication::topLevelWidgets().isEmpty() ? nullptr : [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmEdit_FindQD*>(w))
                return d;
        return static_cast<frmEdit_FindQD*>(nullptr);
    }();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->txtDECode->text(), QStringLiteral("A1-3-2"));
    EXPECT_EQ(dialog->results().rows(), 2);
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
