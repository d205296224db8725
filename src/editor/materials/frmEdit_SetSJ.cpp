/*
 * Lets the user price the mixes of a unit work in a private copy of its materials grid. load()
 * refreshes the analysis if needed, copies the grid into m_entry, narrows it with InitSJGrid and
 * fills in ready-mix prices. Edits touch only m_entry until cmdSure_Click writes them to the
 * materials grid and, depending on the pricing mode, saves and refreshes the market prices. The
 * ready-mix price dialog calls back into PutSHPrice, so its prices also land in the copy first.
 */
#include "editor/materials/frmEdit_SetSJ.h"

#include "editor/materials/AnalysisRun.h"
#include "editor/materials/MaterialsGrid.h"
#include "editor/materials/PriceDialogRules.h"
#include "editor/materials/frmEdit_SH.h"
#include "editor/sheets/BusyPointer.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

namespace G = CJGridColumns;

const QString kWorking = QStringLiteral("正在进行数据分析，请稍等...");
const QString kLoaded = QStringLiteral("装载完毕！");
const QString kDone = QStringLiteral("分析完毕！");
// Same numbering as the kinds in frmEdit_SH, where 2 is the pumped list.
constexpr int kPumped = 2;

void showError(const std::exception& e)
{
    ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
}

}  // namespace

frmEdit_SetSJ::frmEdit_SetSJ(materials::MaterialsEditor* editor, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdit_SetSJ"));
    setWindowTitle(QStringLiteral("市场价输入"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_view = new grid::GridWidget(&m_entry, this);
    m_view->setObjectName(QStringLiteral("vsfSJ"));
    lbl = new QLabel(this);
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->setStyleSheet(QStringLiteral("color: #800000;"));
    chkZG = new QCheckBox(QStringLiteral("设为暂估"), this);
    chkZG->setObjectName(QStringLiteral("chkZG"));
    cmdModify = new QPushButton(QStringLiteral("修改商砼价"), this);
    cmdModify->setObjectName(QStringLiteral("cmdModify"));
    cmdSure = new QPushButton(QStringLiteral("确定(&Y)"), this);
    cmdSure->setObjectName(QStringLiteral("cmdSure"));
    cmdCancel = new QPushButton(QStringLiteral("取消(&N)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lbl, 1);
    bottom->addWidget(chkZG);
    bottom->addWidget(cmdModify);
    bottom->addWidget(cmdSure);
    bottom->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(bottom);
    resize(620, 420);

    connect(cmdSure, &QPushButton::clicked, this, &frmEdit_SetSJ::cmdSure_Click);
    connect(cmdModify, &QPushButton::clicked, this, &frmEdit_SetSJ::cmdModify_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Only the tax-included price can be edited; the other visible columns just identify the mix.
    connect(m_view, &grid::GridWidget::beforeEdit, this, [](grid::EditEvent* e) {
        if (e->col != G::TaxIncludedPrice)
            e->cancel = true;
    });
    connect(m_view, &grid::GridWidget::keyDownEdit, this,
            [this](grid::KeyDownEvent* e) { onKeyDownEdit(e->row, e->col, e->keyCode); });

    m_editor = editor;
    if (!m_editor) {
        const int slot = modMDI::activeEditorSlot();
        if (slot > 0)
            m_editor = editor::AreaEditor<materials::MaterialsEditor>(dynamic_cast<editor::UnitWorkEditor*>(EditWindows.find(slot)));
    }
    // Needs m_editor and the widgets above: it reads the grid through the one and reports its
    // progress in lbl.
    load();
}

// Fills the list in a fixed order: analysis, copy, layout, proposed prices. A failure in the first
// three shows a message and ends the load before any price is proposed.
void frmEdit_SetSJ::load()
{
    lbl->setText(kWorking);
    BusyPointer busy;
    if (!m_editor || !m_editor->isLoaded())
        return;
    try {
        // The unit work changed since its last analysis: the materials grid is brought up to date.
        // Sheet changes that only set the analysis flag (commercial concrete and mortar) count too:
        // the list would show the mixes of an analysis that is out of date.
        const PrjWindowInfo& record = m_editor->slotRecord();
        if (record.NeedAnalyseSJ == -1 || record.NeedAnalyse == -1)
            m_editor->startAnalysis(materials::ShowMaterials);
        // Taken after the analysis because m_entry is a copy and would not follow later changes of
        // the materials grid. It keeps that grid's column numbers, so the same column constants
        // serve both.
        m_entry = m_editor->pages().vsfEdit(EditorGrid::Materials);
        InitSJGrid();
    } catch (const std::exception& e) {
        // The normal pointer is put back before the message box opens, since the box waits for the
        // user.
        busy.restore();
        showError(e);
        return;
    }
    // SendType 0 fills only unpriced mixes, so prices already in the materials grid survive the
    // opening of the dialog.
    PutSHPrice(kPumped, 0);
    busy.restore();
    lbl->setText(kLoaded);
    chkZG->setChecked(true);
}

// Reduces the copied grid to a short list by hiding columns and rows rather than removing them,
// which keeps the positions of the materials grid intact.
void frmEdit_SetSJ::InitSJGrid()
{
    m_entry.setEditable(true);
    // All columns from 1 on are first set to width 0, then the shown ones get their width back,
    // and the last loop hides whatever is still 0. A new visible column therefore only needs an
    // entry in the shown table.
    for (int c = 1; c < m_entry.cols(); ++c)
        m_entry.setColWidth(c, 0);
    const std::pair<int, int> shown[] = {
        {0, 600}, {G::Code, 900}, {G::Name, 3000}, {G::Unit, 600}, {G::TaxIncludedPrice, 900}};
    for (const auto& [col, width] : shown)
        if (col < m_entry.cols())
            m_entry.setColWidth(col, width);
    for (int c = 0; c < m_entry.cols(); ++c)
        m_entry.setColHidden(c, m_entry.colWidth(c) == 0);
    materials::HideNonMixRows(m_entry);
}

// Reads the prices from the database on each call, so prices just stored by frmEdit_SH are picked
// up. It handles its own errors: the caller carries on with the list as it stands.
void frmEdit_SetSJ::PutSHPrice(int SendKind, int SendType)
{
    try {
        const materials::ReadyMixPrices prices = materials::LoadReadyMixPrices(editor::mainConnection(), SendKind);
        materials::PutSHPrice(m_entry, prices, SendType);
    } catch (const std::exception& e) {
        showError(e);
    }
}

void frmEdit_SetSJ::cmdSure_Click()
{
    lbl->setText(kWorking);
    BusyPointer busy;
    // With no loaded editor there is nothing to write to, and the dialog simply closes.
    if (m_editor && m_editor->isLoaded()) {
        try {
            // Prices go into the materials grid first, because the saving and refreshing below
            // work on the editor and not on m_entry.
            materials::ApplyMixPrices(m_entry, *m_editor->materialsGrid(), chkZG->isChecked());
            const QString summaryKind = m_editor->pages().vsfEdit(EditorGrid::SubItems)
                                            .text(SheetColumns::HeaderRow, SheetColumns::MarketDifferenceModeCol);
            // The pricing mode and the mode text in the sub-items header decide whether the market
            // prices are saved and refreshed now; the unit work is marked as unsaved in either
            // case.
            if (materials::MarketPricesFollowEntry(m_editor->slotRecord().PricingMode, summaryKind)) {
                m_editor->SaveSJFile(1, QString());
                m_editor->RefreshCJ();
            }
            m_editor->slotRecord().NeedSave = -1;
        } catch (const std::exception& e) {
            busy.restore();
            showError(e);
            // Leaves before accept(), so the typed prices stay in the list and OK can be pressed
            // again.
            return;
        }
    }
    busy.restore();
    lbl->setText(kDone);
    accept();
}

void frmEdit_SetSJ::cmdModify_Click()
{
    // Passed both as entry and as parent: OK in that dialog calls PutSHPrice on this one, with a
    // SendType that replaces existing prices too.
    frmEdit_SH dialog(this, this);
    dialog.exec();
}

void frmEdit_SetSJ::keyPressEvent(QKeyEvent* event)
{
    // Esc closes without writing anything, and goes no further.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Moves down the price column on key code 13. keyCode is a reference into the grid's event, so a
// change made here reaches the sender.
void frmEdit_SetSJ::onKeyDownEdit(int row, int col, int& keyCode)
{
    if (keyCode != 13 || col != G::TaxIncludedPrice)
        return;
    // With 5 rows, row 4 is the last (4 + 1 >= 5), so the focus goes to OK; the same happens when
    // the next row is hidden. The key code is cleared to mark the key as used up.
    if (row + 1 >= m_entry.rows() || m_entry.isRowHidden(row + 1)) {
        keyCode = 0;
        cmdSure->setFocus();
        return;
    }
    m_entry.setCurrentCell(row + 1, col);
}
