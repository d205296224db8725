#pragma once
#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QPushButton;

namespace fees {
class BillFeeTemplateEditor;
}

// The fee-class dialog "取费信息": the works kind and the project class whose fl rates go into
// the template shown in the template editor. The caller sets the three presets (each counted
// from 0) and the template editor, loads the dialog, then shows it or calls cmdSure_Click.
class frmOutPut_SelectFYClass : public QDialog {
    Q_OBJECT
    Q_PROPERTY(qint32 GetDWKind READ getDWKind WRITE setGetDWKind)
    Q_PROPERTY(qint32 GetZYKind READ getZYKind WRITE setGetZYKind)
    Q_PROPERTY(qint32 GetGCKind READ getGCKind WRITE setGetGCKind)

public:
    explicit frmOutPut_SelectFYClass(QWidget* parent = nullptr);

    qint32 getDWKind() const { return m_dw; }
    void setGetDWKind(qint32 v) { m_dw = v; }
    qint32 getZYKind() const { return m_zy; }
    void setGetZYKind(qint32 v) { m_zy = v; }
    qint32 getGCKind() const { return m_gc; }
    void setGetGCKind(qint32 v) { m_gc = v; }
    void setSlot(int slot) { m_slot = slot; }
    void setTemplateEditor(fees::BillFeeTemplateEditor* editor) { m_editor = editor; }

    // Fills the lists and selects the presets (done by the first showing when not called).
    void Form_Load();

    QComboBox* cboList(int i) const { return i == 0 ? m_works : m_classes; }
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdSure_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    qint32 m_dw = 0;
    qint32 m_zy = 0;
    qint32 m_gc = 0;
    int m_slot = 0;
    bool m_loaded = false;
    fees::BillFeeTemplateEditor* m_editor = nullptr;
    QComboBox* m_works = nullptr;
    QComboBox* m_classes = nullptr;
};
