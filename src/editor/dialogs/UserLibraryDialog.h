#pragma once
#include <QDialog>

#include "editor/dialogs/UserItemsEditor.h"
#include "editor/dialogs/UserLibrary.h"

namespace dialogs {

// A dialog over one of the user's libraries: it serves the editor given (or the active editor
// window's) and writes its library once, when it is done or closed, whichever comes first; a
// dialog destroyed without either writes it from its own destructor by calling writeLibrary().
class UserLibraryDialog : public QDialog {
    Q_OBJECT
public:
    grid::GridModel& library() { return m_library.grid(); }

public slots:
    // Writes the library (once per opening).
    void writeLibrary();

protected:
    UserLibraryDialog(UserLibrary::Kind kind, editor::UserItemsEditor* editor, QWidget* parent,
                      const QString& userDataFolder);
    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;

    editor::EditorPointer<editor::UserItemsEditor> m_editor;
    UserLibrary m_library;

private:
    bool m_written = false;
};

}  // namespace dialogs
