#pragma once
#include <QString>
#include <QStringList>

#include "ebid/bideval/PackageDialogs.h"
#include "platform/grid/GridModel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

// 生成日照评标文件: the Rizhao exchange files of the project of the selected tree row, one per unit
// work, a tender (.rzz) or a bid (.rzt). The project manager sets the pricing mode, the selected
// row and the saved copy of its tree, then shows it modally; the run is rizhao::CreatRZData.
class frmPBQDRZ3 : public bideval::PackageDialog {
    Q_OBJECT

public:
    explicit frmPBQDRZ3(QWidget* parent = nullptr);
    ~frmPBQDRZ3() override;

    void cmdSure_Click();
    void cmdCopy_Click();
    // The files of the last run that went through.
    const QStringList& files() const { return m_files; }

private:
    QStringList m_files;

    QLabel* m_lblCaption = nullptr;
    QProgressBar* m_cp = nullptr;
    QLabel* m_lblFilename = nullptr;
    QComboBox* m_cmbKind = nullptr;
    QCheckBox* m_chkMX = nullptr;
    QPushButton* m_cmdSure = nullptr;
    QPushButton* m_cmdCopy = nullptr;
    QPushButton* m_cmdCancel = nullptr;
};
