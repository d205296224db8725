#pragma once
#include <QHash>
#include <QVariant>
#include <QWidget>

#include "editor/lookup/LookupEditor.h"
#include "editor/lookup/NormGuide.h"
#include "platform/grid/GridModel.h"

class QAction;
class QLineEdit;
class QSplitter;
class QToolBar;
namespace db {
class Connection;
}
namespace grid {
class GridWidget;
}

// 定额指引: the chapter tree and the norms of the editor's main norm system, docked on the page
// "barDE" of the main window's left band. A chapter narrows the list, the find box filters it by
// name, a double click puts the norm into the sheet of the editor that was active when the guide
// loaded, and 反查清单 lists the bill items that use the norm.
class frmDeGuide : public QWidget {
    Q_OBJECT
    // The norm system's connection (db::Connection*, as a void*).
    Q_PROPERTY(QVariant GetConnection READ connection WRITE setConnection)
    Q_PROPERTY(qint32 GetSystemID MEMBER m_systemId)
    Q_PROPERTY(QString GetBaseCore MEMBER m_baseCore)
    Q_PROPERTY(QString GetBaseName MEMBER m_baseName)
    Q_PROPERTY(QString GetDJBaseCode MEMBER m_djBaseCode)
    Q_PROPERTY(QString GetDJCoreCode MEMBER m_djCoreCode)
    Q_PROPERTY(QString GetCoreName MEMBER m_coreName)
    Q_PROPERTY(QString GetCoreCode MEMBER m_coreCode)
    Q_PROPERTY(QString GetSystemCode MEMBER m_systemCode)
public:
    explicit frmDeGuide(lookup::LookupEditor* editor = nullptr, QWidget* parent = nullptr);

    QVariant connection() const { return QVariant::fromValue(static_cast<void*>(m_conn)); }
    void setConnection(const QVariant& v) { m_conn = static_cast<db::Connection*>(v.value<void*>()); }

    // The load of the guide (once, when first shown): the tree and every norm of the system.
    void load();
    void onTool(const QString& key);
    QAction* tool(const QString& key) const { return m_tools.value(key); }

    grid::GridModel& tree() { return m_tree; }
    grid::GridModel& list() { return m_list; }
    grid::GridWidget* treeView() const { return vsgDMSY; }
    grid::GridWidget* listView() const { return msgDM; }
    QLineEdit* findBox() const { return miEFind; }
    lookup::NormTreeKind treeKind() const;
    lookup::LookupEditor* servedEditor() const { return m_editor.get(); }

    // A double click on the list: the current norm into the sheet, renumbered.
    void PutDEToEdit();
    // 反查清单: the bill items of the current norm in 反查定额所属清单.
    void FindBillsOfCurrentNorm();

public slots:
    void SetposDE(const QString& code);
    void FillDMTomsgDM(const QString& name);
    void ShowFindCJ(int kind, const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addTool(const QString& key, const QString& caption, const QString& tip = QString());
    void onTreeRowChange(int row);
    void refillFromFindBox();

    db::Connection* m_conn = nullptr;
    qint32 m_systemId = 0;
    QString m_baseCore, m_baseName, m_djBaseCode, m_djCoreCode, m_coreName, m_coreCode, m_systemCode;
    bool m_loaded = false;
    int m_treeRow = -1;
    editor::EditorPointer<lookup::LookupEditor> m_editor;
    grid::GridModel m_tree;
    grid::GridModel m_list;
    QToolBar* barDE = nullptr;
    QLineEdit* miEFind = nullptr;
    QSplitter* picDM = nullptr;
    grid::GridWidget* vsgDMSY = nullptr;
    grid::GridWidget* msgDM = nullptr;
    QHash<QString, QAction*> m_tools;
};
