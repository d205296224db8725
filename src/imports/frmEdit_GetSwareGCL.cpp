/*
 * Previews a .jgk takeoff file and writes it into the editor window that was active when the
 * dialog opened. Reading and importing are separate steps joined by m_read, which records whether
 * the last read succeeded. The import button follows that flag and the presence of an editor, and
 * the import checks both again before writing.
 */
#include "imports/frmEdit_GetSwareGCL.h"

#include "editor/window/frmEdit.h"
#include "imports/StartFolders.h"
#include "imports/TakeoffImport.h"
#include "imports/core/ImportTarget.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

frmEdit_GetSwareGCL::frmEdit_GetSwareGCL(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdit_GetSwareGCL"));
    setWindowTitle(QStringLiteral("导入清华斯维尔文件"));
    // Puts the grid into its empty form before the view is attached to it.
    imports::takeoff::resetPreview(m_grid);
    m_view = new grid::GridWidget(&m_grid, this);
    m_view->setObjectName(QStringLiteral("vsfExcel"));
    const auto button = [this](const char* object, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(object));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* cmdView = button("cmdView", "浏览(&V)");
    cmdPut = button("cmdPut", "导入(&D)");
    QPushButton* cmdClose = button("cmdClose", "关闭(&C)");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdView);
    buttons->addWidget(cmdPut);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    resize(820, 440);
    connect(cmdView, &QPushButton::clicked, this, &frmEdit_GetSwareGCL::GetSwareFile);
    connect(cmdPut, &QPushButton::clicked, this, &frmEdit_GetSwareGCL::cmdPut_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    const int slot = modMDI::activeEditorSlot();
    setTargetEditor(slot > 0 ? EditWindows.find(slot) : nullptr);
}

frmEdit_GetSwareGCL::~frmEdit_GetSwareGCL() = default;

// Both this method and FillSwareData recompute the button from the same two conditions, so editor
// and file may arrive in either order.
void frmEdit_GetSwareGCL::setTargetEditor(QWidget* editor)
{
    m_editor = qobject_cast<frmEdit*>(editor);
    cmdPut->setEnabled(m_editor && m_read);
}

void frmEdit_GetSwareGCL::GetSwareFile()
{
    const QString start = imports::startFolderFromRegistry(
        {{QStringLiteral("Software\\THSware\\3DA\\Desktop\\10.0"), QStringLiteral("user")},
         {QStringLiteral("Software\\THSware\\3DA\\Desktop\\9.0"), QStringLiteral("user")}},
        QStringLiteral("ExePath"));
    const QString chosen = ui::getOpenFileName(QStringLiteral("导入图算文件..."), start, QStringLiteral("图算文件(*.jgk)|*.jgk"));
    if (chosen.isEmpty())
        return;  // cancelled
    FillSwareData(chosen);
}

bool frmEdit_GetSwareGCL::FillSwareData(const QString& path)
{
    // The reader is told the editor's pricing mode. With no loaded editor it gets 2, so a file can
    // be previewed without a target.
    const qint32 mode = m_editor && m_editor->isLoaded() ? m_editor->slotRecord().PricingMode : 2;
    const QString error = imports::takeoff::readTakeoffFile(path, mode, m_grid);
    // An empty error text means success. The flag is replaced on every read, so a failed second
    // file also withdraws the first one from import.
    m_read = error.isEmpty();
    cmdPut->setEnabled(m_editor && m_read);
    if (!m_read)
        ui::MsgBox(error, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
    return m_read;
}

void frmEdit_GetSwareGCL::cmdPut_Click()
{
    // The editor may have been closed since the button was enabled, in which case the QPointer is
    // null. The test has to precede the target, which is built from a reference to the editor.
    if (!m_read || !m_editor || !m_editor->isLoaded())
        return;
    imports::EditorImportTarget target(*m_editor);
    imports::takeoff::PutTakeoff(target, m_grid);
    accept();
}
