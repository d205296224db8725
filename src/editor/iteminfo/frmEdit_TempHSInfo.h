#pragma once
#include <QDialog>

#include "editor/iteminfo/ConversionSheet.h"

namespace grid {
class GridWidget;
}

// 临时换算材机: the temporary materials of the unit work in the active editor, their names and
// units corrected in place and saved back to its Tempcj on "保存修改".
class frmEdit_TempHSInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit_TempHSInfo(QWidget* parent = nullptr);
    ~frmEdit_TempHSInfo() override;

    // Reads the list of the active editor's unit work (or of the folder given).
    void Form_Load(const QString& workFolder = QString());
    iteminfo::TempMaterialsList& list() { return m_list; }
    grid::GridWidget* view() const { return vsfTempCJ; }
    void cmdSave_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    iteminfo::TempMaterialsList m_list;
    bool m_loadedOnce = false;
    grid::GridWidget* vsfTempCJ = nullptr;
};
