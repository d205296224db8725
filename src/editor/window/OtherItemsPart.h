#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class frmEdit;
class frmEdit_QTMX;

namespace grid {
struct EditEvent;
}
namespace measures {
struct CarriedDetailLine;
struct DetailEditor;
struct DetailInputs;
}  // namespace measures

// The editor window's other-items tab: the sheet's default list, items fetched from the user
// library, its totals and the total the fee tab reads, and the details window of the unit work
// (one per editor, closed before the editor closes). The sheet work itself is editor/measures.
// Its public slots are procedures the tab tools and other windows call by name.
class OtherItemsPart : public QObject {
    Q_OBJECT

public:
    explicit OtherItemsPart(frmEdit& window);

public slots:
    // The default list of the pricing mode, bill standard and budget kind, unasked.
    void LoadQTDefault();
    // The same, after one question when the list would drop amounts; false when the user kept
    // the sheet. Every command that reloads the list asks this way.
    bool LoadQTDefaultAsked();
    // The user library's item of that number into the current row; false when there is none.
    bool FillUserQT(long number);
    // Amounts, subtotals and total of the sheet; keeps the total the fee tab reads.
    void TotalQTPrice();
    // The other-items total of a tab switch or whole recalculation.
    void totalOtherItems();

public:
    // ---- the details (OtherItemsPart_Details.cpp; see editor/measures/QTDetails.h) ----
    // The tools of the details on the other-items tab ("QTMX"); true when the key was handled.
    bool onOtherItemDetailsTool(int tab, const QString& key);
    // Whether a tool of the details can run now (for enabling).
    bool canRunOtherItemDetailsTool(const QString& key) const;
    // The details' totals into the items of the other-items sheet they feed, their pages saved: the
    // open details window is closed, otherwise the details are loaded and closed without one.
    void TotalQTMXPrice();
    // The details window of this unit work (nullptr when it is not open); opened modeless.
    frmEdit_QTMX* otherItemDetails() const;
    frmEdit_QTMX* openOtherItemDetails();
    // Lines of pages 1 and 3 carried into the details (a bid made from the owner's tender): the
    // pages take them in place of their rows, their totals reach the sheet's items and the pages
    // are saved. False with why when the details do not feed this unit work or fail.
    bool carryDetailLines(const QList<measures::CarriedDetailLine>& provisional,
                          const QList<measures::CarriedDetailLine>& specialist, QString* error);
    // Closes the details window with its closing steps (the editor is closing).
    void closeOtherItemDetails();
    measures::DetailEditor otherItemDetailEditor();
    measures::DetailInputs otherItemDetailInputs() const;

    // The window's steps: entering the tab fills a missing list; the cell-edit hooks; the unit
    // list when the unit column starts to edit.
    void fillMissingOtherItems();
    void setUpOtherItems();
    void onOtherItemsBeforeEdit(grid::EditEvent* event);
    // Whether the details feed the sheet: bill mode under the 2008 and 2013 standards.
    bool detailsFeedTheSheet() const;

private:
    frmEdit& m_window;
    bool m_refusalPending = false;
    QPointer<frmEdit_QTMX> m_otherItemDetails;
};
