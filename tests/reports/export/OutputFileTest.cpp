/*
 * Checks how a report title becomes an output path and how deliver turns a writer's bytes into a
 * finished file that is then opened. The fixture gives a test its own temporary folder together
 * with recorders for message boxes and opened URLs. Answers are queued before deliver runs,
 * because it asks while it runs; the texts and URLs are read afterwards. The delivery tests
 * compare the returned outcome with what lies in the folder and what the user was told.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/DesktopOpen.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "reports/export/OutputFile.h"
#include "storage/TemporaryCleanup.h"

using namespace reports::output;

namespace {

// A file that can't be opened gives empty bytes, so a comparison with expected content fails
// instead of stopping the test. An empty file gives the same result as an absent one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    // WriteOnly truncates what was there. The local QFile closes on return, so the bytes are on
    // disk before the caller reads them or deliver moves on.
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A writer that puts its bytes into the temporary file and counts its calls.
struct CountingWriter {
    QByteArray bytes = "new";
    int calls = 0;
    bool fail = false;
    FileWriter writer()
    {
        // The function keeps a pointer to this object, so the CountingWriter must outlive it. The
        // fields bytes and fail are read when deliver calls it, not when writer() is called.
        return [this](const QString& temporary) {
            ++calls;
            WriteResult r;
            if (fail) {
                // The failing case first leaves a partial file, so the tests can tell whether
                // deliver cleans it up and keeps it away from the target.
                writeBytes(temporary, "half");
                r.error = QStringLiteral("磁盘已满");
                return r;
            }
            r.ok = writeBytes(temporary, bytes);
            return r;
        };
    }
};

class OutputFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name = QStringLiteral("表.xlsx")) const { return QDir(dir.path()).filePath(name); }
    // Hidden is needed because the temporaries of deliver start with a dot; without it a leftover
    // one would not show up in the list.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    // deliver receives neither recorder as an argument, yet its boxes and URLs arrive in them, so
    // both must be alive while it runs.
    ui::RecordingResponder boxes;
    sys::RecordingUrlOpener opener;
    CountingWriter writer;
};

}  // namespace

TEST(OutputFileNames, TitlesBecomeFileNamesThatStayInTheirFolder)
{
    struct Case {
        QString title, name;
    };
    // A pair of dots becomes one underscore and so does a separator or control character. Thus
    // ../../etc/passwd gives four underscores before etc, and three dots give an underscore and
    // the remaining dot. A title that is blank or empty falls back to 报表, so a file name never
    // ends up as a bare extension here.
    const Case cases[] = {
        {QStringLiteral("分部分项工程量清单与计价表"), QStringLiteral("分部分项工程量清单与计价表")},
        {QStringLiteral("a/b\\c"), QStringLiteral("a_b_c")},
        {QStringLiteral("a:b*c?d\"e<f>g|h"), QStringLiteral("a_b_c_d_e_f_g_h")},
        {QStringLiteral("表\t一\n"), QStringLiteral("表_一_")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("____etc_passwd")},
        {QStringLiteral(".."), QStringLiteral("_")},
        {QStringLiteral("..."), QStringLiteral("_.")},
        {QStringLiteral("报表.1"), QStringLiteral("报表.1")},
        {QStringLiteral("  "), QStringLiteral("报表")},
        {QString(), QStringLiteral("报表")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(validFileTitle(c.title), c.name) << c.title.toStdString();
        for (const OfficeProgram program : {OfficeProgram::Excel, OfficeProgram::Wps, OfficeProgram::Word}) {
            const QString path = outputPath(QStringLiteral("/home/u/mofan"), program, c.title);
            // Comparing the folder of the finished path, not just its name, shows that none of
            // these titles moves the file to another folder.
            EXPECT_EQ(QFileInfo(path).absolutePath(), outputFolder(QStringLiteral("/home/u/mofan"), program))
                << path.toStdString();
            // The WPS output stands beside the Excel one under a name of its own.
            const QString tail = program == OfficeProgram::Wps ? QStringLiteral("(WPS)") : QString();
            EXPECT_EQ(QFileInfo(path).fileName(), c.name + tail + QLatin1Char('.') + extension(program));
        }
    }
    EXPECT_EQ(outputFolder(QStringLiteral("/p"), OfficeProgram::Wps), QStringLiteral("/p/Excel"));
    EXPECT_EQ(outputFolder(QStringLiteral("/p"), OfficeProgram::Word), QStringLiteral("/p/Word"));
}

TEST_F(OutputFile, ANewFileIsWrittenWholeAndOpened)
{
    EXPECT_EQ(deliver(path(), OfficeProgram::Excel, writer.writer()), Outcome::Opened);
    EXPECT_EQ(readAll(path()), QByteArray("new"));
    EXPECT_TRUE(boxes.texts().isEmpty());
    // An ASSERT, because the next line takes the first element and needs the list to have one.
    ASSERT_EQ(opener.urls().size(), 1);
    EXPECT_EQ(opener.urls().first().toLocalFile(), path());
    EXPECT_EQ(files(), QStringList{QStringLiteral("表.xlsx")});  // no temporary file left
}

TEST_F(OutputFile, AnExistingFileIsReplacedOnlyOnYes)
{
    ASSERT_TRUE(writeBytes(path(), "old"));
    boxes.queueAnswers({ui::Answer::No});
    EXPECT_EQ(deliver(path(), OfficeProgram::Excel, writer.writer()), Outcome::Cancelled);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("输出文件已经存在，是否覆盖？")});
    EXPECT_EQ(boxes.requests().first().buttons, ui::Buttons::YesNo);
    // The question comes before the writer, so after No no bytes have been produced at all.
    EXPECT_EQ(writer.calls, 0);
    EXPECT_TRUE(opener.urls().isEmpty());
    EXPECT_EQ(readAll(path()), QByteArray("old"));

    boxes.clear();
    boxes.queueAnswers({ui::Answer::Yes});
    EXPECT_EQ(deliver(path(), OfficeProgram::Excel, writer.writer()), Outcome::Opened);
    EXPECT_EQ(readAll(path()), QByteArray("new"));
}

TEST_F(OutputFile, AFileInUseIsRefusedInTheWordsOfItsProgram)
{
    struct Case {
        OfficeProgram program;
        QString name, lock, message;
    };
    // Two lock name patterns occur beside the file: .~lock.NAME# and ~$NAME. The message follows
    // the program passed to deliver, which is why WPS and Word differ although their locks have
    // the same pattern.
    const Case cases[] = {
        {OfficeProgram::Excel, QStringLiteral("a.xlsx"), QStringLiteral(".~lock.a.xlsx#"),
         QStringLiteral("Excel文件已经打开，请关闭后重试")},
        {OfficeProgram::Wps, QStringLiteral("b.xlsx"), QStringLiteral("~$b.xlsx"),
         QStringLiteral("WPS文件已经打开，请关闭后重试")},
        {OfficeProgram::Word, QStringLiteral("c.docx"), QStringLiteral("~$c.docx"),
         QStringLiteral("Word文件已经打开，请关闭后重试")},
    };
    for (const Case& c : cases) {
        boxes.clear();
        ASSERT_TRUE(writeBytes(path(c.name), "old"));
        ASSERT_TRUE(writeBytes(path(c.lock), "lock"));
        EXPECT_EQ(deliver(path(c.name), c.program, writer.writer()), Outcome::Refused);
        // One box in all: the target exists too, but the lock is found first and the overwrite
        // question is never put.
        ASSERT_EQ(boxes.requests().size(), 1);
        EXPECT_EQ(boxes.lastText(), c.message);
        EXPECT_EQ(boxes.requests().first().icon, ui::Icon::None);
        EXPECT_EQ(boxes.requests().first().caption, ui::kProductTitle);
        EXPECT_EQ(readAll(path(c.name)), QByteArray("old"));
    }
    EXPECT_EQ(writer.calls, 0);
    EXPECT_TRUE(opener.urls().isEmpty());
}

TEST_F(OutputFile, AFailedWriteKeepsTheOldFileAndSaysWhy)
{
    ASSERT_TRUE(writeBytes(path(), "old"));
    boxes.queueAnswers({ui::Answer::Yes});
    writer.fail = true;
    EXPECT_EQ(deliver(path(), OfficeProgram::Excel, writer.writer()), Outcome::Failed);
    // The writer has already put "half" somewhere by now. That the old bytes remain shows it went
    // to the temporary file, and the folder listing below shows that the temporary was removed.
    EXPECT_EQ(readAll(path()), QByteArray("old"));
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("磁盘已满"))) << boxes.lastText().toStdString();
    EXPECT_EQ(files(), QStringList{QStringLiteral("表.xlsx")});
    EXPECT_TRUE(opener.urls().isEmpty());
}

// A plain writer fills a fresh temporary of the name the start-up sweep knows, made with the
// usual file mode; a writer that replaces its file whole itself (the office writers) is handed the
// path, so that an output never has a second temporary. Either way a failure keeps the old file.
TEST_F(OutputFile, APlainWriterGetsOneKnownTemporaryAndAWholeWriterThePathItself)
{
    QString seen;
    // Fixes the mask so that the permission check below does not depend on the environment: a file
    // made with mode 0666 becomes 0644. The mask belongs to the whole process, hence the restore
    // after the call.
    const mode_t before = ::umask(022);
    EXPECT_EQ(deliver(path(), OfficeProgram::Excel,
                      [&](const QString& temporary) {
                          seen = temporary;
                          // Runs while the writer is active: the temporary already exists under
                          // its name and the target does not yet.
                          EXPECT_EQ(files(), QStringList{QFileInfo(temporary).fileName()});
                          return WriteResult{writeBytes(temporary, "new"), QString()};
                      }),
              Outcome::Opened);
    ::umask(before);
    EXPECT_TRUE(storage::isOfficeOutputTemporary(QFileInfo(seen).fileName())) << seen.toStdString();
    EXPECT_TRUE(QFileInfo(seen).fileName().startsWith(QStringLiteral(".表.xlsx.tmp-"))) << seen.toStdString();
    // A temporary created with mode 0600 and simply renamed would lack both of these bits, and
    // other users could not read the output.
    EXPECT_EQ(QFileInfo(path()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::ReadGroup | QFileDevice::ReadOther);
    EXPECT_EQ(files(), QStringList{QStringLiteral("表.xlsx")});

    // One Yes for each of the two calls that follow, as both find the target in place and ask.
    boxes.queueAnswers({ui::Answer::Yes, ui::Answer::Yes});
    EXPECT_EQ(deliver(path(), OfficeProgram::Excel,
                      [&](const QString& target) {
                          seen = target;
                          return WriteResult{writeBytes(target, "whole"), QString()};
                      },
                      WriterKind::ReplacesWhole),
              Outcome::Opened);
    EXPECT_EQ(seen, path());
    EXPECT_EQ(readAll(path()), QByteArray("whole"));
    // This writer fails without touching its target. With ReplacesWhole there is no temporary
    // between the two, so keeping the old file on failure rests on the writer, and the message
    // says that it was kept.
    EXPECT_EQ(deliver(path(), OfficeProgram::Excel,
                      [](const QString&) { return WriteResult{false, QStringLiteral("磁盘已满")}; },
                      WriterKind::ReplacesWhole),
              Outcome::Failed);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("原有文件未改动"))) << boxes.lastText().toStdString();
    EXPECT_EQ(readAll(path()), QByteArray("whole"));
}

TEST_F(OutputFile, AFolderThatCannotBeWrittenIsNamed)
{
    // The superuser can write into the folder whatever its mode, so the failure could not be
    // provoked.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const QString locked = path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    // Read and execute without write: the folder can be entered and listed, but no file can be
    // created in it.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString target = QDir(locked).filePath(QStringLiteral("表.xlsx"));
    EXPECT_EQ(deliver(target, OfficeProgram::Excel, writer.writer()), Outcome::Failed);
    EXPECT_TRUE(boxes.lastText().contains(QDir::toNativeSeparators(locked))) << boxes.lastText().toStdString();
    // The folder is found unusable before the writer gets to work.
    EXPECT_EQ(writer.calls, 0);
    EXPECT_FALSE(QFileInfo::exists(target));
    // Gives write access back before the fixture's folder is removed. Only EXPECT checks stand
    // between the change and this line, so a failed one does not skip it.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(OutputFile, AMissingFolderIsMadeAndAFileNoProgramOpensIsNamed)
{
    // Makes the opener report failure. The written file is kept all the same, so the outcome is
    // NotOpened and not Failed.
    opener.setResult(false);
    const QString excel = QDir(dir.path()).filePath(QStringLiteral("Excel/表.xlsx"));
    EXPECT_EQ(deliver(excel, OfficeProgram::Excel, writer.writer()), Outcome::NotOpened);
    EXPECT_EQ(readAll(excel), QByteArray("new"));
    EXPECT_TRUE(boxes.lastText().contains(QDir::toNativeSeparators(excel)));
    EXPECT_FALSE(boxes.lastText().contains(noWpsMessage()));

    boxes.clear();
    const QString wps = QDir(dir.path()).filePath(QStringLiteral("Excel/表2.xlsx"));
    EXPECT_EQ(deliver(wps, OfficeProgram::Wps, writer.writer()), Outcome::NotOpened);
    ASSERT_EQ(boxes.requests().size(), 1);
    // For WPS the box starts with the hint that it is not installed and names the file on the next
    // line; the Excel case above must not contain that hint.
    EXPECT_EQ(boxes.lastText(), QStringLiteral("您没有安装WPS软件！\n") + QDir::toNativeSeparators(wps));
    EXPECT_EQ(boxes.requests().first().icon, ui::Icon::Information);
    EXPECT_TRUE(QFileInfo::exists(wps));
}

TEST_F(OutputFile, TheSaveDialogProposesTheOutputPath)
{
    ui::RecordingFileDialogResponder dialogs;
    const QString proposed = outputPath(dir.path(), OfficeProgram::Excel, QStringLiteral("单位工程费汇总表"));
    // The answer has no extension; chooseOutputPath adds the one of the program, so 别处 becomes
    // 别处.xlsx.
    dialogs.queueAnswer(QDir(dir.path()).filePath(QStringLiteral("别处")));
    EXPECT_EQ(chooseOutputPath(OfficeProgram::Excel, proposed), QDir(dir.path()).filePath(QStringLiteral("别处.xlsx")));
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.lastRequest().kind, ui::FileDialogKind::Save);
    EXPECT_EQ(dialogs.lastRequest().start, proposed);
    EXPECT_TRUE(dialogs.lastRequest().filter.contains(QStringLiteral("*.xlsx")));
    // Cancelled: nothing chosen.
    EXPECT_TRUE(chooseOutputPath(OfficeProgram::Wps, proposed).isEmpty());
}
