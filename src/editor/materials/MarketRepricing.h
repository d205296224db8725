#pragma once
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "editor/materials/MaterialLineKey.h"
#include "editor/materials/NormSystemCache.h"

namespace grid {
class GridModel;
}

// The market-price recalculation of the norm rows (汇总方式): every norm row of the sub-item
// sheet and, in bill pricing, of the measure sheet gets its unit price and its labour, material
// and machine parts rebuilt from the norm's consumption and the prices of the materials grid
// (market prices; region prices in norm pricing under market-difference mode "2"). Mixes are
// priced from their proportions, composite materials from the norm that defines them, converted
// rows from their conversion files. Without a window: the editor hands over its grids and the
// procedures of the pricing engine it calls.
namespace materials {

// What one recalculation reads.
struct RepricingInputs {
    grid::GridModel* subItems = nullptr;   // FB; also holds the settings and MarketDiffMode
    grid::GridModel* measures = nullptr;   // CS
    const grid::GridModel* materials = nullptr;  // vsfEdit(5)
    bool normMode = false;
    long mainSystem = 0;  // the norm system of rows whose own is 0
    QString workFolder;   // where the conversion files <n>.hs lie
    NormSystemAccess normSystems;
    // GetQFRow: the fee-class row of a norm row from its norm system and columns 39, 40, 41, 46
    // and 37. Unset: 0.
    std::function<long(long system, long volume, long chapter, long item, long measure, long feeType)> feeClassRow;
    // The region's price of a resource of the norm system at a norm-base index; nullopt when the
    // region has none. Set where a row is priced that the last analysis did not see (a norm just
    // entered): a resource the grid does not list is then priced as the library prices it, by
    // its own kind and the region's price, since the unit work has no price of its own for it.
    // Unset: such a resource leaves the row unpriced, as the analysis should have listed it.
    std::function<std::optional<double>(int base, long id)> regionPrice;
};

// The rows a run left with their prices, told to the user once at the end.
struct RepricingReport {
    enum class Reason { MissingConversionFile, MissingMaterial, Failure };
    struct Entry {
        int sheet = 0;  // EditorGrid::SubItems or Measures
        int row = 0;
        Reason reason = Reason::Failure;
    };
    QList<Entry> rows;
    bool isEmpty() const { return rows.isEmpty(); }
    // One text for all rows; empty when there are none.
    QString text() const;
};

class MarketRepricing {
public:
    explicit MarketRepricing(const RepricingInputs& in);
    ~MarketRepricing();
    MarketRepricing(const MarketRepricing&) = delete;
    MarketRepricing& operator=(const MarketRepricing&) = delete;

    // Reprices the norm rows of sheet 2 (sub-items) or 3 (measures). A row that cannot be priced
    // keeps its four prices and is added to report().
    void TotalbySJPrice(int SendIndex);

    // A norm row just filled from the library (at the region's prices) priced as TotalbySJPrice
    // prices it, but only when a price it reads differs from the region's (a line's, or a
    // component's of its mixes and composites): otherwise the row keeps the library's prices,
    // which are the same by the library's own rule. Rows TotalbySJPrice leaves alone (not a norm,
    // unmarked under a marked-only analysis) are left alone here too. True when the row stands
    // at the unit work's prices; false, the row unchanged and in report(), when it cannot be.
    bool PriceEnteredRow(grid::GridModel& sheet, int sheetIndex, int row);

    // The price of a line of the materials grid by its four keys; 0 when the grid has none.
    double GetCJSJPrice(long id, long base, long link, long group) const;
    // The kind code of the first line with this material and norm base; when none, the rule of
    // the norm bases ("CA" for their composite ID ranges, else "BA").
    QString GetCJCostClass(long id, long base) const;
    // In the context of the row being repriced (its norm base and grouping key); kept per run.
    double GetMixMatePrice(long SendMateID);
    double GetFHMatePrice(long SendFHID);

    // Sets the row context directly (the norm base and grouping key the two above use).
    void setRowContext(int base, long group);

    const RepricingReport& report() const { return m_report; }

private:
    struct Line;
    // A price of a mix or composite worked out in this run, and whether a price it read
    // differs from the region's.
    struct KeptPrice {
        double price = 0;
        bool differs = false;
    };
    // Whether TotalbySJPrice reprices the row at all.
    bool isRepriced(const grid::GridModel& sheet, int row) const;
    // onlyWhereChanged: the row is written only when a price it read differs from the region's.
    bool repriceRow(grid::GridModel& sheet, int row, RepricingReport::Reason* reason, bool onlyWhereChanged = false);
    NormSystemData& baseData();
    bool findPrice(long id, long base, long link, long group, double* price) const;
    // The kind code of a consumption line: the grid's; for a resource the grid does not list,
    // the library's own when regionPrice is set, else GetCJCostClass's rule.
    QString lineClass(long id);

    RepricingInputs m_in;
    LineIndex m_index;
    NormSystemSet m_systems;
    int m_priceCol = 0;
    // row context
    int m_base = 0;
    long m_group = 0;
    // per-run caches of mix and composite prices by norm base, grouping key and ID
    QHash<LineKey, KeptPrice> m_mixPrices;
    QHash<LineKey, KeptPrice> m_compositePrices;
    // A price read for the row being priced differs from the region's.
    mutable bool m_differs = false;
    RepricingReport m_report;
};

// The steps of RefreshCJ that belong to the pricing engine and to the material analysis.
struct RefreshSteps {
    std::function<void(int sheet)> TotalPrice;
    std::function<void()> TotalDEFY;
    std::function<void()> TotalDMCJ;
    std::function<void()> CreatQDFXB;
    // Bill pricing with an empty materials grid: FB saved as FB_FX and CS as CS_FX.
    std::function<void()> copyAnalysisPages;
};

// The whole recalculation: the sub-item sheet repriced and re-totalled, then in norm pricing the
// fees, in bill pricing the provisional amounts (bill standard 1 or 2), the measure sheet and the
// analysis pages. A failing step is passed over. Returns the rows left unpriced.
RepricingReport RefreshCJ(const RepricingInputs& in, int billSpec, const RefreshSteps& steps);

}  // namespace materials
