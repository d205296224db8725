#pragma once
#include <QString>
#include <QStringList>

// The columns of the item detail pane's resource grid. The same sixteen columns make the
// conversion file <n>.hs of a converted norm row and the unit work's temporary materials list
// Tempcj, so these numbers are part of both file formats and never move.
namespace InfoCJColumns {
inline constexpr int Sequence = 0;       // "序号": the row index as text
inline constexpr int Code = 1;           // "代号": D_CJ.SysCode
inline constexpr int Name = 2;           // "材机名称": the name as shown (a temporary material's own name)
inline constexpr int Size = 3;           // "规格": always empty
inline constexpr int Unit = 4;           // "单位"
inline constexpr int NormQuantity = 5;   // "定额数量": D_DS.Number
inline constexpr int Quantity = 6;       // "实际数量": the consumption in use
inline constexpr int BasePrice = 7;      // "定额除税"
inline constexpr int RegionalPrice = 8;  // "地区除税"
inline constexpr int Price = 9;          // "除税单价": the price in use
inline constexpr int ResourceId = 10;    // "ID": D_CJ.ID; -2 on the total row
inline constexpr int LibraryName = 11;   // "DECode": the name the library gives the resource
inline constexpr int TempNumber = 12;    // "syscode.xh": the row of the material in Tempcj; empty or 0 for a library resource
inline constexpr int Kind = 13;          // "LX": the resource kind; row 0 of a conversion file holds the coefficients here
inline constexpr int Spare = 14;         // "bak2"
inline constexpr int Amount = 15;        // "除税合价"
inline constexpr int Count = 16;

// The resource ID of the total row, and its name (ideographic spaces before 合 and between 合 and 计).
inline constexpr long TotalRowId = -2;
inline const QString TotalRowName = QStringLiteral("　合　计");

// The captions of the header row, column 0 to 15.
QStringList headerCaptions();
}  // namespace InfoCJColumns
