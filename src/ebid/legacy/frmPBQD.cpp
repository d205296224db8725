#include "ebid/legacy/frmPBQD.h"

#include "ebid/bideval/PackageDialogs.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaptionIdle = QStringLiteral("数据生成");
const QString kFilenameIdle = QStringLiteral("保存位置：");

int twips(const QWidget* w, int value) { return qRound(value * w->logicalDpiX() / 1440.0); }

}  // namespace

frmPBQD::frmPBQD(QWidget* parent) : frmPBQD(legacybid::pbqdVariant(), parent) {}

frmPBQD::frmPBQD(const legacybid::Variant& variant, QWidget* parent) : bideval::PackageDialog(parent), m_variant(&variant)
{
    setObjectName(variant.className);
    setWindowTitle(QStringLiteral("生成评标文件"));
    // A fixed tool window: no minimise or maximise box.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const bool laiwu = variant.className == QLatin1String("frmPBQDLW");

    m_pic = new QFrame(this);
    m_pic->setObjectName(QStringLiteral("pic"));
    m_pic->setFrameShape(QFrame::StyledPanel);
    m_lblCaption = new QLabel(kCaptionIdle, m_pic);
    m_lblCaption->setObjectName(QStringLiteral("lblCaption"));
    m_cp = new QProgressBar(m_pic);
    m_cp->setObjectName(QStringLiteral("cp"));
    m_cp->setRange(0, 1);
    m_cp->setValue(0);
    m_cp->setTextVisible(false);
    m_lblFilename = new QLabel(kFilenameIdle, m_pic);
    m_lblFilename->setObjectName(QStringLiteral("lblFilename"));
    m_lblFilename->setWordWrap(true);
    m_lblFilename->setMinimumHeight(twips(this, 615));
    m_lblFilename->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblFilename->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The two dialogs differ in the label's background: the caption text's colour and the window's.
    m_lblFilename->setAutoFillBackground(true);
    m_lblFilename->setBackgroundRole(laiwu ? QPalette::Base : QPalette::HighlightedText);

    m_cmbKind = new QComboBox(this);
    m_cmbKind->setObjectName(QStringLiteral("cmbKind"));
    m_cmbKind->addItems(variant.kinds);
    m_cmbKind->setCurrentIndex(legacybid::kDefaultKind);
    m_cmbKind->setMinimumWidth(twips(this, 1815));
    m_cmdCopy = new QPushButton(QStringLiteral("复制到..."), this);
    m_cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    m_cmdCopy->setEnabled(false);
    m_cmdSure = new QPushButton(QStringLiteral("生成"), this);
    m_cmdSure->setObjectName(QStringLiteral("cmdSure"));
    m_cmdCancel = new QPushButton(QStringLiteral("关闭"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {m_cmdCopy, m_cmdSure, m_cmdCancel})
        b->setAutoDefault(false);

    auto* panel = new QVBoxLayout(m_pic);
    panel->setContentsMargins(twips(this, 240), twips(this, 120), twips(this, 120), twips(this, 60));
    panel->addWidget(m_lblCaption);
    panel->addWidget(m_cp);
    panel->addWidget(m_lblFilename);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmbKind);
    buttons->addStretch();
    buttons->addWidget(m_cmdCopy);
    buttons->addWidget(m_cmdSure);
    buttons->addWidget(m_cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, twips(this, 60), twips(this, 60));
    layout->addWidget(m_pic, 1);
    layout->addLayout(buttons);
    const QSize form = laiwu ? QSize(twips(this, 4980), twips(this, 2130)) : QSize(twips(this, 5010), twips(this, 2145));
    setFixedSize(form.expandedTo(sizeHint()));

    connect(m_cmdSure, &QPushButton::clicked, this, [this] { cmdSure_Click(); });
    connect(m_cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmPBQD::~frmPBQD() = default;

void frmPBQD::cmdSure_Click()
{
    legacybid::Request request;
    request.package = packageRequest();
    bideval::PackageRequest& package = request.package;
    request.kindIndex = m_cmbKind->currentIndex();
    const bideval::PackageResult result =
        bideval::generatePackage(m_lblCaption, m_cp, m_lblFilename, m_cmdSure, [&](const bideval::ProgressFn& progress) {
            package.progress = progress;
            return legacybid::CreatPBData(request, *m_variant);
        });
    if (!result.ok)
        return;
    m_packagePath = result.packagePath;
    m_cmdCopy->setEnabled(true);
}

void frmPBQD::cmdCopy_Click()
{
    if (bideval::copyPackage(m_packagePath))
        accept();
}

frmPBQDLW::frmPBQDLW(QWidget* parent) : frmPBQD(legacybid::lwVariant(), parent) {}
