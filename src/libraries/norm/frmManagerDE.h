#pragma once
#include <QMainWindow>
#include <memory>

#include "libraries/data/NormSystems.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"

class QLabel;
namespace grid {
class GridWidget;
}

// 定额库管理: the norm list of one norm system and region with their prices and the errata and
// supplement marks of the system's help table. The side band sets GetSystemSysCode and
// GetCoreCode to switch; a switch that fails says what failed and keeps what was shown.
class frmManagerDE : public QMainWindow {
    Q_OBJECT
    Q_PROPERTY(int GetSystemSysCode READ systemPosition WRITE setSystemSysCode)
    Q_PROPERTY(QString GetCoreCode READ coreCode WRITE setCoreCode)
    Q_PROPERTY(QString GetCoreName READ coreName)
public:
    struct Inputs {
        QString appPath;      // the program folder: SysFile/HelpSM holds the help tables
        QString dataFolder;   // SysData: BillMain.mdb and the norm-system databases
        QString password;
        qint32 deIndex = 1;   // the active unit work's main norm system, else 1
        QString coreCode = QStringLiteral("Z8");  // its region ("Z8" without one; empty: the system's base)
    };

    explicit frmManagerDE(Inputs inputs, QWidget* parent = nullptr);
    ~frmManagerDE() override;

    // Opens BillMain.mdb, reads the registry and opens on the chosen system and region. False,
    // after "未成功加载定额库!", when that fails; the window then shows what was loaded.
    bool load();

    int systemPosition() const { return m_manager ? m_manager->position() : 0; }
    void setSystemSysCode(int position);
    QString coreCode() const { return m_manager ? m_manager->region().coreCode : QString(); }
    QString coreName() const { return m_manager ? m_manager->region().coreName : QString(); }
    void setCoreCode(const QString& code);

    grid::GridModel& normList() { return m_list; }
    const grid::GridModel& helpTable() const { return m_help; }
    bool helpLoaded() const { return m_helpLoaded; }
    QString statusText(const QString& pane) const;

    void RefreshStatus();
    void FillDMToVsg();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void loadHelpTable();

    Inputs m_in;
    db::Connection m_bill;
    std::unique_ptr<normlib::NormManager> m_manager;
    grid::GridModel m_list;
    grid::GridModel m_help;
    bool m_helpLoaded = false;
    grid::GridWidget* m_listView = nullptr;
    QLabel* m_statusDE = nullptr;
    QLabel* m_statusChart = nullptr;
    QLabel* m_statusCore = nullptr;
};
