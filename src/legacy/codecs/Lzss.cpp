#include "legacy/codecs/Lzss.h"

#include <QtEndian>

#include <array>
#include <cstring>
#include <vector>

namespace lzss {

namespace {

constexpr int N = 4096;     // window size
constexpr int F = 18;       // longest match
constexpr int kMinMatch = 3;
constexpr int kNil = -1;

// Longest output a byte of compressed data can stand for: a flag byte and eight matches (17 bytes)
// give 144 bytes, under nine per byte.
constexpr qint64 kMaxExpansion = 9;

class Encoder {
public:
    Encoder(const QByteArray& input, const Progress& progress) : m_in(input), m_progress(progress)
    {
        m_window.fill(0x20);
        m_head.fill(kNil);
        m_next.fill(kNil);
        m_prev.fill(kNil);
        m_keyOf.fill(kNil);
    }

    Status run(QByteArray& out)
    {
        out.reserve(m_in.size() / 2 + 16);
        const int first = int(std::min<qint64>(F, m_in.size()));
        for (int i = 0; i < first; ++i) {
            m_window[size_t(i)] = quint8(m_in[i]);
            m_window[size_t(N + i)] = quint8(m_in[i]);
        }
        m_used = first;
        int r = 0;
        int remaining = first;
        // The current group: its flag byte first, then up to eight items of one or two bytes.
        char group[17];
        int groupLength = 1;
        quint8 flags = 0;
        int items = 0;
        while (remaining > 0) {
            int matchPos = 0;
            int matchLen = 0;
            const int candidate = m_head[size_t(key(r))];
            if (candidate != kNil) {
                int k = 0;
                while (k < F && m_window[size_t(candidate + k)] == m_window[size_t(r + k)])
                    ++k;
                if (k > 0) {
                    matchPos = candidate;
                    matchLen = std::min(k, remaining);
                    if (k == F)
                        unlink(candidate);
                }
            }
            if (items == 8) {
                group[0] = char(flags);
                out.append(group, groupLength);
                groupLength = 1;
                flags = 0;
                items = 0;
            }
            int n = 1;
            if (matchLen >= kMinMatch) {
                group[groupLength++] = char(matchPos & 0xFF);
                group[groupLength++] = char(((matchPos / 256) * 16 + (matchLen - kMinMatch)) & 0xFF);
                n = matchLen;
            } else {
                group[groupLength++] = char(m_window[size_t(r)]);
                flags |= quint8(1u << items);
            }
            ++items;
            for (int i = 0; i < n; ++i) {
                const int s = (r + F) % N;
                unlink(s);
                if (m_used < m_in.size()) {
                    if (m_used % kBlockSize == 0 && m_progress && !m_progress(m_used))
                        return Status::Stopped;
                    const quint8 byte = quint8(m_in[m_used++]);
                    m_window[size_t(s)] = byte;
                    if (s < F)
                        m_window[size_t(N + s)] = byte;
                } else {
                    --remaining;
                }
                insert(r);
                r = (r + 1) % N;
            }
        }
        if (items > 0) {
            group[0] = char(flags);
            out.append(group, groupLength);
        }
        return Status::Ok;
    }

private:
    int key(int p) const { return (m_window[size_t(p + 1)] & 0x0F) * 256 + m_window[size_t(p)]; }

    void insert(int p)
    {
        const int k = key(p);
        m_keyOf[size_t(p)] = k;
        m_prev[size_t(p)] = kNil;
        m_next[size_t(p)] = m_head[size_t(k)];
        if (m_head[size_t(k)] != kNil)
            m_prev[size_t(m_head[size_t(k)])] = p;
        m_head[size_t(k)] = p;
    }

    void unlink(int p)
    {
        const int k = m_keyOf[size_t(p)];
        if (k == kNil)
            return;
        const int prev = m_prev[size_t(p)];
        const int next = m_next[size_t(p)];
        if (prev != kNil)
            m_next[size_t(prev)] = next;
        else
            m_head[size_t(k)] = next;
        if (next != kNil)
            m_prev[size_t(next)] = prev;
        m_keyOf[size_t(p)] = kNil;
        m_prev[size_t(p)] = m_next[size_t(p)] = kNil;
    }

    const QByteArray& m_in;
    const Progress& m_progress;
    qint64 m_used = 0;
    std::array<quint8, N + F> m_window{};
    std::array<int, N> m_head{};
    std::array<int, N> m_next{};
    std::array<int, N> m_prev{};
    std::array<int, N> m_keyOf{};
};

}  // namespace

QByteArray writeHead(const CompressHead& head)
{
    QByteArray out(kHeadSize, '\0');
    char* p = out.data();
    for (int i = 0; i < 3; ++i)
        p[i] = i < head.kind.size() ? head.kind[i] : '\0';
    qToLittleEndian<qint16>(head.headLength, p + 3);
    p[5] = char(head.reserved);
    qToLittleEndian<qint32>(head.originalLength, p + 6);
    qToLittleEndian<qint16>(head.revision, p + 10);
    return out;
}

bool readHead(const QByteArray& bytes, CompressHead& head)
{
    if (bytes.size() < kHeadSize)
        return false;
    const QByteArray kind = bytes.left(3);
    if (kind != "FMX" && kind != "FMZ")
        return false;
    const char* p = bytes.constData();
    head.kind = kind;
    head.headLength = qFromLittleEndian<qint16>(p + 3);
    head.reserved = quint8(p[5]);
    head.originalLength = qFromLittleEndian<qint32>(p + 6);
    head.revision = qFromLittleEndian<qint16>(p + 10);
    return true;
}

QByteArray encode(const QByteArray& input, const Progress& progress, Status* status)
{
    QByteArray out;
    Encoder encoder(input, progress);
    const Status result = encoder.run(out);
    if (status)
        *status = result;
    return out;
}

Status decode(const char* data, qint64 size, qint64 originalLength, QByteArray& output, const Progress& progress)
{
    output.clear();
    if (originalLength < 0 || originalLength > kMaxOriginalLength || size < 0)
        return Status::TooLong;
    if (originalLength > size * kMaxExpansion)
        return originalLength == 0 ? Status::Ok : Status::Truncated;
    QByteArray out(originalLength, Qt::Uninitialized);
    char* dst = out.data();
    const auto* src = reinterpret_cast<const quint8*>(data);
    // The window is the output itself: window position p holds the latest output byte whose index
    // is p modulo 4096, or the window's initial zero before 4096 bytes have been made.
    qint64 produced = 0;
    qint64 in = 0;
    qint64 nextReport = kBlockSize;
    while (produced < originalLength) {
        if (in >= size)
            return Status::Truncated;
        unsigned flags = src[in++];
        // Eight literals in a row, as incompressible data is made of: one copy.
        if (flags == 0xFF && in + 8 <= size && produced + 8 <= originalLength) {
            std::memcpy(dst + produced, src + in, 8);
            in += 8;
            produced += 8;
            flags = 0;
            if (produced >= nextReport && progress && !progress(nextReport))
                return Status::Stopped;
            if (produced >= nextReport)
                nextReport += kBlockSize;
            continue;
        }
        for (int bit = 0; bit < 8 && produced < originalLength; ++bit, flags >>= 1) {
            if (flags & 1u) {
                if (in >= size)
                    return Status::Truncated;
                dst[produced++] = char(src[in++]);
            } else {
                if (in + 2 > size)
                    return Status::Truncated;
                const int q = src[in] + (src[in + 1] & 0xF0) * 16;
                const qint64 length = std::min<qint64>((src[in + 1] & 0x0F) + kMinMatch, originalLength - produced);
                in += 2;
                int distance = (int(produced & (N - 1)) - q) & (N - 1);
                if (distance == 0)
                    distance = N;
                if (produced >= distance) {
                    for (qint64 j = 0; j < length; ++j, ++produced)
                        dst[produced] = dst[produced - distance];
                } else {
                    for (qint64 j = 0; j < length; ++j, ++produced)
                        dst[produced] = produced >= distance ? dst[produced - distance] : '\0';
                }
            }
        }
        while (produced >= nextReport) {
            if (progress && !progress(nextReport))
                return Status::Stopped;
            nextReport += kBlockSize;
        }
    }
    output = out;
    return Status::Ok;
}

}  // namespace lzss
