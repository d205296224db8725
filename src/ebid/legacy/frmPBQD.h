#pragma once
#include <QString>

#include "ebid/bideval/PackageDialogs.h"
#include "ebid/legacy/LegacyPackage.h"

class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

// 生成评标文件 of the earlier writers: the project of the selected tree row as a package of layout
// "0008". The project manager's launcher sets the pricing mode, the selected row and the saved
// copy of its tree, then shows it modally. frmPBQD writes the PBDW.mdb variant with the kinds
// 招标格式 and 投标/标底格式; frmPBQDLW the ztb.mdb variant with the five kinds of the current package.
// The run itself is legacybid::CreatPBData.
class frmPBQD : public bideval::PackageDialog {
    Q_OBJECT

public:
    explicit frmPBQD(QWidget* parent = nullptr);
    ~frmPBQD() override;

    const legacybid::Variant& variant() const { return *m_variant; }
    void cmdSure_Click();
    void cmdCopy_Click();
    QString packagePath() const { return m_packagePath; }

protected:
    frmPBQD(const legacybid::Variant& variant, QWidget* parent);

private:
    const legacybid::Variant* m_variant;
    QString m_packagePath;

    QFrame* m_pic = nullptr;
    QLabel* m_lblCaption = nullptr;
    QProgressBar* m_cp = nullptr;
    QLabel* m_lblFilename = nullptr;
    QComboBox* m_cmbKind = nullptr;
    QPushButton* m_cmdCopy = nullptr;
    QPushButton* m_cmdSure = nullptr;
    QPushButton* m_cmdCancel = nullptr;
};

// The ztb.mdb variant (莱芜): five kinds, the chosen one written into the package header, and the
// quotas' resources from each unit work's resource analysis.
class frmPBQDLW : public frmPBQD {
    Q_OBJECT

public:
    explicit frmPBQDLW(QWidget* parent = nullptr);
};
