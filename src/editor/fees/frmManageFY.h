#pragma once
#include <QDialog>
#include <QString>
#include <memory>

class QLineEdit;
namespace grid {
class GridWidget;
}
namespace ui {
class CommandBars;
}
namespace fees {
class FeeFileManager;
}
class frmManageFY_DQ;

// The fee-file manager "费用管理": the region pane on the left, the fee grid with its cell editor,
// the tool bar, the kind list and the status band. It shows fees::FeeFileManager and passes the
// user's clicks and keys to it. The caller sets the four inputs and shows it modally.
class frmManageFY : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString GetDQCode READ getDQCode WRITE setDQCode)
    Q_PROPERTY(qint32 GetMainXH READ getMainXH WRITE setMainXH)
    Q_PROPERTY(qint32 GetZYValue READ getZYValue WRITE setZYValue)
    Q_PROPERTY(qint32 GetYSkind READ getYSkind WRITE setYSkind)

public:
    explicit frmManageFY(QWidget* parent = nullptr);
    ~frmManageFY() override;

    QString getDQCode() const;
    void setDQCode(const QString& code);
    qint32 getMainXH() const;
    void setMainXH(qint32 xh);
    qint32 getZYValue() const;
    void setZYValue(qint32 value);
    qint32 getYSkind() const;
    void setYSkind(qint32 kind);

    fees::FeeFileManager& manager() { return *m_manager; }
    ui::CommandBars* BarMain() const { return m_bars; }
    grid::GridWidget* msgShowFY() const { return m_grid; }
    QLineEdit* txtModify() const { return m_editor; }
    frmManageFY_DQ* regionPane() const { return m_pane; }

    // Sets the window up as its load does (done by the first showing when not called before).
    void Form_Load();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onChange(int change);
    void placeEditor();
    void refreshKinds();

    std::unique_ptr<fees::FeeFileManager> m_manager;
    ui::CommandBars* m_bars = nullptr;
    grid::GridWidget* m_grid = nullptr;
    QLineEdit* m_editor = nullptr;
    frmManageFY_DQ* m_pane = nullptr;
    bool m_loaded = false;
};
