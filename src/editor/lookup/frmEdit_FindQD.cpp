/*
 * Finds the bills that a typed norm code belongs to and inserts the chosen one into the editor. A
 * search fills m_qd, and an insert reads its current row, so the grid model is the only link
 * between the two steps. The window is not modal: the editor can change or close while it is open,
 * so each step asks for it again and tests it.
 */
#include "editor/lookup/frmEdit_FindQD.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/UnitWorkPages.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"

frmEdit_FindQD::frmEdit_FindQD(lookup::LookupEditor* editor, db::Connection* conn, QWidget* parent)
    : QDialog(parent), m_conn(conn), m_editor(editor ? editor : lookup::ActiveLookupEditor())
{
    setObjectName(QStringLiteral("frmEdit_FindQD"));
    setWindowTitle(QStringLiteral("反查定额所属清单"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // Closing deletes the window, so it has to be created with new and must not be used after it
    // closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto* label = new QLabel(QStringLiteral("定额编号"), this);
    txtDECode = new QLineEdit(this);
    txtDECode->setObjectName(QStringLiteral("txtDECode"));
    cmdFind = new QPushButton(QStringLiteral("反查清单"), this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    // Enter in the code field already searches through returnPressed; an auto-default button would
    // be pressed by the same key as well.
    cmdFind->setAutoDefault(false);
    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(txtDECode, 1);
    top->addWidget(cmdFind);

    lookup::LayOutBillsOfNorm(m_qd);
    vsfQD = new grid::GridWidget(&m_qd, this);
    vsfQD->setObjectName(QStringLiteral("vsfQD"));
    // With editing off, a double click on a row is free to insert the bill.
    vsfQD->setEditTriggers(QAbstractItemView::NoEditTriggers);

    cmdPut = new QPushButton(QStringLiteral("导入(&P)"), this);
    cmdPut->setObjectName(QStringLiteral("cmdPut"));
    cmdPut->setAutoDefault(false);
    cmdClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdPut);
    bottom->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(vsfQD, 1);
    layout->addLayout(bottom);
    resize(600, 360);

    connect(cmdFind, &QPushButton::clicked, this, &frmEdit_FindQD::cmdFind_Click);
    connect(txtDECode, &QLineEdit::returnPressed, this, &frmEdit_FindQD::cmdFind_Click);
    connect(cmdPut, &QPushButton::clicked, this, &frmEdit_FindQD::cmdPut_Click);
    connect(vsfQD, &QAbstractItemView::doubleClicked, this, &frmEdit_FindQD::cmdPut_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

// A connection given to the constructor comes first; otherwise the main connection is looked up at
// each call.
db::Connection* frmEdit_FindQD::connection() const
{
    return m_conn ? m_conn : &editor::mainConnection();
}

void frmEdit_FindQD::cmdFind_Click()
{
    const QString typed = txtDECode->text();
    if (typed.isEmpty()) {
        ui::Warning(lookup::kEnterNormCode);
        return;
    }
    // The bills of the edition the editor served fills, so that an insert finds its bill item.
    lookup::LookupEditor* editor = m_editor.get();
    // Without a loaded editor the search still runs, with 0 as the edition.
    const long spec = editor && editor->isLoaded() ? editor->pages().billSpec() : 0;
    try {
        lookup::FillBillsOfNorm(m_qd, lookup::FindBillsOfNorm(*connection(), spec, typed));
    } catch (const std::exception&) {
        // Leaves just the heading row, so bills from an earlier search cannot be inserted under
        // the new code.
        m_qd.setRows(1);
        ui::Warning(lookup::kLookupFailed);
    }
}

void frmEdit_FindQD::cmdPut_Click()
{
    const QString code = lookup::BillCodeToInsert(m_qd, m_qd.row());
    lookup::LookupEditor* editor = m_editor.get();
    // Nothing happens, and no message appears, without a bill code on the current row, without a
    // loaded editor, or while its pages are in norm mode.
    if (code.isEmpty() || !editor || !editor->isLoaded() || editor->pages().isNormMode())
        return;
    try {
        editor->FillOneBill(code);
        // Runs only after the bill has been filled in; an exception from the line above skips it.
        editor->RefreshXH();
    } catch (const std::exception&) {
        // the editor tells its own failures
    }
}

void frmEdit_FindQD::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape takes the same way out as the close button; other keys keep their QDialog
        // handling.
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
