#pragma once
#include <QDialog>
#include <QStringList>
#include <memory>

#include "libraries/data/NormSystems.h"
#include "libraries/norm/PriceGeneration.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class frmManagerDE_Call;
namespace grid {
class GridWidget;
}

// 价目表生成: the regional price-table generator of the norm library window. It regenerates, for
// the ticked regions (the window's region ticked at first) and the ticked chapters, the prices of
// mixes and composite materials, machine shifts, norm items and conversion items from the regions'
// resource prices, asking through the prompt 提示 before it changes a stored price, and logs the
// totals, which 输出到EXCEL writes into a workbook. It opens on the norm library window's system
// and region (its owner), with a connection of its own to the system's database in the program
// folder. Closing it stops a run at its next item; what was written stays.
class frmManagerDE_ProduceCorePrice : public QDialog {
    Q_OBJECT
public:
    struct Inputs {
        db::Connection* billMain = nullptr;  // the norm library window's, borrowed
        QString dataFolder;                  // SysData of the program folder
        QString password;
        QString appPath;                     // the program folder: the log's workbook goes under it
        qint32 deIndex = 0;
        QString coreCode;                    // the region ticked at first
    };

    explicit frmManagerDE_ProduceCorePrice(QWidget* parent = nullptr);
    ~frmManagerDE_ProduceCorePrice() override;

    // Reads the system's settings, opens its database and fills the two lists. False after a
    // message when that fails (the dialog then closes on showing). Done on the first showing from
    // the norm library window that owns it, when not done before.
    bool load(const Inputs& inputs);
    bool loaded() const { return m_loaded; }

    // The controls' actions.
    void ClickChapter(int row);
    void ClickRegion(int row);
    void cmdSelectAll_Click();
    void cmdDJ_Click();
    void cmdProduce_Click();
    void cmdExcel_Click();
    bool running() const { return m_running; }

    grid::GridModel& chapterList() { return m_dmsy; }
    grid::GridModel& regionList() { return m_dq; }
    QStringList logLines() const { return m_log; }
    const normlib::GenerationSettings& settings() const { return m_settings; }
    db::Connection& normConnection() { return m_norm; }
    // Stop points let events run at most this often during a run (milliseconds); 0: every item.
    void setStopInterval(int milliseconds) { m_stopInterval = milliseconds; }

    QCheckBox* chkClearDJ() const { return m_clear; }
    QCheckBox* chkProducMixMate() const { return m_mix; }
    QCheckBox* chkProJXDJ() const { return m_machines; }
    QCheckBox* chkProducDJ() const { return m_norms; }
    QCheckBox* chkProducHJ() const { return m_conversions; }
    QLineEdit* txtS() const { return m_start; }
    QLineEdit* txtE() const { return m_end; }
    QPushButton* cmdSelectAll() const { return m_selectAll; }
    QPushButton* cmdProduce() const { return m_produce; }
    QPushButton* cmdCancel() const { return m_cancel; }
    QPushButton* cmdDJ() const { return m_more; }
    QPushButton* cmdExcel() const { return m_excel; }
    QListWidget* lstPrice() const { return m_list; }
    QLabel* lbl() const { return m_label; }
    QProgressBar* prgBar() const { return m_bar; }
    grid::GridWidget* vsgDMSY() const { return m_dmsyView; }
    grid::GridWidget* vsgDQ() const { return m_dqView; }
    // The prompt, made at the first question of the dialog's first run (none before).
    frmManagerDE_Call* prompt() const { return m_call; }

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void setHeightTwips(int twips);
    void layOut();
    int px(int twips) const;

    Inputs m_in;
    bool m_loaded = false;
    bool m_running = false;
    bool m_stopRequested = false;
    int m_stopInterval = 40;
    int m_widthTwips = 8115;
    int m_heightTwips = 5370;
    db::Connection m_norm;
    normlib::SystemRecord m_system;
    normlib::GenerationSettings m_settings;
    grid::GridModel m_dmsy;
    grid::GridModel m_dq;
    QStringList m_log;

    grid::GridWidget* m_dmsyView = nullptr;
    grid::GridWidget* m_dqView = nullptr;
    QGroupBox* m_frame = nullptr;
    QCheckBox* m_clear = nullptr;
    QCheckBox* m_mix = nullptr;
    QCheckBox* m_machines = nullptr;
    QCheckBox* m_norms = nullptr;
    QCheckBox* m_conversions = nullptr;
    QLabel* m_startLabel = nullptr;
    QLabel* m_dash = nullptr;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_end = nullptr;
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_produce = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_more = nullptr;
    QPushButton* m_excel = nullptr;
    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
    QListWidget* m_list = nullptr;
    frmManagerDE_Call* m_call = nullptr;
};
