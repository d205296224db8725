#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

#include "editor/iteminfo/ResourcePane.h"
#include "platform/grid/GridModel.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
namespace grid {
class GridWidget;
}
namespace ui {
class CommandBars;
}
namespace iteminfo {
class BillPanel;
}

// The item pane under the editor: the main window docks it in its bottom band ("子目信息") and
// binds it to the editor it shows (EditorSlot); the editor feeds it on each change of its current
// row through the properties and slots below, called by name. A bill item shows pic1 (its
// characteristics and rule, see BillPanel); every other row pic2 with the tab "定额数据": the
// norm's resources, its totals and coefficients, and on 配比组成 the mix proportions of a mix
// resource. The resources, their quantities and prices, the coefficients and the toolbar convert
// the row (see frmEdit_info_Edits.cpp); ResourcePane does the work.
class frmEdit_info : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString GetCoreCode READ coreCode WRITE setCoreCode)
    Q_PROPERTY(QString GetBaseCoreCode READ baseCoreCode WRITE setBaseCoreCode)
    Q_PROPERTY(QString GetDJCode READ djCode WRITE setDJCode)
    Q_PROPERTY(int GetShowKind READ showKind WRITE setShowKind)
    Q_PROPERTY(int QDType READ qdType WRITE setQDType)
    Q_PROPERTY(bool GetModify READ GetModify)
    // The slot of the editor shown; setting it binds the pane to that editor (0: none).
    Q_PROPERTY(int EditorSlot READ editorSlot WRITE setEditorSlot)

public:
    explicit frmEdit_info(QWidget* parent = nullptr);
    ~frmEdit_info() override;

    QString coreCode() const { return m_pane.GetCoreCode; }
    void setCoreCode(const QString& code) { m_pane.GetCoreCode = code; }
    QString baseCoreCode() const { return m_pane.GetBaseCoreCode; }
    void setBaseCoreCode(const QString& code) { m_pane.GetBaseCoreCode = code; }
    QString djCode() const { return m_pane.GetDJCode; }
    void setDJCode(const QString& code) { m_pane.GetDJCode = code; }
    int showKind() const { return static_cast<int>(m_pane.GetShowKind); }
    void setShowKind(int kind) { m_pane.GetShowKind = kind; }
    int qdType() const { return static_cast<int>(m_pane.QDType); }
    void setQDType(int type) { m_pane.QDType = type; }
    bool GetModify() const { return m_pane.GetModify(); }
    int editorSlot() const { return m_slot; }
    void setEditorSlot(int slot);

    iteminfo::ResourcePane& pane() { return m_pane; }
    grid::GridWidget* resourceView() const { return vsfCJ; }
    grid::GridWidget* mixView() const { return vsfPB; }
    ui::CommandBars* bars() const { return m_bars; }
    iteminfo::BillPanel* billPanel() const { return m_billPanel; }
    // Whether the norm layout (pic2) is in front; false: the bill layout (pic1).
    bool showsNormLayout() const;

    // The tool click of barCJ and popCJ.
    void onToolClick(const QString& key);
    // The resources picked in the material finder (their codes) go in above the current row.
    void putPickedResources(const QList<long>& codes);

public slots:
    void MovePic1();
    void MovePic2();
    void FillCJtoVsf(int SendKind);
    void LoadZCInfo();
    void FillFYInfo(const QString& name);
    void LoadTZ();
    void FillRule();
    void CaleHJ();
    void FindCJWinShowBelongDE(int SendMateID);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The coefficient boxes committed: applied when a value changed.
    void commitCoefficients();

private:
    void buildBars();
    void runTool(const QString& key);
    void connectResourceEdits();
    bool coefficientKey(QObject* watched, QEvent* event);
    void ShowPrintHS();
    // The editor's sheet shown (sub-items or measures) and its current data row; nullptr when the
    // editor is gone, another tab is in front or the cursor is off the data rows.
    const grid::GridModel* editorSheetRow(int& row) const;
    void afterPaneEdit();
    double m_quantityBefore = 0;
    void syncBoxes();
    void showMixProportions();
    int twips(int value) const;

    iteminfo::ResourcePane m_pane;
    grid::GridModel m_fy;
    int m_slot = 0;
    QPointer<QObject> m_editorWindow;

    QStackedWidget* m_pics = nullptr;
    QWidget* pic1 = nullptr;
    iteminfo::BillPanel* m_billPanel = nullptr;
    QWidget* pic2 = nullptr;
    QTabWidget* stDE = nullptr;
    QWidget* picCJ = nullptr;
    QWidget* picFY = nullptr;
    ui::CommandBars* m_bars = nullptr;
    grid::GridWidget* vsfCJ = nullptr;
    grid::GridWidget* vsfTotal = nullptr;
    grid::GridWidget* vsfPB = nullptr;
    grid::GridWidget* vsfFY = nullptr;
    QLineEdit* txtMan = nullptr;
    QLineEdit* txtMate = nullptr;
    QLineEdit* txtMach = nullptr;
    QCheckBox* chkMC = nullptr;
    QPushButton* cmdClearMC = nullptr;
};
