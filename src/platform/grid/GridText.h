#pragma once
// Cell texts of a grid, kept compactly; shared by the model and the file reader and writer only.
//
// A cell holds its text in 8 bytes (CellText). Most texts of a sheet fit in those bytes: numbers,
// codes, amounts and dates of up to 14 characters from "0123456789+-.,/e" (4 bits a character),
// other texts of up to 7 characters below U+0100 (a byte each), and texts of up to 3 UTF-16 units.
// Longer texts go to the grid's TextStore, a byte each when every character is below U+0100, else
// as UTF-16, and the cell keeps where and how long. An empty cell is 0. Every text has exactly one
// form, so equal texts of one kind have equal cells and texts of different kinds differ.
//
//   bits 0-1   kind: 1 inline bytes, 2 inline digits, 3 inline UTF-16, 0 in the store (or empty)
//   inline:    bits 2-5 the length; the characters from bit 8 (bytes), bit 8 (4-bit digits) or
//              bit 16 (UTF-16 units), first character lowest
//   store:     bit 2 set for UTF-16; bits 3-31 the length in characters; bits 32-63 the byte
//              offset in the store (UTF-16 texts start at even offsets)
//
// Texts are decoded into a QString only when one is asked for.
#include "platform/grid/GridMemory.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace grid {

using CellText = quint64;

// The bytes of the long texts of one grid. Texts are appended; a text replaced or removed leaves
// its bytes behind as garbage until the owner compacts the store.
class TextStore {
public:
    const char* data() const { return m_bytes.data(); }
    size_t size() const { return m_bytes.size(); }
    size_t garbage() const { return m_garbage; }
    void addGarbage(size_t bytes) { m_garbage += bytes; }

    // Room for `bytes` more bytes at an offset that is a multiple of `align` (1 or 2); returns the
    // offset, where the caller writes them.
    size_t append(size_t bytes, size_t align)
    {
        const size_t pad = align == 2 ? m_bytes.size() & 1 : 0;
        if (m_bytes.size() + pad + bytes > kLargest)
            throw std::length_error("grid: cell texts beyond 4 GiB");
        if (pad)
            m_bytes.grow(pad);
        return m_bytes.extend(bytes);
    }
    char* at(size_t offset) { return m_bytes.data() + offset; }

    // Capacity for `bytes` in all, so that a known amount of text is stored without copies.
    void reserve(size_t bytes) { m_bytes.reserve(bytes); }
    // Gives back capacity beyond what is used, where that costs no copy.
    void shrink() { m_bytes.shrink(); }

private:
    static constexpr size_t kLargest = size_t(1) << 32;  // offsets are 32 bits

    memory::PodArray<char> m_bytes;
    size_t m_garbage = 0;
};

namespace celltext {

inline constexpr int kMaxLength = (1 << 29) - 1;  // characters of a text in the store

// The cell of a text, storing it in `store` when it does not fit in the cell. `utf16le` points at
// `length` UTF-16 units in little-endian byte order, at any alignment.
CellText encode(const unsigned char* utf16le, size_t length, TextStore& store);
CellText encode(QStringView text, TextStore& store);
// The same for a text of 1 to kMaxPadded units followed by readable bytes up to kPaddedBytes.
inline constexpr size_t kMaxPadded = 16;
inline constexpr size_t kPaddedBytes = 32;
CellText encodePadded(const unsigned char* utf16le, size_t length, TextStore& store);
// Cells as a file keeps them, a length and then the UTF-16 little-endian units, from p on: as
// many of the n as are short texts (a one-byte length up to kMaxPadded) lying before `end` with
// kPaddedBytes after their length. Returns how many were read and moves p past them.
size_t encodeCells(const unsigned char*& p, const unsigned char* end, CellText* out, size_t n, TextStore& store);

QString decode(CellText cell, const TextStore& store);

inline constexpr quint64 kStoreWide = 4;
inline bool inStore(CellText cell) { return (cell & 3) == 0 && cell != 0; }
inline size_t storeLength(CellText cell) { return size_t((cell >> 3) & quint64(kMaxLength)); }

inline qsizetype length(CellText cell)
{
    switch (cell & 3) {
    case 1: return qsizetype((cell >> 2) & 7);
    case 2: return qsizetype((cell >> 2) & 15);
    case 3: return qsizetype((cell >> 2) & 3);
    default: return qsizetype(storeLength(cell));
    }
}

// Bytes the text takes in the store (0 for texts kept in the cell).
inline size_t storeBytes(CellText cell)
{
    if (!inStore(cell))
        return 0;
    return (cell & kStoreWide) ? 2 * storeLength(cell) : storeLength(cell);
}

bool equal(CellText a, const TextStore& storeA, CellText b, const TextStore& storeB);

// Writes the text as UTF-16 little-endian: 2 * length(cell) bytes, and scratch up to 32 bytes from
// `out` that the caller's buffer must have room for.
void writeUtf16le(CellText cell, const TextStore& store, unsigned char* out);
// Cells as a file keeps them: each its length in UTF-16 units (7 bits a byte, low first, the high
// bit on all bytes but the last) and its units. The caller's buffer has room for all of them and
// 32 bytes of scratch; returns the end of what was written.
unsigned char* writeCells(const CellText* cells, size_t n, const TextStore& store, unsigned char* out);

// The same cell with its text copied into another store.
CellText copyTo(CellText cell, const TextStore& from, TextStore& to);

}  // namespace celltext
}  // namespace grid
