/*
 * Shows the six detail pages as tabs over a stack of grid views and turns edits, keys,
 * double-clicks and tool clicks into calls on m_details, which holds the page models and their
 * rules. The constructor only builds the widgets; Form_Load then fills the pages, and closing the
 * window writes them back once and emits closed. Column, row and page numbers go straight from the
 * views to m_details, with pages counted from 1 and tabs from 0. The material picker is a separate
 * dialog with its own copy of the item list, which hands a choice back through a callback.
 */
#include "editor/measures/frmEdit_QTMX.h"

#include "editor/measures/QTDetailsPicker.h"
#include "editor/sheets/EditorEnvironment.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const QString kOtherItemsExcel = QStringLiteral("frmEdit_GetQTExcel");
}  // namespace

namespace {

const QString kBand = QStringLiteral("BandMain");
constexpr int kMinRowHeight = 300;  // twips
constexpr int kEnterKey = 13;
constexpr int kEscapeKey = 27;

ui::ToolDef barTool(const QString& key, const QString& caption, const QString& hint = {})
{
    ui::ToolDef t;
    t.key = key;
    t.caption = caption;
    t.hint = hint;
    return t;
}

// The keys are what canRunTool, onToolClick and showPageTools compare against; a key that
// canRunTool does not know does nothing when clicked.
QList<ui::BandDef> detailsBar()
{
    ui::BandDef band;
    band.name = kBand;
    band.kind = ui::BandKind::ToolBar;
    band.tools = {barTool(QStringLiteral("AddBC"), QStringLiteral("插入")),
                  barTool(QStringLiteral("DelBC"), QStringLiteral("删除")),
                  barTool(QStringLiteral("SBXJ"), QStringLiteral("小计")),
                  barTool(QStringLiteral("GDBase"), QStringLiteral("固定基数/取消"),
                          QStringLiteral("暂列金额及总承包服务费设置为固定基数时不再关联计算。")),
                  barTool(QStringLiteral("MoRen"), QStringLiteral("默认")),
                  barTool(QStringLiteral("FindCJ"), QStringLiteral("材机查询")),
                  barTool(QStringLiteral("GetExcel"), QStringLiteral("导入Excel"))};
    return {band};
}

// A twip is 1/1440 inch, so 300 twips at 96 dpi give 300 * 96 / 1440 = 20 pixels; the division
// drops any fraction. The vertical dpi is used for widths too.
int twipsToPixels(const QWidget* w, int twips)
{
    return twips * w->logicalDpiY() / 1440;
}

void showError(const std::exception& e)
{
    modFuction::ShowErrorBox(e);
}

}  // namespace

frmEdit_QTMX::frmEdit_QTMX(measures::DetailEditor editor, int slot, QWidget* parent)
    : QWidget(parent, Qt::Window), m_details(std::move(editor)), m_slot(slot)
{
    setObjectName(QStringLiteral("frmEdit_QTMX"));
    setWindowTitle(QStringLiteral("其他项目明细"));
    // Qt deletes the window once its close is accepted, so it has to be created with new, and a
    // plain pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    m_bar = new ui::CommandBars(this);
    m_bar->build(detailsBar());
    if (auto* bar = qobject_cast<QToolBar*>(m_bar->bandWidget(kBand))) {
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        layout->addWidget(bar);
    }
    // The Excel import belongs to the imports; it runs once its window is registered.
    m_bar->setEnabled(QStringLiteral("GetExcel"), editor::hasWindow(kOtherItemsExcel));
    connect(m_bar, &ui::CommandBars::toolClick, this,
            [this](const QString& key, const QString&, const QString&) { onToolClick(key); });

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("stQT"));
    for (int n = 1; n <= measures::kDetailPages; ++n)
        m_tabs->addTab(measures::detailTabCaption(n));
    layout->addWidget(m_tabs);
    m_stack = new QStackedWidget(this);
    for (int n = 1; n <= measures::kDetailPages; ++n) {
        // The view works on the page inside m_details itself, not on a copy, so changes made by
        // the rules and by typing meet in the same model.
        auto* view = new grid::GridWidget(&m_details.page(n), m_stack);
        // Object names count from 0: page 1 is vsfQTMX0.
        view->setObjectName(QStringLiteral("vsfQTMX%1").arg(n - 1));
        view->verticalHeader()->setMinimumSectionSize(twipsToPixels(view, kMinRowHeight));
        m_stack->addWidget(view);
        m_views[static_cast<size_t>(n - 1)] = view;
        connectView(n, view);
    }
    layout->addWidget(m_stack, 1);
    // Connected only after the tabs and views exist, because adding the first tab already emits
    // currentChanged and would run onPageChanged too early.
    connect(m_tabs, &QTabBar::currentChanged, this, &frmEdit_QTMX::onPageChanged);
    resize(900, 560);
}

frmEdit_QTMX::~frmEdit_QTMX()
{
    // The views go before the pages they show.
    for (grid::GridWidget*& view : m_views) {
        // Members are destroyed before the QWidget base deletes its children, so views left to the
        // base would outlive their models. Deleting a view here also takes it out of its parent,
        // so it is not deleted twice.
        delete view;
        view = nullptr;
    }
}

void frmEdit_QTMX::connectView(int page, grid::GridWidget* view)
{
    connect(view, &grid::GridWidget::beforeEdit, this, [this, page](grid::EditEvent* e) {
        // A cell that takes no typing says why, once the key that started the edit is done with.
        if (const QString refused = m_details.refusedEditText(page, e->row, e->col); !refused.isEmpty()) {
            e->cancel = true;
            // Refusals that arrive before the timer fires share one box, which shows the text of
            // the first. The flag is cleared before the box opens, so a later refusal can be
            // reported again.
            if (!m_refusalPending) {
                m_refusalPending = true;
                QTimer::singleShot(0, this, [this, refused] {
                    m_refusalPending = false;
                    ui::MsgBox(refused, ui::Buttons::Ok, ui::Icon::Information, ui::kProductTitle);
                });
            }
            return;
        }
        try {
            m_details.editList(page, e->col);
        } catch (const std::exception&) {
            // no list: the cell takes typed text
        }
    });
    connect(view, &grid::GridWidget::afterEdit, this, [this, page](int row, int col) {
        // Exceptions are caught inside the handler because Qt does not support letting them pass
        // through its signal and event delivery.
        try {
            m_details.AfterEdit(page, row, col);
        } catch (const std::exception& e) {
            showError(e);
        }
    });
    connect(view, &QAbstractItemView::doubleClicked, this, [this, page](const QModelIndex& index) {
        if (page == 2 && index.column() == 7)
            m_details.cycleSupplyKind(index.row());
    });
    connect(view, &grid::GridWidget::keyDownEdit, this, [this, page](grid::KeyDownEvent* e) {
        if (e->keyCode != kEnterKey)
            return;
        // Row and column are copied out because the queued call runs after this handler has
        // returned, when the event may be gone.
        const int row = e->row;
        const int col = e->col;
        // The move follows once the typed text is in the cell.
        QMetaObject::invokeMethod(
            this,
            [this, page, row, col] {
                // enterTarget can add a row, so it is asked once per Enter and its answer used
                // directly; without a target the current cell stays.
                if (const auto target = m_details.enterTarget(page, row, col))
                    m_details.page(page).setCurrentCell(target->first, target->second);
            },
            Qt::QueuedConnection);
    });
    // On the day-work page plus and minus typed in column 1 are row commands, so the character is
    // cleared from the event. In other columns they stay ordinary input.
    if (page == 4)
        connect(view, &grid::GridWidget::keyPressEdit, this, [this, view](grid::KeyPressEvent* e) {
            if (e->col != 1 || (e->ch != QLatin1Char('+') && e->ch != QLatin1Char('-')))
                return;
            const bool add = e->ch == QLatin1Char('+');
            const int row = e->row;
            e->ch = QChar();
            // Queued so that no row is added or removed while the editor is still handling the
            // key.
            QMetaObject::invokeMethod(
                this,
                [this, view, add, row] {
                    view->clearFocus();
                    grid::GridModel& g = m_details.page(4);
                    if (add) {
                        m_details.insertBelow(4, row);
                    } else if (row >= 1 && row < g.rows()) {
                        // DelBC works on the current row, so the row where the key was pressed is
                        // made current first. Its number is checked again above, since the rows
                        // may have changed before the queued call ran.
                        g.setCurrentCell(row, 1);
                        m_details.DelBC(4);
                    }
                    view->setFocus();
                },
                Qt::QueuedConnection);
        });
}

// Loads once. The flag is set before the load, so a second call does not retry a failed one but
// only reports whether the details are loaded.
bool frmEdit_QTMX::Form_Load()
{
    if (m_formLoaded)
        return m_details.isLoaded();
    m_formLoaded = true;
    const bool ok = m_details.Load();
    {
        // With its signal blocked, going to the first tab does not run onPageChanged; the shown
        // page, the stack and the tools are set by hand below instead.
        const QSignalBlocker quiet(m_tabs);
        m_tabs->setCurrentIndex(0);
    }
    m_shownPage = 1;
    m_stack->setCurrentIndex(0);
    showPageTools(1);
    return ok;
}

int frmEdit_QTMX::currentPage() const
{
    return m_tabs->currentIndex() + 1;
}

// Numbers outside 1 to 6 are ignored. A real change reaches onPageChanged through the tab bar's
// signal, so it has the same effects as a click on the tab.
void frmEdit_QTMX::setCurrentPage(int page)
{
    if (page >= 1 && page <= measures::kDetailPages)
        m_tabs->setCurrentIndex(page - 1);
}

// The page conditions here match those in canRunTool, which checks again when a tool is clicked;
// change both together.
void frmEdit_QTMX::showPageTools(int page)
{
    m_bar->setVisible(QStringLiteral("GDBase"), page == 1 || page == 5);
    m_bar->setVisible(QStringLiteral("MoRen"), page == 1 || page == 3 || page == 5);
    m_bar->setVisible(QStringLiteral("GetExcel"), page == 3 || page == 4);
}

void frmEdit_QTMX::onPageChanged(int index)
{
    // The page being left has to be read before m_shownPage is overwritten, as the refresh below
    // depends on it.
    const int previous = m_shownPage;
    const int page = index + 1;
    m_shownPage = page;
    showPageTools(page);
    try {
        if (previous == 2)
            m_details.RefreshGDBase();  // the owner-supplied sum may have changed
        // An empty name in row 1 counts as a page not laid out yet; a page with a name there keeps
        // its rows.
        if (page == 5 && m_details.page(5).text(1, 1).isEmpty())
            m_details.LayoutPage(5);
    } catch (const std::exception& e) {
        showError(e);
    }
    // Stands after the catch, so the view follows the selected tab even when the refresh or the
    // layout failed.
    m_stack->setCurrentIndex(index);
}

// Decides by key and current page. GetExcel, for example, runs on page 3 or 4 and only while its
// window is registered; an unknown key gives false.
bool frmEdit_QTMX::canRunTool(const QString& key) const
{
    const int page = currentPage();
    if (key == QLatin1String("AddBC") || key == QLatin1String("DelBC") || key == QLatin1String("SBXJ"))
        return true;
    if (key == QLatin1String("GDBase"))
        return page == 1 || page == 5;
    if (key == QLatin1String("MoRen"))
        return page == 1 || page == 3 || page == 5;
    if (key == QLatin1String("FindCJ"))
        return page == 4;
    if (key == QLatin1String("GetExcel"))
        return (page == 3 || page == 4) && editor::hasWindow(kOtherItemsExcel);
    return false;
}

void frmEdit_QTMX::onToolClick(const QString& key)
{
    const int page = currentPage();
    if (!canRunTool(key))
        return;
    try {
        if (key == QLatin1String("AddBC"))
            m_details.AddBC(page);
        else if (key == QLatin1String("DelBC"))
            m_details.DelBC(page);
        else if (key == QLatin1String("SBXJ"))
            m_details.InsertXJ(page);
        else if (key == QLatin1String("GDBase"))
            m_details.ToggleGDBase(page);
        else if (key == QLatin1String("MoRen"))
            m_details.MoRen(page);
        else if (key == QLatin1String("FindCJ"))
            ShowCJFind();
        else if (key == QLatin1String("GetExcel")) {
            // Day work (page 4) or special items (page 3) from a workbook, then the table's
            // subtotals and total.
            editor::showWindow(kOtherItemsExcel, true, this, {{QStringLiteral("GetWindowKind"), page == 4 ? 1 : 2}});
            m_details.TotalSB(page);
            m_details.TotalHJ();
        }
    } catch (const std::exception& e) {
        showError(e);
    }
}

// Gives the caller a filled picker to own, or nullptr when either database connection is not
// available. A failing read throws to the caller.
frmEdit_QTMXCJ* frmEdit_QTMX::makePicker(QWidget* parent)
{
    measures::DetailEditor& editor = m_details.editor();
    db::Connection* norm = editor.normSystem ? editor.normSystem() : nullptr;
    db::Connection* main = editor.mainConnection ? editor.mainConnection() : nullptr;
    if (!norm || !main)
        return nullptr;
    // The items are read before the dialog is created, so a failing item query leaves no
    // half-built window.
    grid::GridModel items;
    measures::FillPickerItems(*norm, m_details.inputs().GetCoreCode, m_details.inputs().GetDJCode, items);
    // The callback can be called for as long as the picker lives; the QPointer turns null if this
    // window goes first, and a pick then does nothing.
    QPointer<frmEdit_QTMX> self(this);
    // Held by a unique_ptr until everything is filled, so the dialog is deleted if fillClasses
    // throws.
    auto picker = std::make_unique<frmEdit_QTMXCJ>(
        [self](const grid::GridModel& list) {
            if (self)
                self->m_details.FillCJ(list);
        },
        parent);
    picker->setItems(items);
    picker->fillClasses(*main);
    return picker.release();
}

void frmEdit_QTMX::ShowCJFind()
{
    // The picker is deleted when exec returns, rather than staying a child of this window until
    // that closes.
    std::unique_ptr<frmEdit_QTMXCJ> picker(makePicker(this));
    if (picker)
        picker->exec();
}

void frmEdit_QTMX::closeEvent(QCloseEvent* event)
{
    // A window can get more than one close event, and the message box below lets events run.
    // Setting the flag first keeps the totals and pages from being written twice.
    if (!m_closed) {
        m_closed = true;
        // A failure is reported but does not keep the window open. closed is emitted after this
        // step, so its receivers run once the write-back has been tried.
        if (!m_details.Close())
            ui::MsgBox(m_details.closeError(), ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        emit closed();
    }
    event->accept();
}

void frmEdit_QTMX::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Goes through close() so that Escape saves the pages in closeEvent like any other way of
        // closing.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- the material picker -------------------------------------------------------------------------

frmEdit_QTMXCJ::frmEdit_QTMXCJ(std::function<void(const grid::GridModel&)> fillCJ, QWidget* parent)
    : QDialog(parent), m_fillCJ(std::move(fillCJ))
{
    setObjectName(QStringLiteral("frmEdit_QTMXCJ"));
    setWindowTitle(QStringLiteral("材机查询"));
    auto* layout = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    m_classView = new grid::GridWidget(&m_tree, this);
    m_classView->setObjectName(QStringLiteral("vsfTree"));
    m_itemView = new grid::GridWidget(&m_items, this);
    m_itemView->setObjectName(QStringLiteral("vsfSysCJ"));
    // The numbers are stretch factors, not widths: the class list gets about 31 percent of the
    // space and the item list the rest.
    lists->addWidget(m_classView, 3015);
    lists->addWidget(m_itemView, 6615);
    layout->addLayout(lists, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_sure = new QPushButton(QStringLiteral("确定(&Y)"), this);
    m_get = new QPushButton(QStringLiteral("导入(&Y)"), this);
    m_close = new QPushButton(QStringLiteral("关闭(&C)"), this);
    for (QPushButton* b : {m_sure, m_get, m_close}) {
        // Keeps Enter from pressing one of the buttons, which a QDialog otherwise does with
        // auto-default buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // This button only closes, like the close button; an item is handed over by the import button
    // or by a double-click in the item list.
    connect(m_sure, &QPushButton::clicked, this, &QDialog::close);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_get, &QPushButton::clicked, this, &frmEdit_QTMXCJ::pick);
    connect(m_itemView, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { pick(); });
    connect(m_classView, &grid::GridWidget::rowColChange, this, [this](int row, int) { classChosen(row); });
    // At 96 dpi this is 644 by 474 pixels.
    resize(twipsToPixels(this, 9660), twipsToPixels(this, 7110));
}

frmEdit_QTMXCJ::~frmEdit_QTMXCJ()
{
    // Both views show models that are members of this dialog, so they are deleted here, before the
    // members go.
    delete m_itemView;
    delete m_classView;
}

void frmEdit_QTMXCJ::setItems(const grid::GridModel& items)
{
    // A copy, because makePicker fills a local grid that ends with that call.
    m_items = items;
    m_items.setEditable(false);
}

void frmEdit_QTMXCJ::fillClasses(db::Connection& mainConnection)
{
    measures::FillClassList(mainConnection, m_tree);
    m_tree.setEditable(false);
    // Remembers the row that is current after filling, so that only a move to another row counts
    // as choosing a class.
    m_classRow = m_tree.row();
}

void frmEdit_QTMXCJ::classChosen(int row)
{
    // The signal also reports column moves; without this test, moving sideways in a class row
    // would pull the item list back to the start of the class.
    if (row == m_classRow)
        return;
    m_classRow = row;
    const int found = measures::JumpToClass(m_tree, row, m_items);
    // Without a match the item list stays where it is; otherwise the found row, already made
    // current by JumpToClass, is scrolled to the top.
    if (found >= 1)
        m_itemView->setTopRow(found);
}

// Passes the whole list, and the receiver takes its current row. The dialog stays open, so several
// items can be picked in turn, each going one row further down page 4.
void frmEdit_QTMXCJ::pick()
{
    if (m_fillCJ)
        m_fillCJ(m_items);
}
