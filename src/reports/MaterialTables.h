#pragma once
#include <QString>

// The material tables: one filler for every table that lists the materials page CJ or the
// information-price page CJXXJ. The table code chooses, from one rule table, which resource rows
// are listed, how they are numbered and which totals close them.
namespace reports {

struct FillContext;

// FillCJData: a missing page gives no body rows; the walk ends at the first row without a name
// (the page's end mark), rows after it are never listed.
void FillCJData(FillContext& context, const QString& tableCode, const QString& dataKind);

}  // namespace reports
