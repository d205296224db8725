#pragma once
#include <QColor>
#include <QHash>
#include <QString>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The list of the price collection (统一调整材机): every resource of the chosen unit works once,
// with its summed quantity and its prices, marked where the unit works disagree; the detail of one
// resource per unit work; a price set once for all of them (SetCJData) and the prices taken from
// the information prices and the price files (ImportPrice). All over the collection database
// (PriceCollectionDb.h) and the two grids, without a window.
namespace analysis::prices {

namespace CJCollectColumns {
inline constexpr int Number = 1;
inline constexpr int MaterialId = 2;
inline constexpr int Code = 3;
inline constexpr int Name = 4;
inline constexpr int Unit = 5;
inline constexpr int Quantity = 6;
inline constexpr int MarketPrice = 7;
inline constexpr int MarketAmount = 8;
inline constexpr int RegionPrice = 9;
inline constexpr int RegionAmount = 10;
inline constexpr int NormPrice = 11;
inline constexpr int NormAmount = 12;
inline constexpr int Kind = 13;         // "10" labour, "20" materials, "30" machines, "40" main, "50" mixes
inline constexpr int KindCaption = 14;
inline constexpr int DeKind = 15;       // the number of the resource's norm system
inline constexpr int System = 16;       // its name
inline constexpr int Mark = 17;         // "" one price, "1" market prices differ, "2" others differ
inline constexpr int Check = 18;
inline constexpr int NIndex = 19;
inline constexpr int Count = 20;
}  // namespace CJCollectColumns

namespace CJDataColumns {
inline constexpr int Number = 1;
inline constexpr int SingleWorks = 2;
inline constexpr int UnitWork = 3;
inline constexpr int Code = 4;
inline constexpr int Name = 5;
inline constexpr int Quantity = 6;
inline constexpr int MarketPrice = 7;
inline constexpr int MarketAmount = 8;
inline constexpr int RegionPrice = 9;
inline constexpr int RegionAmount = 10;
inline constexpr int NormPrice = 11;
inline constexpr int NormAmount = 12;
inline constexpr int RowId = 13;        // h_Project_CLB.ID
inline constexpr int Count = 15;
}  // namespace CJDataColumns

// The row colours: a price set here, market prices that differ, other prices that differ.
inline const QColor kPriceSetColour{168, 255, 81};
inline const QColor kMarketDiffersColour{248, 151, 44};
inline const QColor kOtherDiffersColour{128, 128, 255};

// The kind captions of the list.
QString kindCaption(const QString& kind);

void setupCollectionList(grid::GridModel& list);
void setupCollectionDetail(grid::GridModel& detail);

// ShowCJ: the list rebuilt from the collected rows of the chosen unit works (`filter` a condition on
// h_ProjectOrg.ID), one row per code, name and norm system, folded in one pass (a keyed look-up);
// the names of the norm systems by their DEIndex number. Empty selection: only the header row.
// Throws db::Error when the database cannot be read.
void fillCollectionList(db::Connection& conn, const QString& filter, const QHash<int, QString>& systemNames,
                        grid::GridModel& list);

// ShowCJData: the rows of one resource in each chosen unit work, the cheapest first; the code and
// name go in as parameters.
void fillCollectionDetail(db::Connection& conn, const QString& filter, const QString& code, const QString& name,
                          int deKind, grid::GridModel& detail);
// The detail of list row `row` (nothing but the header when it is no row with a code).
void fillDetailOfRow(db::Connection& conn, const QString& filter, const grid::GridModel& list, int row,
                     grid::GridModel& detail);

// A price as the list takes it: the typed text read as a number of 0 or more, finite and below the
// amount limit; nothing for letters, a negative or endless number.
bool priceOfText(const QString& text, double* price);

// SetCJData, whole material: the price given to every detail row (the list row's material in the
// chosen unit works) and to their h_Project_CLB rows, marked bYJ; the list row's amount, its
// colour and mark. The caller has put the price into the list's market price. One transaction.
void setPriceOfMaterial(db::Connection& conn, grid::GridModel& list, int row, grid::GridModel& detail, double price);
// SetCJData, one unit work: the price of detail row `detailRow` alone; the list row takes it when
// every detail row has it, else it is marked as differing.
void setPriceOfDetailRow(db::Connection& conn, grid::GridModel& list, int row, grid::GridModel& detail, int detailRow,
                         double price);

// ImportPrice, mode 1: the information-price grid handed back. h_Project_XXJ refilled from its rows
// with an information price; a list row whose market price changes takes the grid's market price
// in the list's unit (a mortar row switched to tonnes converted back) in the list, the database and
// the detail alike. Codes that are no whole number are kept as text. The list rows changed.
int importInfoPrices(db::Connection& conn, const QString& filter, grid::GridModel& list, grid::GridModel& detail,
                     const grid::GridModel& infoGrid);
// Mode 2, a unit work's market-price file (.sj): the list rows whose material ID, norm system and
// fee class match a file row (the first) take its price.
int importMarketPriceFile(db::Connection& conn, const QString& filter, grid::GridModel& list, grid::GridModel& detail,
                          const grid::GridModel& file);
// Mode 3, a collection price file (.tsj, the list saved): the list rows whose code and name match a
// file row (the first) take its market price when it differs; a file row without a price changes
// nothing.
int importCollectionPriceFile(db::Connection& conn, const QString& filter, grid::GridModel& list, grid::GridModel& detail,
                              const grid::GridModel& file);

// The kind filter: position 0 shows every row, 1 to 5 the rows of kind 10 .. 50.
void applyKindFilter(grid::GridModel& list, int position);

// 上一个 / 下一个: the next shown row (after `from`, or before it going back) whose market prices
// differ; -1 none.
int nextDifferingRow(const grid::GridModel& list, int from, bool forward);

// What is wrong with the collection database, empty when nothing: it must be the price collection's
// (version mark "CJ") with its tables. A database of the summary output, of another version or
// damaged is not read nor written.
QString collectionDatabaseProblem(db::Connection& conn);

// Whether any collected price was changed and not yet written back.
bool hasUnsavedPrices(db::Connection& conn);

}  // namespace analysis::prices
