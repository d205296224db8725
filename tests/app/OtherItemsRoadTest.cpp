// The other items as an estimator types them, with real keys: what the 其他项目 tab shows is what
// the fee sheet counts, what a save keeps and what the unit work shows when it is opened again.
// The items the detail tables total take no typing and say where their figure is typed; a row of
// the user's own keeps what is typed into it; a provisional sum typed into its detail table
// reaches the sheet, the fee sheet and the reopened unit work.
#include "ProjectRoad.h"

#include "common/QStringPrinter.h"

#include "editor/measures/OtherItems.h"
#include "editor/measures/frmEdit_QTMX.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/window/EditorParts.h"
#include "editor/window/OtherItemsPart.h"
#include "editor/window/frmEdit.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "storage/PrjWindowInfo.h"

#include <QAction>
#include <QApplication>

namespace {

namespace Q = measures::OtherItemsColumns;

class OtherItemsRoadTest : public road::ProjectRoad {
protected:
    // The row of the sheet named so; -1 when none.
    static int rowNamed(const grid::GridModel& g, int nameCol, const QString& name)
    {
        for (int r = 1; r < g.rows(); ++r)
            if (g.text(r, nameCol).trimmed() == name)
                return r;
        return -1;
    }
    static QString otherItemsFee(frmEdit* editor)
    {
        editor->setTab(frmEdit::FeeTab);
        QApplication::processEvents();
        const grid::GridModel& fees = *editor->vsfEdit(EditorGrid::Fees);
        const int row = rowNamed(fees, FeeColumns::Name, QStringLiteral("其他项目费"));
        return row < 0 ? QStringLiteral("(no row)") : fees.text(row, FeeColumns::Amount);
    }
    static QString totalRowAmount(const grid::GridModel& qt)
    {
        for (int r = 1; r < qt.rows(); ++r)
            if (qt.rowData(r).toInt() == static_cast<int>(RowMarker::OtherItemsTotal))
                return qt.text(r, Q::Amount);
        return QStringLiteral("(no total)");
    }
};

TEST_F(OtherItemsRoadTest, WhatTheOtherItemsTabShowsIsCountedSavedAndOpenedAgain)
{
    frmEdit* editor = newUnitWork(QStringLiteral("一号楼"), QStringLiteral("土建"));
    ASSERT_NE(editor, nullptr);
    enterBillWithNorm(editor, 1, QStringLiteral("010101002"), QStringLiteral("100"), QStringLiteral("1-1-1"));
    editor->setTab(frmEdit::OtherItemsTab);
    flushEvents();
    grid::GridModel& qt = *editor->vsfEdit(EditorGrid::OtherItems);
    grid::GridWidget* view = editor->gridView(EditorGrid::OtherItems);
    const int provisional = rowNamed(qt, Q::Name, QStringLiteral("暂列金额"));
    ASSERT_EQ(provisional, 1);

    // A price typed into 暂列金额 is refused, with the word where it is typed; nothing changes.
    m_boxes->clear();
    typeIntoCell(view, provisional, Q::UnitPrice, QStringLiteral("5000"));
    EXPECT_EQ(qt.text(provisional, Q::UnitPrice), QStringLiteral("0.00"));
    // (Each key of a burst meets the refusal; on screen the first box takes the others.)
    ASSERT_FALSE(m_boxes->texts().isEmpty());
    EXPECT_TRUE(m_boxes->texts().first().contains(QStringLiteral("1.暂列金额明细表"))) << m_boxes->texts().first().toStdString();
    EXPECT_EQ(m_boxes->texts().count(m_boxes->texts().first()), m_boxes->texts().size());
    EXPECT_EQ(totalRowAmount(qt), QStringLiteral("0.00"));

    // A row of the user's own above 合计 ("+" in the number column of the row above it): its
    // quantity and price are typed, its amount is computed and takes no typing.
    const int service = rowNamed(qt, Q::Name, QStringLiteral("总承包服务费"));
    ASSERT_GT(service, 0);
    typeIntoCell(view, service, Q::Number, QStringLiteral("+"));
    pressKey(Qt::Key_Escape);
    const int own = service + 1;
    ASSERT_EQ(qt.rowData(own + 1).toInt(), static_cast<int>(RowMarker::OtherItemsTotal)) << "the row stands above 合计";
    typeIntoCell(view, own, Q::Quantity, QStringLiteral("2"));
    typeIntoCell(view, own, Q::UnitPrice, QStringLiteral("100"));
    EXPECT_EQ(qt.text(own, Q::Amount), QStringLiteral("200.00"));
    EXPECT_EQ(totalRowAmount(qt), QStringLiteral("200.00"));
    m_boxes->clear();
    typeIntoCell(view, own, Q::Amount, QStringLiteral("999"));
    EXPECT_EQ(qt.text(own, Q::Amount), QStringLiteral("200.00"));
    ASSERT_FALSE(m_boxes->texts().isEmpty());
    EXPECT_TRUE(m_boxes->texts().first().contains(QStringLiteral("数量×单价"))) << m_boxes->texts().first().toStdString();

    // Leaving the tab keeps the row and counts it.
    EXPECT_EQ(otherItemsFee(editor), QStringLiteral("200.00"));
    editor->setTab(frmEdit::OtherItemsTab);
    flushEvents();
    EXPECT_EQ(qt.text(own, Q::Amount), QStringLiteral("200.00"));

    // The provisional sum typed as an amount into its detail table, the table closed with Escape.
    ui::CommandBars* bar = editor->barEdit(frmEdit::OtherItemsTab);
    ASSERT_TRUE(bar->isEnabled(QStringLiteral("QTMX")));
    bar->action(QStringLiteral("QTMX"))->trigger();
    flushEvents();
    frmEdit_QTMX* details = editor->parts().otherItems().otherItemDetails();
    ASSERT_NE(details, nullptr);
    m_boxes->clear();
    typeIntoCell(details->vsfQTMX(0), 1, 5, QStringLiteral("3964.22"));
    EXPECT_EQ(details->details().page(1).text(1, 5), QStringLiteral("3964.22"));
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(editor->parts().otherItems().otherItemDetails(), nullptr);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join(u'\n').toStdString();
    EXPECT_EQ(qt.text(provisional, Q::Amount), QStringLiteral("3964.22"));
    EXPECT_EQ(totalRowAmount(qt), QStringLiteral("4164.22"));

    // The fee sheet counts what the tab shows, on every visit, and the save keeps it.
    EXPECT_EQ(otherItemsFee(editor), QStringLiteral("4164.22"));
    editor->setTab(frmEdit::OtherItemsTab);
    flushEvents();
    EXPECT_EQ(qt.text(provisional, Q::Amount), QStringLiteral("3964.22")) << "a tab visit changes no figure";
    save();
    const QString file = editor->slotRecord().FilePath();
    closeEditors();
    frmEdit* reopened = openUnitWork(file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(otherItemsFee(reopened), QStringLiteral("4164.22"));
    reopened->setTab(frmEdit::OtherItemsTab);
    flushEvents();
    const grid::GridModel& again = *reopened->vsfEdit(EditorGrid::OtherItems);
    EXPECT_EQ(again.text(provisional, Q::Amount), QStringLiteral("3964.22"));
    EXPECT_EQ(again.text(own, Q::Amount), QStringLiteral("200.00"));
    EXPECT_EQ(totalRowAmount(again), QStringLiteral("4164.22"));
}

}  // namespace
