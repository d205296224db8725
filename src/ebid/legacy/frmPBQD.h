#pragma once
#include <QDialog>
#include <QString>

#include "ebid/legacy/LegacyPackage.h"
#include "platform/grid/GridModel.h"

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
class frmPBQD : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int GetJJKind READ jjKind WRITE setJJKind)
    Q_PROPERTY(int GetGCRow READ gcRow WRITE setGCRow)
    Q_PROPERTY(QString GetTreeFile READ treeFile WRITE setTreeFile)

public:
    explicit frmPBQD(QWidget* parent = nullptr);
    ~frmPBQD() override;

    int jjKind() const { return m_jjKind; }
    void setJJKind(int kind) { m_jjKind = kind; }
    int gcRow() const { return m_gcRow; }
    void setGCRow(int row) { m_gcRow = row; }
    QString treeFile() const { return m_treeFile; }
    // Loads the saved project tree into vsfGcindex; a file that cannot be read is told.
    void setTreeFile(const QString& path);
    grid::GridModel& vsfGcindex() { return m_tree; }

    // Where the package goes (<folder>/PB/) and where the template lies; start-up's program
    // folder unless set.
    void setProgramFolder(const QString& folder) { m_programFolder = folder; }
    void setDatabasePassword(const QString& password)
    {
        m_password = password;
        m_passwordSet = true;
    }

    const legacybid::Variant& variant() const { return *m_variant; }
    void cmdSure_Click();
    void cmdCopy_Click();
    QString packagePath() const { return m_packagePath; }

protected:
    frmPBQD(const legacybid::Variant& variant, QWidget* parent);

private:
    const legacybid::Variant* m_variant;
    int m_jjKind = 2;
    int m_gcRow = 0;
    QString m_treeFile;
    QString m_programFolder;
    QString m_password;
    bool m_passwordSet = false;
    QString m_packagePath;
    grid::GridModel m_tree;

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
