#pragma once
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>

#include <memory>

#include "editor/iteminfo/ItemPaneEditor.h"
#include "editor/materials/MaterialLineKey.h"
#include "platform/grid/GridModel.h"

namespace db {
class Connection;
}

// The item pane without a window: the resources of the norm row the editor shows, with their
// quantities, base, regional and market prices and amounts, the norm's totals and its labour,
// material and machine coefficients, and the mix proportions of one mix resource. The window
// frmEdit_info holds one and shows its grids; tests drive it directly.
//
// The pane shows the rows of one editor, bound to it at each docking (bind). The editor feeds
// the region codes and the display kind, then asks for a fill; every fill reads the editor's
// current row afresh, rebuilds the grids and clears the modified flag. Once the bound editor is
// gone every fill empties the pane.
//
// The edits of the resource grid (rows added, deleted or renamed, quantities and prices typed,
// coefficients, the ready-mix tools) work on the same grids and state (ResourcePaneEdits.cpp):
// each sets the modified flag and ends in TotalDMPrice, the temporary conversion of the row
// shown, which writes the row's conversion file <n>.hs first and only then marks the row (code
// "…H", kind 3, number n) and reprices it; a grid that is incomplete() converts nothing.
namespace iteminfo {

// The texts of the pane's messages.
inline const QString kLoadFailedText = QStringLiteral("材机不能正常加载！");
inline const QString kNoMixProportionsText = QStringLiteral("此项材料不含配比数据！");
inline const QString kMixPriceErrorPrefix = QStringLiteral("[配比]");
inline const QString kConversionFailedText = QStringLiteral("价格汇总时出现未知错误！");
inline const QString kNoResourceText = QStringLiteral("未找到相应材机！");
inline const QString kEmptyNameText = QStringLiteral("名称不能为空！");
inline const QString kNotConvertedText = QStringLiteral("当前定额不是临时换算！");
inline const QString kCancelConversionQuestion = QStringLiteral("请确定是否取消当前临时换算？");

// The resources the ready-mix tools recognise, by code (the codes of the shipped norm
// libraries; one table for the four tools).
namespace ReadyMixCodes {
bool isLabour(long code);          // 1 to 9
bool isMortar(long code);          // 81001-81011, 81075-81114
bool isConcrete(long code);        // 81011-81067
inline constexpr long Water = 26371;
inline constexpr long Electricity = 26369;
inline constexpr long MortarMixer = 56017;
bool isMunicipalMachine(long code);  // mixing, dumper and crane machines of municipal concrete work
inline constexpr double MortarDensity = 1.75;  // tonnes per cubic metre
}  // namespace ReadyMixCodes

// The coefficient mark of a norm name: "<系数:" and a part for each coefficient that is not 1
// ("R*1.2", "C*0.9", "J*1.35", in that order, joined by ","), then ">"; empty when all are 1.
QString coefficientMark(double labour, double material, double machine);
// The name with its mark put, replaced or removed (everything from "<系数" on is the old mark).
QString nameWithCoefficientMark(const QString& name, const QString& mark);
// The multiple of a norm code: the number after its first "*", without sign; 1 when there is
// none or it is 0.
double codeMultiple(const QString& code);

// Columns of the mix-proportion grid vsfPB.
namespace PBColumns {
inline constexpr int Sequence = 0;  // "序号"
inline constexpr int Code = 1;      // "编码"
inline constexpr int Name = 2;      // "材料名称"
inline constexpr int Unit = 3;      // "单位"
inline constexpr int Quantity = 4;  // "数量"
inline constexpr int Price = 5;     // "单价", unformatted
inline constexpr int Amount = 6;    // "合价", "0.00"
inline constexpr int Count = 7;
}  // namespace PBColumns

// Rows of the totals grid vsfTotal: unit price, labour, material, machine; columns 1 "市场"
// (sheet columns 10 to 13) and 2 "定额" (sheet columns 29 to 32).
namespace TotalGrid {
inline constexpr int MarketCol = 1;
inline constexpr int NormCol = 2;
}  // namespace TotalGrid

class ResourcePane {
public:
    ResourcePane();
    ~ResourcePane();
    ResourcePane(const ResourcePane&) = delete;
    ResourcePane& operator=(const ResourcePane&) = delete;

    // ---- the editor shown ----

    // Binds the pane to the editor whose rows it shows (nullptr: none). A new editor empties the
    // pane and forgets which load errors were told.
    void bind(ItemPaneEditor* editor);
    ItemPaneEditor* editor() const { return m_editor.get(); }
    // Empties the pane: resource grid to its header, totals, coefficients "1.00", market prices
    // and fee classes forgotten, nothing shown of any row.
    void clear();

    // ---- input properties, set by the editor on each row change ----
    QString GetCoreCode;      // region code
    QString GetBaseCoreCode;  // base-price generation ("Z", "Z1".."Z8")
    QString GetDJCode;        // price-table suffix
    long GetShowKind = 1;     // 1 resources of a norm row, 3 main materials of a main-material row
    long QDType = 0;          // bill spec of the unit work

    // ---- grids and boxes ----
    grid::GridModel& vsfCJ() { return m_cj; }  // InfoCJColumns
    const grid::GridModel& vsfCJ() const { return m_cj; }
    grid::GridModel& vsfTotal() { return m_total; }
    grid::GridModel& vsfTotalRow() { return m_totalRow; }  // copy of TotalFY
    grid::GridModel& vsfSJ() { return m_sj; }              // copy of SC
    grid::GridModel& vsfPB() { return m_pb; }
    // The coefficient boxes txtMan, txtMate, txtMach.
    QString txtMan = QStringLiteral("1.00");
    QString txtMate = QStringLiteral("1.00");
    QString txtMach = QStringLiteral("1.00");
    // Whether the mix-proportion grid is shown (PBFind shows it, a fill or a click hides it).
    bool pbVisible = false;

    // ---- state of the shown row ----
    bool GetModify() const { return m_modify; }
    void setModified(bool on) { m_modify = on; }
    long systemCode() const { return m_systemCode; }
    int normIndex() const { return m_normIndex; }  // 0 before any norm row was shown
    long feeKey() const { return m_feeKey; }
    bool readyMix() const { return m_readyMix; }
    // Whether the tool of municipal commercial concrete applies (norm system 8).
    bool municipalConcrete() const { return m_systemCode == 8; }
    // A resource or mix named by the norm is missing from the library, so the list lacks it: no
    // conversion may be made from this grid. missingResources names them (IDs).
    bool incomplete() const { return !m_missing.isEmpty(); }
    const QVector<long>& missingResources() const { return m_missing; }

    // ---- the fills ----

    // Lays out the resource, totals grids and the coefficients (once, at load).
    void InitCJGrid();
    // SendKind 0 from the norm database, 1 from the row's conversion file <n>.hs; other values
    // keep the rows and reprice them. Then the market prices and the amounts.
    void FillCJtoVsf(int SendKind);
    // Main materials of a main-material row (display kind 3): the norm's main-material lines
    // with the region's prices, from the library of the norm row above it. A load that stops
    // early (another tab, no norm, a system without main materials) leaves no view to store.
    void LoadZCInfo();
    // Cuts the resource grid back to its header row.
    void emptyResources();

    // The market prices of the unit work's page SC over the grid's rows.
    void FillSJPrice();
    // The row of the fee class in vsfTotalRow; 0 when none.
    long GetQFRow(long system, long volume, long chapter, long item, long measure, long feeType);
    // The market price (column 3) or the base price kept with it (column 13) of the first SC row
    // with these keys; exactly -0.01 when there is none.
    double FindSJPrice(long id, long normSystem, long tempNumber, long feeKey) const;
    double GetSJDEPrice(long id, long normSystem, long tempNumber, long feeKey) const;
    // Amounts of every row and the total row (added or reused).
    void CaleHJ();

    // ---- mix proportions ----

    // The price of a mix from its components: market prices, else regional ones, else 0;
    // rounding 1 rounds each component's amount, otherwise only the total. An error is told
    // ("[配比]" and the reason) and gives 0.
    double TotalMixPrice(int normIndex, long mixId, int rounding, long feeKey);
    // Empty text when the row's mix proportions can be shown; otherwise the message to show.
    QString mixProportionsRefusal(int row) const;
    // Lays out vsfPB (header only) and shows it.
    void InitPBGrid();
    // The components of the mix in the current row of vsfCJ.
    void LoadPBInfo();

    // ---- edits: the temporary conversion of the row shown ----

    // The check of a text typed into a number cell of the resource grid (actual quantity, prices),
    // the sheets' rule: the message "数值超出范围，不能输入！" when the text spells infinity or NaN, is
    // beyond every double or of 1e15 or more in size, or would make a resource's amount, the norm's
    // price or the sheet row's amount so; empty when the text may go in. A refused text never
    // reaches the cell, so nothing is repriced.
    QString RefusedCellText(int row, int col, const QString& text);
    // The same check of the three coefficient boxes' texts (an empty box counts 0).
    QString RefusedCoefficients(const QString& labour, const QString& material, const QString& machine);
    // The after-edit of a cell of the resource grid; quantityBefore is column 6 as it stood when
    // the edit began. The total row is never edited. A number that RefusedCellText refuses but
    // reached the cell by another road than typing is told and replaced by what the row still
    // holds (the quantity before, the price of the amount), and nothing is repriced.
    void AfterEdit(int row, int col, double quantityBefore);
    enum class FillResult { Filled, NotFound, Failed };
    // The current row of vsfCJ from the library resource of a code: code, name, unit, prices, ID
    // and kind; its quantities stay. Failed: the library could not be read (told here).
    FillResult FillOneCJ(long code);
    // A copy of a resource row above it, without norm quantity; removing a row. Each then
    // converts. Neither touches the total row.
    void AddOneCJ(int row);
    void DelOneCJ(int row);
    void RefreshCJXH();
    // Registers the renamed resource of a row in the unit work's Tempcj under its name (kind 0),
    // or stores the edited prices of a registered one (kind 1), and puts its price in use on every
    // row of its number in SC. The list is written before column 12 points at it. False, with the
    // reason told, when a file cannot be read or written: nothing is registered then.
    bool SaveTempCJ(int kind, int row, const QString& name);
    // The temporary conversion of the row shown (only on the sub-item or measures sheet). False
    // when nothing was converted or it failed ("价格汇总时出现未知错误！" and why; the row stays).
    bool TotalDMPrice();
    // The number the next conversion of the current sheet takes.
    long GetMaxOrderNo() const;
    // The plain norm back in place of the converted row (asks first); its file stays.
    void UndoHS();
    // The three boxes committed (Enter, an arrow, leaving the box): when a value changed, the
    // mark (markName: 体现到名称 ticked), the conversion and the amounts. An empty box counts 0.
    // Values that RefusedCoefficients refuses are told and change nothing: false then.
    bool applyCoefficients(const QString& labour, const QString& material, const QString& machine, bool markName);
    void MakeCoeMark(bool markName);
    // Removes the marks from the names of every converted row of the current sheet.
    void ClearCoeMark();
    // Ready-mix mortar (kind 1 wet, 2 bulk dry, 3 bagged dry) and municipal pumped concrete.
    void MakeYBSJ(int kind);
    void MakeSZST();
    // The resources picked in the finder (column 1 their codes) inserted above the current row.
    void PutOneCJ(const grid::GridModel& picked);
    // The total row ("　合　计", ID -2).
    bool isTotalRow(int row) const;

    // ---- the main-material view (display kind 3; MainMaterialView.cpp) ----

    long ZCParentRow() const { return m_zcParentRow; }
    long ZCNormID() const { return m_zcNormId; }
    bool ZCModified = false;
    bool ZCPriceModified = false;
    // Whether the grid holds a complete main-material view that may be stored.
    bool mainMaterialView() const { return GetShowKind == 3 && m_zcLoaded; }
    // The main material of a typed code in the current row (code, name, unit, prices, ID); its
    // quantities stay. False when the region has none of that code.
    bool FindZCByCode(long code);
    // The grid's rows stored as the norm's main materials; false (and told) when the store failed.
    bool SaveZCToDS();
    // The rows under the norm row rebuilt by the editor's cell edit of its quantity.
    void RefreshDEZC();
    // The toolbar's 汇总 in the main-material view: store when the list changed, rebuild the rows
    // when the list or a price changed (a price alone is not stored: said), clear both flags.
    void TotalPriceZC();
    // Whether a cell of the main-material view may be edited: code, actual quantity and price.
    bool canEditMainMaterialCell(int row, int col) const;

    // ---- 存入换算库 ----

    // The temporary conversion of the editor row stored as a new conversion variant of its norm
    // in the norm library (asks first). Nothing for a row that has no conversion of its own.
    void SaveToDB();

    // ---- small members ----

    // Whether a cell of the resource grid may be edited (decided by column only; the prices
    // only on a resource whose name the user changed).
    static bool CanEditCell(const grid::GridModel& cj, int row, int col);
    // The where-used list of a material in the norm system of the row last shown: the norms whose
    // consumption holds it. Before any norm row was shown the list is left with its header only.
    void FindCJWinShowBelongDE(grid::GridModel& target, long mateId);

private:
    const grid::GridModel* sheet() const;  // the editor's sheet of the tab shown
    grid::GridModel* editableSheet();
    // Whether the norm's amounts stay within what a cell holds with `typed` in (row, col) of the
    // resource grid (row 0: no cell changed) and the coefficients given.
    bool amountsInRange(int row, int col, double typed, double labour, double material, double machine);
    // What a refused number cell goes back to: the quantity before the edit, the price of the
    // row's amount (else its regional price); empty for the other prices.
    QString valueTheRowHolds(int row, int col, double quantityBefore) const;
    db::Connection* normConnection();
    void setQuantity(int row, double value);
    int sheetRow() const;
    void fillFromNormDatabase(db::Connection& conn, long recordId, long mixMark, const QString& normName,
                              const QString& normCode);
    void fillFromConversionFile(db::Connection& conn, const QString& path);
    // A page file as last read: a page whose file is unchanged is not read again.
    struct PageStamp {
        QString path;
        qint64 size = -1;
        QDateTime modified;
    };
    enum class PageRead { Missing, Unchanged, Loaded };  // Missing: no file, or a damaged one (told)
    PageRead loadPage(const QString& path, grid::GridModel& target, PageStamp& stamp);
    void indexMarketPrices();
    int marketRow(long id, long normSystem, long tempNumber, long feeKey) const;
    // Shows a message once per text while bound to the same editor.
    void tellOnce(const QString& text);
    void resetTotals();

    // The conversion numbers the two sheets hold, kept between conversions while neither sheet's
    // kind or number column changes (no scan of the sheets per conversion).
    class NumberWatch;
    mutable std::unique_ptr<NumberWatch> m_numbers;

    editor::EditorPointer<ItemPaneEditor> m_editor;
    grid::GridModel m_cj;
    grid::GridModel m_total;
    grid::GridModel m_totalRow;
    grid::GridModel m_sj;
    grid::GridModel m_pb;
    QHash<materials::LineKey, int> m_sjIndex;  // first SC row of each key
    PageStamp m_sjStamp;
    PageStamp m_totalRowStamp;
    bool m_modify = false;
    long m_systemCode = 0;
    int m_normIndex = 0;
    long m_feeKey = 0;
    bool m_readyMix = false;
    QVector<long> m_missing;
    QSet<QString> m_told;
    long m_zcParentRow = 0;
    long m_zcNormId = 0;
    int m_zcGridIndex = 0;
    bool m_zcLoaded = false;
    void afterEditMainMaterial(int row, int col);
    void addMainMaterialRow(int row);
    void deleteMainMaterialRow(int row);
};

}  // namespace iteminfo
