#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The older editions' registry class, over the program's registry stand-in. Values travel as
// QVariant: empty, text (QString), 32-bit integer (int) or byte array (QByteArray); writing also
// takes a 16-bit integer and a bool, stored as a dword. An expandable text reads as its text, a
// multi-text as its parts joined by NUL characters.
//
// SaveRegToFile writes REGEDIT4 in code page 936. Unlike the old class it escapes '"' and '\' in
// every name and text and writes expandable and multi-texts as hex(2) and hex(7), so what it writes
// is a well-formed file that ApplyRegFile reads back exactly. ApplyRegFile reads REGEDIT4 with its
// own parser, straight into the stand-in; no outside program runs. A file it cannot read (unknown
// root, broken hex, an unterminated string, ...) changes nothing and is reported with its line.
class cReg {
public:
    // The platform's predefined key handles.
    static constexpr quint32 HKEY_CLASSES_ROOT = 0x80000000;
    static constexpr quint32 HKEY_CURRENT_USER = 0x80000001;
    static constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002;
    static constexpr quint32 HKEY_USERS = 0x80000003;
    static constexpr quint32 HKEY_CURRENT_CONFIG = 0x80000005;

    // Kind codes of EnumRegistryValuesEx.
    static constexpr int kText = 8;
    static constexpr int kInteger = 3;
    static constexpr int kBytes = 8209;

    static constexpr long kCreateError = 1001;

    struct Entry {
        QString name;
        QVariant data;
        int kind = 0;  // EnumRegistryValuesEx only
    };

    bool IsWinNT() const { return true; }
    QVariant GetRegistryValue(quint32 hKey, const QString& KeyName, const QString& ValueName, const QVariant& DefaultValue = {}) const;
    bool SetRegistryValue(quint32 hKey, const QString& KeyName, const QString& ValueName, const QVariant& value) const;
    static int StrLen(const QString& str);
    QList<Entry> EnumRegistryValues(quint32 hKey, const QString& KeyName) const;
    QStringList EnumRegistryKeys(quint32 hKey, const QString& KeyName) const;
    QList<Entry> EnumRegistryValuesEx(quint32 hKey, const QString& KeyName) const;
    void SaveRegToFile(quint32 hKey, const QString& sKeyName, const QString& sRegFile, bool bIncludeSubKeys, bool bAppendToFile) const;
    // Empty on success, else the reason with its line number; a folder or a missing file does
    // nothing and says so.
    QString ApplyRegFile(const QString& sRegFile) const;
    void DeleteRegistryKey(quint32 hKey, const QString& KeyName) const;
    bool DeleteRegistryValue(quint32 hKey, const QString& KeyName, const QString& ValueName) const;
    bool CheckRegistryKey(quint32 hKey, const QString& KeyName) const;
    // True when the key was there already; throws AppError 1001 when it cannot be made.
    bool CreateRegistryKey(quint32 hKey, const QString& KeyName) const;
};
