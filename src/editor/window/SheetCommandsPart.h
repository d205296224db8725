#pragma once
#include <QObject>
#include <QString>

class QColor;
class frmEdit;

namespace editor {
struct SheetContext;
}
namespace grid {
class GridModel;
}

// The editor window's sheet outline, marker rows and row marks (see editor/commands). Numbering
// and folding act on the grid of the tab shown; ExpandNode and CloseNode also take the grid
// index the main window passes (Tab + 1; below 1: the tab shown). Its public slots are procedures
// the tab tools and other windows call by name, the main window's among them.
class SheetCommandsPart : public QObject {
    Q_OBJECT

public:
    explicit SheetCommandsPart(frmEdit& window);

    // The state the sheet commands share (BatchXJ, the TotalPrice hook), with the unit work's
    // current values filled in.
    editor::SheetContext& sheetContext();
    grid::GridModel* shownGrid(int index = 0);

public slots:
    void RefreshXH();
    int FindStartRow(int SendRow);
    int FindEndRow(int SendRow);
    bool HasCSLongCode();
    // SendIndex 2 or 3: that sheet; below 2: the sheet of the tab shown.
    void InputXJ(int SendIndex);
    void InputBT();
    void AddmnuPart();
    void AddPart(const QString& SendPartName);
    void ExpandNode(int SendIndex = 0);
    void CloseNode(int SendIndex = 0);
    void MakeAsJS();
    void MakeAsZYGC();
    void MakeQFLX(int SendKind, int SendQFLX);
    void MakeFontColor(const QColor& SendColor);
    void MakeBackColor(const QColor& SendColor);

public:
    void subtotalThenNextCode();

private:
    frmEdit& m_window;
};
