#pragma once
#include <QString>

#include "platform/grid/GridModel.h"

class UnitWorkPages;

// The market-price files of a unit work, without a window: the page SC (the market prices typed
// on the materials tab), the page ZL (the main-material list and the other flags) and the .sj
// market-price files (市场价文件) that carry a unit work's market prices to others. All of them are
// grid files of the hidden grid vsfSJ, one row per material line from row 1, matched to the
// materials grid by the line key (material ID, norm-base index, temporary-material link,
// grouping key).
namespace materials {

class MaterialsGrid;

// The columns of vsfSJ (15, column 0 and column 14 unused).
namespace SJColumns {
inline constexpr int MaterialId = 1;
inline constexpr int NormBase = 2;
inline constexpr int MarketPrice = 3;
inline constexpr int KindCode = 4;
inline constexpr int TempLink = 5;
inline constexpr int GroupKey = 6;
// market-price layout (SC, .sj)
inline constexpr int TaxIncludedPrice = 7;
inline constexpr int TaxRate = 8;
inline constexpr int BasePrice = 13;
// main-material-list layout (ZL)
inline constexpr int MainMaterialList = 7;
inline constexpr int OwnerSupplied = 8;
inline constexpr int Provisional = 9;
inline constexpr int SupplyKind = 10;
inline constexpr int Name = 11;
inline constexpr int SeparateBaseFlag = 12;
inline constexpr int ListTaxRate = 13;
inline constexpr int Count = 15;
// A ZL file of this many columns or fewer carries only the flags of columns 7 to 9.
inline constexpr int ShortLayoutCols = 10;
}  // namespace SJColumns

// A market price of exactly this value reads as no price at all.
inline constexpr double kNoSJPrice = -0.01;

// The folder of the .sj files under the program folder, and their filter.
QString marketPriceFolder();
inline const QString kSJFolderName = QStringLiteral("市场价文件");
inline const QString kSJFilter = QStringLiteral("市场价文件(*.sj)|*.sj");

class MarketPriceFiles {
public:
    MarketPriceFiles(UnitWorkPages& pages, MaterialsGrid& materials);
    MarketPriceFiles(const MarketPriceFiles&) = delete;
    MarketPriceFiles& operator=(const MarketPriceFiles&) = delete;

    grid::GridModel& vsfSJ() { return m_sj; }

    // SendKind 1: the market prices into SC and the flags into ZL (ZL deleted when no line has
    // a flag); any other kind: the market prices into the file SendFileName. Nothing with a
    // materials grid of no lines. After an analysis of marked rows only, the lines the grid
    // lists replace theirs in SC and the saved prices of the lines it does not list stay.
    // A page or file that cannot be written throws AppError naming it; each is written whole or
    // not at all.
    void SaveSJFile(int SendKind, const QString& SendFileName);

    // SendKind 1: the prices of SC, then the flags of ZL (also when SC is missing); any other
    // kind: the prices of the file SendFileName. Main-material lines (norm base 50 and up) take
    // no price. A file that cannot be read is told in a message naming it, and nothing of it
    // is applied. Returns false when something could not be read.
    bool LoadSJFile(int SendKind, const QString& SendFileName);

    // Lookups in vsfSJ as it stands: the first row with the four keys; -0.01 (and row 0) when
    // none.
    double GetSJPrice(long id, long base, long link, long group, long& foundRow) const;
    double GetSJBasePrice(long id, long base, long link, long group) const;

    // The toolbar's "市场价另存" and "市场价调用": the file dialogs, then SaveSJFile 2 or
    // LoadSJFile 2. Cancel ends quietly; the dialog asks before an existing file is replaced.
    void SaveAsSJ();
    void OpenSJ();

private:
    void resetSJ();
    // Appends a file row for line r with its key columns, market price and kind; returns the row.
    int appendKeyedRow(int r);
    void appendPriceRow(int r);
    void appendListRow(int r);
    // Applies the prices in vsfSJ to the lines.
    void applyPrices();
    void applyFlags();
    // The rows of the old SC whose lines the grid does not list, appended to vsfSJ.
    void keepUnlistedRows(const QString& path);
    void save(const QString& path);

    UnitWorkPages& m_pages;
    MaterialsGrid& m_materials;
    grid::GridModel m_sj;
};

// The message for a market-price page or file that cannot be read or written.
QString unreadableFileText(const QString& path, const QString& reason);
QString unwritableFileText(const QString& path, const QString& reason);

}  // namespace materials
