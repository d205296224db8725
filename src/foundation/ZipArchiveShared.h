#pragma once
#include <QString>

#include "foundation/AppError.h"

#include <new>
#include <stdexcept>

// What the archive writer and reader share: the message store of the last run, entry names and
// the libzip error texts. Used only by CGZipFiles and CGUnzipFiles.
struct zip;

namespace zipshared {

// The messages of the last archive or extraction run, one per line.
QString lastMessage();
void clearMessages();
void addMessage(const QString& line);

// libzip's text for one of its error codes.
QString errorText(int zipErrorCode);

// An entry's name as text: UTF-8 when the entry is marked so (or the name is plain ASCII),
// otherwise code page 936 (GB18030), as the e-bid platforms and older Chinese tools write names
// (zipnames::decode).
QString entryName(zip* archive, quint64 index);

// An entry name made safe to join to a target folder: "\" read as "/", "." and empty parts
// dropped. False for an absolute name, a drive letter ("C:"), a ".." part or a control character.
// isDir tells a folder entry (name ending in a separator).
bool safeRelativePath(const QString& name, QString& relative, bool& isDir);

// Runs one public operation of the writer or reader; an unexpected error goes back to the caller
// under the operation's source ("CGZipFiles::MakeZipFile", "CGUnZipFiles::Unzip").
template <class F>
long reraisingAs(const QString& source, F body)
{
    try {
        return body();
    } catch (const AppError& e) {
        throw AppError(e.number(), source, e.description());
    } catch (const std::bad_alloc&) {
        throw AppError(7, source, QStringLiteral("内存溢出"));
    } catch (const std::exception& e) {
        throw AppError(51, source, QString::fromUtf8(e.what()));
    }
}

}  // namespace zipshared
