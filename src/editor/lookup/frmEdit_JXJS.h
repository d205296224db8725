#pragma once
#include <QDialog>

#include "editor/lookup/SideTablesEditor.h"
#include "platform/grid/GridModel.h"

class QPushButton;
namespace grid {
class GridWidget;
}

// 机械台班单价生成...: the prices of the labour and fuel components of machine shifts, kept in the
// unit work's page JXCLB (seeded from BillMain's jxclb the first time), from which "计算(&S)" has
// the editor make the machine shifts' market prices again. The rules are in MachineComponentPage.h.
class frmEdit_JXJS : public QDialog {
    Q_OBJECT
    // The unit work's base-price code ("Z", "Z1" … "Z8"): chooses the reference column. Set
    // before the window shows.
    Q_PROPERTY(QString GetBaseCore READ baseCore WRITE setGetBaseCore)
public:
    explicit frmEdit_JXJS(lookup::SideTablesEditor* editor = nullptr, QWidget* parent = nullptr);

    QString baseCore() const { return m_baseCore; }
    void setGetBaseCore(const QString& code) { m_baseCore = code; }

    grid::GridModel vsfJXModel;
    grid::GridWidget* vsfJX = nullptr;
    QPushButton* cmdSame = nullptr;    // "单价同参考价"
    QPushButton* cmdSure = nullptr;    // "计算(&S)"
    QPushButton* cmdCancel = nullptr;  // "取消(&C)"

public slots:
    // Lays the page out and fills it (the saved page, else a new list from jxclb). Runs once, when
    // the window first shows; callers that never show it call it themselves.
    void Form_Load();
    void cmdSame_Click();
    void cmdSure_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    editor::EditorPointer<lookup::SideTablesEditor> m_editor;
    QString m_baseCore;
    bool m_given = false;  // the editor was handed in, not taken from the active window
    bool m_loaded = false;
};
