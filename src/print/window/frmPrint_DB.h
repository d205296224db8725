#pragma once
#include "platform/grid/GridModel.h"
#include "reports/ReportChoice.h"

#include <QDialog>

class QPushButton;
class QRadioButton;
namespace grid {
class GridWidget;
}
namespace reports {
class ReportsOwner;
}

// 多表打印: chooses several reports of the unit work, in order, for one preview or one workbook.
// The source list offers every report whose print data exist; the target list holds the choice.
// After the dialog: GetFormState "Pre", "Excel", "Wps" or "Cancel", PrintCodeArray the numbers
// each followed by ";", PrintKind "L" (continuous) or "D".
class frmPrint_DB : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int GetQDType READ qdType WRITE setGetQDType)
public:
    explicit frmPrint_DB(QWidget* parent = nullptr);
    ~frmPrint_DB() override;

    int qdType() const { return m_qdType; }
    void setGetQDType(int billSpec) { m_qdType = billSpec; }
    QString GetFormState() const { return m_formState; }
    QString PrintCodeArray() const { return m_codeArray; }
    QString PrintKind() const { return m_printKind; }

    // Form_Load: the reports of the owner's unit work. False when DBIndex cannot be read: a box
    // names it and the dialog stays cancelled.
    bool load(reports::ReportsOwner& owner);

    const reports::ReportChoice& choice() const { return m_choice; }
    grid::GridModel& sourceGrid() { return m_source; }
    grid::GridModel& targetGrid() { return m_target; }
    grid::GridWidget* sourceView() const { return vsgSource; }
    grid::GridWidget* targetView() const { return vsgTarger; }

    QPushButton* goldBY = nullptr;     // ->
    QPushButton* goldBAY = nullptr;    // >>
    QPushButton* goldBZ = nullptr;     // <-
    QPushButton* goldBAZ = nullptr;    // <<
    QPushButton* goldBPre = nullptr;   // 预览
    QPushButton* goldBExcel = nullptr;
    QPushButton* goldBWps = nullptr;   // kept hidden
    QPushButton* goldBWord = nullptr;  // kept hidden, no action
    QPushButton* goldBCancel = nullptr;
    QRadioButton* optD = nullptr;      // 单独表打印
    QRadioButton* optL = nullptr;      // 连续表打印

public slots:
    void goldBY_Click();
    void goldBAY_Click();
    void goldBZ_Click();
    void goldBAZ_Click();
    void goldBPre_Click();
    void goldBExcel_Click();
    void goldBWps_Click();
    void goldBCancel_Click();
    void sourceDoubleClicked(int row);
    void targetDoubleClicked(int row);

private:
    void showLists();
    void finish(reports::ReportChoice::Finish how);

    grid::GridWidget* vsgSource = nullptr;
    grid::GridWidget* vsgTarger = nullptr;
    grid::GridModel m_source;
    grid::GridModel m_target;
    reports::ReportChoice m_choice;
    int m_qdType = 0;
    QString m_formState = QStringLiteral("Cancel");
    QString m_printKind = QStringLiteral("D");
    QString m_codeArray;
};
