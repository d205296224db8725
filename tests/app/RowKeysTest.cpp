#include "AppTestSupport.h"

#include "app/MDIfrmMain.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

// The edit menu's row commands answer the usual keys while the grid has the keyboard; a cell
// editor or the code box keeps the keys for its own text.
TEST_F(AppTest, CtrlKeysRunTheRowCommandsOutsideACellEditor)
{
    MDIfrmMain w;
    const struct {
        const char* key;
        QKeySequence::StandardKey standard;
        const char* sequence;
    } tools[] = {{"miEUndo", QKeySequence::Undo, "Ctrl+Z"},   {"miERedo", QKeySequence::Redo, "Ctrl+Y"},
                 {"miECut", QKeySequence::Cut, "Ctrl+X"},     {"miECopy", QKeySequence::Copy, "Ctrl+C"},
                 {"miEPaste", QKeySequence::Paste, "Ctrl+V"}};
    grid::GridModel model;
    model.setRows(3);
    model.setCols(3);
    grid::GridWidget grid(&model);
    QLineEdit cellEditor;
    for (const auto& t : tools) {
        SCOPED_TRACE(t.key);
        QAction* action = w.ABMain().action(t.key);
        ASSERT_NE(action, nullptr);
        const QKeySequence sequence(QString::fromLatin1(t.sequence));
        EXPECT_EQ(action->shortcut(), sequence);
        const QKeyCombination combination = sequence[0];
        // The grid leaves the key to the window's command; a text box takes it first.
        QKeyEvent onGrid(QEvent::ShortcutOverride, combination.key(), combination.keyboardModifiers());
        onGrid.ignore();
        QCoreApplication::sendEvent(&grid, &onGrid);
        EXPECT_FALSE(onGrid.isAccepted());
        QKeyEvent inEditor(QEvent::ShortcutOverride, combination.key(), combination.keyboardModifiers());
        inEditor.ignore();
        QCoreApplication::sendEvent(&cellEditor, &inEditor);
        if (t.standard != QKeySequence::Redo || QKeySequence::keyBindings(QKeySequence::Redo).contains(sequence))
            EXPECT_TRUE(inEditor.isAccepted());
    }
}
