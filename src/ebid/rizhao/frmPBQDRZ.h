#pragma once
#include <QString>

#include "ebid/bideval/PackageDialogs.h"
#include "platform/grid/GridModel.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// 生成日照评标文件 (the older layout): the bidder's data typed, the bid-evaluation database of the
// selected row's project written to <program folder>/PB/<name>.mdb (rizhao::CreatPBData), and
// copied elsewhere on request. The project manager shows it modally, in bill mode only.
class frmPBQDRZ : public bideval::PackageDialog {
    Q_OBJECT

public:
    explicit frmPBQDRZ(QWidget* parent = nullptr);
    ~frmPBQDRZ() override;

    void cmdSure_Click();
    void cmdCopy_Click();
    QString outputPath() const { return m_outputPath; }

private:
    QString m_outputPath;

    QLineEdit* m_text[5] = {};  // Text1(1) to Text1(4)
    QLabel* m_lblCaption = nullptr;
    QProgressBar* m_cp = nullptr;
    QLabel* m_lblFilename = nullptr;
    QPushButton* m_cmdSure = nullptr;
    QPushButton* m_cmdCopy = nullptr;
    QPushButton* m_cmdCancel = nullptr;
};
