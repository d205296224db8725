#pragma once
#include <QList>
#include <QStringList>
#include <deque>

#include "platform/ui/FileDialog.h"

namespace ui {

// A file-dialog responder for tests: records every request and answers from a queue; once the
// queue is used up every dialog is cancelled. Installs itself on construction and restores the
// previous responder when destroyed.
class RecordingFileDialogResponder : public FileDialogResponder {
public:
    RecordingFileDialogResponder();
    ~RecordingFileDialogResponder() override;
    RecordingFileDialogResponder(const RecordingFileDialogResponder&) = delete;
    RecordingFileDialogResponder& operator=(const RecordingFileDialogResponder&) = delete;

    QStringList answer(const FileDialogRequest& request) override;

    // One answer per dialog, in order. An empty path is a cancel.
    void queueAnswer(const QString& path);
    void queueAnswers(std::initializer_list<QString> paths);
    // One answer choosing several files (a multiple-selection dialog).
    void queueFiles(const QStringList& paths);

    const QList<FileDialogRequest>& requests() const { return m_requests; }
    FileDialogRequest lastRequest() const { return m_requests.isEmpty() ? FileDialogRequest() : m_requests.last(); }
    void clear() { m_requests.clear(); }

private:
    FileDialogResponder* m_previous = nullptr;
    QList<FileDialogRequest> m_requests;
    std::deque<QStringList> m_queue;
};

}  // namespace ui
