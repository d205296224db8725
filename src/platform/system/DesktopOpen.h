#pragma once
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

// Opening files and web pages with the desktop's default program. The opener can be replaced,
// so that tests record what would be opened instead of starting programs.
namespace sys {

using UrlOpener = std::function<bool(const QUrl&)>;

// Installs an opener (an empty one restores the desktop's); returns the one it replaces.
UrlOpener setUrlOpener(UrlOpener opener);

// Hands the address to the opener; false when it could not be opened.
bool openUrl(const QUrl& url);
// A local file with its default program; false when the file does not exist.
bool openFile(const QString& path);
// A web page ("www.example.com" is read as an http address). Only http, https, ftp and mailto
// addresses are opened: an address read from data never starts a local file or program.
bool openWebPage(const QString& address);

// Records every address instead of opening it, while it lives.
class RecordingUrlOpener {
public:
    RecordingUrlOpener();
    ~RecordingUrlOpener();
    RecordingUrlOpener(const RecordingUrlOpener&) = delete;
    RecordingUrlOpener& operator=(const RecordingUrlOpener&) = delete;

    const QList<QUrl>& urls() const { return m_urls; }
    void setResult(bool result) { m_result = result; }

private:
    UrlOpener m_previous;
    QList<QUrl> m_urls;
    bool m_result = true;
};

}  // namespace sys
