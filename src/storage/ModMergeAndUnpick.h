#pragma once
#include <QString>

// Reading and rewriting the tag in the head of a unit-work file (UnitWorkFile) without
// unpacking it.
namespace ModMergeAndUnpick {

inline const QString kNotFindFile = QStringLiteral("@NotFindFile@");
inline const QString kError = QStringLiteral("@Error@");
inline const QString kFileInUse = QStringLiteral("@文件正在使用@");

// The UnitWorkTag stored in the file's head. "@NotFindFile@" when no file lies at the path
// (a folder counts as none), "@Error@" when the head cannot be read. Changes nothing on disk.
QString GetFileTag(const QString& filePath);

// Writes the file again with a new tag, through the temporary copy path + "%tmp", which then
// takes the file's place. "" on success, "@NotFindFile@" when the file does not exist,
// "@文件正在使用@" when it could not be replaced, "@Error@" on any other failure (a damaged file
// among them). The file is unchanged unless the result is "".
QString SetFileTag(const QString& filePath, const QString& tag);

}  // namespace ModMergeAndUnpick
