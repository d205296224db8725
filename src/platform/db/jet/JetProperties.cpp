#include "platform/db/jet/JetProperties.h"

#include <cstring>

#include "platform/db/jet/JetPage.h"
#include "platform/db/jet/JetTypes.h"

namespace jet {

namespace {

using page::get16;
using page::get32;

// The size a value of the type must have in a property; 0 for any size, -1 for a type that
// properties do not hold (and that libmdb would read from the wrong buffer: currency, numeric).
int valueSize(int type)
{
    switch (type) {
    case int(Type::Bool):
    case int(Type::Byte):
        return 1;
    case int(Type::Integer):
        return 2;
    case int(Type::Long):
    case int(Type::Single):
        return 4;
    case int(Type::Double):
    case int(Type::DateTime):
        return 8;
    case int(Type::Binary):
    case int(Type::Text):
    case int(Type::Ole):
    case int(Type::Memo):
        return 0;
    case 0x0F:  // a replication id (GUID)
        return 16;
    default:
        return -1;
    }
}

// The names chunk's body: a 16-bit length and that many bytes, to its end.
bool names(const std::uint8_t* b, qint64 n, int* count)
{
    *count = 0;
    for (qint64 at = 0; at < n;) {
        if (at + 2 > n)
            return false;
        const int len = get16(b + at);
        at += 2;
        if (at + len > n)
            return false;
        at += len;
        ++*count;
    }
    return true;
}

// A property block's body: its length, its name, then its entries, to its end.
bool block(const std::uint8_t* b, qint64 n, int nameCount)
{
    if (n < 6)
        return false;
    qint64 at = 6 + qint64(get16(b + 4));  // past the block's length and name
    if (at > n)
        return false;
    while (at < n) {
        if (at + 8 > n)
            return false;
        const int length = get16(b + at);
        const int type = b[at + 3];
        const int name = get16(b + at + 4);
        const int size = get16(b + at + 6);
        if (length < 8 + size || at + length > n || name >= nameCount)
            return false;
        const int wanted = valueSize(type);
        if (wanted < 0 || (wanted > 0 && size != wanted))
            return false;
        at += length;
    }
    return true;
}

}  // namespace

bool validProperties(const QByteArray& blob)
{
    const auto* b = reinterpret_cast<const std::uint8_t*>(blob.constData());
    const qint64 n = blob.size();
    if (n < 4 || (std::memcmp(b, "MR2", 4) != 0 && std::memcmp(b, "KKD", 4) != 0))
        return false;
    int nameCount = -1;
    for (qint64 at = 4; at < n;) {
        if (at + 6 > n)
            return false;
        const std::uint32_t length = get32(b + at);
        const int type = get16(b + at + 4);
        if (length < 6 || qint64(length) > n - at)
            return false;
        const std::uint8_t* body = b + at + 6;
        const qint64 size = qint64(length) - 6;
        if (type == 0x80) {
            if (!names(body, size, &nameCount))
                return false;
        } else if (type == 0x00 || type == 0x01 || type == 0x02) {
            if (nameCount < 0 || !block(body, size, nameCount))
                return false;
        } else {
            return false;
        }
        at += length;
    }
    return true;
}

}  // namespace jet
