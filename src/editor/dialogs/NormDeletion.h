#pragma once
#include <QString>

// Batch norm deletion without its window.
namespace editor {

class AuxDialogsEditor;

inline const QString kNormCodeNeeded = QStringLiteral("请输入要删除的定额号！");

// "确认是否要批量删除定额号为[code]的定额项目吗？"
QString DeleteNormsQuestion(const QString& code);

enum class DeleteNormsOutcome {
    CodeNeeded,  // the code was empty: told, the dialog stays
    Kept,        // the question was answered No or Cancel: the dialog stays
    Deleted,     // the editor deleted what carried the code (perhaps nothing): the dialog closes
};

// Asks, then has the editor delete every norm row of the code (with its main materials) on the
// sheet of its tab. The code is compared whole and exactly.
DeleteNormsOutcome AskAndDeleteNorms(AuxDialogsEditor* editor, const QString& code);

}  // namespace editor
