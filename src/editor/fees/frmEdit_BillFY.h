#pragma once
#include <QDialog>
#include <memory>

#include "editor/fees/BillFeeTemplateEditor.h"

namespace grid {
class GridWidget;
}
namespace ui {
class CommandBars;
}

// The template editor "费用设置": the five specialties of the unit work of the active editor
// window on the left, the template of the one chosen on the right, and its tool bar barFY. The
// work is fees::BillFeeTemplateEditor's; saving reprices the unit work in its editor window.
class frmEdit_BillFY : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit_BillFY(QWidget* parent = nullptr);
    ~frmEdit_BillFY() override;

    // The editor slot whose unit work is edited (read from the active editor window when the
    // window is made; tests set it before the load).
    void setSlot(int slot) { m_slot = slot; }
    int slot() const { return m_slot; }

    // Opens the specialty of the unit work (done by the first showing when not called before).
    void Form_Load();

    fees::BillFeeTemplateEditor* model() const { return m_model.get(); }
    ui::CommandBars* barFY() const { return m_bars; }
    grid::GridWidget* vsfFY() const { return m_grid; }
    grid::GridWidget* vsfTV() const { return m_list; }
    grid::GridModel& specialtyList() { return m_specialties; }

    // The tool commands by key; SetupFY shows the fee-class dialog.
    void ToolClick(const QString& key);
    void SetupFY();
    // The specialty list's current row moved.
    void specialtyRowChanged(int row);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void markSelectedRow();

    int m_slot = 0;
    bool m_loaded = false;
    std::unique_ptr<fees::BillFeeTemplateEditor> m_model;
    grid::GridModel m_specialties;
    ui::CommandBars* m_bars = nullptr;
    grid::GridWidget* m_list = nullptr;
    grid::GridWidget* m_grid = nullptr;
    QWidget* m_body = nullptr;
};

// What the fee dialogs read of the unit work of an editor slot, and what they call on its window.
namespace fees {

BillFeeEditorUnitWork BillFeeUnitWorkOfSlot(int slot);
// The services of the template editor on the editor window of a slot: its main database, its
// repricing of both sheets and the forgetting of its template cache.
BillFeeTemplateEditor::Services BillFeeServicesOfSlot(int slot);

}  // namespace fees
