#pragma once
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <utility>

#include "editor/measures/OtherItems.h"
#include "platform/grid/GridModel.h"

namespace db {
class Connection;
}

// The six detail lists behind the other-items sheet of a bill-mode unit work (provisional sums,
// provisional material prices, special items, day work, general-contractor service fees, claims
// and site instructions), without a window: their layout, default rows, editing rules, subtotal
// and total rows, the linked fee bases of pages 1 and 5, and the load and close steps that read
// and write the pages QT_1 ... QT_6 of the unit work and hand the totals to its other-items sheet.
namespace measures {

inline constexpr int kDetailPages = 6;
inline constexpr int kDetailPageRows = 50;  // a page laid out fresh: the header row and 49 rows
inline constexpr int kAddedProvisionalRows = 20;

// What the program relies on in each page (1..6).
struct DetailPageRoles {
    int nameCol = 1;
    int amountCol = 5;
};
// (The other-items sheet's item that receives a page's total: DetailPageItem, OtherItems.h.)
DetailPageRoles detailPageRoles(int page);
QString detailTabCaption(int page);

// Texts of the marker rows of the pages (ASCII blanks).
QString detailSubtotalName();
QString detailTotalName();
// Supply kinds of provisional materials (page 2, column 7).
inline const QString kOwnerSupplied = QStringLiteral("甲供");
inline const QString kOwnerNamed = QStringLiteral("甲指乙供");
inline const QString kSupplyKindList = QStringLiteral("|甲供|甲指乙供|乙购");

// The specialist-work estimate of one bill item (quantity q, unit price u, fee base f, composite
// parts p = columns 16 + 17 + 18), by the rule of its bill code.
double specialistWorkEstimate(const QString& billCode, double q, double u, double f, double p);

// ---- the day-work page (page 4) -----------------------------------------------------------------

// Its three sections, each a heading row (一 人工, 二 材料, 三 施工机械), its lines and the subtotal
// row that closes it.
enum class DayWorkSection { Labour = 0, Material = 1, Machine = 2 };
inline constexpr int kDayWorkSections = 3;
QString dayWorkSectionName(DayWorkSection section);  // 人工, 材料, 施工机械
// The section of a line by its unit, as the exchange files group day work: a unit with 工日 is
// labour, else one with 台 (台班, 台次) a machine, anything else a material.
DayWorkSection dayWorkSectionOfUnit(const QString& unit);
// The section a heading names (人工, 材料, 机械 or 施工机械, with or without 一/二/三 and blanks
// before it); nullopt for any other text.
std::optional<DayWorkSection> dayWorkSectionOfHeading(const QString& text);
// Where the sections of a day-work page stand: a section is there when its heading row (the
// section's name in the name column) has a subtotal row after it, before the next heading and the
// total row; -1 in both where it is not.
struct DayWorkLayout {
    std::array<int, kDayWorkSections> heading{-1, -1, -1};
    std::array<int, kDayWorkSections> subtotal{-1, -1, -1};
    bool has(DayWorkSection s) const { return subtotal[static_cast<size_t>(s)] > 0; }
    bool any() const { return has(DayWorkSection::Labour) || has(DayWorkSection::Material) || has(DayWorkSection::Machine); }
};
DayWorkLayout dayWorkLayout(const grid::GridModel& page);
// Numbers the lines within their sections (1, 2, ... after each heading); subtotal and total rows
// get no number.
void RenumberDayWork(grid::GridModel& page);

// The values the editor hands in before the details load.
struct DetailInputs {
    double GetFBPrice = 0;  // the sub-items total over the bill items not set apart
    QString GetCoreCode;    // region code
    QString GetDJCode;      // price-set code
    int GetSystemXH = 0;    // main norm system's position
};

// The unit work's editor as the details see it. grid answers nullptr once the editor is gone;
// from then on nothing is read from or written into it.
struct DetailEditor {
    std::function<grid::GridModel*(int gridIndex)> grid;  // 2 sub-items, 4 other items, 5 materials
    std::function<QString()> workFolder;
    std::function<void()> TotalQTPrice;
    std::function<db::Connection*()> mainConnection;  // TableHead, the unit list
    std::function<db::Connection*()> normSystem;      // D_CJ and its prices
};

class QTDetails {
public:
    explicit QTDetails(DetailEditor editor, DetailInputs inputs = {});

    DetailInputs& inputs() { return m_inputs; }
    const DetailInputs& inputs() const { return m_inputs; }
    DetailEditor& editor() { return m_editor; }
    grid::GridModel& page(int n) { return m_pages.at(static_cast<size_t>(n - 1)); }
    const grid::GridModel& page(int n) const { return m_pages.at(static_cast<size_t>(n - 1)); }
    grid::GridModel& vsfZYGC() { return m_zygc; }
    // Whether page n was built by the last load (laid out or read from its file).
    bool pageLoaded(int n) const { return m_loaded.at(static_cast<size_t>(n - 1)); }
    bool isLoaded() const { return m_loadDone; }

    // ---- load and close ----
    // The load steps: specialist-work estimates, each page from its file or laid out (page 2
    // always rebuilt from the materials sheet), the linked bases after each page. A failure
    // shows "装载错误!" and leaves the pages built so far; false then.
    bool Load();
    // The close steps: closing totals into the other-items sheet, supply kinds back to the
    // materials sheet, every page that was built saved to its file. A failing step does not stop
    // the others; false when something failed, with the first failure's description in
    // closeError() for the caller to report.
    bool Close();
    const QString& closeError() const { return m_closeError; }

    // ---- layout ----
    void LayoutPage(int n);
    void writeDefaultRows(int n);
    void RenumberRows(int n);
    // "默认": the page laid out anew with its default rows (pages 1, 3, 5).
    void MoRen(int n);

    // ---- editing ----
    // Why a cell takes no typing (empty: it does): what page 2 shows is the materials sheet's,
    // and subtotal and total amounts are summed.
    QString refusedEditText(int n, int row, int col) const;
    // The drop-down list of a cell whose edit starts (empty: none).
    QString editList(int n, int col);
    void AfterEdit(int n, int row, int col);
    // Page 2, column 7: empty -> 甲供 -> 甲指乙供, anything else -> 甲供.
    void cycleSupplyKind(int row);
    // Rows: at the current row (row 1 when none), then renumbered.
    void AddBC(int n);
    void DelBC(int n);
    // Where Enter moves from a cell being edited (a row may be added at the end of pages 1, 3,
    // 5 and 6); nullopt when it stays.
    std::optional<std::pair<int, int>> enterTarget(int n, int row, int col);
    // Page 4, "+" and "-" while column 1 is edited.
    void insertBelow(int n, int row);

    // ---- totals ----
    void InsertXJ(int n);  // the subtotal tool at the page's current row
    // Places the page's total row below its last filled row; the row number, or -1 when none.
    int placeTotalRow(int n);
    void TotalSB(int n);
    void TotalHJ();

    // ---- pages fed from the editor ----
    void FillZGCJ();
    void FillZYGC();
    double TotalZYGC() const;
    double TotalPageBase(int n);
    void RefreshGDBase();
    void ToggleGDBase(int n);
    bool isLinked(int n, int row) const;
    // A row of page 1 or 5 made fixed (its flag "0", yellow) or linked again (flag "1", white).
    // A base or an amount typed into a linked row makes it fixed, so that it stays as typed.
    void setFixed(int n, int row, bool fixed);
    // Page 1 or 3 given carried lines in place of its rows: each a line of its own, on page 1 a
    // fixed one (no base is linked to it), so that the amounts stay as carried.
    void putCarriedLines(int n, const QList<CarriedDetailLine>& lines);
    // Supply kinds back to the materials sheet (close step 2).
    void writeBackSupplyKinds();

    // ---- day work ----
    // The material of a typed code on page 4's row; false when the code looks nothing up or
    // nothing matched. A failing look-up shows "找不到该项材机！".
    bool FindCJBySysCode(int row, const QString& typed);
    // The picker's current item into page 4's current row, then down one row.
    void FillCJ(const grid::GridModel& picker);

    // Saves the built pages; false when one could not be written (the others are still saved).
    bool SavePages(QString* error = nullptr);

private:
    grid::GridModel* editorGrid(int index) const;
    void buildPage(int n);
    void setAmount(grid::GridModel& g, int row, int col, double value) const;
    double pageSumForBase(int n);

    DetailEditor m_editor;
    DetailInputs m_inputs;
    std::array<grid::GridModel, kDetailPages> m_pages;
    std::array<bool, kDetailPages> m_loaded{};
    grid::GridModel m_zygc;
    bool m_loadDone = false;
    QString m_closeError;
};

// TotalQTMXPrice without a window: the details of a unit work loaded and closed at once, so that
// their totals reach the items of its other-items sheet they feed and the pages are saved. Runs only in
// bill mode with bill standard 1 or 2. A failure is shown with "[TotalQTMXPrice]" after its
// description.
void TotalQTMXPrice(const DetailEditor& editor, const DetailInputs& inputs, bool billMode, int billSpec);

}  // namespace measures
