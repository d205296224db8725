// Numbers read from cells and files become integers only through the checked conversion
// (foundation/CheckedNumber.h): a plain cast of a double outside the integer type is undefined
// behaviour, and a damaged page or a number typed too large would crash the program. This check
// reads every source file and names each cast to an integer type whose argument is a number read
// from a text, a cell, a record or a setting, or a rounding of one. A cast proven safe may stay
// with a comment "// checked: <why>" on its line or the line above.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The integer types a cast may name.
const QString kIntegerTypes = QStringLiteral(
    "(?:unsigned\\s+long\\s+long|long\\s+long|unsigned\\s+long|unsigned\\s+int|unsigned|int|long|short"
    "|std::size_t|size_t|qsizetype|qint64|qint32|qint16|quint64|quint32|quint16|uint|ulong"
    "|(?:std::)?u?int(?:8|16|32|64)_t|(?:std::)?ptrdiff_t)");

// static_cast<T>( , a functional cast T( , and a C cast (T) .
const QRegularExpression& castOpener()
{
    // A C cast stands where an expression begins (not after a name, as a parameter list does) and
    // is followed by its operand.
    static const QRegularExpression re(QStringLiteral("static_cast<\\s*%1\\s*>\\s*\\(|(?<![\\w:.>])%1\\s*\\((?!\\s*\\))"
                                                      "|(?<![\\w\\]>)])\\(\\s*%1\\s*\\)(?=\\s*[\\w(])")
                                           .arg(kIntegerTypes));
    return re;
}

// The calls that give a number read from outside, or a rounding of a double: Val and the
// leading-number readers, QString/QVariant::toDouble, cell and record readers (value, number,
// cellValue, cellNumber, ...), and the rounding functions.
const QRegularExpression& numberSource()
{
    static const QRegularExpression re(QStringLiteral(
        "\\b(?:LeadingNumber|Val|toDouble|[vV]alue|[nN]umber|num|TokenValue|nearbyint|trunc|round|floor|ceil"
        "|lround|llround|rint|lrint|llrint|qRound|qRound64|\\w*Value|\\w*Number|\\w+Number\\w*)\\s*\\("));
    return re;
}

// Rounding to an integer type without a cast: as undefined (qRound) or unspecified (lround) as a
// cast when the value is out of range.
const QRegularExpression& roundingToInteger()
{
    static const QRegularExpression re(QStringLiteral("(?<![\\w:])(?:std::)?(?:l?lround|l?lrint)\\s*\\("));
    return re;
}

// Comments blanked out, lengths kept, so positions and line numbers stay those of the file.
QString withoutComments(const QString& text)
{
    QString out = text;
    qsizetype i = 0;
    while (i < out.size()) {
        if (out[i] == u'/' && i + 1 < out.size() && out[i + 1] == u'/') {
            while (i < out.size() && out[i] != u'\n')
                out[i++] = u' ';
        } else if (out[i] == u'/' && i + 1 < out.size() && out[i + 1] == u'*') {
            while (i < out.size() && !(out[i] == u'*' && i + 1 < out.size() && out[i + 1] == u'/')) {
                if (out[i] != u'\n')
                    out[i] = u' ';
                ++i;
            }
            if (i + 1 < out.size())
                out[i] = out[i + 1] = u' ';
            i += 2;
        } else if (out[i] == u'"') {
            // A string literal's contents are no code.
            ++i;
            while (i < out.size() && out[i] != u'"' && out[i] != u'\n') {
                if (out[i] == u'\\' && i + 1 < out.size())
                    out[i++] = u' ';
                out[i++] = u' ';
            }
            ++i;
        } else {
            ++i;
        }
    }
    return out;
}

// The argument of a cast opened at `from`: up to the matching ")" for a call-like cast; for a C
// cast the operand, up to the first operator or closing bracket at its own depth.
QString castArgument(const QString& code, qsizetype from, bool cStyle)
{
    int depth = cStyle ? 0 : 1;
    qsizetype i = from;
    for (; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'(' || c == u'[' || c == u'{') {
            ++depth;
        } else if (c == u')' || c == u']' || c == u'}') {
            if (depth == 0)
                break;
            if (--depth == 0 && !cStyle)
                break;
        } else if (cStyle && depth == 0 && QStringLiteral(";,?:<>=!&|+-*/").contains(c)) {
            // "::" and "->" belong to the operand's names.
            const QChar next = i + 1 < code.size() ? code[i + 1] : QChar();
            if ((c == u':' && next == u':') || (c == u'-' && next == u'>')) {
                ++i;
                continue;
            }
            break;
        }
    }
    return code.mid(from, i - from);
}

bool allowedAt(const QStringList& lines, int line)
{
    static const QString marker = QStringLiteral("// checked:");
    return lines.value(line).contains(marker) || (line > 0 && lines.value(line - 1).contains(marker));
}

// The unchecked casts of one file's text, as "line: text" entries.
QStringList uncheckedCastsIn(const QString& text)
{
    const QString code = withoutComments(text);
    const QStringList lines = text.split(u'\n');
    QStringList found;
    auto note = [&](qsizetype position) {
        const int line = static_cast<int>(code.left(position).count(u'\n'));
        if (!allowedAt(lines, line))
            found << QStringLiteral("%1: %2").arg(line + 1).arg(lines.value(line).trimmed());
    };
    for (auto it = castOpener().globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const bool cStyle = m.captured().startsWith(u'(');
        if (numberSource().match(castArgument(code, m.capturedEnd(), cStyle)).hasMatch())
            note(m.capturedStart());
    }
    for (auto it = roundingToInteger().globalMatch(code); it.hasNext();)
        note(it.next().capturedStart());
    found.removeDuplicates();
    return found;
}

// Every unchecked cast under root in files whose names end in one of the suffixes, as
// "path:line: text" with the path relative to root.
QStringList uncheckedCastsUnder(const QString& root, const QStringList& suffixes)
{
    QStringList found;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!std::any_of(suffixes.begin(), suffixes.end(), [&](const QString& s) { return path.endsWith(s); }))
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString relative = path.mid(root.size() + 1);
        for (const QString& entry : uncheckedCastsIn(QString::fromUtf8(f.readAll())))
            found << relative + QLatin1Char(':') + entry;
    }
    found.sort();
    return found;
}

QString sourceDir()
{
    return qEnvironmentVariable("MOFAN_SOURCE_DIR");
}

}  // namespace

TEST(CheckedCasts, NoNumberOfACellOrFileIsCastWithoutTheCheckedConversion)
{
    ASSERT_FALSE(sourceDir().isEmpty());
    const QString src = sourceDir() + QStringLiteral("/src");
    ASSERT_TRUE(QFileInfo(src + QStringLiteral("/foundation/CheckedNumber.h")).isFile()) << src.toStdString();
    const QStringList found = uncheckedCastsUnder(src, {QStringLiteral(".cpp"), QStringLiteral(".h")});
    EXPECT_TRUE(found.isEmpty()) << "unchecked integer casts (use checked::toInteger and its kin from "
                                    "foundation/CheckedNumber.h):\n"
                                 << found.join(u'\n').toStdString();
}

TEST(CheckedCasts, TheFixtureTreeFailsOnItsOneWrongLine)
{
    const QString root = sourceDir() + QStringLiteral("/tests/tree/fixtures/checked-casts");
    const QStringList found = uncheckedCastsUnder(root, {QStringLiteral(".cpp.in"), QStringLiteral(".h.in")});
    ASSERT_EQ(found.size(), 1) << found.join(u'\n').toStdString();
    EXPECT_EQ(found[0], QStringLiteral("src/editor/Rows.cpp.in:6: return static_cast<int>(modFuction::LeadingNumber(text));"));
}

TEST(CheckedCasts, FormsOfTheUncheckedCast)
{
    struct Case {
        const char* code;
        bool unchecked;
    };
    const Case cases[] = {
        {"long n = static_cast<long>(modFuction::LeadingNumber(t));", true},
        {"int n = int(formula::TokenValue(t.text));", true},
        {"int n = (int)cells::number(g, r, c);", true},
        {"void Undo(int)\n{\n    LeadingNumber(t);\n}", false},
        {"connect(a, b, [this](int) { value(1); });", false},
        {"qint64 id = qint64(std::nearbyint(v));", true},
        {"int n = static_cast<int>(\n    value(g.text(row, 3)));", true},
        {"long k = std::lround(cellValue(s, r, 2));", true},
        {"int n = static_cast<int>(m_text.toDouble());", true},
        {"int n = static_cast<int>(SettingsTable.Value(17));", true},
        {"long n = checked::leadingIntegerOr<long>(t, 0);", false},
        {"int n = static_cast<int>(SheetRowKind::Title);", false},
        {"int n = static_cast<int>(list.size());", false},
        {"int n = static_cast<int>(v); // checked: v < 10 by the loop", false},
        {"// int n = static_cast<int>(LeadingNumber(t));", false},
        {"QString s = \"int(value(x))\";", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!uncheckedCastsIn(QString::fromUtf8(c.code)).isEmpty(), c.unchecked) << c.code;
}
