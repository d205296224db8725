#pragma once
#include <QDialog>
#include <QPointer>

#include "editor/materials/AnalysisRun.h"
#include "editor/materials/MaterialsEditor.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

// 材机分析: the options of the resource analysis of one unit work and the button that runs it,
// with its meter. The run itself is the editor's (MaterialsEditor::RunResourceAnalysis). The dialog takes
// the editor window that is active when it loads; the main menu shows it modally and the user
// starts the run, the tab change and the market-price entry show it and start the run at once.
// Every run closes the dialog, also one that failed.
class frmEditYS_Analyz : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int GetShowKind READ GetShowKind WRITE setGetShowKind)
public:
    // editor: the window to work on; nullptr takes the active editor window.
    explicit frmEditYS_Analyz(materials::MaterialsEditor* editor = nullptr, QWidget* parent = nullptr);

    int GetShowKind() const { return m_showKind; }
    void setGetShowKind(int kind) { m_showKind = kind; }
    materials::MaterialsEditor* editor() const { return m_editor; }
    // The options as the boxes stand, as a run stores them.
    materials::AnalysisOptions options() const;

    QPushButton* cmdSure = nullptr;
    QCheckBox* chkTag = nullptr;      // 仅分析标记项
    QCheckBox* chkJX = nullptr;       // 机械台班二次分析
    QCheckBox* chkSeprate = nullptr;  // 不同定额综合取费
    QCheckBox* ChkPB = nullptr;       // 商砼商浆二次分析
    QCheckBox* chkJSJ = nullptr;      // 不自动计取安装脚手架
    QProgressBar* prg = nullptr;
    QLabel* lblInfo = nullptr;

public slots:
    // 开始分析: the run; true when it completed.
    bool cmdSure_Click();

private:
    void loadOptions();

    editor::EditorPointer<materials::MaterialsEditor> m_editor;
    int m_showKind = materials::ShowMaterials;
    materials::AnalysisDialogState m_state;
};
