#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

#include "platform/grid/GridModel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

// 生成日照评标文件: the Rizhao exchange files of the project of the selected tree row, one per unit
// work, a tender (.rzz) or a bid (.rzt). The project manager sets the pricing mode, the selected
// row and the saved copy of its tree, then shows it modally; the run is rizhao::CreatRZData.
class frmPBQDRZ3 : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int GetJJKind READ jjKind WRITE setJJKind)
    Q_PROPERTY(int GetGCRow READ gcRow WRITE setGCRow)
    Q_PROPERTY(QString GetTreeFile READ treeFile WRITE setTreeFile)

public:
    explicit frmPBQDRZ3(QWidget* parent = nullptr);
    ~frmPBQDRZ3() override;

    int jjKind() const { return m_jjKind; }
    void setJJKind(int kind) { m_jjKind = kind; }
    int gcRow() const { return m_gcRow; }
    void setGCRow(int row) { m_gcRow = row; }
    QString treeFile() const { return m_treeFile; }
    // Loads the saved project tree into vsfGcindex; a file that cannot be read is told.
    void setTreeFile(const QString& path);
    grid::GridModel& vsfGcindex() { return m_tree; }
    // The folder that holds the template and 日照接口; start-up's program folder unless set.
    void setProgramFolder(const QString& folder) { m_programFolder = folder; }

    void cmdSure_Click();
    void cmdCopy_Click();
    // The files of the last run that went through.
    const QStringList& files() const { return m_files; }

private:
    QString programFolder() const;

    int m_jjKind = 1;
    int m_gcRow = 0;
    QString m_treeFile;
    QString m_programFolder;
    QStringList m_files;
    grid::GridModel m_tree;

    QLabel* m_lblCaption = nullptr;
    QProgressBar* m_cp = nullptr;
    QLabel* m_lblFilename = nullptr;
    QComboBox* m_cmbKind = nullptr;
    QCheckBox* m_chkMX = nullptr;
    QPushButton* m_cmdSure = nullptr;
    QPushButton* m_cmdCopy = nullptr;
    QPushButton* m_cmdCancel = nullptr;
};
