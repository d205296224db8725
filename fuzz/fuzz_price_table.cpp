// A norm price-table file (.DJ) as the norm library manager reads it: refused whole or read, and
// then put into a region of a small norm database and read back.
#include "FuzzSupport.h"

#include "libraries/data/NormPrices.h"
#include "libraries/data/NormSystems.h"
#include "platform/db/Connection.h"

#include <cstdlib>

namespace {

db::Connection& normDatabase()
{
    static db::Connection conn = [] {
        db::Connection c;
        c.open(fuzz::freshFolder(QStringLiteral("price-table")) + QStringLiteral("/norm.mdb"), {},
               db::Connection::OpenMode::CreateIfMissing);
        c.executeScript(QStringLiteral(
            "CREATE TABLE D_DM (ID INTEGER PRIMARY KEY, DECode TEXT);"
            "CREATE TABLE D_DMDJA (DMID INTEGER, CoreCode TEXT, CorePrice REAL, ManPrice REAL, MatePrice REAL,"
            " MachPrice REAL, JFPrice REAL);"
            "INSERT INTO D_DM VALUES (1, '1-1'); INSERT INTO D_DM VALUES (2, '1-2'); INSERT INTO D_DM VALUES (7, '1-7');"
            "INSERT INTO D_DMDJA VALUES (2, '01', 5, 1, 1, 1, 1);"));
        return c;
    }();
    return conn;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::answerBoxes();
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const std::optional<QVector<double>> parsed = normlib::ParseDJ(bytes);
    const QString file = fuzz::writeInput(fuzz::scratch() + QStringLiteral("/input.DJ"), bytes);
    QVector<double> prices;
    const normlib::DJRead read = normlib::ReadDJFile(file, &prices);
    if ((read == normlib::DJRead::Ok) != parsed.has_value())
        std::abort();
    if (read != normlib::DJRead::Ok)
        return 0;
    normlib::RegionRecord region;
    region.coreCode = QStringLiteral("01");
    region.djCode = QStringLiteral("A");
    db::Connection& norm = normDatabase();
    db::Transaction scratch(norm);  // rolled back: every input starts from the same rows
    normlib::LoadDJPrices(norm, region, prices);
    const QVector<double> back = normlib::RegionDJPrices(norm, region);
    for (int id : {1, 2, 7})
        if (id <= prices.size() && id <= back.size() && back[id - 1] != prices[id - 1] && prices[id - 1] != 0.0)
            std::abort();
    return 0;
}
