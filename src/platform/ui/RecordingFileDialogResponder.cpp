#include "platform/ui/RecordingFileDialogResponder.h"

namespace ui {

RecordingFileDialogResponder::RecordingFileDialogResponder() { m_previous = setFileDialogResponder(this); }

RecordingFileDialogResponder::~RecordingFileDialogResponder() { setFileDialogResponder(m_previous); }

QStringList RecordingFileDialogResponder::answer(const FileDialogRequest& request)
{
    m_requests.append(request);
    if (m_queue.empty())
        return {};
    QStringList a = m_queue.front();
    m_queue.pop_front();
    return a;
}

void RecordingFileDialogResponder::queueAnswer(const QString& path)
{
    m_queue.push_back(path.isEmpty() ? QStringList() : QStringList{path});
}

void RecordingFileDialogResponder::queueAnswers(std::initializer_list<QString> paths)
{
    for (const QString& p : paths)
        queueAnswer(p);
}

void RecordingFileDialogResponder::queueFiles(const QStringList& paths) { m_queue.push_back(paths); }

}  // namespace ui
