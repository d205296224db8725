#pragma once
#include <QByteArray>

#include <unistd.h>

#include <cerrno>

// The helper programs' own side: their reply written whole to their standard output, which the
// program reads (see HelperProcess.h). Header only, so that a helper needs nothing more of this floor.
namespace proc {

inline bool writeToOutput(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}

}  // namespace proc
