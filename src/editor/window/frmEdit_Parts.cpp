// The areas' parts of the editor window: each holds its area's window-side state and procedures,
// and the window's dispatch reaches their public slots by name as it reaches its own. The
// procedures the main window calls by name and those of the areas' interfaces stay on the
// window, which hands them to their parts here.
#include "editor/window/frmEdit.h"

#include "editor/window/BorrowedNormsPart.h"
#include "editor/window/CellEditPart.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/FeeTabPart.h"
#include "editor/window/MaterialsTabPart.h"
#include "editor/window/MeasuresPart.h"
#include "editor/window/NormFollowUpsPart.h"
#include "editor/window/OtherItemsPart.h"
#include "editor/window/PricingPart.h"
#include "editor/window/SheetCommandsPart.h"
#include "editor/window/SheetEventsPart.h"
#include "editor/window/SheetRowsPart.h"
#include "editor/window/SheetSortPart.h"
#include "editor/window/TabToolsPart.h"
#include "editor/window/TabSwitchPart.h"

// ---- the fee and materials interfaces ----------------------------------------------------------

fees::FeeTab* frmEdit::feeTab() const
{
    return m_parts->feeTabPart().feeTab();
}

void frmEdit::TotalPrice(int SendIndex)
{
    m_parts->pricingPart().TotalPrice(SendIndex);
}

void frmEdit::forgetBillFeeTemplate(const QString& path)
{
    m_parts->pricingPart().forgetBillFeeTemplate(path);
}

materials::MaterialsGrid* frmEdit::materialsGrid() const
{
    return m_parts->materialsTab().materialsGrid();
}

bool frmEdit::analysisRunning() const
{
    return m_parts->materialsTab().analysisRunning();
}

bool frmEdit::RunResourceAnalysis(const materials::AnalysisOptions& options, int showKind,
                                  const std::function<void(int sheet, int row, int lastRow)>& progress)
{
    return m_parts->materialsTab().RunResourceAnalysis(options, showKind, progress);
}

bool frmEdit::startAnalysis(int showKind)
{
    return m_parts->materialsTab().startAnalysis(showKind);
}

void frmEdit::SaveSJFile(qint16 SendKind, const QString& SendFileName)
{
    m_parts->materialsTab().SaveSJFile(SendKind, SendFileName);
}

void frmEdit::RefreshCJ()
{
    m_parts->materialsTab().RefreshCJ();
}

void frmEdit::Makeconcret(int SendSetupKind, int SendType)
{
    m_parts->codeEditor().Makeconcret(SendSetupKind, SendType);
}

void frmEdit::MakeSPSJ(int SendSetupKind, int SendType)
{
    m_parts->codeEditor().MakeSPSJ(SendSetupKind, SendType);
}

// ---- the change-kind interface ---------------------------------------------------------------

void frmEdit::CreatQDToDE()
{
    m_parts->borrowedNorms().CreatQDToDE();
}

void frmEdit::CreatQDToDEAsQDKind()
{
    m_parts->borrowedNorms().CreatQDToDEAsQDKind();
}

// ---- what the main window calls by name ------------------------------------------------------

void frmEdit::SetBJX(int kind)
{
    m_parts->followUps().SetBJX(kind);
}

void frmEdit::GetSSYG()
{
    m_parts->followUps().GetSSYG();
}

void frmEdit::ClearJXDE(qlonglong SendKind, const QString& SendCode)
{
    m_parts->followUps().ClearJXDE(SendKind, SendCode);
}

void frmEdit::AddSMXS()
{
    m_parts->followUps().AddSMXS();
}

void frmEdit::ShowDEZCEdit()
{
    m_parts->followUps().ShowDEZCEdit();
}

void frmEdit::SheetCopyShown()
{
    m_parts->sheetSort().SheetCopyShown();
}

void frmEdit::Undo(int SendIndex)
{
    m_parts->sheetRows().Undo(SendIndex);
}

void frmEdit::Redo(int SendIndex)
{
    m_parts->sheetRows().Redo(SendIndex);
}

void frmEdit::ClearUndoinfo()
{
    m_parts->sheetRows().ClearUndoinfo();
}

void frmEdit::RowAdd(int SendTabindex, int SendKind)
{
    m_parts->sheetRows().RowAdd(SendTabindex, SendKind);
}

void frmEdit::RowInsert(int SendTabindex, int SendKind)
{
    m_parts->sheetRows().RowInsert(SendTabindex, SendKind);
}

void frmEdit::RowDelete(int SendTabindex)
{
    m_parts->sheetRows().RowDelete(SendTabindex);
}

void frmEdit::RowDeleteNull(int SendTabindex)
{
    m_parts->sheetRows().RowDeleteNull(SendTabindex);
}

void frmEdit::RowCopy(int SendIndex)
{
    m_parts->sheetRows().RowCopy(SendIndex);
}

void frmEdit::RowCut(int SendIndex)
{
    m_parts->sheetRows().RowCut(SendIndex);
}

void frmEdit::RowPaster(int SendIndex)
{
    m_parts->sheetRows().RowPaster(SendIndex);
}

void frmEdit::ChangeUnitDisplay(int SendKind)
{
    m_parts->cellEdits().ChangeUnitDisplay(SendKind);
}

int frmEdit::Tab() const
{
    return m_parts->tabSwitch().Tab();
}

void frmEdit::setTab(int tab)
{
    m_parts->tabSwitch().setTab(tab);
}

editor::SheetContext& frmEdit::sheetContext()
{
    return m_parts->sheetCommands().sheetContext();
}

grid::GridModel* frmEdit::shownGrid(int index)
{
    return m_parts->sheetCommands().shownGrid(index);
}

void frmEdit::ExpandNode(int SendIndex)
{
    m_parts->sheetCommands().ExpandNode(SendIndex);
}

void frmEdit::CloseNode(int SendIndex)
{
    m_parts->sheetCommands().CloseNode(SendIndex);
}

void frmEdit::MakeAsJS()
{
    m_parts->sheetCommands().MakeAsJS();
}

void frmEdit::MakeAsZYGC()
{
    m_parts->sheetCommands().MakeAsZYGC();
}

void frmEdit::MakeQFLX(int SendKind, int SendQFLX)
{
    m_parts->sheetCommands().MakeQFLX(SendKind, SendQFLX);
}

void frmEdit::MakeFontColor(const QColor& SendColor)
{
    m_parts->sheetCommands().MakeFontColor(SendColor);
}

void frmEdit::MakeBackColor(const QColor& SendColor)
{
    m_parts->sheetCommands().MakeBackColor(SendColor);
}
