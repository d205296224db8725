#pragma once
#include <QDialog>
#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

namespace fees {
class FeeSettings;
}

// The fee settings "取费设置" of the fee sheet on show in the active editor window: works kind,
// project class, location and enterprise grade. The caller sets GetGCLB and GetFYRow and shows
// it modally; the work is fees::FeeSettings'.
class frmFYSet : public QDialog {
    Q_OBJECT
    Q_PROPERTY(qint32 GetFYRow READ getFYRow WRITE setGetFYRow)
    Q_PROPERTY(qint32 GetGCLB READ getGCLB WRITE setGetGCLB)

public:
    explicit frmFYSet(QWidget* parent = nullptr);
    ~frmFYSet() override;

    qint32 getFYRow() const { return m_row; }
    void setGetFYRow(qint32 v) { m_row = v; }
    qint32 getGCLB() const { return m_gclb; }
    void setGetGCLB(qint32 v) { m_gclb = v; }
    void setSlot(int slot) { m_slot = slot; }

    // Loads TotalFY and the lists (done by the first showing when not called before).
    void Form_Load();

    QComboBox* cboList(int i) const { return m_lists[size_t(i)]; }
    QLabel* lbl(int i) const { return m_labels[size_t(i)]; }
    fees::FeeSettings* model() const { return m_model.get(); }
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdSure_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    qint32 m_row = 0;
    qint32 m_gclb = 0;
    int m_slot = 0;
    bool m_loaded = false;
    std::unique_ptr<fees::FeeSettings> m_model;
    std::array<QComboBox*, 4> m_lists{};
    std::array<QLabel*, 4> m_labels{};
};
