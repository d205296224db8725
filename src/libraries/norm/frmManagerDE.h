#pragma once
#include <QMainWindow>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "libraries/data/NormBand.h"
#include "libraries/data/NormSystems.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"

class QCloseEvent;
class QLineEdit;
class frmManagerDE_Find;
class frmmanagerDE_RightBand;
class QFrame;
class QPushButton;
class QSplitter;
class QWidget;
namespace grid {
class GridWidget;
struct EditEvent;
}
namespace ui {
class CommandBars;
}

// 定额库管理: the norm list of one norm system and region with their prices and the errata and
// supplement marks of the system's help table, the lower panel with the current norm's lines and
// information, and the bar barDE. The side band sets GetSystemSysCode and GetCoreCode to switch;
// a switch that fails says what failed and keeps what was shown.
class frmManagerDE : public QMainWindow {
    Q_OBJECT
    Q_PROPERTY(int GetSystemSysCode READ systemPosition WRITE setSystemSysCode)
    Q_PROPERTY(QString GetCoreCode READ coreCode WRITE setCoreCode)
    Q_PROPERTY(QString GetCoreName READ coreName)
    Q_PROPERTY(QVariant GetCNsystem READ billMainConnection)
    Q_PROPERTY(int GetDEIndex READ deIndex)
public:
    struct Inputs {
        QString appPath;      // the program folder: SysFile/HelpSM holds the help tables
        QString dataFolder;   // SysData: BillMain.mdb and the norm-system databases
        QString password;
        qint32 deIndex = 1;   // the active unit work's main norm system, else 1
        QString coreCode = QStringLiteral("Z8");  // its region ("Z8" without one; empty: the system's base)
    };

    // The program's folders and password, and the norm system and region of the unit work whose
    // editor window is active (the defaults when none is).
    static Inputs ActiveUnitWorkInputs();

    // The side band (frmmanagerDE_RightBand) is made by whoever provides it; without a maker the
    // band's slot stays empty and its tool disabled.
    using RightBandMaker = std::function<QWidget*(frmManagerDE&)>;
    static void setRightBandMaker(RightBandMaker maker);

    // How the window reaches the windows of other subsystems that its tools open (the wizards,
    // the price-table generator, the material library, the notes window): whether one is there,
    // one made without being shown, and one shown modally with its inputs set in the order given.
    // Unset, none is there and their tools stay disabled.
    using Inputs_ = std::vector<std::pair<const char*, QVariant>>;
    struct WindowSeam {
        std::function<bool(const QString& className)> has;
        std::function<QWidget*(const QString& className)> load;
        std::function<void(const QString& className, QWidget* owner, const Inputs_& inputs)> showModal;
    };
    static void setWindowSeam(WindowSeam seam);

    explicit frmManagerDE(Inputs inputs, QWidget* parent = nullptr);
    // On the active unit work's inputs, loaded at once (as the main window's commands open it).
    frmManagerDE();
    ~frmManagerDE() override;

    // Opens BillMain.mdb, reads the registry and opens on the chosen system and region. False,
    // after "未成功加载定额库!", when that fails; the window then shows what was loaded.
    bool load();
    const Inputs& inputs() const { return m_in; }

    int systemPosition() const { return m_manager ? m_manager->position() : 0; }
    void setSystemSysCode(int position);
    QString coreCode() const { return m_manager ? m_manager->region().coreCode : QString(); }
    QString coreName() const { return m_manager ? m_manager->region().coreName : QString(); }
    void setCoreCode(const QString& code);
    // The connection to BillMain.mdb (a db::Connection* as void*) and the system's DEIndex, read
    // by the price-table generator.
    QVariant billMainConnection() const;
    int deIndex() const;

    grid::GridModel& normList() { return m_list; }
    const grid::GridModel& helpTable() const { return m_help; }
    bool helpLoaded() const { return m_helpLoaded; }
    QString statusText(const QString& pane) const;
    normlib::NormManager* manager() { return m_manager.get(); }

    // The bar and the lower panel's grids.
    ui::CommandBars& barDE() { return *m_bar; }
    grid::GridModel& infoGrid() { return m_info; }
    grid::GridModel& consumptionGrid() { return m_ds; }
    grid::GridModel& moreConversions() { return m_hm; }
    bool lowerPanelShown() const;
    bool moreConversionsShown() const;

    void RefreshStatus();
    void FillDMToVsg();
    // The lower panel shown (1) or hidden (0).
    void ShowDSPanel(int show);
    // The information grid for the norm of that ID.
    void ShowDEInfo(qint64 id);
    // The more-conversions panel from the code list of an information row.
    void ShowMoreHS(int infoRow);
    // The norm list's current row changed: its lines and information.
    void mshgDM_EnterCell();
    // A double click on the information grid's current cell: the link of a title row.
    void vsgDEInFo_DblClick();
    // A tool of barDE clicked.
    void barDE_ToolClick(const QString& key);

    // The consumption panel: its bar barSX, the where-used panel, the copy buffer, and whether
    // its lines were changed since they were loaded.
    ui::CommandBars& barSX() { return *m_barSX; }
    void barSX_ToolClick(const QString& key);
    grid::GridModel& whereUsed() { return m_findDE; }
    // The price panel picPrice: the current norm's base price, labour, material and machine.
    grid::GridModel& priceGrid() { return m_price; }
    bool pricePanelShown() const;
    bool whereUsedShown() const;
    const QString& DSClipText() const { return m_clip; }
    bool consumptionChanged() const { return m_dsChanged; }
    // 查找: the find dialog set up over the norm list as the tool opens it (not shown), and shown
    // modally.
    std::unique_ptr<frmManagerDE_Find> MakeFindDialog();
    void ShowFind();
    // 说明: the system's explanation file <SystemCode>_SM.CHM (else <SystemCode>_SM.htm) inside
    // SysFile/HelpSM, opened with the desktop's program; nothing when there is none.
    void ShowExplanation();
    // The material library on the current system and region (also the main window's 材料库维护).
    Q_INVOKABLE void ShowManagerCJ(const QString& formKind = QStringLiteral("frmKind_CL"));
    // The tools whose windows are there, enabled (run at load and after a switch).
    void enableHandOvers();
    // The quick search of the box DE_FindTxt: after a key (contains) or Enter (begins with).
    void QuickSearch(const QString& text, bool enter);
    // A key released in a text tool of barDE (keyCode 13: Enter): the quick search of DE_FindTxt.
    void barDE_ToolKeyUp(const QString& key, int keyCode);

    // 浏览 (DJ_BrowDJ) marked: the list's prices can be typed, cell by cell.
    bool priceBrowsing() const;
    // The prices typed into a list row stored for the current region (Types 1, 2, 201, 202); a
    // price that is no number, or a failed write, is told and the row shows what is stored.
    void SaveDMPrice(int row);
    // 删除: the current norm or conversion deleted after the questions; the list follows.
    void DelDE();
    // The region's base prices written to a .DJ file (asking before one is replaced).
    void SaveDJ(const QString& path);
    // A .DJ file's prices put into the current region, after the question; the list refilled.
    void LoadDJ(const QString& path);
    // Another region's prices copied over the current region's, after the question.
    void CallDJ(const QString& sourceCoreCode);
    // The save dialog for a price-table ("DJ") or norm file: the chosen path, empty on cancel.
    QString GetSaveDig(const QString& saveName, const QString& filterName);
    // The folder 价目表文件 of the program folder (made when missing).
    QString priceTableFolder() const;
    // The side band (目录) when it is provided, else nullptr.
    frmmanagerDE_RightBand* rightBand() const;
    // The resources with the current region's prices, the side band's material list.
    std::vector<normlib::MaterialRow> GetShowCJRecordSet();
    // The side band's 反查定额: the norms that use the resource, in its where-used grid.
    void FindCJWinShowBelongDE(qint32 mateId);
    // The side band's chapter: the first norm of the list whose chapter index holds its KindCode.
    void locateChapter(const QString& kindCode);
    // A book chosen: the list refilled when it is another book; the status refreshed.
    void RefreshFromChartIndex(int book);
    void setGetChartName(const QString& name) { m_chartName = name; }
    int GetTomeCode() const { return m_tome; }
    // 汇总数据: the lines rolled up and checked against the price panel, which is shown.
    void TotalDSPrice();
    // 保存数据: the lines, and with the price panel shown the norm's prices, stored in one step.
    void SaveDSData();
    // The more-conversions list of an information row (the basis's codes with their names).
    void FillHSYJToVsg(int infoRow) { ShowMoreHS(infoRow); }

    // 另存: the price-table panel picShowDJ centred over the window with its values written afresh
    // (the folder 价目表文件 of the program folder made when missing).
    void ShowJMBInfo();
    // The region's whole price table written to the panel's folder as
    // "<system>-<region>价目表.JMB", asking before a file is replaced; every failure is told and
    // the panel stays. After a file is written the export button reads "完成".
    void SaveJMBFile();
    // The panel's buttons: 导出 (checks the region name and the publisher, then SaveJMBFile; as
    // 完成 it closes the panel), 取消 and the folder button.
    void cmdOut_Click();
    void cmdCancelJMB_Click();
    void cmdOpen_Click();
    grid::GridModel& jmbPanel() { return m_show; }
    const grid::GridModel& jmbTable() const { return m_djTable; }
    bool jmbPanelShown() const;
    QPushButton* jmbExportButton() const { return cmdOut; }

    // The regions of the system that have prices, other than the current one, for 调用: code and
    // name, indented by level.
    QList<std::pair<QString, QString>> copySourceRegions();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildConsumptionBar();
    void buildExportPanel();
    // The list refilled with the region's prices as stored, the current norm kept.
    void refillKeepingRow();
    void listBeforeEdit(grid::EditEvent* e);
    void listAfterEdit(int row, int col);
    void setPriceBrowsing(bool on);
    // A region chosen among copySourceRegions() in a small dialog; empty when cancelled.
    QString chooseCopySource();
    void consumptionAfterEdit(int row, int col);
    // True when there are no unsaved line changes, or the user drops them.
    bool dropConsumptionChanges();
    void buildBar();
    void buildPanels();
    void loadHelpTable();
    void applySystemFlags();
    void prepareRightBand();
    // The side band given the system's connection, code, resources, regions and systems; after a
    // system switch also its chapters, and its first region made current.
    // Returns the region to report after a switch (empty: none).
    QString fillRightBand(bool afterSwitch);
    void fillConsumption();
    int px(int twips) const;

    Inputs m_in;
    db::Connection m_bill;
    std::unique_ptr<normlib::NormManager> m_manager;
    grid::GridModel m_list;
    grid::GridModel m_help;
    grid::GridModel m_ds;
    grid::GridModel m_info;
    grid::GridModel m_hm;
    bool m_helpLoaded = false;
    int m_tome = 1;        // the current book
    QString m_chartName;   // the current chapter's name (the side band sets it)
    int m_shownRow = -1;   // the list row the lower panel shows
    ui::CommandBars* m_bar = nullptr;
    QWidget* picDM = nullptr;
    QSplitter* hsbWork = nullptr;
    grid::GridWidget* m_listView = nullptr;
    QWidget* picInfo = nullptr;
    grid::GridWidget* mshgDS = nullptr;
    grid::GridWidget* vsgDEInFo = nullptr;
    QFrame* picFindHM = nullptr;
    grid::GridWidget* vsgFindHM = nullptr;
    QWidget* m_rightBand = nullptr;
    ui::CommandBars* m_barSX = nullptr;
    grid::GridModel m_findDE;
    grid::GridModel m_price;
    QFrame* picPrice = nullptr;
    grid::GridWidget* vsgPrice = nullptr;
    QFrame* picFindDE = nullptr;
    grid::GridWidget* vsgFindDE = nullptr;
    QString m_clip;
    QString m_editOld;
    QString m_listEditOld;
    QLineEdit* m_findBox = nullptr;
    bool m_dsChanged = false;
    grid::GridModel m_show;     // vsgShow: the price-table panel's values
    grid::GridModel m_djTable;  // vsgDJ: the price table written to the .JMB file
    QFrame* picShowDJ = nullptr;
    grid::GridWidget* vsgShow = nullptr;
    QPushButton* cmdOut = nullptr;
    QPushButton* cmdCancelJMB = nullptr;
    QPushButton* cmdOpen = nullptr;
};
