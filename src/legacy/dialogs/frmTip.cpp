/*
 * Shows one randomly drawn tip from a text file and draws another on request. The constructor
 * builds the controls and then reads the start-up switch: if it is off, no file is read and
 * m_wanted turns false, which makes setVisible and exec refuse to open the window. Otherwise
 * LoadTips fills the list, pickTip draws a number and DisplayCurrentTip puts that tip in the
 * label. Toggling the box writes the switch at once, without waiting for the dialog to close.
 */
#include "legacy/dialogs/frmTip.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>

#include "legacy/Twips.h"
#include "legacy/dialogs/SmallWindows.h"
#include "startup/AppFolders.h"

using legacy::px;

frmTip::frmTip(QWidget* parent, const QString& folder) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("日积月累"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Tall enough for the start-up box under the tip frame.
    setFixedSize(px(5685), px(3360));
    const auto at = [](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(px(left), px(top), px(width), px(height));
    };
    auto* picture = new QFrame(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setAutoFillBackground(true);
    QPalette white = picture->palette();
    white.setColor(QPalette::Window, Qt::white);
    picture->setPalette(white);
    picture->setFrameShape(QFrame::StyledPanel);
    at(picture, 120, 120, 3735, 2715);
    auto* know = new QLabel(QStringLiteral("您知道吗..."), picture);
    QFont bold = know->font();
    bold.setBold(true);
    know->setFont(bold);
    at(know, 540, 180, 2655, 255);
    lblTipText = new QLabel(picture);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    at(lblTipText, 180, 840, 3255, 1635);
    cmdOK = new QPushButton(QStringLiteral("确定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdNextTip = new QPushButton(QStringLiteral("下一条提示(&N)"), this);
    cmdNextTip->setObjectName(QStringLiteral("cmdNextTip"));
    cmdNextTip->setAutoDefault(false);
    chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("在启动时显示提示(&S)"), this);
    chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    at(cmdOK, 4080, 120, 1455, 375);
    at(cmdNextTip, 4080, 600, 1455, 375);
    at(chkLoadTipsAtStartup, 120, 2940, 2655, 315);
    connect(cmdOK, &QPushButton::clicked, this, [this] { accept(); });
    connect(cmdNextTip, &QPushButton::clicked, this, [this] { cmdNextTip_Click(); });
    connect(chkLoadTipsAtStartup, &QCheckBox::toggled, this, [](bool on) { legacy::SetTipsAtStartup(on); });

    // Set before LoadTips, which draws the first tip through it; calling an empty std::function
    // would throw. A generator given later through setRandom serves only the draws that follow.
    m_random = [] { return QRandomGenerator::global()->generateDouble(); };
    if (!legacy::TipsAtStartup()) {
        m_wanted = false;
        return;
    }
    // Ticking the box writes the switch as 1.
    chkLoadTipsAtStartup->setChecked(true);
    legacy::SetTipsAtStartup(true);
    const QString from = folder.isEmpty() ? modStart::AppFolders.AppPath : folder;
    // The list is tested as well because LoadTips answers true whenever the file was found, even
    // if it held no tip.
    if (!LoadTips(QDir(from).filePath(legacy::kTipFileName)) || m_tips.isEmpty())
        lblTipText->setText(legacy::MissingTipsText());
}

// QWidget::show() ends in this virtual, so the one test covers it too; hiding is passed on in
// either state.
void frmTip::setVisible(bool visible)
{
    // Switched off: it is never seen.
    if (visible && !m_wanted)
        return;
    QDialog::setVisible(visible);
}

int frmTip::exec()
{
    // Switched off: a caller waiting for it goes on at once.
    if (!m_wanted) {
        // Stored as well as returned, so that result() agrees with what the caller got.
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

bool frmTip::LoadTips(const QString& sFile)
{
    bool found = false;
    m_tips = legacy::ReadTips(sFile, &found);
    if (!found)
        return false;
    pickTip();
    return true;
}

void frmTip::pickTip()
{
    m_current = legacy::PickTip(m_random(), int(m_tips.size()));
    DisplayCurrentTip();
}

void frmTip::DisplayCurrentTip()
{
    // m_current counts from 1: with 3 tips, 3 shows m_tips[2], while 0 (nothing drawn yet) or 4
    // leaves the label as it is.
    if (m_tips.isEmpty() || m_current < 1 || m_current > m_tips.size())
        return;
    lblTipText->setText(m_tips[m_current - 1]);
}

void frmTip::cmdNextTip_Click()
{
    pickTip();
}

QString frmTip::shownText() const
{
    return lblTipText->text();
}
