/*
 * Builds a dialog around one grid model, fills the model the first time the window shows and, on
 * the calculate button, hands the result to the editor. The page lives as a grid file in the unit
 * work's folder: Form_Load reads it or seeds a new list from the database, and cmdSure_Click
 * writes it back before the editor recalculates. Until then edits stay in vsfJXModel, so
 * cancelling leaves the file as it was.
 */
#include "editor/lookup/frmEdit_JXJS.h"

#include "editor/lookup/MachineComponentPage.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace P = lookup::JXCLBPage;

frmEdit_JXJS::frmEdit_JXJS(lookup::SideTablesEditor* editorWindow, QWidget* parent)
    : QDialog(parent), m_editor(editorWindow ? editorWindow : lookup::ActiveSideTablesEditor()), m_given(editorWindow != nullptr)
{
    setObjectName(QStringLiteral("frmEdit_JXJS"));
    setWindowTitle(QStringLiteral("机械台班单价生成..."));
    vsfJX = new grid::GridWidget(&vsfJXModel, this);
    vsfJX->setObjectName(QStringLiteral("vsfJX"));
    auto* lblTip = new QLabel(QStringLiteral("请结合工程实际填报人工油料单价!"), this);
    auto* lblFormula = new QLabel(QStringLiteral("人工数量*单价(1+(250-台班数量)/台班量)"), this);
    cmdSame = new QPushButton(QStringLiteral("单价同参考价"), this);
    cmdSame->setObjectName(QStringLiteral("cmdSame"));
    cmdSure = new QPushButton(QStringLiteral("计算(&S)"), this);
    cmdSure->setObjectName(QStringLiteral("cmdSure"));
    cmdCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // QDialog makes its push buttons auto-default, so Return pressed in the grid could otherwise
    // click one of them.
    for (QPushButton* b : {cmdSame, cmdSure, cmdCancel})
        b->setAutoDefault(false);
    auto* texts = new QHBoxLayout;
    texts->addWidget(lblTip);
    texts->addStretch();
    texts->addWidget(lblFormula);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSame);
    buttons->addStretch();
    buttons->addWidget(cmdSure);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(texts);
    layout->addWidget(vsfJX, 1);
    layout->addLayout(buttons);
    resize(620, 520);

    connect(cmdSame, &QPushButton::clicked, this, &frmEdit_JXJS::cmdSame_Click);
    connect(cmdSure, &QPushButton::clicked, this, &frmEdit_JXJS::cmdSure_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Form_Load makes the whole model editable; this handler is what confines typing to the
    // permitted columns.
    connect(vsfJX, &grid::GridWidget::beforeEdit, this, [](grid::EditEvent* e) {
        if (!lookup::isEditableColumn(e->col))
            e->cancel = true;
    });
    connect(vsfJX, &grid::GridWidget::afterEdit, this, [this](int row, int col) {
        if (col == P::Price)
            lookup::copyPriceToSameCode(vsfJXModel, row);
    });
}

// The grid is filled before the base class handles the event. Show events can come more than once,
// which the m_loaded guard in Form_Load absorbs.
void frmEdit_JXJS::showEvent(QShowEvent* event)
{
    Form_Load();
    QDialog::showEvent(event);
}

void frmEdit_JXJS::Form_Load()
{
    if (m_loaded)
        return;
    // Set before the work starts, so a load that ends in a warning is not repeated at the next
    // show. A base code set after this point no longer reaches the reference column.
    m_loaded = true;
    // Shown over an editor window (the materials tab's CJTB): that window's unit work.
    if (!m_given)
        if (lookup::SideTablesEditor* owner = lookup::SideTablesEditorOf(parentWidget()))
            m_editor = owner;
    grid::GridModel::BatchUpdate batch(vsfJXModel);
    // The layout comes first, so the grid has its structure even with no loaded editor or when
    // reading fails.
    lookup::InitJXCLB(vsfJXModel);
    if (m_editor && m_editor->isLoaded()) {
        const QString page = QDir(m_editor->slotRecord().WorkFolder).filePath(UnitWorkFiles::JXCLB);
        if (QFileInfo(page).isFile()) {
            grid::GridModel kept;
            // Reading goes into a separate model, so a failed read cannot leave vsfJXModel half
            // filled.
            if (const grid::FileResult loaded = grid::GridFile::load(page, kept); !loaded) {
                ui::Warning(loaded.error);
            } else {
                vsfJXModel = std::move(kept);
                lookup::applyReferenceColumn(vsfJXModel, m_baseCore, false);
            }
        } else {
            QString error;
            if (!lookup::seedFromJxclb(vsfJXModel, editor::mainConnection(), &error))
                ui::Warning(lookup::kJxclbMissing);
            // A list with no rows past the heading, as after a failed seed, gets no reference
            // prices.
            if (vsfJXModel.rows() > P::FirstDataRow)
                lookup::applyReferenceColumn(vsfJXModel, m_baseCore, true);
        }
    }
    // Only lower rows are raised; a greater height kept in a saved page survives.
    for (int r = 0; r < vsfJXModel.rows(); ++r)
        if (vsfJXModel.rowHeight(r) < 300)
            vsfJXModel.setRowHeight(r, 300);
    vsfJXModel.setEditable(true);
}

void frmEdit_JXJS::cmdSame_Click()
{
    grid::GridModel::BatchUpdate batch(vsfJXModel);
    lookup::priceFromReference(vsfJXModel);
}

void frmEdit_JXJS::cmdSure_Click()
{
    if (m_editor && m_editor->isLoaded()) {
        const QString page = QDir(m_editor->slotRecord().WorkFolder).filePath(UnitWorkFiles::JXCLB);
        // The page must be on disk before CreatJXDJ2 runs, since no grid is passed to it. A failed
        // save returns with the dialog still open, so the typed prices are not lost and the unit
        // work is not marked as changed.
        if (const grid::FileResult saved = grid::GridFile::save(vsfJXModel, page); !saved) {
            ui::Warning(saved.error);
            return;
        }
        m_editor->markUnitWorkChanged();
        m_editor->CreatJXDJ2();
    }
    accept();
}
