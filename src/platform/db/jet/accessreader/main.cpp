// The Access reader: reads one Access (Jet 4) file from outside with our checks and mdbtools'
// libmdb into a new SQLite working copy, and tells the program how far it has come and how it
// ended on its standard output (see platform/db/jet/AccessReply.h). The program runs it as a
// short-lived process of its own under limits (platform/process), so that a damaged or crafted
// file that trips up the library, runs away with memory or loops ends this process and never the
// program: the program then names the file in a message and goes on.
//
//     mofan-access-reader <Access file> <working copy to make>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <unistd.h>

#include <new>

#include "platform/db/Error.h"
#include "platform/db/jet/AccessRead.h"
#include "platform/db/jet/AccessReply.h"
#include "platform/process/HelperOutput.h"

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const QString path = QFile::decodeName(argv[1]);
    const QString working = QFile::decodeName(argv[2]);
    int code = 0;
    QByteArray last;
    QElapsedTimer sinceReport;
    sinceReport.start();
    try {
        db::readAccessInto(path, working, [&sinceReport](qint64 done, qint64 total) {
            if (sinceReport.elapsed() >= 100) {
                proc::writeToOutput(jet::reply::progress(done, total));
                sinceReport.restart();
            }
        });
        last = jet::reply::done();
    } catch (const db::Error& e) {
        last = jet::reply::refusal(e.code(), e.message());
        code = 3;
    } catch (const std::bad_alloc&) {
        last = jet::reply::refusal(db::code::Failed,
                                   QStringLiteral("读取文件“%1”所需的内存超出导入所能读取的范围，不能读取。").arg(path));
        code = 3;
    }
    if (!proc::writeToOutput(last))
        code = 1;
    // Ends at once: what the reading library left behind goes with the process.
    ::_exit(code);
}
