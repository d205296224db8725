// The code box of the in-cell code editor: placing and hiding it, moving it between rows, its
// keys other than Enter, and the "=" copy commands.
#include "editor/entry/CodeEntry.h"
#include "editor/entry/CodeEntryShared.h"

#include "editor/sheets/EntryCells.h"
#include "editor/entry/EntryCore.h"
#include "editor/entry/ReadyMix.h"
#include "editor/entry/TypedCode.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <cmath>

namespace editor {
namespace {

using namespace codeentry;

namespace C = SheetColumns;

constexpr int kListColumns = 3;  // number, text shown, material or variant ID
constexpr int kBillCodeLength = 9;
constexpr int kFitNameColumn = C::Name;

std::unique_ptr<grid::GridModel> makeList()
{
    // A separate one-row grid is built per call, and that single row is fixed, so a new list has
    // no data rows until something fills it.
    auto list = std::make_unique<grid::GridModel>();
    list->setCols(kListColumns);
    list->setRows(1);
    list->setFixedRows(1);
    list->setFixedCols(0);
    list->setEditable(false);
    InitVsf(*list);
    return list;
}

bool isSheetIndex(int index)
{
    // The sheet methods below ask this before they fetch a grid by index; with another index they
    // return without touching the pages.
    return index == EditorGrid::SubItems || index == EditorGrid::Measures;
}

}  // namespace

int pickListTop(int editorTop, int editorHeight, int listHeight, int sheetHeight, int gap)
{
    // The list goes below the editor when it fits exactly or with room to spare, else above it,
    // and only there is the gap kept. With top 300, height 20, list 100 and gap 5, a sheet height
    // of 420 gives 320, and 419 gives 195.
    if (sheetHeight >= editorTop + editorHeight + listHeight)
        return editorTop + editorHeight;
    return editorTop - listHeight - gap;
}

CodeEntry::CodeEntry(EntryCore& core)
    : m_core(core), m_vsfHS(makeList()), m_vsfAllMixMate(makeList()), m_vsfZC(makeList())
{
}

CodeEntry::~CodeEntry() = default;

int CodeEntry::gridIndex() const
{
    return m_core.gridIndex();
}

grid::GridModel& CodeEntry::sheet()
{
    return m_core.currentGrid();
}

// ---- placing, hiding, moving --------------------------------------------------------------------

void CodeEntry::EditCode(int SendIndex)
{
    // The box is only described in m_state: the current cell's place, text and colour are copied
    // there and the sheet itself is not changed.
    if (!isSheetIndex(SendIndex))
        return;
    try {
        grid::GridModel& g = m_core.pages().vsfEdit(SendIndex);
        const int r = g.row();
        const int c = g.col();
        // Checked before m_state is touched, so without a usable current cell the box stays as it
        // was.
        if (r < C::FirstDataRow || r >= g.rows() || c < 0 || c >= g.cols())
            return;
        const QColor own = g.cellBackColor(r, c);
        // An invalid colour and pure black both count as no colour of the cell's own, and the box
        // is then white.
        m_state.backColor = own.isValid() && own != QColor(0, 0, 0) ? own : QColor(255, 255, 255);
        m_state.gridIndex = SendIndex;
        m_state.row = r;
        m_state.col = c;
        m_state.text = g.text(r, c);
        // The whole text starts selected. This matters to txtCode_KeyPress: while a selection
        // stands, "+" and "-" are row commands and not characters.
        m_state.selStart = 0;
        m_state.selLength = static_cast<int>(m_state.text.size());
        m_state.shown = true;
        m_state.codeNarrowed = false;
        m_state.conversionShown = false;
        m_state.variantListShown = false;
        m_state.allMixListShown = false;
        // A mix picked for the cell edited before must not carry over to this one.
        m_pickedMix.reset();
    } catch (const std::exception&) {
        // Placing the editor never reports.
    }
}

void CodeEntry::HideColForEdit()
{
    // Only the flags, the picked mix and the focus are reset. The text, row and column stay in
    // m_state, and nothing is written to the cell.
    m_state.shown = false;
    m_state.codeNarrowed = false;
    m_state.conversionShown = false;
    m_state.variantListShown = false;
    m_state.allMixListShown = false;
    m_state.mainMaterialListShown = false;
    m_pickedMix.reset();
    // A hidden box cannot keep the keyboard: it goes back to the sheet.
    m_state.focus = CodeEditorState::Focus::Grid;
}

void CodeEntry::MoveRowText(int SendRow, const QString& SendKind)
{
    grid::GridModel& g = sheet();
    const int col = std::max(g.col(), 0);
    if (SendKind == QLatin1String("DOWN")) {
        // Only a move down from the very last row adds one: with 10 rows and SendRow 9, row 10 is
        // appended and the loop below then lands on it. If SendRow is 7 and rows 8 and 9 are
        // hidden, nothing is added and the current cell stays.
        if (SendRow == g.rows() - 1) {
            g.insertRows(g.rows());
            const int added = g.rows() - 1;
            // The appended row has to be given its outline place explicitly; it joins at the
            // pages' base level.
            g.setNode(added, true);
            g.setOutlineLevel(added, m_core.pages().miBaseLevel);
        }
        for (int r = SendRow + 1; r < g.rows(); ++r) {
            if (!g.isRowHidden(r)) {
                g.setCurrentCell(r, col);
                return;
            }
        }
    } else if (SendKind == QLatin1String("UP") && SendRow > C::FirstDataRow) {
        // The search ends at the first data row, so the header never becomes current; when every
        // row above is hidden, the current cell stays.
        for (int r = SendRow - 1; r >= C::FirstDataRow; --r) {
            if (!g.isRowHidden(r)) {
                g.setCurrentCell(r, col);
                return;
            }
        }
    }
}

// ---- keys ------------------------------------------------------------------------------------------

void CodeEntry::txtCode_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // Enter is handled outside the try block, so an exception that leaves Enter() reaches the
    // caller instead of the message below. A key used up here is set to 0; other keys keep their
    // value.
    if (KeyCode == kKeyEnter) {
        KeyCode = 0;
        Enter();
        return;
    }
    try {
        grid::GridModel& g = sheet();
        switch (KeyCode) {
        case kKeyEscape:
            // The box goes and the cell keeps what it held: nothing typed stays on screen.
            HideColForEdit();
            m_state.focus = CodeEditorState::Focus::Grid;
            KeyCode = 0;
            break;
        case kKeyUp:
        case kKeyDown:
            // The row moves first because EditCode places the box on whatever cell is current; the
            // other way round it would reopen on the old row. EditCode then replaces m_state.text
            // with the new cell's text.
            MoveRowText(g.row(), KeyCode == kKeyUp ? QStringLiteral("UP") : QStringLiteral("DOWN"));
            EditCode(gridIndex());
            m_state.focus = CodeEditorState::Focus::Code;
            KeyCode = 0;
            break;
        case kKeyRight: {
            // With "ABC" a caret at 0 to 2 stays in the box, and only at 3 does the key go on. An
            // empty box is left at once.
            if (m_state.selStart < m_state.text.size())
                break;  // inside the text the caret moves as usual
            const int r = g.row();
            const double kind = cells::number(g, r, C::RowKind);
            if (kind == static_cast<int>(SheetRowKind::MainMaterial) || kind == static_cast<int>(SheetRowKind::Explanation)) {
                // On these two kinds of row the key never leaves the cell: it opens the list when
                // the code yields a positive number, and otherwise passes on unchanged.
                const long number = mainMaterialNumber(g.text(r, C::Code));
                if (number > 0) {
                    ShowZCWarning(number);
                    ShowZCLst();
                    KeyCode = 0;
                }
                break;
            }
            HideColForEdit();
            m_state.focus = CodeEditorState::Focus::Grid;
            // In the last column the box still closes, but the current cell stays.
            if (g.col() + 1 < g.cols())
                g.setCurrentCell(r, g.col() + 1);
            KeyCode = 0;
            break;
        }
        default: break;
        }
    } catch (const std::exception&) {
        ui::MsgBox(QStringLiteral("录入有误!"), ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
    }
}

void CodeEntry::txtCode_KeyPress(QChar& KeyAscii)
{
    grid::GridModel& g = sheet();
    if (g.row() < C::FirstDataRow)
        return;
    // In a box with text and no selection, "+" and "-" belong to the code and are typed as usual.
    const bool emptyOrSelected = m_state.text.isEmpty() || m_state.selLength > 0;
    switch (KeyAscii.unicode()) {
    case u'+':
        m_state.dotEnter = false;
        if (emptyOrSelected) {
            KeyAscii = QChar();
            m_core.hooks.RowAdd(g, gridIndex(), 0);
        }
        break;
    case u'-':
        m_state.dotEnter = false;
        if (emptyOrSelected) {
            KeyAscii = QChar();
            m_core.hooks.RowDelete(g, gridIndex());
        }
        break;
    case u'.':
        // A dot in the code column works as Enter, except after "*" or in a code beginning with
        // "CS" in either case, where it is typed. So "1-2" is entered by the dot, while "1-2*1"
        // can go on to "1-2*1.5".
        if (g.col() == C::Code && !m_state.text.contains(u'*')
            && !m_state.text.startsWith(QStringLiteral("CS"), Qt::CaseInsensitive)) {
            // Set before the call so that Enter() already finds the mark; the other keys handled
            // here clear it again.
            m_state.dotEnter = true;
            KeyAscii = QChar();
            Enter();
        }
        break;
    case u'/':
        m_state.dotEnter = false;
        // A slash is accepted only with the caret at 0 or 1; from position 2 on it is swallowed.
        if (m_state.selStart >= 2)
            KeyAscii = QChar();
        break;
    case u'b':
        m_state.dotEnter = false;
        KeyAscii = QChar(u'B');
        break;
    default: m_state.dotEnter = false; break;
    }
}

// ---- the "=" commands ------------------------------------------------------------------------------

void CodeEntry::CopyRowFromAbove(const QString& SendText, int SendIndex)
{
    Q_UNUSED(SendText);
    if (!isSheetIndex(SendIndex))
        return;
    try {
        grid::GridModel& g = m_core.pages().vsfEdit(SendIndex);
        const int r = g.row();
        if (r < C::FirstDataRow || r >= g.rows())
            return;
        const bool normMode = m_core.pages().isNormMode();
        int source = -1;
        if (r == C::FirstDataRow) {
            // Nothing above the first row.
        } else if (normMode) {
            // Norm mode copies the row directly above, whatever its level.
            source = r - 1;
        } else {
            // Bill mode passes over the rows beneath a bill item: from row 12, with rows 10 and 11
            // at level 1 and row 9 at level 0, the source is row 9.
            for (int s = r - 1; s >= C::FirstDataRow; --s)
                if (cells::number(g, s, C::Level) == 0) {
                    source = s;
                    break;
                }
        }
        if (source >= C::FirstDataRow) {
            for (int c = 0; c < g.cols(); ++c)
                g.setText(r, c, g.text(source, c));
            // Copying the texts does not carry the outline, so node state and level are taken over
            // separately.
            g.setNode(r, g.isNode(source));
            g.setOutlineLevel(r, g.outlineLevel(source));
            QString code = g.text(r, C::Code);
            if (!normMode) {
                g.setBold(grid::CellRange(r, 0, r, g.cols() - 1), true);
                // More than 8 characters guarantees that the left part has its full nine.
                // "010101001001" is cut to "010101001" and gets the ending GetBillOrder returns; a
                // shorter code is copied as it is. Row r already holds the copied code when
                // GetBillOrder is called.
                if (code.size() > 8) {
                    const QString nine = code.left(kBillCodeLength);
                    code = nine + m_core.GetBillOrder(nine);
                    g.setText(r, C::Code, code);
                }
            }
            // The box takes the final code too, caret at the end, so that it agrees with the cell.
            m_state.text = code;
            m_state.selStart = static_cast<int>(code.size());
            m_state.selLength = 0;
            cells::widenToFit(g, kFitNameColumn, g.text(r, C::Name));
        }
        // Runs even when no source row was found.
        m_core.hooks.RefreshXH();
    } catch (const std::exception&) {
        // The copy ends silently, keeping what it had done.
    }
}

void CodeEntry::CopyNameFromRow(const QString& SendText, int SendIndex)
{
    if (!isSheetIndex(SendIndex))
        return;
    try {
        grid::GridModel& g = m_core.pages().vsfEdit(SendIndex);
        const int r = g.row();
        if (r < C::FirstDataRow || r >= g.rows())
            return;
        const int last = g.rows() - 1;
        const auto numbered = [&](long n) {
            // When several rows carry the same number, the topmost wins.
            for (int s = C::FirstDataRow; s < g.rows(); ++s)
                if (cells::number(g, s, C::Sequence) == n)
                    return s;
            return -1;
        };
        int source = -1;
        // The first character is dropped unchecked: "=" alone means the outline parent's name,
        // "=3" the row numbered 3, and "=3.2" the row two below that one.
        const QString rest = SendText.mid(1);
        if (rest.isEmpty()) {
            const int parent = g.outlineParent(r);
            if (parent > 0 && parent < r)
                source = parent;
        } else if (!rest.contains(u'.')) {
            // A number that cannot be converted becomes 0 and fails the test below, so nothing is
            // copied.
            const long n = checked::toIntegerOr<long>(std::round(codeValue(rest)), 0);
            if (n > 0 && n < last)
                source = numbered(n);
        } else {
            const qsizetype point = rest.indexOf(u'.');
            const long n = checked::toIntegerOr<long>(std::round(codeValue(rest.left(point))), 0);
            const long m = checked::toIntegerOr<long>(std::round(codeValue(rest.mid(point + 1))), 0);
            if (n > 0 && n < last) {
                const int first = numbered(n);
                // The offset counts grid rows, not sequence numbers: if number 3 stands in row 8,
                // "=3.2" reads row 10. The sheet's last row is not accepted as a source here.
                if (first >= 0 && first + m < last)
                    source = static_cast<int>(first + m);
            }
        }
        // Also stops a source above the data rows, which a parent in the header or a negative
        // offset could give.
        if (source >= C::FirstDataRow)
            g.setText(r, C::Name, g.text(source, C::Name));
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning);
    }
}

// ---- ready-mix marks ----------------------------------------------------------------------------------

void CodeEntry::Makeconcret(int SendSetupKind, int SendType)
{
    const int index = m_core.currentGridIndex ? m_core.currentGridIndex() : EditorGrid::SubItems;
    // Outside the two sheets a null grid is passed on, so the function called still runs and must
    // accept it. Its editor:: prefix is needed because the member of the same name hides it.
    grid::GridModel* g = isSheetIndex(index) ? &m_core.pages().vsfEdit(index) : nullptr;
    editor::Makeconcret(g, m_core.pages().slot(), SendSetupKind, SendType, m_core.mlMainSystemID);
}

void CodeEntry::MakeSPSJ(int SendSetupKind, int SendType)
{
    const int index = m_core.currentGridIndex ? m_core.currentGridIndex() : EditorGrid::SubItems;
    grid::GridModel* g = isSheetIndex(index) ? &m_core.pages().vsfEdit(index) : nullptr;
    editor::MakeSPSJ(g, m_core.pages().slot(), SendSetupKind, SendType);
}

bool CodeEntry::CheckSpecialDE(int SendIndex, int SendRow)
{
    if (!isSheetIndex(SendIndex))
        return false;
    // The text judged is what the box holds, which may differ from the cell; SendRow is passed on
    // without a range check.
    return editor::CheckSpecialDE(m_core.pages().vsfEdit(SendIndex), SendRow, m_state.text, m_core.code.mlCurSystemID);
}

}  // namespace editor
