#include "ebid/bideval/PackageDialogs.h"

#include "ebid/common/EbidCommon.h"
#include "platform/grid/GridFile.h"
#include "startup/AppFolders.h"
#include "startup/StartupState.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace bideval {

void PackageDialog::setTreeFile(const QString& path)
{
    m_treeFile = path;
    ebid::loadTreeCopy(path, m_tree);
}

QString PackageDialog::programFolder() const
{
    return m_programFolder.isEmpty() ? modStart::AppFolders.AppPath : m_programFolder;
}

PackageDialog::RunPanel PackageDialog::makeRunPanel()
{
    const auto twips = [this](int value) { return qRound(value * logicalDpiX() / 1440.0); };
    RunPanel p;
    p.pic = new QFrame(this);
    p.pic->setObjectName(QStringLiteral("pic"));
    p.pic->setFrameShape(QFrame::StyledPanel);
    p.caption = new QLabel(QStringLiteral("数据生成"), p.pic);
    p.caption->setObjectName(QStringLiteral("lblCaption"));
    p.bar = new QProgressBar(p.pic);
    p.bar->setObjectName(QStringLiteral("cp"));
    p.bar->setRange(0, 1);
    p.bar->setValue(0);
    p.bar->setTextVisible(false);
    p.filename = new QLabel(QStringLiteral("保存位置："), p.pic);
    p.filename->setObjectName(QStringLiteral("lblFilename"));
    p.filename->setWordWrap(true);
    p.filename->setMinimumHeight(twips(615));
    p.filename->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    p.filename->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* panel = new QVBoxLayout(p.pic);
    panel->setContentsMargins(twips(240), twips(120), twips(120), twips(60));
    panel->addWidget(p.caption);
    panel->addWidget(p.bar);
    panel->addWidget(p.filename);
    p.copy = new QPushButton(QStringLiteral("复制到..."), this);
    p.copy->setObjectName(QStringLiteral("cmdCopy"));
    p.copy->setEnabled(false);
    p.sure = new QPushButton(QStringLiteral("生成"), this);
    p.sure->setObjectName(QStringLiteral("cmdSure"));
    p.cancel = new QPushButton(QStringLiteral("关闭"), this);
    p.cancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {p.copy, p.sure, p.cancel})
        b->setAutoDefault(false);
    connect(p.cancel, &QPushButton::clicked, this, &QDialog::reject);
    return p;
}

PackageRequest PackageDialog::packageRequest() const
{
    PackageRequest request;
    request.tree = &m_tree;
    request.selectedRow = m_gcRow;
    request.jjKind = m_jjKind;
    request.programFolder = programFolder();
    request.databasePassword = m_passwordSet ? m_password : modStart::DatabasePassword;
    return request;
}

void runBusy(QLabel* caption, QProgressBar* bar, QPushButton* sure, bool fullWhenEmpty,
             const std::function<void(const ProgressFn& progress)>& run)
{
    const QString busy = QStringLiteral("正在生成数据,请稍候！");
    const ProgressFn progress = [caption, bar, busy, fullWhenEmpty](int done, int total, const QString& unitWork) {
        bar->setRange(0, qMax(1, total));
        bar->setValue(fullWhenEmpty && total == 0 ? 1 : done);
        if (!unitWork.isEmpty())
            caption->setText(busy + QStringLiteral("  ") + unitWork);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    caption->setText(busy);
    sure->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    run(progress);
    QApplication::restoreOverrideCursor();
    sure->setEnabled(true);
}

PackageResult generatePackage(QLabel* caption, QProgressBar* bar, QLabel* filename, QPushButton* sure,
                              const std::function<PackageResult(const ProgressFn& progress)>& run)
{
    PackageResult result;
    runBusy(caption, bar, sure, false, [&](const ProgressFn& progress) { result = run(progress); });
    if (!result.ok) {
        caption->setText(QStringLiteral("数据生成"));
        bar->setValue(0);
        ui::MsgBox(result.error, ui::Buttons::Ok, ui::Icon::Warning);
        return result;
    }
    filename->setText(QDir::toNativeSeparators(result.packagePath));
    caption->setText(QStringLiteral("生成完毕！"));
    if (!result.missingResources.isEmpty())
        ui::MsgBox(QStringLiteral("下列资源在材料表中没有找到，其定额已写入，资源未写入：\n") + result.missingResources.join(u'\n'),
                   ui::Buttons::Ok, ui::Icon::Information);
    return result;
}

bool copyPackage(const QString& packagePath, const QString& suffix)
{
    if (packagePath.isEmpty())
        return false;
    ui::SaveOptions options;
    options.confirmOverwrite = true;
    options.defaultSuffix = suffix;
    const QString target = ui::getSaveFileName(QStringLiteral("复制到..."), QFileInfo(packagePath).fileName(),
                                               QStringLiteral("评标文件(*.%1)|*.%1").arg(suffix), options);
    if (target.isEmpty())
        return false;
    QString error;
    if (QFileInfo(target).absoluteFilePath() != QFileInfo(packagePath).absoluteFilePath()
        && !ebid::publishFile(packagePath, target, &error)) {
        ui::MsgBox(QStringLiteral("复制评标文件失败：") + error, ui::Buttons::Ok, ui::Icon::Warning);
        return false;
    }
    return true;
}

}  // namespace bideval
