#include "platform/ui/RecordingColorDialogResponder.h"

namespace ui {

RecordingColorDialogResponder::RecordingColorDialogResponder() { m_previous = setColorDialogResponder(this); }

RecordingColorDialogResponder::~RecordingColorDialogResponder() { setColorDialogResponder(m_previous); }

QColor RecordingColorDialogResponder::answer(const ColorDialogRequest& request)
{
    m_requests.append(request);
    if (m_queue.empty())
        return QColor();
    const QColor c = m_queue.front();
    m_queue.pop_front();
    return c;
}

void RecordingColorDialogResponder::queueAnswer(const QColor& color) { m_queue.push_back(color); }

}  // namespace ui
