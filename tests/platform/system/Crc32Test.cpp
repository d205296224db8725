#include <gtest/gtest.h>

#include "platform/system/Crc32.h"

#include <QRandomGenerator>

#include <cstdint>
#include <vector>

namespace {

// Bit by bit, as the CRC is defined.
std::uint32_t referenceCrc32(const unsigned char* p, size_t n)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

}  // namespace

TEST(Crc32, MatchesTheDefinitionForEveryLengthAndAnySplit)
{
    EXPECT_EQ(sys::crc32Update(0, "123456789", 9), 0xCBF43926u);
    EXPECT_EQ(sys::crc32Update(0, "", 0), 0u);

    QRandomGenerator random(20241217);
    std::vector<unsigned char> bytes(1 << 20);
    for (auto& b : bytes)
        b = static_cast<unsigned char>(random.bounded(256));

    // Every length around the sizes the fast paths take (8-byte words, 16-byte blocks, 64-byte
    // strides), from odd starting addresses too.
    for (size_t start : {size_t(0), size_t(1), size_t(7)}) {
        for (size_t n = 0; n <= 700; ++n) {
            const unsigned char* p = bytes.data() + start;
            ASSERT_EQ(sys::crc32Update(0, p, n), referenceCrc32(p, n)) << start << " " << n;
        }
    }
    // A long stream fed in pieces of any size.
    const std::uint32_t whole = referenceCrc32(bytes.data(), bytes.size());
    EXPECT_EQ(sys::crc32Update(0, bytes.data(), bytes.size()), whole);
    std::uint32_t c = 0;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t piece = std::min<size_t>(bytes.size() - at, random.bounded(5000));
        c = sys::crc32Update(c, bytes.data() + at, piece);
        at += piece;
    }
    EXPECT_EQ(c, whole);
}
