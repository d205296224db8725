/*
 * Collects the bidder's details and turns the selected project row into a bid-evaluation database,
 * which can then be copied elsewhere. The generate handler packs the tree, row, program folder and
 * four typed texts into a request, and the export runs inside a busy wrapper that drives the
 * caption and progress bar. A successful run stores its path in m_outputPath and enables the copy
 * button; the copy handler depends on that path, so generating has to come first. A finished copy
 * accepts the dialog.
 */
#include "ebid/rizhao/frmPBQDRZ.h"

#include "ebid/common/EbidCommon.h"
#include "ebid/rizhao/RizhaoOldDb.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "startup/AppFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaptionIdle = QStringLiteral("数据生成");
const QString kCaptionDone = QStringLiteral("生成完毕！");
const QString kFilenameIdle = QStringLiteral("保存位置：");

}  // namespace

frmPBQDRZ::frmPBQDRZ(QWidget* parent) : bideval::PackageDialog(parent)
{
    setObjectName(QStringLiteral("frmPBQDRZ"));
    setWindowTitle(QStringLiteral("生成日照评标文件"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Entry 0 is a filler so that the label index matches the m_text index, which starts at 1.
    // Grid rows start at 0, hence i - 1: field 1 sits in row 0 and field 4 in row 3.
    static const char16_t* labels[] = {u"", u"投 标 人*：", u"编制单位：", u"编 制 人：", u"工期(天)*："};
    auto* fields = new QGridLayout;
    for (int i = 1; i <= 4; ++i) {
        m_text[i] = new QLineEdit(this);
        m_text[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        fields->addWidget(new QLabel(QString::fromUtf16(labels[i]), this), i - 1, 0);
        fields->addWidget(m_text[i], i - 1, 1);
    }
    m_lblCaption = new QLabel(kCaptionIdle, this);
    m_lblCaption->setObjectName(QStringLiteral("lblCaption"));
    m_cp = new QProgressBar(this);
    m_cp->setObjectName(QStringLiteral("cp"));
    // A range of 0 to 1 with value 0 draws an empty bar; Qt would show a range of 0 to 0 as a
    // moving busy indicator.
    m_cp->setRange(0, 1);
    m_cp->setValue(0);
    m_lblFilename = new QLabel(kFilenameIdle, this);
    m_lblFilename->setObjectName(QStringLiteral("lblFilename"));
    m_lblFilename->setWordWrap(true);
    m_cmdSure = new QPushButton(QStringLiteral("生成"), this);
    m_cmdSure->setObjectName(QStringLiteral("cmdSure"));
    m_cmdCopy = new QPushButton(QStringLiteral("复制到..."), this);
    m_cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    m_cmdCopy->setEnabled(false);
    m_cmdCancel = new QPushButton(QStringLiteral("关闭"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Buttons in a QDialog are auto-default unless told otherwise, so without this Enter in one of
    // the text fields could press a button and start a run.
    for (QPushButton* b : {m_cmdSure, m_cmdCopy, m_cmdCancel})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdSure);
    buttons->addWidget(m_cmdCopy);
    buttons->addWidget(m_cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_lblCaption);
    layout->addWidget(m_cp);
    layout->addWidget(m_lblFilename);
    layout->addLayout(buttons);
    resize(440, 280);

    connect(m_cmdSure, &QPushButton::clicked, this, [this] { cmdSure_Click(); });
    connect(m_cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmPBQDRZ::~frmPBQDRZ() = default;

void frmPBQDRZ::cmdSure_Click()
{
    rizhao::OldDbRequest request;
    request.tree = &vsfGcindex();
    request.selectedRow = gcRow();
    request.programFolder = programFolder();
    request.bidder = m_text[1]->text();
    request.organisation = m_text[2]->text();
    request.compiler = m_text[3]->text();
    request.period = m_text[4]->text();
    // Only fields 1 and 4, the ones starred in their labels, are required; organisation and
    // compiler may go out empty. The check comes before runBusy, so a refusal leaves the caption
    // and bar untouched.
    if (request.bidder.isEmpty() || request.period.isEmpty()) {
        ui::MsgBox(rizhao::kBidderAndPeriod, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return;
    }
    rizhao::OldDbResult result;
    // The lambda captures request and result by reference, and result is read right after this
    // call, so the export has to finish before runBusy returns. The progress callback exists only
    // inside the wrapper, which is why it is put into the request here.
    bideval::runBusy(m_lblCaption, m_cp, m_cmdSure, true, [&](const bideval::ProgressFn& progress) {
        request.progress = progress;
        result = rizhao::CreatPBData(request);
    });
    // A failed run resets the caption and bar but leaves m_outputPath, the path label and the copy
    // button alone, so the file of an earlier successful run can still be copied.
    if (!result.ok) {
        m_lblCaption->setText(kCaptionIdle);
        m_cp->setValue(0);
        ui::MsgBox(result.error, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return;
    }
    m_outputPath = result.path;
    m_lblFilename->setText(QDir::toNativeSeparators(result.path));
    m_lblCaption->setText(kCaptionDone);
    m_cmdCopy->setEnabled(true);
}

void frmPBQDRZ::cmdCopy_Click()
{
    if (m_outputPath.isEmpty())
        return;
    ui::SaveOptions options;
    options.confirmOverwrite = true;
    options.defaultSuffix = QStringLiteral("mdb");
    const QString target = ui::getSaveFileName(QStringLiteral("复制到..."), QFileInfo(m_outputPath).fileName(),
                                               QStringLiteral("评标文件(*.mdb)|*.mdb"), options);
    if (target.isEmpty())
        return;
    QString error;
    // Choosing the generated file itself as the target skips the copy, since source and
    // destination are one file, and still closes the dialog as a success. A failed copy returns
    // with the dialog open, so another target can be chosen.
    if (QFileInfo(target).absoluteFilePath() != QFileInfo(m_outputPath).absoluteFilePath()
        && !ebid::publishFile(m_outputPath, target, &error)) {
        ui::MsgBox(QStringLiteral("复制评标文件失败：") + error, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return;
    }
    accept();
}
