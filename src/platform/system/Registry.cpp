#include "platform/system/Registry.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

// Layout of the file: one group per key level, the root's name first ("HKEY_CURRENT_USER/
// Software/..."), and one entry per value, named "@" followed by the value's name ("@" alone is
// the default value). '%', '/', '\' and '@' inside names are written as %25, %2F, %5C and %40,
// so that names keep every character and a value never meets a sub-key of the same name.

namespace sys::registry {
namespace {

QString g_file;

struct Root {
    RootKey key;
    const char* name;
};

constexpr Root kRoots[] = {
    {RootKey::ClassesRoot, "HKEY_CLASSES_ROOT"},
    {RootKey::CurrentUser, "HKEY_CURRENT_USER"},
    {RootKey::LocalMachine, "HKEY_LOCAL_MACHINE"},
    {RootKey::Users, "HKEY_USERS"},
    {RootKey::CurrentConfig, "HKEY_CURRENT_CONFIG"},
};

QString encode(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        switch (c.unicode()) {
        case '%': out += QLatin1String("%25"); break;
        case '/': out += QLatin1String("%2F"); break;
        case '\\': out += QLatin1String("%5C"); break;
        case '@': out += QLatin1String("%40"); break;
        default: out += c;
        }
    }
    return out;
}

QString valueEntry(const QString& valueName) { return QLatin1Char('@') + encode(valueName); }

// The entry among existing ones that names the same thing without regard to case, or the wanted
// spelling when there is none. Escapes are written in one case and a literal '%' is escaped
// itself, so comparing the written forms without regard to case compares the names so.
QString matching(const QStringList& existing, const QString& wanted)
{
    for (const QString& e : existing)
        if (e.compare(wanted, Qt::CaseInsensitive) == 0)
            return e;
    return wanted;
}

// A key as stored: the root's group, then each sub-key level, in the spelling already in the file.
struct KeyPath {
    QStringList levels;  // names as the caller wrote them
};

QString storedGroup(QSettings& s, const KeyPath& path)
{
    QStringList parts;
    for (const QString& level : path.levels) {
        const QString part = matching(s.childGroups(), encode(level));
        parts << part;
        s.beginGroup(part);
    }
    for (qsizetype i = 0; i < parts.size(); ++i)
        s.endGroup();
    return parts.join(QLatin1Char('/'));
}

bool makePath(RootKey root, const QString& subKey, KeyPath& out)
{
    if (!isValidSubKey(subKey))
        return false;
    out.levels = QStringList{rootName(root)};
    if (!subKey.isEmpty())
        out.levels += subKey.split(QLatin1Char('\\'));
    return true;
}

bool splitKeyPath(const QString& keyPath, RootKey& root, QString& subKey)
{
    const qsizetype cut = keyPath.indexOf(QLatin1Char('\\'));
    const QString first = cut < 0 ? keyPath : keyPath.left(cut);
    for (const Root& r : kRoots) {
        if (first.compare(QLatin1String(r.name), Qt::CaseInsensitive) == 0) {
            root = r.key;
            subKey = cut < 0 ? QString() : keyPath.mid(cut + 1);
            // "HKEY_CURRENT_USER\" names no sub-key: refused like a sub-key ending in "\".
            return cut < 0 || !subKey.isEmpty();
        }
    }
    return false;
}

}  // namespace

QString rootName(RootKey root)
{
    for (const Root& r : kRoots)
        if (r.key == root)
            return QLatin1String(r.name);
    return {};
}

void setFile(const QString& path) { g_file = path; }

QString file()
{
    if (!g_file.isEmpty())
        return g_file;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/registry.ini");
}

bool isValidSubKey(const QString& subKey)
{
    return !subKey.startsWith(QLatin1Char('\\')) && !subKey.endsWith(QLatin1Char('\\')) &&
           !subKey.contains(QLatin1String("\\\\"));
}

bool readString(RootKey root, const QString& subKey, const QString& valueName, QString& value)
{
    KeyPath path;
    if (!makePath(root, subKey, path))
        return false;
    QSettings s(file(), QSettings::IniFormat);
    s.beginGroup(storedGroup(s, path));
    const QString entry = matching(s.childKeys(), valueEntry(valueName));
    if (!s.contains(entry))
        return false;
    QString text = s.value(entry).toString();
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    value = text;
    return true;
}

bool writeString(RootKey root, const QString& subKey, const QString& valueName, const QString& value)
{
    KeyPath path;
    if (!makePath(root, subKey, path))
        return false;
    QSettings s(file(), QSettings::IniFormat);
    s.beginGroup(storedGroup(s, path));
    s.setValue(matching(s.childKeys(), valueEntry(valueName)), value);
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError;
}

bool deleteValue(RootKey root, const QString& subKey, const QString& valueName)
{
    KeyPath path;
    if (!makePath(root, subKey, path))
        return false;
    QSettings s(file(), QSettings::IniFormat);
    s.beginGroup(storedGroup(s, path));
    const QString entry = matching(s.childKeys(), valueEntry(valueName));
    if (!s.contains(entry))
        return false;
    s.remove(entry);
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError;
}

bool deleteKey(RootKey root, const QString& subKey)
{
    KeyPath path;
    if (subKey.isEmpty() || !makePath(root, subKey, path))
        return false;  // a root key is never deleted
    QSettings s(file(), QSettings::IniFormat);
    const QString group = storedGroup(s, path);
    s.beginGroup(group);
    const bool exists = !s.childKeys().isEmpty() || !s.childGroups().isEmpty();
    s.endGroup();
    if (!exists)
        return false;
    s.remove(group);
    s.sync();
    return s.status() == QSettings::NoError;
}

bool readString(const QString& keyPath, const QString& valueName, QString& value)
{
    RootKey root;
    QString subKey;
    return splitKeyPath(keyPath, root, subKey) && readString(root, subKey, valueName, value);
}

bool writeString(const QString& keyPath, const QString& valueName, const QString& value)
{
    RootKey root;
    QString subKey;
    return splitKeyPath(keyPath, root, subKey) && writeString(root, subKey, valueName, value);
}

bool deleteValue(const QString& keyPath, const QString& valueName)
{
    RootKey root;
    QString subKey;
    return splitKeyPath(keyPath, root, subKey) && deleteValue(root, subKey, valueName);
}

bool deleteKey(const QString& keyPath)
{
    RootKey root;
    QString subKey;
    return splitKeyPath(keyPath, root, subKey) && deleteKey(root, subKey);
}

}  // namespace sys::registry
