#pragma once
#include <QString>
#include <memory>

class QMessageBox;
class QWidget;

// The one message-box function of the program. Every message the user sees goes through
// ui::MsgBox, so that tests can install a responder that records each text and answers it.
namespace ui {

inline const QString kProductTitle = QStringLiteral("墨凡套价营改增版");
inline const QString kShortTitle = QStringLiteral("墨凡套价");

enum class Icon { None, Information, Warning, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MessageRequest {
    QString text;
    QString caption;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    int defaultButton = 0;  // 0-based index among the box's buttons, left to right
};

// Shows a modal box (caption defaults to the product title) and returns the button pressed.
// Closing the box with Escape or its close button answers Cancel, or No for a Yes/No box,
// or Ok for a box with only Ok.
Answer MsgBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
              const QString& caption = kProductTitle, int defaultButton = 0);

// Shorthands for the boxes most Parts show.
void Information(const QString& text, const QString& caption = kProductTitle);
void Warning(const QString& text, const QString& caption = kProductTitle);
void Critical(const QString& text, const QString& caption = kProductTitle);
// Yes/No question; returns true for Yes.
bool AskYesNo(const QString& text, const QString& caption = kProductTitle, bool defaultNo = false);

// The box MsgBox shows for a request, made but not shown: the icon, the text, the caption, the
// buttons in Chinese with the default one, and at least the width its caption needs.
std::unique_ptr<QMessageBox> makeMessageBox(const MessageRequest& request, QWidget* parent = nullptr);
// The width (pixels) a window needs for its caption to show whole in the title bar.
int captionWidth(const QString& caption);

// Answers message boxes in place of the user (tests, or a batch mode). While one is installed
// no modal box is shown.
class MessageResponder {
public:
    virtual ~MessageResponder() = default;
    virtual Answer answer(const MessageRequest& request) = 0;
};

// Installs a responder (nullptr restores the real boxes); returns the one it replaces.
MessageResponder* setMessageResponder(MessageResponder* responder);
MessageResponder* messageResponder();

// The window that boxes are parented to, when one is set (the main window).
void setMessageParent(QWidget* parent);
// That window, or nullptr when none is set or it has gone. The progress window is placed over it.
QWidget* messageParent();
// The window a box or a file dialog is shown over: the modal window the user works in when one
// is shown (a library window over the main window), else messageParent(), else the active window.
// A box over the main window would put the main window over that modal window.
QWidget* boxParent();

}  // namespace ui
