#pragma once
#include <QDialog>
#include <QString>

#include "platform/grid/GridModel.h"

class QPushButton;
namespace grid {
class GridWidget;
}

// 价格文件调用: a reference region (its prices are copied into the window's region) or a price file
// (read into it). The window fills the region grid and reads the results after the dialog closes;
// a showing closed by its close box, or by Esc, reports "Cancel".
class frmManagerCJ_CallDJ : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString GetReturnStr READ returnStr)
    Q_PROPERTY(QString GetSelectCoreCode READ selectCoreCode)
    Q_PROPERTY(QString GetSelectDJCode READ selectDJCode)
    Q_PROPERTY(QString GetReturnPath READ returnPath)
    Q_PROPERTY(int GetPriceFileKind READ priceFileKind WRITE setGetPriceFileKind)
public:
    explicit frmManagerCJ_CallDJ(QWidget* parent = nullptr);
    ~frmManagerCJ_CallDJ() override;

    grid::GridModel& vsgDQ() { return m_dq; }
    grid::GridWidget* gridView() const { return m_view; }
    QString returnStr() const { return m_return; }
    QString selectCoreCode() const { return m_core; }
    QString selectDJCode() const { return m_dj; }
    QString returnPath() const { return m_path; }
    int priceFileKind() const { return m_kind; }
    void setGetPriceFileKind(int kind) { m_kind = kind; }
    // Where the open dialog starts (a folder or a file).
    void setStartPath(const QString& path) { m_start = path; }

    // The open dialog behind 其它(&D): the chosen path, empty on a cancel.
    QString AskPriceFile();
    // A click on a row: its tick toggled, every other row's cleared.
    void ClickRow(int row);

    QPushButton* cmdOther = nullptr;
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdOther_Click();
    void cmdSure_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;
    // Its close box and Esc: a cancel, whatever a button set before.
    void reject() override;

private:
    grid::GridModel m_dq;
    grid::GridWidget* m_view = nullptr;
    QString m_return = QStringLiteral("Cancel");
    QString m_core, m_dj, m_path, m_start;
    int m_kind = 0;
};
