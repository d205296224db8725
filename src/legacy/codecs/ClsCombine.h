#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Packs files and folders into one compressed file of the older editions (head "FMX", LZSS data,
// inside it the combined file: a 6-byte head, a table of 136-byte entries, the files' bytes) and
// unpacks such files ("FMX", or "FMZ" with 40-byte entries) into a folder.
//
// Kept as those files were made: positions in the table count from 1, and a combined file holds at
// most 239 files (its first position was 16-bit arithmetic). Entry names are paths relative to the
// destination joined with "\", in code page 936.
//
// Unlike the old class, every BinaryCombine and Decompress starts with a clean ErrCode and error
// flag, so one failure does not disable the instance, and bGetSuccess is false whenever compression
// or extraction failed. Unpacking writes only inside the destination: names with ":", a ".." part,
// a leading "/" or "\" or a control character are passed over and listed in skippedNames(); a
// table with more than 239 files or with sizes or positions outside the data is refused before
// anything is written.
//
// ErrCode values: 1 empty path; 2 no such file (or source); 3 a folder where a file is wanted;
// 4 not an FMX/FMZ file, shorter than its head, or combined data that does not hold together;
// 5 compressed data cut short or declaring more than lzss::kMaxOriginalLength bytes; 6 a file under
// 100 bytes to compress; 7 a file that is compressed already; 8 a source index below 1; 9 a blank
// destination; 10 no source; 254 stopped through CancelProcss.
class ClsCombine {
public:
    enum class Icon { Warning, Critical };
    // The fraction done, 0 to 1. A handler may call CancelProcss(true) to stop the run.
    using ProgressHandler = std::function<void(float fraction)>;
    using Notifier = std::function<void(Icon icon, const QString& text, const QString& title)>;

    ClsCombine();
    ~ClsCombine();

    void setProgressHandler(ProgressHandler handler) { m_progress = std::move(handler); }
    // The message boxes of unexpected failures; without one they are not shown.
    void setNotifier(Notifier notifier) { m_notify = std::move(notifier); }

    bool bGetSuccess() const { return m_success; }
    bool ErrTag() const { return m_errTag; }
    int ErrCode() const { return m_errCode; }
    // Names of the last unpack that were passed over because they would leave the destination.
    const QStringList& skippedNames() const { return m_skipped; }

    void GetExtend(const QString& extension);
    void GetSourceFile(const QString& path);
    void GetSource(int index, const QString& path);
    void GetDestination(const QString& path);
    void CancelProcss(bool cancel) { m_goOn = !cancel; }

    void BinaryCombine();
    void Decompress();

    static constexpr int kMaxFiles = 239;

private:
    void record(int code, bool raise);
    bool formatSource(QStringList& files);
    QString entryName(const QString& file) const;
    bool compress(const QString& path);
    bool binaryExtract(const QByteArray& data, const QString& tempPath);
    bool progress(float fraction);

    QStringList m_sources;
    QString m_destination;
    QString m_sourceFile;
    QStringList m_topFolders;
    bool m_errTag = false;
    bool m_destinationIsFolder = false;
    QString m_extension;
    int m_errCode = 0;
    bool m_shortNames = false;
    bool m_goOn = false;
    bool m_success = false;
    QStringList m_skipped;
    ProgressHandler m_progress;
    Notifier m_notify;
};
