// A material price file (.CJDJ, or the older kind) as the material library reads it: checked
// whole, then its prices stored for a region of a small price table.
#include "FuzzSupport.h"

#include "libraries/materials/PriceFiles.h"
#include "platform/db/Connection.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::answerBoxes();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<matlib::PriceList> prices = matlib::DecodePriceFile(bytes);
    if (!prices)
        return 0;
    for (const auto& [id, price] : *prices)
        if (id < 1 || price == 0)
            std::abort();  // only the records after the marker, and only prices
    const QString folder = fuzz::freshFolder(QStringLiteral("prices"));
    db::Connection conn;
    conn.open(folder + QStringLiteral("/A.mdb"), QString(), db::Connection::OpenMode::CreateIfMissing);
    conn.executeScript(QStringLiteral("CREATE TABLE D_CJDJSD (MateID INTEGER, CoreCode TEXT, CorePrice REAL);"));
    try {
        matlib::StorePrices(conn, {QStringLiteral("D_CJDJSD"), QStringLiteral("CorePrice"), true}, QStringLiteral("JN"), *prices,
                            200);
    } catch (const std::exception&) {
        // told by the window
    }
    return 0;
}
