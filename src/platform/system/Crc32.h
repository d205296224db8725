#pragma once
#include <cstddef>
#include <cstdint>

namespace sys {

// CRC-32 as ZIP and PNG use it (polynomial 0xEDB88320, initial and final value 0xFFFFFFFF).
// Feed a stream piece by piece: crc = crc32Update(crc, piece, n), starting from 0.
std::uint32_t crc32Update(std::uint32_t crc, const void* data, std::size_t size);

}  // namespace sys
