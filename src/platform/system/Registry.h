#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The registry stand-in: string values under key paths written as the program writes them
// ("HKEY_CURRENT_USER\Software\..."), kept in a settings file under the user's configuration
// folder. Key and value names compare without regard to letter case, as registry names do, and
// keep the spelling they were first written with.
namespace sys::registry {

enum class RootKey { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };

// "HKEY_CURRENT_USER" and its siblings.
QString rootName(RootKey root);

// The settings file; by default "registry.ini" in the application's configuration folder.
// An empty path goes back to the default. Tests point it at a temporary file.
void setFile(const QString& path);
QString file();

// A sub-key that begins or ends with "\" or holds "\\" is refused (false). An empty sub-key
// names the root key itself.
bool isValidSubKey(const QString& subKey);

// Reads a string value (an empty value name is the key's default value). On success the text up
// to its first NUL character goes to value; a missing key or value, or a refused sub-key, gives
// false and leaves value unchanged.
bool readString(RootKey root, const QString& subKey, const QString& valueName, QString& value);
bool writeString(RootKey root, const QString& subKey, const QString& valueName, const QString& value);
// True when the value, or the key with everything beneath it, was there and is gone.
bool deleteValue(RootKey root, const QString& subKey, const QString& valueName);
bool deleteKey(RootKey root, const QString& subKey);

// The same with a whole key path, "HKEY_CURRENT_USER\Software\墨凡软件"; the path begins with
// one of the root names (any letter case). An unknown root gives false.
bool readString(const QString& keyPath, const QString& valueName, QString& value);
bool writeString(const QString& keyPath, const QString& valueName, const QString& value);
bool deleteValue(const QString& keyPath, const QString& valueName);
bool deleteKey(const QString& keyPath);

// Typed values, by the registry's own kind numbers. The text kinds hold text (a multi-text its
// parts), a dword its 32-bit pattern, a binary value its bytes. A text value written through
// writeString is of kind Text.
enum class ValueKind { Text = 1, ExpandText = 2, Binary = 3, Dword = 4, MultiText = 7 };

struct Value {
    ValueKind kind = ValueKind::Text;
    QString text;        // Text, ExpandText
    QStringList parts;   // MultiText
    quint32 dword = 0;   // Dword
    QByteArray bytes;    // Binary
    bool operator==(const Value&) const = default;
};

// readString gives false for a value of kind Dword or Binary; the text kinds read as their text
// (a multi-text's parts joined by NUL characters, so up to the first part).
bool readValue(RootKey root, const QString& subKey, const QString& valueName, Value& value);
bool writeValue(RootKey root, const QString& subKey, const QString& valueName, const Value& value);

// Keys exist once created or written to; a key and its values are listed in name order.
bool keyExists(RootKey root, const QString& subKey);
// Creates the key and the keys above it; `existed` tells whether it was there already.
bool createKey(RootKey root, const QString& subKey, bool* existed = nullptr);
QStringList valueNames(RootKey root, const QString& subKey);
QStringList subKeyNames(RootKey root, const QString& subKey);

}  // namespace sys::registry
