// The main-material filter driven as a user drives it, offscreen: option, box, keys, "确定(&Y)".
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "LookupTestSupport.h"
#include "editor/lookup/frmEdit_SelectCJ.h"
#include "editor/materials/MaterialsGrid.h"
#include "editor/sheets/EditorRegion.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/PrjWindowInfo.h"

namespace {

namespace M = CJGridColumns;

// A small editor around real pages and a real materials grid with five priced lines. The analysis
// calls report false and the recalculation calls do nothing, so the marks a test reads are those
// the dialog has set.
class FilterEditor : public QObject, public materials::MaterialsEditor {
public:
    // Members are constructed in declaration order, so moving this below m_pages would hand the
    // pages a record that doesn't exist yet.
    PrjWindowInfo record;  // first: the pages hold it

    explicit FilterEditor(db::Connection& mainConn) : m_pages(record, mainConn), m_grid(m_pages, m_region)
    {
        grid::GridModel& g = m_grid.grid();
        g.setCols(30);
        g.setRows(7);  // header, five lines, the closing total
        // Index 0 stands for the heading and is skipped by the loop. The amounts of rows 1 to 5
        // add up to the closing total: 900 + 50 + 500 + 800 + 20 = 2270.
        const char* kinds[] = {"", "AA", "JJ", "JJ", "AD", "JJ", ""};
        const char* amounts[] = {"", "900", "50", "500", "800", "20", "2270"};
        for (int r = 1; r < 7; ++r) {
            // Rows 1 to 5 get the codes 01 to 05; the total in row 6 has none.
            g.setText(r, M::Code, r < 6 ? QStringLiteral("0%1").arg(r) : QString());
            g.setText(r, M::KindCode, QString::fromLatin1(kinds[r]));
            g.setText(r, M::MarketAmount, QString::fromLatin1(amounts[r]));
            g.setText(r, M::Quantity, QStringLiteral("1"));
            g.setText(r, M::MainMaterialList, QStringLiteral("0"));
        }
    }
    bool isLoaded() const override { return true; }
    UnitWorkPages& pages() override { return m_pages; }
    PrjWindowInfo& slotRecord() override { return record; }
    // The interface asks for a writable grid from a const method, hence the cast. It is well
    // defined as long as the editor object itself isn't declared const.
    materials::MaterialsGrid* materialsGrid() const override { return const_cast<materials::MaterialsGrid*>(&m_grid); }
    bool analysisRunning() const override { return false; }
    bool RunResourceAnalysis(const materials::AnalysisOptions&, int,
                             const std::function<void(int, int, int)>&) override
    {
        return false;
    }
    bool startAnalysis(int) override { return false; }
    void SaveSJFile(qint16, const QString&) override {}
    void RefreshCJ() override {}
    void Makeconcret(int, int) override {}
    void MakeSPSJ(int, int) override {}
    void TotalCurrentPrice(grid::GridModel&, int) override {}

    bool marked(int row) const { return const_cast<materials::MaterialsGrid&>(m_grid).grid().text(row, M::MainMaterialList) == QLatin1String("1"); }

private:
    // The order matters here too: m_grid is constructed from m_pages and m_region and must stay
    // after both.
    UnitWorkPages m_pages;
    editor::RegionInfo m_region;
    materials::MaterialsGrid m_grid;
};

class SelectCJWindow : public testdata::ShippedDatabasesFixture {
protected:
    void SetUp() override
    {
        // The base has to run first, because it decides ready() and provides mainConn. When the
        // databases aren't ready, editor stays null, so each test checks ready() before using it.
        testdata::ShippedDatabasesFixture::SetUp();
        if (ready())
            editor = std::make_unique<FilterEditor>(mainConn);
    }
    std::unique_ptr<FilterEditor> editor;
    ui::RecordingResponder responder;
};

TEST_F(SelectCJWindow, AmountMarksMaterialsOnlyAndTheHintNamesTheRange)
{
    if (!ready())
        GTEST_SKIP();
    frmEdit_SelectCJ dlg(editor.get());
    // Row 5 is the last line before the closing total, which is why the range ends there and not
    // at the grid's last row.
    EXPECT_TRUE(dlg.lblHint->text().contains(QStringLiteral("2到5")));
    // Clicking into a box is enough to choose its option; the radio button isn't touched.
    QTest::mouseClick(dlg.boxes[0], Qt::LeftButton);
    EXPECT_TRUE(dlg.options[0]->isChecked());
    QTest::keyClicks(dlg.boxes[0], QStringLiteral("100"));
    QTest::keyClick(dlg.boxes[0], Qt::Key_Return);
    // The dialog is never shown, and hasFocus() is true only in an active window, so the dialog's
    // own focus widget is accepted as well.
    EXPECT_TRUE(dlg.cmdSure->hasFocus() || dlg.focusWidget() == dlg.cmdSure);
    dlg.cmdSure->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Rows 1 (900) and 4 (800) exceed the limit of 100 but are of kinds AA and AD. Row 3 (500) is
    // a JJ line above the limit and gets marked.
    EXPECT_FALSE(editor->marked(1));  // labour
    EXPECT_TRUE(editor->marked(3));
    EXPECT_FALSE(editor->marked(4));  // machine
    EXPECT_TRUE(responder.texts().isEmpty());
}

TEST_F(SelectCJWindow, RefusalStaysAndNothingMarkedIsSaid)
{
    if (!ready())
        GTEST_SKIP();
    frmEdit_SelectCJ dlg(editor.get());
    dlg.options[2]->setChecked(true);
    dlg.boxes[2]->setText(QStringLiteral("100"));
    // A weight of 100 is refused with a message, and the dialog isn't accepted, so the same dialog
    // can be used for another try below.
    dlg.cmdSure->click();
    EXPECT_EQ(responder.lastText(), QStringLiteral("输入有误!"));
    EXPECT_EQ(responder.requests().last().caption, QStringLiteral("墨凡套价"));
    EXPECT_NE(dlg.result(), QDialog::Accepted);

    // Down from 权重 reaches 序号; a range below row 2 marks nothing and says so.
    QTest::keyClick(dlg.boxes[2], Qt::Key_Down);
    EXPECT_TRUE(dlg.options[3]->isChecked());
    // The form is valid but the range ends before row 2, so no line qualifies. Unlike refused
    // input, this closes the dialog as accepted after the message.
    dlg.boxes[3]->setText(QStringLiteral("1-1"));
    dlg.cmdSure->click();
    EXPECT_EQ(responder.lastText(), frmEdit_SelectCJ::kNothingMarked);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

}  // namespace
