#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "platform/grid/GridModel.h"

class QPushButton;
class frmEdit;
namespace grid {
class GridWidget;
}

// 导入清单定额工程量: a takeoff program's quantity file shown with the rows of the other sheet
// hidden, rows deleted by the user, and "导入" putting the shown rows into the unit work of the
// editor window it was opened for (imports::PutQuantities). The window does not block; it keeps
// its editor window for its whole life and closes when that window closes.
class frmGetQDGcl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString GetgclFile READ GetgclFile WRITE setGetgclFile)

public:
    // Serves the editor window active in the main window (none: the window can import nothing).
    explicit frmGetQDGcl(QWidget* parent = nullptr);
    ~frmGetQDGcl() override;

    QString GetgclFile() const { return m_file; }
    // Loads the file and lays it out for the editor's tab shown; a file that cannot be read is
    // named in a message and the grid stays as it was.
    void setGetgclFile(const QString& path);

    // Serves that editor window from now on (the editor's own tool opens the window for itself).
    void setTargetEditor(QWidget* editor);
    QWidget* targetEditor() const;

    grid::GridModel& vsfGcl() { return m_grid; }
    int mEditIndex() const { return m_editIndex; }

public slots:
    void cmdDel_Click();
    void BrowseGclFile();
    void cmdPut_Click();

private:
    bool loadAndLayOut(const QString& path);
    void onEditorGone();

    QString m_file;
    int m_editIndex = 0;
    QPointer<frmEdit> m_editor;
    grid::GridModel m_grid;
    grid::GridWidget* m_view = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdPut = nullptr;
};
