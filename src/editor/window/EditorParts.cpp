/*
 * Makes the parts of one editor window and hands them out in lists. Each part gets the same window
 * reference and lives in a unique_ptr until the holder goes. objects() and classes() cover the
 * same parts in the same order, once as instances and once as meta-objects, while areaEditors()
 * picks those that act as UnitWorkEditor. The instance lists hold plain pointers, which must not
 * be used once the holder is gone.
 */
#include "editor/window/EditorParts.h"

#include "editor/window/AuxDialogsPart.h"
#include "editor/window/BorrowedNormsPart.h"
#include "editor/window/BulkItemsPart.h"
#include "editor/window/CellEditPart.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/DerivedPagesPart.h"
#include "editor/window/FeeTabPart.h"
#include "editor/window/MaterialsTabPart.h"
#include "editor/window/MeasuresPart.h"
#include "editor/window/NormFollowUpsPart.h"
#include "editor/window/OtherItemsPart.h"
#include "editor/window/PricingPart.h"
#include "editor/window/RowEntryPart.h"
#include "editor/window/SheetCommandsPart.h"
#include "editor/window/SheetEventsPart.h"
#include "editor/window/SheetRowsPart.h"
#include "editor/window/SheetSortPart.h"
#include "editor/window/SideTablesPart.h"
#include "editor/window/TabSwitchPart.h"
#include "editor/window/TabToolsPart.h"
#include "editor/window/UnitWorkInfoPart.h"
#include "editor/window/UserItemsPart.h"

// The accessors dereference their pointers unchecked, and a pointer stays null until its line here
// has run. So a part's constructor may keep the window but must not go through it to another part.
EditorParts::EditorParts(frmEdit& window)
{
    m_otherItems = std::make_unique<OtherItemsPart>(window);
    m_feeTabPart = std::make_unique<FeeTabPart>(window);
    m_materialsTab = std::make_unique<MaterialsTabPart>(window);
    m_measures = std::make_unique<MeasuresPart>(window);
    m_pricingPart = std::make_unique<PricingPart>(window);
    m_followUps = std::make_unique<NormFollowUpsPart>(window);
    m_borrowed = std::make_unique<BorrowedNormsPart>(window);
    m_sort = std::make_unique<SheetSortPart>(window);
    m_codeEditor = std::make_unique<CodeEditorPart>(window);
    m_cellEdits = std::make_unique<CellEditPart>(window);
    m_sheetEvents = std::make_unique<SheetEventsPart>(window);
    m_rows = std::make_unique<SheetRowsPart>(window);
    m_tabSwitch = std::make_unique<TabSwitchPart>(window);
    m_commands = std::make_unique<SheetCommandsPart>(window);
    m_tabTools = std::make_unique<TabToolsPart>(window);
    m_unitWorkInfo = std::make_unique<UnitWorkInfoPart>(window);
    m_rowEntry = std::make_unique<RowEntryPart>(window);
    m_auxDialogs = std::make_unique<AuxDialogsPart>(window);
    m_bulkItems = std::make_unique<BulkItemsPart>(window);
    m_userItems = std::make_unique<UserItemsPart>(window);
    m_sideTables = std::make_unique<SideTablesPart>(window);
    m_derivedPages = std::make_unique<DerivedPagesPart>(window);
}

// Defined here, where the part classes are complete, because unique_ptr cannot delete a type that
// is only forward declared. The parts go in reverse order of their declaration, not of the
// assignments above: m_rows is made before m_tabSwitch and also goes before it.
EditorParts::~EditorParts() = default;

// m_sideTables is in neither this list nor classes(); it is handed out by areaEditors().
QList<QObject*> EditorParts::objects() const
{
    return {m_otherItems.get(), m_feeTabPart.get(), m_materialsTab.get(), m_measures.get(),
            m_pricingPart.get(), m_followUps.get(),  m_borrowed.get(),     m_sort.get(),         m_codeEditor.get(),
            m_cellEdits.get(),   m_sheetEvents.get(), m_rows.get(),
            m_tabSwitch.get(),   m_commands.get(),    m_tabTools.get(),    m_unitWorkInfo.get(), m_rowEntry.get(),
            m_auxDialogs.get(),  m_bulkItems.get(),   m_userItems.get(),  m_derivedPages.get()};
}

// Static, since meta-objects exist without any window. A part added here belongs in objects() too,
// or its slots would be known by class with no object offered to call them on.
QList<const QMetaObject*> EditorParts::classes()
{
    return {&OtherItemsPart::staticMetaObject,    &FeeTabPart::staticMetaObject,
            &MaterialsTabPart::staticMetaObject,  &MeasuresPart::staticMetaObject,
            &PricingPart::staticMetaObject,       &NormFollowUpsPart::staticMetaObject,
            &BorrowedNormsPart::staticMetaObject, &SheetSortPart::staticMetaObject,
            &CodeEditorPart::staticMetaObject,    &CellEditPart::staticMetaObject,
            &SheetEventsPart::staticMetaObject,   &SheetRowsPart::staticMetaObject,
            &TabSwitchPart::staticMetaObject,     &SheetCommandsPart::staticMetaObject,
            &TabToolsPart::staticMetaObject,      &UnitWorkInfoPart::staticMetaObject,
            &RowEntryPart::staticMetaObject,      &AuxDialogsPart::staticMetaObject,
            &BulkItemsPart::staticMetaObject,     &UserItemsPart::staticMetaObject,
            &DerivedPagesPart::staticMetaObject};
}

// The pointers convert implicitly, so a part listed here must derive publicly from UnitWorkEditor
// and have its header included above.
QList<editor::UnitWorkEditor*> EditorParts::areaEditors() const
{
    return {m_feeTabPart.get(), m_materialsTab.get(), m_borrowed.get(), m_auxDialogs.get(), m_bulkItems.get(),
            m_userItems.get(), m_sideTables.get(), m_followUps.get()};
}
