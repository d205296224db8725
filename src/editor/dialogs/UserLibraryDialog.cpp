/*
 * Gives the library dialogs a common end: accept() and reject() arrive at done(), and closing the
 * window at closeEvent(). Both may run for one closing, so writeLibrary() sets m_written before it
 * writes, and a failed write is not tried again.
 */
#include "editor/dialogs/UserLibraryDialog.h"

#include "editor/dialogs/DialogTools.h"

#include <QCloseEvent>

namespace dialogs {

UserLibraryDialog::UserLibraryDialog(UserLibrary::Kind kind, editor::UserItemsEditor* editor, QWidget* parent,
                                     const QString& userDataFolder)
    : QDialog(parent), m_library(kind, dialogs::userDataFolder(userDataFolder))
{
    m_editor = userItemsEditorOrActive(editor);
}

void UserLibraryDialog::writeLibrary()
{
    if (m_written)
        return;
    m_written = true;
    m_library.write();
}

void UserLibraryDialog::done(int result)
{
    writeLibrary();
    QDialog::done(result);
}

void UserLibraryDialog::closeEvent(QCloseEvent* event)
{
    writeLibrary();
    QDialog::closeEvent(event);
}

}  // namespace dialogs
