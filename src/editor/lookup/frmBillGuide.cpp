/*
 * Shows a bill library as an outline above a list of work contents and norms, and puts a
 * double-clicked entry of either into the sheet of an editor. The outline is read on the first
 * show; selecting or finding a row in it then refills the lower list from the same connection. The
 * searches share m_search, whose sequential flag is set from the toolbar. Reading, searching and
 * inserting are done by functions of lookup and by the editor, and the exceptions they throw are
 * stopped here, before they reach Qt's event loop.
 */
#include "editor/lookup/frmBillGuide.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/UnitWorkPages.h"
#include "libraries/data/BillLibrary.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

namespace B = lookup::BillOutlineColumns;

namespace {

// The information row of a unit work's specialty.
constexpr int kSpecialtyRow = 26;

// Turns a std::exception into a warning. Qt does not support exceptions that leave a slot or an
// event handler, so library reads run through this.
template <class Action>
void guarded(Action&& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        ui::Warning(QString::fromUtf8(e.what()));
    }
}

// Passed to NormOfWorkContentRow as its test. A lookup that throws counts as not installed, so the
// double click goes on to a normal answer.
bool normSystemInstalled(long systemId)
{
    try {
        return editor::normSystemPosition(systemId) > 0;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// Without a given editor the guide serves the one active at construction. A null connection is
// kept as null and resolved on each use by connection().
frmBillGuide::frmBillGuide(lookup::LookupEditor* editor, db::Connection* conn, QWidget* parent)
    : QWidget(parent), m_conn(conn), m_editor(editor ? editor : lookup::ActiveLookupEditor())
{
    setObjectName(QStringLiteral("frmBillGuide"));
    setWindowTitle(QStringLiteral("清单向导"));

    abBillGuide = new QToolBar(this);
    abBillGuide->setObjectName(QStringLiteral("abBillGuide"));
    auto* band2 = new QMenu(this);
    band2->setObjectName(QStringLiteral("Band2"));
    // The object names double as the keys onTool receives. The capture key = key makes a copy,
    // since C++17 does not let a lambda capture a structured binding directly.
    for (const auto& [key, caption] : {std::pair{QStringLiteral("miESystem"), QStringLiteral("按系统展开")},
                                       std::pair{QStringLiteral("miEChart"), QStringLiteral("按章展开")},
                                       std::pair{QStringLiteral("miESection"), QStringLiteral("按节展开")},
                                       std::pair{QStringLiteral("miECode"), QStringLiteral("按清单子目展开")}}) {
        QAction* a = band2->addAction(caption);
        a->setObjectName(key);
        m_tools.insert(key, a);
        connect(a, &QAction::triggered, this, [this, key = key] { onTool(key); });
    }
    QAction* init = addTool(abBillGuide, QStringLiteral("miEInit"), QStringLiteral("展开节点"));
    init->setMenu(band2);
    // InstantPopup opens the menu on a plain click, so the button itself expands nothing.
    if (auto* button = qobject_cast<QToolButton*>(abBillGuide->widgetForAction(init)))
        button->setPopupMode(QToolButton::InstantPopup);
    addTool(abBillGuide, QStringLiteral("miETag"), QStringLiteral("顺序查询"))->setCheckable(true);
    addTool(abBillGuide, QStringLiteral("miEFindNext"), QStringLiteral("查找"), QStringLiteral("查找下一个"));
    miEFind = new QLineEdit(abBillGuide);
    miEFind->setObjectName(QStringLiteral("miEFind"));
    miEFind->setMaximumWidth(140);
    miEFind->installEventFilter(this);
    abBillGuide->addWidget(miEFind);

    // Row 0 is the caption row, so bill rows start at 1. The lower list has no caption row and
    // starts at 0.
    m_bill.setCols(B::Count);
    m_bill.setRows(1);
    m_bill.setFixedRows(1);
    m_bill.setFixedCols(0);
    picBill = new QSplitter(Qt::Vertical, this);
    picBill->setObjectName(QStringLiteral("picBill"));
    vsfBill = new grid::GridWidget(&m_bill, picBill);
    vsfBill->setObjectName(QStringLiteral("vsfBill"));
    vsfBill->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsfBill->installEventFilter(this);
    m_de.setCols(2);
    m_de.setRows(0);
    m_de.setFixedRows(0);
    m_de.setFixedCols(0);
    vsfBillDE = new grid::GridWidget(&m_de, picBill);
    vsfBillDE->setObjectName(QStringLiteral("vsfBillDE"));
    vsfBillDE->setEditTriggers(QAbstractItemView::NoEditTriggers);
    picBill->addWidget(vsfBill);
    picBill->addWidget(vsfBillDE);
    picBill->setStretchFactor(0, 3);
    picBill->setStretchFactor(1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(abBillGuide);
    layout->addWidget(picBill, 1);

    // A double click sends clicked first, so the lower list already shows the row by the time its
    // bill is put into the sheet.
    connect(vsfBill, &QAbstractItemView::clicked, this, [this] { showShownRowContents(); });
    connect(vsfBill, &QAbstractItemView::doubleClicked, this, [this] { putBillIntoSheet(); });
    connect(vsfBillDE, &QAbstractItemView::doubleClicked, this, [this] { putNormIntoSheet(); });
}

QAction* frmBillGuide::addTool(QToolBar* bar, const QString& key, const QString& caption, const QString& tip)
{
    QAction* a = bar->addAction(caption);
    a->setObjectName(key);
    if (!tip.isEmpty())
        a->setToolTip(tip);
    // The map lets onTool get back to the action, whose checked state it needs for miETag.
    m_tools.insert(key, a);
    connect(a, &QAction::triggered, this, [this, key] { onTool(key); });
    return a;
}

db::Connection* frmBillGuide::connection() const
{
    // The main connection is asked for on each call and not stored.
    return m_conn ? m_conn : &editor::mainConnection();
}

void frmBillGuide::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_loaded)
        load();
}

void frmBillGuide::load()
{
    // Set before the connection is looked at, so a later show does not read again, whether or not
    // this one filled the outline.
    m_loaded = true;
    if (!connection()->isOpen())
        return;  // no library open: the guide stays empty
    FillBilltoVsf();
}

void frmBillGuide::FillBilltoVsf()
{
    // A library that cannot be read is told; the guide stays empty and the editor is not touched.
    guarded([&] { lookup::FillBilltoVsf(m_bill, *connection(), m_qdType); });
}

void frmBillGuide::FillToBillDE(qlonglong billId, const QString& caption)
{
    guarded([&] { lookup::FillToBillDE(m_de, *connection(), m_qdType, static_cast<long>(billId), caption); });
    // The texts stand in the tree's column: it widens to show them whole.
    vsfBillDE->fitColumnWidth(0, 200);
}

void frmBillGuide::showShownRowContents()
{
    // Row 0 holds the captions and has no bill, so the lower list stays as it is.
    const int r = m_bill.row();
    if (r < 1 || r >= m_bill.rows())
        return;
    FillToBillDE(m_bill.text(r, B::Id).toLongLong(), lookup::BillCaption(m_bill, r));
}

void frmBillGuide::goToRow(int row, bool expand, bool captionWithCode)
{
    // FindRowBill passes its result on unchecked, so a negative row has to end here.
    if (row < 0 || row >= m_bill.rows())
        return;
    // The row is shown: its enclosing nodes open, and itself when asked.
    for (int p = m_bill.outlineParent(row); p >= 0; p = m_bill.outlineParent(p))
        if (m_bill.isCollapsed(p))
            m_bill.setCollapsed(p, false);
    if (expand && m_bill.isCollapsed(row))
        m_bill.setCollapsed(row, false);
    // The current cell is set and scrolled to after the enclosing nodes are open, as a row inside
    // a collapsed node is not shown.
    m_bill.setCurrentCell(row, B::Code);
    vsfBill->setTopRow(row);
    FillToBillDE(m_bill.text(row, B::Id).toLongLong(),
                 captionWithCode ? lookup::BillCaption(m_bill, row) : m_bill.text(row, B::Name));
}

void frmBillGuide::FindRowBill(int kind, const QString& text)
{
    // Message and row are handled apart: a warning can come with a row to go to, and is then shown
    // before the move.
    const lookup::BillSearchResult found = lookup::FindRowBill(m_bill, m_search, kind, text);
    if (!found.message.isEmpty())
        ui::Warning(found.message, found.caption);
    goToRow(found.row, true, false);
}

void frmBillGuide::SetBill(const QString& code)
{
    // Without a match the current row and the lower list stay as they are.
    const int row = lookup::SetBill(m_bill, code);
    if (row < 0)
        return;
    m_bill.setCurrentCell(row, B::Code);
    vsfBill->setTopRow(row);
    FillToBillDE(m_bill.text(row, B::Id).toLongLong(), lookup::BillCaption(m_bill, row));
}

void frmBillGuide::findNext()
{
    try {
        const QString text = miEFind->text();
        // A text starting with a capital A is taken as a norm code. Its row is shown without being
        // opened and the lower list's caption carries the bill's code; for other texts, such as
        // 010101, the row is opened and the caption is the name alone.
        const bool byNorm = text.startsWith(u'A');
        const lookup::BillSearchResult found = lookup::FindNext(m_bill, *connection(), m_qdType, m_search, text);
        if (!found.message.isEmpty())
            ui::Warning(found.message, found.caption);
        if (found.row >= 0)
            goToRow(found.row, !byNorm, byNorm);
    } catch (const std::exception& e) {
        ui::Warning(QString::fromUtf8(e.what()));
    }
}

void frmBillGuide::onTool(const QString& key)
{
    // ExpandOutline returns true when the key was one of its own, so only the remaining keys go on
    // to the tests below.
    if (lookup::ExpandOutline(m_bill, key))
        return;
    // A checkable action has already changed its state when triggered arrives, so isChecked()
    // gives the new one.
    if (key == QLatin1String("miETag"))
        m_search.sequential = m_tools.value(key)->isChecked();
    else if (key == QLatin1String("miEFindNext"))
        findNext();
}

bool frmBillGuide::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Returning true consumes the key, so the line edit does not handle Enter a second time.
        if (enter && watched == miEFind) {
            findNext();
            return true;
        }
        // Escape gives the keyboard back to the sheet the guide serves.
        if (key->key() == Qt::Key_Escape && watched == miEFind && m_editor) {
            m_editor->focusSheet();
            return true;
        }
        // Enter only opens a collapsed row and does not close an open one. It is consumed in both
        // cases, so the grid does not act on it.
        if (enter && watched == vsfBill) {
            const int r = m_bill.row();
            if (r >= 0 && r < m_bill.rows() && m_bill.isCollapsed(r))
                m_bill.setCollapsed(r, false);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmBillGuide::putBillIntoSheet()
{
    // The editor is fetched anew on each double click and may be gone by then, so null is tested
    // before anything is asked of it. Norm mode takes no bills, and row 0 is the captions.
    lookup::LookupEditor* editor = m_editor.get();
    const int r = m_bill.row();
    if (!editor || !editor->isLoaded() || editor->pages().isNormMode() || r < 1 || r >= m_bill.rows())
        return;
    // Only a bill item goes into the sheet: a double click on a system, chapter or section (to open
    // it) never turns the sheet's row into a bill row of that heading.
    if (m_bill.text(r, B::Grade).trimmed() != QString::number(static_cast<int>(billlib::GradeKind::BillItem)))
        return;
    try {
        // The refresh follows the insertion and is skipped when that throws.
        editor->FillOneBill(m_bill.text(r, B::Code));
        editor->RefreshXH();
    } catch (const std::exception&) {
        // the editor tells its own failures
    }
}

void frmBillGuide::putNormIntoSheet()
{
    lookup::LookupEditor* editor = m_editor.get();
    if (!editor || !editor->isLoaded())
        return;
    // The specialty comes from the editor's own record at the moment of the double click, so the
    // answer follows the unit work as it stands now.
    const lookup::WorkContentNorm norm = lookup::NormOfWorkContentRow(
        m_de, m_de.row(), editor->slotRecord().InfoCode[kSpecialtyRow], normSystemInstalled);
    // A refusal is told to the user and ends the action, while a row that gives no norm code is
    // passed over in silence.
    if (!norm.refusal.isEmpty()) {
        ui::Warning(norm.refusal);
        return;
    }
    if (norm.code.isEmpty())
        return;
    // An exception from the insertion stops here, and the guide shows no message of its own for
    // it.
    try {
        editor->AutoFillDeInfo(norm.code, norm.systemId);
    } catch (const std::exception&) {
    }
}
