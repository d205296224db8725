/*
 * Builds the export window and drives one run: it checks the password, hands the tree copy and the
 * chosen row to jinan::CreatJNData and shows the outcome. A successful run is kept in m_generated,
 * and the follow-up buttons work from that record, not from the controls. m_repeated is the second
 * shared state: it holds back comparing and filling in while the package itself stays. Whoever
 * changes either of the two must call updateFollowUps afterwards, or the buttons show the old
 * state.
 */
#include "ebid/jinan/frmPBQD_JN.h"

#include "ebid/common/EbidCommon.h"
#include "ebid/common/EbidHooks.h"
#include "ebid/jinan/JinanExport.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/MessageBox.h"
#include "startup/AppFolders.h"
#include "storage/modMDI.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaptionIdle = QStringLiteral("数据生成");
const QString kCaptionDone = QStringLiteral("生成完毕!");
const QString kFilenameIdle = QStringLiteral("保存位置：");
const QString kFilenameDone = QStringLiteral("存放位置:");

}  // namespace

frmPBQD_JN::frmPBQD_JN(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPBQD_JN"));
    setWindowTitle(QStringLiteral("济南接口文件"));

    auto* pic = new QFrame(this);
    pic->setObjectName(QStringLiteral("pic"));
    pic->setFrameShape(QFrame::StyledPanel);
    m_lblCaption = new QLabel(kCaptionIdle, pic);
    m_lblCaption->setObjectName(QStringLiteral("lblCaption"));
    m_cp = new QProgressBar(pic);
    m_cp->setObjectName(QStringLiteral("cp"));
    // A range of 0 to 0 would make Qt show a busy bar, so the idle bar has one step and stands at
    // 0.
    m_cp->setRange(0, 1);
    m_cp->setValue(0);
    m_lblFilename = new QLabel(kFilenameIdle, pic);
    m_lblFilename->setObjectName(QStringLiteral("lblFilename"));
    m_lblFilename->setWordWrap(true);
    // Room for two lines from the start, so a long wrapped path does not push the layout about
    // when it appears.
    m_lblFilename->setMinimumHeight(2 * m_lblFilename->fontMetrics().lineSpacing());
    auto* picLayout = new QVBoxLayout(pic);
    picLayout->addWidget(m_lblCaption);
    picLayout->addWidget(m_cp);
    picLayout->addWidget(m_lblFilename);

    m_cmbKind = new QComboBox(this);
    m_cmbKind->setObjectName(QStringLiteral("cmbKind"));
    // The list index is cast to ExportKind here and in cmdSure_Click, so the texts must stand in
    // the order of the enum's values.
    m_cmbKind->addItems(jinan::kindTexts());
    m_cmbKind->setCurrentIndex(int(jinan::ExportKind::Bid));

    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a QDialog are auto-default unless told otherwise; then Enter in a
        // password box would press one of them.
        b->setAutoDefault(false);
        return b;
    };
    m_cmdCopy = button("cmdCopy", QStringLiteral("打开目录"));
    m_cmdSure = button("cmdSure", QStringLiteral("生成"));
    m_cmdBD = button("cmdBD", QStringLiteral("比对"));
    m_cmdTB = button("cmdTB", QStringLiteral("填报信息"));
    m_cmdCancel = button("cmdCancel", QStringLiteral("关闭"));
    // The re-zip stays out of sight, as the window has it.
    m_cmdZip = button("cmdZip", QStringLiteral("压缩"));
    // The button is in no layout, so without this it would lie over the window's top left corner.
    // Its click stays connected.
    m_cmdZip->hide();

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    const auto passwordBox = [frame](const char* name) {
        auto* box = new QLineEdit(frame);
        box->setObjectName(QLatin1String(name));
        box->setEchoMode(QLineEdit::Password);
        box->setMaxLength(jinan::kPasswordLength);
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        // These hints only steer input methods and on-screen keyboards. What the box really
        // accepts is settled by filterPassword.
        box->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText | Qt::ImhNoPredictiveText);
        return box;
    };
    m_txtLock = passwordBox("txtLock");
    m_txtLock2 = passwordBox("txtLock2");
    auto* label1 = new QLabel(QStringLiteral("密码："), frame);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* label2 = new QLabel(QStringLiteral("再次确认："), frame);
    label2->setObjectName(QStringLiteral("Label2"));
    auto* label3 = new QLabel(QStringLiteral("说明：  密码必须为8位，只允许输入0-9数字"), frame);
    label3->setObjectName(QStringLiteral("Label3"));
    label3->setStyleSheet(QStringLiteral("color: #800000;"));
    auto* frameLayout = new QGridLayout(frame);
    frameLayout->addWidget(label1, 0, 0);
    frameLayout->addWidget(m_txtLock, 0, 1);
    frameLayout->addWidget(label2, 1, 0);
    frameLayout->addWidget(m_txtLock2, 1, 1);
    frameLayout->addWidget(label3, 2, 0, 1, 2);

    m_rtxt = new QPlainTextEdit(this);
    m_rtxt->setObjectName(QStringLiteral("rtxt"));
    m_rtxt->setReadOnly(true);

    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(new QLabel(QStringLiteral("文件类型："), this));
    kindRow->addWidget(m_cmbKind, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_cmdCopy, m_cmdSure, m_cmdBD, m_cmdTB, m_cmdCancel})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pic);
    layout->addLayout(kindRow);
    layout->addLayout(buttons);
    layout->addWidget(frame);
    layout->addWidget(m_rtxt, 1);
    resize(520, 520);

    connect(m_cmdSure, &QPushButton::clicked, this, [this] { cmdSure_Click(); });
    connect(m_cmdTB, &QPushButton::clicked, this, [this] { cmdTB_Click(); });
    connect(m_cmdBD, &QPushButton::clicked, this, [this] { ShowCompareWindow(); });
    connect(m_cmdZip, &QPushButton::clicked, this, [this] { cmdZip_Click(); });
    connect(m_cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit* box : {m_txtLock, m_txtLock2})
        connect(box, &QLineEdit::textChanged, this, [this, box] { filterPassword(box); });
    // Comes last because it needs all the buttons to exist; with no package yet it disables every
    // follow-up.
    updateFollowUps();
}

frmPBQD_JN::~frmPBQD_JN() = default;

void frmPBQD_JN::setTreeFile(const QString& path)
{
    m_treeFile = path;
    ebid::loadTreeCopy(path, m_tree);
}

QString frmPBQD_JN::programFolder() const
{
    // An empty folder means not set. It is looked up at each call, so a folder set after
    // construction still counts.
    return m_programFolder.isEmpty() ? modStart::AppFolders.AppPath : m_programFolder;
}

// Runs on every change of a password box, typed or pasted. Its own setText raises textChanged and
// so calls it again; the comparison ends that second call, as the text then has nothing left to
// drop.
void frmPBQD_JN::filterPassword(QLineEdit* box)
{
    const QString digits = jinan::GettxtNum(box->text());
    if (digits == box->text())
        return;
    // setText moves the cursor to the end, so its place is worked out first, moved back by the
    // number of characters dropped. With 12a3 and the cursor behind the a, 3 becomes 2 and it
    // stands between 2 and 3.
    const int cursor = box->cursorPosition() - int(box->text().size() - digits.size());
    box->setText(digits);
    box->setCursorPosition(qBound(0, cursor, int(digits.size())));
}

// The single place that sets the follow-up buttons. Opening the folder and zipping need a package
// only; the two windows must also be registered under their class names.
void frmPBQD_JN::updateFollowUps()
{
    const bool on = m_generated.valid;
    m_cmdCopy->setEnabled(on);
    m_cmdZip->setEnabled(on);
    // A package with repeated codes is not compared nor filled in: its follow-ups stay disabled.
    const bool followUps = on && !m_repeated;
    m_cmdBD->setEnabled(followUps && ebid::hasWindow(QStringLiteral("frmPBQD_JNHD")));
    m_cmdTB->setEnabled(followUps && ebid::hasWindow(QStringLiteral("frmPBQD_JNinfo")));
}

QString frmPBQD_JN::reportText() const { return m_rtxt->toPlainText(); }

void frmPBQD_JN::cmdSure_Click()
{
    m_rtxt->clear();
    const auto kind = jinan::ExportKind(m_cmbKind->currentIndex());
    // A tender is not checked for a password; the other kinds need both entries to pass CheckLock,
    // whose answer is the text to show, empty when all is well.
    if (kind != jinan::ExportKind::Tender) {
        if (const QString refusal = jinan::CheckLock(m_txtLock->text(), m_txtLock2->text()); !refusal.isEmpty()) {
            ui::MsgBox(refusal, ui::Buttons::Ok, ui::Icon::Warning);
            // Leaves before the reset below, so the package of an earlier run and its follow-ups
            // remain usable.
            return;
        }
    }
    // Each run starts afresh: an earlier result neither holds back a clean run nor stands for it.
    m_repeated = false;
    m_generated = Generated();
    updateFollowUps();
    m_lblCaption->setText(kCaptionIdle);
    m_lblFilename->setText(kFilenameIdle);

    jinan::ExportRequest request;
    // The request only points to the window's tree, and the progress callback holds this window;
    // both are good because the run finishes within this call.
    request.tree = &m_tree;
    request.selectedRow = m_gcRow;
    request.kind = kind;
    request.password = m_txtLock->text();
    request.programFolder = programFolder();
    request.progress = [this](int done, int total) {
        // A total of 0 is raised to 1, again to keep the bar from turning into a busy bar.
        m_cp->setRange(0, qMax(1, total));
        m_cp->setValue(done);
        // The run blocks the window's thread, so this is what repaints the bar. User input is held
        // back, so no click can start something else or close the window halfway.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    m_cmdSure->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const jinan::ExportResult result = jinan::CreatJNData(request);
    // Cursor and button are restored before the result is looked at, so the message boxes of both
    // outcomes appear with the normal cursor.
    QApplication::restoreOverrideCursor();
    m_cmdSure->setEnabled(true);
    if (!result.ok) {
        m_cp->setValue(0);
        ui::MsgBox(result.error, ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    // The values are given by position and must follow the order of the fields in Generated. The
    // kind is the one the run reports, not the one in the list.
    m_generated = {true, result.kind, result.projectName, result.folder, result.singleItemPath, result.packagePath};
    m_repeated = result.repeated;
    m_rtxt->setPlainText(result.report.join(u'\n'));
    m_lblCaption->setText(kCaptionDone);
    m_lblFilename->setText(kFilenameDone + QDir::toNativeSeparators(result.folder));
    updateFollowUps();
    // Warnings come one box each, the notes together in a single box; both are shown before a
    // follow-up window opens.
    for (const QString& warning : result.warnings)
        ui::MsgBox(warning, ui::Buttons::Ok, ui::Icon::Warning);
    if (!result.notes.isEmpty())
        ui::MsgBox(result.notes.join(u'\n'), ui::Buttons::Ok, ui::Icon::Information);
    // Repeated codes: the package stands and the report shows them; no follow-up window opens.
    if (m_repeated)
        return;
    // Bids and control prices go on to the comparison, a tender to the fill-in window. If that
    // window is not registered, the call returns silently.
    if (kind != jinan::ExportKind::Tender)
        ShowCompareWindow();
    else
        cmdTB_Click();
}

// Checks the state itself instead of relying on the disabled button, because cmdSure_Click and
// other windows call it directly.
void frmPBQD_JN::cmdTB_Click()
{
    if (!m_generated.valid || m_repeated || !ebid::hasWindow(QStringLiteral("frmPBQD_JNinfo")))
        return;
    const int answer = ebid::showModal(QStringLiteral("frmPBQD_JNinfo"), this,
                                       {{QStringLiteral("GetPBKind"), int(m_generated.kind)},
                                        {QStringLiteral("GetSysdataPath"), m_generated.singleItemPath}});
    // The package carries what was saved; a window closed without saving changed nothing.
    if (answer != QDialog::Accepted)
        return;
    QString error;
    if (!jinan::ZipGCFile(m_generated.folder, m_generated.kind, &error))
        ui::MsgBox(error, ui::Buttons::Ok, ui::Icon::Warning);
}

// Has the same guard as cmdTB_Click, but the window's answer is not used and the package is not
// zipped again.
void frmPBQD_JN::ShowCompareWindow()
{
    if (!m_generated.valid || m_repeated || !ebid::hasWindow(QStringLiteral("frmPBQD_JNHD")))
        return;
    ebid::showModal(QStringLiteral("frmPBQD_JNHD"), this,
                    {{QStringLiteral("GetXMTBName"), m_generated.singleItemPath},
                     {QStringLiteral("GetXMTBPath"), m_generated.folder},
                     {QStringLiteral("GetPBKind"), int(m_generated.kind)}});
}

// Needs a package but does not ask about repeated codes, since such a package stands as well.
void frmPBQD_JN::cmdZip_Click()
{
    if (!m_generated.valid)
        return;
    QString error;
    if (!jinan::ZipGCFile(m_generated.folder, m_generated.kind, &error))
        ui::MsgBox(error, ui::Buttons::Ok, ui::Icon::Warning);
}

void frmPBQD_JN::cmdCopy_Click()
{
    // The folder of every Jinan package, not the project's own.
    const QString root = jinan::outputRoot(programFolder());
    // Makes the folder if it is not there yet, so the Explorer has something to open; an existing
    // one is left as it is.
    QDir().mkpath(root);
    modMDI::OpenInExplorer(root);
}
