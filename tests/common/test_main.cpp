#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <linux/magic.h>
#include <memory>
#include <sys/vfs.h>

#include "platform/ui/ColorDialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

namespace {

// A box that no test expected must never block the run: it fails the test that showed it.
class UnexpectedBoxResponder : public ui::MessageResponder {
public:
    ui::Answer answer(const ui::MessageRequest& r) override
    {
        ADD_FAILURE() << "unexpected message box: " << r.text.toStdString();
        return ui::Answer::Cancel;
    }
};

// Likewise a file dialog: it is cancelled and fails the test.
class UnexpectedFileDialogResponder : public ui::FileDialogResponder {
public:
    QStringList answer(const ui::FileDialogRequest& r) override
    {
        ADD_FAILURE() << "unexpected file dialog: " << r.caption.toStdString();
        return {};
    }
};

// Likewise a colour dialog: it is cancelled and fails the test.
class UnexpectedColorDialogResponder : public ui::ColorDialogResponder {
public:
    QColor answer(const ui::ColorDialogRequest&) override
    {
        ADD_FAILURE() << "unexpected colour dialog";
        return {};
    }
};

// The tests' scratch files go to a folder of this process on a memory file system, when there is
// one with room and no TMPDIR was given: the program makes every file it saves and every database
// commit durable, and on a busy disk those waits for the disk are most of a test run's time,
// though no test looks at the disk itself. The folder goes when the tests end.
std::unique_ptr<QTemporaryDir> scratchInMemory()
{
    if (!qEnvironmentVariableIsEmpty("TMPDIR"))
        return nullptr;
    constexpr unsigned long long kRoom = 1ULL << 30;
    for (const QByteArray& base : {QByteArray("/dev/shm"), qgetenv("XDG_RUNTIME_DIR")}) {
        struct statfs fs {};
        if (base.isEmpty() || statfs(base.constData(), &fs) != 0 || fs.f_type != TMPFS_MAGIC ||
            static_cast<unsigned long long>(fs.f_bavail) * fs.f_bsize < kRoom)
            continue;
        auto folder = std::make_unique<QTemporaryDir>(QString::fromLocal8Bit(base) + QStringLiteral("/test-scratch-XXXXXX"));
        if (!folder->isValid())
            continue;
        qputenv("TMPDIR", QFile::encodeName(folder->path()));
        return folder;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    // Offscreen always, except for a look at the windows on a real display (WindowFit.h).
    if (qEnvironmentVariableIsEmpty("MOFAN_TEST_SCREENS"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QTemporaryDir> scratch = scratchInMemory();
    // ctest sets these; a test executable run by hand finds the same folders of this build.
    if (qEnvironmentVariableIsEmpty("MOFAN_REFDATA_DIR"))
        qputenv("MOFAN_REFDATA_DIR", MOFAN_BUILT_REFDATA_DIR);
    if (qEnvironmentVariableIsEmpty("MOFAN_SOURCE_DIR"))
        qputenv("MOFAN_SOURCE_DIR", MOFAN_BUILT_SOURCE_DIR);
    QApplication app(argc, argv);
    UnexpectedBoxResponder guard;
    ui::setMessageResponder(&guard);
    UnexpectedFileDialogResponder fileGuard;
    ui::setFileDialogResponder(&fileGuard);
    UnexpectedColorDialogResponder colourGuard;
    ui::setColorDialogResponder(&colourGuard);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
