#pragma once
#include <QColor>
#include <QList>
#include <deque>

#include "platform/ui/ColorDialog.h"

namespace ui {

// A colour-dialog responder for tests: records every request and answers from a queue; once the
// queue is used up every dialog is cancelled. Installs itself on construction and restores the
// previous responder when destroyed.
class RecordingColorDialogResponder : public ColorDialogResponder {
public:
    RecordingColorDialogResponder();
    ~RecordingColorDialogResponder() override;
    RecordingColorDialogResponder(const RecordingColorDialogResponder&) = delete;
    RecordingColorDialogResponder& operator=(const RecordingColorDialogResponder&) = delete;

    QColor answer(const ColorDialogRequest& request) override;

    // One answer per dialog, in order; an invalid colour is a cancel.
    void queueAnswer(const QColor& color);

    const QList<ColorDialogRequest>& requests() const { return m_requests; }

private:
    ColorDialogResponder* m_previous = nullptr;
    QList<ColorDialogRequest> m_requests;
    std::deque<QColor> m_queue;
};

}  // namespace ui
