#pragma once
#include <QChar>
#include <QString>

class QKeyEvent;

// What a shown grid tells the sheet code about edits and keys. Handlers receive a pointer to the
// event and may change it; every row and column is the grid's own (fixed rows and columns count).
namespace grid {

// BeforeEdit: text is the cell's text; set cancel to refuse the edit.
// ValidateEdit: text is the new text; change it, or set cancel to refuse it.
struct EditEvent {
    int row = -1;
    int col = -1;
    QString text;
    bool cancel = false;
};

// A key going down. keyCode is the Windows virtual-key code the sheet code tests (13 Enter,
// 27 Escape, 40 Down, 107 keypad plus, ...); set it to 0 to drop the key.
// shift: 1 Shift, 2 Ctrl, 4 Alt, added together.
struct KeyDownEvent {
    int row = -1;
    int col = -1;
    int keyCode = 0;
    int shift = 0;
};

// A character typed. Set ch to QChar() to drop it, or to another character to type that instead.
struct KeyPressEvent {
    int row = -1;
    int col = -1;
    QChar ch;
};

// The virtual-key code of a Qt key event, 0 for keys without one.
int virtualKeyCode(const QKeyEvent& event);
int shiftState(const QKeyEvent& event);

}  // namespace grid
