#include "WindowTestSupport.h"
#include "storage/UnitWorkLabel.h"

#include "editor/measures/CostRollUp.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/ModMergeAndUnpick.h"
#include "storage/SavedUnitWorks.h"
#include "common/OpenWorks.h"

using namespace wintest;

namespace {

namespace I = measures::IndexColumns;
constexpr int kIndexCols = 42;

// An editor on a bill-mode unit work of 办公楼/主楼, with the bill index listing it and the
// project manager's hooks recorded.
class CostRollUpWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        indexFile = path(QStringLiteral("SysData/QDOpen.Buff"));
        applyEnvironment([this](editor::Environment& env) {
            env.projectIndexFile = [this](qint32 mode) {
                return mode == kNormPricing ? path(QStringLiteral("SysData/DEOpen.Buff")) : indexFile;
            };
            env.rebuildProjectIndex = [this](qint32 mode) {
                rebuilt << mode;
                fileAtRebuild << QFileInfo::exists(slot->FilePath());
            };
            env.projectIndexWritten = [this](qint32 mode, const QString& file) {
                written << QStringLiteral("%1:%2").arg(mode).arg(file);
            };
        });
        w = openUnitWork();
        slot = &w->slotRecord();
        writeIndex(slot->FilePath());
    }

    void writeIndex(const QString& unitWorkPath)
    {
        grid::GridModel index;
        index.setCols(kIndexCols);
        index.setRows(4);
        index.setFixedRows(1);
        const QString project = path(QStringLiteral("清单文件/办公楼"));
        const QString rows[3][3] = {{QStringLiteral("办公楼"), QStringLiteral("1"), project},
                                    {QStringLiteral("主楼"), QStringLiteral("2"), slot->FileFolder},
                                    {QStringLiteral("土建工程"), QStringLiteral("3"), unitWorkPath}};
        for (int r = 1; r <= 3; ++r) {
            index.setText(r, I::Name, rows[r - 1][0]);
            index.setText(r, kIndexCols - 5, rows[r - 1][1]);
            index.setText(r, kIndexCols - 1, rows[r - 1][2]);
            index.setNode(r, true);
            index.setOutlineLevel(r, r - 1);
        }
        ASSERT_TRUE(grid::GridFile::save(index, indexFile));
    }

    // The fee sheet as a calculation leaves it: sub-items, measures, other items, VAT, total.
    void fillFees(const QString& total)
    {
        w->vsfEdit(EditorGrid::SubItems)->setColData(FBSettings::BillSpecCol, static_cast<int>(BillSpec::Spec2013));
        grid::GridModel& fy = *w->vsfEdit(EditorGrid::Fees);
        fy.setRows(6);
        const char* names[] = {"分部分项工程费", "措施项目费", "其他项目费", "增值税", "工程造价"};
        const char* amounts[] = {"1000", "200", "300", "45", ""};
        for (int r = 1; r <= 5; ++r) {
            fy.setText(r, FeeColumns::Name, QString::fromUtf8(names[r - 1]));
            fy.setText(r, FeeColumns::Amount, QString::fromUtf8(amounts[r - 1]));
        }
        fy.setText(5, FeeColumns::Amount, total);
    }

    grid::GridModel load(const QString& file)
    {
        grid::GridModel g;
        EXPECT_TRUE(grid::GridFile::load(file, g)) << file.toStdString();
        return g;
    }

    QString indexIn(int col) { return load(indexFile).text(3, col); }

    QString indexFile;
    frmEdit* w = nullptr;
    PrjWindowInfo* slot = nullptr;
    QList<qint32> rebuilt;
    QList<bool> fileAtRebuild;  // whether the unit-work file was there when the index was rebuilt
    QStringList written;
};

TEST_F(CostRollUpWindow, LeavingTheFeeTabStoresTheTotalWhereTheProjectManagerReadsIt)
{
    w->setTab(frmEdit::FeeTab);
    fillFees(QStringLiteral("1545.00"));
    w->setTab(frmEdit::SubItemTab);

    const grid::GridModel& info = *w->vsfEdit(EditorGrid::Info);
    EXPECT_EQ(info.text(InfoRows::TotalCost, InfoColumns::Value), QStringLiteral("1545.00"));
    EXPECT_EQ(info.text(InfoRows::FeeText, InfoColumns::Value), QStringLiteral("0,0,0,0,0,0,0,0,45,"));
    EXPECT_EQ(indexIn(I::Cost), QStringLiteral("1545.00"));
    EXPECT_EQ(indexIn(I::CostList), QStringLiteral("0,0,0,0,0,0,0,0,45,"));
    EXPECT_EQ(indexIn(I::Name), QStringLiteral("土建工程"));
    EXPECT_EQ(written, QStringList{QStringLiteral("2:") + slot->FilePath()});
    EXPECT_TRUE(rebuilt.isEmpty());
    // The file's own tag carries the total, so a walk of the folders lists it too.
    const QStringList tag = ModMergeAndUnpick::GetFileTag(slot->FilePath()).split(QLatin1Char(';'));
    ASSERT_GT(tag.size(), InfoRows::TotalCost);
    EXPECT_EQ(tag[InfoRows::TotalCost], QStringLiteral("1545.00"));
    // The unit work's own summaries.
    EXPECT_EQ(load(slot->WorkFolder + QStringLiteral("/FY_HZ")).text(1, 2), QStringLiteral("分部分项工程费"));
    EXPECT_TRUE(QFileInfo::exists(slot->WorkFolder + QStringLiteral("/CS_HZ")));
}

TEST_F(CostRollUpWindow, TheFeeGridKeepsItsColumnCaptionsOnScreenWhenItsCaptionCellsCarryTheList)
{
    const grid::GridModel& fy = *w->vsfEdit(EditorGrid::Fees);
    const QString kind = fy.text(0, FeeColumns::Kind);
    const QString code = fy.text(0, FeeColumns::ColName);
    ASSERT_FALSE(kind.isEmpty());
    ASSERT_FALSE(code.isEmpty());
    w->setTab(frmEdit::FeeTab);
    fillFees(QStringLiteral("1545.00"));
    w->setTab(frmEdit::SubItemTab);

    // The cells keep the roll-up's list for the pages that read it; the header still names the columns.
    ASSERT_EQ(fy.text(0, FeeColumns::Kind), QStringLiteral("0,0,0,0,0,0,0,0,45,"));
    const grid::GridTableModel* shown = w->gridView(EditorGrid::Fees)->tableModel();
    const auto header = [&](int col) {
        return shown->headerData(col - fy.fixedCols(), Qt::Horizontal, Qt::DisplayRole).toString();
    };
    EXPECT_EQ(header(FeeColumns::Kind), kind);
    EXPECT_EQ(header(FeeColumns::ColName), code);
    EXPECT_EQ(header(FeeColumns::Name), fy.text(0, FeeColumns::Name));
}

TEST_F(CostRollUpWindow, EnteringTheReportsTabWritesTheSummariesOfTheSingleWorksAndTheProject)
{
    w->setTab(frmEdit::FeeTab);
    fillFees(QStringLiteral("1545.00"));
    w->setTab(frmEdit::ReportsTab);
    ASSERT_EQ(w->Tab(), frmEdit::ReportsTab);
    EXPECT_EQ(written.size(), 1);  // from the fee tab: stored once
    EXPECT_EQ(slot->DXFYPath, slot->FileFolder + QStringLiteral("/DXFY"));
    EXPECT_EQ(slot->XMFYPath, path(QStringLiteral("清单文件/办公楼/XMFY")));
    const grid::GridModel dxfy = load(slot->DXFYPath);
    ASSERT_EQ(dxfy.rows(), 2);
    EXPECT_EQ(dxfy.text(1, measures::SummaryColumns::Name), QStringLiteral("土建工程"));
    EXPECT_EQ(dxfy.text(1, measures::SummaryColumns::Amount), QStringLiteral("1545.00"));
    const grid::GridModel xmfy = load(slot->XMFYPath);
    ASSERT_EQ(xmfy.rows(), 2);
    EXPECT_EQ(xmfy.text(1, measures::SummaryColumns::Name), QStringLiteral("主楼"));
    EXPECT_EQ(xmfy.text(1, measures::SummaryColumns::Amount), QStringLiteral("1545.00"));

    // Coming from another tab stores the total first.
    w->setTab(frmEdit::SubItemTab);
    w->setTab(frmEdit::ReportsTab);
    EXPECT_EQ(written.size(), 2);
}

// The summaries state the other unit works' totals as last saved: one open in another editor
// with changes is saved first when the user agrees, or named as stated from its last save.
TEST_F(CostRollUpWindow, AnotherUnitWorkOpenWithChangesIsSavedBeforeTheSummariesOrNamed)
{
    // 装饰工程 beside the unit work in 主楼, open elsewhere with changes; its save writes its new
    // total into the index, as every save does.
    const QString other = slot->FileFolder + QStringLiteral("/装饰工程.ZQWJ");
    grid::GridModel index = load(indexFile);
    index.setRows(5);
    index.setText(4, I::Name, QStringLiteral("装饰工程"));
    index.setText(4, I::Cost, QStringLiteral("100"));
    index.setText(4, kIndexCols - 5, QStringLiteral("3"));
    index.setText(4, kIndexCols - 1, other);
    index.setNode(4, true);
    index.setOutlineLevel(4, 2);
    ASSERT_TRUE(grid::GridFile::save(index, indexFile));
    testsupport::OpenWorks editors({other}, [&](const QString&) {
        grid::GridModel saved = load(indexFile);
        saved.setText(4, I::Cost, QStringLiteral("250"));
        return grid::GridFile::save(saved, indexFile).ok;
    });
    ui::RecordingResponder boxes;
    w->setTab(frmEdit::FeeTab);
    fillFees(QStringLiteral("1545.00"));

    boxes.queueAnswers({ui::Answer::No});
    w->setTab(frmEdit::ReportsTab);
    ASSERT_GE(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.requests().first().buttons, ui::Buttons::YesNo);
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("装饰工程")));
    EXPECT_EQ(boxes.texts().at(1), storage::kWorksAsLastSaved + QStringLiteral("\n    主楼/装饰工程"));
    EXPECT_EQ(load(slot->DXFYPath).text(2, measures::SummaryColumns::Amount), QStringLiteral("100.00"));

    w->setTab(frmEdit::SubItemTab);
    boxes.clear();
    boxes.queueAnswers({ui::Answer::Yes});
    w->setTab(frmEdit::ReportsTab);
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(load(slot->DXFYPath).text(2, measures::SummaryColumns::Amount), QStringLiteral("250.00"));
    EXPECT_EQ(load(slot->XMFYPath).text(1, measures::SummaryColumns::Amount), QStringLiteral("1795.00"));
}

TEST_F(CostRollUpWindow, ClosingWithASaveStoresTheTotal)
{
    w->setTab(frmEdit::FeeTab);
    fillFees(QStringLiteral("88.80"));
    slot->SaveOnClose = -1;
    slot->NeedSave = -1;  // something of the user's is unsaved
    const QString file = slot->FilePath();
    const QString question = frmEdit::SaveQuestion(storage::UnitWorkLabel(*slot));
    ui::RecordingResponder boxes;
    boxes.queueAnswers({ui::Answer::Yes});
    ASSERT_TRUE(w->Form_Unload());
    EXPECT_EQ(boxes.texts(), QStringList{question});
    EXPECT_EQ(indexIn(I::Cost), QStringLiteral("88.80"));
    EXPECT_EQ(written, QStringList{QStringLiteral("2:") + file});
}

TEST_F(CostRollUpWindow, AMissingRowHasTheIndexRebuiltAndAStoreThatFailsIsTold)
{
    writeIndex(path(QStringLiteral("清单文件/办公楼/主楼/其他.ZQWJ")));
    const QByteArray before = readFile(indexFile);
    w->setTab(frmEdit::FeeTab);
    w->setTab(frmEdit::SubItemTab);
    EXPECT_EQ(rebuilt, QList<qint32>{kBillPricing});
    EXPECT_EQ(readFile(indexFile), before);
    EXPECT_TRUE(written.isEmpty());

    // A unit-work file whose tag cannot be written: told in the program's box, no index row.
    writeIndex(slot->FilePath());
    writeFile(slot->FilePath(), "damaged");
    w->setTab(frmEdit::FeeTab);
    ui::RecordingResponder boxes;
    w->setTab(frmEdit::SubItemTab);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests().first().caption, ui::kProductTitle);
    EXPECT_TRUE(boxes.requests().first().text.contains(QStringLiteral("标记无法写入")));
    EXPECT_TRUE(written.isEmpty());
}

TEST_F(CostRollUpWindow, ASummaryThatFailsIsToldInItsOwnBox)
{
    grid::GridModel index = load(indexFile);
    index.setRows(5);
    index.setText(4, I::Name, QStringLiteral("安装"));
    index.setText(4, I::Cost, QStringLiteral("十元"));
    index.setText(4, kIndexCols - 5, QStringLiteral("3"));
    index.setText(4, kIndexCols - 1, slot->FileFolder + QStringLiteral("/安装.ZQWJ"));
    index.setNode(4, true);
    index.setOutlineLevel(4, 2);
    ASSERT_TRUE(grid::GridFile::save(index, indexFile));
    ui::RecordingResponder boxes;
    w->setTab(frmEdit::ReportsTab);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests().first().caption, QStringLiteral("FYHZ"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("清单文件/办公楼/XMFY"))));
    EXPECT_TRUE(slot->XMFYPath.isEmpty());
}

TEST_F(CostRollUpWindow, SavingOnTheFeeTabStoresTheTotalInTheFileAndTheIndex)
{
    w->setTab(frmEdit::FeeTab);
    fillFees(QStringLiteral("1545.00"));
    ASSERT_TRUE(w->BakPro(true, false, true));
    EXPECT_EQ(w->Tab(), frmEdit::FeeTab);
    EXPECT_EQ(w->vsfEdit(EditorGrid::Info)->text(InfoRows::TotalCost, InfoColumns::Value), QStringLiteral("1545.00"));
    const QStringList tag = ModMergeAndUnpick::GetFileTag(slot->FilePath()).split(QLatin1Char(';'));
    ASSERT_GT(tag.size(), InfoRows::TotalCost);
    EXPECT_EQ(tag[InfoRows::TotalCost], QStringLiteral("1545.00"));
    EXPECT_EQ(indexIn(I::Cost), QStringLiteral("1545.00"));
    EXPECT_EQ(written, QStringList{QStringLiteral("2:") + slot->FilePath()});

    // On another tab the save stores the total as well: every save brings it up to date, and the
    // index row takes the file's new date.
    w->setTab(frmEdit::SubItemTab);
    ASSERT_EQ(written.size(), 2);
    ASSERT_TRUE(w->BakPro(true, false, true));
    EXPECT_EQ(written.size(), 3);
    EXPECT_EQ(indexIn(I::Cost), QStringLiteral("1545.00"));
}

TEST_F(CostRollUpWindow, TheFirstSaveOfANewUnitWorkListsItInTheProjectIndex)
{
    // The project manager's index lists the project but not this unit work, whose file the first
    // save writes.
    writeIndex(path(QStringLiteral("清单文件/办公楼/主楼/其他.ZQWJ")));
    QFile::remove(slot->FilePath());
    ASSERT_TRUE(w->BakPro(true, false, true));
    ASSERT_TRUE(QFileInfo::exists(slot->FilePath()));
    EXPECT_EQ(rebuilt, QList<qint32>{kBillPricing});
    EXPECT_EQ(fileAtRebuild, QList<bool>{true});

    // Listed: a later save walks nothing.
    writeIndex(slot->FilePath());
    ASSERT_TRUE(w->BakPro(true, false, true));
    EXPECT_EQ(rebuilt.size(), 1);
}

TEST_F(CostRollUpWindow, ClosingANewUnitWorkListsItOnceItsFileIsWritten)
{
    writeIndex(path(QStringLiteral("清单文件/办公楼/主楼/其他.ZQWJ")));
    QFile::remove(slot->FilePath());
    slot->SaveOnClose = -1;
    ui::RecordingResponder boxes;
    boxes.queueAnswers({ui::Answer::Yes});
    ASSERT_TRUE(w->Form_Unload());
    ASSERT_FALSE(fileAtRebuild.isEmpty());
    EXPECT_TRUE(fileAtRebuild.last());
}

// A box of the save that lets events through: an autosave tick then asks for a save.
class SavingResponder : public ui::MessageResponder {
public:
    explicit SavingResponder(frmEdit* w) : m_w(w), m_previous(ui::setMessageResponder(this)) {}
    ~SavingResponder() override { ui::setMessageResponder(m_previous); }
    ui::Answer answer(const ui::MessageRequest& request) override
    {
        texts << request.text;
        if (texts.size() == 1)
            nestedSave = m_w->BakPro(true, false, true) ? 1 : 0;
        return ui::Answer::Ok;
    }
    QStringList texts;
    int nestedSave = -1;

private:
    frmEdit* m_w;
    ui::MessageResponder* m_previous;
};

TEST_F(CostRollUpWindow, ASaveAskedForWhileTheTotalsBoxIsOpenIsRefused)
{
    w->setTab(frmEdit::FeeTab);
    fillFees(QStringLiteral("1545.00"));
    // A cost summary that cannot be written (a folder stands where its page goes): the box of the
    // refresh before the save is shown, and the save goes on.
    ASSERT_TRUE(QDir().mkpath(slot->WorkFolder + QStringLiteral("/CS_HZ")));
    SavingResponder boxes(w);
    ASSERT_TRUE(w->BakPro(true, false, true));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.nestedSave, 0);
    EXPECT_FALSE(w->isInSave());
    EXPECT_EQ(w->slotRecord().NeedSave, 0);
}

}  // namespace
