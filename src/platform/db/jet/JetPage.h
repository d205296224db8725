#pragma once
#include <cstdint>
#include <cstring>

// Byte-level helpers of the Jet 4 page format, shared by the writer and the checks of the reader.
namespace jet::page {

inline constexpr int Size = 4096;
inline constexpr int DataHeader = 14;   // type, 1, free space, owner, stamp, row count
inline constexpr int RowCountAt = 12;
inline constexpr int MaxRowsPerPage = 255;  // a row pointer keeps the row number in one byte
inline constexpr std::uint32_t TableTag = 1625;  // the structure tag of a table definition
inline constexpr int TdefColumnsAt = 63;
inline constexpr int TdefColumnSize = 25;
inline constexpr int TdefRealIndexSize = 12;
inline constexpr int UsageMapRowSize = 64;
inline constexpr std::uint16_t RowOffsetMask = 0x1FFF;

enum PageType : std::uint8_t { Header = 0x00, Data = 0x01, TableDefinition = 0x02, IndexNode = 0x03, IndexLeaf = 0x04, UsageMap = 0x05 };

inline void put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
inline void put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}
inline void put64(std::uint8_t* p, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}
inline std::uint16_t get16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}
inline std::uint32_t get32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
inline void putDouble(std::uint8_t* p, double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    put64(p, bits);
}

// RC4, with which Jet masks the header page from offset 0x18 (key 0x6b39dac7).
void rc4(const std::uint8_t* key, int keyLength, std::uint8_t* data, int length);
inline constexpr int HeaderMaskedAt = 0x18;
inline constexpr int HeaderMaskedLength = 128;
void maskHeader(std::uint8_t* pageZero);  // masks and unmasks (RC4 is its own inverse)

}  // namespace jet::page
