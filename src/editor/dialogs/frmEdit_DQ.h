#pragma once
#include <QDialog>

#include "editor/dialogs/AuxDialogsEditor.h"
#include "platform/grid/GridModel.h"

class QCheckBox;
class QPushButton;
class QTextEdit;
namespace db {
class Connection;
}
namespace grid {
class GridWidget;
}

// 地区选择: chooses the price region of the unit work of the active editor window, and keeps two
// settings of the main database at once: the common regions and, for the regions of S_DQ, the
// base-price generation that is their fee basis. Confirming hands the region to the editor
// (RegionChoice.h). GetKind 2: from the information grid, 3: from the sub-item bar.
class frmEdit_DQ : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString GetCoreCode READ coreCode WRITE setGetCoreCode)
    Q_PROPERTY(int GetKind READ kind WRITE setGetKind)
public:
    // The editor and the main database are those of the active window and of start-up; tests
    // hand their own.
    explicit frmEdit_DQ(editor::AuxDialogsEditor* editor = nullptr, db::Connection* mainConn = nullptr,
                        QWidget* parent = nullptr);

    QString coreCode() const { return m_coreCode; }
    void setGetCoreCode(const QString& code);
    int kind() const { return m_kind; }
    void setGetKind(int kind) { m_kind = kind; }
    QString regionTable() const { return m_table; }
    // Whether the regions' help texts are shown (S_DQ in use and the help file there).
    bool showsHelp() const;

    grid::GridModel vsfDQModel;
    grid::GridModel vsgDQInfo;
    grid::GridWidget* vsfDQ = nullptr;
    QCheckBox* chkJF = nullptr;  // 计费设置
    QCheckBox* chkDQ = nullptr;  // 地区设置
    QPushButton* cmdCYDQ = nullptr;
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTextEdit* txtDQInfo = nullptr;

public slots:
    void cmdSure_Click();
    void cmdCYDQ_Click();
    void chkDQ_Click();
    void chkJF_Click();
    void ShowDQInfoText();

private:
    void FillDQGrid();
    void onBeforeEdit(int row, int col);
    void onAfterEdit(int row, int col);

    editor::EditorPointer<editor::AuxDialogsEditor> m_editor;
    db::Connection* m_conn = nullptr;
    QString m_table;
    QString m_coreCode;
    int m_kind = 0;
    bool m_helpLoaded = false;
    QString m_storedValue;  // the cell's value before the edit under way
};
