#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace ui {
namespace {

MessageResponder* g_responder = nullptr;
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

Answer MsgBox(const QString& text, Buttons buttons, Icon icon, const QString& caption, int defaultButton)
{
    MessageRequest request{text, caption, icon, buttons, defaultButton};
    if (g_responder)
        return g_responder->answer(request);

    QWidget* parent = g_parent ? g_parent.data() : QApplication::activeWindow();
    QMessageBox box(qtIcon(icon), caption, text, QMessageBox::NoButton, parent);
    const QList<ButtonSpec> specs = buttonsOf(buttons);
    QList<QAbstractButton*> made;
    for (const ButtonSpec& s : specs) {
        QPushButton* pb = box.addButton(s.button);
        pb->setText(chineseCaption(s.button));
        made.append(pb);
    }
    if (defaultButton >= 0 && defaultButton < made.size())
        box.setDefaultButton(static_cast<QPushButton*>(made.at(defaultButton)));
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (int i = 0; i < made.size(); ++i)
        if (made.at(i) == clicked)
            return specs.at(i).answer;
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

}  // namespace ui
