#pragma once
#include <QString>
#include <QStringList>

// The names of projects, single works and unit works become folder and file names under a
// project root. They come from outside (typed or pasted on the New tab, the head of a quantity
// file, an older project being converted), so each is checked before anything is made from it:
// a name holding "/", "\", "..", a control character, a name "." or one too long for the file
// system is refused with a message saying which name and why, and a path that would leave the
// project root is never made.
namespace UnitWorkNames {

// What the messages call each name (the items of the information grid).
inline const QString kProjectItem = QStringLiteral("项目名称");
inline const QString kSingleWorksItem = QStringLiteral("单项工程名称");
inline const QString kUnitWorkItem = QStringLiteral("单位工程名称");

// The refusals. %1 the item, %2 the name; %1 the path and %2 the root for the last.
inline const QString kBadCharacters =
    QStringLiteral("%1“%2”含有“/”、“\\”、“..”或其他不能用于文件名的字符，请重新输入！");
inline const QString kTooLong = QStringLiteral("%1“%2”太长，不能用作文件名，请重新输入！");
inline const QString kOutsideRoot = QStringLiteral("工程文件“%1”不在工程文件夹“%2”之内，不能在那里建立单位工程！");
inline const QString kFileExists = QStringLiteral("已经存在同名文件“%1”，不能再建立同名的单位工程！");

// The longest file name the file system takes, in bytes of its UTF-8 form.
inline constexpr int kMaxNameBytes = 255;

// The refusal of a name (suffix: the extension it will carry, counted in its length), or an
// empty text when the name may be used. An empty name is allowed: that level is left out.
QString CheckName(const QString& item, const QString& name, const QString& suffix = QString());

// The path of the levels under the root, empty levels left out ("<root>/P/S/U.ZQWJ",
// "<root>/U.ZQWJ"), "/" between levels.
QString JoinUnderRoot(const QString& root, const QStringList& levels);

// The spelling under which the folder already holds an entry of that name compared without
// regard to case (unit works and folders differing only in case are one node of the tree, as
// on the file systems the files are shared with); the name itself when there is none.
QString ExistingSpelling(const QString& folder, const QString& name);
// The path with each level below the root in the spelling that already exists on disk.
QString ResolveUnderRoot(const QString& root, const QStringList& levels);

// True when a file or folder lies at the path, the name compared without regard to case.
bool ExistsIgnoringCase(const QString& path);

// True when the path is the root or lies inside it, after "." and ".." are resolved.
bool IsInsideRoot(const QString& path, const QString& root);

}  // namespace UnitWorkNames
