/*
 * Puts a source text and a new text before the user and returns the answer as one of the words
 * Sure, Skip, All or Cancel. The constructor builds the labels and buttons once; ask() refills the
 * texts at each call, runs the dialog modally and returns the word that answer() stored. A
 * responder, shared by all instances, can reply in place of the user, and then no window is shown.
 */
#include "libraries/norm/frmManagerDE_Call.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Created on first use and empty until setResponder() fills it; while it is empty, ask() shows the
// dialog.
frmManagerDE_Call::Responder& responder()
{
    static frmManagerDE_Call::Responder r;
    return r;
}

constexpr int kTwipsPerPixel = 15;

// Integer division drops the remainder: 3900 twips give 260 pixels, 1425 give 95.
int px(int twips)
{
    return twips / kTwipsPerPixel;
}

}  // namespace

void frmManagerDE_Call::setResponder(Responder r)
{
    responder() = std::move(r);
}

frmManagerDE_Call::frmManagerDE_Call(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmManagerDE_Call"));
    // A tool window with its close box, no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("picProduceMessage"));
    // A child widget paints its own Window colour only with this set; without it the tooltip
    // colour below would not show.
    panel->setAutoFillBackground(true);
    QPalette info = panel->palette();
    info.setColor(QPalette::Window, palette().color(QPalette::ToolTipBase));
    panel->setPalette(info);
    auto* icon = new QLabel(panel);
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(side, side));
    m_sourceLabel = new QLabel(panel);
    m_sourceLabel->setObjectName(QStringLiteral("lblSourcePrice"));
    m_newLabel = new QLabel(panel);
    m_newLabel->setObjectName(QStringLiteral("lblNewPrice"));
    auto* texts = new QVBoxLayout;
    texts->addWidget(m_sourceLabel);
    texts->addWidget(m_newLabel);
    auto* upper = new QHBoxLayout(panel);
    upper->setContentsMargins(px(120), px(90), px(120), px(90));
    upper->addWidget(icon, 0, Qt::AlignTop);
    upper->addLayout(texts, 1);

    const auto button = [this](const char* name, const char* caption, const char* result) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // Enter then goes to the default button, cmdSure, even when another button has the focus.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, result] { answer(result); });
        return b;
    };
    m_sure = button("cmdSure", "确定(&Y)", "Sure");
    m_skip = button("cmdSkip", "跳过(&S)", "Skip");
    m_all = button("cmdAll", "全部(&A)", "All");
    m_cancel = button("cmdCancel", "取消(&C)", "Cancel");
    m_sure->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(px(60), 0, px(60), px(30));
    for (QPushButton* b : {m_sure, m_skip, m_all, m_cancel})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(60));
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);
}

// Skip, All and Cancel all end as rejected, so only the stored word tells them apart, not the
// dialog's result code.
void frmManagerDE_Call::answer(const char* result)
{
    m_result = QString::fromLatin1(result);
    // Sure answers as accepted; the other answers close it as Esc does.
    if (m_result == QLatin1String("Sure"))
        accept();
    else
        reject();
}

QString frmManagerDE_Call::ask()
{
    // Every showing starts as a cancel, so that Esc and the close box answer "Cancel".
    m_result = QStringLiteral("Cancel");
    setWindowTitle(QStringLiteral("提示"));
    m_sourceLabel->setText(m_source);
    m_newLabel->setText(m_new);
    // The texts are already set here, so the responder can read them; its word is returned
    // unchecked.
    if (responder()) {
        m_result = responder()(*this);
        return m_result;
    }
    // 3900 by 1425 twips, wider where the lines need it; centred on the screen.
    adjustSize();
    resize(std::max(px(3900), sizeHint().width()), std::max(px(1425), sizeHint().height()));
    m_sure->setFocus();
    exec();
    return m_result;
}
