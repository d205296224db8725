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

    // The parts as objects whose public slots are called by name (the window's dispatch, the main
    // window's commands), and their classes (the tool tables', the main window's command states).
    QList<QObject*> objects() const;
    static QList<const QMetaObject*> classes();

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
};
