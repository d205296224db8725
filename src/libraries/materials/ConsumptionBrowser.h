#pragma once
#include <QDialog>
#include <QString>
#include <exception>
#include <memory>
#include <vector>

#include "libraries/materials/MaterialViews.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"

#include "platform/ui/CommandBars.h"

class QMainWindow;
class QSplitter;
class QStackedWidget;
class frmmanagerCJ_DJCoreCode;
namespace grid {
class GridWidget;
}

// The warning box of a failing statement of the browsers.
void showFailure(const std::exception& e);

// What the two read-only browsers of the consumption-norm library share: their own connection
// to BillMain.mdb, the bar barCJ with the find box, the list, the region picker in band bandDJ,
// the side-by-side region view and its four properties, and the find dialog. Each browser adds
// its list's views and its own tools.
class ConsumptionBrowser : public QDialog, public matlib::RegionPickProperties {
    Q_OBJECT
    Q_PROPERTY(int GetDJCount READ djCount WRITE setGetDJCount)
    Q_PROPERTY(QString GetDJCoreDJCodeStr READ djCodes WRITE setGetDJCoreDJCodeStr)
    Q_PROPERTY(QString GetDJCoreNameStr READ djNames WRITE setGetDJCoreNameStr)
    Q_PROPERTY(QString GetDJCoreCodeStr READ djCoreCodes WRITE setGetDJCoreCodeStr)
public:
    struct Inputs {
        QString dataFolder;  // SysData
        QString password;
    };
    ~ConsumptionBrowser() override;

    // Opens the connection and loads the list. False, after the reason was shown, when it could
    // not: the window is then never shown.
    bool load();
    bool isLoaded() const { return m_loaded; }
    int exec() override;

    grid::GridModel& list() { return m_list; }
    grid::GridModel& regionView() { return m_dj; }
    grid::GridWidget* listView() const { return m_listView; }
    ui::CommandBars& barCJ() const { return *m_bar; }
    frmmanagerCJ_DJCoreCode* picker() const { return m_picker; }
    db::Connection& connection() { return m_conn; }
    int chosenColumn() const { return m_chosen; }
    bool regionViewShown() const;


    // The find dialog over the list: code 1, name 2, price 4, the current column preselected.
    void ShowFind();
    // The find box's quick locate in the chosen column: Enter a part of the text, any other key
    // the beginning. -1 when nothing was found (or the box is empty).
    int QuickLocate(bool enter);
    // The region picker shown beside the region view, filled with the regions priced in this
    // library, or the list shown again.
    void ToggleRegionView();

public slots:
    virtual void barCJ_ToolClick(const QString& key);

protected:
    ConsumptionBrowser(Inputs inputs, const QString& className, QWidget* parent);
    // The bar: band mnuMain with the browser's tools, the picker's band bandDJ and the browser's
    // other bands.
    void buildBars(const QList<ui::ToolDef>& mainTools, const QList<ui::BandDef>& otherBands);
    virtual bool loadList() = 0;
    virtual void LoadDJView() = 0;
    void regionCodesSet() override;
    virtual void listCellChanged(int row, int col) = 0;
    // Each reports a failing statement in a warning box and leaves the window usable.
    template <class Action>
    bool guarded(Action&& action);

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    int listTwips() const;

    Inputs m_in;
    QString m_className;
    db::Connection m_conn;
    grid::GridModel m_list;
    grid::GridModel m_dj;
    QMainWindow* m_frame = nullptr;
    ui::CommandBars* m_bar = nullptr;
    QStackedWidget* m_client = nullptr;
    QWidget* picCJ = nullptr;
    grid::GridWidget* m_listView = nullptr;
    grid::GridWidget* vsgDJ = nullptr;
    frmmanagerCJ_DJCoreCode* m_picker = nullptr;
    int m_chosen = 1;
    int m_shownRow = -1;
    bool m_loaded = false;
    bool m_filling = false;
};

template <class Action>
bool ConsumptionBrowser::guarded(Action&& action)
{
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        showFailure(e);
        return false;
    }
}
