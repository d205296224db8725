#pragma once
#include <QVariant>
#include <memory>

#include "libraries/norm/wizards/HSWizard.h"
#include "libraries/norm/wizards/WizardDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
namespace grid {
class GridWidget;
}

// 换算维护: the conversion-item wizard of the norm library window. It adds a conversion item to a
// norm (by one coefficient, by separate coefficients, or by changed and added resources) or
// changes a stored one, priced for the window's region and every base-price generation; 标号换算
// opens the norm's mix choice (frmManagerDE_MixHS). Nothing is written before 完成; Esc or 取消
// close it writing nothing. The steps, their checks and the save are normwiz::HSWizard's; this
// window shows them and hands the keys over. Its inputs are set as properties before it is shown.
class frmManagerDE_HSWizard : public normwiz::WizardDialog {
    Q_OBJECT
    Q_PROPERTY(QString GetSystemCode READ getSystemCode WRITE setGetSystemCode)
    Q_PROPERTY(qlonglong GetDMID READ getDMID WRITE setGetDMID)

public:
    explicit frmManagerDE_HSWizard(QWidget* parent = nullptr);

    QString getSystemCode() const { return m_in.system; }
    void setGetSystemCode(const QString& v) { m_in.system = v; }
    qlonglong getDMID() const { return m_in.dmId; }
    void setGetDMID(qlonglong v) { m_in.dmId = v; }

    // Opens the wizard on its inputs (done by the first showing). False, after the message, when
    // its lists cannot be read; the wizard then closes.
    bool load() override;
    normwiz::HSWizard* wizard() const { return m_wizard.get(); }

    // The controls, for the tests.
    QPushButton* cmdPreview() const { return m_previous; }
    QPushButton* cmdNext() const { return m_next; }
    QPushButton* cmdCancel() const { return m_cancel; }
    QRadioButton* optModify() const { return m_optModify; }
    QLineEdit* locateBox() const { return m_locate; }
    QLineEdit* chosenCodeBox() const { return m_chosen; }
    grid::GridWidget* normList() const { return m_dmView; }
    grid::GridWidget* conversionList() const { return m_hmView; }
    QRadioButton* kindOption(int i) const { return m_kinds[i]; }  // 0 标号换算, 1 材机, 2 乘系数
    grid::GridWidget* msgDS() const { return m_dsView; }
    grid::GridWidget* msgEndDS() const { return m_endView; }
    QLineEdit* bandNameBox() const { return m_bandName; }
    QComboBox* bandUnitBox() const { return m_bandUnit; }
    QRadioButton* optDECoe() const { return m_optUnified; }
    QRadioButton* optFen() const { return m_optSeparate; }
    QCheckBox* chkCoe(int i) const { return m_ticks[i]; }
    QLineEdit* txtCoe(int i) const { return m_coes[i]; }
    QLineEdit* txtPrice(int i) const { return m_prices[i]; }
    QLabel* lblHSCode() const { return m_number; }
    QLineEdit* txtHSName() const { return m_name; }
    QLabel* helpLabel() const { return m_help; }
    QStackedWidget* frames() const { return m_pages; }

public slots:
    void cmdNext_Click();
    void cmdPreview_Click();

private:
    QWidget* buildListPage();
    QWidget* buildKindPage();
    QWidget* buildGridPage();
    QWidget* buildSummaryPage();
    QWidget* buildNamePage();
    QWidget* buildCoefficientPage();
    void showPage();
    void showCoefficients();
    void takeBoxes();
    void applyFocus(normwiz::HSFocus focus);
    void chooseMixes();
    bool enterKey(QObject* watched) override;

    normwiz::HSWizardInputs m_in;
    std::unique_ptr<normwiz::HSWizard> m_wizard;

    QStackedWidget* m_pages = nullptr;
    QLineEdit* m_locate = nullptr;
    QLabel* m_listCaption = nullptr;
    QLineEdit* m_chosen = nullptr;
    QStackedWidget* m_lists = nullptr;
    grid::GridWidget* m_dmView = nullptr;
    grid::GridWidget* m_hmView = nullptr;
    QRadioButton* m_kinds[3] = {};
    QWidget* m_bandFields = nullptr;
    QLineEdit* m_bandName = nullptr;
    QComboBox* m_bandUnit = nullptr;
    grid::GridWidget* m_dsView = nullptr;
    grid::GridWidget* m_endView = nullptr;
    QLineEdit* m_prices[6] = {};
    QLabel* m_priceLabels[6] = {};
    QLabel* m_number = nullptr;
    QLineEdit* m_name = nullptr;
    QRadioButton* m_optUnified = nullptr;
    QRadioButton* m_optSeparate = nullptr;
    QCheckBox* m_ticks[3] = {};
    QLineEdit* m_coes[4] = {};
};
