#pragma once
#include <QList>
#include <memory>

class frmEdit;
class QObject;
struct QMetaObject;
class OtherItemsPart;
class FeeTabPart;
class MaterialsTabPart;
class MeasuresPart;
class PricingPart;
class NormFollowUpsPart;
class BorrowedNormsPart;
class SheetSortPart;
class CodeEditorPart;
class CellEditPart;
class SheetEventsPart;
class SheetRowsPart;
class TabSwitchPart;
class SheetCommandsPart;
class TabToolsPart;
class UnitWorkInfoPart;
class RowEntryPart;
class AuxDialogsPart;
class BulkItemsPart;
class UserItemsPart;
class SideTablesPart;
class DerivedPagesPart;
namespace editor {
class UnitWorkEditor;
}

// The window's friends: each part works on the window's state as the window's own code does. The
// window names them all with this one line, so that a part is added here and in EditorParts.cpp.
#define EDITOR_PARTS_ARE_FRIENDS         \
    friend class OtherItemsPart;         \
    friend class FeeTabPart;             \
    friend class MaterialsTabPart;       \
    friend class MeasuresPart;           \
    friend class PricingPart;            \
    friend class NormFollowUpsPart;      \
    friend class BorrowedNormsPart;      \
    friend class SheetSortPart;          \
    friend class CodeEditorPart;         \
    friend class CellEditPart;           \
    friend class TabSwitchPart;          \
    friend class SheetCommandsPart;      \
    friend class TabToolsPart;           \
    friend class SheetEventsPart;        \
    friend class SheetRowsPart;          \
    friend class UnitWorkInfoPart;       \
    friend class RowEntryPart;           \
    friend class AuxDialogsPart;         \
    friend class BulkItemsPart;          \
    friend class UserItemsPart;          \
    friend class SideTablesPart;         \
    friend class DerivedPagesPart;

// The areas' parts of one editor window, made together and gone together: each holds its area's
// window-side state and procedures. The window owns the holder as its last member, so the parts go
// before the window's other members and child widgets. None reaches another while it is made.
class EditorParts {
public:
    explicit EditorParts(frmEdit& window);
    ~EditorParts();
    EditorParts(const EditorParts&) = delete;
    EditorParts& operator=(const EditorParts&) = delete;

    OtherItemsPart& otherItems() const { return *m_otherItems; }
    FeeTabPart& feeTabPart() const { return *m_feeTabPart; }
    MaterialsTabPart& materialsTab() const { return *m_materialsTab; }
    MeasuresPart& measuresPart() const { return *m_measures; }
    PricingPart& pricingPart() const { return *m_pricingPart; }
    NormFollowUpsPart& followUps() const { return *m_followUps; }
    BorrowedNormsPart& borrowedNorms() const { return *m_borrowed; }
    SheetSortPart& sheetSort() const { return *m_sort; }
    CodeEditorPart& codeEditor() const { return *m_codeEditor; }
    CellEditPart& cellEdits() const { return *m_cellEdits; }
    SheetEventsPart& sheetEvents() const { return *m_sheetEvents; }
    SheetRowsPart& sheetRows() const { return *m_rows; }
    TabSwitchPart& tabSwitch() const { return *m_tabSwitch; }
    SheetCommandsPart& sheetCommands() const { return *m_commands; }
    TabToolsPart& tabTools() const { return *m_tabTools; }
    UnitWorkInfoPart& unitWorkInfo() const { return *m_unitWorkInfo; }
    RowEntryPart& rowEntry() const { return *m_rowEntry; }
    AuxDialogsPart& auxDialogs() const { return *m_auxDialogs; }
    BulkItemsPart& bulkItems() const { return *m_bulkItems; }
    UserItemsPart& userItems() const { return *m_userItems; }
    SideTablesPart& sideTables() const { return *m_sideTables; }
    DerivedPagesPart& derivedPages() const { return *m_derivedPages; }

    // The parts as objects whose public slots are called by name (the window's dispatch, the main
    // window's commands), and their classes (the tool tables', the main window's command states).
    QList<QObject*> objects() const;
    static QList<const QMetaObject*> classes();
    // The parts that serve the dialogs' interfaces in the window's place (editor::AreaEditor).
    QList<editor::UnitWorkEditor*> areaEditors() const;

private:
    std::unique_ptr<OtherItemsPart> m_otherItems;
    std::unique_ptr<FeeTabPart> m_feeTabPart;
    std::unique_ptr<MaterialsTabPart> m_materialsTab;
    std::unique_ptr<MeasuresPart> m_measures;
    std::unique_ptr<PricingPart> m_pricingPart;
    std::unique_ptr<NormFollowUpsPart> m_followUps;
    std::unique_ptr<BorrowedNormsPart> m_borrowed;
    std::unique_ptr<SheetSortPart> m_sort;
    std::unique_ptr<CodeEditorPart> m_codeEditor;
    std::unique_ptr<CellEditPart> m_cellEdits;
    std::unique_ptr<TabSwitchPart> m_tabSwitch;
    std::unique_ptr<SheetCommandsPart> m_commands;
    std::unique_ptr<TabToolsPart> m_tabTools;
    std::unique_ptr<SheetEventsPart> m_sheetEvents;
    std::unique_ptr<SheetRowsPart> m_rows;
    std::unique_ptr<UnitWorkInfoPart> m_unitWorkInfo;
    std::unique_ptr<RowEntryPart> m_rowEntry;
    std::unique_ptr<AuxDialogsPart> m_auxDialogs;
    std::unique_ptr<BulkItemsPart> m_bulkItems;
    std::unique_ptr<UserItemsPart> m_userItems;
    std::unique_ptr<SideTablesPart> m_sideTables;
    std::unique_ptr<DerivedPagesPart> m_derivedPages;
};
