#pragma once
#include <QSet>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

#include "editor/pricing/PricingCells.h"
#include "editor/pricing/SheetTotals.h"

#include "editor/pricing/QFTotals.h"

namespace grid {
class GridModel;
}
namespace fees {
class BillFeeTemplateCache;
struct BillFeeTemplate;
struct FeeBases;
struct FeeSheetRun;
}  // namespace fees

// The pricing of the rows of an editor sheet (the sub-item sheet and the measure sheet): a row's
// unit prices into amounts, the rows whose prices come from other rows (percentage norms,
// explanation coefficients), and the composite unit price of the bill item the row belongs to,
// with the management fee and profit of its specialty's fee template.
//
// One object per editor window. It keeps the pricing settings, the flag that the measure sheet is
// being recalculated as a whole, and the fee templates read from the unit work's folder (each read
// once and again only when its file changes). It works on the grid it is given; it reads the unit
// work's facts through the function its owner gives it, norm databases through
// editor::normSystemPosition and editor::openNormSystem, and shows its messages through
// ui::MsgBox.
namespace pricing {

class BillRowSums;
class SheetPricing;

// While one lives (a run of entries, such as an import), each fee template of the pricing is
// looked up once, as inside a recalculation: its file is not asked again for every row priced.
// Faults are told as outside one. A template forgotten meanwhile (forgetTemplate) is read again.
class HeldFeeTemplates {
public:
    explicit HeldFeeTemplates(SheetPricing& pricing);
    ~HeldFeeTemplates();
    HeldFeeTemplates(const HeldFeeTemplates&) = delete;
    HeldFeeTemplates& operator=(const HeldFeeTemplates&) = delete;

private:
    SheetPricing& m_pricing;
};

// What the pricing reads of the open unit work.
struct UnitWorkFacts {
    qint32 pricingMode = 2;  // 1 norm mode, 2 bill mode
    qint32 dwKind = 0;       // specialty: 1 建筑 2 装饰 3 安装 4 市政 5 园林
    long mainSystem = 0;     // SystemCode of the main norm system (a row's system 0 means it)
    long billSpec = 0;       // bill-standard edition (2 the 2013 standard)
    QString workFolder;      // where the ".qf" templates lie
};

struct PricingSettings {
    long rowLevelFees = 0;              // setting 12: 1 prices bill items by the row-level method
    long percentFromAmounts = 0;        // setting 14: not 0 takes percentage base prices from amounts
    QString amountFormat = QStringLiteral("0.00");  // the editor's amount pattern ("0.00" or "0")

    // Settings 12 and 14 and the program's amount pattern as they stand now.
    static PricingSettings current();
};

// The fee base of the rows under a bill item, by the bill's class.
enum class FeeBasis {
    BaseTotal,          // the base unit price (class 1; class 10 in a building unit work)
    BaseLabour,         // the base labour price (every other class)
    BaseLabourMachine,  // base labour plus base machine (class 4)
};

// The template of a bill class for both current methods: 2 装饰工程, 3 安装工程, 4 市政工程,
// 5 园林工程; 10 the unit work's specialty (empty for a specialty outside 1 to 5); any other
// class 建筑工程.
QString billTemplateName(long billClass, long dwKind);
// The template of a bill class for TotalCurrentPrice2: as above, but class 10 takes 建筑工程.
QString olderTemplateName(long billClass);
FeeBasis feeBasisOfClass(long billClass, long dwKind);
// The class of a bill item for the row-level method: a code containing "0117" with a system
// above 0 is decoration (2) when the system reads 2 and building (1) otherwise; any other code
// is classed by modFuction::GetCodeClass.
long rowLevelBillClass(const QString& code, double rowSystem, long billSpec, long dwKind);

// The text of the box a failed row pricing shows.
inline const QString kPricingFaultText = QStringLiteral("计算合计值时有误！");

class SheetPricing {
public:
    explicit SheetPricing(std::function<UnitWorkFacts()> facts);
    ~SheetPricing();
    SheetPricing(const SheetPricing&) = delete;
    SheetPricing& operator=(const SheetPricing&) = delete;

    const PricingSettings& settings() const { return m_settings; }
    // The unit work's facts as they stand now.
    UnitWorkFacts facts() const { return m_facts(); }

    // The totals of the last recalculation of each sheet (see SheetRecalc::TotalPrice).
    SheetTotals& sheetTotals() { return m_sheetTotals; }
    const SheetTotals& sheetTotals() const { return m_sheetTotals; }
    SpecialtyTotals& specialtyTotals() { return m_specialtyTotals; }
    const SpecialtyTotals& specialtyTotals() const { return m_specialtyTotals; }
    void setSettings(PricingSettings settings) { m_settings = std::move(settings); }

    // MeasureRecalcFlag: set while the measure sheet is recalculated as a whole; every row is
    // then priced by the row-level method.
    bool measureRecalculation() const { return m_measureRecalc; }
    void setMeasureRecalculation(bool on) { m_measureRecalc = on; }

    // One recalculation: a fault of a template or of a norm database is told once while the
    // outermost of these lives, however many rows meet it. Each public pricing call outside one
    // is a recalculation by itself.
    class Recalculation {
    public:
        explicit Recalculation(SheetPricing& pricing);
        ~Recalculation();
        Recalculation(const Recalculation&) = delete;
        Recalculation& operator=(const Recalculation&) = delete;

    private:
        SheetPricing& m_pricing;
    };

    // Prices one row of a sheet after anything of it changed: an explanation or percentage row
    // first takes its prices from the rows it governs, the unit prices times the quantity give the
    // amounts (norm mode also the fee base), zero amounts are emptied, and the bill item of the
    // row's branch gets its composite unit price. A failure shows "计算合计值时有误！" and leaves
    // the cells written so far.
    void TotalCurrentPrice(grid::GridModel& SendVsf, int SendRow);
    // Prices every row from 1 to lastRow whose kind is not 0, in order, as TotalCurrentPrice on
    // each of them would, cell for cell, in time linear in the rows: each bill item's composite
    // price is rebuilt once, after the last of its rows. A row that fails is skipped; the failure
    // is told once for the whole pass.
    void PriceRows(grid::GridModel& SendVsf, int lastRow);
    // The older variant: one method in both modes, the composite price from the template's
    // composite-price row, the parent node as the bill row. A failure reaches the caller.
    void TotalCurrentPrice2(grid::GridModel& SendVsf, int SendRow);
    // The unit prices of a percentage row from its norm's "RR" and "JJ" lines and the labour and
    // machine amounts of the rows before it. Writes columns 10, 11, 13, 29, 30 and 32 or nothing.
    void TotalBFB(grid::GridModel& SendVsf, int SendRow);
    // The unit prices of an explanation row from its coefficient code and coefficient over the
    // rows it governs. Writes columns 10 to 13 and 29 to 32 or nothing.
    void TotalSM(grid::GridModel& SendVsf, int SendRow);
    // The fee-basis kind of a norm row: 1 the base price, 2 the base labour, 3 base labour and
    // base machine.
    static long GetJFKind(long systemId, long volume);

    // The templates read so far.
    fees::BillFeeTemplateCache& templates() { return *m_templates; }
    // Forgets a template's file (its writer has just saved it): it is read again at its next use,
    // also inside a recalculation or while templates are held.
    void forgetTemplate(const QString& path);

    // The fee-class sums of a norm-mode unit work (TotalFY), for the fee tab.
    QFTotals& qfTotals() { return m_qfTotals; }

    // How many rows beneath bill items the composite prices have read so far (for tests).
    long long compositeRowsRead() const { return m_compositeRowsRead; }

private:
    struct TemplateRun;
    // What pricing a row's own cells leaves to do for its bill item.
    enum class RowPath { Done, BillLevel, RowLevel };
    RowPath priceRowCells(grid::GridModel& grid, int row, const UnitWorkFacts& facts);
    void priceRow(grid::GridModel& grid, int row, const UnitWorkFacts& facts);
    void billLevelFees(grid::GridModel& grid, int bill, const UnitWorkFacts& facts);
    void rowLevelFees(grid::GridModel& grid, int bill, int row, const UnitWorkFacts& facts);
    // The two halves of the row-level method: the row's own fee cells, and the bill item's sums.
    void rowLevelOwn(grid::GridModel& grid, int bill, int row, const UnitWorkFacts& facts);
    void rowLevelBill(grid::GridModel& grid, int bill);
    void olderVariant(grid::GridModel& grid, int row, const UnitWorkFacts& facts);
    void percentageRow(grid::GridModel& grid, int row, const UnitWorkFacts& facts);
    void explanationRow(grid::GridModel& grid, int row, const UnitWorkFacts& facts);
    // The usable template of a name, or nullptr (no file, or a fault that is then told).
    const fees::BillFeeTemplate* usableTemplate(const QString& workFolder, const QString& name);
    // Tells a template the engine refused; true when the run can be used.
    bool runUsable(const fees::FeeSheetRun& run, const QString& path);
    // Evaluates the template of a name with these bases; false when there is no usable template or
    // the engine refused it (a refusal is told once per recalculation).
    // sheetRow is the row whose bases these are: an amount out of range is told with its row, not
    // blamed on the template.
    bool runTemplate(const QString& workFolder, const QString& name, const fees::FeeBases& bases, int sheetRow,
                     TemplateRun& out);
    void reportOnce(const QString& key, const QString& text);

    std::function<UnitWorkFacts()> m_facts;
    PricingSettings m_settings;
    bool m_measureRecalc = false;
    std::unique_ptr<fees::BillFeeTemplateCache> m_templates;
    int m_recalcDepth = 0;
    int m_heldDepth = 0;  // HeldFeeTemplates
    friend class HeldFeeTemplates;
    void releasePins();
    QSet<QString> m_reported;
    std::unordered_map<QString, const fees::BillFeeTemplate*> m_pinnedTemplates;
    // The labour and machine rates of the percentage norms read in this recalculation, by their
    // norm database and norm: a sheet with a percentage row under every bill item reads each
    // norm's lines once.
    std::map<std::pair<const void*, qint64>, std::pair<double, double>> m_percentRates;
    SheetTotals m_sheetTotals;
    SpecialtyTotals m_specialtyTotals;
    QFTotals m_qfTotals;
    // The branch tops of the rows priced one by one: callers price a sheet's rows in order.
    BranchTops m_branchTops;
    // The rows of the bill item built last: a row entered under it adds itself to their sums.
    std::unique_ptr<BillRowSums> m_billSums;
    long long m_compositeRowsRead = 0;
};

}  // namespace pricing
