#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// What pricing from a template writes into a unit work's working folder: new conversion files
// <n>.hs and rows appended to Tempcj. The guard keeps what is needed to put the folder back as it
// was when the pricing fails half way.
namespace editor {

// The path of conversion file `number` in a folder.
QString ConversionFilePath(const QString& folder, long number);

// The first conversion number from `candidate` up whose file is not in the folder.
long FreeConversionNumber(const QString& folder, long candidate);

class WorkFolderFilesGuard {
public:
    // Reads Tempcj of the working folder as it is now (its bytes, or that it is missing).
    explicit WorkFolderFilesGuard(const QString& workFolder);

    // A conversion file this run writes (made new, so taking it away restores the folder).
    void noteNewConversionFile(long number);

    // The working folder as it was: the new conversion files removed and Tempcj written back
    // (or removed when there was none). Never throws; false when something could not be put back.
    bool restore();

private:
    QString m_folder;
    QString m_tempcj;
    bool m_tempcjExisted = false;
    std::optional<QByteArray> m_tempcjBefore;
    QStringList m_newFiles;
};

}  // namespace editor
