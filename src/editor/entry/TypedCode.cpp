/*
 * Splits a typed code into its parts and decides what kind of thing it names: a bill item, a
 * resource, a supplementary item or a norm at some level. GetInputinfo is the entry; it runs
 * parse, which resets the result, tests the prefixes in a fixed order and hands whatever is left
 * to parseNormCode. The number readers throw when a value does not fit its part, and GetInputinfo
 * turns any exception into one message and kind None. The current norm system is carried in the
 * TypedCode itself, is not reset, and decides how dashes are read.
 */
#include "editor/entry/TypedCode.h"

#include "editor/sheets/EditorEnvironment.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"

#include <cmath>

namespace editor {
namespace {

// A code that cannot be read: a number too large for its part, a system that is not installed.
struct IllegalCode {};

const QString kIllegalCode = QStringLiteral("定额号非法！");
// The position in this string plus one is the volume number, so the order of the characters
// matters.
const QString kRomanVolumes = QStringLiteral("ⅠⅡⅢⅣⅤⅥⅦⅧ");

// Accepts ASCII digits only; QChar's own isDigit would also accept digits of other scripts, for
// which subtracting '0' gives wrong values.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The parts are 32-bit numbers (the variant a 16-bit one): a value outside makes the code illegal.
long toLong(double v)
{
    // Written as a negated range so that NaN fails as well. The check must precede the cast, which
    // is undefined for a value that does not fit.
    if (!(v >= -2147483648.0 && v <= 2147483647.0))
        throw IllegalCode{};
    return static_cast<long>(v);
}

int toInteger(double v)
{
    if (!(v >= -32768.0 && v <= 32767.0))
        throw IllegalCode{};
    return static_cast<int>(v);
}

// Drops what follows the point, so the item "23.101" gives 23; the part after the point is read
// separately as the mix selector.
long wholePart(double v) { return toLong(std::floor(v)); }
long rounded(double v) { return toLong(std::nearbyint(v)); }  // halves to even

// A position outside the text gives a null character, so callers can look at neighbours without
// checking bounds.
QChar charAt(const QString& s, qsizetype i) { return i >= 0 && i < s.size() ? s.at(i) : QChar(); }

bool threeLevel(long systemXH) { return normSystem(static_cast<int>(systemXH)).Kind == 1; }

// In these systems a norm code may be typed without dashes.
bool compactSystem(long systemXH) { return systemXH == 1 || systemXH == 3; }

// The item of a two-level "B" code: the volume's highest item number plus the number after the B;
// 0 when the chapter index has no volume row or no highest number.
long supplementaryItem(long systemXH, long volume, double number)
{
    db::Connection* conn = openNormSystem(static_cast<int>(systemXH));
    if (!conn)
        throw IllegalCode{};
    db::Recordset rs =
        conn->query(QStringLiteral("select * from D_DMSY where col=1 and tomecode=?"), {static_cast<qlonglong>(volume)});
    if (rs.eof() || rs.isNull(QStringLiteral("MaxNuchaCode")) || rs.text(QStringLiteral("MaxNuchaCode")).isEmpty())
        return 0;
    // With a highest number of 200 in the volume, "5B-3" gives item 203.
    return rounded(rs.number(QStringLiteral("MaxNuchaCode")) + number);
}

// Expects the system letter to be gone and mlCurSystemXH to be set. A text without a dash is a
// run-together norm code or a bare volume; with dashes the text is scanned once, and each
// separator reads the number that follows it.
void parseNormCode(const QString& text, TypedCode& code)
{
    if (!text.contains(u'-')) {
        if (text.size() > 2 && compactSystem(code.mlCurSystemXH)) {
            // "10" is tested first because volume and chapter otherwise take one digit each:
            // "10423" is 10-4-23, while "5123" is 5-1-23.
            if (text.startsWith(QStringLiteral("10"))) {
                code.mlTomeCode = 10;
                code.mlChartCode = toLong(codeValue(QStringView(text).mid(2, 1)));
                code.mlNuchaCode = wholePart(codeValue(QStringView(text).mid(3)));
            } else {
                code.mlTomeCode = toLong(codeValue(QStringView(text).left(1)));
                code.mlChartCode = toLong(codeValue(QStringView(text).mid(1, 1)));
                code.mlNuchaCode = wholePart(codeValue(QStringView(text).mid(2)));
            }
            // The dashed form is rebuilt only for codes typed without dashes; on all other paths
            // msDECode stays empty.
            code.msDECode = QStringLiteral("%1-%2-%3").arg(code.mlTomeCode).arg(code.mlChartCode).arg(code.mlNuchaCode);
            code.msCodeKind = CodeKind::Nucha;
            return;
        }
        code.msCodeKind = CodeKind::Tome;
        code.mlTomeCode = wholePart(codeValue(text));
        if (text.endsWith(u'B'))
            code.miCodeMark = 2;
        return;
    }

    // Reading stops at the first dash, so "5-1-23" gives 5. The volume must be known before the
    // scan, since supplementaryItem looks it up.
    code.mlTomeCode = wholePart(codeValue(text));
    const bool three = threeLevel(code.mlCurSystemXH);
    int dashes = 0;
    // In a three-level system "5-1-23.101*2" gives chapter 1 at the first dash, item 23 at the
    // second, selector 101 at the point and multiple 2 at the star. A two-level system has no
    // chapter, so each number after a dash moves up one place.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'-') {
            ++dashes;
            const double after = codeValue(QStringView(text).mid(i + 1));
            if (three) {
                if (dashes == 1) {
                    code.msCodeKind = CodeKind::Chart;
                    code.mlChartCode = wholePart(after);
                } else if (dashes == 2) {
                    code.msCodeKind = CodeKind::Nucha;
                    code.mlNuchaCode = wholePart(after);
                } else if (dashes == 3) {
                    code.miHSCode = toInteger(std::floor(after));
                }
            } else if (dashes == 1) {
                code.msCodeKind = CodeKind::Nucha;
                code.mlNuchaCode = wholePart(after);
                // The B may stand on either side of the dash. In "5-B3" the number read after the
                // dash is 0 because of the letter, so it is read again from behind the B.
                if (charAt(text, i - 1) == u'B')
                    code.mlNuchaCode = supplementaryItem(code.mlCurSystemXH, code.mlTomeCode, after);
                else if (charAt(text, i + 1) == u'B')
                    code.mlNuchaCode =
                        supplementaryItem(code.mlCurSystemXH, code.mlTomeCode, codeValue(QStringView(text).mid(i + 2)));
            } else if (dashes == 2) {
                code.miHSCode = toInteger(std::floor(after));
            }
        } else if (c == u'.') {
            // A copy is needed because GetMixMateSysCode shortens its argument. The final H must
            // go first, since the length sets the scale: ".12" gives 12, but ".12H" would count as
            // four characters and give 120.
            QString mix = text.mid(i);
            if (three && mix.endsWith(u'H'))
                mix.chop(1);
            code.mlMixMateSysCode = GetMixMateSysCode(mix);
        } else if (c == u'*') {
            // The scan stops here; otherwise the point in a multiple such as "*1.5" would be taken
            // for a mix selector.
            code.mdBS = codeValue(QStringView(text).mid(i + 1));
            break;
        }
    }

    // Runs after the scan so that the negative markers replace any selector read from a point. In
    // system 1, "5-2-14'" ends with -2.
    if (text.contains(u'\'')) {
        code.miCodeMark = 1;
        if (compactSystem(code.mlCurSystemXH)) {
            if (text.contains(QStringLiteral("10-4")))
                code.mlMixMateSysCode = -1;  // deduct plywood
            else if (text.startsWith(u'5')
                     && (text.contains(QStringLiteral("5-2-")) || text.contains(QStringLiteral("5-1-"))
                         || text.contains(QStringLiteral("5-3-")) || text.contains(QStringLiteral("5-9-"))))
                code.mlMixMateSysCode = -2;  // class 3-4 materials
        }
    }
    // A Roman numeral reads as 0 in the scan above, so the volume is corrected here: "Ⅲ-12" gives
    // volume 3.
    const qsizetype roman = kRomanVolumes.indexOf(charAt(text, 0));
    if (!text.isEmpty() && roman >= 0)
        code.mlTomeCode = roman + 1;
}

// The order of the tests matters, because several prefixes share letters, and each match returns
// at once. Only a system letter lets the reading go on, with that letter removed.
void parse(QString& SendCode, TypedCode& code)
{
    // Every field is reset except mlCurSystemID and mlCurSystemXH, which keep the system in force
    // until a letter changes it.
    code.miCodeMark = 0;
    code.mlTomeCode = code.mlChartCode = code.mlNuchaCode = 0;
    code.msDECode.clear();
    code.mlCJCode = 0;
    code.mdBS = 1;
    code.mlMixMateSysCode = 0;
    code.miHSCode = 0;
    code.msSystemLetter.clear();
    code.msCodeKind = CodeKind::None;

    QString text = SendCode;
    const QString firstTwo = text.left(2);
    const QChar first = charAt(text, 0).toUpper();

    // Must come before the system letters, or "AB12" would be read as a code of system A. A text
    // such as "5B-3" passes on, because its first character has a value.
    if (text.size() > 1 && (text.at(1) == u'B' || text.at(1) == u'b') && codeValue(QStringView(text).left(1)) == 0) {
        code.msCodeKind = CodeKind::Bill;
        return;
    }
    // A leading zero followed by a value, as in "010101001", is a bill code; a text worth 0, such
    // as "0" alone, is XJ.
    if (first == u'0') {
        code.msCodeKind = codeValue(text) != 0 ? CodeKind::Bill : CodeKind::XJ;
        return;
    }
    if (first == u'*') {
        code.mlCJCode = rounded(codeValue(QStringView(text).mid(1)));
        code.msCodeKind = CodeKind::ZC;
        return;
    }
    // The dash decides: "补-3" is a supplementary item, "补3" a bill code. A small b counts too,
    // since first is in upper case.
    if (first == u'补' || first == u'B') {
        code.msCodeKind = charAt(text, 1) == u'-' ? CodeKind::BC : CodeKind::Bill;
        return;
    }
    if (first == u'T') {
        code.msCodeKind = CodeKind::BT;
        return;
    }
    if (const long system = systemOfLetter(first)) {
        // The letter names a system by its code; where the table holds it is looked up. A
        // system that is not there leaves the current system as it was.
        const int position = normSystemPosition(system);
        // Checked before any field is assigned, so a failure does not leave half of a system
        // change behind.
        if (position <= 0 || !openNormSystem(position))
            throw IllegalCode{};
        code.msSystemLetter = QString(first);
        code.mlCurSystemID = system;
        code.mlCurSystemXH = position;
        text.remove(0, 1);
        // The caller's text loses the letter as well; which letter it was remains in
        // msSystemLetter.
        SendCode = text;
    }
    if (firstTwo == QStringLiteral("主材") || firstTwo == QStringLiteral("说明")) {
        // Skips the two characters and the separator after them, so "主材-125" gives 125.
        code.mlCJCode = rounded(codeValue(QStringView(text).mid(3)));
        code.msCodeKind = CodeKind::ZC;
        return;
    }
    if (firstTwo.toUpper() == QStringLiteral("CJ")) {
        code.mlCJCode = rounded(codeValue(QStringView(text).mid(2)));
        code.msCodeKind = CodeKind::CJ;
        return;
    }
    if (firstTwo == QStringLiteral("材机")) {
        code.mlCJCode = rounded(codeValue(QStringView(text).mid(3)));
        code.msCodeKind = CodeKind::CJ;
        return;
    }
    if (firstTwo.toUpper() == QStringLiteral("CS")) {
        code.msCodeKind = CodeKind::Bill;
        return;
    }
    parseNormCode(text, code);
}

}  // namespace

QString codeKindName(CodeKind kind)
{
    switch (kind) {
    case CodeKind::None: return QString();
    case CodeKind::Bill: return QStringLiteral("Bill");
    case CodeKind::XJ: return QStringLiteral("XJ");
    case CodeKind::ZC: return QStringLiteral("ZC");
    case CodeKind::BC: return QStringLiteral("BC");
    case CodeKind::CJ: return QStringLiteral("CJ");
    case CodeKind::BT: return QStringLiteral("BT");
    case CodeKind::Tome: return QStringLiteral("Tome");
    case CodeKind::Chart: return QStringLiteral("Chart");
    case CodeKind::Nucha: return QStringLiteral("Nucha");
    }
    return QString();
}

// Accepts either case. The result is a system code, not a position, and 0 means that the letter
// names no system, which parse uses as its test.
long systemOfLetter(QChar letter)
{
    switch (letter.toUpper().unicode()) {
    case u'J': return 1;
    case u'A': return 5;
    case u'S': return 8;
    case u'X': return 15;
    case u'F': return 13;
    case u'Y': return 11;
    default: return 0;
    }
}

// Reads the number at the start of a text and ignores the rest: "23-5" gives 23, "abc" gives 0.
// Leading spaces are skipped, and no input makes it fail.
double codeValue(QStringView text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text.at(i) == u' ')
        ++i;
    {
        // A whole number of up to 15 digits, what most code parts are, is exact as read digit by
        // digit; a point or more digits take the general reading.
        qsizetype j = i;
        const bool negative = j < n && text.at(j) == u'-';
        if (j < n && (text.at(j) == u'+' || text.at(j) == u'-'))
            ++j;
        const qsizetype first = j;
        long long whole = 0;
        // Stopping after 16 digits keeps the sum far inside a long long and still shows that there
        // are more than 15, which sends the text to the general reading.
        for (; j < n && j - first < 16 && isDigit(text.at(j)); ++j)
            whole = whole * 10 + (text.at(j).unicode() - u'0');
        const qsizetype digits = j - first;
        if (digits == 0 && !(j < n && text.at(j) == u'.'))
            return 0.0;
        if (digits > 0 && digits <= 15 && !(j < n && (text.at(j) == u'.' || isDigit(text.at(j))))) {
            const double value = double(whole);
            return negative ? -value : value;
        }
    }
    QString number;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        number += text.at(i++);
    bool point = false;
    int digits = 0;
    // A second point ends the number, so "1.2.3" gives 1.2. The digit count lets a lone sign or
    // point come out as 0.
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (isDigit(c)) {
            ++digits;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
        number += c;
    }
    if (digits == 0)
        return 0.0;
    return number.toDouble();
}

bool GetInputinfo(QString& SendCode, TypedCode& code)
{
    try {
        parse(SendCode, code);
        return true;
    } catch (...) {
        // A code that cannot be read leaves nothing for the caller to act on.
        code.msCodeKind = CodeKind::None;
        ui::Warning(kIllegalCode);
        return false;
    }
}

// Brings a bill code to its stored length: "ab12" becomes "AB12", "b123" becomes "补123", and
// "010101001002" is cut to its first nine characters. The second character is tested first, so
// "bb1" becomes "BB1". A text under two characters gives an empty result.
QString AnalyzBillCode(const QString& SendCode)
{
    if (SendCode.size() < 2)
        return QString();
    if (SendCode.at(1).toUpper() == u'B')
        return SendCode.toUpper();
    const QChar first = SendCode.at(0);
    if (first == u'b' || first == u'B' || first == u'补')
        return QStringLiteral("补") + SendCode.mid(1, 10);
    return SendCode.left(9);
}

// Shortens the caller's text at the first star or quote, then scales the fraction by its length,
// point included: ".101" gives 101, ".12" gives 12, and ".5", with length 2, gives 500.
long GetMixMateSysCode(QString& SendCode)
{
    const qsizetype cut = [&] {
        for (qsizetype i = 0; i < SendCode.size(); ++i)
            if (SendCode.at(i) == u'*' || SendCode.at(i) == u'\'')
                return i;
        return SendCode.size();
    }();
    SendCode.truncate(cut);
    const qsizetype length = SendCode.size();
    const double value = codeValue(SendCode);
    // The text begins with its point, so the selector is below 1000; any other text that gives
    // no 32-bit number selects nothing.
    const double selector = std::nearbyint(length >= 4 || length == 2 ? value * 1000 : value * 100);
    return selector >= -2147483648.0 && selector <= 2147483647.0 ? static_cast<long>(selector) : 0;
}

// Pads to three digits, so 7 gives "007" and 45 gives "045". From 1000 on the result is empty, not
// the last three digits.
QString GetLastThree(long SendValue)
{
    if (SendValue < 10)
        return QStringLiteral("00") + QString::number(SendValue);
    if (SendValue < 100)
        return QStringLiteral("0") + QString::number(SendValue);
    if (SendValue < 1000)
        return QString::number(SendValue);
    return QString();
}

// Pads to two digits, so 7 gives "07", but three digits pass unshortened: 123 stays "123". From
// 1000 on the result is empty.
QString GetLastTwo(long SendValue)
{
    if (SendValue < 10)
        return QStringLiteral("0") + QString::number(SendValue);
    if (SendValue < 1000)
        return QString::number(SendValue);
    return QString();
}

}  // namespace editor
