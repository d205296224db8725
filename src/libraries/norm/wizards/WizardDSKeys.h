#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "libraries/norm/wizards/WizardConsumption.h"

class QWidget;
namespace grid {
class GridWidget;
}

// The consumption grid of a norm wizard on screen, the same in both wizards: a code or a quantity
// is typed as soon as the cursor enters its cell, Enter takes it (EnterDSCode, EnterDSQuantity)
// and moves the cursor as they say, "+" and "-" in the code column add and remove lines without
// being typed, and the current row carries its mark. Only the code and quantity cells open.
namespace normwiz {

class WizardDSKeys : public QObject {
public:
    struct Hooks {
        std::function<DSContext()> context;  // what a typed code needs
        std::function<bool()> active;        // the grid's page is shown
        QWidget* nextButton = nullptr;       // where Enter on an empty, unchanged code goes
    };

    WizardDSKeys(grid::GridWidget* view, Hooks hooks, QObject* parent);

    // The grid takes the keys, the current cell's editor open.
    void focusGrid();
    // The Esc this sends to close a cell editor before "+" or "-": the wizard stays open on it.
    bool closingEditor() const { return m_closingEditor; }

private:
    void edited(int row, int col);
    void move(DSMove move, int row);
    void openLater(int row, int col);

    QPointer<grid::GridWidget> m_view;
    Hooks m_hooks;
    QString m_editOld;
    bool m_enter = false;
    bool m_closingEditor = false;
};

}  // namespace normwiz
