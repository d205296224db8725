#pragma once
#include <QDialog>
#include <QString>

#include "ebid/bideval/BidEvalBuild.h"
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
class frmPBQDSD : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int GetJJKind READ jjKind WRITE setJJKind)
    Q_PROPERTY(int GetGCRow READ gcRow WRITE setGCRow)
    Q_PROPERTY(QString GetTreeFile READ treeFile WRITE setTreeFile)

public:
    explicit frmPBQDSD(QWidget* parent = nullptr);
    ~frmPBQDSD() override;

    int jjKind() const { return m_jjKind; }
    void setJJKind(int kind) { m_jjKind = kind; }
    int gcRow() const { return m_gcRow; }
    void setGCRow(int row) { m_gcRow = row; }
    QString treeFile() const { return m_treeFile; }
    // Loads the saved project tree into vsfGcindex; a file that cannot be read is told.
    void setTreeFile(const QString& path);

    grid::GridModel& vsfGcindex() { return m_tree; }
    grid::GridModel& vsfKtj() { return m_ktj; }
    // Where the package goes (<folder>/PB/) and where ztb.mdb lies; start-up's program folder
    // unless set.
    void setProgramFolder(const QString& folder) { m_programFolder = folder; }
    void setDatabasePassword(const QString& password)
    {
        m_password = password;
        m_passwordSet = true;
    }

    void cmdOpenqdz_Click();
    void cmdSure_Click();
    void cmdCopy_Click();
    QString packagePath() const { return m_packagePath; }

private:
    void fillKtj(const QList<bideval::KtjRow>& rows);

    int m_jjKind = 2;
    int m_gcRow = 0;
    QString m_treeFile;
    QString m_programFolder;
    QString m_password;
    bool m_passwordSet = false;
    QString m_packagePath;
    QString m_projectName;
    grid::GridModel m_tree;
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
