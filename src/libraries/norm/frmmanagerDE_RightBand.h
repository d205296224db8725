#pragma once
#include <QWidget>
#include <vector>

#include "libraries/data/NormBand.h"
#include "platform/grid/GridModel.h"

class QFrame;
class QLineEdit;
class QTabWidget;
class frmManagerDE;
namespace db {
class Connection;
}
namespace grid {
class GridWidget;
}

// The side band of 定额库管理 (目录), docked in the window's band toolCJ: four pages, 地区 (the
// regions: choosing one switches the window's prices), 章节 (the chapter outline: choosing one
// moves the norm list to the chapter), 专业 (the norm systems: choosing one switches the window)
// and 材机 (the resources with the region's prices, searched as typed, and the norms that use
// one). The window fills its lists; the band reports the user's choices back to it.
class frmmanagerDE_RightBand : public QWidget {
    Q_OBJECT
public:
    explicit frmmanagerDE_RightBand(frmManagerDE& window, QWidget* parent = nullptr);
    ~frmmanagerDE_RightBand() override;

    // The norm system's database (the chapters are read through it) and its code.
    void setGetConectionStr(db::Connection* norm) { m_norm = norm; }
    void setGetSystemCode(const QString& code) { m_systemCode = code; }
    // The resources with the region's prices; the search column stays.
    void GetFillRecord(const std::vector<normlib::MaterialRow>& rows);
    // The chapter outline read again from D_DMSY; a failure keeps the rows read so far.
    void InittreChartIndex();

    grid::GridModel& regions() { return m_regions; }    // vsgDQ, filled by the window
    grid::GridModel& chapters() { return m_chapters; }  // vsgDMSY
    grid::GridModel& systems() { return m_systems; }    // vsgDE, filled by the window
    grid::GridModel& materials() { return m_materials; }  // vsgCJ
    grid::GridModel& whereUsed() { return m_whereUsed; }  // vsgCJBelongDE
    QTabWidget* tabs() const { return m_tabs; }

    // The window fills and selects without the band reporting the changes back.
    void beginFill() { ++m_filling; }
    void endFill() { --m_filling; }
    // The first region row whose code is the given one made current (none: nothing); the row.
    int selectRegion(const QString& code);

    int searchColumn() const { return m_searchCol; }
    void setSearchColumn(int col);
    // txt_Find: a prefix after each key, anywhere on Enter, in the search column.
    void findMaterial(const QString& text, bool enter);
    // The regions' box: the name containing the text.
    void locateRegion(const QString& text);
    // 反查定额: the popup with the norms that use the current resource.
    void FindDE();
    bool whereUsedShown() const;

private:
    void userChoseRegion(int row);
    void userChoseSystem(int row);
    void userChoseChapter(int row);
    QWidget* page(const QString& name, QWidget* bar, grid::GridWidget* view);

    frmManagerDE& m_window;
    db::Connection* m_norm = nullptr;
    QString m_systemCode;
    int m_searchCol = normlib::CJBandColumns::Code;
    int m_filling = 0;
    grid::GridModel m_regions, m_chapters, m_systems, m_materials, m_whereUsed;
    QTabWidget* m_tabs = nullptr;
    grid::GridWidget* vsgDQ = nullptr;
    grid::GridWidget* vsgDMSY = nullptr;
    grid::GridWidget* vsgDE = nullptr;
    grid::GridWidget* vsgCJ = nullptr;
    grid::GridWidget* vsgCJBelongDE = nullptr;
    QFrame* picBelongDE = nullptr;
    QLineEdit* txt_Find = nullptr;
    QLineEdit* tool_FindTxt = nullptr;
};
