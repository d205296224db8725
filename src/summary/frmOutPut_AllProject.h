#pragma once
#include <QDialog>
#include <QFont>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/grid/GridModel.h"
#include "summary/SummaryOptions.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace grid {
class GridWidget;
}

namespace summary {
class PreviewBuild;
class SummaryCollection;
}

// The project summary output window (项目汇总输出): one report table of the calling unit work over
// many unit works of its project. The reports page saves the report's title and body grids and
// hands their paths over with Initialize; the first activation finds the project in the project
// index, makes sure the project's summary database is there and current (building it, or
// refreshing the works saved with changes), and shows the project's single works and unit works
// as a check-box tree; the calling unit work is checked and its report shown. The calling editor
// is the one whose window the summary window is shown over.
class frmOutPut_AllProject : public QDialog {
    Q_OBJECT
public:
    explicit frmOutPut_AllProject(QWidget* parent = nullptr);
    ~frmOutPut_AllProject() override;

    // The font dialog: the chosen font, nothing when cancelled. Tests replace it.
    using FontChooser = std::function<std::optional<QFont>(const QFont& initial)>;
    static FontChooser& fontChooser();

    // The smallest height of a preview row (twips).
    static constexpr int kMinRowHeightTwips = 480;

    // State, as the report builders and tests read it.
    const summary::SummaryOptions& options() const { return m_options; }
    bool isActivated() const { return m_activated; }
    bool isPreviewCurrent() const { return m_previewCurrent; }
    bool isBillMode() const { return m_billMode; }
    bool isFreshlyCollected() const { return m_freshlyCollected; }
    int editorIndex() const { return m_editorIndex; }
    QString summaryDbPath() const;
    QString projectName() const { return m_projectName; }
    summary::SummaryCollection* collection() const { return m_collection.get(); }
    // The tree's nodes in index order: node n (from 1) stands for h_ProjectOrg row n.
    QTreeWidgetItem* node(int index) const;
    int nodeCount() const { return int(m_nodes.size()); }
    QTreeWidgetItem* nodeOfKey(const QString& key) const;
    QString nodeKey(const QTreeWidgetItem* node) const;
    QString nodeTag(const QTreeWidgetItem* node) const;
    // The IDs of the checked nodes, ascending.
    std::vector<int> checkedIds() const;
    // The records of the last preview that ran to its end (the workbook output reads them).
    const summary::PreviewBuild* lastPreview() const { return m_preview.get(); }
    QTreeWidget* tree() const { return TVAllPj; }
    QComboBox* selectType() const { return CbSelectType; }
    QPushButton* previewButton() const { return btnPreview; }
    QPushButton* outputButton() const { return btnOut; }
    QPushButton* reloadButton() const { return btnReload; }
    QToolBar* toolBar() const { return ABExp; }
    grid::GridModel& headGrid() { return m_head; }
    grid::GridModel& dataGrid() { return m_data; }
    bool isProgressShown() const;

public slots:
    void Initialize(const QString& reportCode, const QString& reportName, const QString& titlePath,
                    const QString& dataPath, int billSpec, int budgetKind);
    void ShowProgress(int value, int maximum, const QString& caption);
    void HideProgress();
    void CloseSummaryDb();
    // Specialty quick-select: checks the unit works of specialty n (1..6), unchecks every other node.
    void SelectSpecialty(int n);
    void ExpandTree();
    void CollapseTree();
    void ShowOptions();
    // The option dialogs behind the colour box and the font box.
    void chooseBackColor();
    void chooseFont();
    // 重新载入.
    void reload();
    // 预览: the checked unit works' report, built by the builder of the mode and bill spec.
    void BuildPreview();
    // 输出: the preview (built first when not current) as a workbook in Excel/<report>.xlsx.
    void OutputToExcel();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void activate();

private:
    void buildControls();
    bool FillProjectTree();
    bool initSummaryDb();
    void SetupGrids();
    // The preview's head and body narrowed alike to show every column in the window's width;
    // with `widen` the window first grows as far as its screen allows.
    void fitPreviewColumns(bool widen);
    void fitHeadHeight();
    void showDataRowHeights();
    void fitDataRows();
    void paintNode(QTreeWidgetItem* node, const QColor& colour, bool withParent);
    void nodeChanged(QTreeWidgetItem* item, int column);
    void optionToggled();
    void selectTypeChosen(int index);
    void closeLater();

    // Initialize's values.
    QString m_reportCode;
    QString m_reportName;
    QString m_titleFile;
    QString m_dataFile;
    int m_billSpec = 2;
    int m_reportStage = 1;
    summary::SummaryOptions m_options;

    int m_editorIndex = 0;
    bool m_billMode = true;
    bool m_activated = false;
    bool m_activating = false;
    bool m_previewCurrent = false;
    bool m_freshlyCollected = false;
    bool m_running = false;
    bool m_filling = false;
    bool m_waitCursor = false;
    QString m_projectName;
    grid::GridModel m_index;  // vsfGcindex
    grid::GridModel m_head;   // vsfHead
    grid::GridModel m_data;   // vsfData
    std::unique_ptr<summary::SummaryCollection> m_collection;
    std::unique_ptr<summary::PreviewBuild> m_preview;
    grid::GridModel m_built;  // the preview under construction
    std::vector<QTreeWidgetItem*> m_nodes;
    bool m_present[7] = {};

    // Controls, named as the window names them.
    QLabel* Lab1 = nullptr;
    QTreeWidget* TVAllPj = nullptr;
    QToolBar* ABExp = nullptr;
    QComboBox* CbSelectType = nullptr;
    QGroupBox* Fm1 = nullptr;
    QCheckBox* ChkShowXmName = nullptr;
    QCheckBox* ChkShowDxName = nullptr;
    QCheckBox* ChkShowDwName = nullptr;
    QCheckBox* ChkAddBlankRow = nullptr;
    QCheckBox* ChkMergeTitleRow = nullptr;
    QCheckBox* ChkSequenceNum = nullptr;
    QRadioButton* OpCollectCJ[2] = {};
    QRadioButton* OpNameAlign[3] = {};
    QLabel* PicBackColor = nullptr;
    QLineEdit* TxtFont = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* btnOut = nullptr;
    QPushButton* btnReload = nullptr;
    QPushButton* btnClose = nullptr;
    QFrame* picOut = nullptr;
    grid::GridWidget* vsfHead = nullptr;
    grid::GridWidget* vsfData = nullptr;
    QWidget* m_body = nullptr;
    QFrame* PicPro = nullptr;
    QLabel* LabPro = nullptr;
    QProgressBar* PB1 = nullptr;
};
