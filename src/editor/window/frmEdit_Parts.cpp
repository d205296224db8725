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

void frmEdit::makeParts()
{
    m_otherItems = std::make_unique<OtherItemsPart>(*this);
    m_feeTabPart = std::make_unique<FeeTabPart>(*this);
    m_materialsTab = std::make_unique<MaterialsTabPart>(*this);
    m_measures = std::make_unique<MeasuresPart>(*this);
    m_pricingPart = std::make_unique<PricingPart>(*this);
    m_followUps = std::make_unique<NormFollowUpsPart>(*this);
    m_borrowed = std::make_unique<BorrowedNormsPart>(*this);
    m_sort = std::make_unique<SheetSortPart>(*this);
    m_codeEditor = std::make_unique<CodeEditorPart>(*this);
    m_cellEdits = std::make_unique<CellEditPart>(*this);
    m_sheetEvents = std::make_unique<SheetEventsPart>(*this);
    m_rows = std::make_unique<SheetRowsPart>(*this);
    m_tabSwitch = std::make_unique<TabSwitchPart>(*this);
    m_commands = std::make_unique<SheetCommandsPart>(*this);
    m_tabTools = std::make_unique<TabToolsPart>(*this);
}

QList<QObject*> frmEdit::procedureParts() const
{
    return {m_otherItems.get(), m_feeTabPart.get(), m_materialsTab.get(), m_measures.get(),
            m_pricingPart.get(), m_followUps.get(),  m_borrowed.get(),     m_sort.get(),         m_codeEditor.get(),
            m_cellEdits.get(),   m_sheetEvents.get(), m_rows.get(),
            m_tabSwitch.get(),   m_commands.get(),    m_tabTools.get()};
}

QList<const QMetaObject*> frmEdit::procedurePartClasses()
{
    return {&OtherItemsPart::staticMetaObject,    &FeeTabPart::staticMetaObject,
            &MaterialsTabPart::staticMetaObject,  &MeasuresPart::staticMetaObject,
            &PricingPart::staticMetaObject,       &NormFollowUpsPart::staticMetaObject,
            &BorrowedNormsPart::staticMetaObject, &SheetSortPart::staticMetaObject,
            &CodeEditorPart::staticMetaObject,    &CellEditPart::staticMetaObject,
            &SheetEventsPart::staticMetaObject,   &SheetRowsPart::staticMetaObject,
            &TabSwitchPart::staticMetaObject,     &SheetCommandsPart::staticMetaObject,
            &TabToolsPart::staticMetaObject};
}

// ---- the fee and materials interfaces ----------------------------------------------------------

fees::FeeTab* frmEdit::feeTab() const
{
    return m_feeTabPart->feeTab();
}

void frmEdit::TotalPrice(int SendIndex)
{
    m_pricingPart->TotalPrice(SendIndex);
}

void frmEdit::forgetBillFeeTemplate(const QString& path)
{
    m_pricingPart->forgetBillFeeTemplate(path);
}

materials::MaterialsGrid* frmEdit::materialsGrid() const
{
    return m_materialsTab->materialsGrid();
}

bool frmEdit::analysisRunning() const
{
    return m_materialsTab->analysisRunning();
}

bool frmEdit::RunResourceAnalysis(const materials::AnalysisOptions& options, int showKind,
                                  const std::function<void(int sheet, int row, int lastRow)>& progress)
{
    return m_materialsTab->RunResourceAnalysis(options, showKind, progress);
}

bool frmEdit::startAnalysis(int showKind)
{
    return m_materialsTab->startAnalysis(showKind);
}

void frmEdit::SaveSJFile(qint16 SendKind, const QString& SendFileName)
{
    m_materialsTab->SaveSJFile(SendKind, SendFileName);
}

void frmEdit::RefreshCJ()
{
    m_materialsTab->RefreshCJ();
}

void frmEdit::Makeconcret(int SendSetupKind, int SendType)
{
    m_codeEditor->Makeconcret(SendSetupKind, SendType);
}

void frmEdit::MakeSPSJ(int SendSetupKind, int SendType)
{
    m_codeEditor->MakeSPSJ(SendSetupKind, SendType);
}

// ---- the change-kind interface ---------------------------------------------------------------

void frmEdit::CreatQDToDE()
{
    m_borrowed->CreatQDToDE();
}

void frmEdit::CreatQDToDEAsQDKind()
{
    m_borrowed->CreatQDToDEAsQDKind();
}

// ---- what the main window calls by name ------------------------------------------------------

void frmEdit::SetBJX(int kind)
{
    m_followUps->SetBJX(kind);
}

void frmEdit::GetSSYG()
{
    m_followUps->GetSSYG();
}

void frmEdit::ClearJXDE(qlonglong SendKind, const QString& SendCode)
{
    m_followUps->ClearJXDE(SendKind, SendCode);
}

void frmEdit::AddSMXS()
{
    m_followUps->AddSMXS();
}

void frmEdit::ShowDEZCEdit()
{
    m_followUps->ShowDEZCEdit();
}

void frmEdit::SheetCopyShown()
{
    m_sort->SheetCopyShown();
}

void frmEdit::Undo(int SendIndex)
{
    m_rows->Undo(SendIndex);
}

void frmEdit::Redo(int SendIndex)
{
    m_rows->Redo(SendIndex);
}

void frmEdit::ClearUndoinfo()
{
    m_rows->ClearUndoinfo();
}

void frmEdit::RowAdd(int SendTabindex, int SendKind)
{
    m_rows->RowAdd(SendTabindex, SendKind);
}

void frmEdit::RowInsert(int SendTabindex, int SendKind)
{
    m_rows->RowInsert(SendTabindex, SendKind);
}

void frmEdit::RowDelete(int SendTabindex)
{
    m_rows->RowDelete(SendTabindex);
}

void frmEdit::RowDeleteNull(int SendTabindex)
{
    m_rows->RowDeleteNull(SendTabindex);
}

void frmEdit::RowCopy(int SendIndex)
{
    m_rows->RowCopy(SendIndex);
}

void frmEdit::RowCut(int SendIndex)
{
    m_rows->RowCut(SendIndex);
}

void frmEdit::RowPaster(int SendIndex)
{
    m_rows->RowPaster(SendIndex);
}

void frmEdit::ChangeUnitDisplay(int SendKind)
{
    m_cellEdits->ChangeUnitDisplay(SendKind);
}

int frmEdit::Tab() const
{
    return m_tabSwitch->Tab();
}

void frmEdit::setTab(int tab)
{
    m_tabSwitch->setTab(tab);
}

editor::SheetContext& frmEdit::sheetContext()
{
    return m_commands->sheetContext();
}

grid::GridModel* frmEdit::shownGrid(int index)
{
    return m_commands->shownGrid(index);
}

void frmEdit::ExpandNode(int SendIndex)
{
    m_commands->ExpandNode(SendIndex);
}

void frmEdit::CloseNode(int SendIndex)
{
    m_commands->CloseNode(SendIndex);
}

void frmEdit::MakeAsJS()
{
    m_commands->MakeAsJS();
}

void frmEdit::MakeAsZYGC()
{
    m_commands->MakeAsZYGC();
}

void frmEdit::MakeQFLX(int SendKind, int SendQFLX)
{
    m_commands->MakeQFLX(SendKind, SendQFLX);
}

void frmEdit::MakeFontColor(const QColor& SendColor)
{
    m_commands->MakeFontColor(SendColor);
}

void frmEdit::MakeBackColor(const QColor& SendColor)
{
    m_commands->MakeBackColor(SendColor);
}
