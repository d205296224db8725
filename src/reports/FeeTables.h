#pragma once
#include <QString>

// The fee tables: the fee sheets FY and FY<n> copied through the report's columns, with base and
// rate in the name (B5), numbered (B57), with the specialist-work line renamed (B551), the
// statutory fees and taxes (B13) and the fee-class summary FY_T. The project and single-works
// summaries that share the entry are in SummaryTables.
namespace reports {

struct FillContext;

// FillFYData: the table code chooses the table; a missing page gives no body rows.
void FillFYData(FillContext& context, const QString& tableCode, const QString& dataKind);

}  // namespace reports
