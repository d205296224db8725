#pragma once
#include <QList>
#include <QObject>
#include <QPointer>

class UnitWorkPages;
struct PrjWindowInfo;

namespace editor {

// What a dialog of an area may ask of the editor window of its unit work, whatever the area: the
// pages and the slot record (its changed mark among them). The window implements it; an area
// declares what more its dialogs need in an interface of its own floor that derives from this one.
// The window may hand an area's interface to an object of its own that serves it in its place
// (areaEditors); a dialog finds its area's interface with AreaEditor.
class UnitWorkEditor {
public:
    virtual bool isLoaded() const = 0;
    virtual UnitWorkPages& pages() = 0;
    virtual PrjWindowInfo& slotRecord() = 0;
    // The objects that serve areas' interfaces for this editor; none unless it hands some out.
    virtual QList<UnitWorkEditor*> areaEditors() { return {}; }

protected:
    ~UnitWorkEditor() = default;
};

// The editor of a slot once its unit work is loaded; nullptr for a slot out of range, without a
// window, or whose window is still empty. An area's dialog casts it to its area's interface.
UnitWorkEditor* LoadedEditorOfSlot(int slot);

// An area's interface of an editor: the editor itself when it implements it, else the first of its
// area editors that does; nullptr when none does or there is no editor.
template <class Area>
Area* AreaEditor(UnitWorkEditor* editor)
{
    if (!editor)
        return nullptr;
    if (auto* area = dynamic_cast<Area*>(editor))
        return area;
    for (UnitWorkEditor* served : editor->areaEditors())
        if (auto* area = dynamic_cast<Area*>(served))
            return area;
    return nullptr;
}

// A dialog's hold on its editor, as a QPointer holds a window: empty once the editor's window is
// destroyed. The editor is a window (a QObject); anything else is held as empty.
template <class Editor>
class EditorPointer {
public:
    EditorPointer() = default;
    EditorPointer(Editor* editor) : m_editor(editor), m_window(dynamic_cast<QObject*>(editor)) {}

    Editor* get() const { return m_window ? m_editor : nullptr; }
    Editor* operator->() const { return get(); }
    operator Editor*() const { return get(); }

private:
    Editor* m_editor = nullptr;
    QPointer<QObject> m_window;
};

}  // namespace editor
