#include "platform/ui/RecordingResponder.h"

namespace ui {

RecordingResponder::RecordingResponder() { m_previous = setMessageResponder(this); }

RecordingResponder::~RecordingResponder() { setMessageResponder(m_previous); }

Answer RecordingResponder::answer(const MessageRequest& request)
{
    m_requests.append(request);
    if (!m_queue.empty()) {
        const Answer a = m_queue.front();
        m_queue.pop_front();
        return a;
    }
    if (m_hasDefault)
        return m_default;
    switch (request.buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel: return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel: return Answer::Yes;
    case Buttons::RetryCancel: return Answer::Retry;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    }
    return Answer::Ok;
}

void RecordingResponder::queueAnswers(std::initializer_list<Answer> answers)
{
    for (Answer a : answers)
        m_queue.push_back(a);
}

QStringList RecordingResponder::texts() const
{
    QStringList out;
    for (const MessageRequest& r : m_requests)
        out << r.text;
    return out;
}

}  // namespace ui
