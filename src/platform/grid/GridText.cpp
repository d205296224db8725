/*
 * Packs cell texts into 64-bit words and reads them back. Short texts sit in the word itself: up
 * to 14 digit characters, 7 characters below U+0100 or 3 others; longer ones go to a TextStore,
 * and the word keeps their offset, length and width. Such a word means something only together
 * with its own store. The encode functions share encodeShort() for short texts, and decode() and
 * writeUnits() undo it, so a change of layout must reach them all. equal() relies on one text
 * taking one form.
 */
#include "platform/grid/GridText.h"

#include <QtEndian>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace grid {

// ---- cells ----

namespace celltext {
namespace {

// The low two bits of a cell name its kind. Inline kinds keep their length from bit 2 on; digit
// codes and bytes start at bit 8, wide units at bit 16. An empty text is the word 0.
enum : quint64 { KindStore = 0, KindBytes = 1, KindDigits = 2, KindWide = 3 };
// The limits follow from the room left in the word: 14 codes of 4 bits and 7 bytes are both 56
// bits, 3 units are 48.
constexpr int kMaxDigits = 14;
constexpr int kMaxBytes = 7;
constexpr int kMaxWide = 3;

// Characters "+" to "9" in a row (digits, sign, point, comma, slash), then "e".
constexpr char kDigitChars[17] = "+,-./0123456789e";

// 4-bit code of each character below U+0100 that has one, else 0x10.
constexpr std::array<quint8, 256> kDigitCodes = [] {
    std::array<quint8, 256> codes{};
    // 0x10 lies outside the 4-bit codes: c >> 4 then flags a character without a code, while c &
    // 15 adds nothing.
    for (auto& c : codes)
        c = 0x10;
    for (quint8 i = 0; i < 16; ++i)
        codes[size_t(quint8(kDigitChars[i]))] = i;
    return codes;
}();

// The low bytes of four little-endian UTF-16 units whose high bytes are zero, packed.
inline quint64 narrow4(quint64 w)
{
    // Neighbours are folded together in two steps: 0x0034003300320031 ("1234") becomes
    // 0x0000343300003231, then 0x34333231.
    w = (w | (w >> 8)) & 0x0000FFFF0000FFFFull;
    return (w | (w >> 16)) & 0xFFFFFFFFull;
}

// Shifting a 64-bit value by 64 is undefined, so the full word is a case of its own.
inline quint64 lowBits(size_t bits) { return bits >= 64 ? ~quint64(0) : (quint64(1) << bits) - 1; }

// Adds the 4-bit codes of eight characters (bytes of `chars`, first lowest) to `codes` from bit
// `shift` on; returns a bit per character that has none.
inline unsigned addDigitCodes(quint64 chars, quint64& codes, int shift)
{
    // All eight bytes are looked up, also those past the text. Being zero, they have no code and
    // set their bit in the result, so the caller must mask it to the text's length; to the codes
    // they add 0.
    unsigned bad = 0;
    for (int i = 0; i < 8; ++i) {
        const quint8 c = kDigitCodes[(chars >> (8 * i)) & 0xFF];
        codes |= quint64(c & 15) << (shift + 4 * i);
        bad |= unsigned(c >> 4) << i;
    }
    return bad;
}

// True when every unit is below U+0100.
bool allBytes(const unsigned char* p, size_t length)
{
    const size_t bytes = 2 * length;
    quint64 acc = 0;
    size_t k = 0;
    for (; k + 8 <= bytes; k += 8) {
        quint64 w;
        std::memcpy(&w, p + k, 8);
        acc |= w;
    }
    for (; k < bytes; ++k)
        acc |= quint64(p[k]) << (8 * (k & 7));
    // High bytes of little-endian units are the odd ones.
    return (acc & 0xFF00FF00FF00FF00ull) == 0;
}

inline size_t storeOffset(CellText cell) { return size_t(cell >> 32); }
// The offset takes the high 32 bits and must fit there; the length starts at bit 3, and KindStore,
// being 0, needs no bits set. A narrow text of 20 characters at offset 16 gives
// 0x00000010000000A0.
inline CellText storeCell(size_t offset, size_t length, bool wide)
{
    return (quint64(offset) << 32) | (quint64(length) << 3) | (wide ? kStoreWide : 0);
}

}  // namespace

namespace {

#if defined(__SSE2__)

// Tries digit codes first, then inline bytes, then narrow store text; with a character from U+0100
// up, inline units, then wide store text. n must be 1 to 16, and 32 bytes must be readable at p
// whatever n is. "12" has the codes 6 and 7 and becomes 0x760A: kind 2, length 2, codes 0x76.
[[gnu::always_inline]] inline CellText encodeShort(const unsigned char* p, size_t n, TextStore& store)
{
    // 2n bytes of 0xFF, then zeros: the lanes of the text.
    static constexpr std::array<unsigned char, 64> kLanes = [] {
        std::array<unsigned char, 64> lanes{};
        for (size_t i = 0; i < 32; ++i)
            lanes[i] = 0xFF;
        return lanes;
    }();
    // Loading 2n bytes before the zeros begin yields a mask of 2n set bytes; for n = 3 the load
    // starts at 26. Clearing what lies behind the text keeps it out of the tests and out of the
    // cell, where stray bits would make equal texts differ.
    const auto load = [](const unsigned char* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };
    const __m128i a = _mm_and_si128(load(p), load(kLanes.data() + 32 - 2 * n));
    const __m128i b = _mm_and_si128(load(p + 16), load(kLanes.data() + 48 - 2 * n));
    const __m128i zero = _mm_setzero_si128();
    const __m128i high = _mm_and_si128(_mm_or_si128(a, b), _mm_set1_epi16(short(0xFF00)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(high, zero)) == 0xFFFF) {
        // Every character below U+0100: one byte each.
        const __m128i chars = _mm_packus_epi16(a, b);
        const quint64 lo = quint64(_mm_cvtsi128_si64(chars));
        if (n <= size_t(kMaxDigits)) {
            // "+" to "9" are codes 0 to 14 in a row, "e" is 15.
            const __m128i d = _mm_sub_epi8(chars, _mm_set1_epi8(kDigitChars[0]));
            // The subtraction wraps characters below "+" to high values, so one unsigned test
            // covers both ends: "0" gives 5 and passes, "(" gives 0xFD and fails.
            const __m128i inRow = _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(14)), d);
            const __m128i last = _mm_cmpeq_epi8(chars, _mm_set1_epi8(kDigitChars[15]));
            const __m128i valid = _mm_or_si128(inRow, last);
            const __m128i code = _mm_or_si128(_mm_and_si128(inRow, d), _mm_and_si128(last, _mm_set1_epi8(15)));
            // Cleared lanes behind the text are never valid, so only the first n count.
            const unsigned lanes = (1u << n) - 1;
            if ((unsigned(_mm_movemask_epi8(valid)) & lanes) == lanes) {
                // Two codes to a byte, the first in the low half.
                const __m128i pairs = _mm_and_si128(_mm_or_si128(code, _mm_srli_epi16(code, 4)), _mm_set1_epi16(0xFF));
                // For "12" the lane 0x0706 ORed with itself shifted by 4 is 0x0776, and its low
                // byte 0x76 is the pair.
                const quint64 codes = quint64(_mm_cvtsi128_si64(_mm_packus_epi16(pairs, zero)));
                return KindDigits | (quint64(n) << 2) | (codes << 8);
            }
        }
        // A text this short gets here only if some character has no digit code, so "12" never
        // takes the byte form.
        if (n <= size_t(kMaxBytes))
            return KindBytes | (quint64(n) << 2) | (lo << 8);
        const size_t offset = store.append(n, 1);
        // The vector store writes 16 bytes but only n were appended, hence the buffer.
        alignas(16) unsigned char bytes[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(bytes), chars);
        std::memcpy(store.at(offset), bytes, n);
        return storeCell(offset, n, false);
    }
    // With at most three units the fourth is zero, so the shift loses nothing.
    if (n <= size_t(kMaxWide))
        return KindWide | (quint64(n) << 2) | (quint64(_mm_cvtsi128_si64(a)) << 16);
    const size_t offset = store.append(2 * n, 2);
    std::memcpy(store.at(offset), p, 2 * n);
    return storeCell(offset, n, true);
}

#else

// The same choices and the same layout in plain integer code. It too reads 32 bytes at p whatever
// n is.
[[gnu::always_inline]] inline CellText encodeShort(const unsigned char* p, size_t n, TextStore& store)
{
    // Four words of four units, the units past the text cleared.
    quint64 w[4];
    std::memcpy(w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big) {
        for (quint64& word : w)
            word = qFromLittleEndian(word);
    }
    // For n = 6 the text has 96 bits: w[0] stays whole, w[1] keeps 32 bits, w[2] and w[3] become
    // 0.
    for (size_t k = 0; k < 4; ++k)
        w[k] &= lowBits(16 * n > 64 * k ? 16 * n - 64 * k : 0);
    if (((w[0] | w[1] | w[2] | w[3]) & 0xFF00FF00FF00FF00ull) == 0) {
        // Every character below U+0100: one byte each.
        const quint64 lo = narrow4(w[0]) | (narrow4(w[1]) << 32);
        const quint64 hi = narrow4(w[2]) | (narrow4(w[3]) << 32);
        if (n <= size_t(kMaxDigits)) {
            quint64 codes = 0;
            unsigned bad = addDigitCodes(lo, codes, 0);
            // Characters 9 to 16 put their codes from bit 32 on and their flags from bit 8 on.
            if (n > 8)
                bad |= addDigitCodes(hi, codes, 32) << 8;
            if ((bad & ((1u << n) - 1)) == 0)
                return KindDigits | (quint64(n) << 2) | (codes << 8);
        }
        if (n <= size_t(kMaxBytes))
            return KindBytes | (quint64(n) << 2) | (lo << 8);
        const size_t offset = store.append(n, 1);
        char* out = store.at(offset);
        for (size_t i = 0; i < n; ++i)
            out[i] = char(quint8((i < 8 ? lo : hi) >> (8 * (i & 7))));
        return storeCell(offset, n, false);
    }
    if (n <= size_t(kMaxWide))
        return KindWide | (quint64(n) << 2) | (w[0] << 16);
    const size_t offset = store.append(2 * n, 2);
    std::memcpy(store.at(offset), p, 2 * n);
    return storeCell(offset, n, true);
}

#endif

}  // namespace

// n must not be 0: the result would be 2, a digit cell of length 0, and not the word 0 that stands
// for empty text.
CellText encodePadded(const unsigned char* p, size_t n, TextStore& store)
{
    return encodeShort(p, n, store);
}

// Reads length-prefixed texts until n are done or one does not fit the fast path. Returns how many
// cells were written and leaves p on the length byte of the first one not taken, so reading can go
// on from there.
size_t encodeCells(const unsigned char*& p, const unsigned char* end, CellText* out, size_t n, TextStore& store)
{
    const unsigned char* q = p;
    size_t i = 0;
    for (; i < n; ++i) {
        // A one-byte length and a short text, and the scratch the conversion reads, before the end.
        if (end - q < ptrdiff_t(1 + kPaddedBytes) || *q > kMaxPadded)
            break;
        // The length counts UTF-16 units: 02 31 00 32 00 is "12" and moves q by 5 bytes.
        const size_t units = *q++;
        out[i] = units ? encodeShort(q, units, store) : 0;
        q += 2 * units;
    }
    p = q;
    return i;
}

CellText encode(const unsigned char* p, size_t n, TextStore& store)
{
    if (n == 0)
        return 0;
    if (n <= kMaxPadded) {
        // encodeShort() reads past the end of a short text, so it gets a zeroed copy with room
        // behind it.
        unsigned char padded[kPaddedBytes] = {};
        std::memcpy(padded, p, 2 * n);
        return encodePadded(padded, n, store);
    }
    // Thrown before anything is appended, so the store is unchanged.
    if (n > size_t(kMaxLength))
        throw std::length_error("grid: cell text too long");
    if (allBytes(p, n)) {
        const size_t offset = store.append(n, 1);
        auto* out = reinterpret_cast<unsigned char*>(store.at(offset));
        // Only the low byte of each little-endian unit is kept; allBytes() has shown the high ones
        // to be zero.
        for (size_t i = 0; i < n; ++i)
            out[i] = p[2 * i];
        return storeCell(offset, n, false);
    }
    const size_t offset = store.append(2 * n, 2);
    std::memcpy(store.at(offset), p, 2 * n);
    return storeCell(offset, n, true);
}

// Cells are built from little-endian units, so a big-endian machine swaps them into a buffer
// first.
CellText encode(QStringView text, TextStore& store)
{
    if constexpr (std::endian::native == std::endian::little) {
        return encode(reinterpret_cast<const unsigned char*>(text.utf16()), size_t(text.size()), store);
    } else {
        std::vector<unsigned char> le(size_t(text.size()) * 2);
        for (qsizetype i = 0; i < text.size(); ++i)
            qToLittleEndian(text[i].unicode(), le.data() + 2 * i);
        return encode(le.data(), size_t(text.size()), store);
    }
}

namespace {

// The text of a cell that holds its text itself.
QString decodeInline(CellText cell)
{
    // The length masks match the limits of each kind. 0x760A has kind 2 and length 2; its codes 6
    // and 7 are "1" and "2".
    switch (cell & 3) {
    case KindBytes: {
        const qsizetype n = qsizetype((cell >> 2) & 7);
        QString s(n, Qt::Uninitialized);
        QChar* d = s.data();
        for (qsizetype i = 0; i < n; ++i)
            d[i] = QChar(quint8(cell >> (8 + 8 * i)));
        return s;
    }
    case KindDigits: {
        const qsizetype n = qsizetype((cell >> 2) & 15);
        QString s(n, Qt::Uninitialized);
        QChar* d = s.data();
        for (qsizetype i = 0; i < n; ++i)
            d[i] = QChar::fromLatin1(kDigitChars[(cell >> (8 + 4 * i)) & 15]);
        return s;
    }
    case KindWide: {
        const qsizetype n = qsizetype((cell >> 2) & 3);
        QString s(n, Qt::Uninitialized);
        QChar* d = s.data();
        for (qsizetype i = 0; i < n; ++i)
            d[i] = QChar(char16_t(cell >> (16 + 16 * i)));
        return s;
    }
    default:
        return QString();
    }
}

}  // namespace

QString decode(CellText cell, const TextStore& store)
{
    // Empty text comes back as a null QString. Returning here also keeps 0 out of the cache below,
    // whose unused slots have 0 as their key.
    if (cell == 0)
        return QString();
    if (!inStore(cell)) {
        // A cell that holds its text is the text. Such values repeat all over a sheet ("0",
        // "0.00", flags, levels, units, codes, an amount in several columns of a row): those read
        // lately come back as shared strings from a small cache, without a new string each.
        constexpr int kCacheBits = 10;
        // One cache per thread, so no lock is needed. Inline cells do not depend on a store, so
        // one cache serves them all.
        thread_local std::array<std::pair<CellText, QString>, size_t(1) << kCacheBits> recent;
        // The top 10 bits of the product pick one of 1024 slots; cells that share a slot replace
        // each other.
        auto& slot = recent[size_t((cell * 0x9E3779B97F4A7C15ull) >> (64 - kCacheBits))];
        if (slot.first != cell) {
            // The text is set before the key: if making the string throws, the slot still matches
            // its old key.
            slot.second = decodeInline(cell);
            slot.first = cell;
        }
        return slot.second;
    }
    const size_t n = storeLength(cell);
    const char* p = store.data() + storeOffset(cell);
    // Narrow text holds characters below U+0100, which Latin-1 maps one to one.
    if (!(cell & kStoreWide))
        return QString::fromLatin1(p, qsizetype(n));
    if constexpr (std::endian::native == std::endian::little) {
        return QString(reinterpret_cast<const QChar*>(p), qsizetype(n));
    } else {
        QString s(qsizetype(n), Qt::Uninitialized);
        QChar* d = s.data();
        for (size_t i = 0; i < n; ++i)
            d[i] = QChar(qFromLittleEndian<quint16>(p + 2 * i));
        return s;
    }
}

bool equal(CellText a, const TextStore& storeA, CellText b, const TextStore& storeB)
{
    // Inline words carry the whole text, and a text that fits inline is not put in the store, so
    // comparing the words is enough.
    if (!inStore(a) || !inStore(b))
        return a == b;
    if ((a & 0xFFFFFFFFu) != (b & 0xFFFFFFFFu))  // kind and length
        return false;
    // Offsets say nothing across stores, so equal words settle it only within one store; otherwise
    // the bytes are compared.
    if (a == b && &storeA == &storeB)
        return true;
    return std::memcmp(storeA.data() + storeOffset(a), storeB.data() + storeOffset(b), storeBytes(a)) == 0;
}

namespace {

// With SSE2 a byte cell writes 16 bytes and a digit cell 32, however short the text. out needs
// that room, and whatever follows the text must be written afterwards.
[[gnu::always_inline]] inline void writeUnits(CellText cell, const TextStore& store, unsigned char* out)
{
#if defined(__SSE2__)
    const auto store16 = [](unsigned char* q, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(q), v); };
    const __m128i zero = _mm_setzero_si128();
    switch (cell & 3) {
    case KindBytes:
        store16(out, _mm_unpacklo_epi8(_mm_cvtsi64_si128(qint64(cell >> 8)), zero));
        return;
    case KindDigits: {
        // Codes to bytes, first code lowest, then to their characters.
        const __m128i packed = _mm_cvtsi64_si128(qint64(cell >> 8));
        const __m128i nibble = _mm_set1_epi8(0x0F);
        // Low and high halves are interleaved, so 0x76 becomes the bytes 6, 7. Unused codes are 0
        // and come out as "+" behind the text.
        const __m128i code = _mm_unpacklo_epi8(_mm_and_si128(packed, nibble),
                                               _mm_and_si128(_mm_srli_epi16(packed, 4), nibble));
        // Code 15 needs its own step: added to "+" it would give ":" and not "e".
        const __m128i last = _mm_cmpeq_epi8(code, _mm_set1_epi8(15));
        const __m128i chars = _mm_or_si128(_mm_andnot_si128(last, _mm_add_epi8(code, _mm_set1_epi8(kDigitChars[0]))),
                                           _mm_and_si128(last, _mm_set1_epi8(kDigitChars[15])));
        store16(out, _mm_unpacklo_epi8(chars, zero));
        store16(out + 16, _mm_unpackhi_epi8(chars, zero));
        return;
    }
    // Wide units and store texts are left to the code below, which writes no more than the text.
    default:
        break;
    }
#endif
    switch (cell & 3) {
    case KindBytes: {
        const int n = int((cell >> 2) & 7);
        for (int i = 0; i < n; ++i) {
            out[2 * i] = quint8(cell >> (8 + 8 * i));
            out[2 * i + 1] = 0;
        }
        return;
    }
    case KindDigits: {
        const int n = int((cell >> 2) & 15);
        for (int i = 0; i < n; ++i) {
            out[2 * i] = quint8(kDigitChars[(cell >> (8 + 4 * i)) & 15]);
            out[2 * i + 1] = 0;
        }
        return;
    }
    case KindWide: {
        const int n = int((cell >> 2) & 3);
        for (int i = 0; i < n; ++i)
            qToLittleEndian(quint16(cell >> (16 + 16 * i)), out + 2 * i);
        return;
    }
    default:
        break;
    }
    if (cell == 0)
        return;
    const size_t n = storeLength(cell);
    const auto* p = reinterpret_cast<const unsigned char*>(store.data() + storeOffset(cell));
    if (cell & kStoreWide) {
        std::memcpy(out, p, 2 * n);
        return;
    }
    size_t i = 0;
#if defined(__SSE2__)
    // Only full blocks of 16 characters go this way, so nothing is written past 2n bytes.
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        store16(out + 2 * i, _mm_unpacklo_epi8(v, zero));
        store16(out + 2 * i + 16, _mm_unpackhi_epi8(v, zero));
    }
#endif
    for (; i < n; ++i) {
        out[2 * i] = p[i];
        out[2 * i + 1] = 0;
    }
}

}  // namespace

// Writes neither length nor terminator; the caller takes the length from the cell.
void writeUtf16le(CellText cell, const TextStore& store, unsigned char* out)
{
    writeUnits(cell, store, out);
}

// Writes each cell as its length, 7 bits to a byte with the lowest first, then its units, and
// returns the end. The cells must go front to back, since each overwrites what writeUnits()
// spilled behind the one before; the last needs spare room in the buffer.
unsigned char* writeCells(const CellText* cells, size_t n, const TextStore& store, unsigned char* out)
{
    for (size_t i = 0; i < n; ++i) {
        const CellText cell = cells[i];
        size_t units = size_t(length(cell));
        const size_t bytes = 2 * units;
        // A length of 300 is written as 0xAC 0x02. The loop uses up units, which is why bytes is
        // taken beforehand.
        while (units >= 0x80) {
            *out++ = static_cast<unsigned char>(units | 0x80);
            units >>= 7;
        }
        *out++ = static_cast<unsigned char>(units);
        if (bytes)
            writeUnits(cell, store, out);
        out += bytes;
    }
    return out;
}

CellText copyTo(CellText cell, const TextStore& from, TextStore& to)
{
    // An inline cell is valid with any store and needs no copy.
    if (!inStore(cell))
        return cell;
    const size_t bytes = storeBytes(cell);
    const bool wide = cell & kStoreWide;
    const size_t offset = to.append(bytes, wide ? 2 : 1);
    // Both addresses are taken after the append, so they hold even if it moved the store's memory.
    std::memcpy(to.at(offset), from.data() + storeOffset(cell), bytes);
    return storeCell(offset, storeLength(cell), wide);
}

}  // namespace celltext
}  // namespace grid
