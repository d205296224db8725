#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// 填表信息 without the window: the project information and the rates outside the bill of a Jinan
// package's single-item database in two grids, the completeness check, the 2014 layout of the
// rates, the save by key and id, and the bid-opening sheet (唱标单) stored in table cbd.
namespace jinan {

// The information grid: one row per dxgcxx row of the 19 keys below.
namespace InfoGridColumns {
inline constexpr int Number = 0;  // "序号"
inline constexpr int Key = 1;     // gcxxbh, hidden
inline constexpr int Name = 2;    // "名称"
inline constexpr int Value = 3;   // "工程信息值", the cell the user fills
inline constexpr int Spare = 4;   // hidden
inline constexpr int Count = 5;
}  // namespace InfoGridColumns

// The rate grid: one row per fl row.
namespace RateGridColumns {
inline constexpr int Number = 0;     // "序号"
inline constexpr int Id = 1;         // "ID", hidden
inline constexpr int Name = 2;       // "名称"
inline constexpr int Rate = 3;       // "费率(%)/单价", the cell the user fills
inline constexpr int Specialty = 4;  // "类型"
inline constexpr int Deleted = 5;    // "删除标志", a check box
inline constexpr int Type = 6;       // "fltype", hidden
inline constexpr int Spare = 7;      // hidden
inline constexpr int Count = 8;
}  // namespace RateGridColumns

// The keys of dxgcxx the information grid shows (the database compares them without regard to
// case; the template holds them in upper case).
QStringList infoKeys();
// The key of the calendar days, whose value takes digits and a point only.
inline const QString kDaysKey = QStringLiteral("GQ");
// The ids of the rate rows the 2014 layout keeps.
QList<int> newLayoutRateIds();

// The messages of the window.
inline const QString kNoProjectFile = QStringLiteral("项目文件不存在!");
inline const QString kIncomplete = QStringLiteral("数据不能为空，请红色背景部分填写完整！");

// Both grids get their header row and columns (widths, alignment, the check-box column).
void InitInfoGrids(grid::GridModel& info, grid::GridModel& rates);
// Fills both grids from the database (after InitInfoGrids). Throws db::Error.
void LoadInfoGrids(db::Connection& c, grid::GridModel& info, grid::GridModel& rates);
// The 2014 layout (newLayout): the rows of newLayoutRateIds() shown with their flag, every other
// row flagged deleted and hidden; otherwise every row shown and its flag cleared.
void ApplyRateLayout(grid::GridModel& rates, bool newLayout);
// True when a required cell is empty; each such cell gets a red background. A bid (kind 1)
// requires every information value but the first and a non-zero rate on every row not flagged
// deleted; a tender and a control price the information values of rows 6 to 12 and 16.
bool CheckRequired(grid::GridModel& info, grid::GridModel& rates, int kind);
// The information rows a tender or a control price requires (data rows, from 1).
QList<int> requiredInfoRows(int kind, int dataRows);
// Writes the grids back: each dxgcxx row takes the value of the first grid row of its key (exact),
// each fl row the rate (a number) and the flag of the first grid row of its id; rows without a
// grid row keep their values. Throws db::Error.
void SaveInfoGrids(db::Connection& c, const grid::GridModel& info, const grid::GridModel& rates);
// Whether a text may stand as a rate or price: empty, or a number and nothing else.
bool isRateText(const QString& text);

// ---- the bid-opening sheet -------------------------------------------------------------------

// Today as the sheet prints it: the date in the short date format of the user's locale, unless
// a format is given.
struct SheetDate {
    QDate date = QDate::currentDate();
    QString format;  // empty: the locale's short format
    QString text() const;
};

// The values the sheet shows, as stored: dxgcxx by key (upper case) and the rates of fl by slot.
struct SheetValues {
    QString value(const QString& key) const;
    QList<QPair<QString, QString>> info;  // key in upper case, value; a later key wins
    QString rate(int type, const QString& specialty) const;  // 101 to 104 with 建筑, 装饰, 安装
    QString dayWorkLabour;  // type 104 with any other specialty
    QString contractorRate; // type 105
    QList<QPair<QString, QString>> rates;  // "<type>/<specialty>", rate
};
// Reads every dxgcxx and fl row. Throws db::Error.
SheetValues sheetValues(db::Connection& c);
// The page: the older layout (CreatCBD) or the 2014 one (CreatCBDNew). Typed values are
// HTML-escaped, so that markup typed into a value stays text.
QString cbdPage(const SheetValues& values, bool newLayout, const QString& today);
// Builds the page from the database and stores it in cbd's first row (none: nothing stored).
// Returns the page. Throws db::Error.
QString CreatCBD(db::Connection& c, const SheetDate& today = {});
QString CreatCBDNew(db::Connection& c, const SheetDate& today = {});

}  // namespace jinan
