// The item pane under the sheet as the user meets it: it follows the cursor of the editor it is
// bound to, with the norm's resources of the shipped sample, the bill layout on a bill item, the
// mix proportions of a mix; another editor's rows never reach it, and once its editor is gone it
// shows nothing.
#include "SampleWindowFixture.h"

#include "editor/window/CodeEditorPart.h"
#include "editor/entry/CodeEntry.h"
#include "editor/iteminfo/frmEdit_info.h"
#include "editor/iteminfo/BillPanel.h"
#include "editor/iteminfo/frmEdit_TZ.h"
#include <QTextEdit>
#include "libraries/data/BillCharacteristics.h"
#include "editor/window/SheetRowsPart.h"
#include "editor/iteminfo/PaneHooks.h"
#include "platform/grid/GridTableModel.h"
#include "platform/ui/CommandBars.h"
#include "editor/materials/InfoCJColumns.h"
#include "platform/ui/RecordingResponder.h"
#include "editor/window/TabToolsPart.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace wintest;

namespace {

namespace CJ = InfoCJColumns;

class ItemPaneWindowTest : public SampleWindowFixture {
protected:
    void SetUp() override
    {
        SampleWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        info = std::make_unique<frmEdit_info>();
        editor::Environment env = editor::environment();
        env.loadedWindow = [this](const QString& name) -> QWidget* {
            return name == QLatin1String("frmEdit_info") ? info.get() : nullptr;
        };
        editor::setEnvironment(env);
    }
    void TearDown() override
    {
        info.reset();
        SampleWindowFixture::TearDown();
    }

    // An editor with a bill item (row 1) and the norms 1-1-1 (row 2) and 2-1-7 (row 3).
    frmEdit* editorWithNorms(const QString& name)
    {
        UnitWorkSetup setup;
        setup.name = name;
        frmEdit* w = showWindow(prepareUnitWork(setup));
        for (const auto& [row, code] : {std::pair{2, "1-1-1"}, std::pair{3, "2-1-7"}}) {
            typeCode(w, row, QString::fromLatin1(code));
            press(w->parts().codeEditor().txtCode(), Qt::Key_Return, QStringLiteral("\r"));
            // A norm with a mix offers its mixes first; Enter keeps the norm's own.
            if (w->parts().codeEditor().codeEntry()->lastOutcome() == editor::EntryOutcome::ChooseConversion)
                press(w->parts().codeEditor().txtHSCode(), Qt::Key_Return, QStringLiteral("\r"));
        }
        return w;
    }

    QStringList ids()
    {
        QStringList out;
        const grid::GridModel& g = info->pane().vsfCJ();
        for (int r = 1; r < g.rows(); ++r)
            out << g.text(r, CJ::ResourceId);
        return out;
    }

    std::unique_ptr<frmEdit_info> info;
    ui::RecordingResponder boxes;
};

TEST_F(ItemPaneWindowTest, ThePaneFollowsTheCursorOfItsEditor)
{
    frmEdit* w = editorWithNorms(QStringLiteral("土建工程"));
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    ASSERT_EQ(sheet.text(3, SheetColumns::Code), QStringLiteral("2-1-7"));
    info->setProperty("EditorSlot", w->miFormIndex());
    w->parts().tabTools().ShowTabTools();  // as at the docking: the current row is shown at once
    EXPECT_TRUE(info->showsNormLayout());
    EXPECT_EQ(ids(), (QStringList{"1", "1851", "450", "378", "1023", "1025", "-2"}));
    const grid::GridModel& cj = info->pane().vsfCJ();
    EXPECT_EQ(cj.text(1, CJ::RegionalPrice), QStringLiteral("118.00"));
    EXPECT_EQ(cj.text(1, CJ::Quantity), QStringLiteral("7.16"));
    EXPECT_EQ(cj.text(cj.rows() - 1, CJ::Name), CJ::TotalRowName);

    // The cursor walks the name column, where no cell editor opens on its own.
    grid::GridWidget* view = w->gridView(EditorGrid::SubItems);
    sheet.setCurrentCell(3, SheetColumns::Name);
    view->setFocus();
    QApplication::processEvents();
    press(view, Qt::Key_Up);
    ASSERT_EQ(sheet.row(), 2);
    EXPECT_EQ(ids().first(), QStringLiteral("1"));
    EXPECT_EQ(cj.text(1, CJ::Quantity), QStringLiteral("2.45"));
    press(view, Qt::Key_Up);
    ASSERT_EQ(sheet.row(), 1);
    EXPECT_FALSE(info->showsNormLayout());

    // The mix of 2-1-7 and its components, on the toolbar's 配比组成.
    press(view, Qt::Key_Down);
    press(view, Qt::Key_Down);
    ASSERT_EQ(sheet.row(), 3);
    info->show();
    info->pane().vsfCJ().setCurrentCell(2, CJ::Name);
    info->onToolClick(QStringLiteral("PBFind"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    EXPECT_TRUE(info->mixView()->isVisible());
    EXPECT_EQ(info->pane().vsfPB().text(1, 2), QStringLiteral("普通硅酸盐水泥 32.5"));
    // Not on a labour row.
    info->pane().vsfCJ().setCurrentCell(1, CJ::Name);
    info->onToolClick(QStringLiteral("PBFind"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("此项材料不含配比数据！"));
    // Only the code, name and quantity of a resource open an editor; prices and the total row not.
    EXPECT_FALSE(info->resourceView()->editCell(1, CJ::Price));
    EXPECT_FALSE(info->resourceView()->editCell(info->pane().vsfCJ().rows() - 1, CJ::Quantity));
}

// Typing a quantity with real keys converts the norm row: "…H", kind 3, its file in the work
// folder; the coefficient box applies its value on Enter, not per key; 取消换算 brings the norm back.
TEST_F(ItemPaneWindowTest, TypingInThePaneConvertsTheRowAndCancellingRestoresIt)
{
    frmEdit* w = editorWithNorms(QStringLiteral("土建工程"));
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    info->setProperty("EditorSlot", w->miFormIndex());
    sheet.setCurrentCell(2, SheetColumns::Name);
    w->parts().tabTools().ShowTabTools();
    info->show();
    ASSERT_EQ(ids().first(), QStringLiteral("1"));
    const QString price = sheet.text(2, SheetColumns::UnitPrice);

    // The first character typed on the quantity cell opens its editor.
    grid::GridWidget* view = info->resourceView();
    info->pane().vsfCJ().setCurrentCell(1, CJ::Quantity);
    view->setFocus();
    QApplication::processEvents();
    typeKeys(QStringLiteral("3.5"));
    press(QApplication::focusWidget(), Qt::Key_Return, QStringLiteral("\r"));
    QApplication::processEvents();
    EXPECT_EQ(sheet.text(2, SheetColumns::Code), QStringLiteral("1-1-1H"));
    EXPECT_EQ(sheet.text(2, SheetColumns::RowKind), QStringLiteral("3"));
    const QString n = sheet.text(2, SheetColumns::ConversionFile);
    EXPECT_TRUE(QFileInfo::exists(QDir(w->slotRecord().WorkFolder).filePath(n + QStringLiteral(".hs"))));
    EXPECT_NE(sheet.text(2, SheetColumns::UnitPrice), price);
    EXPECT_EQ(info->pane().vsfCJ().text(1, CJ::Quantity), QStringLiteral("3.5"));

    // The labour box: keys change nothing until Enter.
    auto* txtMan = info->findChild<QLineEdit*>(QStringLiteral("txtMan"));
    ASSERT_NE(txtMan, nullptr);
    txtMan->setFocus();
    txtMan->selectAll();
    const QString converted = sheet.text(2, SheetColumns::UnitPrice);
    typeKeys(QStringLiteral("2"));
    EXPECT_EQ(sheet.text(2, SheetColumns::UnitPrice), converted);
    press(txtMan, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_NE(sheet.text(2, SheetColumns::UnitPrice), converted);
    EXPECT_EQ(QApplication::focusWidget(), info->findChild<QLineEdit*>(QStringLiteral("txtMate")));

    // 取消换算, Yes: the norm again, its file kept.
    boxes.queueAnswers({ui::Answer::Yes});
    info->onToolClick(QStringLiteral("UndoHS"));
    EXPECT_EQ(sheet.text(2, SheetColumns::Code), QStringLiteral("1-1-1"));
    EXPECT_NE(sheet.text(2, SheetColumns::RowKind), QStringLiteral("3"));
    EXPECT_EQ(sheet.text(2, SheetColumns::UnitPrice), price);
    EXPECT_TRUE(QFileInfo::exists(QDir(w->slotRecord().WorkFolder).filePath(n + QStringLiteral(".hs"))));
    EXPECT_EQ(info->pane().vsfCJ().text(1, CJ::Quantity), QStringLiteral("2.45"));
}

// The user clicks a resource's quantity and types: the pane's cell opens with what was typed,
// never the sheet's; on a converted row (its list read back from its file) too. A number the
// sheets refuse is refused here with their message, the cell keeps its value, nothing is repriced.
TEST_F(ItemPaneWindowTest, TypingOnAClickedResourceCellEditsThatCellAndOutOfRangeIsRefused)
{
    frmEdit* w = editorWithNorms(QStringLiteral("土建工程"));
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    grid::GridWidget* sheetView = w->gridView(EditorGrid::SubItems);
    info->setProperty("EditorSlot", w->miFormIndex());
    sheet.setCurrentCell(2, SheetColumns::Name);
    sheetView->setFocus();
    w->parts().tabTools().ShowTabTools();
    info->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(info.get()));
    ASSERT_EQ(ids().first(), QStringLiteral("1"));
    grid::GridWidget* view = info->resourceView();
    const grid::GridModel& cj = info->pane().vsfCJ();

    const auto clickAndType = [&](int row, const QString& typed) {
        const QModelIndex cell = view->tableModel()->indexOf(row, CJ::Quantity);
        view->scrollTo(cell);
        info->activateWindow();
        QApplication::processEvents();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        QApplication::processEvents();
        EXPECT_EQ(cj.row(), row);
        EXPECT_EQ(cj.col(), CJ::Quantity);
        // Each key goes where the keyboard is: the first one opens the cell's editor.
        for (const QChar c : typed) {
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
            QApplication::processEvents();
        }
        EXPECT_TRUE(view->isEditing()) << typed.toStdString();
        EXPECT_FALSE(w->gridView(EditorGrid::SubItems)->isEditing()) << typed.toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    };

    clickAndType(1, QStringLiteral("3.5"));
    EXPECT_EQ(cj.text(1, CJ::Quantity), QStringLiteral("3.5"));
    ASSERT_EQ(sheet.text(2, SheetColumns::Code), QStringLiteral("1-1-1H"));

    // Away and back: the converted row's list comes from its file; typing still edits the pane.
    sheet.setCurrentCell(3, SheetColumns::Name);
    w->parts().tabTools().ShowTabTools();
    sheet.setCurrentCell(2, SheetColumns::Name);
    w->parts().tabTools().ShowTabTools();
    ASSERT_EQ(cj.text(1, CJ::Quantity), QStringLiteral("3.5"));
    clickAndType(1, QStringLiteral("4"));
    EXPECT_EQ(cj.text(1, CJ::Quantity), QStringLiteral("4"));

    const QString price = sheet.text(2, SheetColumns::UnitPrice);
    const QString labour = sheet.text(2, SheetColumns::LabourPrice);
    for (const QString typed : {QStringLiteral("NaN"), QStringLiteral("inf"), QStringLiteral("1e20"), QStringLiteral("1e308")}) {
        boxes.clear();
        clickAndType(1, typed);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("数值超出范围，不能输入！")}) << typed.toStdString();
        EXPECT_EQ(cj.text(1, CJ::Quantity), QStringLiteral("4")) << typed.toStdString();
        EXPECT_EQ(sheet.text(2, SheetColumns::UnitPrice), price) << typed.toStdString();
        EXPECT_EQ(sheet.text(2, SheetColumns::LabourPrice), labour) << typed.toStdString();
        if (view->isEditing())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
}

TEST_F(ItemPaneWindowTest, EachEditorShowsItsOwnRowsAndAClosedOneLeavesThePaneEmpty)
{
    frmEdit* first = editorWithNorms(QStringLiteral("土建工程"));
    frmEdit* second = editorWithNorms(QStringLiteral("装饰工程"));
    info->setProperty("EditorSlot", first->miFormIndex());
    first->parts().tabTools().ShowTabTools();
    const QStringList firstRow = ids();
    ASSERT_EQ(firstRow.first(), QStringLiteral("1"));
    ASSERT_EQ(firstRow.size(), 7);

    // The other editor's cursor does not reach the pane.
    grid::GridWidget* view = second->gridView(EditorGrid::SubItems);
    second->vsfEdit(EditorGrid::SubItems)->setCurrentCell(3, SheetColumns::Name);
    view->setFocus();
    QApplication::processEvents();
    press(view, Qt::Key_Up);
    ASSERT_EQ(second->vsfEdit(EditorGrid::SubItems)->row(), 2);
    EXPECT_EQ(ids(), firstRow);

    // Docked for the second editor, it shows that one's row.
    info->setProperty("EditorSlot", second->miFormIndex());
    second->parts().tabTools().ShowTabTools();
    EXPECT_EQ(ids(), (QStringList{"1", "-2"}));

    delete second;
    QApplication::processEvents();
    EXPECT_EQ(info->pane().vsfCJ().rows(), 1);
    EXPECT_EQ(info->pane().editor(), nullptr);
    EXPECT_EQ(info->property("EditorSlot").toInt(), 0);
}

}  // namespace

// 查找材机 is offered only while the material finder is there to open; the resources picked in it
// go in above the pane's current row, and the norm row waits for quantities.
TEST_F(ItemPaneWindowTest, ResourcesPickedInTheFinderGoInAboveTheCurrentRow)
{
    frmEdit* w = editorWithNorms(QStringLiteral("土建工程"));
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    info->setProperty("EditorSlot", w->miFormIndex());

    const auto saved = iteminfo::ResourceFinderHook();
    iteminfo::ResourceFinderHook() = nullptr;
    w->parts().tabTools().ShowTabTools();
    EXPECT_FALSE(info->bars()->isEnabled(QStringLiteral("FindCJ")));
    int opened = 0;
    iteminfo::ResourceFinderHook() = [&opened](frmEdit_info&) { ++opened; };
    w->parts().tabTools().ShowTabTools();
    EXPECT_TRUE(info->bars()->isEnabled(QStringLiteral("FindCJ")));
    info->onToolClick(QStringLiteral("FindCJ"));
    EXPECT_EQ(opened, 1);
    iteminfo::ResourceFinderHook() = saved;
    info->show();

    const QStringList before = ids();
    ASSERT_GE(before.size(), 3);
    const QString code = sheet.text(sheet.row(), SheetColumns::Code);
    // A resource of another norm's list, picked while the second row is current.
    const QString picked = info->pane().vsfCJ().text(before.size() - 1, CJ::Code);
    const QString pickedId = before.at(before.size() - 2);
    info->pane().vsfCJ().setCurrentCell(2, CJ::Name);
    info->putPickedResources({picked.toLong()});
    const QStringList after = ids();
    EXPECT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(info->pane().vsfCJ().text(2, CJ::Code), picked);
    EXPECT_EQ(after.at(1), pickedId);
    // Nothing is repriced until quantities are entered or 汇总 applies them.
    EXPECT_EQ(sheet.text(sheet.row(), SheetColumns::Code), code);
}

// A description typed with real keys in the pane's bill panel rewrites the bill row's name and
// its characteristics text at once, with the typed ":" in its full-width form; the editor's Undo
// takes the whole write back in one step.
TEST_F(ItemPaneWindowTest, TypingADescriptionInTheBillPanelRewritesTheRowAsOneUndoableStep)
{
    frmEdit* w = editorWithNorms(QStringLiteral("土建工程"));
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    info->setProperty("EditorSlot", w->miFormIndex());
    sheet.setCurrentCell(1, SheetColumns::Name);
    w->parts().tabTools().ShowTabTools();
    ASSERT_FALSE(info->showsNormLayout());
    const QString name = sheet.text(1, SheetColumns::Name);
    const QString features = sheet.text(1, SheetColumns::Features);
    info->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(info.get()));
    iteminfo::BillPanel* panel = info->billPanel();
    grid::GridModel& tz = panel->vsfTZ();
    ASSERT_GE(tz.rows(), 2) << sheet.text(1, SheetColumns::RowKind).toStdString() << "|"
                            << sheet.text(1, SheetColumns::RecordId).toStdString() << "|"
                            << features.toStdString() << "|" << name.toStdString() << "|" << w->Tab();
    tz.setText(1, billlib::tzcol::kCharacteristic, QStringLiteral("混凝土强度"));

    grid::GridWidget* view = panel->view();
    const QModelIndex cell = view->tableModel()->indexOf(1, billlib::tzcol::kDescription);
    view->scrollTo(cell);
    info->activateWindow();
    QApplication::processEvents();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    QApplication::processEvents();
    for (const QChar c : QStringLiteral("C30:P6")) {
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QApplication::processEvents();
    }
    ASSERT_TRUE(view->isEditing());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();

    const QString base = name.section(QLatin1Char(';'), 0, 0).section(QLatin1Char('\r'), 0, 0);
    EXPECT_EQ(sheet.text(1, SheetColumns::Name), base + QStringLiteral(";C30：P6"));
    EXPECT_TRUE(sheet.text(1, SheetColumns::Features).startsWith(QStringLiteral("混凝土强度:C30：P6$")))
        << sheet.text(1, SheetColumns::Features).toStdString();
    EXPECT_EQ(tz.text(1, billlib::tzcol::kDescription), QStringLiteral("C30：P6"));
    EXPECT_EQ(w->slotRecord().NeedSave, -1);

    w->parts().sheetRows().Undo();
    EXPECT_EQ(sheet.text(1, SheetColumns::Name), name);
    EXPECT_EQ(sheet.text(1, SheetColumns::Features), features);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
}

// A bill typed over the code of the current row is shown in the pane at once, with its
// characteristics and rule, without the cursor leaving the row.
TEST_F(ItemPaneWindowTest, ABillTypedIntoTheCurrentRowIsShownInThePaneAtOnce)
{
    frmEdit* w = editorWithNorms(QStringLiteral("土建工程"));
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    info->setProperty("EditorSlot", w->miFormIndex());
    w->parts().tabTools().ShowTabTools();
    const int row = 6;
    ASSERT_LT(row, sheet.rows());
    ASSERT_TRUE(sheet.text(row, SheetColumns::Code).isEmpty());
    typeCode(w, row, QStringLiteral("010101002"));
    press(w->parts().codeEditor().txtCode(), Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_EQ(sheet.row(), row);
    ASSERT_TRUE(sheet.text(row, SheetColumns::Code).startsWith(QStringLiteral("010101002")));
    const grid::GridModel& tz = info->billPanel()->vsfTZ();
    ASSERT_GE(tz.rows(), 2);
    EXPECT_EQ(tz.text(1, billlib::tzcol::kCharacteristic), QStringLiteral("土壤类别"));
    EXPECT_FALSE(info->billPanel()->rtRule()->toPlainText().isEmpty());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
}

// The name cell's button of a bill row opens 项目特征输入 on that row; a description typed there
// rewrites the row at once (the long form, as the dialog starts with it), and closing writes nothing
// more. A norm row's button opens nothing.
TEST_F(ItemPaneWindowTest, TheNameButtonOfABillRowOpensTheCharacteristicsDialogThatRewritesTheRow)
{
    frmEdit* w = editorWithNorms(QStringLiteral("土建工程"));
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    int opened = 0;
    int openedRow = -1;
    QString typedName;
    editor::Environment env = editor::environment();
    env.showWindow = [&](const QString& name, bool modal, QWidget* owner, const QVariantMap& props) -> QWidget* {
        if (name != QLatin1String("frmEdit_TZ") || !modal)
            return nullptr;
        ++opened;
        frmEdit_TZ dialog(owner);
        for (auto it = props.begin(); it != props.end(); ++it)
            dialog.setProperty(it.key().toUtf8().constData(), it.value());
        openedRow = dialog.GetBillRow();
        QTimer::singleShot(0, &dialog, [&] {
            QApplication::processEvents();
            grid::GridModel& tz = dialog.vsfTZ();
            if (tz.rows() < 2) {
                dialog.reject();
                return;
            }
            tz.setText(1, billlib::tzcol::kCharacteristic, QStringLiteral("混凝土强度"));
            grid::GridWidget* view = dialog.view();
            const QModelIndex cell = view->tableModel()->indexOf(1, billlib::tzcol::kDescription);
            view->scrollTo(cell);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
            QApplication::processEvents();
            for (const QChar c : QStringLiteral("C30")) {
                QTest::keyClicks(QApplication::focusWidget(), QString(c));
                QApplication::processEvents();
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
            typedName = sheet.text(1, SheetColumns::Name);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        dialog.exec();
        return nullptr;
    };
    editor::setEnvironment(env);

    const QString name = sheet.text(1, SheetColumns::Name);
    grid::GridWidget* view = w->gridView(EditorGrid::SubItems);
    const auto clickNameButton = [&](int row) {
        sheet.setCurrentCell(row, SheetColumns::Name);
        QApplication::processEvents();
        view->editCell(row, SheetColumns::Name);
        QApplication::processEvents();
        QToolButton* button = view->viewport()->findChild<QToolButton*>();
        ASSERT_NE(button, nullptr) << "no button in the name cell of row " << row;
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    };

    // A norm row's name cell has no button; were its button signalled, nothing opens.
    sheet.setCurrentCell(2, SheetColumns::Name);
    emit view->cellButtonClick(2, SheetColumns::Name);
    QApplication::processEvents();
    EXPECT_EQ(opened, 0);

    clickNameButton(1);
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(openedRow, 1);
    const QString base = name.section(QLatin1Char(';'), 0, 0).section(QLatin1Char('\r'), 0, 0);
    EXPECT_TRUE(typedName.startsWith(base) && typedName.contains(QStringLiteral("混凝土强度")) && typedName.contains(QStringLiteral("C30")))
        << typedName.toStdString();
    EXPECT_EQ(sheet.text(1, SheetColumns::Name), typedName);
    EXPECT_TRUE(sheet.text(1, SheetColumns::Features).startsWith(QStringLiteral("混凝土强度:C30$")))
        << sheet.text(1, SheetColumns::Features).toStdString();
    EXPECT_EQ(w->slotRecord().NeedSave, -1);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
}
