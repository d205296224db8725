#include "ebid/bideval/frmPBQDSD.h"

#include "ebid/bideval/PackageDialogs.h"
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
const QString kFilenameIdle = QStringLiteral("保存位置：");

}  // namespace

frmPBQDSD::frmPBQDSD(QWidget* parent) : bideval::PackageDialog(parent)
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
        // The database came out into the scratch folder: named as the package's member.
        ui::MsgBox(ebid::inPackageWords(QStringLiteral("控制价文件中的数据库无法读取：%1\n%2")
                                            .arg(QDir::toNativeSeparators(path), errorDescription(e)),
                                        scratch.path(), path),
                   ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
    }
}

void frmPBQDSD::cmdSure_Click()
{
    bideval::PackageRequest request = packageRequest();
    request.kind = m_cmbKind->currentIndex() + 1;
    request.ktj = m_ktjRows;
    const bideval::PackageResult result =
        bideval::generatePackage(m_lblCaption, m_cp, m_lblFilename, m_cmdSure, [&](const bideval::ProgressFn& progress) {
            request.progress = progress;
            return bideval::MakePackage(request);
        });
    if (!result.ok)
        return;
    m_projectName = result.projectName;
    m_packagePath = result.packagePath;
    m_cmdCopy->setEnabled(true);
}

void frmPBQDSD::cmdCopy_Click()
{
    if (bideval::copyPackage(m_packagePath))
        accept();
}
