#pragma once
#include <QString>
#include <QtGlobal>

struct PrjWindowInfo;

// The unit work's own documents: two settlement documents and its compilation notes. Each lives
// in the working folder, so that every save packs it into the unit-work file with the pages. The
// first opening copies the blank of the same name from UserData; the document then opens with
// the desktop's default program for it, where the user edits it.
namespace editor {

enum class UnitWorkDocument {
    SettlementFiling,  // frmEdit.OpenJSBADoc, tool GCJSWD: "济南市竣工结算备案文档.doc"
    SettlementTables,  // frmEdit.OpenJSBGDoc, tool GCJSWD2: "竣工结算表格.doc"
    CompilationNotes,  // frmEdit.OpenBZSMDoc, information row 13: "定额编制说明.doc" / "清单编制说明.doc"
};

// The document's file name for a unit work of that pricing mode.
QString documentName(UnitWorkDocument document, qint32 pricingMode);
// <program folder>/UserData: where the blanks are shipped.
QString documentBlankFolder();

// Opens the document in the working folder, copying its blank there first when the unit work has
// none yet. Nothing happens, and nothing is shown, when neither exists. A failure (the copy, or
// no program to open it with) is shown in a warning box with its description; a blank copied
// before the failure stays. True when the document was handed to its program.
bool OpenUnitWorkDocument(const PrjWindowInfo& slot, UnitWorkDocument document);

}  // namespace editor
