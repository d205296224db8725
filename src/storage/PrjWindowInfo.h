#pragma once
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <deque>

class QWidget;

// PricingMode: how a unit work is priced, chosen when it is created and read everywhere.
// 1 norm mode (定额计价, files .ZDWJ/.MVD), 2 bill mode (清单计价, files .ZQWJ/.MVQ). Readers
// that only need to tell the two apart treat every value but 1 as bill mode.
inline constexpr qint32 kNormPricing = 1;
inline constexpr qint32 kBillPricing = 2;

// The extensions of a mode: the container (".ZDWJ" or ".ZQWJ") and the information file beside
// the working folder (".MVD" or ".MVQ").
QString containerExtension(qint32 pricingMode);
QString infoExtension(qint32 pricingMode);
// The mode a unit-work file's extension gives (case ignored); 0 for any other file.
qint32 pricingModeOfFile(const QString& path);

// The record of one editor-window slot. Flags are 16-bit values, -1 set and 0 clear.
struct PrjWindowInfo {
    // 0 while the slot is in use, -1 while it is free.
    qint16 SlotState = -1;
    // -1: the materials need a new resource analysis.
    qint16 NeedAnalyse = 0;
    // -1: the editor saves the unit work when it closes. 0 when a window opens; whoever needs
    // otherwise sets it after the window has opened.
    qint16 SaveOnClose = 0;
    // -1: norm rows changed since the last resource analysis (the market-price dialog's test).
    qint16 NeedAnalyseSJ = 0;
    // -1: the unit work's figures in the project summary are out of date ("SummaryChanged").
    qint16 NeedCollect = 0;
    // -1: changed since the last save.
    qint16 NeedSave = 0;

    // Copies of the unit work's information grid, indexed by information row (2 to 32; rows 6,
    // 13, 14, 19 and 24 are not copied): the text of column 2, and for rows 25 to 31 the code
    // (rows 25, 26, 28 to 31 from column 3, row 27 from column 6). Row 9's text is also kept
    // as a number, and row 32's code is text.
    std::array<QString, 33> InfoText;
    std::array<qint32, 33> InfoCode{};
    double BuildingArea = 0;
    QString RegionCode;

    // 1 when the unit work sums all its rows into one fee class, else 0.
    qint16 CombinedFee = 0;

    QString FileFolder;  // the folder of the unit-work file in the project tree, no trailing separator
    QString UnitName;    // the unit-work file's base name
    qint32 PricingMode = 0;
    QString FileExt;     // ".ZDWJ" or ".ZQWJ"
    QString InfoExt;     // ".MVD" or ".MVQ"
    QString SlotFolder;  // <PrjPath>/<slot>
    QString WorkFolder;  // <SlotFolder>/<UnitName>: the pages of the open unit work
    QString UndoFolder;  // <WorkFolder>/Undo
    QDateTime Date;      // when the record was prepared
    QString DXFYPath;    // the single works' summary page, set by the cost roll-up
    QString XMFYPath;    // the project's summary page, set by the cost roll-up

    bool inUse() const { return SlotState == 0; }

    // The information values that readers name.
    const QString& ProjectName() const { return InfoText[3]; }
    const QString& SingleWorksName() const { return InfoText[4]; }
    const QString& UnitWorkTitle() const { return InfoText[5]; }  // the name as typed on the information page
    qint16 UnitDisplay() const { return static_cast<qint16>(InfoCode[25]); }  // 1 基本单位, 2 定额单位
    const QString& UnitDisplayText() const { return InfoText[25]; }
    qint32 DWKind() const { return InfoCode[26]; }  // specialty: 1 建筑 2 装饰 3 安装 4 市政 5 园林
    const QString& SpecialtyText() const { return InfoText[26]; }
    qint32 MainSystem() const { return InfoCode[27]; }  // the main norm system's SystemCode
    const QString& RegionName() const { return InfoText[32]; }

    // The unit-work file: file folder, separator, name and extension.
    QString FilePath() const;
    // The caption of the window's button in the main window's window band: the file name named
    // as messages name the unit work (storage::UnitWorkLabel), so that the 土建工程 of two
    // buildings, or of two projects, can be told apart.
    QString BandCaption() const;
    // The information file beside the working folder.
    QString InfoFilePath() const { return WorkFolder + InfoExt; }
};

// The open-window records, one per editor-window slot, indexed by slot from 1. Records are
// never removed while the program runs: a closed editor's slot is marked free and taken again
// by a later window. References to a record stay valid when the table grows.
class PrjWindowTable {
public:
    int count() const { return static_cast<int>(m_records.size()); }
    // False until the first editor window has opened.
    bool exists() const { return !m_records.empty(); }
    // The record of a slot; AppError 9 "下标越界" for a slot outside 1..count().
    PrjWindowInfo& operator[](int slot);
    const PrjWindowInfo& operator[](int slot) const;
    // Adds one free record and returns its slot.
    int grow();
    // Forgets every record (the program's end, and tests).
    void reset() { m_records.clear(); }

private:
    std::deque<PrjWindowInfo> m_records;
};

// The editor windows, parallel to the records: element `slot` is the window of that slot, or
// empty. A window's "Tag" property holds its slot number as text.
class EditWindowTable {
public:
    int count() const { return static_cast<int>(m_windows.size()); }
    // The window of a slot; an empty element first gets a new editor window (not shown), as
    // the editor factory makes it. AppError 9 for a slot outside 1..count().
    QWidget* operator[](int slot);
    // The window of a slot, or nullptr; never makes one.
    QWidget* find(int slot) const;
    void set(int slot, QWidget* window);
    int grow();
    void reset() { m_windows.clear(); }

private:
    std::deque<QPointer<QObject>> m_windows;
};

extern PrjWindowTable PrjWindows;
extern EditWindowTable EditWindows;
// The record prepared before an editor window opens (modMDI::OpenEditWindow copies it).
extern PrjWindowInfo CurPrjInfo;
