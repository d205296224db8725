#pragma once
#include <QByteArray>

#include <cstdint>
#include <functional>

// The LZSS codec of the older editions' compressed files (the heads "FMX" and "FMZ"): a 4096-byte
// sliding window, matches of 3 to 18 bytes, a flag byte before each group of eight items (least
// significant bit first, 1 for a literal). The encoder keeps the old program's window, its single
// candidate per position and its flag order, so its output is byte for byte what the old program
// wrote; any other LZSS encoder would give other (still readable) files.
//
// The decoder never reads past its input nor writes past the declared length, and a declared
// length above kMaxOriginalLength (or one the input cannot possibly yield) is refused before any
// memory is taken for it.
namespace lzss {

inline constexpr int kHeadSize = 12;
inline constexpr int kBlockSize = 40960;  // progress and stop requests come once per block
// The largest original length the decoder accepts: 256 MiB. The old program kept whole files in
// memory and a combined file of 239 files of that era stays far below it.
inline constexpr qint64 kMaxOriginalLength = qint64(256) * 1024 * 1024;

// The 12-byte head: kind "FMX" or "FMZ", head length 12, a reserved 0, the original length and
// the program's revision (not read back). Little-endian, no padding.
struct CompressHead {
    QByteArray kind = "FMX";
    qint16 headLength = kHeadSize;
    quint8 reserved = 0;
    qint32 originalLength = 0;
    qint16 revision = 0;
};

QByteArray writeHead(const CompressHead& head);
// False when the bytes are shorter than the head or do not begin with "FMX"/"FMZ".
bool readHead(const QByteArray& bytes, CompressHead& head);

// Told the number of input bytes used (encoding) or output bytes made (decoding) so far; gives
// false to stop the run at once.
using Progress = std::function<bool(qint64 done)>;

enum class Status { Ok, Stopped, Truncated, TooLong };

// Compresses the bytes. Progress is told each time a 40960-byte block of input is used up and more
// input follows. On a stop the result is incomplete and `status` says Stopped.
QByteArray encode(const QByteArray& input, const Progress& progress = {}, Status* status = nullptr);

// Decodes exactly originalLength bytes into `output`. Progress is told after each further 40960
// bytes made. Compressed data that runs out first gives Truncated, a length below 0, above the cap
// or beyond what the input could yield gives TooLong; in every failure `output` is left empty.
Status decode(const char* data, qint64 size, qint64 originalLength, QByteArray& output, const Progress& progress = {});
inline Status decode(const QByteArray& data, qint64 originalLength, QByteArray& output, const Progress& progress = {})
{
    return decode(data.constData(), data.size(), originalLength, output, progress);
}

}  // namespace lzss
