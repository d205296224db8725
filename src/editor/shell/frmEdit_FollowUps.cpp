// The editor window's part of what follows a norm's quantity: the cell-edit handler's seams are
// filled with the headless procedures on the window's entry core.
#include "editor/commands/CellEditHooks.h"
#include "editor/entry/EntryCore.h"
#include "editor/shell/EditorRegion.h"
#include "editor/entry/NormFollowUps.h"
#include "editor/pricing/RegionRepricing.h"
#include "editor/shell/frmEdit.h"

void frmEdit::setUpNormFollowUps()
{
    editor::CellEditHooks& h = *m_cellHooks;
    h.GetBSNum = [](const QString& code) { return pricing::GetBSNum(code); };
    h.AfterNormQuantity = [this](const editor::NormQuantityEdit& edit) {
        editor::OfferNormFollowUps(edit, m_entry ? m_entry->region().CoreName : QString());
    };
    h.ModifyZC = [this](qint64 id, double work, int kind) { editor::ModifyZC(*m_entry, id, work, kind); };
    h.CallZCFromDSorHS = [this](qint64 id, double work, int kind) {
        editor::CallZCFromDSorHS(*m_entry, id, work, kind, [this](int index) { openCodeEditor(index); });
    };
}

void frmEdit::SetBJX(int kind)
{
    if (m_entry)
        editor::SetBJX(m_entry->currentGrid(), kind);
}
