#pragma once
#include <QColor>
#include <QString>
#include <memory>
#include <optional>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The in-cell code editor of the sub-item and measure sheets, headless: the code box (txtCode),
// the conversion box beside it (txtHSCode) and the pick lists vsfHS and vsfAllMixMate, as a
// small state that the editor window draws, with the keys of both boxes, what Enter does with a
// typed code and what the conversion box commits. The fills themselves are EntryCore's; the
// window only lays the boxes and lists out over the sheet as the state says and passes the
// user's keys and clicks in.
namespace editor {

class EntryCore;
enum class CodeKind;
struct NormRecord;

// Where an Enter in the code box (or a commit of the conversion box) leaves the user.
enum class EntryOutcome {
    Unchanged,           // a kind Enter does not act on ("BC"): editor as it was
    Copied,              // "=": the row above copied; the editor shows its code
    Completed,           // volume or chapter completed: editor open, caret at the end
    NotFound,            // no such norm: editor open, whole text selected
    ChooseConversion,    // the conversion box opened beside the code with its list
    AllMixesListed,      // the list of all mixes replaced the mix list; the box stays open
    RowFilled,           // norm or bill row filled: editors hidden, grid on row R, column Q
    MovedToQuantity,     // a code with "H" or a supplementary-item row: only the cursor moved to Q
    MainMaterialFilled,  // editors hidden; grid on column Q (4 above 300), cell editing started
    MaterialFilled,      // editor still open; the grid's current column is Q
    NameColumn,          // supplementary bill or title: editors hidden, grid on column 4
    Subtotal,            // subtotal: the editor reopened on the row below
    Warning,             // a message was shown; the editor keeps its state
};

// A pick list's size in twips and the number of its rows in view at once.
struct ListSize {
    int width = 2890;
    int height = 0;
    int rowsInView = 0;
};

// What the window shows of the in-cell editors.
struct CodeEditorState {
    enum class Focus { Grid, Code, Conversion, AllMixList, MainMaterialList };

    bool shown = false;             // picBox with txtCode
    int gridIndex = 2;              // the sheet it lies over
    int row = -1;                   // the cell it lies over
    int col = -1;
    QColor backColor{255, 255, 255};
    QString text;                   // txtCode
    int selStart = 0;               // txtCode's caret
    int selLength = 0;              // characters selected from selStart on
    bool codeNarrowed = false;      // txtCode narrowed to its text, the conversion box beside it
    bool conversionShown = false;   // txtHSCode
    QString conversionText;
    int conversionTop = 20;         // twips inside picBox: 20 beside vsfHS, 0 beside vsfAllMixMate
    bool variantListShown = false;  // vsfHS
    bool allMixListShown = false;   // vsfAllMixMate
    ListSize variantListSize;
    ListSize allMixListSize;
    int allMixTopRow = 1;           // the first row of vsfAllMixMate in view
    bool mainMaterialListShown = false;  // vsfZC
    ListSize mainMaterialListSize{4000, 1570, 1570 / 240};
    int mainMaterialTopRow = 1;     // the first row of vsfZC in view
    Focus focus = Focus::Grid;
    bool dotEnter = false;          // mbDotEnter: Enter was started by the "." key
    // Set when an Enter leaves the grid editing its current cell (a main-material row); the
    // window starts the grid's cell editor and clears it.
    bool startCellEdit = false;
};

// The twips a pick list row takes, as the lists' sizes count them.
inline constexpr int kPickListRowTwips = 240;

// The top of a pick list laid beside the code editor: below it (editor top + height) when the
// list fits within the sheet's height there, else above it with `gap` clear. Any one unit.
int pickListTop(int editorTop, int editorHeight, int listHeight, int sheetHeight, int gap);

class CodeEntry {
public:
    explicit CodeEntry(EntryCore& core);
    ~CodeEntry();
    CodeEntry(const CodeEntry&) = delete;
    CodeEntry& operator=(const CodeEntry&) = delete;

    CodeEditorState& state() { return m_state; }
    const CodeEditorState& state() const { return m_state; }
    EntryCore& core() { return m_core; }
    grid::GridModel& vsfHS() { return *m_vsfHS; }
    grid::GridModel& vsfAllMixMate() { return *m_vsfAllMixMate; }
    grid::GridModel& vsfZC() { return *m_vsfZC; }
    // The grid index of the current tab's sheet (2 or 3) and that sheet.
    int gridIndex() const;
    grid::GridModel& sheet();

    // ---- the code box ----
    // Lays the code editor over the current cell of sheet SendIndex with the cell's text, all of
    // it selected, the conversion box and the lists hidden. The focus is not moved.
    void EditCode(int SendIndex);
    // Hides the code editor, the conversion box and the pick lists.
    void HideColForEdit();
    // Makes the nearest row shown above ("UP") or below ("DOWN") SendRow the current row of the
    // current sheet; "DOWN" on the last row first appends a row (an outline node at the top
    // item level).
    void MoveRowText(int SendRow, const QString& SendKind);
    // A key going down in the code box: Up, Down, Right at the end of the text, Enter. KeyCode
    // becomes 0 when the key was consumed.
    void txtCode_KeyDown(int& KeyCode, int Shift);
    // A character typed into the code box: "+", "-", ".", "/", "b" have their meanings; KeyAscii
    // becomes a null character when the key is dropped, or the character to type instead.
    void txtCode_KeyPress(QChar& KeyAscii);
    // Enter in the code box (txtCode_KeyDown with 13).
    EntryOutcome Enter();
    // "=" in the code box: the row above (norm mode) or the nearest bill row above (bill mode)
    // copied into the current row. Errors end it silently.
    void CopyRowFromAbove(const QString& SendText, int SendIndex);
    // "=", "=n", "=n.m" in the name column: the name of another row. Errors are shown.
    void CopyNameFromRow(const QString& SendText, int SendIndex);

    // ---- the conversion box ----
    // The program sets the box's text; the change handling runs as for a typed change.
    void setConversionText(const QString& text);
    // After every change of the box's text.
    void txtHSCode_Change();
    void txtHSCode_KeyPress(QChar& KeyAscii);
    // Up, Down, Escape and Enter in the box. KeyCode becomes 0 when consumed.
    void txtHSCode_KeyDown(int& KeyCode, int Shift);
    // Enter in the box: the code box's and the box's texts read as one code and filled.
    EntryOutcome CommitConversion();

    // ---- the pick lists ----
    // Fills vsfHS with the norm's common conversion variants, in the order of their variant
    // numbers; false (vsfHS untouched) when it has none.
    bool ShowCommHSWarning();
    // Fills and shows the norm's alternative mixes (or the list of all mixes of its category
    // when it has no alternative); false when the norm has no mix or a read fails.
    bool ShowMixMateWarning(qint64 SendDMID);
    // Fills vsfAllMixMate with the mixes of the current category; false when there are none.
    bool ShowAllMixMate();
    void ShowHSLst();
    void ShowAllHSLst();
    void vsfHS_Click();
    void vsfHS_DblClick();
    void vsfAllMixMate_Click();
    void vsfAllMixMate_DblClick();
    void vsfAllMixMate_KeyDown(int& KeyCode);

    // ---- the main-material pick list vsfZC ----
    // Lists the main materials of the current norm system whose system codes lie within 100 of
    // SendZCCode (from 1), the one of that very code current and at the top.
    void ShowZCWarning(long SendZCCode);
    // Shows the list beside the narrowed code box, with the keyboard.
    void ShowZCLst();
    // A click copies the current row's code into the box as "主材-" and the number.
    void vsfZC_Click();
    // Down, Up: the code of the row the list moves to goes into the box (not past either end);
    // Enter enters the current row's code and hides the list. KeyCode becomes 0 when consumed.
    void vsfZC_KeyDown(int& KeyCode);
    void vsfZC_LostFocus();
    // The number of a main-material or explanation code in the sheet ("*"n, "主材-"n, "说明-"n),
    // rounded; 0 for any other code.
    static long mainMaterialNumber(const QString& code);

    QString msMixMateCode;  // mix category of the last norm offered mixes
    long miMixMateRow = 0;  // mix number of the last alternative listed

    // ---- ready-mix marks on the sheet of the current tab (see ReadyMix.h) ----
    void Makeconcret(int SendSetupKind, int SendType);
    void MakeSPSJ(int SendSetupKind, int SendType);
    bool CheckSpecialDE(int SendIndex, int SendRow);

    // What the last Enter or commit ended with.
    EntryOutcome lastOutcome() const { return m_lastOutcome; }
    // How many Enters or commits have ended so far.
    int outcomes() const { return m_outcomes; }

private:
    EntryOutcome enterCode();
    // Where a typed code goes: into the current row, into a row made under the bill the cursor
    // is on, into a row made above the sheet's closing subtotal and total (a bill typed below
    // them), or nowhere (the user kept a bill or norm with rows under it).
    enum class RowPlace { Here, UnderBill, AboveClosingRows, Kept };
    RowPlace placeTypedRow(CodeKind kind);
    EntryOutcome enterKind(const QString& typed, double N);
    void priceFilledQuantity(int row);
    EntryOutcome enterBill(const QString& typed);
    EntryOutcome enterNorm(db::Connection& conn, double N);
    EntryOutcome enterMainMaterial();
    EntryOutcome commit();
    void leaveToQuantity(int row);
    void renumber();
    void selectAllCode();
    void openConversion(const QString& prefix);
    void showVariantListNumber();
    void copyListNumberToBox();
    void copyAllMixNumberToBox();
    void moveAllMixRow(int step);
    long mixOfSelector(db::Connection& conn, qint64 normId, long selector, bool fallBackToMaterial);
    double quantityForNorm(int row);
    db::Connection& currentSystem();

    EntryCore& m_core;
    CodeEditorState m_state;
    std::unique_ptr<grid::GridModel> m_vsfHS;
    std::unique_ptr<grid::GridModel> m_vsfAllMixMate;
    std::unique_ptr<grid::GridModel> m_vsfZC;
    EntryOutcome m_lastOutcome = EntryOutcome::Unchanged;
    int m_outcomes = 0;
    // The mix last picked from the list of all mixes: the box text the pick wrote and the
    // material's ID. A commit of that very text takes that material.
    struct PickedMix {
        QString text;
        qint64 materialId = 0;
    };
    std::optional<PickedMix> m_pickedMix;
};

}  // namespace editor
