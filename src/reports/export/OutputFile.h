#pragma once
#include <QString>

#include <functional>

// How every office output of the reports tab reaches the disk and the user: the output folders
// under the program folder, a title made into a file name that stays in its folder, the refusal
// of a file an office program holds open, the question before an existing file is replaced, the
// file written under a temporary name and renamed into place, and the finished file handed to the
// desktop's program.
namespace reports::output {

// The program a file is meant for: the folder, the extension and the messages follow it.
enum class OfficeProgram { Excel, Wps, Word };

// "Excel" for the two spreadsheet programs, "Word" for Word.
QString folderName(OfficeProgram program);
// "xlsx" or "docx".
QString extension(OfficeProgram program);
// <program folder>/Excel or <program folder>/Word.
QString outputFolder(const QString& programFolder, OfficeProgram program);

// A title as a file name: \ / : * ? " < > |, control characters and every ".." become "_",
// blanks at either end go; an empty result is "报表". The name never names another folder.
QString validFileTitle(const QString& title);
// <program folder>/<Excel|Word>/<valid title>.<xlsx|docx>; the WPS output "<valid title>(WPS).xlsx"
// beside the Excel one.
QString outputPath(const QString& programFolder, OfficeProgram program, const QString& title);

// Whether an office program holds the file open: its lock file (".~lock.<name>#" or "~$<name>")
// stands beside it.
bool isFileInUse(const QString& path);

// The messages the user sees.
QString inUseMessage(OfficeProgram program);   // "Excel文件已经打开，请关闭后重试" and alike
QString replaceQuestion();                     // "输出文件已经存在，是否覆盖？"
QString noWpsMessage();                        // "您没有安装WPS软件！"

// Writes a file whole: `write` gets a temporary path beside `path` (".<name>.tmp-XXXXXX", made
// with the user's usual file mode and locked while it is written, the name the start-up sweep
// knows) and fills it; only when it succeeds is the temporary file renamed over `path`, so a
// failed write leaves the old file as it was. The result's error says why, for the user.
// A writer that itself replaces its file whole through one such temporary (the office writers
// do) is handed `path` itself, so that an output never has more than one temporary.
struct WriteResult {
    bool ok = false;
    QString error;
    explicit operator bool() const { return ok; }
};
using FileWriter = std::function<WriteResult(const QString& temporaryPath)>;
enum class WriterKind { Plain, ReplacesWhole };
WriteResult writeWhole(const QString& path, const FileWriter& write, WriterKind kind = WriterKind::Plain);

// What became of an output.
enum class Outcome {
    Opened,     // written and handed to the desktop's program
    NotOpened,  // written, but no program opened it (the user was told where it lies)
    Cancelled,  // the user kept the old file (or chose no file)
    Refused,    // the file is in use (the user was told)
    Failed,     // not written; the old file is kept (the user was told why)
};

// Shows (true) or hides (false) the wait sign of the page that runs an output; may be empty.
using WaitSign = std::function<void(bool)>;

// One output, from the path on: in use -> the program's message and nothing more; an existing
// file -> "输出文件已经存在，是否覆盖？", No -> nothing; then written whole (a failure names its
// reason and keeps the old file) and opened by the desktop. When no program opens it, the file
// stays and the message names it (WPS: "您没有安装WPS软件！" and the path). A missing output
// folder is made first. The wait sign shows while the file is written and at no other time.
Outcome deliver(const QString& path, OfficeProgram program, const FileWriter& write,
                WriterKind kind = WriterKind::Plain, const WaitSign& wait = {});

// The save dialog of a table output: proposes `proposed` (normally outputPath()), filtered to the
// program's files; an empty text when the user cancelled. The replace question is deliver()'s.
// The wait sign goes before the dialog shows.
QString chooseOutputPath(OfficeProgram program, const QString& proposed, const WaitSign& wait = {});

}  // namespace reports::output
