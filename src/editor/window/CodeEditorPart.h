#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class frmEdit;
class QFrame;
class QKeyEvent;
class QLineEdit;

namespace editor {
class CodeEntry;
}
namespace grid {
class GridWidget;
struct KeyPressEvent;
}  // namespace grid

// The editor window's in-cell code editor of the sheets: the code editor (picBox with the code
// box txtCode and the conversion box txtHSCode) and the pick lists vsfHS, vsfAllMixMate and vsfZC,
// laid over the sheet as editor::CodeEntry's state says. The window passes the user's keys,
// clicks and typing in; everything the keys mean is CodeEntry's. Its public slots are procedures
// the tab tools and other windows call by name.
class CodeEditorPart : public QObject {
    Q_OBJECT

public:
    explicit CodeEditorPart(frmEdit& window);
    ~CodeEditorPart() override;

    // The in-cell code editor of the sheets (nullptr before the window loaded) and its controls.
    editor::CodeEntry* codeEntry() const { return m_codeEntry.get(); }
    QFrame* picBox() const { return m_picBox; }
    QLineEdit* txtCode() const { return m_txtCode; }
    QLineEdit* txtHSCode() const { return m_txtHSCode; }
    grid::GridWidget* vsfHS() const { return m_vsfHS; }
    grid::GridWidget* vsfAllMixMate() const { return m_vsfAllMixMate; }
    grid::GridWidget* vsfZC() const { return m_vsfZC; }

public slots:
    // Lays the code editor over the current cell of sheet SendIndex (2 or 3); the focus stays.
    void EditCode(int SendIndex);
    void HideColForEdit();
    void MoveRowText(int SendRow, const QString& SendKind);
    // Commercial concrete and mortar on the sheet of the tab shown (see editor::Makeconcret).
    void Makeconcret(int SendSetupKind, int SendType);
    void MakeSPSJ(int SendSetupKind, int SendType);
    bool CheckSpecialDE(int SendIndex, int SendRow);

public:
    // The window's steps: the code entry made and its controls built when the window loads.
    void setUpCodeEntry();
    void buildCodeEditor();
    // EditCode on a sheet, and the code box takes the keyboard: the next code is typed at once.
    void editCodeWithFocus(int SendIndex);
    // The code column of a sheet is typed through the code editor; false when the row may not
    // be edited.
    bool openCodeEditor(int gridIndex, const QString& typed);
    bool isLockedBillRow(int gridIndex, int row);

private:
    // Runs an operation of the code editor: the boxes' texts are read first, the controls follow
    // its state afterwards.
    void runCodeEntry(const std::function<void()>& operation);
    void readCodeEditor();
    void showCodeEditor();
    void placePickList(grid::GridWidget* list, int widthTwips, int rowsInView, int left);
    bool codeBoxKey(QLineEdit* box, QKeyEvent* event);
    void onSheetCellMoved(int gridIndex, int row, int col);
    void onSheetKeyPress(int gridIndex, grid::KeyPressEvent* event);
    int twipsToPixels(int twips) const;

    frmEdit& m_window;
    std::unique_ptr<editor::CodeEntry> m_codeEntry;
    QFrame* m_picBox = nullptr;
    QLineEdit* m_txtCode = nullptr;
    QLineEdit* m_txtHSCode = nullptr;
    grid::GridWidget* m_vsfHS = nullptr;
    grid::GridWidget* m_vsfAllMixMate = nullptr;
    grid::GridWidget* m_vsfZC = nullptr;
    int m_codeEntryDepth = 0;  // operations of the code editor running
};
