#include "platform/system/Crc32.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define MOFAN_CRC32_CLMUL 1
#endif

namespace sys {
namespace {

// Eight tables let the loop take eight bytes per step ("slicing by 8").
using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr Tables makeTables()
{
    Tables t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[0][i] = c;
    }
    for (std::uint32_t i = 0; i < 256; ++i)
        for (int s = 1; s < 8; ++s)
            t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    return t;
}

constexpr Tables kTables = makeTables();

#ifdef MOFAN_CRC32_CLMUL

// Carry-less multiplication folds 64 bytes per step into four 128-bit remainders, which are then
// folded into one and reduced to 32 bits (Gopal et al., "Fast CRC Computation for Generic
// Polynomials Using PCLMULQDQ Instruction", Intel, 2009). The constants are powers of x modulo the
// polynomial, bit-reflected as this CRC is: x^(4*128+32), x^(4*128-32), x^(128+32), x^(128-32) and
// x^64 mod P, then P itself and floor(x^64 / P) for the Barrett reduction.
constexpr std::uint64_t kFold4Low = 0x154442bd4, kFold4High = 0x1c6e41596;
constexpr std::uint64_t kFold1Low = 0x1751997d0, kFold1High = 0x0ccaa009e;
constexpr std::uint64_t kFold64 = 0x163cd6124;
constexpr std::uint64_t kPoly = 0x1db710641, kMu = 0x1f7011641;

__attribute__((target("pclmul,sse4.1"))) inline __m128i fold(__m128i x, __m128i k, __m128i next)
{
    const __m128i low = _mm_clmulepi64_si128(x, k, 0x00);
    const __m128i high = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

// Takes and returns the register as the table loop keeps it (not inverted). size >= 64 and a
// multiple of 16.
__attribute__((target("pclmul,sse4.1"))) std::uint32_t crc32Clmul(std::uint32_t c, const unsigned char* p,
                                                                   std::size_t size)
{
    const auto load = [](const unsigned char* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };
    const __m128i k4 = _mm_set_epi64x(std::int64_t(kFold4High), std::int64_t(kFold4Low));
    const __m128i k1 = _mm_set_epi64x(std::int64_t(kFold1High), std::int64_t(kFold1Low));
    __m128i x0 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(int(c)));
    __m128i x1 = load(p + 16), x2 = load(p + 32), x3 = load(p + 48);
    p += 64;
    size -= 64;
    while (size >= 64) {
        x0 = fold(x0, k4, load(p));
        x1 = fold(x1, k4, load(p + 16));
        x2 = fold(x2, k4, load(p + 32));
        x3 = fold(x3, k4, load(p + 48));
        p += 64;
        size -= 64;
    }
    x0 = fold(x0, k1, x1);
    x0 = fold(x0, k1, x2);
    x0 = fold(x0, k1, x3);
    while (size >= 16) {
        x0 = fold(x0, k1, load(p));
        p += 16;
        size -= 16;
    }
    // 128 bits to 64, then to 32 (each step also appends 32 zero bits as the CRC's definition does).
    const __m128i mask32 = _mm_set_epi32(0, 0, 0, -1);
    x0 = _mm_xor_si128(_mm_srli_si128(x0, 8), _mm_clmulepi64_si128(x0, k1, 0x10));
    x0 = _mm_xor_si128(_mm_srli_si128(x0, 4),
                       _mm_clmulepi64_si128(_mm_and_si128(x0, mask32), _mm_set_epi64x(0, std::int64_t(kFold64)), 0x00));
    // Barrett reduction to the remainder.
    const __m128i poly = _mm_set_epi64x(std::int64_t(kMu), std::int64_t(kPoly));
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x0, mask32), poly, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, mask32), poly, 0x00);
    return std::uint32_t(_mm_extract_epi32(_mm_xor_si128(x0, t), 1));
}

bool haveClmul()
{
    static const bool have = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return have;
}

#endif

}  // namespace

std::uint32_t crc32Update(std::uint32_t crc, const void* data, std::size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint32_t c = ~crc;
#ifdef MOFAN_CRC32_CLMUL
    if (size >= 64 && haveClmul()) {
        const std::size_t blocks = size & ~std::size_t(15);
        c = crc32Clmul(c, p, blocks);
        p += blocks;
        size -= blocks;
    }
#endif
    while (size >= 8) {
        std::uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 4);
        if constexpr (std::endian::native == std::endian::big) {
            lo = __builtin_bswap32(lo);
            hi = __builtin_bswap32(hi);
        }
        lo ^= c;
        c = kTables[7][lo & 0xFF] ^ kTables[6][(lo >> 8) & 0xFF] ^ kTables[5][(lo >> 16) & 0xFF]
            ^ kTables[4][lo >> 24] ^ kTables[3][hi & 0xFF] ^ kTables[2][(hi >> 8) & 0xFF]
            ^ kTables[1][(hi >> 16) & 0xFF] ^ kTables[0][hi >> 24];
        p += 8;
        size -= 8;
    }
    while (size--)
        c = (c >> 8) ^ kTables[0][(c ^ *p++) & 0xFF];
    return ~c;
}

}  // namespace sys
