#include "platform/db/PasswordHash.h"

#include <QCryptographicHash>

#include <array>
#include <cstdint>
#include <cstring>

// PBKDF2 runs HMAC-SHA-256 a hundred thousand times per password check. Done through Qt's
// HMAC class that costs several allocations and four compressions per round; here the keyed
// inner and outer states are computed once and each round is two compressions of one block.
namespace db {
namespace {

using State = std::array<uint32_t, 8>;

constexpr State kInitial = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

inline uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

void compress(State& h, const uint8_t* block)
{
    uint32_t w[64];
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 | uint32_t(block[4 * i + 2]) << 8 |
               uint32_t(block[4 * i + 3]);
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t t1 = k + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
        const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        k = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += k;
}

void putDigest(const State& h, uint8_t* out)
{
    for (int i = 0; i < 8; ++i) {
        out[4 * i] = uint8_t(h[i] >> 24);
        out[4 * i + 1] = uint8_t(h[i] >> 16);
        out[4 * i + 2] = uint8_t(h[i] >> 8);
        out[4 * i + 3] = uint8_t(h[i]);
    }
}

// Finishes a hash whose state has already taken `done` bytes (a multiple of 64) with `data`.
void finish(State h, uint64_t done, const uint8_t* data, size_t size, uint8_t* digest)
{
    const uint64_t bits = (done + size) * 8;
    for (; size >= 64; data += 64, size -= 64)
        compress(h, data);
    uint8_t tail[128] = {};
    std::memcpy(tail, data, size);
    tail[size] = 0x80;
    const size_t blocks = size + 9 > 64 ? 2 : 1;
    for (int i = 0; i < 8; ++i)
        tail[blocks * 64 - 1 - i] = uint8_t(bits >> (8 * i));
    for (size_t i = 0; i < blocks; ++i)
        compress(h, tail + 64 * i);
    putDigest(h, digest);
}

// A block holding a 32-byte digest padded as the second block of an HMAC hash (64 + 32 bytes).
struct DigestBlock {
    uint8_t bytes[64] = {};
    DigestBlock()
    {
        bytes[32] = 0x80;
        bytes[62] = 0x03;  // (64 + 32) * 8 = 768 bits
    }
};

}  // namespace

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength)
{
    uint8_t key[64] = {};
    const QByteArray longKey =
        password.size() > 64 ? QCryptographicHash::hash(password, QCryptographicHash::Sha256) : password;
    std::memcpy(key, longKey.constData(), size_t(longKey.size()));
    uint8_t pad[64];
    State inner = kInitial, outer = kInitial;
    for (int i = 0; i < 64; ++i)
        pad[i] = key[i] ^ 0x36;
    compress(inner, pad);
    for (int i = 0; i < 64; ++i)
        pad[i] = key[i] ^ 0x5c;
    compress(outer, pad);

    QByteArray out;
    DigestBlock u, t;  // u: the running HMAC value, t: the digest of the inner hash
    for (uint32_t block = 1; out.size() < keyLength; ++block) {
        QByteArray first = salt;
        first.append(char(block >> 24)).append(char(block >> 16)).append(char(block >> 8)).append(char(block));
        finish(inner, 64, reinterpret_cast<const uint8_t*>(first.constData()), size_t(first.size()), t.bytes);
        finish(outer, 64, t.bytes, 32, u.bytes);
        uint8_t sum[32];
        std::memcpy(sum, u.bytes, 32);
        for (int i = 1; i < iterations; ++i) {
            State h = inner;
            compress(h, u.bytes);
            putDigest(h, t.bytes);
            h = outer;
            compress(h, t.bytes);
            putDigest(h, u.bytes);
            for (int j = 0; j < 32; ++j)
                sum[j] ^= u.bytes[j];
        }
        out.append(reinterpret_cast<const char*>(sum), 32);
    }
    return out.left(keyLength);
}

bool sameKeyBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace db
