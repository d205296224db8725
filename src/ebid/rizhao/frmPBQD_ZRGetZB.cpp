/*
 * Lets the user browse a Rizhao file, lists its bills and imports them into an editor window.
 * Loading fills both the parsed file and the list model shown by the grid; importing reads the
 * parsed file and uses the list only to tell whether there is anything to import. The target
 * editor is picked once, at construction, from the active editor slot, and can be replaced through
 * setTargetEditor.
 */
#include "ebid/rizhao/frmPBQD_ZRGetZB.h"

#include "editor/sheets/EditorEnvironment.h"
#include "editor/window/frmEdit.h"
#include "imports/core/ImportTarget.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "ebid/rizhao/RizhaoExport.h"
#include "storage/PrjWindowInfo.h"
#include "storage/StorageFolders.h"
#include "storage/modMDI.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

frmPBQD_ZRGetZB::frmPBQD_ZRGetZB(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPBQD_ZRGetZB"));
    setWindowTitle(rizhao::kImportCaption);

    rizhao::InitQDGrid(m_list);
    m_view = new grid::GridWidget(&m_list, this);
    m_view->setObjectName(QStringLiteral("vsfData"));
    // The list is for viewing only: the import reads m_file, so text typed into a cell would never
    // reach the editor.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_cmdLoad = new QPushButton(QStringLiteral("浏览招标文件"), this);
    m_cmdLoad->setObjectName(QStringLiteral("cmdLoad"));
    m_cmdGet = new QPushButton(QStringLiteral("生成工程文件"), this);
    m_cmdGet->setObjectName(QStringLiteral("cmdGet"));
    m_cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {m_cmdLoad, m_cmdGet, m_cmdCancel})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdLoad);
    buttons->addStretch();
    buttons->addWidget(m_cmdGet);
    buttons->addWidget(m_cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    resize(900, 560);

    connect(m_cmdLoad, &QPushButton::clicked, this, &frmPBQD_ZRGetZB::cmdLoad_Click);
    connect(m_cmdGet, &QPushButton::clicked, this, &frmPBQD_ZRGetZB::cmdGet_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Only a slot above 0 is looked up; otherwise the target is null and the import button starts
    // disabled, though files can still be browsed.
    const int slot = modMDI::activeEditorSlot();
    setTargetEditor(slot > 0 ? EditWindows.find(slot) : nullptr);
}

frmPBQD_ZRGetZB::~frmPBQD_ZRGetZB() = default;

void frmPBQD_ZRGetZB::setTargetEditor(QWidget* editor)
{
    // qobject_cast gives null for a null pointer or a widget that is not a frmEdit, so either one
    // disables the import. m_editor is a QPointer and turns null by itself if the editor is
    // destroyed later.
    m_editor = qobject_cast<frmEdit*>(editor);
    m_cmdGet->setEnabled(m_editor != nullptr);
}

void frmPBQD_ZRGetZB::cmdLoad_Click()
{
    // A cancelled dialog leaves the list and the chosen file as they were.
    // Opens where the Rizhao files lie, <program folder>/日照接口.
    const QString path = ui::getOpenFileName(QStringLiteral("导入招标文件..."), rizhao::exportRoot(storage::AppPath()),
                                             QStringLiteral("招标文件(*.rzz)|*.rzz|投标文件(*.rzt)|*.rzt"));
    if (!path.isEmpty())
        LoadRZQD(path);
}

bool frmPBQD_ZRGetZB::LoadRZQD(const QString& path)
{
    // The file is opened into a local object first, so a refused one leaves m_file and the list
    // describing the previous file. Only after success are both replaced, one after the other,
    // which keeps the list in step with what cmdGet_Click imports.
    rizhao::RizhaoFile next;
    QString error;
    if (!next.open(path, &error)) {
        ui::MsgBox(error, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return false;
    }
    m_file = std::move(next);
    rizhao::fillList(m_list, m_file.bills());
    m_view->fitColumnWidth(3, 100);
    m_view->fitColumnWidth(4, 100);
    return true;
}

void frmPBQD_ZRGetZB::cmdGet_Click()
{
    // Nothing listed: nothing to do, and the dialog closes.
    if (m_list.rows() <= 1) {
        accept();
        return;
    }
    // The button state is set only in setTargetEditor, so the editor may have gone or not be
    // loaded by now; the click then does nothing and the dialog stays open.
    if (!m_editor || !m_editor->isLoaded())
        return;
    imports::EditorImportTarget target(*m_editor);
    const rizhao::RizhaoImportOutcome outcome =
        rizhao::ImportRZZB(target, m_file, editor::mainConnection(), m_editor->Get_mlQDType());
    // Written and Nothing both end the dialog; with any other outcome it stays open with the file
    // still listed, so the import can be tried again or another file chosen.
    if (outcome == rizhao::RizhaoImportOutcome::Written || outcome == rizhao::RizhaoImportOutcome::Nothing)
        accept();
}
