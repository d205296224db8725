#pragma once
// A step that can hang, grow or fill the disk, run in a forked child under limits: a wall-clock
// time (the child is killed past it), an address-space limit (left out under AddressSanitizer,
// which reserves far more than any limit would allow), a file-size limit (a write past it fails
// with EFBIG, the signal ignored as the program ignores it) and, where the machine allows it, a
// small file system of its own at a folder (a tmpfs of a few kilobytes, for "no room left").
// Header only.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testchild {

struct Limits {
    int seconds = 30;
    qint64 memoryBytes = 0;  // 0: no limit on the address space
    qint64 fileBytes = 0;    // 0: no limit on a file's size
};

struct Outcome {
    bool timedOut = false;
    bool exited = false;
    int code = -1;    // the child's exit code when it exited
    int signal = 0;   // the signal that ended it otherwise
    bool ok() const { return exited && code == 0; }
};

inline bool underAddressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

// Runs `body` in a child; its return value is the child's exit code. The child leaves at once
// (no destructors, no handlers of the parent's), so it changes nothing the parent holds.
inline Outcome run(const Limits& limits, const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit noCore {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (limits.memoryBytes > 0 && !underAddressSanitizer()) {
            const struct rlimit memory {rlim_t(limits.memoryBytes), rlim_t(limits.memoryBytes)};
            ::setrlimit(RLIMIT_AS, &memory);
        }
        if (limits.fileBytes > 0) {
            struct rlimit size {};
            ::getrlimit(RLIMIT_FSIZE, &size);
            size.rlim_cur = rlim_t(limits.fileBytes);
            ::setrlimit(RLIMIT_FSIZE, &size);
        }
        int code = 111;
        try {
            code = body();
        } catch (...) {
            code = 112;
        }
        ::_exit(code);
    }
    Outcome out;
    if (child < 0)
        return out;
    const time_t deadline = ::time(nullptr) + limits.seconds;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        if (done < 0 && errno != EINTR)
            return out;
        if (::time(nullptr) > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            out.timedOut = true;
            return out;
        }
        ::usleep(20 * 1000);
    }
    out.exited = WIFEXITED(status);
    out.code = out.exited ? WEXITSTATUS(status) : -1;
    out.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return out;
}

// In the child only: mounts a tmpfs of `bytes` at `folder` (made when missing) in a mount
// namespace of the child's own, so nothing of it is seen outside. False where the machine does
// not allow it (no right to make a mount namespace).
inline bool mountSmallDisk(const QString& folder, qint64 bytes)
{
    QDir().mkpath(folder);
    if (::unshare(CLONE_NEWNS) != 0)
        return false;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    const QByteArray options = "size=" + QByteArray::number(bytes);
    return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

// Whether mountSmallDisk works on this machine (tried once in a child).
inline bool canMountSmallDisk(const QString& scratch)
{
    static const int answer = [&scratch] {
        const QString probe = scratch + QStringLiteral("/probe-disk");
        const Outcome o = run({10, 0, 0}, [&] { return mountSmallDisk(probe, 64 * 1024) ? 0 : 1; });
        QDir(probe).removeRecursively();
        return o.ok() ? 1 : 0;
    }();
    return answer == 1;
}

}  // namespace testchild
