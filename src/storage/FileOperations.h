#pragma once
#include <QString>

// File and folder operations that tell what went wrong, beneath the modMDI helpers (which
// report or swallow failures the way their callers expect).
namespace storage {

// Copies a file; an existing target is replaced only once the copy is complete. durable also
// flushes it to the disk first (for files that must survive a crash: the unit-work files).
bool copyFile(const QString& source, const QString& target, bool durable, QString* error, int* errorCode = nullptr);
// Copies a folder tree to target (made when missing; files already there are replaced).
// Refuses a target inside the source.
bool copyTree(const QString& source, const QString& target, QString* error, int* errorCode = nullptr);
// Renames a file or folder; across file systems it copies and then deletes. An existing file
// or folder at the target is replaced, unless one path lies inside the other.
bool moveFileOrFolder(const QString& source, const QString& target, QString* error);
// Deletes everything inside a folder, keeping the folder.
bool emptyFolder(const QString& folder);
// True when `inner` is `outer` or lies inside it (paths compared cleaned and absolute).
bool isSameOrInside(const QString& inner, const QString& outer);

}  // namespace storage
