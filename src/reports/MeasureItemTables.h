#pragma once
#include <QString>

// The measure item tables B112, B113 and B114 over a measure page: the items priced by a rate
// with their bases (B112), the items priced by quantity with their amounts (B113) and their
// composite-price parts (B114).
namespace reports {

struct FillContext;

// FillFiledataCS. A failure while filling (an unreadable page, a column the definition lacks)
// shows "[FillFiledataVesk]" and its description once and leaves the table cut to the rows
// written; the build goes on. A missing page leaves the metadata rows; any other code gives an
// empty body.
void FillFiledataCS(FillContext& context, const QString& tableCode, const QString& dataKind);

}  // namespace reports
