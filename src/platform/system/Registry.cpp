#include "platform/system/Registry.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <memory>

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

QString decode(const QString& stored)
{
    QString out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored[i] == QLatin1Char('%') && i + 2 < stored.size()) {
            bool ok = false;
            const int code = stored.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 2;
                continue;
            }
        }
        out += stored[i];
    }
    return out;
}

QString valueEntry(const QString& valueName) { return QLatin1Char('@') + encode(valueName); }
// The kind of a value other than Text, beside it; and the mark of a key made without values.
QString kindEntry(const QString& valueEntryName) { return QLatin1Char('#') + valueEntryName.mid(1); }
const QString kKeyMark = QStringLiteral("key");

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

// The settings file opened inside a key's group (the key itself need not exist yet); null when
// the key path is not valid.
std::unique_ptr<QSettings> openKey(RootKey root, const QString& subKey)
{
    KeyPath path;
    if (!makePath(root, subKey, path))
        return nullptr;
    auto s = std::make_unique<QSettings>(file(), QSettings::IniFormat);
    s->beginGroup(storedGroup(*s, path));
    return s;
}

// Leaves the key's group and writes the file; false when it could not be written.
bool saved(QSettings& s)
{
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError;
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
    const std::unique_ptr<QSettings> opened = openKey(root, subKey);
    if (!opened)
        return false;
    QSettings& s = *opened;
    const QString entry = matching(s.childKeys(), valueEntry(valueName));
    if (!s.contains(entry))
        return false;
    const int kind = s.value(kindEntry(entry), int(ValueKind::Text)).toInt();
    if (kind == int(ValueKind::Dword) || kind == int(ValueKind::Binary))
        return false;
    QString text = kind == int(ValueKind::MultiText) ? s.value(entry).toStringList().join(QChar(0)) : s.value(entry).toString();
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    value = text;
    return true;
}

bool writeString(RootKey root, const QString& subKey, const QString& valueName, const QString& value)
{
    const std::unique_ptr<QSettings> opened = openKey(root, subKey);
    if (!opened)
        return false;
    QSettings& s = *opened;
    const QString entry = matching(s.childKeys(), valueEntry(valueName));
    s.setValue(entry, value);
    s.remove(kindEntry(entry));
    return saved(s);
}

bool deleteValue(RootKey root, const QString& subKey, const QString& valueName)
{
    const std::unique_ptr<QSettings> opened = openKey(root, subKey);
    if (!opened)
        return false;
    QSettings& s = *opened;
    const QString entry = matching(s.childKeys(), valueEntry(valueName));
    if (!s.contains(entry))
        return false;
    s.remove(entry);
    s.remove(kindEntry(entry));
    if (s.childKeys().isEmpty() && s.childGroups().isEmpty())
        s.setValue(kKeyMark, QString());  // the key stays when its last value goes
    return saved(s);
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

bool readValue(RootKey root, const QString& subKey, const QString& valueName, Value& value)
{
    const std::unique_ptr<QSettings> opened = openKey(root, subKey);
    if (!opened)
        return false;
    QSettings& s = *opened;
    const QString entry = matching(s.childKeys(), valueEntry(valueName));
    if (!s.contains(entry))
        return false;
    Value v;
    v.kind = ValueKind(s.value(kindEntry(entry), int(ValueKind::Text)).toInt());
    switch (v.kind) {
    case ValueKind::Text:
    case ValueKind::ExpandText: v.text = s.value(entry).toString(); break;
    case ValueKind::MultiText: v.parts = s.value(entry).toStringList(); break;
    case ValueKind::Dword: v.dword = s.value(entry).toString().toUInt(); break;
    case ValueKind::Binary: v.bytes = s.value(entry).toByteArray(); break;
    default: return false;
    }
    value = v;
    return true;
}

bool writeValue(RootKey root, const QString& subKey, const QString& valueName, const Value& value)
{
    const std::unique_ptr<QSettings> opened = openKey(root, subKey);
    if (!opened)
        return false;
    QSettings& s = *opened;
    const QString entry = matching(s.childKeys(), valueEntry(valueName));
    switch (value.kind) {
    case ValueKind::Text:
    case ValueKind::ExpandText: s.setValue(entry, value.text); break;
    case ValueKind::MultiText: s.setValue(entry, value.parts); break;
    case ValueKind::Dword: s.setValue(entry, QString::number(value.dword)); break;
    case ValueKind::Binary: s.setValue(entry, value.bytes); break;
    }
    if (value.kind == ValueKind::Text)
        s.remove(kindEntry(entry));
    else
        s.setValue(kindEntry(entry), int(value.kind));
    s.remove(kKeyMark);
    return saved(s);
}

bool keyExists(RootKey root, const QString& subKey)
{
    KeyPath path;
    if (!makePath(root, subKey, path))
        return false;
    if (subKey.isEmpty())
        return true;
    QSettings s(file(), QSettings::IniFormat);
    QStringList parts;
    for (const QString& level : path.levels) {
        const QString part = matching(s.childGroups(), encode(level));
        if (!s.childGroups().contains(part))
            return false;
        s.beginGroup(part);
    }
    return true;
}

bool createKey(RootKey root, const QString& subKey, bool* existed)
{
    const bool there = keyExists(root, subKey);
    if (existed)
        *existed = there;
    if (there)
        return true;
    const std::unique_ptr<QSettings> opened = openKey(root, subKey);
    if (!opened)
        return false;
    QSettings& s = *opened;
    s.setValue(kKeyMark, QString());
    return saved(s);
}

QStringList valueNames(RootKey root, const QString& subKey)
{
    const std::unique_ptr<QSettings> opened = openKey(root, subKey);
    if (!opened)
        return {};
    QSettings& s = *opened;
    QStringList names;
    for (const QString& key : s.childKeys())
        if (key.startsWith(QLatin1Char('@')))
            names << decode(key.mid(1));
    return names;
}

QStringList subKeyNames(RootKey root, const QString& subKey)
{
    const std::unique_ptr<QSettings> opened = openKey(root, subKey);
    if (!opened)
        return {};
    QSettings& s = *opened;
    QStringList names;
    for (const QString& group : s.childGroups())
        names << decode(group);
    return names;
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
