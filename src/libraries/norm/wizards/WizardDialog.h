#pragma once
#include <QDialog>
#include <QList>
#include <QVariant>
#include <exception>
#include <functional>

#include "libraries/norm/wizards/WizardConsumption.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
namespace db {
class Connection;
}
namespace grid {
class GridModel;
class GridWidget;
}

// What the norm wizards' windows share: a fixed-size modal dialog with a white help banner, the
// pages, a line and the buttons <上一步, 下一步> and 取消; it loads on its first showing (closing at
// once when that fails), sees every key first (Esc anywhere closes it writing nothing, Enter goes
// to the page's control), and selects a box's whole text when it gets the focus where asked.
namespace normwiz {

class WizardDSKeys;

// The db::Connection a norm library window hands over as a void* in a QVariant.
db::Connection* ConnectionOf(const QVariant& value);
// A button that Enter in a box does not press.
QPushButton* WizardButton(const QString& caption, const char* name, QWidget* parent);
// A read-only list that selects whole rows.
grid::GridWidget* WizardList(grid::GridModel* model, const char* name, QWidget* parent);

class WizardDialog : public QDialog {
    Q_OBJECT
    // The connections to BillMain.mdb and to the norm system's database, db::Connection pointers
    // carried as void*, as the norm library window hands them over.
    Q_PROPERTY(QVariant GetConnection READ getConnection WRITE setGetConnection)
    Q_PROPERTY(QVariant GetDEConnection READ getDEConnection WRITE setGetDEConnection)
    // The region shown and stored, its price tables' suffix, and "Add", "Modify" or nothing.
    Q_PROPERTY(QString GetCoreCode READ getCoreCode WRITE setGetCoreCode)
    Q_PROPERTY(QString GetDJCode READ getDJCode WRITE setGetDJCode)
    Q_PROPERTY(QString GetFormKind READ getFormKind WRITE setGetFormKind)
public:
    ~WizardDialog() override;

    QVariant getConnection() const { return m_billMain; }
    void setGetConnection(const QVariant& v) { m_billMain = v; }
    QVariant getDEConnection() const { return m_norm; }
    void setGetDEConnection(const QVariant& v) { m_norm = v; }
    QString getCoreCode() const { return m_coreCode; }
    void setGetCoreCode(const QString& v) { m_coreCode = v; }
    QString getDJCode() const { return m_djCode; }
    void setGetDJCode(const QString& v) { m_djCode = v; }
    QString getFormKind() const { return m_formKind; }
    void setGetFormKind(const QString& v) { m_formKind = v; }

protected:
    WizardDialog(const QString& objectName, const QString& title, QWidget* parent);

    // The frame around the pages, made once they are: the pages as wide as the consumption grid's
    // shown columns need on this screen's font, never narrower than the layout was made for.
    void buildFrame(QStackedWidget* pages, const grid::GridWidget* lines, const char* helpName, const char* previousName,
                    const QString& nextCaption);
    int px(int twips) const;
    // Page 0: the options to add (preselected, m_optAdd) or to modify (m_optModify).
    QWidget* choicePage(const char* name, const QString& add, const QString& modify);
    // The keys of the consumption grid `lines`, shown on page `page` of `pages`; `context` gives
    // what a typed code needs.
    void takeConsumptionKeys(grid::GridWidget* lines, QStackedWidget* pages, int page, std::function<DSContext()> context);

    // The wizard's core made anew on its inputs with the connections handed over and opened:
    // false, after the message, when a connection is not open or the core cannot open.
    template <class Core, class Inputs>
    bool openCore(Core& core, Inputs& in)
    {
        in.billMain = ConnectionOf(m_billMain);
        in.norm = ConnectionOf(m_norm);
        in.coreCode = m_coreCode;
        in.djCode = m_djCode;
        in.formKind = m_formKind;
        if (!connectionsOpen(in.billMain, in.norm))
            return false;
        // The grids the views show are the core's own; a new core takes them over in place.
        m_filling = true;
        try {
            core = Core(in);
            core.open();
        } catch (const std::exception& e) {
            m_filling = false;
            refused(e);
            return false;
        }
        m_filling = false;
        return true;
    }

    // Done by the first showing; false (after its message) closes the dialog.
    virtual bool load() = 0;
    // Enter in a control of the page: true when the wizard took it.
    virtual bool enterKey(QObject* watched) = 0;

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

    bool m_loaded = false;
    bool m_filling = false;  // the controls are being filled: their signals change nothing
    QVariant m_billMain;
    QVariant m_norm;
    QString m_coreCode;
    QString m_djCode;
    QString m_formKind;
    QLabel* m_help = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_cancel = nullptr;
    QRadioButton* m_optAdd = nullptr;
    QRadioButton* m_optModify = nullptr;
    WizardDSKeys* m_keys = nullptr;
    // The boxes that select their whole text when they get the focus.
    QList<QLineEdit*> m_selectAll;

private:
    static bool connectionsOpen(db::Connection* billMain, db::Connection* norm);
    static void refused(const std::exception& e);
};

}  // namespace normwiz
