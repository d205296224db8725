#pragma once
#include <QHash>
#include <QWidget>

#include "editor/lookup/BillGuide.h"
#include "editor/lookup/LookupEditor.h"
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

// 清单向导: the bill library as an outline docked on the page "barBill" of the main window's left
// band, with the work contents of the chosen bill item and their norms below. A double click puts
// the bill item or a norm into the sheet of the editor that was active when the guide loaded.
class frmBillGuide : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint32 QDType READ qdType WRITE setQdType)
public:
    // The editor served is the one active when the guide is made, unless one is given; the
    // library is read through `conn` (nullptr: the main connection).
    explicit frmBillGuide(lookup::LookupEditor* editor = nullptr, db::Connection* conn = nullptr, QWidget* parent = nullptr);

    qint32 qdType() const { return m_qdType; }
    void setQdType(qint32 v) { m_qdType = v; }

    // The load of the guide (once, when first shown): the outline of the edition.
    void load();
    void onTool(const QString& key);
    QAction* tool(const QString& key) const { return m_tools.value(key); }

    grid::GridModel& outline() { return m_bill; }
    grid::GridModel& workContents() { return m_de; }
    grid::GridWidget* outlineView() const { return vsfBill; }
    grid::GridWidget* workContentsView() const { return vsfBillDE; }
    QLineEdit* findBox() const { return miEFind; }
    const lookup::BillSearchState& searchState() const { return m_search; }
    lookup::LookupEditor* servedEditor() const { return m_editor.get(); }

    // The double clicks: the outline's current bill item, the work contents' current norm.
    void putBillIntoSheet();
    void putNormIntoSheet();

public slots:
    void SetBill(const QString& code);
    void FindRowBill(int kind, const QString& text);
    void FillBilltoVsf();
    void FillToBillDE(qlonglong billId, const QString& caption);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addTool(QToolBar* bar, const QString& key, const QString& caption, const QString& tip = QString());
    db::Connection* connection() const;
    void goToRow(int row, bool expand, bool captionWithCode);
    void showShownRowContents();
    void findNext();

    qint32 m_qdType = 0;
    bool m_loaded = false;
    db::Connection* m_conn = nullptr;
    editor::EditorPointer<lookup::LookupEditor> m_editor;
    lookup::BillSearchState m_search;
    grid::GridModel m_bill;
    grid::GridModel m_de;
    QToolBar* abBillGuide = nullptr;
    QLineEdit* miEFind = nullptr;
    QSplitter* picBill = nullptr;
    grid::GridWidget* vsfBill = nullptr;
    grid::GridWidget* vsfBillDE = nullptr;
    QHash<QString, QAction*> m_tools;
};
