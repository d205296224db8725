#pragma once
#include <QWidget>

#include "editor/lookup/MainMaterialList.h"
#include "platform/grid/GridModel.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
namespace grid {
class GridWidget;
}

// The main-material list with its find bar, as the guide and both dialogs show it: the code box
// locates, the category words filter, names and prices are edited in place and written back.
class MainMaterialPanel : public QWidget {
    Q_OBJECT
public:
    MainMaterialPanel(lookup::ZCListKind kind, QWidget* parent = nullptr);

    // The rows shown, the price caption, and where edits go (no connection: nothing is written).
    void fill(const std::vector<QVariantMap>& rows, const QString& priceCaption, db::Connection* conn,
              const lookup::PriceTarget& target);
    void ShowFindCJ(int kind, const QString& text);

    grid::GridModel& list() { return m_list; }
    grid::GridWidget* view() const { return vsfSysCJ; }

    QGroupBox* frameFind = nullptr;
    QRadioButton* optFind0 = nullptr;
    QRadioButton* optFind1 = nullptr;
    QLineEdit* txtCode = nullptr;
    QComboBox* cmbName = nullptr;

signals:
    // A double click on a data row (the list's current row).
    void rowActivated(int row);
    // A price written to the database (the list's current row).
    void priceWritten(int row, const QString& shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void afterEdit(int row, int col);

    lookup::ZCListKind m_kind;
    grid::GridModel m_list;
    grid::GridWidget* vsfSysCJ = nullptr;
    db::Connection* m_conn = nullptr;
    lookup::PriceTarget m_target;
};
