#pragma once
#include <QByteArray>
#include <QString>

// The one temporary an office writer fills: ".<name>.tmp-XXXXXX" beside the target (the name the
// start-up sweep knows), made with the user's usual file mode (0666 less the umask) and locked
// while it is written. Renamed over the target once whole; removed when dropped unfinished, so a
// failure leaves the old file as it was.
namespace office {

class ReplacingFile {
public:
    explicit ReplacingFile(const QString& target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Makes the temporary. Empty on success, else the reason for the user.
    QString open();
    const QString& temporaryPath() const { return m_temporary; }
    // Writes bytes as the temporary's whole content. Empty on success, else the reason.
    QString write(const QByteArray& bytes);
    // Renames the finished temporary over the target. Empty on success, else the reason; the
    // temporary is then removed.
    QString commit();

private:
    void discard();

    QString m_target;
    QString m_temporary;
    int m_fd = -1;  // held open for the lock until the rename
};

}  // namespace office
