#pragma once
#include <QString>

// The composite unit-price analysis tables B61, B63, B64, B65 and B66: every bill item of an
// analysis page shown through the rows under it that price it. One walk over the page serves the
// five; what differs between them (the column rules of bill, title and detail rows, the rows
// that close a bill item, the merged columns) is data.
namespace reports {

struct FillContext;

// FillZHDJFXB. In bill mode the fee rates of the engineering kinds are read from the unit work's
// fee templates once per build. A missing page leaves the table with its metadata rows; any code
// but the five gives an empty body. A definition with fewer print columns than the table's
// closing rows write is refused (AppError naming the table) before any row is written.
void FillZHDJFXB(FillContext& context, const QString& tableCode, const QString& dataKind);

// The print columns a member's closing rows need: 12 for B64 and B66, 10 for B65, 1 for B61 and
// B63 (they have none); 0 for any other code.
int analysisColumnsNeeded(const QString& tableCode);

}  // namespace reports
