#pragma once
#include <QDialog>
#include <QString>

#include "ebid/jinan/JinanTender.h"
#include "platform/grid/GridModel.h"

#include <functional>
#include <memory>

class QPushButton;

namespace grid {
class GridWidget;
}
namespace jinan {
class TenderImportHost;
}

// 导入招标文件 (the main window's 导入济南招标清单, modeless): a Jinan tender package or its
// single-item database is read, its unit works listed with a proposed specialty (names and
// specialties can be corrected in the list), and 生成工程文件 makes them bill-mode unit works of a
// new project through the project manager, each filled with the tender's bills and measures,
// saved and closed.
class frmPBQD_JNGetZB : public QDialog {
    Q_OBJECT
public:
    explicit frmPBQD_JNGetZB(QWidget* parent = nullptr);
    ~frmPBQD_JNGetZB() override;

    grid::GridModel& vsfGc() { return m_grid; }
    const jinan::TenderListing& listing() const { return m_listing; }
    // The project manager behind the import (tests give their own); the hooks' one unless set.
    void setHost(jinan::TenderImportHost* host) { m_host = host; }
    // The pause of the completion tip (tests give none).
    void setWait(std::function<void(int milliseconds)> wait) { m_wait = std::move(wait); }

    void cmdLoad_Click();
    void ImportJNZB();

private:
    grid::GridModel m_grid;
    grid::GridWidget* m_view = nullptr;
    QPushButton* m_cmdLoad = nullptr;
    QPushButton* m_cmdGet = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    jinan::TenderSource m_source;
    jinan::TenderListing m_listing;
    jinan::TenderImportHost* m_host = nullptr;
    std::function<void(int)> m_wait;
};
