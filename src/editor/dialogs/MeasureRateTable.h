#pragma once
#include <QString>
#include <optional>
#include <vector>

namespace grid {
class GridModel;
}

// The measure-rate dialog without its window: the rate-based items of the measure sheet listed
// with their rates, the rates the user typed checked, and the changed ones written back.
namespace editor {

inline const QString kRatesNotLoaded = QStringLiteral("装载措施费率失败!");
inline const QString kRatesNotChanged = QStringLiteral("未能成功修改措施费率!");
inline const QString kRateNotANumber = QStringLiteral("费率必须是数字!");

// The columns of the rate grid vsfCSFL.
namespace RateColumns {
inline constexpr int Selector = 0;
inline constexpr int Number = 1;    // 序号
inline constexpr int Code = 2;      // 项目编码
inline constexpr int Name = 3;      // 项目名称
inline constexpr int Original = 4;  // 原费率(%), hidden
inline constexpr int Rate = 5;      // 费率(%)
inline constexpr int SheetRow = 6;  // Row, hidden
inline constexpr int Count = 7;
}  // namespace RateColumns

// The text form of a rate: 2.50 is written 2.5.
QString RateText(double rate);
// The bounds of a measure rate, a percentage of its base: 0 to 100.
inline constexpr double kMinRate = 0;
inline constexpr double kMaxRate = 100;

// A rate as typed: a number and nothing else (blanks around it allowed) within the bounds;
// nothing otherwise.
std::optional<double> ParseRate(const QString& typed);
// The message that refuses a typed rate ("费率必须是数字!" for a text that is not a number, the
// grid's "数值超出范围，不能输入！" for a number outside the bounds); empty when it is taken.
QString RefusedRate(const QString& typed);

// Lays the grid out and lists every row of the measure sheet whose rate (column 48) reads above 0.
void FillRateGrid(grid::GridModel& rates, const grid::GridModel& measures);

// Writes the rates that differ from the ones listed into column 48 of their rows; the number of
// rates written. A rate that is not a number is never written.
int WriteChangedRates(const grid::GridModel& rates, grid::GridModel& measures);

}  // namespace editor
