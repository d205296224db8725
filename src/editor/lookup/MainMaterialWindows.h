#pragma once
#include <QDialog>
#include <QVariant>
#include <QWidget>

#include "editor/lookup/LookupEditor.h"
#include "platform/grid/GridModel.h"

class MainMaterialPanel;
class QLineEdit;
class QPushButton;
namespace db {
class Connection;
}
namespace grid {
class GridWidget;
}

// 主材 guide docked on the page "barZC" of the main window's left band: the main materials with
// their Z8 prices; a double click puts one into the current row of the editor's sub-item sheet.
class frmZCGuide : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString GetCoreCode MEMBER m_coreCode)
    Q_PROPERTY(QString GetCoreName MEMBER m_coreName)
    Q_PROPERTY(QString GetDJCode MEMBER m_djCode)
    Q_PROPERTY(QString GetCurrentCJCode MEMBER m_currentCode)
    // The norm system's connection (db::Connection*, as a void*).
    Q_PROPERTY(QVariant GetConnection READ connection WRITE setConnection)
    // The guide's price caption (the generation shown); set by the main window.
    Q_PROPERTY(QString GetPriceCaption MEMBER m_priceCaption)
public:
    explicit frmZCGuide(lookup::LookupEditor* editor = nullptr, QWidget* parent = nullptr);

    QVariant connection() const;
    void setConnection(const QVariant& value);
    // Fills the list from the connection (the load of the pane); without one the list stays empty.
    void load();
    MainMaterialPanel* panel() const { return m_panel; }

public slots:
    void ShowFindCJ(int kind, const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void putIntoSheet(int row);
    void putPriceToInfo(int row, const QString& price);

    QString m_coreCode, m_coreName, m_djCode, m_currentCode, m_priceCaption;
    db::Connection* m_conn = nullptr;
    bool m_loaded = false;
    MainMaterialPanel* m_panel = nullptr;
    editor::EditorPointer<lookup::LookupEditor> m_editor;
};

// 主材查询: the main materials with the unit work's regional prices beside the editor; a double
// click puts one into the current row of the sub-item sheet.
class frmEdit_ZCFind : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString GetCoreName MEMBER m_coreName)
    Q_PROPERTY(QString GetCoreCode MEMBER m_coreCode)
    Q_PROPERTY(QString GetDJCode MEMBER m_djCode)
    Q_PROPERTY(qint32 GetSystemXH MEMBER m_systemXH)
    Q_PROPERTY(QString GetCurrentCJCode MEMBER m_currentCode)
    Q_PROPERTY(QVariant GetFillRecord READ fillRecord WRITE setFillRecord)
public:
    explicit frmEdit_ZCFind(lookup::LookupEditor* editor = nullptr, QWidget* parent = nullptr);

    QVariant fillRecord() const { return m_rows; }
    void setFillRecord(const QVariant& rows);
    MainMaterialPanel* panel() const { return m_panel; }
    // The editor whose sheet a double click fills (nullptr once it closed).
    lookup::LookupEditor* servedEditor() const { return m_editor.get(); }

public slots:
    void ShowFindCJ(int kind, const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refill();

    QString m_coreName, m_coreCode, m_djCode, m_currentCode;
    qint32 m_systemXH = 0;
    QVariant m_rows;
    MainMaterialPanel* m_panel = nullptr;
    editor::EditorPointer<lookup::LookupEditor> m_editor;
};

// 定额关联主材: the main materials linked to one norm (its D_DS rows of type 4), edited and
// written back on "确定".
class frmEdit_DEZC : public QDialog {
    Q_OBJECT
    Q_PROPERTY(qint32 GetSystemXH MEMBER m_systemXH)
    Q_PROPERTY(QString GetCoreName MEMBER m_coreName)
    Q_PROPERTY(QString GetCoreCode MEMBER m_coreCode)
    Q_PROPERTY(QString GetDJCode MEMBER m_djCode)
    Q_PROPERTY(QString GetCurrentCJCode MEMBER m_currentCode)
    Q_PROPERTY(QString GetDECode MEMBER m_deCode)
    Q_PROPERTY(QString GetDEName MEMBER m_deName)
    Q_PROPERTY(qlonglong GetDEID MEMBER m_deId)
    Q_PROPERTY(QVariant GetFillRecord READ fillRecord WRITE setFillRecord)
public:
    explicit frmEdit_DEZC(QWidget* parent = nullptr);

    QVariant fillRecord() const { return m_rows; }
    void setFillRecord(const QVariant& rows);
    MainMaterialPanel* panel() const { return m_panel; }
    grid::GridModel& links() { return m_ds; }
    // Loads the norm's links and the list (the load of the dialog); shown does it too.
    void load();

    QLineEdit* txtDECode = nullptr;
    QLineEdit* txtDEName = nullptr;
    grid::GridWidget* vsfDS = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdSave = nullptr;

public slots:
    void ShowFindCJ(int kind, const QString& text);
    void AddZC();
    void RemoveZC();
    void SaveDEZC();

protected:
    void showEvent(QShowEvent* event) override;

private:
    db::Connection* connection() const;

    qint32 m_systemXH = 0;
    QString m_coreName, m_coreCode, m_djCode, m_currentCode, m_deCode, m_deName;
    qlonglong m_deId = 0;
    QVariant m_rows;
    bool m_loaded = false;
    grid::GridModel m_ds;
    MainMaterialPanel* m_panel = nullptr;
};
