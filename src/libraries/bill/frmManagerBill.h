#pragma once
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "libraries/bill/BillManager.h"
#include "platform/grid/GridModel.h"

class QLineEdit;
class QPlainTextEdit;
class QSplitter;
class QStackedWidget;
class QWidget;
namespace grid {
class GridWidget;
}
namespace ui {
class CommandBars;
}

// 清单项目管理: the bill library's outline with, for the chosen bill item, its work contents and
// their norms, its characteristics or its calculation rule; adds and deletes user items and edits
// what the editor prices with. Shown modally by the main window; the edition bar chooses the plain
// tables (the default) or the 2013 edition's.
class frmManagerBill : public QDialog {
    Q_OBJECT
public:
    struct Inputs {
        QString appPath;     // the program folder (the norm library window's help tables)
        QString dataFolder;  // SysData
        QString password;
    };

    explicit frmManagerBill(Inputs inputs, QWidget* parent = nullptr);
    ~frmManagerBill() override;

    // Form_Load: opens the connections and reads the outline. AppError when BillMain.mdb cannot be
    // opened; the window must then not be shown.
    void load();

    billmgr::BillLibraryManager& manager() { return *m_manager; }
    grid::GridModel& outline() { return m_bill; }
    grid::GridModel& work() { return m_work; }
    grid::GridModel& characteristics() { return m_write; }
    QString ruleText() const;
    void setRuleText(const QString& text);
    ui::CommandBars& barBill() const { return *m_barBill; }
    ui::CommandBars& barWork() const { return *m_barWork; }
    grid::GridWidget* outlineView() const { return m_billView; }
    grid::GridWidget* workView() const { return m_workView; }
    QLineEdit* findBox() const { return m_find; }
    bool workPanelShown() const;
    QString shownView() const { return m_view; }

    // The regional-data maintenance commands 1 to 5 behind the bar's hidden buttons (Command1 to
    // Command5); start-up gives them. Unset, the buttons do nothing.
    using MaintenanceCommand = std::function<void(int command)>;
    static void setMaintenanceCommand(MaintenanceCommand command);

    // The input box of 添加定额子项 and the choosers' boxes; a test may answer in its place.
    std::function<std::optional<QString>(const QString& prompt, const QString& initial)> askText;

    // The outline's current row changed (also without the view being told, for tests).
    void outlineRowChanged(int row);
    void chooseEdition(billmgr::Edition edition);

public slots:
    void onBillTool(const QString& key);
    void onWorkTool(const QString& key);
    void ShowWorkView(const QString& key);
    void ShowWorkPanel(bool on);
    void FillBillToVsg();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildBars();
    void addMaintenanceButtons();
    void refillOutline(long selectId);
    void clearViews();
    void updateWorkTools();
    void addBill();
    void deleteBill();
    void chooseWorkContents();
    void chooseCharacteristics();
    void openNormLibrary();
    int shownOutlineRow() const;
    void outlineEdited(int row, int col);
    void Form_Unload();

    Inputs m_in;
    std::unique_ptr<billmgr::BillLibraryManager> m_manager;
    grid::GridModel m_bill;
    grid::GridModel m_work;
    grid::GridModel m_write;
    grid::GridModel m_writeValue;
    ui::CommandBars* m_barBill = nullptr;
    ui::CommandBars* m_barWork = nullptr;
    grid::GridWidget* m_billView = nullptr;
    grid::GridWidget* m_workView = nullptr;
    grid::GridWidget* m_writeView = nullptr;
    grid::GridWidget* m_writeValueView = nullptr;
    QPlainTextEdit* m_rule = nullptr;
    QLineEdit* m_find = nullptr;
    QSplitter* m_split = nullptr;
    QWidget* m_panel = nullptr;
    QStackedWidget* m_views = nullptr;
    QString m_view;
    int m_outlineRow = -1;
    bool m_unloaded = false;
    bool m_filling = false;
};
