#pragma once
#include <QObject>

class frmEdit;

namespace grid {
struct EditEvent;
struct KeyDownEvent;
struct KeyPressEvent;
}  // namespace grid

// The editor window's grid events of the sheets and the other items: start-edit, key, character,
// cell-moved and scroll-tip events, and the item pane and guides that follow the current row.
class SheetEventsPart : public QObject {
    Q_OBJECT

public:
    explicit SheetEventsPart(frmEdit& window);

    void connectSheetEvents();
    void onSheetBeforeEdit(int gridIndex, grid::EditEvent* event);
    // The item pane and guides shown the row of a sheet.
    void followRow(int gridIndex, int row);

private:
    void onSheetGridKey(int gridIndex, grid::KeyDownEvent* event);
    void onSheetEditKey(int gridIndex, grid::KeyDownEvent* event);
    void onSheetEditChar(int gridIndex, grid::KeyPressEvent* event);
    void onSheetCellButton(int gridIndex, int row, int col);
    void onSheetRowEntered(int gridIndex, int row, int col);

    frmEdit& m_window;
};
