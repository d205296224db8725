// Opening a database file with and without the password, as start-up opens BillMain.mdb, and
// reading its tables' names and fields.
#include "FuzzSupport.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = fuzz::writeInput(fuzz::scratch() + QStringLiteral("/input.mdb"), fuzz::bytesOf(data, size));
    for (const QString& password : {QStringLiteral("secret"), QString()}) {
        db::Connection c;
        try {
            c.open(file, password);
            for (const QString& table : c.tableNames())
                c.fields(table);
        } catch (const db::Error&) {
        }
    }
    return 0;
}
