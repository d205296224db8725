#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace ui {
namespace {

MessageResponder* g_responder = nullptr;
const char* const kAnswerProperty = "mofanAnswer";
constexpr int kTitleBarDecoration = 160;  // pixels: the window's icon, its buttons and margins
QPointer<QWidget> g_parent;

struct ButtonSpec {
    QMessageBox::StandardButton button;
    Answer answer;
};

QList<ButtonSpec> buttonsOf(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return {{QMessageBox::Ok, Answer::Ok}};
    case Buttons::OkCancel: return {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::YesNo: return {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}};
    case Buttons::YesNoCancel:
        return {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::RetryCancel: return {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::AbortRetryIgnore:
        return {{QMessageBox::Abort, Answer::Abort}, {QMessageBox::Retry, Answer::Retry}, {QMessageBox::Ignore, Answer::Ignore}};
    }
    return {{QMessageBox::Ok, Answer::Ok}};
}

QString chineseCaption(QMessageBox::StandardButton b)
{
    switch (b) {
    case QMessageBox::Ok: return QStringLiteral("确定");
    case QMessageBox::Cancel: return QStringLiteral("取消");
    case QMessageBox::Yes: return QStringLiteral("是(&Y)");
    case QMessageBox::No: return QStringLiteral("否(&N)");
    case QMessageBox::Retry: return QStringLiteral("重试(&R)");
    case QMessageBox::Abort: return QStringLiteral("中止(&A)");
    case QMessageBox::Ignore: return QStringLiteral("忽略(&I)");
    default: return {};
    }
}

Answer escapeAnswer(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    default: return Answer::Cancel;
    }
}

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

int captionWidth(const QString& caption)
{
    // The window manager draws the caption in its own font, often bold and larger than the
    // program's, beside the window's icon and its buttons.
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(caption) * 6 / 5 + kTitleBarDecoration;
}

std::unique_ptr<QMessageBox> makeMessageBox(const MessageRequest& request, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(qtIcon(request.icon), request.caption, request.text,
                                             QMessageBox::NoButton, parent);
    const QList<ButtonSpec> specs = buttonsOf(request.buttons);
    QList<QPushButton*> made;
    for (const ButtonSpec& s : specs) {
        QPushButton* pb = box->addButton(s.button);
        pb->setText(chineseCaption(s.button));
        pb->setProperty(kAnswerProperty, static_cast<int>(s.answer));
        made.append(pb);
    }
    if (request.defaultButton >= 0 && request.defaultButton < made.size())
        box->setDefaultButton(made.at(request.defaultButton));
    // A short text must not leave the caption cut off: the box is at least as wide as its
    // caption needs.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(captionWidth(request.caption), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

Answer MsgBox(const QString& text, Buttons buttons, Icon icon, const QString& caption, int defaultButton)
{
    MessageRequest request{text, caption, icon, buttons, defaultButton};
    if (g_responder)
        return g_responder->answer(request);

    // A box asked while a modal window is up belongs to that window, so that the window manager
    // keeps it (and the windows under it) above the main window.
    const std::unique_ptr<QMessageBox> box = makeMessageBox(request, boxParent());
    box->exec();
    if (QAbstractButton* clicked = box->clickedButton()) {
        const QVariant answer = clicked->property(kAnswerProperty);
        if (answer.isValid())
            return static_cast<Answer>(answer.toInt());
    }
    return escapeAnswer(buttons);
}

void Information(const QString& text, const QString& caption) { MsgBox(text, Buttons::Ok, Icon::Information, caption); }
void Warning(const QString& text, const QString& caption) { MsgBox(text, Buttons::Ok, Icon::Warning, caption); }
void Critical(const QString& text, const QString& caption) { MsgBox(text, Buttons::Ok, Icon::Critical, caption); }

bool AskYesNo(const QString& text, const QString& caption, bool defaultNo)
{
    return MsgBox(text, Buttons::YesNo, Icon::Question, caption, defaultNo ? 1 : 0) == Answer::Yes;
}

MessageResponder* setMessageResponder(MessageResponder* responder)
{
    MessageResponder* previous = g_responder;
    g_responder = responder;
    return previous;
}

MessageResponder* messageResponder() { return g_responder; }

void setMessageParent(QWidget* parent) { g_parent = parent; }

QWidget* messageParent() { return g_parent.data(); }

QWidget* boxParent()
{
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    if (QWidget* w = messageParent())
        return w;
    return QApplication::activeWindow();
}

}  // namespace ui
