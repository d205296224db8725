/*
 * Reads, writes, lists and deletes registry values through the functions of sys::registry, and
 * carries whole keys to and from REGEDIT4 text files. Public calls take a numeric root handle,
 * which rootOf turns into the root the lower layer knows, and values are converted to QVariant on
 * the way out. Exporting builds one section per key and appends sub keys by recursion, while
 * importing parses the full file into a list of operations before it touches the registry. The
 * writing helpers and the parser must stay in step, since each form dataPart produces has its own
 * branch in ApplyRegFile. The class holds no state between calls.
 */
#include "legacy/registry/cReg.h"

#include "foundation/AppError.h"
#include "platform/system/Registry.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

namespace reg = sys::registry;

namespace {

constexpr const char* kCodec = "GB18030";
const QString kHead = QStringLiteral("REGEDIT4\r\n\r\n");

// Any handle other than the five predefined ones gives nullopt, which each caller must test before
// dereferencing.
std::optional<reg::RootKey> rootOf(quint32 hKey)
{
    switch (hKey) {
    case cReg::HKEY_CLASSES_ROOT: return reg::RootKey::ClassesRoot;
    case cReg::HKEY_CURRENT_USER: return reg::RootKey::CurrentUser;
    case cReg::HKEY_LOCAL_MACHINE: return reg::RootKey::LocalMachine;
    case cReg::HKEY_USERS: return reg::RootKey::Users;
    case cReg::HKEY_CURRENT_CONFIG: return reg::RootKey::CurrentConfig;
    default: return std::nullopt;
    }
}

QByteArray ansi(const QString& text) { return QStringEncoder(kCodec).encode(text); }

QVariant toVariant(const reg::Value& v)
{
    switch (v.kind) {
    case reg::ValueKind::Text:
    case reg::ValueKind::ExpandText: return v.text;
    case reg::ValueKind::MultiText: return v.parts.join(QChar(0));
    // Dwords come out signed: 0xFFFFFFFF reads as -1, and SetRegistryValue casts -1 back to the
    // same 32 bits.
    case reg::ValueKind::Dword: return qint32(v.dword);
    case reg::ValueKind::Binary: return v.bytes;
    }
    return {};
}

int kindCode(reg::ValueKind kind)
{
    switch (kind) {
    case reg::ValueKind::Dword: return cReg::kInteger;
    case reg::ValueKind::Binary: return cReg::kBytes;
    // Plain, expandable and multi-part texts share one code, so a caller cannot tell them apart by
    // kind.
    default: return cReg::kText;
    }
}

QString quoted(const QString& text)
{
    QString out = text;
    // Backslashes have to be doubled first; done second, this would also double the ones put
    // before the quotes. The text C:\x" becomes "C:\\x\"" with its enclosing quotes.
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString hexList(const QByteArray& bytes)
{
    QStringList parts;
    for (char b : bytes)
        parts << QStringLiteral("%1").arg(quint8(b), 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char(','));
}

QString dataPart(const reg::Value& v)
{
    switch (v.kind) {
    case reg::ValueKind::Text: return quoted(v.text);
    case reg::ValueKind::ExpandText: return QStringLiteral("hex(2):") + hexList(ansi(v.text) + QByteArray(1, '\0'));
    case reg::ValueKind::MultiText: {
        // Each part ends in a NUL and one more NUL closes the list: the parts a and b give
        // 61,00,62,00,00. An empty list leaves the closing 00 alone, a form ApplyRegFile accepts.
        QByteArray bytes;
        for (const QString& part : v.parts)
            bytes += ansi(part) + QByteArray(1, '\0');
        return QStringLiteral("hex(7):") + hexList(bytes + QByteArray(1, '\0'));
    }
    // Padded to eight digits, the exact length ApplyRegFile demands: 255 is written as
    // dword:000000FF.
    case reg::ValueKind::Dword: return QStringLiteral("dword:") + QStringLiteral("%1").arg(v.dword, 8, 16, QLatin1Char('0')).toUpper();
    case reg::ValueKind::Binary: return QStringLiteral("hex:") + hexList(v.bytes);
    }
    return {};
}

// One parsed line of a REGEDIT4 file, applied only once the whole file has been read.
struct Operation {
    reg::RootKey root;
    QString subKey;
    // True for a section line, which only creates its key; a value line copies the section's
    // operation and clears the flag.
    bool keyOnly = true;
    // Empty stands for the key's default value, written as @ in the file.
    QString name;
    reg::Value value;
};

struct ParseError {
    int line;
    QString what;
};

// A quoted string at `pos` (just after its opening quote); the position after its closing quote.
std::optional<QString> readQuoted(const QString& line, qsizetype& pos)
{
    QString out;
    while (pos < line.size()) {
        const QChar c = line[pos++];
        if (c == QLatin1Char('"'))
            return out;
        if (c == QLatin1Char('\\')) {
            if (pos >= line.size())
                return std::nullopt;
            out += line[pos++];
        } else {
            out += c;
        }
    }
    return std::nullopt;
}

std::optional<QByteArray> readHex(const QString& text)
{
    QByteArray out;
    // Empty data is a valid value of no bytes. It needs its own exit because splitting it would
    // give one empty part, which the number check below rejects.
    if (text.trimmed().isEmpty())
        return out;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QString t = part.trimmed();
        bool ok = false;
        const uint b = t.toUInt(&ok, 16);
        // One or two hex digits are accepted per part. The length test also turns away forms such
        // as 0x1, which toUInt would read in base 16; a trailing comma leaves an empty part and
        // fails as well.
        if (!ok || t.size() > 2 || b > 0xFF)
            return std::nullopt;
        out.append(char(b));
    }
    return out;
}

QString fromAnsi(const QByteArray& bytes) { return QStringDecoder(kCodec).decode(bytes); }

}  // namespace

QVariant cReg::GetRegistryValue(quint32 hKey, const QString& KeyName, const QString& ValueName, const QVariant& DefaultValue) const
{
    const auto root = rootOf(hKey);
    reg::Value v;
    // An unknown root and a value that cannot be read both end in the caller's default, so the two
    // cannot be told apart.
    if (!root || !reg::readValue(*root, KeyName, ValueName, v))
        return DefaultValue;
    return toVariant(v);
}

bool cReg::SetRegistryValue(quint32 hKey, const QString& KeyName, const QString& ValueName, const QVariant& value) const
{
    const auto root = rootOf(hKey);
    // The key must exist already; this method does not create one, so a caller calls
    // CreateRegistryKey first.
    if (!root || !reg::keyExists(*root, KeyName))
        return false;
    reg::Value v;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
        v.kind = reg::ValueKind::Dword;
        v.dword = quint32(value.toInt());
        break;
    case QMetaType::Bool:
        v.kind = reg::ValueKind::Dword;
        v.dword = value.toBool() ? 1 : 0;
        break;
    case QMetaType::QString:
        // The kind is left untouched here, so storing text relies on a fresh reg::Value being of
        // the text kind.
        v.text = value.toString();
        break;
    case QMetaType::QByteArray:
        v.kind = reg::ValueKind::Binary;
        v.bytes = value.toByteArray();
        break;
    default:
        return true;  // nothing is written for any other kind
    }
    return reg::writeValue(*root, KeyName, ValueName, v);
}

// Counts encoded bytes, not characters: "中a" gives 3, two bytes for the Chinese character and one
// for the letter.
int cReg::StrLen(const QString& str) { return int(ansi(str).size()); }

QList<cReg::Entry> cReg::EnumRegistryValuesEx(quint32 hKey, const QString& KeyName) const
{
    QList<Entry> out;
    const auto root = rootOf(hKey);
    if (!root || !reg::keyExists(*root, KeyName))
        return out;
    for (const QString& name : reg::valueNames(*root, KeyName)) {
        reg::Value v;
        // A value that cannot be read is left out, so the list may be shorter than the list of
        // names.
        if (reg::readValue(*root, KeyName, name, v))
            out.append({name, toVariant(v), kindCode(v.kind)});
    }
    return out;
}

QList<cReg::Entry> cReg::EnumRegistryValues(quint32 hKey, const QString& KeyName) const
{
    QList<Entry> out;
    // Copies each entry in order to clear its kind code, leaving 0 for every kind of value.
    for (Entry e : EnumRegistryValuesEx(hKey, KeyName)) {
        e.kind = 0;
        out.append(e);
    }
    return out;
}

QStringList cReg::EnumRegistryKeys(quint32 hKey, const QString& KeyName) const
{
    const auto root = rootOf(hKey);
    if (!root || !reg::keyExists(*root, KeyName))
        return {};
    return reg::subKeyNames(*root, KeyName);
}

void cReg::SaveRegToFile(quint32 hKey, const QString& sKeyName, const QString& sRegFile, bool bIncludeSubKeys, bool bAppendToFile) const
{
    const auto root = rootOf(hKey);
    QByteArray existing;
    QString text;
    if (bAppendToFile) {
        QFile in(sRegFile);
        if (in.open(QIODevice::ReadOnly))
            existing = in.readAll();
        // A missing or empty file holds no head, so appending to it still starts with one; a file
        // that already has it gets only the new section.
        if (!existing.contains("REGEDIT4"))
            text = kHead;
    } else {
        text = kHead;
    }
    text += QLatin1Char('[') + (root ? reg::rootName(*root) + QLatin1Char('\\') : QString()) + sKeyName + QStringLiteral("]\r\n");
    if (root) {
        for (const QString& name : reg::valueNames(*root, sKeyName)) {
            reg::Value v;
            if (!reg::readValue(*root, sKeyName, name, v))
                continue;
            text += (name.isEmpty() ? QStringLiteral("@") : quoted(name)) + QLatin1Char('=') + dataPart(v) + QStringLiteral("\r\n");
        }
    }
    text += QStringLiteral("\r\n");
    // The whole file is written under a temporary name and renamed into place.
    QSaveFile out(sRegFile);
    if (out.open(QIODevice::WriteOnly)) {
        // QSaveFile begins with an empty file even for an append, so the old bytes must go out
        // again, and before the new section. They are written as read, without a pass through the
        // text codec.
        out.write(existing);
        out.write(ansi(text));
        out.commit();
    }
    // Runs after the commit above, because each sub key reads the file back and appends to it; a
    // parent's section therefore comes before those of its children. Passing false for the append
    // would leave just the last key. For an empty key name the child's name is used alone, which
    // avoids a leading backslash.
    if (bIncludeSubKeys && root)
        for (const QString& name : EnumRegistryKeys(hKey, sKeyName))
            SaveRegToFile(hKey, sKeyName.isEmpty() ? name : sKeyName + QLatin1Char('\\') + name, sRegFile, true, true);
}

// Works in two passes: each line is checked and queued in ops, and the registry is written only
// after the last line has parsed. Any parse error returns before that second pass.
QString cReg::ApplyRegFile(const QString& sRegFile) const
{
    const QFileInfo info(sRegFile);
    if (!info.isFile())
        return QStringLiteral("No such file: %1").arg(sRegFile);
    QFile in(sRegFile);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot read: %1").arg(sRegFile);
    // Splits at line feeds and drops a carriage return line by line, so both kinds of line ending
    // are read.
    const QStringList lines = fromAnsi(in.readAll()).split(QLatin1Char('\n'));
    QList<Operation> ops;
    std::optional<Operation> key;
    auto fail = [](int line, const QString& what) { return QStringLiteral("Line %1: %2").arg(line).arg(what); };
    bool headSeen = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNo = int(i + 1);
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!headSeen) {
            // Blank lines may come before the head, but a comment line may not, since the skip for
            // ";" is reached only once the head was seen.
            if (line.trimmed().isEmpty())
                continue;
            if (line.trimmed() != QLatin1String("REGEDIT4"))
                return fail(lineNo, QStringLiteral("not a REGEDIT4 file"));
            headSeen = true;
            continue;
        }
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.trimmed().endsWith(QLatin1Char(']')))
                return fail(lineNo, QStringLiteral("unterminated key"));
            const QString path = line.trimmed().mid(1).chopped(1);
            // Divides the path at its first backslash: HKEY_CURRENT_USER\Software\X gives that
            // root and the sub key Software\X. Without a backslash the whole path is the root and
            // the sub key is empty.
            const qsizetype cut = path.indexOf(QLatin1Char('\\'));
            const QString rootText = cut < 0 ? path : path.left(cut);
            std::optional<reg::RootKey> root;
            // These are the handles rootOf knows, so dereferencing its result is valid here. The
            // names are compared exactly, including case.
            for (quint32 h : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_CONFIG})
                if (reg::rootName(*rootOf(h)) == rootText)
                    root = rootOf(h);
            if (!root)
                return fail(lineNo, QStringLiteral("unknown root key"));
            const QString subKey = cut < 0 ? QString() : path.mid(cut + 1);
            if (!reg::isValidSubKey(subKey))
                return fail(lineNo, QStringLiteral("bad key path"));
            key = Operation{*root, subKey, true, {}, {}};
            // Queued on its own so that a section without values still creates its key.
            ops.append(*key);
            continue;
        }
        if (!key)
            return fail(lineNo, QStringLiteral("value outside a key"));
        // Starts from the current section's operation, which supplies the root and sub key.
        Operation op = *key;
        op.keyOnly = false;
        qsizetype pos = 0;
        if (line.startsWith(QLatin1Char('@'))) {
            pos = 1;
        } else if (line.startsWith(QLatin1Char('"'))) {
            pos = 1;
            const auto name = readQuoted(line, pos);
            if (!name)
                return fail(lineNo, QStringLiteral("unterminated string"));
            op.name = *name;
        } else {
            return fail(lineNo, QStringLiteral("unreadable line"));
        }
        if (pos >= line.size() || line[pos] != QLatin1Char('='))
            return fail(lineNo, QStringLiteral("missing \"=\""));
        QString data = line.mid(pos + 1);
        if (data.startsWith(QLatin1Char('"'))) {
            qsizetype p = 1;
            const auto text = readQuoted(data, p);
            if (!text)
                return fail(lineNo, QStringLiteral("unterminated string"));
            // Only white space may follow the closing quote; p was moved past it by readQuoted.
            if (!data.mid(p).trimmed().isEmpty())
                return fail(lineNo, QStringLiteral("text after the string"));
            op.value.text = *text;
        } else if (data.startsWith(QLatin1String("dword:"))) {
            const QString digits = data.mid(6).trimmed();
            bool ok = false;
            op.value.kind = reg::ValueKind::Dword;
            op.value.dword = digits.toUInt(&ok, 16);
            if (!ok || digits.size() != 8)
                return fail(lineNo, QStringLiteral("broken dword"));
        } else if (data.startsWith(QLatin1String("hex"))) {
            // A hex list may go on over lines that end in "\".
            while (data.endsWith(QLatin1Char('\\')) && i + 1 < lines.size()) {
                // Moves the outer loop's index as well, so the joined lines are not parsed again
                // as lines of their own. lineNo stays put, and an error in a long list therefore
                // names the line on which the value starts.
                data.chop(1);
                QString next = lines[++i];
                if (next.endsWith(QLatin1Char('\r')))
                    next.chop(1);
                data += next.trimmed();
            }
            const qsizetype colon = data.indexOf(QLatin1Char(':'));
            const QString tag = colon < 0 ? QString() : data.left(colon);
            const auto bytes = readHex(data.mid(colon + 1));
            if (colon < 0 || !bytes)
                return fail(lineNo, QStringLiteral("broken hex"));
            if (tag == QLatin1String("hex")) {
                op.value.kind = reg::ValueKind::Binary;
                op.value.bytes = *bytes;
            } else if (tag == QLatin1String("hex(2)")) {
                // The stored bytes must include the closing NUL, which is then cut off: 41,00
                // becomes the text A.
                if (!bytes->endsWith('\0'))
                    return fail(lineNo, QStringLiteral("broken hex"));
                op.value.kind = reg::ValueKind::ExpandText;
                op.value.text = fromAnsi(bytes->chopped(1));
            } else if (tag == QLatin1String("hex(7)")) {
                // Accepts a list closed by two NULs, or a single NUL for a list of no parts.
                if (!bytes->endsWith(QByteArray(2, '\0')) && *bytes != QByteArray(1, '\0'))
                    return fail(lineNo, QStringLiteral("broken hex"));
                op.value.kind = reg::ValueKind::MultiText;
                // Cutting the last part's NUL and the closing one turns 61,00,62,00,00 into
                // 61,00,62, which splits into a and b. The bytes 00,00 leave an empty body that
                // splits into one empty part, while a lone 00 adds no part, so the two lists stay
                // distinct.
                const QByteArray body = bytes->size() == 1 ? QByteArray() : bytes->chopped(2);
                if (bytes->size() > 1)
                    for (const QByteArray& part : body.split('\0'))
                        op.value.parts << fromAnsi(part);
            } else {
                return fail(lineNo, QStringLiteral("unknown value kind"));
            }
        } else {
            return fail(lineNo, QStringLiteral("unknown value kind"));
        }
        ops.append(op);
    }
    if (!headSeen)
        return fail(1, QStringLiteral("not a REGEDIT4 file"));
    // Applied in file order, so a section's key comes before its values, and of two lines for the
    // same name the later one is written last.
    for (const Operation& op : ops) {
        if (op.keyOnly)
            reg::createKey(op.root, op.subKey);
        else
            reg::writeValue(op.root, op.subKey, op.name, op.value);
    }
    return {};
}

void cReg::DeleteRegistryKey(quint32 hKey, const QString& KeyName) const
{
    // An unknown root is passed over silently, and the caller gets no result either way.
    if (const auto root = rootOf(hKey))
        reg::deleteKey(*root, KeyName);
}

bool cReg::DeleteRegistryValue(quint32 hKey, const QString& KeyName, const QString& ValueName) const
{
    const auto root = rootOf(hKey);
    return root && reg::deleteValue(*root, KeyName, ValueName);
}

bool cReg::CheckRegistryKey(quint32 hKey, const QString& KeyName) const
{
    const auto root = rootOf(hKey);
    return root && reg::keyExists(*root, KeyName);
}

bool cReg::CreateRegistryKey(quint32 hKey, const QString& KeyName) const
{
    const auto root = rootOf(hKey);
    bool existed = false;
    // An unknown root throws the same error as a failed creation.
    if (!root || !reg::createKey(*root, KeyName, &existed))
        throw AppError(kCreateError, QStringLiteral("cReg"), QStringLiteral("Unable to create the registry key"));
    return existed;
}
