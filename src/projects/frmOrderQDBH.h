#pragma once
#include <QDialog>
#include <QString>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// "项目工程清单重新编号": renumbers the bill codes of every unit work of one project of the
// bill-mode tree (BillCodeRenumbering). The launcher calls InitForm with the tree, whose current
// row is the project's, and shows the window modally; a run that reached its end, or stopped at
// a unit work with a reported failure, closes the window with Accepted, after which the
// launcher rebuilds the tree and shows the project manager again.
//
// Unit works open in an editor are closed first (the user is asked; closing stores their
// changes) or the run does not start: an editor would otherwise write its old codes back later.
class frmOrderQDBH : public QDialog {
    Q_OBJECT
public:
    // qdbhPath: SysData/QDBH.mdb of the program folder.
    explicit frmOrderQDBH(QString qdbhPath, QWidget* parent = nullptr);
    ~frmOrderQDBH() override;

    void InitForm(const grid::GridModel& tree, const QString& projectName);
    void cmdStart_Click();
    void ChkBC_Click();
    // False (the focus stays in the box) while the interval read from txtCount is above 500 or
    // below 1.
    bool txtCount_Validate();

    // The runs of the two editions; false when refused before anything changed.
    bool OrderQD();
    bool OrderQD13();
    void LockControls();
    void UnlockControls();
    // 0, or -10 when the counter database cannot be opened.
    int OpenQDBH(const QString& path);
    void ShowOrderError(int code);
    void ClearWork();

    // The chosen option (0, 1 or 2).
    int option() const;
    void setOption(int option);
    bool isRunning() const { return m_running; }
    const QString& errorText() const { return m_error; }

    // Controls, for tests.
    QRadioButton* Op(int index) const { return m_op[index]; }
    QLineEdit* txtCount() const { return m_txtCount; }
    QCheckBox* chk13QD() const { return m_chk13QD; }
    QCheckBox* ChkBC() const { return m_chkBC; }
    QPushButton* cmdStart() const { return m_cmdStart; }
    QLabel* LabPro() const { return m_labPro; }
    QLabel* labPjName() const { return m_labPjName; }
    QProgressBar* PB1() const { return m_pb1; }

    // The texts of the window.
    static const QString kStartQuestion;
    static const QString kIntervalQuestion;
    static const QString kDone;
    static const QString kOpenQuestion;  // %1 the names of the open unit works
    static const QString kStillOpen;     // %1 the name of one that stayed open
    static const QString kQuestionTitle;
    static const QString kErrorTitle;

    // Closing: refused while a run goes through its unit works.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool runEdition(bool edition13);
    bool closeOpenUnitWorks(int first, int last);
    void setProgressText(int done);

    QString m_qdbhPath;
    const grid::GridModel* m_tree = nullptr;
    int m_projectRow = 0;
    int m_unitWorks = 0;
    int m_singleWorks = 0;
    bool m_supplementaryContinuous = true;
    bool m_running = false;
    QString m_error;
    std::unique_ptr<db::Connection> m_connection;

    QLabel* m_label1 = nullptr;
    QLabel* m_labPjName = nullptr;
    QGroupBox* m_frame1 = nullptr;
    QRadioButton* m_op[3] = {};
    QLineEdit* m_txtCount = nullptr;
    QCheckBox* m_chk13QD = nullptr;
    QCheckBox* m_chkBC = nullptr;
    QPushButton* m_cmdStart = nullptr;
    QLabel* m_labPro = nullptr;
    QProgressBar* m_pb1 = nullptr;
};
