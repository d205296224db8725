// Opening an Access (Jet 4) file from outside, as the exchange imports do: our checks of the whole
// file, then libmdb over the catalog and the rows, and the copy into a working database.
#include "FuzzSupport.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/jet/ExchangeDb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = fuzz::writeInput(fuzz::scratch() + QStringLiteral("/input.mdb"), fuzz::bytesOf(data, size));
    try {
        db::ExchangeDb x = db::ExchangeDb::openAccess(file);
        for (const QString& table : x.connection().tableNames())
            x.connection().query(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table));
    } catch (const db::Error&) {
    }
    return 0;
}
