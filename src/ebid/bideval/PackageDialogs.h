#pragma once
#include <QDialog>
#include <QString>

#include <functional>

#include "ebid/bideval/BidEvalBuild.h"
#include "platform/grid/GridModel.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

// What the package dialogs (生成评标文件 of the current and of the earlier writers) share.
namespace bideval {

// What the project manager's launcher hands a package dialog before showing it modally: the
// pricing mode, the selected row and the saved copy of its tree; and where the run finds the
// program folder and the unit works' database password.
class PackageDialog : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int GetJJKind READ jjKind WRITE setJJKind)
    Q_PROPERTY(int GetGCRow READ gcRow WRITE setGCRow)
    Q_PROPERTY(QString GetTreeFile READ treeFile WRITE setTreeFile)

public:
    explicit PackageDialog(QWidget* parent = nullptr) : QDialog(parent) {}

    int jjKind() const { return m_jjKind; }
    void setJJKind(int kind) { m_jjKind = kind; }
    int gcRow() const { return m_gcRow; }
    void setGCRow(int row) { m_gcRow = row; }
    QString treeFile() const { return m_treeFile; }
    // Loads the saved project tree into vsfGcindex; a file that cannot be read is told.
    void setTreeFile(const QString& path);
    grid::GridModel& vsfGcindex() { return m_tree; }

    // Where the output goes and where the template lies; start-up's program folder unless set.
    void setProgramFolder(const QString& folder) { m_programFolder = folder; }
    QString programFolder() const;
    void setDatabasePassword(const QString& password)
    {
        m_password = password;
        m_passwordSet = true;
    }

protected:
    // A run's request over the handed tree, row and mode, the program folder and the password.
    PackageRequest packageRequest() const;

    // The run panel of the earlier dialogs: the frame "pic" holding "数据生成" (lblCaption), the
    // progress bar (cp) and "保存位置：" (lblFilename), and the buttons "复制到..." (cmdCopy, disabled),
    // "生成" (cmdSure) and "关闭" (cmdCancel, which closes the dialog); the caller lays out the buttons.
    struct RunPanel {
        QFrame* pic = nullptr;
        QLabel* caption = nullptr;
        QProgressBar* bar = nullptr;
        QLabel* filename = nullptr;
        QPushButton* copy = nullptr;
        QPushButton* sure = nullptr;
        QPushButton* cancel = nullptr;
    };
    RunPanel makeRunPanel();

private:
    int m_jjKind = 2;
    int m_gcRow = 0;
    QString m_treeFile;
    QString m_programFolder;
    QString m_password;
    bool m_passwordSet = false;
    grid::GridModel m_tree;
};

// The busy part of every package dialog's generation command: while `run` works the caption
// reads "正在生成数据,请稍候！" with the unit work in hand, the progress bar follows the unit works
// (full when there are none, if `fullWhenEmpty`), the pointer is busy and `sure` is disabled.
using ProgressFn = std::function<void(int done, int total, const QString& unitWork)>;
void runBusy(QLabel* caption, QProgressBar* bar, QPushButton* sure, bool fullWhenEmpty,
             const std::function<void(const ProgressFn& progress)>& run);

// The generation command: while `run` works, the caption reads "正在生成数据,请稍候！" with the unit
// work in hand, the progress bar follows the unit works, the pointer is busy and `sure` is
// disabled. Afterwards, on success the caption reads "生成完毕！", `filename` shows the package's
// path and the resources the materials pages lacked are told; on failure the caption reads "数据生成"
// again, the bar is empty and the message is shown. The run's result.
PackageResult generatePackage(QLabel* caption, QProgressBar* bar, QLabel* filename, QPushButton* sure,
                              const std::function<PackageResult(const ProgressFn& progress)>& run);

// 复制到...: asks where with the save dialog "复制到..." (filter 评标文件(*.<suffix>)|*.<suffix>, the
// file's own name proposed, asking before a file is replaced) and copies the file there. True once
// it is copied (or the file itself was chosen); false when the dialog was cancelled or the copy
// failed, which is told ("复制评标文件失败：...") and leaves the chosen file as it was.
bool copyPackage(const QString& packagePath, const QString& suffix = QStringLiteral("qdz"));

}  // namespace bideval
