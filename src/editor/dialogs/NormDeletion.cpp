#include "editor/dialogs/NormDeletion.h"

#include "editor/dialogs/AuxDialogsEditor.h"
#include "platform/ui/MessageBox.h"


namespace editor {

QString DeleteNormsQuestion(const QString& code)
{
    return QStringLiteral("确认是否要批量删除定额号为[") + code + QStringLiteral("]的定额项目吗？");
}

DeleteNormsOutcome AskAndDeleteNorms(AuxDialogsEditor* editor, const QString& code)
{
    if (code.isEmpty()) {
        ui::Warning(kNormCodeNeeded);
        return DeleteNormsOutcome::CodeNeeded;
    }
    if (ui::MsgBox(DeleteNormsQuestion(code), ui::Buttons::YesNoCancel) != ui::Answer::Yes)
        return DeleteNormsOutcome::Kept;
    if (editor)
        editor->deleteNormsByCode(code);
    return DeleteNormsOutcome::Deleted;
}

}  // namespace editor
