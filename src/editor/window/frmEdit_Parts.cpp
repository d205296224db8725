// The areas' parts of the editor window: each holds its area's window-side state and procedures,
// and the window's dispatch reaches their public slots by name as it reaches its own.
#include "editor/window/frmEdit.h"

#include "editor/window/FeeTabPart.h"
#include "editor/window/MaterialsTabPart.h"
#include "editor/window/OtherItemsPart.h"

void frmEdit::makeParts()
{
    m_otherItems = std::make_unique<OtherItemsPart>(*this);
    m_feeTabPart = std::make_unique<FeeTabPart>(*this);
    m_materialsTab = std::make_unique<MaterialsTabPart>(*this);
}

QList<QObject*> frmEdit::procedureParts() const
{
    return {m_otherItems.get(), m_feeTabPart.get(), m_materialsTab.get()};
}

QList<const QMetaObject*> frmEdit::procedurePartClasses()
{
    return {&OtherItemsPart::staticMetaObject, &FeeTabPart::staticMetaObject, &MaterialsTabPart::staticMetaObject};
}

fees::FeeTab* frmEdit::feeTab() const
{
    return m_feeTabPart->feeTab();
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
