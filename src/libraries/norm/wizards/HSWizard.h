#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "editor/pricing/modManagerDE.h"
#include "libraries/data/NormSystems.h"
#include "platform/grid/GridModel.h"

namespace db {
class Connection;
}

// The conversion-item wizard (换算维护) without a window. A conversion item is a variant of a base
// norm stored as a norm row of its own (its base norm's book, chapter and item numbers, HSCode n
// and the code "<base code>-n") with a whole consumption and prices of its own. The wizard adds
// one (by one coefficient, by separate coefficients, or by changed, deleted and added resources)
// or changes a stored one, and prices it for its region and every base-price generation; a
// grade substitution (标号换算) hands over to the choice of the norm's mixes. Its steps:
// 0 add or modify, 1 the base norm or the conversion, 2 the kind (Add) or the lines (Modify),
// 3 the lines or the coefficients (Add), 4 the price summary, 5 the number and name (Add).
// frmManagerDE_HSWizard shows the steps; tests and the benchmark drive this class. Nothing is
// written before Finish, and the save is one transaction.
namespace normwiz {

inline const QString kKindMix = QStringLiteral("PB");          // 标号换算
inline const QString kKindResources = QStringLiteral("CM");    // 添加或修改材机
inline const QString kKindCoefficients = QStringLiteral("XS");  // 乘系数

inline const QString kChooseBaseNorm = QStringLiteral("请选中要添加换算的定额项！");
inline const QString kChooseConversion = QStringLiteral("请选中要修改的换算项！");
inline const QString kEmptyConversionName = QStringLiteral("换算名称不能为空！");
inline const QString kHSFinishCaption = QStringLiteral("完成");

// The inputs the norm library window sets before it shows the wizard.
struct HSWizardInputs {
    db::Connection* billMain = nullptr;  // BillMain.mdb: System, the region table, Unit, JF
    db::Connection* norm = nullptr;      // the norm system's database
    QString system;                      // SystemCode
    QString coreCode;                    // the region priced and stored; empty: BaseCore
    QString djCode;                      // its price-table suffix; empty: the region table's
    QString formKind;                    // "Add" opens on step 1 adding; anything else on step 0
    long long dmId = 0;                  // the library's current norm or conversion: step 1 opens on it
};

// The norm system's settings the wizard reads from its System row.
struct HSWizardSystem {
    QString systemCode;
    int totalKind = 0;  // 1: each line rounded to cents before summing
    int zc = 0;         // not 0: main materials exist
    int zcPrice = 0;    // not 0: the kind reads "主材进价换算" and 主材费 is shown
    int jf = 0;         // 1: norms carry a fee flag; the fee-basis price is rolled up and shown
    QString baseCore;
    QString dqTabe;
};

// The two lists of step 1 (vsgDM the norms, vsgHM the conversions).
namespace HSListCol {
inline constexpr int Code = 0;
inline constexpr int Name = 1;
inline constexpr int Unit = 2;
inline constexpr int Tome = 3;
inline constexpr int Chart = 4;
inline constexpr int Nucha = 5;
inline constexpr int Id = 6;
inline constexpr int Type = 7;
inline constexpr int JF = 8;
inline constexpr int HSCode = 9;
inline constexpr int JS = 10;
inline constexpr int GLDMID = 11;
inline constexpr int Count = 12;
}  // namespace HSListCol

// Where the keyboard goes after a step.
enum class HSFocus { None, NextButton, Locate, Grid, BandName, UnifiedOption, SeparateOption, UnifiedBox, SeparateBox, Name };

// How the coefficients of a coefficient conversion are given.
enum class CoeMode { None, Unified, Separate };

// A coefficient box takes a plain decimal number (digits with at most one point) or nothing.
bool IsCoefficientText(const QString& text);

class HSWizard {
public:
    explicit HSWizard(HSWizardInputs inputs);

    // The opening: the settings, generations, units and both lists read, the lists on the
    // library's norm. Throws db::Error or AppError (no System row); nothing is written.
    void open();

    const HSWizardInputs& inputs() const { return m_in; }
    const HSWizardSystem& system() const { return m_system; }
    const QStringList& baseRegions() const { return m_baseRegions; }
    const QStringList& units() const { return m_units; }
    const normlib::RegionRecord& region() const { return m_region; }

    // ---- the steps ---------------------------------------------------------------------------
    int page() const { return m_page; }
    // The page frame the step shows (fraHS 0 to 6) and its help label (lblA 0 to 7).
    int frame() const;
    int helpLabel() const;
    // The banner's help text: two lines, the first indented (lblA(2) one).
    QString helpText() const;
    bool modifyChosen() const { return m_modifyChosen; }
    void chooseModify(bool modify) { m_modifyChosen = modify; }
    bool modifying() const { return m_modify; }
    bool previousEnabled() const { return m_previousEnabled; }
    const QString& nextCaption() const { return m_nextCaption; }
    HSFocus focus() const { return m_focus; }

    enum class Step {
        Stayed,     // refused (the message shown), or nothing to do
        Moved,
        Finished,   // stored
        MixChoice,  // 标号换算: the mixes of baseId() are chosen in their own dialog
    };
    Step Next();
    void Previous();

    // ---- step 1 ------------------------------------------------------------------------------
    grid::GridModel& normList() { return m_dm; }          // vsgDM
    grid::GridModel& conversionList() { return m_hm; }    // vsgHM
    grid::GridModel& shownList() { return m_modify ? m_hm : m_dm; }
    // The band's caption (tool_DE) and the code of the chosen row (tool_DETxt).
    QString listCaption() const;
    const QString& chosenCode() const { return m_chosenCode; }
    // A row of the norm list, or of the conversion list, became current.
    void NormRowChanged(int row);
    void ConversionRowChanged(int row);
    // The quick-locate box after a key: the code (a leading number above 0) or the name begun
    // with the text, in the shown list. The row found, -1 for none (nothing changes then).
    int LocateTyped(const QString& text);
    long long baseId() const { return m_baseId; }
    long long conversionId() const { return m_hsId; }
    int baseJS() const { return m_baseJS; }
    // The number the new conversion takes (lblHSCode), by the same rule as the item pane's
    // 存入换算库: one above the highest of its base norm.
    long nextNumber() const { return m_nextNumber; }
    // The norm's consumption holds a mix (MateType 3).
    bool HasPBMate(long long dmId);

    // ---- step 2 ------------------------------------------------------------------------------
    // Add: the kind options as they stand, and whether 标号换算 can be chosen.
    QString kindChoice;
    bool mixKindEnabled() const { return m_mixEnabled; }
    const QString& kind() const { return m_kind; }
    QString resourcesCaption() const;  // optCommon
    // Modify: the conversion's name and unit in the grid's band (tool_DEName, tool_Unit).
    QString bandName;
    QString bandUnit;

    // ---- step 3, kind XS ---------------------------------------------------------------------
    CoeMode coeMode() const { return m_coeMode; }
    void chooseUnified();   // 定额系数: the separate boxes unticked and emptied
    void chooseSeparate();  // 分项系数: the unified box emptied
    // Box 0 to 2 the labour, material, machine coefficient, 3 the unified one. A text that is
    // not a coefficient is refused (false, the box unchanged); a change ticks a separate box.
    bool setCoefficient(int box, const QString& text);
    const QString& coefficient(int box) const { return m_coe[box]; }
    void setTicked(int box, bool ticked) { m_ticked[box] = ticked; }
    bool ticked(int box) const { return m_ticked[box]; }

    // ---- the grids ---------------------------------------------------------------------------
    grid::GridModel& consumption() { return m_ds; }  // msgDS
    grid::GridModel& summary() { return m_end; }     // msgEndDS
    // The final lines of the conversion (every base line, with the conversion's quantity where
    // the grid changes it; then the grid's added lines, or the coefficient rows of a new
    // coefficient conversion).
    void FillEndDS();
    // The roll-up for the region (returned) and every base generation (baseTotals()). Throws
    // AppError for more percentage lines than the roll-up takes.
    modManagerDE::DEPriceTotals CalcHSPrice();

    // ---- step 4 and 5 ------------------------------------------------------------------------
    // 基价, 人工费, 材料费, 机械费, 计费价格, 主材费 as shown or overwritten.
    QString prices[6];
    bool feeBoxShown() const { return m_system.jf == 1; }
    bool mainMaterialBoxShown() const { return m_system.zcPrice != 0; }
    // The box Enter in box `box` moves to: the next shown one, -1 for the Next button.
    int NextPriceBox(int box) const;
    const modManagerDE::DEPriceTotals& totals() const { return m_totals; }
    const std::vector<modManagerDE::DEPriceTotals>& baseTotals() const { return m_baseTotals; }
    // The new conversion's name (txtHSName), the base norm's by default.
    QString hsName;

    // Stores the conversion in one transaction; false, after the database's reason was shown,
    // when it failed (nothing is stored then).
    bool SaveHSData();
    long long savedId() const { return m_savedId; }
    const QString& savedCode() const { return m_savedCode; }

private:
    void ReadSystemInfo();
    void FillDMList();
    void placeLists();
    bool checkPage();
    bool enterPage();
    bool readBaseNorm();
    void clearChoice();
    int preferredRow(const grid::GridModel& list, bool conversions) const;

    HSWizardInputs m_in;
    HSWizardSystem m_system;
    normlib::RegionRecord m_region;
    QStringList m_baseRegions;
    QStringList m_units;
    grid::GridModel m_dm, m_hm, m_ds, m_end;

    int m_page = 0;
    bool m_modifyChosen = false;
    bool m_modify = false;
    bool m_previousEnabled = false;
    QString m_nextCaption;
    HSFocus m_focus = HSFocus::None;

    long long m_baseId = 0;
    long long m_hsId = 0;
    int m_baseJS = 0;
    long m_nextNumber = 0;
    QString m_chosenCode;
    bool m_mixEnabled = false;
    QString m_kind;

    // The base norm as stored (read when the step-1 choice is taken).
    struct BaseNorm {
        QString code, unit;
        long long tome = 0, chart = 0, nucha = 0;
        long long kind = 0, jf = 0;
        QVariant dmIndex;
    } m_base;
    double m_feeCoe = 0;
    QString m_feeRule;

    CoeMode m_coeMode = CoeMode::None;
    bool m_ticked[3] = {false, false, false};
    QString m_coe[4];

    modManagerDE::DEPriceTotals m_totals;
    std::vector<modManagerDE::DEPriceTotals> m_baseTotals;
    long long m_savedId = 0;
    QString m_savedCode;
};

}  // namespace normwiz
