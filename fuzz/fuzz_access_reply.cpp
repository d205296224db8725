// What the Access reader hands back to the program, as the program decodes it: every prefix of
// the input too, as the program reads the reply while it grows.
#include "FuzzSupport.h"

#include "platform/db/jet/AccessReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    for (qsizetype n = 0; n <= bytes.size(); n += 1 + n / 4)
        (void)jet::reply::decode(bytes.left(n));
    (void)jet::reply::decode(bytes);
    return 0;
}
