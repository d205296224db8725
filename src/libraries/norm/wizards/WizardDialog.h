#pragma once
#include <QDialog>
#include <QList>
#include <QVariant>
#include <memory>

#include "platform/ui/MessageBox.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
namespace db {
class Connection;
}
namespace grid {
class GridModel;
class GridWidget;
}

// What the norm wizards' windows share: a fixed-size modal dialog with a white help banner, the
// pages, a line and the buttons <上一步, 下一步> and 取消; it loads on its first showing (closing at
// once when that fails), sees every key first (Esc anywhere closes it writing nothing, Enter goes
// to the page's control), selects a box's whole text when it gets the focus where asked, and
// puts the boxes shown meanwhile over itself.
namespace normwiz {

// The db::Connection a norm library window hands over as a void* in a QVariant.
db::Connection* ConnectionOf(const QVariant& value);
// A button that Enter in a box does not press.
QPushButton* WizardButton(const QString& caption, const char* name, QWidget* parent);
// A read-only list that selects whole rows.
grid::GridWidget* WizardList(grid::GridModel* model, const char* name, QWidget* parent);

class WizardDialog : public QDialog {
    Q_OBJECT
public:
    ~WizardDialog() override;

protected:
    WizardDialog(const QString& objectName, const QString& title, QWidget* parent);

    // The frame around the pages, made once they are: the pages as wide as the consumption grid's
    // shown columns need on this screen's font, never narrower than the layout was made for.
    void buildFrame(QStackedWidget* pages, const grid::GridWidget* lines, const char* helpName, const char* previousName,
                    const QString& nextCaption);
    int px(int twips) const;

    // Done by the first showing; false (after its message) closes the dialog.
    virtual bool load() = 0;
    // Enter in a control of the page: true when the wizard took it.
    virtual bool enterKey(QObject* watched) = 0;
    // The Esc the consumption grid sends to close its cell editor: the wizard stays open.
    virtual bool closingEditor() const { return false; }

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

    bool m_loaded = false;
    QLabel* m_help = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_cancel = nullptr;
    // The boxes that select their whole text when they get the focus.
    QList<QLineEdit*> m_selectAll;

private:
    std::unique_ptr<ui::BoxesOver> m_boxes;  // while shown, boxes come over the dialog
};

}  // namespace normwiz
