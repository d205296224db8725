/*
 * Finds a region's record and derives the fee-summary kind from the norm system and the region's
 * templates. The two lookups treat errors differently: SetCoreInfo lets a failed read reach its
 * caller, while GetHZKind turns it into 0.
 */
#include "editor/sheets/EditorRegion.h"

#include "platform/db/Connection.h"

namespace editor {

bool regionTableIsDQ(long normSystemNumber)
{
    switch (normSystemNumber) {
    case 1: case 3: case 5: case 8: case 9: case 11: case 13: case 15: return true;
    default: return false;
    }
}

void SetCoreInfo(db::Connection& mainConn, long normSystemNumber, const QString& coreCode, RegionInfo& region)
{
    // Set before the read, so the new code stays even when the query throws or finds no record.
    region.CoreCode = coreCode;
    const QString table = regionTableIsDQ(normSystemNumber) ? QStringLiteral("S_DQ") : QStringLiteral("S_TDQ");
    db::Recordset rs = mainConn.query(QStringLiteral("select * from %1 where Corecode=?").arg(table), {coreCode});
    if (!rs.eof()) {
        const auto text = [&](const char* field) {
            const QString name = QString::fromLatin1(field);
            return rs.isNull(name) ? QString() : rs.text(name);
        };
        region.BaseCode = text("BaseCode");
        region.BaseName = text("BaseName");
        region.DJCode = text("DJCode");
        region.CoreName = text("CoreName");
    }
    region.DJBaseCode = QStringLiteral("Z");
}

int GetHZKind(int mainSystemXH, const QString& coreCode, const std::function<db::Connection*()>& normDatabase)
{
    // Decided before the database is opened, so these positions give 2 even when it cannot be
    // opened.
    switch (mainSystemXH) {
    case 2: case 4: case 6: case 7: case 14: return 2;
    default: break;
    }
    try {
        db::Connection* conn = normDatabase ? normDatabase() : nullptr;
        if (!conn)
            return 0;
        db::Recordset rs = conn->query(QStringLiteral("select * from fy_fy where AreaCode=? order by code"), {coreCode});
        while (!rs.eof()) {
            // The first match ends the search: a Base of "H2" gives 2, while Null or a lower-case
            // "h" is passed over.
            if (!rs.isNull(QStringLiteral("Base")) && rs.text(QStringLiteral("Base")).startsWith(QLatin1Char('H')))
                return 2;
            rs.moveNext();
        }
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace editor
