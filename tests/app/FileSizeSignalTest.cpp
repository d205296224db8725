#include <gtest/gtest.h>

#include "app/modStart.h"
#include "storage/UnitWorkFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs a save in a child process under a file-size limit below the container's size. Returns the
// child's wait status; the child exits 0 when the save failed with a message and left the old
// container whole.
int saveUnderFileSizeLimit(bool asTheProgramRuns)
{
    QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("单位工程"));
    QDir().mkpath(work);
    QFile page(work + QStringLiteral("/FB"));
    page.open(QIODevice::WriteOnly);
    page.write(QByteArray(64 * 1024, 'p'));
    page.close();
    const QString target = dir.filePath(QStringLiteral("单位工程.ZQWJ"));
    QFile old(target);
    old.open(QIODevice::WriteOnly);
    old.write("the old container");
    old.close();

    const pid_t child = ::fork();
    if (child == 0) {
        if (asTheProgramRuns)
            modStart::IgnoreFileSizeSignal();
        else
            std::signal(SIGXFSZ, SIG_DFL);
        const struct rlimit noCore {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);  // the signal's default action would write one
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 16 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const UnitWorkFile::Result r = UnitWorkFile::pack({work}, target, QStringLiteral("t;"));
        QFile kept(target);
        const bool oldKept = kept.open(QIODevice::ReadOnly) && kept.readAll() == "the old container";
        ::_exit(r.status == UnitWorkFile::Status::Failed && !r.message.isEmpty() && oldKept ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(FileSizeSignal, AWritePastTheFileSizeLimitFailsTheSaveInsteadOfKillingTheProgram)
{
    const int status = saveUnderFileSizeLimit(true);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // What happened before: the signal's default action ends the program in the middle of the save.
    const int before = saveUnderFileSizeLimit(false);
    ASSERT_TRUE(WIFSIGNALED(before));
    EXPECT_EQ(WTERMSIG(before), SIGXFSZ);
}

}  // namespace
