#pragma once
#include <QString>

#include "ebid/bideval/BidEvalBuild.h"
#include "ebid/bideval/PackageDialogs.h"
#include "platform/grid/GridModel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace grid {
class GridWidget;
}

// 生成评标文件: the project of the selected tree row as a bid-evaluation package. The project
// manager sets the pricing mode, the selected row and the saved copy of its tree, then shows it
// modally. The run itself is bideval::MakePackage; the window holds the choices and the
// provisional-material list of a control-price package.
class frmPBQDSD : public bideval::PackageDialog {
    Q_OBJECT

public:
    explicit frmPBQDSD(QWidget* parent = nullptr);
    ~frmPBQDSD() override;

    grid::GridModel& vsfKtj() { return m_ktj; }

    void cmdOpenqdz_Click();
    void cmdSure_Click();
    void cmdCopy_Click();
    QString packagePath() const { return m_packagePath; }

private:
    void fillKtj(const QList<bideval::KtjRow>& rows);

    QString m_packagePath;
    QString m_projectName;
    grid::GridModel m_ktj;
    QList<bideval::KtjRow> m_ktjRows;

    QComboBox* m_cmbKind = nullptr;
    QPushButton* m_cmdOpenqdz = nullptr;
    QLineEdit* m_txtqdzpath = nullptr;
    QCheckBox* m_chkKZJ = nullptr;
    grid::GridWidget* m_vsfKtj = nullptr;
    QPushButton* m_cmdSure = nullptr;
    QPushButton* m_cmdCopy = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QLabel* m_lblCaption = nullptr;
    QLabel* m_lblFilename = nullptr;
    QProgressBar* m_cp = nullptr;
};
