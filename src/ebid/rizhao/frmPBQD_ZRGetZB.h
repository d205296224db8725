#pragma once
#include <QDialog>
#include <QPointer>

#include "ebid/rizhao/RizhaoTender.h"
#include "platform/grid/GridModel.h"

class QPushButton;
class frmEdit;
namespace grid {
class GridWidget;
}

// 导入日照招标文件: a Rizhao tender or bid file browsed, its bills listed, and "生成工程文件"
// rebuilding the sub-item and measure sheets of the editor window that was active when the
// dialog was made (rizhao::ImportRZZB). Modal over the editor; it closes after an import.
class frmPBQD_ZRGetZB : public QDialog {
    Q_OBJECT

public:
    explicit frmPBQD_ZRGetZB(QWidget* parent = nullptr);
    ~frmPBQD_ZRGetZB() override;

    void setTargetEditor(QWidget* editor);
    grid::GridModel& vsfData() { return m_list; }
    const rizhao::RizhaoFile& file() const { return m_file; }

public slots:
    void cmdLoad_Click();
    // Lists the file at `path`: a refused one is told and the dialog stays as it was.
    bool LoadRZQD(const QString& path);
    void cmdGet_Click();

private:
    QPointer<frmEdit> m_editor;
    rizhao::RizhaoFile m_file;
    grid::GridModel m_list;
    grid::GridWidget* m_view = nullptr;
    QPushButton* m_cmdLoad = nullptr;
    QPushButton* m_cmdGet = nullptr;
    QPushButton* m_cmdCancel = nullptr;
};
