#pragma once
#include <QDialog>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "libraries/materials/MaterialLibrary.h"

class QFrame;
class QMainWindow;
class QSplitter;
class QStackedWidget;
class QTreeWidget;
class frmManagerCJ_CallDJ;
class frmManagerCJ_ShowDQ;
class frmmanagerCJ_DJCoreCode;
namespace db {
class Connection;
}
namespace grid {
class GridWidget;
struct EditEvent;
struct KeyDownEvent;
struct KeyPressEvent;
}  // namespace grid
namespace ui {
class CommandBars;
}

// 材机库管理: the resource library of one norm system and region in eight views (materials,
// main materials, market prices, equipment, other items, supplementary items, machine shifts,
// mixes), edited in one grid and stored row by row. The opener sets the Get properties, the
// region code last (that write loads the window), and shows it modally; a load that fails is
// told and the window does not open.
class frmManagerCJ : public QDialog, public matlib::RegionPickProperties {
    Q_OBJECT
    Q_PROPERTY(QVariant GetConnection READ connectionProperty WRITE setGetConnection)
    Q_PROPERTY(int GetSystemCode READ systemCode WRITE setGetSystemCode)
    Q_PROPERTY(QString GetCJKind READ rangeKey WRITE setGetCJKind)
    Q_PROPERTY(QString GetFormKind READ viewKey WRITE setGetFormKind)
    Q_PROPERTY(QString GetSCoreName READ coreName WRITE setGetSCoreName)
    Q_PROPERTY(QString GetDJCode READ djCode WRITE setGetDJCode)
    Q_PROPERTY(QString GetScoreCode READ coreCode WRITE setGetScoreCode)
    Q_PROPERTY(int GetPriceFileKind READ priceFileKind)
    Q_PROPERTY(int GetDJCount READ djCount WRITE setGetDJCount)
    Q_PROPERTY(QString GetDJCoreDJCodeStr READ djCodes WRITE setGetDJCoreDJCodeStr)
    Q_PROPERTY(QString GetDJCoreNameStr READ djNames WRITE setGetDJCoreNameStr)
    Q_PROPERTY(QString GetDJCoreCodeStr READ djCoreCodes WRITE setGetDJCoreCodeStr)
public:
    struct Inputs {
        QString dataFolder;  // SysData: the norm systems' databases
        QString password;
    };

    // How the window reaches windows of other floors by class name (the find dialog
    // frmManagerDE_Find): whether one is there, and one shown modally over `owner` with its
    // inputs set in the order given. Unset, none is there and 查找 stays disabled.
    using Inputs_ = std::vector<std::pair<const char*, QVariant>>;
    struct WindowSeam {
        std::function<bool(const QString& className)> has;
        std::function<void(const QString& className, QWidget* owner, const Inputs_& inputs)> showModal;
    };
    static void setWindowSeam(WindowSeam seam);
    // Through the seam: whether a window of that class is there, and it shown modally.
    static bool hasWindowByName(const QString& className);
    static void showByName(const QString& className, QWidget* owner, const Inputs_& inputs);

    explicit frmManagerCJ(Inputs inputs, QWidget* parent = nullptr);
    // On the program's data folder and password (as the window catalog makes it).
    frmManagerCJ();
    ~frmManagerCJ() override;

    // ---- properties ----
    QVariant connectionProperty() const;
    void setGetConnection(const QVariant& connection);
    int systemCode() const { return m_systemCode; }
    void setGetSystemCode(int position) { m_systemCode = position; }
    QString rangeKey() const;
    void setGetCJKind(const QString& key);
    QString viewKey() const;
    void setGetFormKind(const QString& key);
    QString coreName() const;
    void setGetSCoreName(const QString& name);
    QString djCode() const;
    void setGetDJCode(const QString& code);
    QString coreCode() const;
    void setGetScoreCode(const QString& code);
    int priceFileKind() const;

    // Whether the window loaded; a window that did not is never shown.
    bool isLoaded() const { return m_loaded; }
    int exec() override;

    matlib::MaterialLibrary& library() { return *m_lib; }
    grid::GridModel& mainGrid() { return m_lib->grid(); }
    grid::GridWidget* mainView() const { return mshgCJ; }
    ui::CommandBars& barCJ() const { return *m_bar; }
    frmManagerCJ_ShowDQ* regionBand() const { return m_regionBand; }
    frmmanagerCJ_DJCoreCode* regionPicker() const { return m_picker; }
    grid::GridWidget* compositionView() const { return mshgDS; }
    ui::CommandBars& barSX() const { return *m_barSX; }
    bool compositionShown() const;
    bool regionViewShown() const;
    // The path the save dialog of 另存 gives (a test may answer in its place).
    std::function<QString()> askPriceFileName;
    // The price-file dialog 调用, shown modally (a test may answer it in its place).
    std::function<void(frmManagerCJ_CallDJ&)> runCallDialog;
    bool whereUsedShown() const;
    QString statusText(const QString& pane) const;

    // ---- public procedures ----
    void RefreshVsgData(const QString& findText);
    // The region written through GetScoreCode: the changed rows stored, then the view reloaded
    // with the new region's prices. False when a row could not be stored (the region stays).
    bool ChangeCoreCode(const QString& code);
    bool SaveAllRecord();
    // The regions of table DQ of the current system, a top-level node for each one-character code
    // and its children under it; the current region selected.
    void FillCoreCodetoTre(QTreeWidget* tree);
    // AskPriceFileName: the save dialog of 另存 ("价格文件另存......"); empty on a cancel.
    QString AskPriceFileName();
    // Where the price files' dialogs start: the program folder the first time, afterwards the
    // file named last.
    QString priceFileStart() const;
    // The composition bar's tools.
    void barSX_ToolClick(const QString& key);
    // Whether unsaved composition edits may be left: saved (Yes), dropped (No), or stay (Cancel).
    bool leaveComposition();

public slots:
    void barCJ_ToolClick(const QString& key);
    void ShowFind();

protected:
    // Setting the codes rebuilds the side-by-side view (LoadDJView).
    void regionCodesSet() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void InitBars();
    void buildBars();
    void buildPanes();
    void standPagesUpright();
    bool ChangeFormKind(const QString& oldKey, const QString& newKey);
    bool ChangeCJKind(const QString& oldKey, const QString& newKey);
    void ShowColKindTools();
    void SetRowKind(const QString& key);
    void ShowSJCol(const QString& key);
    void setOrder(matlib::SortField field);
    void showWhereUsed();
    void layOutPane();
    void refreshCaption();
    void refreshStatus();
    int paneTwips() const;
    bool unload();

    // The main grid's events.
    void onBeforeEdit(grid::EditEvent* e);
    void onValidateEdit(grid::EditEvent* e);
    void onAfterEdit(int row, int col);
    void onLeaveCell(int row, int col);
    void onRowColChange(int row, int col);
    void onKeyDownEdit(grid::KeyDownEvent* e);
    void onKeyPressEdit(grid::KeyPressEvent* e);
    void onCellClicked(int row, int col);
    void buildCompositionPane();
    void followComposition();
    void showComposition(int row);
    void CallPrices();
    void ToggleRegionView();

    Inputs m_in;
    db::Connection* m_main = nullptr;
    std::unique_ptr<matlib::MaterialLibrary> m_lib;
    db::Connection m_placeholder;  // the library's main connection before GetConnection is set
    int m_systemCode = 1;
    QString m_rangeKey = QStringLiteral("CJKind_All");
    QString m_viewKey = QStringLiteral("frmKind_CL");
    QString m_pendingName, m_pendingDJ;  // written before the code, applied with it
    bool m_loaded = false;
    bool m_loadFailed = false;
    bool m_unloaded = false;
    bool m_filling = false;
    bool m_reverting = false;  // a view that failed to load is being left again
    QString m_leadCaption;  // "材机库管理" until a view switch, then the view's caption
    QString m_editOld;      // the text of the cell being edited
    bool m_enterPressed = false;
    int m_framedRow = -1;  // the editable current cell drawn framed
    int m_framedCol = -1;

    QMainWindow* m_frame = nullptr;
    ui::CommandBars* m_bar = nullptr;
    QStackedWidget* m_client = nullptr;
    QWidget* picCJ = nullptr;
    QSplitter* hspDS = nullptr;
    grid::GridWidget* mshgCJ = nullptr;
    QWidget* picDS = nullptr;
    QFrame* picFindDE = nullptr;
    grid::GridWidget* vsgFindDE = nullptr;
    frmManagerCJ_ShowDQ* m_regionBand = nullptr;
    frmmanagerCJ_DJCoreCode* m_picker = nullptr;
    grid::GridWidget* vsgDJ = nullptr;
    ui::CommandBars* m_barSX = nullptr;
    grid::GridWidget* mshgDS = nullptr;
    int m_compositionRow = -1;  // the main grid row whose composition the pane shows
    bool m_returning = false;   // the main grid's cursor is put back (a composition kept)
    bool m_dsEnter = false;
    bool m_splitterSet = false;
    QString m_dsOld;
    QString m_lastPriceFile;
};
