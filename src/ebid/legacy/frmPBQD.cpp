/*
 * Lets the user pick a kind, run the package writer and copy the finished package. Both dialogs go
 * through the protected constructor: a legacybid::Variant supplies the object name and the kind
 * list, and is handed on to the run. cmdSure_Click runs the writer and keeps the path of the
 * result, which cmdCopy_Click then needs.
 */
#include "ebid/legacy/frmPBQD.h"

#include "ebid/bideval/PackageDialogs.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A twip is 1/1440 inch, so at 96 dpi a value of 1815 becomes 121 pixels.
int twips(const QWidget* w, int value) { return qRound(value * w->logicalDpiX() / 1440.0); }

}  // namespace

frmPBQD::frmPBQD(QWidget* parent) : frmPBQD(legacybid::pbqdVariant(), parent) {}

// Only the variant's address is kept, so the variant must outlive the dialog; a temporary must not
// be passed.
frmPBQD::frmPBQD(const legacybid::Variant& variant, QWidget* parent) : bideval::PackageDialog(parent), m_variant(&variant)
{
    setObjectName(variant.className);
    setWindowTitle(QStringLiteral("生成评标文件"));
    // A fixed tool window: no minimise or maximise box.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const bool laiwu = variant.className == QLatin1String("frmPBQDLW");

    const RunPanel run = makeRunPanel();
    m_pic = run.pic;
    m_lblCaption = run.caption;
    m_cp = run.bar;
    m_lblFilename = run.filename;
    m_cmdCopy = run.copy;
    m_cmdSure = run.sure;
    m_cmdCancel = run.cancel;
    // The two dialogs differ in the label's background: the caption text's colour and the window's.
    m_lblFilename->setAutoFillBackground(true);
    m_lblFilename->setBackgroundRole(laiwu ? QPalette::Base : QPalette::HighlightedText);

    m_cmbKind = new QComboBox(this);
    m_cmbKind->setObjectName(QStringLiteral("cmbKind"));
    m_cmbKind->addItems(variant.kinds);
    m_cmbKind->setCurrentIndex(legacybid::kDefaultKind);
    m_cmbKind->setMinimumWidth(twips(this, 1815));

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
    // The hint is read after the layout is filled, so larger fonts can widen the window but never
    // cut off a control.
    setFixedSize(form.expandedTo(sizeHint()));

    connect(m_cmdSure, &QPushButton::clicked, this, [this] { cmdSure_Click(); });
    connect(m_cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
}

frmPBQD::~frmPBQD() = default;

void frmPBQD::cmdSure_Click()
{
    legacybid::Request request;
    request.package = packageRequest();
    bideval::PackageRequest& package = request.package;
    request.kindIndex = m_cmbKind->currentIndex();
    // The progress callback exists only inside generatePackage; `package` refers into `request`,
    // so setting it there reaches CreatPBData.
    const bideval::PackageResult result =
        bideval::generatePackage(m_lblCaption, m_cp, m_lblFilename, m_cmdSure, [&](const bideval::ProgressFn& progress) {
            package.progress = progress;
            return legacybid::CreatPBData(request, *m_variant);
        });
    // A failed run leaves the path of an earlier successful one in place.
    if (!result.ok)
        return;
    m_packagePath = result.packagePath;
    m_cmdCopy->setEnabled(true);
}

void frmPBQD::cmdCopy_Click()
{
    // The dialog closes only after a successful copy; otherwise it stays open for another try.
    if (bideval::copyPackage(m_packagePath))
        accept();
}

frmPBQDLW::frmPBQDLW(QWidget* parent) : frmPBQD(legacybid::lwVariant(), parent) {}
