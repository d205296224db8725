/*
 * Tests how the start-up text is turned into a kind of action and a path, and how the program's
 * arguments are reduced to file arguments or joined into that text. ClassifyCommandLine runs over
 * a table of texts, some of them naming real files, because the kind follows from the extension in
 * some cases and from the file's first bytes in others.
 */
#include "AppTestSupport.h"

#include "app/CommandLine.h"

#include <QFile>

using namespace modStart;

TEST_F(AppTest, TheCommandLineIsClassifiedAsTheStartUpReadsIt)
{
    const auto write = [this](const QString& name, const QByteArray& bytes) {
        QFile f(temp() + "/" + name);
        // f closes as the lambda returns, so the bytes are on disk before the file is classified.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString fmz = write("老工程.ZQWJ", "FMZ\x01rest");
    const QString fmx = write("old.dat", "FMXrest");
    // One byte short of the FMZ and FMX marks: a file too short to hold a mark is still an
    // ordinary file to open.
    const QString fm = write("short.ZQWJ", "FM");
    const QString current = write("新工程.ZQWJ", "12`tag@UWF1");

    struct Case {
        QString text;
        CommandLineKind kind;
        QString path;
    };
    const QList<Case> cases = {
        {"", CommandLineKind::None, ""},
        {"   ", CommandLineKind::None, ""},
        {"/data/工程量.bs", CommandLineKind::QuantityFile, "/data/工程量.bs"},
        {"/data/a.YS", CommandLineKind::QuantityFile, "/data/a.YS"},
        {"/data/a.Bs", CommandLineKind::QuantityFile, "/data/a.Bs"},
        {"/data/a.qd", CommandLineKind::OpenFile, "/data/a.qd"},
        // The quantity test reads the text as it stands: a closing quote hides the extension.
        {"\"/data/a.bs\"", CommandLineKind::OpenFile, "/data/a.bs"},
        {fmz, CommandLineKind::ObsoleteProject, fmz},
        {fmx, CommandLineKind::ObsoleteProject, fmx},
        {"\"" + fmz + "\"", CommandLineKind::ObsoleteProject, fmz},
        {fm, CommandLineKind::OpenFile, fm},
        {current, CommandLineKind::OpenFile, current},
        {"/no/such/file.ZQWJ", CommandLineKind::OpenFile, "/no/such/file.ZQWJ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Declared anew for each case, so a path left unset cannot pass with the previous case's
        // value.
        QString path;
        EXPECT_EQ(ClassifyCommandLine(c.text, &path), c.kind);
        EXPECT_EQ(path, c.path);
    }
}

TEST(CommandLine, TheProgramFolderOptionIsNoFileArgument)
{
    EXPECT_EQ(FileArguments({"mofan", "--home", "/h", "/a b/工程.ZQWJ"}), QStringList{"/a b/工程.ZQWJ"});
    EXPECT_EQ(FileArguments({"mofan", "--home=/h"}), QStringList{});
    EXPECT_EQ(CommandLineText({"mofan", "/a", "b.ZQWJ"}), QStringLiteral("/a b.ZQWJ"));
    EXPECT_EQ(CommandLineText({"mofan"}), QString());
}
