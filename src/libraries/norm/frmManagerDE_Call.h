#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

// 提示, the price-change prompt of the regional price generator: the item with its stored price,
// the new price and the question, answered 确定(&Y) "Sure", 跳过(&S) "Skip", 全部(&A) "All" or
// 取消(&C) "Cancel"; Esc and the close box answer "Cancel". The caller sets the two lines and the
// state, shows it and reads GetReturnString, which keeps its value after the dialog has closed.
// Only the prompt's panel is built (the states "CallDS" and "CallDJ" have no caller): every state
// shows the prompt.
class frmManagerDE_Call : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString GetFormState READ formState WRITE setFormState)
    Q_PROPERTY(QString GetWarningSourcePrice READ sourcePrice WRITE setSourcePrice)
    Q_PROPERTY(QString GetWarningNewPrice READ newPrice WRITE setNewPrice)
    Q_PROPERTY(QString GetReturnString READ returnString)
public:
    explicit frmManagerDE_Call(QWidget* parent = nullptr);

    QString formState() const { return m_state; }
    void setFormState(const QString& state) { m_state = state; }
    QString sourcePrice() const { return m_source; }
    void setSourcePrice(const QString& text) { m_source = text; }
    QString newPrice() const { return m_new; }
    void setNewPrice(const QString& text) { m_new = text; }
    QString returnString() const { return m_result; }

    // Shows the prompt modally (result "Cancel" until a button answers) and returns the result.
    QString ask();

    // Answers in place of the user while one is set (tests): the result text for the dialog as it
    // would show, without showing it.
    using Responder = std::function<QString(const frmManagerDE_Call& prompt)>;
    static void setResponder(Responder responder);

    QPushButton* cmdSure() const { return m_sure; }
    QPushButton* cmdSkip() const { return m_skip; }
    QPushButton* cmdAll() const { return m_all; }
    QPushButton* cmdCancel() const { return m_cancel; }
    QLabel* lblSourcePrice() const { return m_sourceLabel; }
    QLabel* lblNewPrice() const { return m_newLabel; }

private:
    void answer(const char* result);

    QString m_state;
    QString m_source;
    QString m_new;
    QString m_result = QStringLiteral("Cancel");
    QLabel* m_sourceLabel = nullptr;
    QLabel* m_newLabel = nullptr;
    QPushButton* m_sure = nullptr;
    QPushButton* m_skip = nullptr;
    QPushButton* m_all = nullptr;
    QPushButton* m_cancel = nullptr;
};
