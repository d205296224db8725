#pragma once
#include <QString>
#include <QWidget>

#include "platform/grid/GridModel.h"

class QTextEdit;
namespace grid {
class GridWidget;
}
namespace ui {
class CommandBars;
}

namespace iteminfo {

class ItemPaneEditor;

// The item pane's bill panel (pic1): the characteristics grid of the editor's current bill row
// with its toolbar, and beside it the library item's calculation rule. Every cell edit writes the
// list back into the row's name and column 48 (descriptions only until 提取特征及其描述 is
// picked) and learns the description typed into the library of the unit work's edition.
class BillPanel : public QWidget {
    Q_OBJECT

public:
    explicit BillPanel(QWidget* parent = nullptr);
    ~BillPanel() override;

    // The editor whose current row the panel shows (nullptr: none) and the unit work's BillSpec.
    void bind(ItemPaneEditor* editor) { m_editor = editor; }
    void setQDType(long type) { m_qdType = type; }

    // Fills the grid for the editor's current bill row; on tabs other than 1 and 2, and on rows
    // that are not bill rows, nothing is done.
    void LoadTZ();
    // Shows the rule of the library item the last fill took.
    void FillRule();
    void onToolClick(const QString& key);

    grid::GridModel& vsfTZ() { return m_tz; }
    grid::GridWidget* view() const { return m_view; }
    QTextEdit* rtRule() const { return m_rule; }
    ui::CommandBars* bars() const { return m_bars; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    grid::GridModel* editorSheet(int& row) const;
    void writeBack();
    void stepBill(bool next);

    ItemPaneEditor* m_editor = nullptr;
    long m_qdType = 0;
    long m_recordId = 0;  // the record ID the last fill took
    grid::GridModel m_tz;
    grid::GridWidget* m_view = nullptr;
    QTextEdit* m_rule = nullptr;
    ui::CommandBars* m_bars = nullptr;
    QWidget* m_toolbar = nullptr;
};

}  // namespace iteminfo
