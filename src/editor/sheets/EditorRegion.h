#pragma once
#include <QString>
#include <functional>

namespace db {
class Connection;
}

// The unit work's region and the choices that follow from it: the regional price tables, and
// whether its fee summary carries market-price differences.
namespace editor {

struct RegionInfo {
    QString CoreCode;    // region code (information row 32, column 3)
    QString CoreName;    // region name
    QString BaseCode;    // base-price set of the region
    QString BaseName;
    QString DJCode;      // price-table suffix of the region
    QString DJBaseCode;  // price-table suffix of the base prices, always "Z"
};

// True for the norm systems whose regions are in table S_DQ (1, 3, 5, 8, 9, 11, 13 and 15);
// the others' are in S_TDQ.
bool regionTableIsDQ(long normSystemNumber);

// frmEdit.SetCoreInfo's lookup: the region code becomes CoreCode; the region's record in S_DQ or
// S_TDQ (by the norm-system number of information row 27) gives BaseCode, BaseName, DJCode and
// CoreName (Null as ""); without a record those four keep their values. DJBaseCode is "Z".
// A failing read throws (db::Error); the values found before it stay.
void SetCoreInfo(db::Connection& mainConn, long normSystemNumber, const QString& coreCode, RegionInfo& region);

// frmEdit.GetHZKind: the fee-summary kind of the unit work. 2 for the norm systems at positions
// 2, 4, 6, 7 and 14; otherwise 2 when one of the region's fee templates (fy_fy of the main norm
// system's database, "select * from fy_fy where AreaCode=? order by code") has a Base beginning
// with "H", else 1 (also without templates). Any error gives 0. normDatabase opens the main norm
// system's database (it may throw).
int GetHZKind(int mainSystemXH, const QString& coreCode, const std::function<db::Connection*()>& normDatabase);

}  // namespace editor
