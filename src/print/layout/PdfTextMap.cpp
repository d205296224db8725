#include "print/layout/PdfTextMap.h"

#include <QFileDevice>
#include <QHash>
#include <QRawFont>
#include <QSet>

#include <algorithm>
#include <optional>

namespace print {

namespace {

struct Renamer {
    QSet<char16_t> drawn;
    QList<QRawFont> fonts;
    QList<QHash<quint32, char16_t>> byGlyph;  // per font: a glyph and the first drawn character of it
    QHash<char16_t, std::optional<char16_t>> known;

    Renamer(const QString& text, const QList<QFont>& fontList)
    {
        for (const QChar ch : text)
            if (!ch.isSurrogate())
                drawn.insert(ch.unicode());
        QList<char16_t> sorted(drawn.cbegin(), drawn.cend());
        std::sort(sorted.begin(), sorted.end());
        for (const QFont& font : fontList) {
            const QRawFont raw = QRawFont::fromFont(font);
            if (!raw.isValid())
                continue;
            QHash<quint32, char16_t> glyphs;
            for (const char16_t c : sorted) {
                const QList<quint32> g = raw.glyphIndexesForString(QString(QChar(c)));
                if (g.size() == 1 && g[0] != 0 && !glyphs.contains(g[0]))
                    glyphs.insert(g[0], c);
            }
            fonts << raw;
            byGlyph << glyphs;
        }
    }

    // The drawn character a name stands for, when it is not drawn itself.
    std::optional<char16_t> rename(char16_t code)
    {
        if (drawn.contains(code))
            return std::nullopt;
        if (const auto it = known.constFind(code); it != known.cend())
            return *it;
        std::optional<char16_t> found;
        for (int i = 0; i < fonts.size() && !found; ++i) {
            const QList<quint32> g = fonts[i].glyphIndexesForString(QString(QChar(code)));
            if (g.size() == 1 && g[0] != 0)
                if (const auto at = byGlyph[i].constFind(g[0]); at != byGlyph[i].cend())
                    found = *at;
        }
        known.insert(code, found);
        return found;
    }
};

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// The token "<XXXX>" at `at`, read as a code.
std::optional<char16_t> codeAt(const QByteArray& data, qsizetype at, qsizetype end)
{
    if (at + 6 > end || data[at] != '<' || data[at + 5] != '>')
        return std::nullopt;
    for (int k = 1; k <= 4; ++k)
        if (!isHex(data[at + k]))
            return std::nullopt;
    return char16_t(data.mid(at + 1, 4).toUInt(nullptr, 16));
}

void writeCode(QByteArray& data, qsizetype at, char16_t code)
{
    const QByteArray hex = QByteArray::number(code, 16).toUpper().rightJustified(4, '0');
    for (int k = 0; k < 4; ++k)
        data[at + 1 + k] = hex[k];
}

// The lines of one map between `begin` and `end`: "<s> <e> <d>" (one glyph when s equals e, else
// a run) and "<s> <e> [<d> <d> ...]".
void mendMap(QByteArray& pdf, qsizetype begin, qsizetype end, Renamer& names)
{
    qsizetype line = begin;
    while (line < end) {
        qsizetype next = pdf.indexOf('\n', line);
        if (next < 0 || next > end)
            next = end;
        const std::optional<char16_t> first = codeAt(pdf, line, next);
        const std::optional<char16_t> last = first ? codeAt(pdf, line + 7, next) : std::nullopt;
        if (first && last && line + 14 < next) {
            const qsizetype rest = line + 14;
            if (pdf[rest] == '[') {
                for (qsizetype at = rest + 1; at < next; ++at)
                    if (pdf[at] == '<')
                        if (const std::optional<char16_t> code = codeAt(pdf, at, next))
                            if (const std::optional<char16_t> drawn = names.rename(*code))
                                writeCode(pdf, at, *drawn);
            } else if (*first == *last) {
                if (const std::optional<char16_t> code = codeAt(pdf, rest, next))
                    if (const std::optional<char16_t> drawn = names.rename(*code))
                        writeCode(pdf, rest, *drawn);
            }
        }
        line = next + 1;
    }
}

// The map of the object that begins at `object` ("\n<n> 0 obj\n"), mended in place.
void mendObject(QByteArray& pdf, qsizetype object, Renamer& names)
{
    const qsizetype stream = pdf.indexOf("stream\n", object);
    const qsizetype endStream = stream < 0 ? -1 : pdf.indexOf("endstream", stream);
    const qsizetype endObject = pdf.indexOf("endobj", object);
    if (stream < 0 || endStream < 0 || endObject < endStream)
        return;
    // A long map comes in blocks of at most a hundred lines.
    for (qsizetype begin = pdf.indexOf("beginbfrange\n", stream); begin >= 0 && begin < endStream;
         begin = pdf.indexOf("beginbfrange\n", begin + 1)) {
        const qsizetype end = pdf.indexOf("endbfrange", begin);
        if (end < 0 || end > endStream)
            break;
        mendMap(pdf, begin + 13, end, names);
    }
}

// The largest text map object read: a map of every glyph of a large font is well below it.
constexpr qsizetype kLongestMap = 64 * 1024 * 1024;

// Calls `found` for every place `needle` begins in the file, with a piece of the file around it
// (at least 64 bytes either side where the file has them), the place in the piece and where the
// piece begins in the file. The file is read a megabyte at a time.
template <class Found>
bool scan(QFileDevice& file, const QByteArray& needle, Found&& found)
{
    constexpr qint64 kChunk = 1 << 20;
    constexpr qint64 kMargin = 64;
    const qint64 size = file.size();
    for (qint64 start = 0; start < size; start += kChunk) {
        const qint64 from = std::max<qint64>(0, start - kMargin);
        if (!file.seek(from))
            return false;
        const QByteArray buf = file.read(std::min(size, start + kChunk + kMargin) - from);
        if (buf.size() < std::min(size, start + kChunk) - from)
            return false;
        for (qsizetype at = buf.indexOf(needle, start - from); at >= 0 && from + at < start + kChunk;
             at = buf.indexOf(needle, at + 1))
            found(buf, at, from);
    }
    return true;
}

}  // namespace

void mendPdfTextMaps(QByteArray& pdf, const QString& drawn, const QList<QFont>& fonts)
{
    // The maps the fonts name: "/ToUnicode <n> 0 R".
    static const QByteArray key("/ToUnicode ");
    QSet<QByteArray> objects;
    for (qsizetype at = pdf.indexOf(key); at >= 0; at = pdf.indexOf(key, at + key.size())) {
        qsizetype end = at + key.size();
        while (end < pdf.size() && pdf[end] >= '0' && pdf[end] <= '9')
            ++end;
        if (end > at + key.size() && pdf.mid(end, 4) == " 0 R")
            objects.insert(pdf.mid(at + key.size(), end - at - key.size()));
    }
    if (objects.isEmpty())
        return;
    Renamer names(drawn, fonts);
    for (const QByteArray& number : objects) {
        const qsizetype object = pdf.indexOf('\n' + number + " 0 obj\n");
        if (object >= 0)
            mendObject(pdf, object, names);
    }
}

bool mendPdfTextMaps(QFileDevice& pdf, const QString& drawn, const QList<QFont>& fonts)
{
    // The maps the fonts name: "/ToUnicode <n> 0 R".
    static const QByteArray key("/ToUnicode ");
    QSet<QByteArray> objects;
    bool read = scan(pdf, key, [&](const QByteArray& buf, qsizetype at, qint64) {
        qsizetype end = at + key.size();
        while (end < buf.size() && buf[end] >= '0' && buf[end] <= '9')
            ++end;
        if (end > at + key.size() && buf.mid(end, 4) == " 0 R")
            objects.insert(buf.mid(at + key.size(), end - at - key.size()));
    });
    if (!read)
        return false;
    if (objects.isEmpty())
        return true;
    // Where each map's object begins: the first "\n<n> 0 obj\n".
    static const QByteArray opening(" 0 obj\n");
    QHash<QByteArray, qint64> where;
    read = scan(pdf, opening, [&](const QByteArray& buf, qsizetype at, qint64 base) {
        qsizetype begin = at;
        while (begin > 0 && buf[begin - 1] >= '0' && buf[begin - 1] <= '9')
            --begin;
        if (begin == at || begin == 0 || buf[begin - 1] != '\n')
            return;
        const QByteArray number = buf.mid(begin, at - begin);
        if (objects.contains(number) && !where.contains(number))
            where.insert(number, base + begin - 1);
    });
    if (!read)
        return false;
    Renamer names(drawn, fonts);
    for (auto it = where.cbegin(); it != where.cend(); ++it) {
        // The object read whole (a map is a few thousand lines at most), mended, written back in
        // place: mending keeps its length.
        if (!pdf.seek(it.value()))
            return false;
        QByteArray piece;
        qsizetype endObject = -1;
        while (endObject < 0 && piece.size() < kLongestMap) {
            const QByteArray more = pdf.read(64 * 1024);
            if (more.isEmpty())
                break;
            piece += more;
            endObject = piece.indexOf("endobj");
        }
        if (endObject < 0)
            continue;
        piece.truncate(endObject + 6);
        const QByteArray before = piece;
        mendObject(piece, 0, names);
        if (piece == before)
            continue;
        if (!pdf.seek(it.value()) || pdf.write(piece) != piece.size())
            return false;
    }
    return true;
}

}  // namespace print
