#pragma once
#include <QDialog>
#include <QString>

#include "ebid/jinan/JinanPackage.h"
#include "platform/grid/GridModel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// 济南接口文件: the project of the selected tree row as a Jinan tender, bid or control-price
// package. The project manager sets the selected row and the saved copy of its tree, then shows
// it modally. The run is jinan::CreatJNData; the window holds the kind, the bid password and the
// report of repeated codes, and goes on to 比对 (frmPBQD_JNHD) or 填报信息 (frmPBQD_JNinfo), which
// it opens by class name and which stay disabled until they are registered.
//
// The follow-ups work on the package the last successful run made (its kind and names), whatever
// the kind list shows afterwards; after a failed run they do nothing.
class frmPBQD_JN : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int GetJJKind READ jjKind WRITE setJJKind)
    Q_PROPERTY(int GetGCRow READ gcRow WRITE setGCRow)
    Q_PROPERTY(QString GetTreeFile READ treeFile WRITE setTreeFile)

public:
    explicit frmPBQD_JN(QWidget* parent = nullptr);
    ~frmPBQD_JN() override;

    int jjKind() const { return m_jjKind; }
    void setJJKind(int kind) { m_jjKind = kind; }
    int gcRow() const { return m_gcRow; }
    void setGCRow(int row) { m_gcRow = row; }
    QString treeFile() const { return m_treeFile; }
    // Loads the saved project tree into vsfGcindex; a file that cannot be read is told.
    void setTreeFile(const QString& path);
    grid::GridModel& vsfGcindex() { return m_tree; }
    // Where the templates lie and the packages go (<folder>/济南接口/); start-up's program folder
    // unless set.
    void setProgramFolder(const QString& folder) { m_programFolder = folder; }

    void cmdSure_Click();
    // 填报信息: the fill-in window over the package's single-item database; the package is zipped
    // again when it was saved there. Other windows reach it by name.
    Q_INVOKABLE void cmdTB_Click();
    void ShowCompareWindow();
    void cmdZip_Click();
    void cmdCopy_Click();

    // The package of the last successful run (none before one, or after a failed run).
    struct Generated {
        bool valid = false;
        jinan::ExportKind kind = jinan::ExportKind::Bid;
        QString projectName;
        QString folder;
        QString singleItemPath;
        QString packagePath;
    };
    const Generated& generated() const { return m_generated; }
    bool repeated() const { return m_repeated; }
    QString reportText() const;

private:
    QString programFolder() const;
    void updateFollowUps();
    void filterPassword(QLineEdit* box);

    int m_jjKind = 1;
    int m_gcRow = 0;
    QString m_treeFile;
    QString m_programFolder;
    grid::GridModel m_tree;
    Generated m_generated;
    bool m_repeated = false;

    QComboBox* m_cmbKind = nullptr;
    QLabel* m_lblCaption = nullptr;
    QLabel* m_lblFilename = nullptr;
    QProgressBar* m_cp = nullptr;
    QPushButton* m_cmdCopy = nullptr;
    QPushButton* m_cmdSure = nullptr;
    QPushButton* m_cmdBD = nullptr;
    QPushButton* m_cmdTB = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_cmdZip = nullptr;
    QLineEdit* m_txtLock = nullptr;
    QLineEdit* m_txtLock2 = nullptr;
    QPlainTextEdit* m_rtxt = nullptr;
};
