/*
 * Previews the info file of the editor window that was active when the dialog opened and, on
 * request, runs the bill-to-norm copy on that window's project. The constructor fixes the window
 * slot once, and the click handler looks the record up again through it, so activating another
 * editor meanwhile does not change what is converted. Progress, success and failure all come back
 * through the one label, with a message box added on failure.
 */
#include "imports/frmChangeQDtoDE.h"

#include "editor/sheets/BusyPointer.h"
#include "imports/BillToNormCopy.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmChangeQDtoDE::frmChangeQDtoDE(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChangeQDtoDE"));
    setWindowTitle(QStringLiteral("清单转换定额..."));
    m_view = new grid::GridWidget(&m_info, this);
    Label1 = new QLabel(this);
    auto* sure = new QPushButton(QStringLiteral("转换(&S)"), this);
    sure->setObjectName(QStringLiteral("cmdSure"));
    auto* cancel = new QPushButton(QStringLiteral("关闭(&C)"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label1, 1);
    bottom->addWidget(sure);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(bottom);
    resize(432, 292);
    connect(sure, &QPushButton::clicked, this, &frmChangeQDtoDE::cmdSure_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_slot = modMDI::activeEditorSlot();
    // Valid slots run from 1 to count(). Outside that range the grid stays empty, and the click
    // handler repeats the test and does nothing.
    if (m_slot < 1 || m_slot > PrjWindows.count())
        return;
    const PrjWindowInfo& r = PrjWindows[m_slot];
    const QString shown = r.InfoFilePath();
    if (QFileInfo(shown).isFile() && grid::GridFile::load(shown, m_info))
        m_info.setOutlineCol(4);
}

void frmChangeQDtoDE::cmdSure_Click()
{
    if (m_slot < 1 || m_slot > PrjWindows.count())
        return;
    const PrjWindowInfo& r = PrjWindows[m_slot];
    imports::BillToNormResult result;
    {
        // The inner block ends the busy pointer's life before the message box for a failed copy
        // can open.
        BusyPointer busy;
        Label1->setText(QStringLiteral("正在转换数据..."));
        result = imports::CopyBillToNormMode(r.WorkFolder, r.InfoExt);
    }
    if (!result.ok) {
        Label1->clear();
        ui::MsgBox(result.error, ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
        return;
    }
    Label1->setText(QStringLiteral("数据转换完成！"));
    // The title is extended from its current text, so without this flag every further conversion
    // would append the number again.
    if (!m_captionAdded) {
        setWindowTitle(windowTitle() + QStringLiteral("编号：") + r.InfoText[5] + QStringLiteral("-1"));
        m_captionAdded = true;
    }
}
