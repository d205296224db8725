#include "legacy/rizhao/frmPBQDRZ2.h"


#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

int twips(const QWidget* w, int value) { return qRound(value * w->logicalDpiX() / 1440.0); }

}  // namespace

frmPBQDRZ2::frmPBQDRZ2(QWidget* parent) : bideval::PackageDialog(parent)
{
    setJJKind(1);
    setObjectName(QStringLiteral("frmPBQDRZ2"));
    setWindowTitle(QStringLiteral("生成日照评标文件"));
    // A fixed tool window: no minimise or maximise box.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* pic = new QFrame(this);
    pic->setObjectName(QStringLiteral("pic"));
    pic->setFrameShape(QFrame::StyledPanel);
    m_lblCaption = new QLabel(QStringLiteral("数据生成"), pic);
    m_lblCaption->setObjectName(QStringLiteral("lblCaption"));
    m_cp = new QProgressBar(pic);
    m_cp->setObjectName(QStringLiteral("cp"));
    m_cp->setRange(0, 1);
    m_cp->setValue(0);
    m_cp->setTextVisible(false);
    m_lblFilename = new QLabel(QStringLiteral("保存位置："), pic);
    m_lblFilename->setObjectName(QStringLiteral("lblFilename"));
    m_lblFilename->setWordWrap(true);
    m_lblFilename->setMinimumHeight(twips(this, 615));
    m_lblFilename->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblFilename->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_cmdCopy = new QPushButton(QStringLiteral("复制到..."), this);
    m_cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    m_cmdCopy->setEnabled(false);
    m_cmdSure = new QPushButton(QStringLiteral("生成"), this);
    m_cmdSure->setObjectName(QStringLiteral("cmdSure"));
    m_cmdCancel = new QPushButton(QStringLiteral("关闭"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {m_cmdCopy, m_cmdSure, m_cmdCancel})
        b->setAutoDefault(false);

    auto* panel = new QVBoxLayout(pic);
    panel->setContentsMargins(twips(this, 120), twips(this, 240), twips(this, 120), twips(this, 60));
    panel->addWidget(m_lblCaption);
    panel->addWidget(m_cp);
    panel->addWidget(m_lblFilename);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdCopy);
    buttons->addStretch();
    buttons->addWidget(m_cmdSure);
    buttons->addWidget(m_cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pic, 1);
    layout->addLayout(buttons);
    setFixedSize(QSize(twips(this, 5505), twips(this, 2460)).expandedTo(sizeHint()));

    connect(m_cmdSure, &QPushButton::clicked, this, [this] { cmdSure_Click(); });
    connect(m_cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmPBQDRZ2::~frmPBQDRZ2() = default;

void frmPBQDRZ2::cmdSure_Click()
{
    const bideval::PackageRequest handed = packageRequest();
    legacyrz::ExportRequest request;
    request.tree = handed.tree;
    request.selectedRow = handed.selectedRow;
    request.jjKind = handed.jjKind;
    request.programFolder = handed.programFolder;
    request.databasePassword = handed.databasePassword;
    request.previous = m_range;
    const bideval::PackageResult result =
        bideval::generatePackage(m_lblCaption, m_cp, m_lblFilename, m_cmdSure, [&](const bideval::ProgressFn& progress) {
            request.progress = progress;
            const legacyrz::ExportResult r = legacyrz::CreatRZData(request);
            m_range = r.range;
            bideval::PackageResult out;
            out.ok = r.ok;
            out.error = r.error;
            out.projectName = r.targetName;
            out.packagePath = r.path;
            return out;
        });
    if (!result.ok)
        return;
    m_targetPath = result.packagePath;
    m_cmdCopy->setEnabled(true);
}

void frmPBQDRZ2::cmdCopy_Click()
{
    if (bideval::copyPackage(m_targetPath, QStringLiteral("mdb")))
        accept();
}
