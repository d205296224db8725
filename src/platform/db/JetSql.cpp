#include "platform/db/JetSql.h"

#include <algorithm>
#include <vector>

namespace db {
namespace {

enum class Kind { Space, String, QuotedName, Number, Word, Param, Punct };

struct Token {
    Kind kind;
    QString text;

    bool isWord(const char* upper) const
    {
        return kind == Kind::Word && text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0;
    }
    bool isPunct(const char* p) const { return kind == Kind::Punct && text == QLatin1String(p); }
};

bool isWordStart(QChar c) { return c.isLetter() || c == u'_' || c.unicode() > 0x7f; }
bool isWordPart(QChar c) { return isWordStart(c) || c.isDigit() || c == u'$'; }

// Reads the text up to and including the closing character; a doubled closing character
// stands for itself. An unclosed literal runs to the end (SQLite then reports it).
qsizetype quotedEnd(const QString& s, qsizetype i, QChar close)
{
    for (++i; i < s.size(); ++i) {
        if (s[i] == close) {
            if (close != u']' && i + 1 < s.size() && s[i + 1] == close) {
                ++i;
                continue;
            }
            return i + 1;
        }
    }
    return s.size();
}

std::vector<Token> tokenize(const QString& s)
{
    std::vector<Token> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto push = [&](Kind k, qsizetype end) {
        out.push_back({k, s.mid(i, end - i)});
        i = end;
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            qsizetype j = i;
            while (j < n && s[j].isSpace())
                ++j;
            push(Kind::Space, j);
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            qsizetype j = s.indexOf(u'\n', i);
            push(Kind::Space, j < 0 ? n : j);
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            qsizetype j = s.indexOf(QLatin1String("*/"), i + 2);
            push(Kind::Space, j < 0 ? n : j + 2);
        } else if (c == u'\'') {
            push(Kind::String, quotedEnd(s, i, u'\''));
        } else if (c == u'"') {
            push(Kind::QuotedName, quotedEnd(s, i, u'"'));
        } else if (c == u'`') {
            push(Kind::QuotedName, quotedEnd(s, i, u'`'));
        } else if (c == u'[') {
            push(Kind::QuotedName, quotedEnd(s, i, u']'));
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            qsizetype j = i;
            while (j < n && (s[j].isDigit() || s[j] == u'.'))
                ++j;
            if (j < n && (s[j] == u'e' || s[j] == u'E')) {
                qsizetype k = j + 1;
                if (k < n && (s[k] == u'+' || s[k] == u'-'))
                    ++k;
                if (k < n && s[k].isDigit()) {
                    j = k;
                    while (j < n && s[j].isDigit())
                        ++j;
                }
            }
            while (j < n && isWordPart(s[j]))
                ++j;
            push(Kind::Number, j);
        } else if (isWordStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isWordPart(s[j]))
                ++j;
            push(Kind::Word, j);
        } else if (c == u'?') {
            qsizetype j = i + 1;
            while (j < n && s[j].isDigit())
                ++j;
            push(Kind::Param, j);
        } else if ((c == u':' || c == u'@' || c == u'$') && i + 1 < n && isWordStart(s[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isWordPart(s[j]))
                ++j;
            push(Kind::Param, j);
        } else {
            static const char* const twoChar[] = {"<>", "<=", ">=", "!=", "==", "||", "<<", ">>"};
            qsizetype len = 1;
            for (const char* op : twoChar)
                if (QStringView(s).mid(i, 2) == QLatin1String(op))
                    len = 2;
            push(Kind::Punct, i + len);
        }
    }
    return out;
}

QString join(const std::vector<Token>& tokens)
{
    QString out;
    for (const Token& t : tokens)
        out += t.text;
    return out;
}

// Index of the next (or previous) token that is not blank, or -1.
qsizetype nextSolid(const std::vector<Token>& t, qsizetype i)
{
    for (++i; i < qsizetype(t.size()); ++i)
        if (t[i].kind != Kind::Space)
            return i;
    return -1;
}
qsizetype prevSolid(const std::vector<Token>& t, qsizetype i)
{
    for (--i; i >= 0; --i)
        if (t[i].kind != Kind::Space)
            return i;
    return -1;
}

// The text of a LIKE pattern literal, with the quotes of a "double-quoted" one (Jet reads it
// as text) made plain.
QString patternBody(const Token& t)
{
    QString body = t.text.mid(1, t.text.size() - 2);
    if (t.text.startsWith(u'"'))
        body.replace(QLatin1String("\"\""), QLatin1String("\"")).replace(u'\'', QLatin1String("''"));
    return body;
}

bool isOneCharBracket(const QString& body, qsizetype i)
{
    return body[i] == u'[' && i + 2 < body.size() && body[i + 2] == u']';
}

// True when the pattern says a literal % or _ ("[%]", "[_]"), which LIKE can say only with an
// escape character.
bool needsLikeEscape(const Token& t)
{
    const QString body = patternBody(t);
    for (qsizetype i = 0; i < body.size(); ++i)
        if (isOneCharBracket(body, i) && (body[i + 1] == u'%' || body[i + 1] == u'_'))
            return true;
    return false;
}

// Jet's wildcards in a LIKE pattern literal: * and ? become % and _, and a one-character
// bracket ("[*]", "[?]", "[#]", "[[]") becomes that character taken literally. "[%]" and "[_]"
// become \% and \_ when `escape` is set (the caller adds ESCAPE '\', and a backslash of the
// pattern is doubled); without it they stay as written, as do bracket lists ("[a-z]", "[!x]"),
// which LIKE has no form for.
QString likePattern(const Token& t, bool escape)
{
    const QString body = patternBody(t);
    QString out = QStringLiteral("'");
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (isOneCharBracket(body, i)) {
            const QChar literal = body[i + 1];
            if ((literal == u'%' || literal == u'_') && !escape)
                out += body.mid(i, 3);
            else if (literal == u'%' || literal == u'_' || (literal == u'\\' && escape))
                out += u'\\' + literal;
            else
                out += literal;
            i += 2;
        } else if (c == u'*') {
            out += u'%';
        } else if (c == u'?') {
            out += u'_';
        } else if (c == u'\\' && escape) {
            out += QLatin1String("\\\\");
        } else {
            out += c;
        }
    }
    return out + u'\'';
}

bool isPatternLiteral(const Token& t)
{
    return t.kind == Kind::String || (t.kind == Kind::QuotedName && t.text.startsWith(u'"'));
}

// The pattern after LIKE at `like`: one literal, or literals and other operands joined by &.
// Every literal's wildcards are rewritten. An escape is used only where needed, when the whole
// pattern is literals (a value joined in could hold the escape character) and has no ESCAPE
// of its own.
void rewriteLikePattern(std::vector<Token>& t, qsizetype like)
{
    std::vector<qsizetype> operands;
    bool allLiterals = true;
    qsizetype last = like;
    for (qsizetype i = nextSolid(t, like); i >= 0;) {
        operands.push_back(i);
        allLiterals = allLiterals && isPatternLiteral(t[i]);
        last = i;
        qsizetype join = nextSolid(t, i);
        while (join >= 0 && t[join].isPunct(".") && nextSolid(t, join) >= 0) {  // a qualified name
            last = nextSolid(t, join);
            join = nextSolid(t, last);
        }
        if (join < 0 || !(t[join].isPunct("&") || t[join].isPunct("||")))
            break;
        i = nextSolid(t, join);
    }
    const qsizetype after = nextSolid(t, last);
    bool escape = allLiterals && !(after >= 0 && t[after].isWord("ESCAPE"));
    if (escape)
        escape = std::any_of(operands.begin(), operands.end(), [&](qsizetype i) { return needsLikeEscape(t[i]); });
    for (qsizetype i : operands) {
        if (!isPatternLiteral(t[i]))
            continue;
        t[i].text = likePattern(t[i], escape);
        t[i].kind = Kind::String;
    }
    if (escape)
        t[last].text += QStringLiteral(" ESCAPE '\\'");
}

bool isTextType(const QString& upperType)
{
    static const char* const names[] = {"MEMO", "NOTE", "LONGCHAR", "STRING", "ALPHANUMERIC"};
    for (const char* name : names)
        if (upperType == QLatin1String(name))
            return true;
    return upperType.contains(QLatin1String("CHAR")) || upperType.contains(QLatin1String("TEXT")) ||
           upperType.contains(QLatin1String("CLOB"));
}

bool isJetOnlyTextType(const QString& upperType)
{
    static const char* const names[] = {"MEMO", "NOTE", "LONGCHAR", "STRING", "ALPHANUMERIC"};
    for (const char* name : names)
        if (upperType == QLatin1String(name))
            return true;
    return false;
}

// One column definition, tokens [begin, end): a text column gets COLLATE NOCASE after its type.
void fixColumnDefinition(std::vector<Token>& t, qsizetype begin, qsizetype end)
{
    qsizetype name = begin < end && t[begin].kind == Kind::Space ? nextSolid(t, begin) : begin;
    if (name < 0 || name >= end)
        return;
    for (const char* constraint : {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"})
        if (t[name].isWord(constraint))
            return;
    qsizetype type = nextSolid(t, name);
    if (type < 0 || type >= end || t[type].kind != Kind::Word)
        return;
    for (qsizetype i = type; i < end; ++i)
        if (t[i].isWord("COLLATE"))
            return;
    const QString upper = t[type].text.toUpper();
    if (!isTextType(upper))
        return;
    if (isJetOnlyTextType(upper))
        t[type].text = QStringLiteral("TEXT");
    // After the type's size, if it has one: "a TEXT(20) COLLATE NOCASE NOT NULL".
    qsizetype after = type;
    qsizetype open = nextSolid(t, type);
    if (open >= 0 && open < end && t[open].isPunct("(")) {
        for (qsizetype i = open; i < end; ++i)
            if (t[i].isPunct(")")) {
                after = i;
                break;
            }
    }
    t[after].text += QLatin1String(" COLLATE NOCASE");
}

// CREATE [TEMP] TABLE name ( defs ) and ALTER TABLE name ADD [COLUMN] def.
void fixTableDefinition(std::vector<Token>& t, qsizetype first)
{
    qsizetype i = nextSolid(t, first);
    if (t[first].isWord("ALTER")) {
        if (i < 0 || !t[i].isWord("TABLE"))
            return;
        qsizetype name = nextSolid(t, i);
        qsizetype add = name < 0 ? -1 : nextSolid(t, name);
        if (add < 0 || !t[add].isWord("ADD"))
            return;
        qsizetype def = nextSolid(t, add);
        if (def >= 0 && t[def].isWord("COLUMN"))
            def = nextSolid(t, def);
        if (def >= 0)
            fixColumnDefinition(t, def, qsizetype(t.size()));
        return;
    }
    if (i >= 0 && (t[i].isWord("TEMP") || t[i].isWord("TEMPORARY")))
        i = nextSolid(t, i);
    if (i < 0 || !t[i].isWord("TABLE"))
        return;
    qsizetype open = -1;
    for (qsizetype j = i; j < qsizetype(t.size()); ++j) {
        if (t[j].isWord("AS"))
            return;  // CREATE TABLE ... AS SELECT has no column definitions
        if (t[j].isPunct("(")) {
            open = j;
            break;
        }
    }
    if (open < 0)
        return;
    int depth = 0;
    qsizetype start = open + 1;
    for (qsizetype j = open; j < qsizetype(t.size()); ++j) {
        if (t[j].isPunct("(")) {
            ++depth;
        } else if (t[j].isPunct(")")) {
            if (--depth == 0) {
                fixColumnDefinition(t, start, j);
                return;
            }
        } else if (depth == 1 && t[j].isPunct(",")) {
            fixColumnDefinition(t, start, j);
            start = j + 1;
        }
    }
}

// SELECT ... INTO name FROM ... at the outer level becomes CREATE TABLE name AS SELECT ...
void rewriteSelectInto(std::vector<Token>& t, qsizetype first)
{
    int depth = 0;
    for (qsizetype i = first; i < qsizetype(t.size()); ++i) {
        if (t[i].isPunct("("))
            ++depth;
        else if (t[i].isPunct(")"))
            --depth;
        else if (depth == 0 && t[i].isWord("INTO")) {
            qsizetype name = nextSolid(t, i);
            if (name < 0 || (t[name].kind != Kind::Word && t[name].kind != Kind::QuotedName))
                return;
            qsizetype from = nextSolid(t, name);
            if (from >= 0 && !t[from].isWord("FROM"))
                return;
            const QString table = t[name].text;
            for (qsizetype k = i; k < (from < 0 ? qsizetype(t.size()) : from); ++k)
                t[k].text.clear();
            t[first].text = QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" AS ") + t[first].text;
            return;
        }
    }
}

// SELECT [DISTINCT|ALL] TOP n ... becomes SELECT ... LIMIT n when the statement is plain.
void rewriteTop(std::vector<Token>& t, qsizetype first)
{
    qsizetype top = nextSolid(t, first);
    if (top >= 0 && (t[top].isWord("DISTINCT") || t[top].isWord("ALL")))
        top = nextSolid(t, top);
    if (top < 0 || !t[top].isWord("TOP"))
        return;
    qsizetype count = nextSolid(t, top);
    if (count < 0 || t[count].kind != Kind::Number)
        return;
    bool whole = false;
    t[count].text.toLongLong(&whole);
    if (!whole)
        return;
    qsizetype after = nextSolid(t, count);
    if (after >= 0 && t[after].isWord("PERCENT"))
        return;
    int depth = 0;
    for (const Token& tok : t) {
        if (tok.isPunct("("))
            ++depth;
        else if (tok.isPunct(")"))
            --depth;
        else if (depth == 0 &&
                 (tok.isWord("UNION") || tok.isWord("EXCEPT") || tok.isWord("INTERSECT") || tok.isWord("LIMIT")))
            return;
    }
    const QString n = t[count].text;
    for (qsizetype k = top; k < (after < 0 ? qsizetype(t.size()) : after); ++k)
        t[k].text.clear();
    qsizetype last = qsizetype(t.size()) - 1;
    while (last >= 0 && (t[last].kind == Kind::Space || t[last].isPunct(";")))
        --last;
    if (last >= 0)
        t[last].text += QStringLiteral(" LIMIT ") + n;
}

}  // namespace

QString translateJetSql(const QString& sql)
{
    std::vector<Token> t = tokenize(sql);
    const qsizetype first = nextSolid(t, -1);
    if (first < 0)
        return sql;

    for (qsizetype i = 0; i < qsizetype(t.size()); ++i) {
        Token& tok = t[i];
        if (tok.kind == Kind::Punct && tok.text == QLatin1String("&")) {
            tok.text = QStringLiteral("||");
        } else if (tok.kind == Kind::Word) {
            const qsizetype next = nextSolid(t, i);
            const qsizetype prev = prevSolid(t, i);
            const bool call = next >= 0 && t[next].isPunct("(");
            const bool qualified = (prev >= 0 && t[prev].isPunct(".")) || (next >= 0 && t[next].isPunct("."));
            if (call && (tok.isWord("LEFT") || tok.isWord("RIGHT") || tok.isWord("ISNULL"))) {
                tok.text = QStringLiteral("jet_") + tok.text.toLower();
            } else if (!call && !qualified && tok.isWord("TRUE")) {
                tok.text = QStringLiteral("-1");
            } else if (!call && !qualified && tok.isWord("FALSE")) {
                tok.text = QStringLiteral("0");
            } else if (tok.isWord("DISTINCTROW")) {
                tok.text = QStringLiteral("DISTINCT");
            } else if (tok.isWord("LIKE")) {
                rewriteLikePattern(t, i);
            }
        }
    }

    if (t[first].isWord("DELETE")) {
        qsizetype star = nextSolid(t, first);
        qsizetype from = star < 0 ? -1 : nextSolid(t, star);
        if (from >= 0 && t[star].isPunct("*") && t[from].isWord("FROM")) {
            for (qsizetype k = star; k < from; ++k)
                t[k].text.clear();
        }
    } else if (t[first].isWord("SELECT")) {
        rewriteTop(t, first);
        rewriteSelectInto(t, first);
    } else if (t[first].isWord("CREATE") || t[first].isWord("ALTER")) {
        fixTableDefinition(t, first);
    }
    return join(t);
}

QStringList splitStatements(const QString& script)
{
    const std::vector<Token> t = tokenize(script);
    QStringList out;
    QString current;
    bool trigger = false;
    int blockDepth = 0;
    int words = 0;
    auto flush = [&] {
        if (!current.trimmed().isEmpty())
            out << current.trimmed();
        current.clear();
        trigger = false;
        blockDepth = 0;
        words = 0;
    };
    for (const Token& tok : t) {
        if (tok.kind == Kind::Word) {
            // CREATE [TEMP] TRIGGER: its body's semicolons do not end the statement.
            if (words < 3 && tok.isWord("TRIGGER"))
                trigger = true;
            ++words;
            if (trigger && (tok.isWord("BEGIN") || tok.isWord("CASE")))
                ++blockDepth;
            else if (trigger && tok.isWord("END"))
                --blockDepth;
        }
        if (tok.isPunct(";") && blockDepth <= 0) {
            flush();
            continue;
        }
        if (tok.kind == Kind::Space && current.isEmpty())
            continue;
        current += tok.text;
    }
    flush();
    return out;
}

}  // namespace db
