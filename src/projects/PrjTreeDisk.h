#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The disk steps of the tree's node commands. Each either does what it says or throws AppError
// with a sentence for the user and leaves the disk as it was (deleting a folder tree excepted: a
// folder that cannot be emptied may have lost part of its content when the error comes).
// Nothing here replaces a file or folder that is already at a target path, and nothing follows
// a symbolic link out of the folder it lies in.
namespace PrjTreeDisk {

// Makes a project or single-works folder with an empty marker (and any missing level between the
// root and it, each with its marker; the root itself gets none). An existing folder is kept and
// only gets its marker when it has none. True when the folder itself was made here.
bool MakeNodeFolder(const QString& root, const QString& folder);

// Deletes a unit-work file; nothing when no file lies at the path.
void RemoveFile(const QString& file);
// Deletes a folder with everything in it. Throws when anything of it is left.
void RemoveFolder(const QString& folder);
// What a folder holds besides its marker file (names, sorted).
QStringList ContentBesidesMarker(const QString& folder);

// Moves or renames a file or folder. A target that exists, also under its name in other letter
// case, is refused (kTargetExists), unless it is the source itself (a change of case only).
void MoveEntry(const QString& from, const QString& to);
// Copies a file byte for byte to a path where nothing lies yet, in any letter case (missing
// folders are made).
void CopyFile(const QString& from, const QString& to);

// True when both paths name the same file or folder (same device and inode).
bool SameEntry(const QString& a, const QString& b);
// True when a file or folder (or a link) lies at the path.
bool EntryExists(const QString& path);

// The folder's marker file and its bytes; exists tells whether there is one (a link counts as
// none).
QString MarkerPath(const QString& folder);
QByteArray ReadMarker(const QString& folder, bool* exists);
// Replaces the marker's content through a temporary file in the same folder that takes its
// place only when it is complete: the old record stays whole until the new one is there.
void WriteMarker(const QString& folder, const QByteArray& bytes);

// The refusal of a target that is there already. %1 the path.
inline const QString kTargetExists = QStringLiteral("“%1”已经存在，不能覆盖它！");

}  // namespace PrjTreeDisk
