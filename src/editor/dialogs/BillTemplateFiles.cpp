#include "editor/dialogs/BillTemplateFiles.h"

#include "editor/sheets/SheetColumns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace editor {

QString ConversionFilePath(const QString& folder, long number)
{
    return QDir(folder).filePath(QString::number(number) + UnitWorkFiles::ConversionSuffix);
}

long FreeConversionNumber(const QString& folder, long candidate)
{
    long number = std::max(candidate, 1L);
    while (QFileInfo::exists(ConversionFilePath(folder, number)))
        ++number;
    return number;
}

WorkFolderFilesGuard::WorkFolderFilesGuard(const QString& workFolder)
    : m_folder(workFolder), m_tempcj(QDir(workFolder).filePath(UnitWorkFiles::Tempcj))
{
    m_tempcjExisted = QFileInfo::exists(m_tempcj);
    QFile file(m_tempcj);
    if (m_tempcjExisted && file.open(QIODevice::ReadOnly))
        m_tempcjBefore = file.readAll();
}

void WorkFolderFilesGuard::noteNewConversionFile(long number)
{
    m_newFiles << ConversionFilePath(m_folder, number);
}

bool WorkFolderFilesGuard::restore()
{
    bool ok = true;
    for (const QString& path : std::as_const(m_newFiles))
        if (QFileInfo::exists(path) && !QFile::remove(path))
            ok = false;
    m_newFiles.clear();
    if (m_tempcjBefore) {
        QFile current(m_tempcj);
        const bool same = current.open(QIODevice::ReadOnly) && current.readAll() == *m_tempcjBefore;
        current.close();
        if (!same) {
            QSaveFile file(m_tempcj);
            ok = file.open(QIODevice::WriteOnly) && file.write(*m_tempcjBefore) == m_tempcjBefore->size()
                 && file.commit() && ok;
        }
    } else if (m_tempcjExisted) {
        ok = false;  // there was one that could not be read: it is left as it is now
    } else if (QFileInfo::exists(m_tempcj) && !QFile::remove(m_tempcj)) {
        ok = false;
    }
    return ok;
}

}  // namespace editor
