/*
 * Paths and typed addresses become a QUrl, pass their own checks and meet in openUrl, which uses
 * the one process-wide opener or, when that is empty, QDesktopServices.
 */
#include "platform/system/DesktopOpen.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace sys {
namespace {

UrlOpener& currentOpener()
{
    static UrlOpener opener;
    return opener;
}

}  // namespace

UrlOpener setUrlOpener(UrlOpener opener)
{
    // A moved-from std::function has an unspecified state, so the new opener is assigned at once,
    // even when it is empty.
    UrlOpener previous = std::move(currentOpener());
    currentOpener() = std::move(opener);
    return previous;
}

bool openUrl(const QUrl& url)
{
    if (!url.isValid() || url.isEmpty())
        return false;
    if (const UrlOpener& opener = currentOpener())
        return opener(url);
    return QDesktopServices::openUrl(url);
}

bool openFile(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return false;
    return openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool openWebPage(const QString& address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return false;
    // The guess can also yield a local file: "/tmp/a.sh" becomes a file address, so the scheme is
    // checked on the result, not on the text.
    const QUrl url = QUrl::fromUserInput(text);
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("ftp") &&
        scheme != QLatin1String("mailto"))
        return false;
    return openUrl(url);
}

RecordingUrlOpener::RecordingUrlOpener()
{
    m_previous = setUrlOpener([this](const QUrl& url) {
        m_urls.append(url);
        return m_result;
    });
}

// The installed lambda holds this object's address, so it must be replaced before the members go;
// nested recorders have to end in reverse order.
RecordingUrlOpener::~RecordingUrlOpener() { setUrlOpener(std::move(m_previous)); }

}  // namespace sys
