/*
 * Offers one list row for each entry of editor::kRebarNorms, takes a tonnage typed beside it and
 * turns the list into norm rows of the sub-item sheet. The constructor fills the model before it
 * puts the widget over it. OK then works in three steps: the typed lines are checked, planned
 * against the sheet's current row and inserted through the editor. A refusal at the check or at
 * the insertion leaves the dialog open with the typed values still in the list.
 */
#include "editor/dialogs/frmEdit_GJTZ.h"

#include "editor/dialogs/RebarAdjustment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Columns of this dialog's own list, not of the sheet; they must follow the order of the captions
// in the constructor, since cmdSure_Click reads the cells back by them.
constexpr int kColCode = 1;
constexpr int kColTonnage = 3;

}  // namespace

frmEdit_GJTZ::frmEdit_GJTZ(editor::BulkItemsEditor* editorWindow, QWidget* parent)
    : QDialog(parent), m_editor(editorWindow ? editorWindow : editor::ActiveBulkItemsEditor())
{
    setObjectName(QStringLiteral("frmEdit_GJTZ"));
    setWindowTitle(QStringLiteral("钢筋调整"));
    // Row 0 is the header, so entry r - 1 of the table stands in row r: nine norms need ten rows.
    const int count = static_cast<int>(std::size(editor::kRebarNorms));
    list.setCols(4);
    list.setRows(count + 1);
    list.setFixedRows(1);
    list.setFixedCols(0);
    static const char* const captions[] = {"序号", "定额号", "定额名称", "实际用量(t)"};
    static const int widths[] = {0, 900, 2500, 1200};
    for (int c = 0; c < 4; ++c) {
        list.setText(0, c, QString::fromUtf8(captions[c]));
        list.setColWidth(c, widths[c]);
        list.setColHidden(c, widths[c] == 0);
        list.setFixedAlignment(c, grid::Alignment::CenterCenter);
    }
    list.setColAlignment(0, grid::Alignment::RightCenter);
    for (int r = 1; r <= count; ++r) {
        list.setText(r, 1, QString::fromUtf8(editor::kRebarNorms[r - 1].code));
        list.setText(r, 2, QString::fromUtf8(editor::kRebarNorms[r - 1].name));
    }
    list.setEditable(true);
    list.setCurrentCell(1, kColTonnage);
    vsfGJ = new grid::GridWidget(&list, this);
    vsfGJ->setObjectName(QStringLiteral("vsfGJ"));
    // Only the tonnages are typed: the codes and names stay the norms OK puts in.
    connect(vsfGJ, &grid::GridWidget::beforeEdit, this, [](grid::EditEvent* event) {
        if (event->col != kColTonnage)
            event->cancel = true;
    });
    // Moves down to the next tonnage after each entry; with ten rows an edit in row 8 goes on to
    // row 9, and one in row 9 stays there.
    connect(vsfGJ, &grid::GridWidget::afterEdit, this, [this](int row, int col) {
        if (col == kColTonnage && row < list.rows() - 1)
            list.setCurrentCell(row + 1, kColTonnage);
    });

    cmdSure = new QPushButton(QStringLiteral("确定(&Y)"), this);
    cmdCancel = new QPushButton(QStringLiteral("取消(&N)"), this);
    connect(cmdSure, &QPushButton::clicked, this, &frmEdit_GJTZ::cmdSure_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSure);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(vsfGJ, 1);
    layout->addLayout(buttons);
    resize(420, 330);
}

void frmEdit_GJTZ::cmdSure_Click()
{
    if (!m_editor) {
        accept();
        return;
    }
    std::vector<editor::RebarLine> lines;
    for (int r = 1; r < list.rows(); ++r)
        lines.push_back({list.text(r, kColCode), list.text(r, kColTonnage)});
    // A tonnage out of range is told and the dialog stays open for a correction.
    if (const QString refused = editor::RefusedRebarLines(lines); !refused.isEmpty()) {
        ui::Warning(refused);
        return;
    }
    // Read at the click, so the rows are planned for where the sheet's cursor stands now, not
    // where it stood when the dialog was built.
    const int current = m_editor->pages().vsfEdit(EditorGrid::SubItems).row();
    const std::vector<editor::NormRowInsertion> rows = editor::PlanRebarRows(lines, current);
    // An empty plan is no failure: the insertion is skipped and the dialog closes.
    if (!rows.empty() && !m_editor->insertNormRows(EditorGrid::SubItems, rows)) {
        // Nothing went in; the dialog stays open for another try.
        ui::Warning(QStringLiteral("钢筋调整定额未能插入，编制表未作改动。"));
        return;
    }
    accept();
}
