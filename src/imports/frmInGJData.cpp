#include "imports/frmInGJData.h"

#include "editor/window/frmEdit.h"
#include "imports/RebarSummary.h"
#include "imports/StartFolders.h"
#include "imports/core/ImportTarget.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

frmInGJData::frmInGJData(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInGJData"));
    setWindowTitle(QStringLiteral("导入钢筋数据..."));
    imports::rebar::InitGJGrid(m_grid);
    m_view = new grid::GridWidget(&m_grid, this);
    m_view->setObjectName(QStringLiteral("gidGJ"));
    auto* cmdView = new QPushButton(QStringLiteral("浏  览"), this);
    cmdView->setObjectName(QStringLiteral("cmdView"));
    cmdView->setAutoDefault(false);
    cmdIn = new QPushButton(QStringLiteral("导  入"), this);
    cmdIn->setObjectName(QStringLiteral("cmdIn"));
    cmdIn->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdView);
    buttons->addWidget(cmdIn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    resize(640, 340);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    connect(cmdView, &QPushButton::clicked, this, &frmInGJData::GetGJData);
    connect(cmdIn, &QPushButton::clicked, this, &frmInGJData::cmdIn_Click);

    const int slot = modMDI::activeEditorSlot();
    setTargetEditor(slot > 0 ? EditWindows.find(slot) : nullptr);
}

frmInGJData::~frmInGJData() = default;

void frmInGJData::setTargetEditor(QWidget* editor)
{
    m_editor = qobject_cast<frmEdit*>(editor);
    cmdIn->setEnabled(m_editor && m_read);
}

void frmInGJData::GetGJData()
{
    const QString start = imports::startFolderFromRegistry(
        {{QStringLiteral("Software\\墨凡钢筋\\Path"), QStringLiteral("用户文件")},
         {QStringLiteral("Software\\RB05\\Path"), QStringLiteral("GJWorkdata")}},
        QStringLiteral("SystemPath"));
    const QString chosen = ui::getOpenFileName(QStringLiteral("打开..."), start,
                                               QStringLiteral("钢筋汇总文件(*.HZ;.MVHZ)|*.HZ;*.MVHZ"));
    if (chosen.isEmpty())
        return;  // cancelled
    ReadFile(chosen);
}

bool frmInGJData::ReadFile(const QString& path)
{
    const imports::rebar::ReadResult read = imports::rebar::GetGJData(path, m_grid);
    m_read = read.ok;
    cmdIn->setEnabled(m_editor && m_read);
    if (read.noData)
        ui::MsgBox(read.message, ui::Buttons::Ok, ui::Icon::Information, ui::kProductTitle);
    else if (!read.ok)
        ui::MsgBox(read.message, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
    return m_read;
}

void frmInGJData::cmdIn_Click()
{
    if (!m_read || !m_editor || !m_editor->isLoaded())
        return;
    imports::EditorImportTarget target(*m_editor);
    imports::rebar::PutRebar(target, m_grid);
    accept();
}
