#pragma once
#include <QObject>
#include <QString>

class frmEdit;

// Rows entered into the editor window's sheet from outside it (importers, guides and dialogs; see
// editor::EntryCore): nothing before the unit work is loaded, and after a row picked in a guide
// the user goes on typing in the sheet. Its public slots are procedures other windows call by name.
class RowEntryPart : public QObject {
    Q_OBJECT

public:
    explicit RowEntryPart(frmEdit& window);

public slots:
    // The norm of a typed code in a norm system at the current row; the cell-edit handler
    // follows. False, with the sheet unchanged, when it could not be entered.
    bool FillDeInfo(const QString& SendCode, qint32 SendSystemID, double& SendNum);
    // The norm of a norm code picked in a guide.
    bool AutoFillDeInfo(const QString& SendCode, qint32 SendSystemID);
    // A bill item of the bill library at the current row.
    int FillOneBill(const QString& SendCode);
    // A main-material or explanation item at a row of the current sheet.
    bool FillOneZC(qint32 SendCode, qint32 SendRow, double SendNumber);

private:
    void focusSheet();

    frmEdit& m_window;
};
