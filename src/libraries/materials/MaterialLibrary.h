#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "libraries/data/NormSystems.h"
#include "libraries/materials/Composition.h"
#include "libraries/materials/MaterialViews.h"
#include "libraries/materials/PriceFiles.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"

// The material library (材机库管理) without a window: the norm system and region it works on, the
// view, item range and sort field, the main grid with its changed marks and tags, every record
// it stores, adds and deletes, and the where-used list. frmManagerCJ shows the grids and the
// bars; tests and the benchmark drive this class directly. Messages go through ui::MsgBox.
namespace matlib {

inline const QString kShortTitle = QStringLiteral("墨凡套价");
inline const QString kEmptyFind = QStringLiteral("请输入查询内容！");
inline const QString kNothingToPaste = QStringLiteral("无粘贴内容！");
inline const QString kNotANumber = QStringLiteral("价格只能输入数字！");
inline const QString kAskDelete = QStringLiteral("确定删除当前记录吗？");
inline const QString kShippedMainMaterial = QStringLiteral("系统主材不能删除！");

// "共复制" n "记录！" and "粘贴" k "条记录，无法全部粘贴！".
QString CopiedMessage(int count);
QString PasteStoppedMessage(int record);

class MaterialLibrary {
public:
    struct Inputs {
        QString dataFolder;  // SysData: the norm systems' databases
        QString password;
    };

    // The main connection (BillMain.mdb) belongs to the opener and stays open while this lives.
    MaterialLibrary(db::Connection& main, Inputs inputs);
    ~MaterialLibrary();
    MaterialLibrary(const MaterialLibrary&) = delete;
    MaterialLibrary& operator=(const MaterialLibrary&) = delete;

    // LoadSystem: the System registry in Code order and the system at that 1-based position,
    // whose database this opens. AppError naming what is missing when there is no such system,
    // it has no database file or the file cannot be opened; nothing stays open then.
    void LoadSystem(int position);
    // Closes the system's database.
    void Unload();

    const normlib::SystemList& systems() const { return m_systems; }
    int position() const { return m_position; }
    const normlib::SystemRecord& system() const;
    db::Connection& mainConnection() { return *m_main; }
    void setMainConnection(db::Connection& main) { m_main = &main; }
    db::Connection& systemConnection() { return m_system; }

    // ---- state -------------------------------------------------------------------------------
    View view() const { return m_view; }
    void setView(View view) { m_view = view; }
    Range range() const { return m_range; }
    void setRange(Range range) { m_range = range; }
    SortField sort() const { return m_sort; }
    void setSort(SortField sort) { m_sort = sort; }
    const QString& coreCode() const { return m_coreCode; }
    const QString& coreName() const { return m_coreName; }
    const QString& djCode() const { return m_djCode; }
    void setRegion(const QString& coreCode, const QString& coreName, const QString& djCode);
    // The system's base region (BaseCore) with its name and price-table suffix from the region
    // table; BaseCore itself when the table lacks it. Throws on a failed read.
    void useBaseRegion();
    MarketShown& marketShown() { return m_marketShown; }
    QStringList& marketCaptions() { return m_marketCaptions; }
    ViewContext context() const;
    // What the grid holds: the view, sort and region of its last load.
    const ViewContext& shown() const { return m_shown; }

    // The width of the pane the main grid fills (twips): the widths follow it.
    void setPaneWidth(int twips);
    int paneWidth() const { return m_paneTwips; }

    grid::GridModel& grid() { return m_grid; }
    const grid::GridModel& grid() const { return m_grid; }
    grid::GridModel& whereUsed() { return m_findDE; }

    // ---- loading (the views) ----------------------------------------------------------------
    // Loads the view, filtered by the find text, and lays out its columns. A failure shows
    // "[RefreshVsgData]" and the description and returns false; the grid keeps what it held.
    bool RefreshVsgData(const QString& findText);
    // The changed rows stored first, then the view loaded: false when a row could not be stored
    // (its message shown; nothing reloaded) or the load failed.
    bool Reload(const QString& findText);
    void SetColWidth();

    // ---- editing -----------------------------------------------------------------------------
    // A user row: an item the user added (Type 2), whatever the sort puts in the first column.
    bool isUserRow(int row) const;
    // The cell's column is shown and always editable, or editable on user rows and the row is one.
    bool isEditable(int row, int col) const;
    bool isDataRow(int row) const { return row >= 1 && row < m_grid.rows(); }
    bool isChanged(int row) const;
    void setChanged(int row, bool changed);
    // A text typed into a cell: empty when it may stand, else the refusal (a price must be a number).
    QString refusalOf(int col, const QString& text) const;

    // SaveRecord: the row's record written back in one transaction. False after a warning with the
    // database's reason; the row then keeps its changed mark. True clears it.
    bool SaveRecord(int row);
    // Every changed row stored in row order. False when one could not be (the first reason shown,
    // the others counted); the rows that failed keep their marks.
    bool SaveAllRecord();
    int changedRows() const;

    // Enter in the name cell of a row whose old name was `oldName`: a short number there names
    // another row's column-1 number, whose name and what follows it (to the view's last Enter
    // column) are copied into this row. True when a row was copied.
    bool LookUpByNumber(int row, const QString& oldName);
    // Where Enter in a cell moves the cursor: (row, col), or (-1, -1) to stay.
    std::pair<int, int> EnterTarget(int row, int col) const;

    // SetRowKind: a kind-code tool's code into the current row's kind column (not on a library
    // row where the kind is locked, not on the grid's last row). True when written.
    bool SetRowKind(const QString& toolKey);

    // Tags: "√" in the mark cell, in red; copying collects exactly the tagged rows.
    void SetRowTag(int row);  // toggles
    bool isTagged(int row) const;
    void ClearRowTags();
    // Copies the tagged rows (their texts) and says how many. The count.
    int CopyRecords();
    // Pastes the copied records from the current row down into rows with an empty name; the
    // messages of a refused or stopped paste. The number of records pasted.
    int PasteRecords();
    int copiedCount() const { return int(m_copy.size()); }

    // InsertRecord: a new empty record at the current row's code, the codes from there on moved up
    // by one, in one transaction; the view reloaded with the new record current. False when the
    // view adds no records or after a message.
    bool InsertRecord();
    // DeleteRecord: asks first (`confirm`), refuses main materials shipped with the library, then
    // deletes the current row's code (main materials with their price rows of every region) and
    // moves the codes after it down by one, in one transaction; the view reloaded.
    bool DeleteRecord(const std::function<bool(const QString&)>& confirm);

    // The name of a unit code of table Unit; empty when there is none.
    QString GetUnitName(int code);

    // ---- where-used ----------------------------------------------------------------------------
    // The norms using the item of the current row (main materials in 主材库): false when the row
    // has no item ID (the list keeps its rows).
    bool FindCurrentUse();
    void FindDEUse(long long id);
    void FindDEUseZC(long long id);

    // ---- price files and price copies (the view shown, its region) ----
    // The prices the price tools work on (by the main grid's current column in the market
    // view); none in the views that keep no price table of the region.
    std::optional<PriceColumn> priceColumn() const;
    // WritePriceFile: the region's prices into the file, replacing an existing one only after the
    // question. False when nothing was written (answered No, or the reason shown).
    bool WritePriceFile(const QString& path);
    // ReadPriceFile: after the question, the file checked whole, then its prices stored for the
    // region in one transaction (prices of items the system lacks left out and counted in a
    // message). A missing file does nothing; a file that is no price file changes nothing and
    // says "错误的材料价格文件，无法调用！". True when prices were stored.
    bool ReadPriceFile(const QString& path);
    // CopyRegionPrices: the reference region's prices into the region's (regional prices, main
    // materials' prices, or the market price under the cursor). True when copied.
    bool CopyRegionPrices(const QString& coreCode, const QString& djCode);
    // The market view's column copy and paste (the region and column under the cursor).
    bool CopySJCol();
    bool PasteSJCol();
    int copiedMarketColumn() const { return m_copiedColumn; }

    // ---- side by side ----
    // LoadDJView: every resource's base price beside the regional prices of up to four regions.
    grid::GridModel& regionGrid() { return m_dj; }
    bool LoadDJView(const std::vector<ChosenRegion>& regions);

    // ---- the composition of the current mix or machine shift ----
    CompositionPane& composition() { return m_composition; }
    normlib::RegionRecord shownRegion() const;

private:
    void saveRecord(int row);  // throws
    double valueOf(int row, int col) const;
    long long idOf(int row) const;

    db::Connection* m_main;
    Inputs m_in;
    db::Connection m_system;
    normlib::SystemList m_systems;
    int m_position = 0;

    View m_view = View::CL;
    Range m_range = Range::All;
    SortField m_sort = SortField::SysCode;
    QString m_coreCode, m_coreName, m_djCode;
    MarketShown m_marketShown{};
    QStringList m_marketCaptions;
    int m_paneTwips = 15000;
    ViewContext m_shown;  // the view, sort and region the grid holds

    grid::GridModel m_grid;
    grid::GridModel m_findDE;

    std::vector<QStringList> m_copy;
    View m_copyView = View::CL;

    QString m_copiedCore, m_copiedDJ;
    int m_copiedColumn = -1;  // the market view's copied price column: none, 0 the region price, 1 to 12
    grid::GridModel m_dj;
    CompositionPane m_composition;
};

}  // namespace matlib
