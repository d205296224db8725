/*
 * Shows the temporary materials of one unit work in a grid and stores the corrections when the
 * save button is pressed. The view works directly on the grid inside m_list, which decides what
 * may be edited and is told of each finished edit. The list is opened on the first show unless
 * Form_Load ran earlier, and cancelling closes the dialog without calling save.
 */
#include "editor/iteminfo/frmEdit_TempHSInfo.h"

#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/UnitWorkEditor.h"
#include "platform/grid/GridWidget.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

frmEdit_TempHSInfo::frmEdit_TempHSInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdit_TempHSInfo"));
    setWindowTitle(QStringLiteral("临时换算材机"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    vsfTempCJ = new grid::GridWidget(&m_list.grid(), this);
    vsfTempCJ->setObjectName(QStringLiteral("vsfTempCJ"));
    connect(vsfTempCJ, &grid::GridWidget::beforeEdit, this, [this](grid::EditEvent* e) {
        if (!m_list.loaded() || !iteminfo::TempMaterialsList::canEdit(e->col))
            e->cancel = true;
    });
    connect(vsfTempCJ, &grid::GridWidget::afterEdit, this, [this](int, int) { m_list.edited(); });
    layout->addWidget(vsfTempCJ, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cmdSave = new QPushButton(QStringLiteral("保存修改"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    auto* cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    connect(cmdSave, &QPushButton::clicked, this, &frmEdit_TempHSInfo::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // 7425 x 5520 twips.
    resize(7425 * logicalDpiX() / 1440, 5520 * logicalDpiY() / 1440);
}

frmEdit_TempHSInfo::~frmEdit_TempHSInfo()
{
    // The view reads the grid inside m_list. Members are destroyed before QWidget deletes its
    // children, so a view left to the base class would outlive its grid.
    delete vsfTempCJ;
}

void frmEdit_TempHSInfo::Form_Load(const QString& workFolder)
{
    // Set before the list is opened, so a folder loaded by the caller is not replaced by the
    // active editor's when the dialog is shown, and a later show keeps the list as it is.
    m_loadedOnce = true;
    QString folder = workFolder;
    if (folder.isEmpty()) {
        // The unit work of the editor window active in the main window (its tag is its slot).
        if (editor::UnitWorkEditor* e = editor::LoadedEditorOfSlot(modMDI::activeEditorSlot()))
            folder = e->slotRecord().WorkFolder;
    }
    m_list.open(folder);
}

void frmEdit_TempHSInfo::showEvent(QShowEvent* event)
{
    if (!m_loadedOnce)
        Form_Load();
    QDialog::showEvent(event);
}

void frmEdit_TempHSInfo::cmdSave_Click()
{
    if (vsfTempCJ->isEditing())
        vsfTempCJ->setFocus();  // an open cell editor's value goes in first
    m_list.save();
    accept();
}
