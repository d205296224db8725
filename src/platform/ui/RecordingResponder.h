#pragma once
#include <QList>
#include <QStringList>
#include <deque>

#include "platform/ui/MessageBox.h"

namespace ui {

// A responder for tests: records every box and answers from a queue, then with a default.
// Installs itself on construction and restores the previous responder when destroyed.
class RecordingResponder : public MessageResponder {
public:
    RecordingResponder();
    ~RecordingResponder() override;
    RecordingResponder(const RecordingResponder&) = delete;
    RecordingResponder& operator=(const RecordingResponder&) = delete;

    Answer answer(const MessageRequest& request) override;

    // Answers to give, in order; once used up, the first button of each box is pressed.
    void queueAnswers(std::initializer_list<Answer> answers);
    void setDefaultAnswer(Answer a) { m_default = a; m_hasDefault = true; }

    const QList<MessageRequest>& requests() const { return m_requests; }
    QStringList texts() const;
    QString lastText() const { return m_requests.isEmpty() ? QString() : m_requests.last().text; }
    void clear() { m_requests.clear(); }

private:
    MessageResponder* m_previous = nullptr;
    QList<MessageRequest> m_requests;
    std::deque<Answer> m_queue;
    Answer m_default = Answer::Ok;
    bool m_hasDefault = false;
};

}  // namespace ui
