#pragma once
#include <QString>

// The tables of the other-items page QT and its detail pages QT_1 … QT_6, of the equipment page
// SB and of the measure summary CS_HZ.
namespace reports {

struct FillContext;

// FillQTData: the other items with the numbers of the page or running numbers; the detail pages
// with their own numbers (B122: the rows with an amount, numbered); BA1 inserts the provisional
// price lines "2.1" and "2.2" after its second row.
void FillQTData(FillContext& context, const QString& tableCode, const QString& dataKind);
// FillSBData: every row whose name has two characters or more, numbered.
void FillSBData(FillContext& context, const QString& tableCode, const QString& dataKind);
// FillCSHZData: every page row, its mapped columns only.
void FillCSHZData(FillContext& context, const QString& tableCode, const QString& dataKind);

}  // namespace reports
