#pragma once
#include <QString>

class QWidget;
class UnitWorkPages;
class UnitWorkSaver;

// Writing the open unit work somewhere else than its own file: save-as under a new name and
// folder, and bill pricing templates (清单组价模板) for other unit works to price bill items with.
namespace editor {

// frmEdit.SaveAs: saves the unit work (BakPro; a failure there is shown by it and save-as goes
// on), asks for the new file ("另存为...", filter "套价文件(*<ext>)|*<ext>"): a path that does not
// end with the unit work's extension (case ignored) gets it added, one with the other pricing
// mode's extension is refused with a message; the file is written with the extension as the unit
// work spells it, the name its later saves use. It asks
// "工程文件已存在,是否覆盖?" when the file exists, renames the working folder and the
// information file to the new name and packs them into the chosen file. From then on the slot
// record names the new file folder, unit-work name and working folder. When packing fails the
// working folder and the information file get their old names back and the record is unchanged.
// The new file carries the unit work's tag with the new name (the tag of an unnamed file would
// keep it out of the project manager's list). True when the window now works on the new file.
bool SaveAs(UnitWorkSaver& saver, UnitWorkPages& pages, QWidget* owner = nullptr);

// The folder of bill pricing templates: <program folder>/清单组价模板.
QString BillTemplateRoot();
inline const QString kTemplateSheetFile = QStringLiteral("分部清单组价.qdmb");
inline const QString kTemplateMeasuresFile = QStringLiteral("措施清单组价.csmb");

// frmEdit.SaveQDMB: asks for a template name in 清单组价模板 (initial name: project, single works
// and unit-work name), writes the pages FB and CS of the working folder from the sheets, and
// copies them into the template folder as 分部清单组价.qdmb and 措施清单组价.csmb, with Tempcj
// when there is one and every conversion file *.hs. An earlier template of that name loses its
// template files first (KillMBFile); other files in its folder stay. True when written.
bool SaveQDMB(UnitWorkPages& pages);

// frmEdit.KillMBFile: deletes the template files of a template folder (the two sheet copies,
// Tempcj and every *.hs); other files and subfolders stay. Throws AppError when one cannot be
// deleted.
void KillMBFile(const QString& folder);

}  // namespace editor
