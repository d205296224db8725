#include "imports/frmGetQDGcl.h"

#include "editor/window/frmEdit.h"
#include "imports/core/ImportTarget.h"
#include "imports/core/QuantityImport.h"
#include "imports/core/QuantityRows.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

frmGetQDGcl::frmGetQDGcl(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmGetQDGcl"));
    setWindowTitle(QStringLiteral("导入清单定额工程量"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_grid.setRows(1);
    m_grid.setCols(imports::quantity::kMinColumns);
    m_grid.setFixedRows(1);
    m_view = new grid::GridWidget(&m_grid, this);
    m_view->setObjectName(QStringLiteral("vsfGcl"));
    cmdDel = new QPushButton(QStringLiteral("删除"), this);
    cmdDel->setObjectName(QStringLiteral("cmdDel"));
    cmdOpen = new QPushButton(QStringLiteral("浏览"), this);
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdPut = new QPushButton(QStringLiteral("导入"), this);
    cmdPut->setObjectName(QStringLiteral("cmdPut"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdDel);
    buttons->addWidget(cmdOpen);
    buttons->addWidget(cmdPut);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    resize(720, 480);
    // A tool window of its own, centred on the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    connect(cmdDel, &QPushButton::clicked, this, &frmGetQDGcl::cmdDel_Click);
    connect(cmdOpen, &QPushButton::clicked, this, &frmGetQDGcl::BrowseGclFile);
    connect(cmdPut, &QPushButton::clicked, this, &frmGetQDGcl::cmdPut_Click);

    const int slot = modMDI::activeEditorSlot();
    setTargetEditor(slot > 0 ? EditWindows.find(slot) : nullptr);
}

frmGetQDGcl::~frmGetQDGcl() = default;

void frmGetQDGcl::setTargetEditor(QWidget* editor)
{
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
    m_editor = qobject_cast<frmEdit*>(editor);
    m_editIndex = m_editor ? modMDI::slotOfWindow(m_editor) : 0;
    if (m_editor)
        connect(m_editor, &QObject::destroyed, this, &frmGetQDGcl::onEditorGone);
    cmdPut->setEnabled(m_editor != nullptr);
}

QWidget* frmGetQDGcl::targetEditor() const
{
    return m_editor.data();
}

// The unit work's window closed: nothing is left to import into.
void frmGetQDGcl::onEditorGone()
{
    m_editor = nullptr;
    cmdPut->setEnabled(false);
    close();
}

bool frmGetQDGcl::loadAndLayOut(const QString& path)
{
    grid::GridModel loaded;
    if (const QString error = imports::quantity::LoadGclFile(path, loaded); !error.isEmpty()) {
        ui::MsgBox(error, ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
        return false;
    }
    if (m_editor && m_editor->isLoaded())
        imports::quantity::FormatGclGrid(loaded, m_editor->Tab(), m_editor->slotRecord().PricingMode);
    else
        imports::quantity::FormatGclGrid(loaded, 1, 2);
    m_grid = std::move(loaded);
    m_file = path;
    return true;
}

void frmGetQDGcl::setGetgclFile(const QString& path)
{
    imports::ConcreteMarked = false;
    loadAndLayOut(path);
}

void frmGetQDGcl::cmdDel_Click()
{
    const int row = m_grid.row();
    if (row < 1 || row >= m_grid.rows())
        return;
    m_grid.removeRows(row);
}

void frmGetQDGcl::BrowseGclFile()
{
    const bool normMode = m_editor && m_editor->isLoaded() && m_editor->slotRecord().PricingMode == 1;
    const QString filter = normMode ? QStringLiteral("定额工程量(*.ys)|*.ys") : QStringLiteral("标底工程量(*.bs)|*.bs");
    const QString chosen = ui::getOpenFileName(QStringLiteral("打开..."), QStringLiteral("工程量文件"), filter);
    if (chosen.isEmpty())
        return;  // cancelled
    if (QFileInfo(chosen).fileName().isEmpty()) {
        ui::MsgBox(QStringLiteral("文件名不能为空！"), ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
        return;
    }
    // A file chosen here is laid out and filtered as the first one was.
    loadAndLayOut(chosen);
}

void frmGetQDGcl::cmdPut_Click()
{
    if (!m_editor || !m_editor->isLoaded() || EditWindows.find(m_editIndex) != m_editor.data())
        return;
    imports::EditorImportTarget target(*m_editor);
    imports::PutOptions options;
    options.fileName = m_file;
    if (imports::PutQuantities(target, m_grid, options) == imports::PutOutcome::Refused)
        return;  // the file is kept for the user to mend or replace
    close();
}
