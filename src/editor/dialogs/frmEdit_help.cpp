/*
 * Shows one help text in a read-only box that fills the dialog; the constructor leaves it blank,
 * and setting the index loads the text.
 */
#include "editor/dialogs/frmEdit_help.h"

#include "editor/dialogs/TabHelp.h"
#include "startup/AppFolders.h"

#include <QTextEdit>
#include <QVBoxLayout>

frmEdit_help::frmEdit_help(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdit_help"));
    setWindowTitle(QStringLiteral("主要功能及操作"));
    txtHelp = new QTextEdit(this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(txtHelp);
    resize(620, 460);
}

void frmEdit_help::setGetHelpindex(qint32 index)
{
    m_index = index;
    // setPlainText replaces the whole previous text and shows any markup in the file literally.
    txtHelp->setPlainText(editor::ReadHelpFile(editor::HelpFilePath(modStart::AppFolders.SysFile, index)));
}
