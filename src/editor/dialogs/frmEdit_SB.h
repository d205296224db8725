#pragma once
#include <QDialog>

#include "editor/dialogs/UserItemsEditor.h"
#include "editor/dialogs/UserLibrary.h"

class QLabel;
class QMenu;
class QPushButton;
class QToolBar;
namespace grid {
class GridWidget;
struct EditEvent;
struct KeyDownEvent;
}

// 设备/税后项目: the unit work's page of equipment and after-tax items (SB) above the user's
// library of such items (UserSBK). Both are read when the dialog opens and written when it
// closes; the editor then takes its equipment total afresh from the page.
class frmEdit_SB : public QDialog {
    Q_OBJECT
public:
    // editor: the editor to serve; nullptr takes the active editor window's.
    explicit frmEdit_SB(editor::UserItemsEditor* editor = nullptr, QWidget* parent = nullptr,
                        const QString& userDataFolder = QString());
    ~frmEdit_SB() override;

    grid::GridModel& page() { return m_page; }
    grid::GridModel& library() { return m_library.grid(); }
    QString pagePath() const { return m_pagePath; }
    const dialogs::CopiedRow& copiedRow() const { return m_copied; }

    // The page's subtotals and totals; the page's total.
    double TotalSB();

    grid::GridWidget* vsfSB = nullptr;
    grid::GridWidget* vsfSBK = nullptr;
    QToolBar* barMain = nullptr;
    QToolBar* barSBK = nullptr;
    QMenu* popMain = nullptr;
    QPushButton* cmdSBK = nullptr;

public slots:
    // A tool of the bars or the context menu by its key; a failing step is told.
    void runTool(const QString& key);
    // SBXJ: the current row becomes a subtotal or total row.
    void MakeSBXJ();
    // The current page row into the library's first blank row.
    void AddToSBK();
    // Writes the page and the library (once per opening).
    void writeFiles();

protected:
    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void onPageEdit(int row, int col);
    void onEnter(grid::GridWidget* view, bool page, int row, int col);
    void libraryDoubleClick();

    editor::EditorPointer<editor::UserItemsEditor> m_editor;
    QString m_pagePath;
    grid::GridModel m_page;
    dialogs::UserLibrary m_library;
    dialogs::CopiedRow m_copied;
    bool m_written = false;
    QString m_entered;  // the text of the last cell edit, as typed
};
