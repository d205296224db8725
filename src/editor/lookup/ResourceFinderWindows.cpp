/*
 * Puts two windows on grid models that the functions of lookup fill, search and edit: a modeless
 * dialog that moves rows from a resource list to a picked list and hands over their codes, and a
 * panel that locates a material by one column and opens a small grid over its list. Rows come in
 * through setFillRecord, which rebuilds the models in place, so the widgets keep the pointers
 * given at construction. Model row 0 holds the captions, so a found row counts only above 0. The
 * dialog's current code has to be set before its rows, as filling locates that code at once.
 */
#include "editor/lookup/ResourceFinderWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "editor/lookup/MainMaterialList.h"
#include "editor/lookup/ResourcePicker.h"
#include "editor/sheets/EditorEnvironment.h"
#include "foundation/CheckedNumber.h"
#include "platform/grid/GridWidget.h"

namespace J = lookup::CJColumns;

namespace {

using lookup::rowsOf;

// A twip is 1/1440 inch; 96 dpi stands in when the widget reports no resolution. Multiplying first
// matters in integer arithmetic: 7035 twips at 96 dpi give 675360 / 1440 = 469 pixels, while
// dividing first would leave 4 inches and give 384.
int px(const QWidget* w, int twips)
{
    return twips * (w->logicalDpiX() > 0 ? w->logicalDpiX() : 96) / 1440;
}

}  // namespace

// ---- frmEdit_CJFind ------------------------------------------------------------------------------

frmEdit_CJFind::frmEdit_CJFind(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmEdit_CJFind"));
    setWindowTitle(QStringLiteral("查找材机"));
    setModal(false);
    auto* frame = new QGroupBox(QStringLiteral("查找"), this);
    optFind0 = new QRadioButton(QStringLiteral("材机编号"), frame);
    optFind1 = new QRadioButton(QStringLiteral("材机名称"), frame);
    txtCode = new QLineEdit(frame);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    cmbName = new QComboBox(frame);
    cmbName->setObjectName(QStringLiteral("cmbName"));
    cmbName->setEditable(true);
    cmbName->addItems(lookup::ResourceWords());
    // An editable box selects its first item as the words are added; -1 empties it, so no word
    // looks chosen at the start.
    cmbName->setCurrentIndex(-1);
    auto* bar = new QHBoxLayout(frame);
    bar->addWidget(optFind0);
    bar->addWidget(txtCode, 1);
    bar->addWidget(optFind1);
    bar->addWidget(cmbName, 1);

    // Both models get their captions and columns before the widgets are built on them; the data
    // rows follow in setFillRecord.
    lookup::InitCJGrid(m_system, {}, false);
    lookup::InitCJGrid(m_picked, {}, true);
    vsfSysCJ = new grid::GridWidget(&m_system, this);
    vsfSysCJ->setObjectName(QStringLiteral("vsfSysCJ"));
    vsfSelectCJ = new grid::GridWidget(&m_picked, this);
    vsfSelectCJ->setObjectName(QStringLiteral("vsfSelectCJ"));
    vsfSysCJ->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsfSelectCJ->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cmdSelect = new QPushButton(QStringLiteral("↓"), this);
    cmdDel = new QPushButton(QStringLiteral("↑"), this);
    cmdSure = new QPushButton(QStringLiteral("确定(&Y)"), this);
    cmdClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdDel->setObjectName(QStringLiteral("cmdDel"));
    cmdSure->setObjectName(QStringLiteral("cmdSure"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* middle = new QHBoxLayout;
    middle->addWidget(new QLabel(QStringLiteral("当前选中材机:"), this));
    middle->addStretch(1);
    middle->addWidget(cmdSelect);
    middle->addWidget(cmdDel);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(vsfSelectCJ, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(cmdSure);
    side->addWidget(cmdClose);
    side->addStretch(1);
    bottom->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(vsfSysCJ, 3);
    layout->addLayout(middle);
    layout->addLayout(bottom, 1);
    resize(px(this, 7035), px(this, 5475));

    // The code box searches on each change of its text (kind 1), while the name box (kind 2) waits
    // for a chosen word or Enter.
    connect(txtCode, &QLineEdit::textChanged, this, [this](const QString& text) { ShowFindCJ(1, text); });
    txtCode->installEventFilter(this);
    cmbName->installEventFilter(this);
    // activated reports a choice made by the user, not a setCurrentIndex in code, so emptying the
    // box starts no search.
    connect(cmbName, qOverload<int>(&QComboBox::activated), this, [this](int) { ShowFindCJ(2, cmbName->currentText()); });
    connect(cmbName->lineEdit(), &QLineEdit::returnPressed, this, [this] { ShowFindCJ(2, cmbName->currentText()); });
    connect(cmdSelect, &QPushButton::clicked, this, &frmEdit_CJFind::AddToSelected);
    connect(cmdDel, &QPushButton::clicked, this, &frmEdit_CJFind::RemoveFromSelected);
    // The double-clicked index is dropped: these slots work on the model's current row, just as
    // the two buttons do.
    connect(vsfSysCJ, &QAbstractItemView::doubleClicked, this, &frmEdit_CJFind::AddToSelected);
    connect(vsfSelectCJ, &QAbstractItemView::doubleClicked, this, &frmEdit_CJFind::RemoveFromSelected);
    connect(cmdSure, &QPushButton::clicked, this, &frmEdit_CJFind::cmdSure_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

void frmEdit_CJFind::setFillRecord(const QVariant& rows)
{
    // New rows also empty the picked list, so earlier picks are gone. The current code is read
    // here and nowhere else, so setting it later moves nothing until rows are set again.
    m_rows = rows;
    lookup::InitCJGrid(m_system, rowsOf(rows), false);
    lookup::InitCJGrid(m_picked, {}, true);
    ShowFindCJ(1, m_currentCode);
}

void frmEdit_CJFind::ShowFindCJ(int kind, const QString& text)
{
    // The qualifier is needed because this member hides the free function of the same name. A
    // result of 0 or less leaves the scroll position as it is.
    const int r = lookup::ShowFindCJ(m_system, kind, text, J::Code, J::Name);
    if (r > 0)
        vsfSysCJ->setTopRow(r);
}

void frmEdit_CJFind::AddToSelected()
{
    lookup::AddToSelected(m_system, m_picked);
}

void frmEdit_CJFind::RemoveFromSelected()
{
    lookup::RemoveFromSelected(m_picked);
}

void frmEdit_CJFind::cmdSure_Click()
{
    // The codes are handed over before the dialog closes. With no picks or no receiver it just
    // closes; calling an empty std::function would throw std::bad_function_call.
    const QList<long> codes = lookup::PickedCodes(m_picked);
    if (m_put && !codes.isEmpty())
        m_put(codes);
    close();
}

void frmEdit_CJFind::changeEvent(QEvent* event)
{
    // activeWindow() is null while another application has the focus, so leaving the program keeps
    // the dialog open. The visibility test skips the activation change that comes with hiding the
    // dialog itself.
    QDialog::changeEvent(event);
    // The dialog closes when it loses the focus to another window.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && QApplication::activeWindow())
        close();
}

// Checks the radio button of the field the user enters. The buttons only show this: the kind of
// search follows from the signal that fired. The event then goes on to the base, so the click or
// focus still takes effect.
bool frmEdit_CJFind::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtCode && event->type() == QEvent::MouseButtonPress)
        optFind0->setChecked(true);
    else if (watched == cmbName && event->type() == QEvent::FocusIn)
        optFind1->setChecked(true);
    return QDialog::eventFilter(watched, event);
}

// ---- frmEdit_FindCJ ------------------------------------------------------------------------------

frmEdit_FindCJ::frmEdit_FindCJ(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmEdit_FindCJ"));
    setWindowTitle(QStringLiteral("Form1"));
    barFindCJ = new QToolBar(this);
    barFindCJ->setObjectName(QStringLiteral("barFindCJ"));
    QAction* locate = barFindCJ->addAction(QStringLiteral("定位"));
    locate->setObjectName(QStringLiteral("tool_Find"));
    txt_Find = new QLineEdit(barFindCJ);
    txt_Find->setObjectName(QStringLiteral("txt_Find"));
    barFindCJ->addWidget(txt_Find);
    QAction* owners = barFindCJ->addAction(QStringLiteral("反查定额"));
    owners->setObjectName(QStringLiteral("tool_FindDE"));
    connect(owners, &QAction::triggered, this, &frmEdit_FindCJ::tool_FindDE_Click);
    txt_Find->installEventFilter(this);

    lookup::FillFinderPanel(m_list, {});
    vsgCJ = new grid::GridWidget(&m_list, this);
    vsgCJ->setObjectName(QStringLiteral("vsgCJ"));
    vsgCJ->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_owners.setCols(4);
    m_owners.setRows(1);
    m_owners.setFixedRows(1);
    const QStringList captions = {QStringLiteral("序号"), QStringLiteral("定额号"), QStringLiteral("定额名称"),
                                  QStringLiteral("消耗量")};
    // A width of 0 also hides the column, so the first one stays in the model without being seen.
    const int widths[4] = {0, 1125, 2685, 195};
    for (int c = 0; c < 4; ++c) {
        m_owners.setText(0, c, captions[c]);
        m_owners.setColWidth(c, widths[c]);
        m_owners.setColHidden(c, widths[c] == 0);
    }
    m_owners.setColAlignment(3, grid::Alignment::RightCenter);
    // The list is the parent, so this grid floats over it in the list's coordinates and stays out
    // of the layout.
    vsgCJBelongDE = new grid::GridWidget(&m_owners, vsgCJ);
    vsgCJBelongDE->setObjectName(QStringLiteral("vsgCJBelongDE"));
    vsgCJBelongDE->resize(px(this, 4815), px(this, 1815));
    vsgCJBelongDE->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barFindCJ);
    layout->addWidget(vsgCJ, 1);
    resize(px(this, 5205), px(this, 4905));

    // The popup answers for the row it was opened on, so it goes away as soon as the current cell
    // is left.
    connect(vsgCJ, &grid::GridWidget::leaveCell, this, [this] { vsgCJBelongDE->hide(); });
    // Column 4 holds the hidden material ID and must not become the search column:
    // markSearchColumn has captions for 0 to 3 only.
    connect(vsgCJ, &grid::GridWidget::rowColChange, this, [this](int, int col) {
        if (col >= 0 && col <= 3 && col != m_searchCol) {
            m_searchCol = col;
            markSearchColumn();
        }
    });
}

void frmEdit_FindCJ::setFillRecord(const QVariant& rows)
{
    // FillFinderPanel resets the model with plain captions, so the mark has to be set after it.
    m_rows = rows;
    lookup::FillFinderPanel(m_list, rowsOf(rows));
    markSearchColumn();
}

void frmEdit_FindCJ::markSearchColumn()
{
    // Each call starts from the plain captions, so the mark leaves the former column and cannot
    // pile up. With m_searchCol 1 the row reads 编码, ☑名称, 单位, 地区价.
    static const QStringList captions = {QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("单位"),
                                         QStringLiteral("地区价")};
    for (int c = 0; c < 4; ++c)
        m_list.setText(0, c, (c == m_searchCol ? QStringLiteral("☑") : QString()) + captions[c]);
}

void frmEdit_FindCJ::findTyped(bool enter)
{
    const int r = lookup::LocateInPanel(m_list, m_searchCol, txt_Find->text(), enter);
    if (r > 0)
        vsgCJ->setTopRow(r);
}

void frmEdit_FindCJ::tool_FindDE_Click()
{
    const int r = m_list.row();
    if (r < 1 || r >= m_list.rows())
        return;
    // The widget's model leaves out the fixed rows: with one caption row, grid row 5 is index 4.
    const QRect cell = vsgCJ->visualRect(vsgCJ->model()->index(r - m_list.fixedRows(), 0));
    const int lastVisible = vsgCJ->rowAt(vsgCJ->viewport()->height() - 1) + m_list.fixedRows();
    const bool nearBottom = lastVisible >= 0 && lastVisible - r <= 6;
    const int top = cell.top() - px(this, nearBottom ? 2250 : 30);
    // The lower bound keeps the popup from starting above the list. At 96 dpi 2250 twips are 150
    // pixels, so a cell at 100 would give -50, which becomes 0.
    vsgCJBelongDE->move(0, std::max(top, 0));
    vsgCJBelongDE->show();
    vsgCJBelongDE->raise();
    // The ID comes from the hidden column 4, with 0 as the fallback.
    const int mateId = checked::leadingIntegerOr<int>(m_list.text(r, 4), 0);
    // The pane is called by name through the meta-object system, so this window needs no header of
    // it; when it is not loaded, no request goes out.
    if (QWidget* pane = editor::loadedWindow(QStringLiteral("frmEdit_info")))
        QMetaObject::invokeMethod(pane, "FindCJWinShowBelongDE", Q_ARG(int, mateId));
}

bool frmEdit_FindCJ::eventFilter(QObject* watched, QEvent* event)
{
    // On release the box already holds the typed character, which it would not yet on the press.
    // Either Enter key asks for the search anywhere in the text, other keys for the prefix search,
    // and an empty box for none.
    if (watched == txt_Find && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (!txt_Find->text().isEmpty())
            findTyped(key == Qt::Key_Return || key == Qt::Key_Enter);
    }
    return QWidget::eventFilter(watched, event);
}
