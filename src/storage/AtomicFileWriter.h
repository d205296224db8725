#pragma once
#include <QString>

namespace storage {

// Writes a whole file so that whatever happens on the way (a full disk, a crash, a killed
// process) the path holds either its old content or the complete new one: the bytes go to a
// temporary file in the same folder, which is flushed to disk and then renamed over the path.
// A writer that is destroyed without commit() removes its temporary file. The temporary file is
// locked while it is written (see foundation/TemporaryFiles.h): one that a killed program left
// behind is told by its missing lock and removed later.
class AtomicFileWriter {
public:
    // tempPath: the temporary file's name; empty picks a fresh hidden name beside the target.
    // durable: the file is flushed to the disk before the rename and the folder after it, so
    // that a crash of the whole machine keeps the file too; scratch copies may skip that.
    explicit AtomicFileWriter(QString target, QString tempPath = QString(), bool durable = true);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool open();
    bool write(const void* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Overwrites bytes already written (fields that are known only at the end).
    bool writeAt(qint64 offset, const void* data, qint64 size);
    // Syncs the file, renames it over the target and syncs the folder. False leaves the target
    // as it was; renameFailed() then tells whether only the final replacement failed.
    bool commit();
    void discard();

    const QString& errorString() const { return m_error; }
    bool renameFailed() const { return m_renameFailed; }
    const QString& target() const { return m_target; }

private:
    bool fail(const QString& what, int err);

    QString m_target;
    QString m_fixedTemp;  // the caller's temporary name, or empty for a fresh one
    QString m_temp;       // the temporary file while it exists
    int m_fd = -1;
    bool m_durable = true;
    bool m_renameFailed = false;
    QString m_error;
};

// The fresh temporary names of a target are this prefix and six letters or digits:
// "<folder>/.<name>.tmp-XXXXXX".
QString temporaryPrefix(const QString& target);

// fsync() on a folder, so that a rename inside it survives a crash. Errors are ignored: some
// file systems refuse to sync folders, and the rename has happened either way.
void syncFolder(const QString& folder);

// The system's text for an errno value, as shown in messages.
QString systemErrorText(int err);

}  // namespace storage
