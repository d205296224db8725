#pragma once
#include <QDialog>
#include <QWidget>
#include <array>
#include <memory>

#include "editor/measures/QTDetails.h"

class QTabBar;
class frmEdit_QTMXCJ;
class QStackedWidget;
class QPushButton;
namespace grid {
class GridWidget;
}
namespace ui {
class CommandBars;
}

// "其他项目明细": the six detail pages of one unit work's other items in a tab strip, with the
// tool bar barQT. It belongs to the editor of its slot; the editor opens it modeless (tool
// "QTMX") and closes it before it closes itself. Closing runs the closing steps: the totals go
// to the editor's other-items sheet, the supply kinds to its materials sheet, the pages to
// their files.
class frmEdit_QTMX : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double GetFBPrice READ getFBPrice WRITE setGetFBPrice)
    Q_PROPERTY(QString GetCoreCode READ getCoreCode WRITE setGetCoreCode)
    Q_PROPERTY(QString GetDJCode READ getDJCode WRITE setGetDJCode)
    Q_PROPERTY(int GetSystemXH READ getSystemXH WRITE setGetSystemXH)

public:
    frmEdit_QTMX(measures::DetailEditor editor, int slot, QWidget* parent = nullptr);
    ~frmEdit_QTMX() override;

    double getFBPrice() const { return m_details.inputs().GetFBPrice; }
    void setGetFBPrice(double v) { m_details.inputs().GetFBPrice = v; }
    QString getCoreCode() const { return m_details.inputs().GetCoreCode; }
    void setGetCoreCode(const QString& v) { m_details.inputs().GetCoreCode = v; }
    QString getDJCode() const { return m_details.inputs().GetDJCode; }
    void setGetDJCode(const QString& v) { m_details.inputs().GetDJCode = v; }
    int getSystemXH() const { return m_details.inputs().GetSystemXH; }
    void setGetSystemXH(int v) { m_details.inputs().GetSystemXH = v; }

    int slot() const { return m_slot; }
    // The load steps, once; later calls do nothing. False when the load failed.
    bool Form_Load();
    bool isFormLoaded() const { return m_formLoaded; }
    // The closing steps ran: the window is on its way out and does nothing more.
    bool isClosed() const { return m_closed; }

    measures::QTDetails& details() { return m_details; }
    QTabBar* stQT() const { return m_tabs; }
    ui::CommandBars* barQT() const { return m_bar; }
    grid::GridWidget* vsfQTMX(int index) const { return m_views.at(static_cast<size_t>(index)); }
    // The page shown, 1..6.
    int currentPage() const;
    void setCurrentPage(int page);

    // The tools of barQT; a tool on a page it does not serve does nothing.
    void onToolClick(const QString& key);
    // Whether a tool of barQT runs on the page shown ("GetExcel" waits for the Excel import).
    bool canRunTool(const QString& key) const;
    // "材机查询" on page 4: the picker, modal.
    void ShowCJFind();
    // The picker over this window's day-work page, with its lists filled (not shown); nullptr
    // without the databases. Failing reads reach the caller.
    frmEdit_QTMXCJ* makePicker(QWidget* parent);

signals:
    // The closing steps ran (the sheets of the editor may have changed).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onPageChanged(int index);
    void showPageTools(int page);
    void connectView(int page, grid::GridWidget* view);

    measures::QTDetails m_details;
    int m_slot = 0;
    bool m_formLoaded = false;
    bool m_closed = false;
    int m_shownPage = 1;
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    ui::CommandBars* m_bar = nullptr;
    std::array<grid::GridWidget*, measures::kDetailPages> m_views{};
    bool m_refusalPending = false;
};

// "材机查询": the labour, material and machine items of the main norm system with their region
// prices, by class; each pick fills the current day-work row of the details and moves down.
class frmEdit_QTMXCJ : public QDialog {
    Q_OBJECT
public:
    // fillCJ takes the item list's current item into the day-work page.
    frmEdit_QTMXCJ(std::function<void(const grid::GridModel& items)> fillCJ, QWidget* parent = nullptr);
    ~frmEdit_QTMXCJ() override;

    // GetFillRecord: the item list (see measures::FillPickerItems).
    void setItems(const grid::GridModel& items);
    // The class list from the main database; a failing read reaches the caller.
    void fillClasses(db::Connection& mainConnection);

    grid::GridModel& vsfSysCJ() { return m_items; }
    grid::GridModel& vsfTree() { return m_tree; }
    grid::GridWidget* itemView() const { return m_itemView; }
    grid::GridWidget* classView() const { return m_classView; }
    QPushButton* cmdSure() const { return m_sure; }
    QPushButton* cmdGet() const { return m_get; }
    QPushButton* cmdClose() const { return m_close; }
    // The current row of the class list changed to row.
    void classChosen(int row);
    void pick();

private:
    std::function<void(const grid::GridModel&)> m_fillCJ;
    grid::GridModel m_items;
    grid::GridModel m_tree;
    grid::GridWidget* m_itemView = nullptr;
    grid::GridWidget* m_classView = nullptr;
    QPushButton* m_sure = nullptr;
    QPushButton* m_get = nullptr;
    QPushButton* m_close = nullptr;
    int m_classRow = -1;
};
