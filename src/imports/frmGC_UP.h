#pragma once
#include <QDialog>
#include <QString>

#include "imports/EditionCopy.h"
#include "platform/grid/GridModel.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
namespace grid {
class GridWidget;
}

// 工程文件转换工具: the projects and unit works ticked in the source side's project index are
// copied into the other edition's default project folder (this program's and the older pricing
// edition's), under the other edition's extensions (imports::editioncopy). Modal; it stays open
// after a run, which reports what it wrote.
class frmGC_UP : public QDialog {
    Q_OBJECT

public:
    explicit frmGC_UP(QWidget* parent = nullptr);
    ~frmGC_UP() override;

    QRadioButton* optOld = nullptr;
    QRadioButton* optNew = nullptr;
    QRadioButton* optDE = nullptr;
    QRadioButton* optQD = nullptr;
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lb = nullptr;
    QPlainTextEdit* RichTextBox1 = nullptr;

    grid::GridModel& vsfGC() { return m_list; }
    grid::GridWidget* vsfGCView() const { return m_view; }
    QString msOldPath() const { return m_oldPath; }
    QString msNewPath() const { return m_newPath; }
    imports::editioncopy::Sides sides() const;

public slots:
    void RefreshGCList();
    void CheckGCRow(int row);
    void ChangeGCFiles();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    imports::editioncopy::Direction direction() const;
    imports::editioncopy::FileType fileType() const;

    QString m_oldPath;
    QString m_newPath;
    grid::GridModel m_list;
    grid::GridWidget* m_view = nullptr;
    int m_lastPressRow = -1;  // the last press on the list, to tell the second half of a double click
    ulong m_lastPressTime = 0;
};
