#include "platform/db/jet/JetPage.h"

#include <utility>

namespace jet {

namespace page {

void rc4(const std::uint8_t* key, int keyLength, std::uint8_t* data, int length)
{
    std::uint8_t s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = std::uint8_t(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % keyLength]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    int i = 0, j = 0;
    for (int k = 0; k < length; ++k) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        data[k] ^= s[(s[i] + s[j]) & 0xFF];
    }
}

void maskHeader(std::uint8_t* pageZero)
{
    static const std::uint8_t key[4] = {0xC7, 0xDA, 0x39, 0x6B};
    rc4(key, 4, pageZero + HeaderMaskedAt, HeaderMaskedLength);
}

}  // namespace page

}  // namespace jet
