#pragma once
#include <QHash>
#include <QVariant>
#include <QWidget>

#include "editor/lookup/LookupEditor.h"
#include "editor/lookup/NormBrowser.h"
#include "platform/grid/GridModel.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolBar;
class QToolButton;
namespace db {
class Connection;
}
namespace grid {
class GridWidget;
}

// 定额查询: the norm browser band docked in the main window's band "FindDE". It lists the norms of
// one norm system with base and regional prices, help flags and marks, shows a norm's consumption
// and help texts, and calls norms into the sheet of the editor that was active when it loaded.
// It closes when that editor closes.
class frmEditYS_FindDE : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QVariant GetConnection READ connection WRITE setConnection)
    Q_PROPERTY(qint32 GetSystemID READ systemId WRITE setSystemId)
    Q_PROPERTY(QString GetSystemCode READ systemCode WRITE setSystemCode)
    Q_PROPERTY(QString GetCoreCode READ coreCode WRITE setCoreCode)
    Q_PROPERTY(QString GetCoreName READ coreName WRITE setCoreName)
    Q_PROPERTY(QString GetDJCoreCode READ djCoreCode WRITE setDJCoreCode)
    Q_PROPERTY(QString GetBaseCore READ baseCore WRITE setBaseCore)
    Q_PROPERTY(QString GetBaseName READ baseName WRITE setBaseName)
    Q_PROPERTY(QString GetDJBaseCode READ djBaseCode WRITE setDJBaseCode)
public:
    // The editor served is the one active when the band loads, unless one is given.
    explicit frmEditYS_FindDE(lookup::LookupEditor* editor = nullptr, QWidget* parent = nullptr);

    QVariant connection() const { return QVariant::fromValue(static_cast<void*>(m_conn)); }
    void setConnection(const QVariant& v) { m_conn = static_cast<db::Connection*>(v.value<void*>()); }
    qint32 systemId() const { return m_in.systemId; }
    void setSystemId(qint32 v) { m_in.systemId = v; }
    QString systemCode() const { return m_in.systemCode; }
    void setSystemCode(const QString& v) { m_in.systemCode = v; }
    QString coreCode() const { return m_in.coreCode; }
    void setCoreCode(const QString& v) { m_in.coreCode = v; }
    QString coreName() const { return m_in.coreName; }
    void setCoreName(const QString& v) { m_in.coreName = v; }
    QString djCoreCode() const { return m_in.djCoreCode; }
    void setDJCoreCode(const QString& v) { m_in.djCoreCode = v; }
    QString baseCore() const { return m_in.baseCore; }
    void setBaseCore(const QString& v) { m_in.baseCore = v; }
    QString baseName() const { return m_in.baseName; }
    void setBaseName(const QString& v) { m_in.baseName = v; }
    QString djBaseCode() const { return m_in.djBaseCode; }
    void setDJBaseCode(const QString& v) { m_in.djBaseCode = v; }

    // The loading of the band (once, when first shown): the editor served, the tree, the list.
    void load();
    // The tool click of barFind, by key.
    void onTool(const QString& key);
    QAction* tool(const QString& key) const { return m_tools.value(key); }
    QString view() const { return m_view; }

    grid::GridModel& list() { return m_list; }
    grid::GridModel& tree() { return m_tree; }
    grid::GridModel& consumption() { return m_ds; }
    grid::GridModel& information() { return m_info; }
    grid::GridModel& moreConversions() { return m_hm; }
    grid::GridWidget* listView() const { return msgDM; }
    grid::GridWidget* infoView() const { return vsgDEInFo; }
    QFrame* moreConversionsPanel() const { return picFindHM; }
    QLineEdit* findText() const { return m_findText; }
    bool treeShown() const;

public slots:
    void FillDMTomsgDM(const QString& SendName);
    void FillDSTomsgDS(int row);
    void FillGZNR(int row);
    void FillFindHM(int infoRow);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addTool(QToolBar* bar, const QString& key, const QString& caption, const QString& tip);
    void switchView();
    void refillDetail();
    void callNorm(const QString& code);
    void onListClick();
    void onInfoDoubleClick();
    void toggleTree();
    void layOutList();
    void closeWithEditor();
    int twips(int px) const;
    int px(int twips) const;

    lookup::NormBrowserInputs m_in;
    db::Connection* m_conn = nullptr;
    bool m_loaded = false;
    QString m_view = QStringLiteral("DM");
    editor::EditorPointer<lookup::LookupEditor> m_editor;
    lookup::LookupEditor* m_given = nullptr;
    bool m_hasHelp = false;

    grid::GridModel m_list, m_tree, m_ds, m_info, m_hm, m_help;
    QHash<QString, QAction*> m_tools;
    QToolBar* barFind = nullptr;
    QToolBar* toolDM = nullptr;
    QLabel* DM_DECode = nullptr;
    QLabel* DM_DEName = nullptr;
    QLineEdit* m_findText = nullptr;
    QStackedWidget* m_panes = nullptr;
    QWidget* m_listPane = nullptr;
    grid::GridWidget* vsgDMSY = nullptr;
    grid::GridWidget* msgDM = nullptr;
    bool m_layoutQueued = false;  // a layout of the list after its view was resized is on its way
    grid::GridWidget* msgDS = nullptr;
    grid::GridWidget* vsgDEInFo = nullptr;
    QFrame* picFindHM = nullptr;
    grid::GridWidget* vsgFindHM = nullptr;
};
