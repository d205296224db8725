// The material index per square metre: code ranges as a table of cases, the sums per group with
// overlaps, shared codes and a building area of 0, the two views, and the window over the groups
// file (first opening, adding and deleting rows, the file keeping definitions only and coming back
// in another unit work, a damaged file, unsaved edits on closing, the workbook).
#include "AnalysisFixture.h"

#include "analysis/tables/MaterialIndex.h"
#include "analysis/tables/frmEdit_CJZB.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/office/XlsxReader.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/AppFolders.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace antest;
namespace T = analysis::tables;
namespace I = analysis::tables::MaterialIndexColumns;

namespace {

struct RangeCase {
    const char* text;
    long code;
    bool inside;
};

TEST(MaterialIndex, CodeRanges)
{
    const RangeCase cases[] = {
        {"81001-81011;81075-81092", 81001, true},  {"81001-81011;81075-81092", 81011, true},
        {"81001-81011;81075-81092", 81050, false}, {"81001-81011;81075-81092", 81092, true},
        {"81005", 81005, true},                    {"81005", 81006, false},
        {"81011-81001", 81005, false},            // reversed
        {"0-10", 5, false},                       {"-3-10", 5, false},  // starting at 0 or below
        {"abc;x-y;;", 1, false},                  {" 12 - 14 ", 13, true},
        {"12.6", 13, true},                       // rounded to a whole number
        {"1-99999999999999999999", 5, false},     // beyond any code: never matches, never overflows
        {"1-1e300", 5, false},
    };
    for (const RangeCase& c : cases)
        EXPECT_EQ(T::rangesContain(T::codeRanges(QString::fromLatin1(c.text)), c.code), c.inside)
            << c.text << " " << c.code;
}

grid::GridModel materials()
{
    grid::GridModel m = emptyMaterials();
    const auto line = [&](const char* code, const char* quantity, const char* amount) {
        const int r = m.rows();
        m.setRows(r + 1);
        m.setText(r, G::Code, QString::fromLatin1(code));
        m.setText(r, G::Quantity, QString::fromLatin1(quantity));
        m.setText(r, G::MarketAmount, QString::fromLatin1(amount));
    };
    line("81005", "2", "100");
    line("81010", "3", "30.5");
    line("81080", "1.5", "12");
    line("ZC001", "9", "900");  // a main material's code reads as no number
    line("", "7", "700");       // a summary row
    return m;
}

grid::GridModel groups(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    grid::GridModel t;
    T::InitCJZBGrid(t);
    for (const auto& [name, ranges] : rows) {
        const int r = T::addGroupRow(t, t.rows() - 1);
        t.setText(r, I::Name, QString::fromUtf8(name));
        t.setText(r, I::Ranges, QString::fromLatin1(ranges));
    }
    return t;
}

TEST(MaterialIndex, SumsPerGroupOncePerGroupAndPerSquareMetre)
{
    grid::GridModel t = groups({{"overlap", "81001-81011;81005"}, {"second", "81005;81080"}, {"reversed", "81011-81001"},
                                {"none", ""}});
    T::TotalCJZB(materials(), 10, t);
    ASSERT_EQ(t.rows(), 6);
    EXPECT_EQ(t.text(2, I::Sequence), QStringLiteral("1"));
    EXPECT_EQ(t.text(5, I::Sequence), QStringLiteral("4"));
    EXPECT_EQ(t.text(2, I::Quantity), QStringLiteral("5"));  // 81005 once, 81010
    EXPECT_EQ(t.text(2, I::Amount), QStringLiteral("130.50"));  // money, as every row shows it
    EXPECT_EQ(t.text(2, I::QuantityPerArea), QStringLiteral("0.5000"));
    EXPECT_EQ(t.text(2, I::AmountPerArea), QStringLiteral("13.05"));
    EXPECT_EQ(t.text(3, I::Quantity), QStringLiteral("3.5"));  // a code in two groups counts in both
    EXPECT_EQ(t.text(3, I::Amount), QStringLiteral("112.00"));
    EXPECT_EQ(t.text(4, I::Quantity), QString());
    EXPECT_EQ(t.text(5, I::Amount), QString());
    EXPECT_EQ(t.text(5, I::AmountPerArea), QStringLiteral("0.00"));
    // The caption row keeps its captions.
    EXPECT_EQ(t.text(1, I::Quantity), QStringLiteral("数量"));
    EXPECT_EQ(t.text(1, I::Amount), QStringLiteral("金额"));

    // A second run gives the same figures; with an area of 0 the per-square-metre cells stay.
    t.setText(2, I::QuantityPerArea, QStringLiteral("kept"));
    T::TotalCJZB(materials(), 0, t);
    EXPECT_EQ(t.text(2, I::Quantity), QStringLiteral("5"));
    EXPECT_EQ(t.text(2, I::QuantityPerArea), QStringLiteral("kept"));
    EXPECT_EQ(t.text(3, I::AmountPerArea), QStringLiteral("11.20"));

    // A small quantity per square metre keeps its figure: 1.24 t over 100 m2 is 0.0124, not 0.01.
    grid::GridModel steel = emptyMaterials();
    steel.setRows(2);
    steel.setText(1, G::Code, QStringLiteral("81005"));
    steel.setText(1, G::Quantity, QStringLiteral("1.24"));
    steel.setText(1, G::MarketAmount, QStringLiteral("1083.6"));
    grid::GridModel one = groups({{"钢材", "81005"}});
    T::TotalCJZB(steel, 100, one);
    EXPECT_EQ(one.text(2, I::QuantityPerArea), QStringLiteral("0.0124"));
    EXPECT_EQ(one.text(2, I::Amount), QStringLiteral("1083.60"));
    EXPECT_EQ(one.text(2, I::AmountPerArea), QStringLiteral("10.84"));

    // No materials rows, or no groups: nothing changes.
    const grid::GridModel before = t;
    T::TotalCJZB(emptyMaterials(), 10, t);
    EXPECT_TRUE(t == before);
}

TEST(MaterialIndex, ViewsRowsAndWhatTheFileKeeps)
{
    grid::GridModel t = groups({{"a", "1-5"}});
    T::setMaintenanceView(t, true);
    EXPECT_EQ(t.colWidth(I::Quantity), 0);
    EXPECT_EQ(t.colWidth(I::AmountPerArea), 0);
    EXPECT_EQ(t.colWidth(I::Kind), 800);
    EXPECT_EQ(t.colWidth(I::Ranges), 4000);
    // The summary returns to the figures.
    grid::GridModel m = emptyMaterials();
    m.setRows(2);
    m.setText(1, G::Code, QStringLiteral("3"));
    m.setText(1, G::Quantity, QStringLiteral("4"));
    T::TotalCJZB(m, 2, t);
    EXPECT_EQ(t.colWidth(I::Quantity), 1200);
    EXPECT_EQ(t.colWidth(I::Ranges), 0);

    // 增行 on the caption row gives group 1 in row 2; 删行 on the caption row does nothing.
    EXPECT_EQ(T::addGroupRow(t, 1), 2);
    EXPECT_EQ(t.text(2, I::Sequence), QStringLiteral("1"));
    EXPECT_EQ(t.text(3, I::Sequence), QStringLiteral("2"));
    EXPECT_FALSE(T::deleteGroupRow(t, 1));
    EXPECT_TRUE(T::deleteGroupRow(t, 2));
    EXPECT_EQ(t.text(2, I::Name), QStringLiteral("a"));
    EXPECT_EQ(t.text(2, I::Sequence), QStringLiteral("1"));

    const grid::GridModel kept = T::groupsToSave(t);
    EXPECT_EQ(kept.text(2, I::Name), QStringLiteral("a"));
    EXPECT_EQ(kept.text(2, I::Ranges), QStringLiteral("1-5"));
    EXPECT_EQ(kept.text(2, I::Quantity), QString());
    EXPECT_EQ(kept.text(2, I::QuantityPerArea), QString());
    EXPECT_EQ(t.text(2, I::Quantity), QStringLiteral("4"));  // the table itself keeps its figures
}

class MaterialIndexWindow : public ::testing::Test {
protected:
    QString file() const { return dir.filePath(QStringLiteral("UserCLZB")); }
    FakeEditor* editorWith(const char* code, const char* quantity, const char* amount, double area)
    {
        auto* e = new FakeEditor;
        e->tab = 4;
        e->materials.setRows(2);
        e->materials.setText(1, G::Code, QString::fromLatin1(code));
        e->materials.setText(1, G::Quantity, QString::fromLatin1(quantity));
        e->materials.setText(1, G::MarketAmount, QString::fromLatin1(amount));
        e->slot.BuildingArea = area;
        return e;
    }
    QTemporaryDir dir;
    ui::RecordingResponder boxes;
};

TEST_F(MaterialIndexWindow, GroupsAreAddedSavedAndComeBackInAnotherUnitWork)
{
    {
        frmEdit_CJZB w(editorWith("81005", "20", "400", 100), nullptr, file());
        w.setBuildingArea(200);  // GetJZMJ as the editor hands it
        w.show();
        EXPECT_EQ(w.table().rows(), 2);  // the caption row only
        EXPECT_FALSE(w.cmdAdd->isEnabled());
        w.chkModify->setChecked(true);
        ASSERT_TRUE(w.cmdAdd->isEnabled());
        w.table().setCurrentCell(1, I::Name);
        QTest::mouseClick(w.cmdDel, Qt::LeftButton);  // the caption row stays
        EXPECT_EQ(w.table().rows(), 2);
        QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
        ASSERT_EQ(w.table().rows(), 3);
        EXPECT_EQ(w.table().text(2, I::Sequence), QStringLiteral("1"));
        w.table().setText(2, I::Name, QStringLiteral("钢材"));
        w.table().setText(2, I::Ranges, QStringLiteral("81001-81011"));
        QTest::mouseClick(w.cmdHZ, Qt::LeftButton);
        EXPECT_EQ(w.table().text(2, I::Quantity), QStringLiteral("20"));
        EXPECT_EQ(w.table().text(2, I::QuantityPerArea), QStringLiteral("0.1000"));
        EXPECT_TRUE(w.chkModify->isChecked());  // the summary switched the view back, the box stays
        EXPECT_EQ(w.table().colWidth(I::Ranges), 0);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        EXPECT_FALSE(w.hasUnsavedEdits());
        w.close();
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    grid::GridModel onDisk;
    ASSERT_TRUE(grid::GridFile::load(file(), onDisk));
    EXPECT_EQ(onDisk.text(2, I::Name), QStringLiteral("钢材"));
    EXPECT_EQ(onDisk.text(2, I::Quantity), QString());  // no unit work's figures in the file

    // Another unit work sums the same groups over its own materials.
    frmEdit_CJZB other(editorWith("81010", "5", "50.5", 10), nullptr, file());
    other.show();
    ASSERT_EQ(other.table().rows(), 3);
    EXPECT_EQ(other.table().text(2, I::Quantity), QStringLiteral("5"));
    EXPECT_EQ(other.table().text(2, I::AmountPerArea), QStringLiteral("5.05"));
    EXPECT_FALSE(other.chkModify->isChecked());
}

TEST_F(MaterialIndexWindow, ADamagedOrForeignFileIsNamedAndNotOverwrittenUnasked)
{
    for (const bool foreign : {false, true}) {
        boxes.clear();
        if (foreign) {
            grid::GridModel g;
            g.setCols(3);
            g.setRows(4);
            ASSERT_TRUE(grid::GridFile::save(g, file()));
        } else {
            QFile f(file());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("not a grid file");
        }
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        frmEdit_CJZB w(editorWith("1", "1", "1", 1), nullptr, file());
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("UserCLZB")));
        EXPECT_EQ(w.table().rows(), 2);
        EXPECT_EQ(w.table().text(1, I::Name), QStringLiteral("名称"));
        w.SetMaintenance(true);
        boxes.queueAnswers({ui::Answer::No});
        w.Save();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
        f.close();
        boxes.queueAnswers({ui::Answer::Yes});
        w.Save();
        grid::GridModel saved;
        EXPECT_TRUE(grid::GridFile::load(file(), saved));
        EXPECT_TRUE(T::isGroupsTable(saved));
    }
}

TEST_F(MaterialIndexWindow, ClosingWithUnsavedEditsAsks)
{
    frmEdit_CJZB w(editorWith("1", "1", "1", 1), nullptr, file());
    w.show();
    w.SetMaintenance(true);
    w.AddRow();
    boxes.queueAnswers({ui::Answer::Cancel});
    w.reject();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(boxes.texts().size(), 1);
    boxes.queueAnswers({ui::Answer::No});
    w.reject();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(QFile::exists(file()));
    // Yes saves before closing.
    w.show();
    w.AddRow();
    boxes.queueAnswers({ui::Answer::Yes});
    w.reject();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(QFile::exists(file()));
}

TEST_F(MaterialIndexWindow, TheWorkbookHoldsTheVisibleColumnsWithItsHeader)
{
    const QString saved = modStart::AppFolders.Excel;
    modStart::AppFolders.Excel = dir.path();
    ui::RecordingFileDialogResponder files;
    sys::RecordingUrlOpener opened;
    grid::GridModel g = groups({{"钢材", "81001-81011"}});
    ASSERT_TRUE(grid::GridFile::save(g, file()));
    FakeEditor* e = editorWith("81005", "2", "10", 4);
    e->slot.InfoText[5] = QStringLiteral("办公楼");
    frmEdit_CJZB w(e, nullptr, file());
    w.show();
    const QString proposal = dir.filePath(QStringLiteral("材料指标分析表.xlsx"));
    files.queueAnswer(proposal);
    QTest::mouseClick(w.cmdEXCEL, Qt::LeftButton);
    EXPECT_EQ(files.lastRequest().start, proposal);
    office::XlsxReadSheet sheet;
    ASSERT_TRUE(office::readXlsxSheet(proposal, 0, sheet));
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("序号"));
    EXPECT_EQ(sheet.text(0, 3), QStringLiteral("数量"));
    EXPECT_EQ(sheet.text(0, 6), QStringLiteral("单价/平方"));
    EXPECT_EQ(sheet.text(0, 7), QString());  // kind and ranges are not shown in the normal view
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("钢材"));
    EXPECT_EQ(sheet.text(1, 4), QStringLiteral("0.5"));
    EXPECT_TRUE(sheet.header.contains(QStringLiteral("工程名称:办公楼")));
    EXPECT_TRUE(sheet.header.contains(QStringLiteral("材料指标分析表")));
    EXPECT_EQ(sheet.orientation, QStringLiteral("portrait"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    modStart::AppFolders.Excel = saved;
}

// Road test: the window run modally; 数据维护 ticked with the space key, 增行 pressed, a name typed
// into the new row's cell editor with keys, then Escape asks about the unsaved group in a real box, answered No.
TEST_F(MaterialIndexWindow, RoadTestKeysAndARealBox)
{
    frmEdit_CJZB w(editorWith("3", "1", "1", 1), nullptr, file());
    QString seen;
    bool ran = false;
    QTimer::singleShot(0, &w, [&] {
        pressSpace(w.chkModify);
        pressSpace(w.cmdAdd);
        w.vsfCJ->setFocus();
        w.table().setCurrentCell(2, I::Name);
        if (w.vsfCJ->editCell(2, I::Name)) {
            if (auto* editor = w.vsfCJ->viewport()->findChild<QLineEdit*>()) {
                QTest::keyClicks(editor, QStringLiteral("Brick"));
                QTest::keyClick(editor, Qt::Key_Return);
                QApplication::processEvents();
            }
        }
        BoxCloser closer(QMessageBox::No);
        QTest::keyClick(&w, Qt::Key_Escape);
        seen = closer.seen;
        ran = true;
    });
    w.exec();
    ASSERT_TRUE(ran);
    EXPECT_EQ(seen, QStringLiteral("材料指标的分组已经修改，是否保存？"));
    EXPECT_EQ(w.table().text(2, I::Name), QStringLiteral("Brick"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(QFile::exists(file()));
}

}  // namespace
