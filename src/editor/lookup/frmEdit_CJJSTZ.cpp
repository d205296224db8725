/*
 * Keeps a table of price differences for one unit work and carries their sum into its other items.
 * The constructor connects the grids, builds the table from the saved materials page, restores the
 * kept entries and shows the provisional kind. A typed final price is first validated against the
 * risk range in txtD, then the row is recalculated and the current cell moves down. Closing
 * through done() saves the table first, and only after a successful save marks the unit work as
 * changed and writes the sum.
 */
#include "editor/lookup/frmEdit_CJJSTZ.h"

#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace C = lookup::CJTZColumns;

namespace {

// Uses the editor without testing it; callers must know that it is present and loaded.
QString workPage(lookup::SideTablesEditor* editor, const QString& name)
{
    return QDir(editor->slotRecord().WorkFolder).filePath(name);
}

// The place of the remarks column depends on the table, so it is asked for at each call rather
// than held as a constant.
bool editableColumn(const grid::GridModel& table, int col)
{
    return col == C::FinalPrice || col == C::remarks(table);
}

}  // namespace

frmEdit_CJJSTZ::frmEdit_CJJSTZ(lookup::SideTablesEditor* editorWindow, QWidget* parent)
    : QDialog(parent), m_editor(editorWindow ? editorWindow : lookup::ActiveSideTablesEditor())
{
    setObjectName(QStringLiteral("frmEdit_CJJSTZ"));
    setWindowTitle(QStringLiteral("材料暂估价/工料机费用调整表"));

    vsfLX = new grid::GridWidget(&vsfLXModel, this);
    vsfLX->setObjectName(QStringLiteral("vsfLX"));
    vsfCJTZ = new grid::GridWidget(&vsfCJTZModel, this);
    vsfCJTZ->setObjectName(QStringLiteral("vsfCJTZ"));
    // The range starts at 5 at every opening. Its text is read afresh whenever a final price is
    // checked or calculated.
    txtD = new QLineEdit(QStringLiteral("5"), this);
    txtD->setObjectName(QStringLiteral("txtD"));
    txtD->setMaximumWidth(80);
    auto* lblD = new QLabel(QStringLiteral("材料风险范围幅度(d%):"), this);
    lblNote = new QLabel(QStringLiteral("材料暂估价按确认单价与暂估单价之差调整；其他工料机的施工期价超出基准价±d%时，"
                                        "超出部分计入单价差额。关闭时合价差额之和计入其他项目的\"价格调整费用\"。"),
                         this);
    lblNote->setWordWrap(true);

    auto* fram = new QGroupBox(this);
    fram->setObjectName(QStringLiteral("fram"));
    auto* side = new QVBoxLayout(fram);
    side->addWidget(vsfLX, 1);
    side->addWidget(lblD);
    side->addWidget(txtD);
    side->addWidget(lblNote);
    fram->setFixedWidth(220);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(fram);
    layout->addWidget(vsfCJTZ, 1);
    resize(1200, 600);

    InitKindList();
    // The row number itself becomes the AdjustKind value, so the rows set in InitKindList and the
    // enumerators must keep the same order. The heading row 0 selects nothing.
    connect(vsfLX, &grid::GridWidget::rowColChange, this, [this](int row, int) {
        if (row == 1 || row == 2)
            ShowTZKind(static_cast<lookup::AdjustKind>(row));
    });
    connect(vsfCJTZ, &grid::GridWidget::beforeEdit, this, [this](grid::EditEvent* e) {
        if (!editableColumn(vsfCJTZModel, e->col))
            e->cancel = true;
    });
    // A final price out of range, or typed while the risk range is, is refused: the cell keeps its value.
    connect(vsfCJTZ, &grid::GridWidget::validateEdit, this, [this](grid::EditEvent* e) {
        if (e->cancel || e->col != C::FinalPrice)
            return;
        // The risk range is checked first because the price check below calculates with it. With
        // an unusable range no final price is accepted, whatever its value.
        QString refused = lookup::RefusedRiskRange(txtD->text());
        if (refused.isEmpty())
            refused = lookup::RefusedFinalPrice(vsfCJTZModel, e->row, e->text, lookup::RiskRange(txtD->text()));
        if (refused.isEmpty())
            return;
        ui::Warning(refused);
        e->cancel = true;
    });
    // Only a final price changes the calculated cells; an edited remark needs no further work.
    connect(vsfCJTZ, &grid::GridWidget::afterEdit, this, [this](int row, int col) {
        if (col == C::FinalPrice)
            afterPriceEdit(row);
    });

    loadTable();
    vsfLXModel.setCurrentCell(1, 1);
    // Called directly so that the first kind is applied without relying on the line above to
    // signal a change of row.
    ShowTZKind(lookup::AdjustKind::Provisional);
}

// Columns 0 and 2 have width 0, so only the captions in column 1 are seen. Rows 1 and 2 stand for
// the two kinds.
void frmEdit_CJJSTZ::InitKindList()
{
    vsfLXModel.setRows(3);
    vsfLXModel.setCols(3);
    vsfLXModel.setFixedRows(1);
    vsfLXModel.setFixedCols(0);
    vsfLXModel.setColWidth(0, 0);
    vsfLXModel.setColWidth(1, 2800);
    vsfLXModel.setColWidth(2, 0);
    vsfLXModel.setText(0, 1, QStringLiteral("显示类型"));
    vsfLXModel.setFixedAlignment(1, grid::Alignment::CenterCenter);
    vsfLXModel.setText(1, 1, QStringLiteral("材料暂估价调整表"));
    vsfLXModel.setText(2, 1, QStringLiteral("工料机费用调整(不含暂估)"));
    vsfLXModel.setEditable(false);
}

void frmEdit_CJJSTZ::loadTable()
{
    grid::GridModel page;
    if (m_editor && m_editor->isLoaded()) {
        const QString cj = workPage(m_editor, UnitWorkFiles::CJ);
        if (QFileInfo(cj).isFile()) {
            if (const grid::FileResult loaded = grid::GridFile::load(cj, page); !loaded) {
                ui::Warning(loaded.error);
                // Drops whatever a failed load may have left in the page, so the empty table below
                // is used instead of a partial one.
                page = grid::GridModel();
            }
        }
    }
    grid::GridModel::BatchUpdate batch(vsfCJTZModel);
    // More rows than this can only come from a page loaded above, so m_editor is known to be
    // present and loaded in this branch.
    if (page.rows() > C::FirstDataRow) {
        lookup::buildAdjustmentTable(vsfCJTZModel, page);
        // Kept entries go in after the build, because the rows come from the current materials
        // page. If the kept page cannot be read, a warning is shown and the freshly built table
        // stands.
        const QString saved = workPage(m_editor, lookup::kAdjustmentPageName);
        if (QFileInfo(saved).isFile()) {
            grid::GridModel kept;
            if (const grid::FileResult loaded = grid::GridFile::load(saved, kept); !loaded)
                ui::Warning(loaded.error);
            else
                lookup::RestoreCJTZ(vsfCJTZModel, kept);
        }
    } else {
        // No materials page: an empty table, and closing writes nothing.
        vsfCJTZModel = grid::GridModel();
        vsfCJTZModel.setRows(1);
        vsfCJTZModel.setCols(1);
    }
    vsfCJTZModel.setEditable(true);
    vsfCJTZModel.setFixedRows(1);
}

void frmEdit_CJJSTZ::ShowTZKind(lookup::AdjustKind kind)
{
    // Set before the test below, so shownKind() follows the selection even when the table is the
    // empty one with a single column, which has no columns to work on.
    m_kind = kind;
    if (vsfCJTZModel.cols() <= C::AmountDifference)
        return;
    grid::GridModel::BatchUpdate batch(vsfCJTZModel);
    lookup::ShowTZKind(vsfCJTZModel, kind);
}

// Runs after validateEdit has accepted the price, so both the price and the risk range have passed
// their checks. The move to the next row is handed to the grid to run once the edit is taken, not
// from inside its own signal.
void frmEdit_CJJSTZ::afterPriceEdit(int row)
{
    lookup::editFinalPrice(vsfCJTZModel, row, vsfCJTZModel.text(row, C::FinalPrice), lookup::RiskRange(txtD->text()));
    vsfCJTZ->afterEditTaken([this, row] { GoNextTZRow(row); });
}

// Skips hidden rows: from row 3 with rows 4 and 5 hidden, the current cell goes to row 6. If no
// visible row follows, it stays where it is.
void frmEdit_CJJSTZ::GoNextTZRow(int row)
{
    for (int r = row + 1; r < vsfCJTZModel.rows(); ++r) {
        if (!vsfCJTZModel.isRowHidden(r)) {
            vsfCJTZModel.setCurrentCell(r, C::FinalPrice);
            return;
        }
    }
}

// Needs a loaded editor, which done() has tested. A negative row means that the other items hold
// no place for the sum.
void frmEdit_CJJSTZ::PutTZToQT()
{
    grid::GridModel& otherItems = m_editor->pages().vsfEdit(EditorGrid::OtherItems);
    const double sum = lookup::adjustmentSum(vsfCJTZModel);
    const int row = lookup::priceAdjustmentRow(otherItems);
    if (row < 0) {
        // Nothing to write is not worth a word; a sum that has nowhere to go is.
        if (modFuction::Round2(sum) != 0)
            ui::Warning(lookup::kNoPriceAdjustmentItem);
        return;
    }
    // The texts of the three cells are compared before and after, so the editor is notified only
    // if the sum really altered one of them.
    const QStringList before = {otherItems.text(row, 4), otherItems.text(row, 5), otherItems.text(row, 6)};
    lookup::PutTZToQT(otherItems, sum);
    const QStringList after = {otherItems.text(row, 4), otherItems.text(row, 5), otherItems.text(row, 6)};
    if (after != before)
        m_editor->otherItemsChanged();
}

void frmEdit_CJJSTZ::done(int result)
{
    if (!m_closed) {
        // Set before saving, so a second done() does not save, warn or write the sum again.
        m_closed = true;
        if (m_editor && m_editor->isLoaded() && vsfCJTZModel.rows() > C::FirstDataRow) {
            const QString path = workPage(m_editor, lookup::kAdjustmentPageName);
            if (const grid::FileResult saved = grid::GridFile::save(vsfCJTZModel, path); !saved) {
                // After a failed save the sum is not written either, so the other items do not get
                // ahead of the kept table. The window closes all the same.
                ui::Warning(saved.error);
            } else {
                m_editor->markUnitWorkChanged();
                PutTZToQT();
            }
        }
    }
    QDialog::done(result);
}
