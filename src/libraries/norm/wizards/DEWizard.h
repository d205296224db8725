#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "editor/pricing/modManagerDE.h"
#include "libraries/data/NormSystems.h"
#include "platform/grid/GridModel.h"

namespace db {
class Connection;
}

// The supplementary-norm wizard (定额维护) without a window: its six pages with their checks, the
// lists and lookups they show, the consumption of the norm typed on page 4, the prices rolled up
// on page 5 for the wizard's region and every base-price generation, and the save of the norm in
// one transaction. frmManagerDE_DEWizard shows the pages and hands the keys over; tests and the
// benchmark drive this class directly. Nothing is written before the save.
namespace normwiz {

inline const QString kCaption = QStringLiteral("墨凡套价");
inline const QString kChooseChapter = QStringLiteral("请选择补充定额章节!");
inline const QString kEmptyName = QStringLiteral("定额名称不能为空！");
inline const QString kEmptyUnit = QStringLiteral("定额单位不能为空！");
inline const QString kChooseFeeFlag = QStringLiteral("请选择计费价格标识！");
inline const QString kBadFeeFlag = QStringLiteral("计费价格标识错误！");
inline const QString kChooseAddChapter = QStringLiteral("请选中要添加定额的章节!");
inline const QString kChooseModified = QStringLiteral("请选中或输入要修改的定额!");

inline const QString kNextCaption = QStringLiteral("下一步>(&N)");
inline const QString kNextAgainCaption = QStringLiteral("下一步(&N)");
inline const QString kFinishCaption = QStringLiteral("完成(&F)");

// The inputs the norm library window sets before it shows the wizard.
struct WizardInputs {
    db::Connection* billMain = nullptr;  // BillMain.mdb: System, the region table, Unit, JF
    db::Connection* norm = nullptr;      // the norm system's database
    QString system;                      // SystemCode
    QString coreCode;                    // the region whose prices are shown and stored; empty: BaseCore
    QString djCode;                      // the region's price-table suffix
    QString formKind;                    // "Add", "Modify" or empty
    int tome = 0;                        // book and chapter handed over with "Add"
    int chart = 0;
    qint32 nucha = 0;
};

// The norm system's settings the wizard reads from its System row.
struct WizardSystem {
    int totalKind = 0;  // 1: each line rounded to cents before summing
    int jf = 0;         // 1: norms carry a fee flag and a fee-basis price
    int chartCode = 0;  // 1: books hold chapters
    int zc = 0;         // not 0: the system has main materials
    QString baseCore;
    QString dqTabe;
};

// One entry of the fee-flag list: a row of table JF.
struct FeeFlag {
    qint32 id = 0;
    double coe = 1;
    QString priceDep;
    QString text;
};
// "R" with coefficient 1 shows R, "R+J" with 0.8 (R+J)*0.8, "Z" with 1.1 Z*1.1.
QString FeeFlagText(const QString& priceDep, double coe);

// A norm's code: book, chapter and item number joined by "-", the chapter left out below 1.
QString DECodeOf(int tome, int chart, qint32 nucha);

// The chapter tree of page 1 (Add).
namespace TreeCol {
inline constexpr int Code = 0;
inline constexpr int Name = 1;
inline constexpr int Tome = 2;
inline constexpr int Chart = 3;
inline constexpr int BCKind = 4;
inline constexpr int Count = 10;
}  // namespace TreeCol

// The norm lists of page 1 (Modify) and page 3 (the reference norm).
namespace ListCol {
inline constexpr int Code = 0;
inline constexpr int Name = 1;
inline constexpr int Unit = 2;
inline constexpr int Tome = 3;
inline constexpr int Chart = 4;
inline constexpr int Nucha = 5;
inline constexpr int Id = 6;
inline constexpr int Type = 7;
inline constexpr int JF = 8;
inline constexpr int Count = 9;
}  // namespace ListCol

// Where the keyboard goes after a step.
enum class Focus { None, Locate, Name, Unit, FeeFlag, NextButton, Grid, CallLocate };

class DEWizard {
public:
    explicit DEWizard(WizardInputs inputs);

    // The opening: the lists read, the grid laid out, then the kind applied ("Add" moves on to
    // page 1, "Modify" to page 2). Throws db::Error or AppError when the lists cannot be read or
    // the system has no System row; nothing is written either way.
    void open();

    const WizardInputs& inputs() const { return m_in; }
    const WizardSystem& system() const { return m_system; }
    const QStringList& baseRegions() const { return m_baseRegions; }
    const QStringList& units() const { return m_units; }
    const QList<FeeFlag>& feeFlags() const { return m_feeFlags; }
    const normlib::RegionRecord& region() const { return m_region; }

    // ---- the page machine -------------------------------------------------------------------
    int page() const { return m_page; }
    // Page 0's choice; the mode of the pages after it is taken when page 1 is entered.
    bool modifyChosen() const { return m_modifyChosen; }
    void chooseModify(bool modify) { m_modifyChosen = modify; }
    bool modifying() const { return m_modify; }
    bool previousEnabled() const { return m_previousEnabled; }
    const QString& nextCaption() const { return m_nextCaption; }
    // The banner's help text of the page in the mode: two lines, the first indented.
    QString helpText() const;
    // Where the keyboard goes after the last step.
    Focus focus() const { return m_focus; }

    enum class Step { Stayed, Moved, Finished };
    // Checks the page (its messages shown), then moves on and runs the next page's entry step;
    // on page 5 the check is the save. Finished once the norm is stored.
    Step Next();
    // Back one page; the page shows what it held.
    void Previous();

    // ---- page 1 and page 3: where the norm goes, which one is changed, the reference ----------
    grid::GridModel& tree() { return m_tree; }          // vsgDMSY
    grid::GridModel& normList() { return m_list; }      // vsgDM
    grid::GridModel& callList() { return m_callList; }  // vsgCallDM
    int tome() const { return m_tome; }
    int chart() const { return m_chart; }
    qint32 nucha() const { return m_nucha; }
    // The number display of page 1 and its label.
    const QString& numberDisplay() const { return m_display; }
    QString numberLabel() const;
    // The current row of the chapter tree or of the norm list changed (also to the row it was on
    // when `force`).
    void TreeRowChanged(int row, bool force = false);
    void ListRowChanged(int row, bool force = false);
    // The page-1 box after a key: the tree (Add) or the norm list (Modify), code or name begun with
    // the text. The find button: the norm list, code or name that contains it. Enter in the box.
    int LocateTyped(const QString& text);
    int FindInList(const QString& text);
    Focus EnterInLocate();
    // The next free item number of a book and chapter: one above the highest there, 1 for none.
    qint32 GetNextNuchaCode(int tome, int chart);

    void CallRowChanged(int row);
    const QString& referenceDisplay() const { return m_referenceDisplay; }
    long long referenceId() const { return m_referenceId; }
    // The page-3 box after a key (begun with; Enter also contains) and its find button.
    int CallLocateTyped(const QString& text, bool enter);
    int CallFind(const QString& text);

    // ---- page 2 --------------------------------------------------------------------------------
    QString name;
    QString unit;
    int feeIndex = -1;  // the chosen entry of feeFlags(), -1 none
    // Enter in the name box: a positive number fetches that item of the book and chapter.
    Focus EnterInName();
    Focus EnterInUnit() const;

    // ---- page 4 and 5 --------------------------------------------------------------------------
    grid::GridModel& consumption() { return m_ds; }  // msgDS
    grid::GridModel& summary() { return m_end; }     // msgEndDS
    // The price boxes of page 5, as shown or as overwritten.
    QString corePrice, manPrice, matePrice, machPrice, jfPrice;
    // The roll-ups of page 5, for the region and for each base generation in order.
    const modManagerDE::DEPriceTotals& totals() const { return m_totals; }
    const std::vector<modManagerDE::DEPriceTotals>& baseTotals() const { return m_baseTotals; }
    // The norm modified (its ID).
    long long modifiedId() const { return m_modifyId; }

    // Loads a norm's stored lines into the grid (the reference norm, the norm modified).
    void FillDSToGrid(long long dmId);
    // The page-5 roll-ups and boxes. Throws AppError for more percentage lines than it takes.
    void ShowSummary();
    // Stores the norm in one transaction; false, after the database's reason was shown, when it
    // failed (nothing is stored then). The ID stored under.
    bool SaveDEData();
    long long savedId() const { return m_savedId; }

private:
    void ReadSystemInfo();
    void FillUnitList();
    void FillJFList();
    void FillDMList();
    void FillDMSYTree();
    void applyKind();
    bool checkPage();
    void enterPage();
    void showDisplay();

    WizardInputs m_in;
    WizardSystem m_system;
    normlib::RegionRecord m_region;
    QStringList m_baseRegions;
    QStringList m_units;
    QList<FeeFlag> m_feeFlags;
    grid::GridModel m_tree, m_list, m_callList, m_ds, m_end;

    int m_page = 0;
    bool m_modifyChosen = false;
    bool m_modify = false;
    bool m_previousEnabled = false;
    QString m_nextCaption = kNextCaption;
    Focus m_focus = Focus::None;

    int m_tome = 0;
    int m_chart = 0;
    qint32 m_nucha = 0;
    int m_treeRow = 0;
    QString m_display;
    long long m_modifyId = 0;
    QString m_chapterKind;  // the chosen chapter's KindCode (the norms' chapter index)

    int m_refTome = 0, m_refChart = 0;
    qint32 m_refNucha = 0;
    long long m_referenceId = 0;
    QString m_referenceDisplay;

    double m_coe = 0;
    QString m_priceDep;
    modManagerDE::DEPriceTotals m_totals;
    std::vector<modManagerDE::DEPriceTotals> m_baseTotals;
    long long m_savedId = 0;
};

}  // namespace normwiz
