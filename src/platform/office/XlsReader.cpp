/*
 * Reads .xls workbooks by running a helper program once per request and checking what it sends
 * back. The sheet count and the sheet read both go through ask, which starts the helper, turns
 * each way it can end into a reason for the user and decodes the reply. The grid load builds on
 * the sheet read. The helper's path and time limit sit in one shared setup, so a change to it
 * holds for later calls.
 */
#include "platform/office/XlsReader.h"

#include "platform/grid/GridModel.h"
#include "platform/office/XlsReply.h"
#include "platform/process/HelperProcess.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace office {

namespace {

// The reader is a program of its own (see xlsreader/main.cpp): a workbook that trips up the
// library ends that process, never this one.
const QString kReaderName = QStringLiteral("mofan-xls-reader");
constexpr int kDefaultTimeoutMs = 60000;
// 256 << 20 is 268435456 bytes (256 MiB), which still fits an int before it is widened.
constexpr qint64 kLargestReply = 256 << 20;

struct ReaderSetup {
    QString program;
    int timeoutMs = kDefaultTimeoutMs;
};

ReaderSetup& setup()
{
    static ReaderSetup s;
    return s;
}

void fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
}

QString damaged()
{
    return QStringLiteral("工作簿已损坏，无法读取");
}

// The reader beside the running program (as installed, and in the build folder beside mofan),
// else the build folder's own.
QString readerProgram()
{
    if (!setup().program.isEmpty())
        return setup().program;
#ifdef MOFAN_XLS_READER_BUILT
    return proc::helperProgram(kReaderName, QStringLiteral(MOFAN_XLS_READER_BUILT));
#else
    return proc::helperProgram(kReaderName, QString());
#endif
}

// Runs the reader on the workbook and takes its reply; false with the reason for the user.
bool ask(const QString& path, int index, xlsreply::Reply& reply, QString* error)
{
    if (!QFileInfo(path).isFile()) {
        fail(error, QStringLiteral("文件不存在或无法打开"));
        return false;
    }
    const QString program = readerProgram();
    proc::HelperLimits limits;
    limits.timeoutMs = setup().timeoutMs;
    limits.largestReply = kLargestReply;
    // The path goes over as absolute, so it does not depend on the folder the helper runs in.
    const proc::HelperRun run = proc::runHelper(program, {QFileInfo(path).absoluteFilePath(), QString::number(index)}, limits);
    switch (run.end) {
    case proc::HelperEnd::NotStarted:
        fail(error, QStringLiteral("找不到读取Excel 97-2003工作簿的程序“%1”").arg(QDir::toNativeSeparators(program)));
        return false;
    case proc::HelperEnd::TimedOut:
        fail(error, QStringLiteral("读取工作簿超时"));
        return false;
    case proc::HelperEnd::Finished:
        break;
    default:
        fail(error, damaged());
        return false;
    }
    // The index also says which reply is expected: with -1 decode wants the bytes to end after the
    // count, with 0 or more it wants a sheet too.
    if (run.exitCode != 0 || !xlsreply::decode(run.reply, index >= 0, reply)) {
        fail(error, damaged());
        return false;
    }
    // A refusal is a well-formed reply with exit code 0, so it passes the check above and its own
    // reason is shown instead of the general one.
    if (reply.refused) {
        fail(error, reply.reason);
        return false;
    }
    return true;
}

}  // namespace

void setXlsReaderProgram(const QString& program, int timeoutMs)
{
    setup().program = program;
    // A limit of zero or less falls back to 60000 ms.
    setup().timeoutMs = timeoutMs > 0 ? timeoutMs : kDefaultTimeoutMs;
}

int xlsSheetCount(const QString& path, QString* error)
{
    xlsreply::Reply reply;
    if (!ask(path, -1, reply, error))
        return -1;
    return reply.sheetCount;
}

bool readXlsSheet(const QString& path, int index, XlsReadSheet& sheet, QString* error)
{
    // A negative index must stop here: ask would take it as a request for the count alone and
    // succeed without a sheet. The message counts from 1, so index 4 is named as sheet 5.
    if (index < 0 || index >= xlsreply::kSheets) {
        fail(error, QStringLiteral("工作簿中没有第%1个工作表").arg(index + 1));
        return false;
    }
    xlsreply::Reply reply;
    if (!ask(path, index, reply, error))
        return false;
    // The caller's sheet is replaced only after success and keeps its contents when false is
    // returned.
    sheet = std::move(reply.sheet);
    return true;
}

bool loadXlsIntoGrid(const QString& path, grid::GridModel& grid, QString* error)
{
    XlsReadSheet sheet;
    if (!readXlsSheet(path, 0, sheet, error))
        return false;
    grid::GridModel loaded;
    // An empty sheet, 0 by 0, still gives a grid of one row and one column.
    loaded.setRows(std::max(1, sheet.rows));
    loaded.setCols(std::max(1, sheet.cols));
    loaded.setFixedRows(0);
    loaded.setFixedCols(0);
    for (auto it = sheet.cells.constBegin(); it != sheet.cells.constEnd(); ++it)
        loaded.setText(it.key().y(), it.key().x(), it.value());
    grid = std::move(loaded);
    return true;
}

}  // namespace office
