#pragma once
#include "ebid/bideval/PackageDialogs.h"
#include "legacy/rizhao/RizhaoExport.h"

class QLabel;
class QProgressBar;
class QPushButton;

// 生成日照评标文件 of the earlier Rizhao export: the project, single works or unit work of the
// selected tree row exported into <program folder>/PB/<name>.mdb (legacyrz::CreatRZData), and
// copied elsewhere on request. The opener sets GetJJKind (1 full export, 2 sub-item pages only),
// GetGCRow and the saved copy of the tree, then shows it modally. No command opens it.
class frmPBQDRZ2 : public bideval::PackageDialog {
    Q_OBJECT

public:
    explicit frmPBQDRZ2(QWidget* parent = nullptr);
    ~frmPBQDRZ2() override;

    void cmdSure_Click();
    void cmdCopy_Click();
    QString targetPath() const { return m_targetPath; }

private:
    legacyrz::Range m_range;  // the previous run's, for a row of no level mark
    QString m_targetPath;

    QLabel* m_lblCaption = nullptr;
    QProgressBar* m_cp = nullptr;
    QLabel* m_lblFilename = nullptr;
    QPushButton* m_cmdCopy = nullptr;
    QPushButton* m_cmdSure = nullptr;
    QPushButton* m_cmdCancel = nullptr;
};
