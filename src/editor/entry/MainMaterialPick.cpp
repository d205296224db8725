// The main-material pick list vsfZC beside the code editor: the main materials whose system
// codes lie near the one in the row, picked with the mouse or the arrow keys and Enter.
#include "editor/entry/CodeEntry.h"
#include "editor/entry/CodeEntryShared.h"
#include "editor/sheets/EntryCells.h"
#include "editor/entry/EntryCore.h"
#include "editor/entry/TypedCode.h"
#include "foundation/CheckedNumber.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"

#include <cmath>

namespace editor {
namespace {

using namespace codeentry;

constexpr int kNearby = 100;     // system codes listed either side of the row's
constexpr int kTextWidth = 3700;  // twips of the shown column
const QString kMainMaterialPrefix = QStringLiteral("主材-");

}  // namespace

// Reads back the number behind a main-material or explanation code. The two-character words are
// cut with mid(3) because a separator follows them, so "主材-1203" gives 1203, as does "*1203". A
// code without one of these prefixes gives 0, the same result as a tail that yields no number.
long CodeEntry::mainMaterialNumber(const QString& code)
{
    QString tail;
    if (code.startsWith(QLatin1Char('*')))
        tail = code.mid(1);
    else if (code.startsWith(QStringLiteral("说明")) || code.startsWith(QStringLiteral("主材")))
        tail = code.mid(3);
    else
        return 0;
    return checked::toIntegerOr<long>(std::round(codeValue(tail)), 0);
}

void CodeEntry::ShowZCWarning(long SendZCCode)
{
    // Position 0 means no system has been chosen yet. The main system is put in before the
    // connection is fetched, and it stays chosen afterwards.
    if (m_core.code.mlCurSystemXH == 0)
        m_core.code.mlCurSystemXH = m_core.mlMainSystemXH;
    db::Connection& conn = currentSystem();
    // Number 1203 lists 1103 to 1303, while 40 lists 1 to 140, since the lower bound stops at 1.
    // The upper bound is widened before the addition so that a large number cannot overflow a
    // 32-bit long.
    const qlonglong low = SendZCCode <= kNearby ? 1 : SendZCCode - kNearby;
    const qlonglong high = static_cast<qlonglong>(SendZCCode) + kNearby;
    db::Recordset rs = conn.query(QStringLiteral("SELECT ID, SysCode, Name FROM D_ZC WHERE SysCode>=? AND SysCode<=?"),
                                  {low, high});
    grid::GridModel& list = vsfZC();
    // Rows of the previous lookup go; row 0 stays as the heading that the click and key handlers
    // refuse to pick.
    list.setRows(1);
    // Only column 1 is visible. Column 0 keeps the bare system code, which pickedCode reads, so it
    // must stay filled although its width is 0.
    for (int col = 0; col < list.cols(); ++col)
        list.setColWidth(col, 0);
    list.setColWidth(1, kTextWidth);
    int match = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const qlonglong id = rs.integer(QStringLiteral("ID"));
        const QString sysCode = rs.isNull(QStringLiteral("SysCode")) ? QString() : rs.text(QStringLiteral("SysCode"));
        const QString name = rs.isNull(QStringLiteral("Name")) ? QString() : rs.text(QStringLiteral("Name"));
        const int r = list.rows();
        list.setRows(r + 1);
        list.setText(r, 0, sysCode);
        list.setText(r, 1, sysCode + QLatin1Char(' ') + name);
        list.setText(r, 2, QString::number(id));
        list.setRowData(r, id);
        if (checked::toIntegerOr<long>(std::round(codeValue(sysCode)), 0) == SendZCCode)
            match = r;
    }
    // Without an exact match the heading row becomes current, so the first Down arrow leads to row
    // 1. An empty result leaves the remembered top row as it was.
    if (list.rows() > 1) {
        m_state.mainMaterialTopRow = match;
        list.setCurrentCell(match, 1);
    }
}

void CodeEntry::ShowZCLst()
{
    m_state.codeNarrowed = true;
    m_state.mainMaterialListShown = true;
    m_state.focus = CodeEditorState::Focus::MainMaterialList;
}

namespace {

QString pickedCode(const grid::GridModel& list, int row)
{
    // The prefix is three characters long, which lets mainMaterialNumber read the number back from
    // the text.
    return kMainMaterialPrefix + QString::number(checked::toIntegerOr<long>(std::round(cells::number(list, row, 0)), 0));
}

}  // namespace

void CodeEntry::vsfZC_Click()
{
    grid::GridModel& list = vsfZC();
    if (list.row() < 1 || list.row() >= list.rows())
        return;
    m_state.text = pickedCode(list, list.row());
    m_state.selStart = static_cast<int>(m_state.text.size());
    m_state.selLength = 0;
}

void CodeEntry::vsfZC_KeyDown(int& KeyCode)
{
    grid::GridModel& list = vsfZC();
    const int r = list.row();
    switch (KeyCode) {
    case kKeyDown:
        // The list moves its selection itself; the box shows where it goes.
        if (r >= 0 && r < list.rows() - 1) {
            m_state.text = pickedCode(list, r + 1);
            m_state.selStart = static_cast<int>(m_state.text.size());
            m_state.selLength = 0;
        }
        break;
    case kKeyUp:
        // Row 1 is the first material, so Up from there leaves the box unchanged instead of
        // showing the heading.
        if (r > 1) {
            m_state.text = pickedCode(list, r - 1);
            m_state.selStart = static_cast<int>(m_state.text.size());
            m_state.selLength = 0;
        }
        break;
    case kKeyEnter: {
        // The caller sees the key as used up, which is why the code editor below is given an Enter
        // of its own.
        KeyCode = 0;
        if (r >= 1 && r < list.rows()) {
            m_state.text = pickedCode(list, r);
            m_state.selStart = static_cast<int>(m_state.text.size());
            m_state.selLength = 0;
        }
        m_state.focus = CodeEditorState::Focus::Code;
        int enter = kKeyEnter;
        txtCode_KeyDown(enter, 0);
        m_state.mainMaterialListShown = false;
        // The editor's Enter handling may already have moved the focus. Only a focus still on the
        // list being hidden is redirected, to the code box while that is shown and otherwise to
        // the grid.
        if (m_state.focus == CodeEditorState::Focus::MainMaterialList)
            m_state.focus = m_state.shown ? CodeEditorState::Focus::Code : CodeEditorState::Focus::Grid;
        break;
    }
    default: break;
    }
}

void CodeEntry::vsfZC_LostFocus()
{
    m_state.mainMaterialListShown = false;
    if (m_state.focus == CodeEditorState::Focus::MainMaterialList)
        m_state.focus = m_state.shown ? CodeEditorState::Focus::Code : CodeEditorState::Focus::Grid;
}

}  // namespace editor
