/*
 * The dialog that starts the Rizhao export and copies its result elsewhere. The constructor takes
 * its controls from the base class's run panel and connects two buttons. The sure button turns the
 * dialog's request into an ExportRequest and runs CreatRZData inside generatePackage; success
 * stores the path and enables the copy button, which works on that path.
 */
#include "legacy/rizhao/frmPBQDRZ2.h"

#include "editor/sheets/EditorEnvironment.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// 1440 twips make an inch, so at 96 dpi a width of 5505 becomes 367 pixels.
int twips(const QWidget* w, int value) { return qRound(value * w->logicalDpiX() / 1440.0); }

}  // namespace

frmPBQDRZ2::frmPBQDRZ2(QWidget* parent) : bideval::PackageDialog(parent)
{
    setJJKind(1);
    setObjectName(QStringLiteral("frmPBQDRZ2"));
    setWindowTitle(QStringLiteral("生成日照评标文件"));
    // A fixed tool window: no minimise or maximise box.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    const RunPanel run = makeRunPanel();
    m_lblCaption = run.caption;
    m_cp = run.bar;
    m_lblFilename = run.filename;
    m_cmdCopy = run.copy;
    m_cmdSure = run.sure;
    m_cmdCancel = run.cancel;

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdCopy);
    buttons->addStretch();
    buttons->addWidget(m_cmdSure);
    buttons->addWidget(m_cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(run.pic, 1);
    layout->addLayout(buttons);
    // Comes after the layouts are filled, because sizeHint depends on them; the window grows where
    // its contents need more than the fixed measure.
    setFixedSize(QSize(twips(this, 5505), twips(this, 2460)).expandedTo(sizeHint()));

    connect(m_cmdSure, &QPushButton::clicked, this, [this] { cmdSure_Click(); });
    connect(m_cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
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
    request.library = &editor::mainConnection();
    request.previous = m_range;
    const bideval::PackageResult result =
        bideval::generatePackage(m_lblCaption, m_cp, m_lblFilename, m_cmdSure, [&](const bideval::ProgressFn& progress) {
            request.progress = progress;
            const legacyrz::ExportResult r = legacyrz::CreatRZData(request);
            // Stored before success is known, so the next run gets this range as its previous one
            // even after a failure.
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
    // The dialog closes only when the copy went through; otherwise it stays open for another try.
    if (bideval::copyPackage(m_targetPath, QStringLiteral("mdb")))
        accept();
}
