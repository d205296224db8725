#pragma once
#include <QDialog>

#include "editor/dialogs/BulkItemsEditor.h"
#include "platform/grid/GridModel.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace db {
class Connection;
}
namespace grid {
class GridWidget;
}

// 竹胶板关联定额: offered after a formwork norm's quantity; lists the norms linked to it for the
// chosen region and puts the chosen one in below the formwork row. Inputs, set before it is
// shown: GetDENumber (the formwork quantity as typed), GetDMID (the formwork norm), GetTabindex
// (the sheet grid), GetCoreName (the unit work's region) and GetSysXH (the position of the norm
// system the links were found in; 0 takes the first).
class frmEdit_CSGL : public QDialog {
    Q_OBJECT
    Q_PROPERTY(double GetDENumber MEMBER GetDENumber)
    Q_PROPERTY(qlonglong GetDMID MEMBER GetDMID)
    Q_PROPERTY(int GetTabindex MEMBER GetTabindex)
    Q_PROPERTY(QString GetCoreName MEMBER GetCoreName)
    Q_PROPERTY(int GetSysXH MEMBER GetSysXH)
public:
    explicit frmEdit_CSGL(editor::BulkItemsEditor* editor = nullptr, QWidget* parent = nullptr);

    double GetDENumber = 0;
    qlonglong GetDMID = 0;
    int GetTabindex = 0;
    QString GetCoreName;
    int GetSysXH = 0;

    grid::GridModel regions;
    grid::GridModel links;
    grid::GridWidget* vsfTree = nullptr;
    grid::GridWidget* vsfB = nullptr;
    QLineEdit* txtSelect = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Lays the grids out and fills the list for the unit work's region (done when first shown).
    void load();
    void FillLinkedNorms(const QString& regionName);

public slots:
    void cmdSure_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    db::Connection* linksConnection() const;

    editor::EditorPointer<editor::BulkItemsEditor> m_editor;
    bool m_loaded = false;
    int m_regionRow = 0;
};
