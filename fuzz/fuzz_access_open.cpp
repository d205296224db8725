// Reading an Access (Jet 4) file from outside as the Access reader does it: the header page, our
// checks of the whole file, then libmdb over the catalog and the rows, and the copy into a
// working database. In this process, so that the fuzzer sees inside the reading (the program
// runs the same reading in the reader program, see platform/db/jet/ExchangeDb.h).
#include "FuzzSupport.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/jet/AccessRead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = fuzz::writeInput(fuzz::scratch() + QStringLiteral("/input.mdb"), fuzz::bytesOf(data, size));
    const QString working = fuzz::scratch() + QStringLiteral("/working.db");
    QFile::remove(working);
    try {
        db::readAccessInto(file, working);
        db::Connection c;
        c.open(working);
        for (const QString& table : c.tableNames())
            c.query(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table));
    } catch (const db::Error&) {
    }
    return 0;
}
