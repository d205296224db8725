/*
 * Runs the Rizhao exchange export for the selected project row and reports where the files went.
 * The kind combo and the norm-detail checkbox, together with the tree, row and program folder,
 * form the request that the generate handler passes to the exporter under a busy wrapper. Success
 * records the file list, shows the output folder and enables the folder button; the dialog stays
 * open, so several kinds can be exported in one session.
 */
#include "ebid/rizhao/frmPBQDRZ3.h"

#include "ebid/rizhao/RizhaoExport.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/MessageBox.h"
#include "startup/AppFolders.h"
#include "storage/modMDI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaptionIdle = QStringLiteral("数据生成");
const QString kCaptionDone = QStringLiteral("生成完毕!");
const QString kFilenameIdle = QStringLiteral("保存位置：");
const QString kFilenameDone = QStringLiteral("存放位置:");

}  // namespace

frmPBQDRZ3::frmPBQDRZ3(QWidget* parent) : bideval::PackageDialog(parent)
{
    setJJKind(1);  // a full export until the launcher says otherwise
    setObjectName(QStringLiteral("frmPBQDRZ3"));
    setWindowTitle(QStringLiteral("生成日照评标文件"));

    auto* pic = new QFrame(this);
    pic->setObjectName(QStringLiteral("pic"));
    pic->setFrameShape(QFrame::StyledPanel);
    m_lblCaption = new QLabel(kCaptionIdle, pic);
    m_lblCaption->setObjectName(QStringLiteral("lblCaption"));
    m_cp = new QProgressBar(pic);
    m_cp->setObjectName(QStringLiteral("cp"));
    m_cp->setRange(0, 1);
    m_cp->setValue(0);
    m_lblFilename = new QLabel(kFilenameIdle, pic);
    m_lblFilename->setObjectName(QStringLiteral("lblFilename"));
    m_lblFilename->setWordWrap(true);
    auto* panel = new QVBoxLayout(pic);
    panel->addWidget(m_lblCaption);
    panel->addWidget(m_cp);
    panel->addWidget(m_lblFilename);

    m_cmbKind = new QComboBox(this);
    m_cmbKind->setObjectName(QStringLiteral("cmbKind"));
    m_cmbKind->addItems(rizhao::kindTexts());
    // The combo index is cast straight to and from DocKind, here and in cmdSure_Click, so the
    // order of kindTexts() has to follow the enum's values. Reordering one without the other would
    // export the wrong kind.
    m_cmbKind->setCurrentIndex(int(rizhao::DocKind::Bid));
    m_chkMX = new QCheckBox(QStringLiteral("带定额明细"), this);
    m_chkMX->setObjectName(QStringLiteral("chkMX"));
    m_chkMX->setChecked(true);

    m_cmdSure = new QPushButton(QStringLiteral("生成"), this);
    m_cmdSure->setObjectName(QStringLiteral("cmdSure"));
    m_cmdCopy = new QPushButton(QStringLiteral("打开目录"), this);
    m_cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    // There is nothing to show until a run succeeds; cmdSure_Click enables the button, and a later
    // failure does not disable it again.
    m_cmdCopy->setEnabled(false);
    m_cmdCancel = new QPushButton(QStringLiteral("关闭"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Keeps Enter from pressing one of these buttons, which QDialog would otherwise treat as
    // candidates for the default.
    for (QPushButton* b : {m_cmdSure, m_cmdCopy, m_cmdCancel})
        b->setAutoDefault(false);

    auto* choices = new QGridLayout;
    choices->addWidget(new QLabel(QStringLiteral("文件类型："), this), 0, 0);
    choices->addWidget(m_cmbKind, 0, 1);
    choices->addWidget(m_chkMX, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdSure);
    buttons->addWidget(m_cmdCopy);
    buttons->addWidget(m_cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pic);
    layout->addLayout(choices);
    layout->addLayout(buttons);
    resize(460, 240);

    connect(m_cmdSure, &QPushButton::clicked, this, [this] { cmdSure_Click(); });
    connect(m_cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmPBQDRZ3::~frmPBQDRZ3() = default;

void frmPBQDRZ3::cmdSure_Click()
{
    rizhao::ExportRequest request;
    request.tree = &vsfGcindex();
    request.selectedRow = gcRow();
    request.kind = rizhao::DocKind(m_cmbKind->currentIndex());
    request.withNorms = m_chkMX->isChecked();
    request.programFolder = programFolder();
    rizhao::ExportResult result;
    // The request and result are locals captured by reference, so the export has to end before
    // runBusy returns; the result is inspected on the next statement.
    bideval::runBusy(m_lblCaption, m_cp, m_cmdSure, true, [&](const bideval::ProgressFn& progress) {
        request.progress = progress;
        result = rizhao::CreatRZData(request);
    });
    // On failure m_files and the folder label keep the values of the last successful run; only the
    // caption and bar go back to their idle state.
    if (!result.ok) {
        m_lblCaption->setText(kCaptionIdle);
        m_cp->setValue(0);
        ui::MsgBox(result.error, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return;
    }
    m_files = result.files;
    m_lblCaption->setText(kCaptionDone);
    // The label names this run's own output folder, whereas the button opens the export root above
    // the projects.
    m_lblFilename->setText(kFilenameDone + QDir::toNativeSeparators(result.outputFolder));
    m_cmdCopy->setEnabled(true);
    // Notes accompany a successful run and do not undo it. They are shown last, when the labels,
    // file list and button already reflect the finished export behind the message box.
    if (!result.notes.isEmpty())
        ui::MsgBox(QStringLiteral("接口文件已生成，请注意：\n")
                       + result.notes.join(u'\n'),
                   ui::Buttons::Ok, ui::Icon::Information, ui::kProductTitle);
}

// Works from the program folder alone and reads neither m_files nor the last result, so it opens
// the same place whichever kind was exported last.
void frmPBQDRZ3::cmdCopy_Click()
{
    // The export root, where the tender and the bid folders of every project lie.
    modMDI::OpenInExplorer(rizhao::exportRoot(programFolder()));
}
