#pragma once
#include <QVariant>
#include <memory>

#include "libraries/norm/wizards/DEWizard.h"
#include "libraries/norm/wizards/WizardConsumption.h"
#include "libraries/norm/wizards/WizardDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
namespace grid {
class GridWidget;
}
namespace ui {
class CommandBars;
}

// 定额维护: the supplementary-norm wizard of the norm library window. It adds a user norm to a
// chapter, or changes an existing norm's name, unit and consumption, with its prices for the
// window's region and every base-price generation; nothing is written before 完成, and Esc or 取消
// close it writing nothing. The pages, their checks and the save are normwiz::DEWizard's; this
// window shows them and hands the keys over. Its inputs are set as properties before it is shown.
class frmManagerDE_DEWizard : public normwiz::WizardDialog {
    Q_OBJECT
    Q_PROPERTY(QString GetSystem READ getSystem WRITE setGetSystem)
    Q_PROPERTY(int GetTomeCode READ getTomeCode WRITE setGetTomeCode)
    Q_PROPERTY(int GetChartCode READ getChartCode WRITE setGetChartCode)
    Q_PROPERTY(int GetNuchaCode READ getNuchaCode WRITE setGetNuchaCode)

public:
    explicit frmManagerDE_DEWizard(QWidget* parent = nullptr);

    QString getSystem() const { return m_in.system; }
    void setGetSystem(const QString& v) { m_in.system = v; }
    int getTomeCode() const { return m_in.tome; }
    void setGetTomeCode(int v) { m_in.tome = v; }
    int getChartCode() const { return m_in.chart; }
    void setGetChartCode(int v) { m_in.chart = v; }
    int getNuchaCode() const { return m_in.nucha; }
    void setGetNuchaCode(int v) { m_in.nucha = v; }

    // Opens the wizard on its inputs (done by the first showing). False, after the message, when
    // its lists cannot be read; the wizard then closes.
    bool load() override;
    normwiz::DEWizard* wizard() const { return m_wizard.get(); }

    // The controls, for the tests.
    QPushButton* cmdPrevious() const { return m_previous; }
    QPushButton* cmdNext() const { return m_next; }
    QPushButton* cmdCancel() const { return m_cancel; }
    QRadioButton* optModify() const { return m_optModify; }
    QLineEdit* locateBox() const { return m_locate; }
    QLineEdit* callLocateBox() const { return m_callLocate; }
    QLineEdit* txtDEName() const { return m_name; }
    QComboBox* cboUnit() const { return m_unit; }
    QComboBox* cboJF() const { return m_fee; }
    grid::GridWidget* msgDS() const { return m_dsView; }
    grid::GridWidget* chapterTree() const { return m_treeView; }
    grid::GridWidget* normList() const { return m_listView; }
    grid::GridWidget* callList() const { return m_callView; }
    QLineEdit* priceBox(int index) const { return m_prices[index]; }  // 地区价, 人工费, 材料费, 机械费, 计费价格
    QLabel* helpLabel() const { return m_help; }
    ui::CommandBars* barDS() const { return m_barDS; }

public slots:
    void cmdNext_Click();
    void cmdPrevious_Click();

private:
    QWidget* buildPage1();
    QWidget* buildPage2();
    QWidget* buildPage3();
    QWidget* buildPage4();
    QWidget* buildPage5();
    // The page shown with its banner, buttons and boxes as the wizard holds them.
    void showPage();
    void takeBoxes();
    void applyFocus(normwiz::Focus focus);
    bool enterKey(QObject* watched) override;

    normwiz::WizardInputs m_in;
    std::unique_ptr<normwiz::DEWizard> m_wizard;

    QStackedWidget* m_pages = nullptr;
    QLineEdit* m_locate = nullptr;
    QPushButton* m_find = nullptr;
    QLabel* m_numberLabel = nullptr;
    QLineEdit* m_number = nullptr;
    QStackedWidget* m_page1Lists = nullptr;
    grid::GridWidget* m_treeView = nullptr;
    grid::GridWidget* m_listView = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_unit = nullptr;
    QLabel* m_feeLabel = nullptr;
    QComboBox* m_fee = nullptr;
    QLineEdit* m_callLocate = nullptr;
    QPushButton* m_callFind = nullptr;
    QLineEdit* m_reference = nullptr;
    grid::GridWidget* m_callView = nullptr;
    ui::CommandBars* m_barDS = nullptr;
    grid::GridWidget* m_dsView = nullptr;
    grid::GridWidget* m_endView = nullptr;
    QLineEdit* m_prices[5] = {};
    QLabel* m_jfLabel = nullptr;
};
