#pragma once
#include <QDialog>
#include <QString>

#include "platform/grid/GridModel.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// 生成日照评标文件 (the older layout): the bidder's data typed, the bid-evaluation database of the
// selected row's project written to <program folder>/PB/<name>.mdb (rizhao::CreatPBData), and
// copied elsewhere on request. The project manager shows it modally, in bill mode only.
class frmPBQDRZ : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int GetJJKind READ jjKind WRITE setJJKind)
    Q_PROPERTY(int GetGCRow READ gcRow WRITE setGCRow)
    Q_PROPERTY(QString GetTreeFile READ treeFile WRITE setTreeFile)

public:
    explicit frmPBQDRZ(QWidget* parent = nullptr);
    ~frmPBQDRZ() override;

    int jjKind() const { return m_jjKind; }
    void setJJKind(int kind) { m_jjKind = kind; }
    int gcRow() const { return m_gcRow; }
    void setGCRow(int row) { m_gcRow = row; }
    QString treeFile() const { return m_treeFile; }
    // Loads the saved project tree into vsfGcindex; a file that cannot be read is told.
    void setTreeFile(const QString& path);
    grid::GridModel& vsfGcindex() { return m_tree; }
    // The folder that holds PBDWrz.mdb and PB; start-up's program folder unless set.
    void setProgramFolder(const QString& folder) { m_programFolder = folder; }

    void cmdSure_Click();
    void cmdCopy_Click();
    QString outputPath() const { return m_outputPath; }

private:
    int m_jjKind = 2;
    int m_gcRow = 0;
    QString m_treeFile;
    QString m_programFolder;
    QString m_outputPath;
    grid::GridModel m_tree;

    QLineEdit* m_text[5] = {};  // Text1(1) to Text1(4)
    QLabel* m_lblCaption = nullptr;
    QProgressBar* m_cp = nullptr;
    QLabel* m_lblFilename = nullptr;
    QPushButton* m_cmdSure = nullptr;
    QPushButton* m_cmdCopy = nullptr;
    QPushButton* m_cmdCancel = nullptr;
};
