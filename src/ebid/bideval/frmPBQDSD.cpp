#include "ebid/bideval/frmPBQDSD.h"

#include "ebid/bideval/QdzFile.h"
#include "ebid/common/EbidCommon.h"
#include "foundation/AppError.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "startup/AppFolders.h"
#include "startup/StartupState.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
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

frmPBQDSD::frmPBQDSD(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPBQDSD"));
    setWindowTitle(QStringLiteral("生成评标文件"));

    m_cmbKind = new QComboBox(this);
    m_cmbKind->setObjectName(QStringLiteral("cmbKind"));
    m_cmbKind->addItems(bideval::kindTexts());
    m_cmbKind->setCurrentIndex(1);
    m_cmdOpenqdz = new QPushButton(QStringLiteral("浏览"), this);
    m_cmdOpenqdz->setObjectName(QStringLiteral("cmdOpenqdz"));
    m_txtqdzpath = new QLineEdit(this);
    m_txtqdzpath->setObjectName(QStringLiteral("txtqdzpath"));
    m_chkKZJ = new QCheckBox(QStringLiteral("从控制价文件中引入暂估材料,并确定流水号：ZG0001..."), this);
    m_chkKZJ->setObjectName(QStringLiteral("chkKZJ"));

    m_ktj.setCols(5);
    m_ktj.setRows(1);
    m_ktj.setFixedRows(1);
    m_ktj.setFixedCols(1);
    const QStringList captions = {QString(), QStringLiteral("流水号"), QStringLiteral("材料名称"),
                                  QStringLiteral("单位"), QStringLiteral("暂估价")};
    for (int c = 0; c < captions.size(); ++c)
        m_ktj.setText(0, c, captions[c]);
    m_ktj.setColWidth(0, 300);
    m_ktj.setColWidth(2, 2200);
    m_vsfKtj = new grid::GridWidget(&m_ktj, this);
    m_vsfKtj->setObjectName(QStringLiteral("vsfKtj"));
    m_vsfKtj->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_lblCaption = new QLabel(kCaptionIdle, this);
    m_lblCaption->setObjectName(QStringLiteral("lblCaption"));
    m_lblFilename = new QLabel(kFilenameIdle, this);
    m_lblFilename->setObjectName(QStringLiteral("lblFilename"));
    m_cp = new QProgressBar(this);
    m_cp->setObjectName(QStringLiteral("cp"));
    m_cp->setRange(0, 1);
    m_cp->setValue(0);

    m_cmdSure = new QPushButton(QStringLiteral("生成"), this);
    m_cmdSure->setObjectName(QStringLiteral("cmdSure"));
    m_cmdCopy = new QPushButton(QStringLiteral("复制到..."), this);
    m_cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    m_cmdCopy->setEnabled(false);
    m_cmdCancel = new QPushButton(QStringLiteral("关闭"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {m_cmdOpenqdz, m_cmdSure, m_cmdCopy, m_cmdCancel})
        b->setAutoDefault(false);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("评标文件类型："), this), 0, 0);
    top->addWidget(m_cmbKind, 0, 1, 1, 2);
    top->addWidget(new QLabel(QStringLiteral("控制价文件："), this), 1, 0);
    top->addWidget(m_txtqdzpath, 1, 1);
    top->addWidget(m_cmdOpenqdz, 1, 2);
    top->addWidget(m_chkKZJ, 2, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdSure);
    buttons->addWidget(m_cmdCopy);
    buttons->addWidget(m_cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_vsfKtj, 1);
    layout->addWidget(m_lblCaption);
    layout->addWidget(m_cp);
    layout->addWidget(m_lblFilename);
    layout->addLayout(buttons);
    resize(560, 420);

    connect(m_cmdOpenqdz, &QPushButton::clicked, this, [this] { cmdOpenqdz_Click(); });
    connect(m_cmdSure, &QPushButton::clicked, this, [this] { cmdSure_Click(); });
    connect(m_cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmPBQDSD::~frmPBQDSD() = default;

void frmPBQDSD::setTreeFile(const QString& path)
{
    m_treeFile = path;
    ebid::loadTreeCopy(path, m_tree);
}

void frmPBQDSD::fillKtj(const QList<bideval::KtjRow>& rows)
{
    m_ktjRows = rows;
    m_ktj.setRows(1 + int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        m_ktj.setText(i + 1, 0, QString::number(i + 1));
        m_ktj.setText(i + 1, 1, rows[i].code);
        m_ktj.setText(i + 1, 2, rows[i].title);
        m_ktj.setText(i + 1, 3, rows[i].unit);
        m_ktj.setText(i + 1, 4, rows[i].price);
    }
}

void frmPBQDSD::cmdOpenqdz_Click()
{
    const QString path = ui::getOpenFileName(QStringLiteral("浏览控制价文件..."), QString(),
                                             QStringLiteral("控制价文件(*.qdz)|*.qdz"));
    if (path.isEmpty())
        return;
    m_txtqdzpath->setText(QDir::toNativeSeparators(path));
    // The package comes out into a scratch folder of this browse, removed when the list is read.
    ebid::ScratchFolder scratch;
    QString database, error;
    if (!scratch.isValid() || !bideval::openQdzFile(path, scratch.path(), &database, &error)) {
        ui::MsgBox(error.isEmpty() ? ebid::kNoScratchFolder : error, ui::Buttons::Ok, ui::Icon::Warning,
                   ui::kShortTitle);
        return;
    }
    try {
        fillKtj(bideval::LoadKTJ(database));
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("控制价文件中的数据库无法读取：%1\n%2").arg(QDir::toNativeSeparators(path), errorDescription(e)),
                   ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
    }
}

void frmPBQDSD::cmdSure_Click()
{
    bideval::PackageRequest request;
    request.tree = &m_tree;
    request.selectedRow = m_gcRow;
    request.kind = m_cmbKind->currentIndex() + 1;
    request.jjKind = m_jjKind;
    request.programFolder = m_programFolder.isEmpty() ? modStart::AppFolders.AppPath : m_programFolder;
    request.databasePassword = m_passwordSet ? m_password : modStart::DatabasePassword;
    request.ktj = m_ktjRows;
    request.progress = [this](int done, int total, const QString& unitWork) {
        m_cp->setRange(0, qMax(1, total));
        m_cp->setValue(done);
        if (!unitWork.isEmpty())
            m_lblCaption->setText(kCaptionBusy + QStringLiteral("  ") + unitWork);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };

    m_lblCaption->setText(kCaptionBusy);
    m_cmdSure->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bideval::PackageResult result = bideval::MakePackage(request);
    QApplication::restoreOverrideCursor();
    m_cmdSure->setEnabled(true);
    if (!result.ok) {
        m_lblCaption->setText(kCaptionIdle);
        m_cp->setValue(0);
        ui::MsgBox(result.error, ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    m_projectName = result.projectName;
    m_packagePath = result.packagePath;
    m_lblFilename->setText(QDir::toNativeSeparators(result.packagePath));
    m_lblCaption->setText(kCaptionDone);
    m_cmdCopy->setEnabled(true);
    if (!result.missingResources.isEmpty())
        ui::MsgBox(QStringLiteral("下列资源在材料表中没有找到，其定额已写入，资源未写入：\n") + result.missingResources.join(u'\n'),
                   ui::Buttons::Ok, ui::Icon::Information);
}

void frmPBQDSD::cmdCopy_Click()
{
    if (m_packagePath.isEmpty())
        return;
    ui::SaveOptions options;
    options.confirmOverwrite = true;
    options.defaultSuffix = QStringLiteral("qdz");
    const QString target = ui::getSaveFileName(QStringLiteral("复制到..."), QFileInfo(m_packagePath).fileName(),
                                               QStringLiteral("评标文件(*.qdz)|*.qdz"), options);
    if (target.isEmpty())
        return;
    QString error;
    if (QFileInfo(target).absoluteFilePath() != QFileInfo(m_packagePath).absoluteFilePath()
        && !ebid::publishFile(m_packagePath, target, &error)) {
        ui::MsgBox(QStringLiteral("复制评标文件失败：") + error, ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    accept();
}
