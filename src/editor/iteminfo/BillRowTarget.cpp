#include "editor/iteminfo/BillRowTarget.h"

#include "editor/iteminfo/ItemPaneEditor.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridWidget.h"
#include "storage/PrjWindowInfo.h"

#include <QList>
#include <QMetaObject>
#include <QObject>

namespace iteminfo {

namespace S = SheetColumns;

namespace {

// The room left beside the longest name when the name column is fitted (twips).
constexpr int kFittedNameExtra = 100;

// Takes the editor's undo snapshot through its procedure SaveUndoInfo, called by name as the
// editor's other windows do; an editor without it is written without one.
void saveEditorUndo(QObject* editorWindow)
{
    if (!editorWindow || editorWindow->metaObject()->indexOfMethod("procedureParts()") < 0)
        return;
    QList<QObject*> parts;
    if (!QMetaObject::invokeMethod(editorWindow, "procedureParts", Qt::DirectConnection,
                                   Q_RETURN_ARG(QList<QObject*>, parts)))
        return;
    for (QObject* part : parts) {
        if (part && part->metaObject()->indexOfMethod("SaveUndoInfo()") >= 0) {
            QMetaObject::invokeMethod(part, "SaveUndoInfo", Qt::DirectConnection);
            return;
        }
    }
}

}  // namespace

bool IsBillSheetRow(const grid::GridModel& sheet, int row)
{
    return modFuction::LeadingNumber(sheet.text(row, S::RowKind)) == static_cast<double>(SheetRowKind::BillItem);
}

grid::GridModel* CurrentBillSheet(ItemPaneEditor* editor)
{
    if (!editor || !editor->isLoaded())
        return nullptr;
    const int tab = editor->Tab();
    if (tab != 1 && tab != 2)
        return nullptr;
    return &editor->pages().vsfEdit(tab + 1);
}

grid::GridWidget* CurrentBillView(ItemPaneEditor* editor)
{
    if (!CurrentBillSheet(editor))
        return nullptr;
    return editor->gridView(editor->Tab() + 1);
}

void ShowBillRow(ItemPaneEditor& editor, grid::GridModel& sheet, int row)
{
    sheet.setCurrentCell(row, sheet.col());
    if (grid::GridWidget* view = CurrentBillView(&editor); view && view->grid() == &sheet)
        view->setTopRow(row);
}

namespace {

// The same, by the outline's definition: a row of the same level whose enclosing node is the
// row's. Each parent is found by walking up the sheet: the way for rows that are not nodes.
int siblingByParents(const grid::GridModel& sheet, int row, bool next)
{
    const int level = sheet.outlineLevel(row);
    const int parent = sheet.outlineParent(row);
    const int step = next ? 1 : -1;
    for (int r = row + step; r >= S::FirstDataRow && r < sheet.rows(); r += step) {
        if (sheet.outlineLevel(r) == level && sheet.outlineParent(r) == parent)
            return r;
        if (r == parent)
            return -1;  // left the parent's group
    }
    return -1;
}

}  // namespace

int SiblingBillRow(const grid::GridModel& sheet, int row, bool next)
{
    if (!sheet.isNode(row))
        return siblingByParents(sheet, row, next);
    // A node's parent is the nearest node above it of a lower level, so the nodes of its level
    // under the same parent are those reached before a node of a lower level: the walk stops
    // there and never goes up to the top of the sheet (stepping through every bill of a large
    // sheet costs the rows stepped over, not the rows above each).
    const int level = sheet.outlineLevel(row);
    if (next) {
        // Below a node, a row that is not a node has a node of its own between it and the parent.
        for (int r = row + 1; r < sheet.rows(); ++r) {
            if (!sheet.isNode(r))
                continue;
            const int l = sheet.outlineLevel(r);
            if (l == level)
                return r;
            if (l < level)
                return -1;  // left the parent's group
        }
        return -1;
    }
    for (int r = row - 1; r >= S::FirstDataRow; --r) {
        if (sheet.isNode(r)) {
            const int l = sheet.outlineLevel(r);
            if (l == level)
                return r;
            if (l < level)
                return -1;  // the parent
            continue;
        }
        if (sheet.outlineLevel(r) != level)
            continue;
        // A row that is not a node shares the parent when the nearest node above it is that
        // parent (a lower level, no node of a lower level lying between it and the row) or when
        // no node stands above it at all.
        int above = r - 1;
        while (above >= 0 && !sheet.isNode(above))
            --above;
        if (above < 0 || sheet.outlineLevel(above) < level)
            return r;
    }
    return -1;
}

SheetRowTarget::SheetRowTarget(ItemPaneEditor& editor, grid::GridModel& sheet, int row)
    : m_editor(editor), m_sheet(sheet), m_row(row)
{
}

bool SheetRowTarget::hasRow() const
{
    return m_row >= S::FirstDataRow && m_row < m_sheet.rows();
}

QString SheetRowTarget::nameCell() const
{
    return m_sheet.text(m_row, S::Name);
}

void SheetRowTarget::writeNameAndText(const QString& name, const QString& tzText)
{
    if (m_sheet.text(m_row, S::Name) == name && m_sheet.text(m_row, S::Features) == tzText)
        return;
    saveEditorUndo(dynamic_cast<QObject*>(&m_editor));
    m_sheet.setText(m_row, S::Name, name);
    m_sheet.setText(m_row, S::Features, tzText);
    m_editor.slotRecord().NeedSave = -1;
}

void SheetRowTarget::fitNameColumn()
{
    if (grid::GridWidget* view = CurrentBillView(&m_editor); view && view->grid() == &m_sheet)
        view->fitColumnWidth(S::Name, kFittedNameExtra);
}

}  // namespace iteminfo
