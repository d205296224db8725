#pragma once
#include <QDialog>
#include <QString>

#include "ebid/jinan/JinanInfo.h"
#include "platform/grid/GridModel.h"

#include <memory>

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace db {
class ExchangeDb;
}
namespace grid {
class GridWidget;
}

// 填表信息: the project information and the rates outside the bill of a Jinan package's
// single-item database, filled in by the user. The export window sets the kind and the path and
// shows it modally. 保存退出 checks (when 强制检查完整性 is ticked), writes both grids and the
// bid-opening sheet into a working copy of the database, writes it back as an Access file
// through a temporary name and closes with Accepted; closing otherwise writes nothing.
class frmPBQD_JNinfo : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString GetSysdataPath READ sysdataPath WRITE setSysdataPath)
    Q_PROPERTY(int GetPBKind READ pbKind WRITE setPBKind)

public:
    explicit frmPBQD_JNinfo(QWidget* parent = nullptr);
    ~frmPBQD_JNinfo() override;

    QString sysdataPath() const { return m_path; }
    void setSysdataPath(const QString& path) { m_path = path; }
    int pbKind() const { return m_kind; }
    void setPBKind(int kind) { m_kind = kind; }
    // The date the sheet prints (tests give a fixed one).
    void setSheetDate(const jinan::SheetDate& date) { m_date = date; }

    grid::GridModel& infoGrid() { return m_info; }
    grid::GridModel& rateGrid() { return m_rates; }

    // Form_Load: both check boxes ticked, the grids laid out and filled from the database, the
    // 2014 layout applied. Runs once, when the window is first shown, unless called before.
    void Form_Load();
    void cmdLoad_Click();
    void cmdSave_Click();
    void cmdSure_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    grid::GridModel& currentGrid();
    void connectGrid(grid::GridWidget* view, bool information);

    QString m_path;
    int m_kind = 1;
    bool m_loaded = false;
    jinan::SheetDate m_date;
    std::unique_ptr<db::ExchangeDb> m_db;
    grid::GridModel m_info;
    grid::GridModel m_rates;

    QTabWidget* m_stb = nullptr;
    grid::GridWidget* m_infoView = nullptr;
    grid::GridWidget* m_rateView = nullptr;
    QCheckBox* m_chkNew = nullptr;
    QCheckBox* m_chkCheck = nullptr;
    QPushButton* m_cmdLoad = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdSure = nullptr;
};
