#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "libraries/data/BillLibrary.h"
#include "platform/db/Connection.h"

namespace grid {
class GridModel;
}

// The bill library manager (清单项目管理) without a window: its connections, the outline, the work,
// characteristic and rule views of a bill item, the find rules and every change it makes to the
// library. frmManagerBill shows the grids and asks the questions; tests and the benchmark drive
// this class directly.
namespace billmgr {

// Outline grid vsgBill.
namespace OutlineCol {
inline constexpr int Tree = 0;
inline constexpr int Code = 1;
inline constexpr int Name = 2;
inline constexpr int Unit = 3;
inline constexpr int Id = 4;
inline constexpr int BeWrite = 5;
inline constexpr int Rule = 6;
inline constexpr int Grade = 7;
inline constexpr int Kind = 8;  // Bill.Kind: "2" for an item a user added
inline constexpr int Count = 9;
}  // namespace OutlineCol

// Work grid vsgWork: a work-content row (level 0) with its norm rows (level 1) under it.
namespace WorkCol {
inline constexpr int Tree = 0;
inline constexpr int Text = 1;
inline constexpr int Quantity = 2;
inline constexpr int Ref = 3;   // WorkID of a work content, the NormRef of a norm
inline constexpr int Kind = 4;  // "1" work content, "2" norm
inline constexpr int Count = 5;
}  // namespace WorkCol

// Characteristic grid vsgBeWrite.
namespace WriteCol {
inline constexpr int Number = 0;
inline constexpr int Name = 1;
inline constexpr int Id = 2;
inline constexpr int Count = 3;
}  // namespace WriteCol
inline constexpr int kCharacteristicRows = 199;

// The tables the manager maintains: the plain ones (2003 and 2008 specs) or the 2013 "_2" twins.
enum class Edition { Plain = 0, Spec2013 = 1 };

inline const QString kCaption = QStringLiteral("墨凡套价");
inline const QString kSelectSection = QStringLiteral("请选择子级目录添加!");
inline const QString kSectionFull = QStringLiteral("无法添加清单项目！");
inline const QString kNoSuchBill = QStringLiteral("找不到匹配清单项！");
inline const QString kSuppliedBill = QStringLiteral("系统清单不能删除！");
inline const QString kConfirmDelete = QStringLiteral("清单项目删除后将无法恢复，确信删除？");
inline const QString kEnterNormCode = QStringLiteral("输入定额号");
inline const QString kNoSuchNorm = QStringLiteral("所输定额号不存在！");
inline const QString kNothingCopied = QStringLiteral("无复制内容！");

// What the manager keeps from one opening of the window to the next.
struct SessionState {
    QString systemLetter;  // "A" to "D" of the bill item last shown; empty until one is
    QString clipboard;     // a CharacteristicList; empty: nothing copied
    Edition clipboardEdition = Edition::Plain;
};
SessionState& Session();

// The outline level of a bill item's rows.
inline constexpr int kBillItemLevel = 3;

class BillLibraryManager {
public:
    struct Inputs {
        QString dataFolder;  // SysData of the program folder
        QString password;
    };

    explicit BillLibraryManager(Inputs inputs);
    ~BillLibraryManager();

    // Opens BillMain.mdb (AppError with the engine's description when it cannot be opened, a
    // damaged file included) and the norm databases HJ.mdb, HA.mdb, SD.mdb and YL.mdb that are
    // there; a norm database that is missing or cannot be opened leaves its references unnamed.
    void open();
    void close();

    db::Connection& library() { return m_library; }
    // The norm database of a letter ("B", "C", "D"; any other "A"), nullptr when it is not open.
    db::Connection* normDatabase(const QString& letter);

    Edition edition() const { return m_edition; }
    const billlib::BillTables& tables() const { return m_tables; }
    // Switches the tables every read and write uses. The caller stores pending work first.
    void setEdition(Edition edition);

    // ---- views -------------------------------------------------------------------------------
    static void InitOutlineGrid(grid::GridModel& g);
    static void InitWorkGrid(grid::GridModel& g);
    static void InitWriteGrid(grid::GridModel& g);

    // The outline, every Bill row in code order; row 1 current. Throws db::Error.
    void FillBillToVsg(grid::GridModel& g);
    // The work contents of a bill item with their norms. Throws db::Error.
    void FillWorkToVsg(grid::GridModel& g, long billId);
    // The characteristics of a CharacteristicList in 199 rows. Throws db::Error.
    void FillWriteToVsg(grid::GridModel& g, const QString& list);
    // Bill.Ruler of the item; empty when there is none. Throws db::Error.
    QString RuleOf(long billId);

    // The label of a norm reference in the work view: "[" + code + "]" + name when its database
    // has the code, else "[" + the whole reference + "]".
    QString NormLabel(const QString& reference);

    // Shows a bill item's views (the outline's row of level 3) after storing pending work edits of
    // the item shown before; sets the session's system letter from the code. False when the row is
    // not a bill item (the views stay) or the pending edits could not be stored (the message has
    // been shown and the old item stays shown).
    bool ShowBill(const grid::GridModel& outline, int row, grid::GridModel& work, grid::GridModel& write,
                  QString* rule);
    long shownBillId() const { return m_shownBill; }
    // Forgets the shown item (its views are emptied by the caller).
    void forgetShownBill() { m_shownBill = 0; m_workChanged = false; }

    // ---- finding -----------------------------------------------------------------------------
    // The find box's text changed: a text beginning with "0" finds a code that begins with it,
    // any other a name that begins with it. Enter and 定位 find a name that contains it. The row
    // found becomes current; -1 when none (or an empty text).
    static int FindAsTyped(grid::GridModel& outline, const QString& text);
    static int FindName(grid::GridModel& outline, const QString& text);

    // Collapses the outline to show the rows down to a level (0 systems ... 3 everything).
    static void ShowToLevel(grid::GridModel& outline, int level);

    // ---- items -------------------------------------------------------------------------------
    struct AddResult {
        QString code;  // the new item's code; empty when nothing was added
        long id = 0;
        QString message;  // the refusal or failure shown
    };
    // Adds a user item to the section of the code (a section's or an item's code): its number is
    // one above the highest in the section. Shows the refusals. One transaction.
    AddResult AddBill(const QString& currentCode);
    // The code the next item of a section gets; empty when the section is full (999 in use).
    QString NextItemCode(const QString& sectionCode);

    // Deletes a user item with its work contents after the question (confirm). False when nothing
    // was deleted (refused, answered No, or a failure shown).
    bool DeleteBill(long billId, const std::function<bool(const QString&)>& confirm);

    // Stores an item's name and unit (only items a user added). False after a message.
    bool SaveNameUnit(long billId, const QString& name, const QString& unit);
    // Stores the calculation rule of an item. False after a message.
    bool SaveRule(long billId, const QString& rule);

    // The units offered for a new item's unit cell: "|" then every unit name followed by "|".
    QString UnitList();

    // ---- the work view -----------------------------------------------------------------------
    bool workChanged() const { return m_workChanged; }
    void setWorkChanged(bool on) { m_workChanged = on; }

    // Adds the norm typed in the answer at the work grid's current row. An empty answer does
    // nothing; an unknown norm shows kNoSuchNorm and leaves the changed flag as it was.
    bool AddDM(grid::GridModel& work, const QString& answer);
    bool MoveDMUp(grid::GridModel& work);
    bool MoveDMDown(grid::GridModel& work);
    bool DeleteDM(grid::GridModel& work);

    // Stores the norm lists of the work view for the shown item when they changed, in one
    // transaction. False after a message when the store failed (the flag then stays set).
    bool SaveWorkDM(const grid::GridModel& work);

    // ---- characteristics ---------------------------------------------------------------------
    // The clipboard becomes the list (also an empty text).
    void CopyWrite(const QString& list);
    // Stores the clipboard as the item's characteristics. The pasted list, or nothing after a
    // message (empty clipboard) or when the item is not there.
    std::optional<QString> PasteWrite(long billId);

    // The message box of the manager (caption "墨凡套价").
    static void Warn(const QString& text);

private:
    Inputs m_in;
    db::Connection m_library;
    std::array<db::Connection, 4> m_norm;  // A, B, C, D
    Edition m_edition = Edition::Plain;
    billlib::BillTables m_tables;
    long m_shownBill = 0;
    bool m_workChanged = false;
};

}  // namespace billmgr
