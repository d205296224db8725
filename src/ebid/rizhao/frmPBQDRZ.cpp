#include "ebid/rizhao/frmPBQDRZ.h"

#include "ebid/common/EbidCommon.h"
#include "ebid/rizhao/RizhaoOldDb.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "startup/AppFolders.h"

#include <QApplication>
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
const QString kCaptionBusy = QStringLiteral("正在生成数据,请稍候！");
const QString kCaptionDone = QStringLiteral("生成完毕！");
const QString kFilenameIdle = QStringLiteral("保存位置：");

}  // namespace

frmPBQDRZ::frmPBQDRZ(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPBQDRZ"));
    setWindowTitle(QStringLiteral("生成日照评标文件"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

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

void frmPBQDRZ::setTreeFile(const QString& path)
{
    m_treeFile = path;
    m_tree = grid::GridModel();
    if (path.isEmpty())
        return;
    if (const grid::FileResult r = grid::GridFile::load(path, m_tree); !r)
        ui::MsgBox(r.error, ui::Buttons::Ok, ui::Icon::Warning);
}

void frmPBQDRZ::cmdSure_Click()
{
    rizhao::OldDbRequest request;
    request.tree = &m_tree;
    request.selectedRow = m_gcRow;
    request.programFolder = m_programFolder.isEmpty() ? modStart::AppFolders.AppPath : m_programFolder;
    request.bidder = m_text[1]->text();
    request.organisation = m_text[2]->text();
    request.compiler = m_text[3]->text();
    request.period = m_text[4]->text();
    if (request.bidder.isEmpty() || request.period.isEmpty()) {
        ui::MsgBox(rizhao::kBidderAndPeriod, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return;
    }
    request.progress = [this](int done, int total, const QString& unitWork) {
        m_cp->setRange(0, qMax(1, total));
        m_cp->setValue(total == 0 ? 1 : done);
        if (!unitWork.isEmpty())
            m_lblCaption->setText(kCaptionBusy + QStringLiteral("  ") + unitWork);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    m_lblCaption->setText(kCaptionBusy);
    m_cmdSure->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const rizhao::OldDbResult result = rizhao::CreatPBData(request);
    QApplication::restoreOverrideCursor();
    m_cmdSure->setEnabled(true);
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
    if (QFileInfo(target).absoluteFilePath() != QFileInfo(m_outputPath).absoluteFilePath()
        && !ebid::publishFile(m_outputPath, target, &error)) {
        ui::MsgBox(QStringLiteral("复制评标文件失败：") + error, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return;
    }
    accept();
}
