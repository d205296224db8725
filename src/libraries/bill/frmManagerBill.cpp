/*
 * Drives a window over a bill library: an outline of bill items above, and below it a panel that
 * switches between the norms, characteristics and calculation rule of one item. The grids read
 * their cells from models held by the window, while reads and writes of the library go through the
 * manager object. Toolbar and menu clicks arrive as string keys and are dispatched by onBillTool
 * and onWorkTool. The current outline row and the item shown below can differ, because moving to a
 * row that is not an item leaves the old views in place. Norm edits stay pending in the work grid,
 * so steps that refill it, switch the tables or close the library store them first.
 */
#include "libraries/bill/frmManagerBill.h"

#include <QApplication>
#include <algorithm>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "foundation/AppError.h"
#include "libraries/bill/frmManagerBill_Choosers.h"
#include "libraries/norm/frmManagerDE.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"

namespace O = billmgr::OutlineCol;
namespace W = billmgr::WorkCol;

namespace {

using ui::BandDef;
using ui::BandKind;
using ui::ToolDef;
using ui::ToolKind;

ToolDef tool(const char* key, const QString& caption, ToolKind kind = ToolKind::Button)
{
    ToolDef t;
    t.key = QString::fromLatin1(key);
    t.caption = caption;
    t.kind = kind;
    return t;
}

// Several separators may carry the same key, as tool_Line2 does twice in workTools; no handler
// looks these keys up.
ToolDef separator(const char* key)
{
    return tool(key, QString(), ToolKind::Separator);
}

// Takes its tool by value, so it can wrap a tool() call inside an initializer list and hand back
// the changed copy.
ToolDef disabled(ToolDef t)
{
    t.enabled = false;
    return t;
}

// Serves both the toolbar band and the context menu of the work grid. Both carry the same keys, so
// a choice in either one ends in the same branch of onWorkTool.
QList<ToolDef> workTools()
{
    return {tool("tool_AddWork", QStringLiteral("工程内容管理(&A)")),
            separator("tool_Line2"),
            tool("tool_Up", QStringLiteral("上移")),
            tool("tool_Down", QStringLiteral("下移")),
            separator("tool_Line2"),
            tool("tool_AddDM", QStringLiteral("添加定额子项(&E)")),
            tool("tool_Del", QStringLiteral("删除定额项(&D)")),
            separator("tool_Line1"),
            // No action in this window.
            disabled(tool("tool_FindDM", QStringLiteral("定额查询(&F)")))};
}

// Shared in the same way by the characteristic toolbar and the context menu of the characteristic
// grid.
QList<ToolDef> writeTools()
{
    return {tool("tool_BeWrite", QStringLiteral("项目特征管理")), tool("tool_CopyWrite", QStringLiteral("复制当前项目特征")),
            tool("tool_PasteWrite", QStringLiteral("粘贴"))};
}

// These names tie three places together: buildBars defines the bands, the constructor places their
// widgets in the panel, and ShowWorkView shows one of them at a time.
const QString kWorkBand = QStringLiteral("band_Work");
const QString kWriteBand = QStringLiteral("band_Write");
const QString kRuleBand = QStringLiteral("band_Rule");

// The width of a grid's view in the twips its column widths are given in.
int viewTwips(grid::GridWidget* view)
{
    // Measuring a long stretch of 15000 twips keeps the rounding error of the ratio small, and the
    // lower bound of 1 keeps the division below from dividing by zero. If 15000 twips come to 1000
    // pixels, a viewport 600 pixels wide gives 600 * 15000 / 1000 = 9000 twips.
    const int scale = std::max(1, view->columnTwipsToPixels(15000));
    return int(qint64(view->viewport()->width()) * 15000 / scale);
}

// Shows a window modally over the program and returns once it is hidden or gone.
void runModal(QWidget* window)
{
    // Qt applies a changed modality only when a window is next shown, so a visible window has to
    // be hidden before it is passed in, as openNormLibrary does.
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // The window may be deleted while the loop runs. The guard then turns null and the clean-up at
    // the end is skipped, while the destroyed signal ends the loop.
    QPointer<QWidget> guard(window);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    struct HideWatcher : QObject {
        QEventLoop* loop;
        explicit HideWatcher(QEventLoop* l) : loop(l) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Hide)
                loop->quit();
            // The event is only observed; returning false lets the window handle it as usual.
            return false;
        }
    } watcher(&loop);
    window->installEventFilter(&watcher);
    window->show();
    window->raise();
    window->activateWindow();
    // A window that hid itself again during show() has already sent its Hide event. A quit that
    // comes before exec() is lost, so entering the loop then would wait for an event that is
    // already past.
    if (guard && guard->isVisible())
        loop.exec();
    // The watcher lives on this stack frame and must not stay installed after it. Modality is put
    // back so that a window owned elsewhere can later be shown as an ordinary one.
    if (guard) {
        guard->removeEventFilter(&watcher);
        guard->setWindowModality(Qt::NonModal);
    }
}

}  // namespace

// Builds the models, bars, views and connections only; the databases are opened later by load(),
// which can fail and report it.
frmManagerBill::frmManagerBill(Inputs inputs, QWidget* parent) : QDialog(parent), m_in(std::move(inputs))
{
    setObjectName(QStringLiteral("frmManagerBill"));
    setWindowTitle(QStringLiteral("清单项目管理"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(900, 640);
    m_manager = std::make_unique<billmgr::BillLibraryManager>(
        billmgr::BillLibraryManager::Inputs{m_in.dataFolder, m_in.password});

    // The manager's column constants index these grids, so the manager lays them out. The value
    // grid after them is not covered by those constants and is laid out here.
    billmgr::BillLibraryManager::InitOutlineGrid(m_bill);
    billmgr::BillLibraryManager::InitWorkGrid(m_work);
    billmgr::BillLibraryManager::InitWriteGrid(m_write);
    m_writeValue.setCols(4);
    m_writeValue.setRows(1);
    m_writeValue.setFixedRows(1);
    {
        const char* headers[] = {"序号", "特征值", "单位", "ID"};
        // Widths are in twips. A width of 0 also hides the column, which keeps the ID in the grid
        // without showing it.
        const int widths[] = {500, 2800, 500, 0};
        for (int c = 0; c < 4; ++c) {
            m_writeValue.setText(0, c, QString::fromUtf8(headers[c]));
            m_writeValue.setColWidth(c, widths[c]);
            m_writeValue.setColHidden(c, widths[c] == 0);
            m_writeValue.setFixedAlignment(c, grid::Alignment::CenterCenter);
        }
    }

    // Has to exist before buildBars, which hands it to the toolbar as the widget of the
    // tool_FindTxt slot.
    m_find = new QLineEdit;
    m_find->setObjectName(QStringLiteral("tool_FindTxt"));
    m_find->setMinimumWidth(140);
    buildBars();

    m_billView = new grid::GridWidget(&m_bill);
    m_billView->setObjectName(QStringLiteral("vsgBill"));
    // Resize events of the grid area reach the viewport, not the view itself; eventFilter uses
    // them to stretch the name column.
    m_billView->viewport()->installEventFilter(this);
    m_workView = new grid::GridWidget(&m_work);
    m_workView->setObjectName(QStringLiteral("vsgWork"));
    m_workView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_workView->setContextMenuPolicy(Qt::CustomContextMenu);
    // The work view is watched twice: the view for losing the focus, its viewport for being
    // resized.
    m_workView->installEventFilter(this);
    m_workView->viewport()->installEventFilter(this);
    m_writeView = new grid::GridWidget(&m_write);
    m_writeView->setObjectName(QStringLiteral("vsgBeWrite"));
    m_writeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_writeView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_writeValueView = new grid::GridWidget(&m_writeValue);
    m_writeValueView->setObjectName(QStringLiteral("vsgBeWriteValue"));
    m_writeValueView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rule = new QPlainTextEdit;
    m_rule->setObjectName(QStringLiteral("txtRule"));

    auto* writeArea = new QSplitter(Qt::Horizontal);
    writeArea->addWidget(m_writeView);
    writeArea->addWidget(m_writeValueView);
    // The order of the pages matters: ShowWorkView selects them by number, 0 for work, 1 for
    // characteristics and 2 for the rule.
    m_views = new QStackedWidget;
    m_views->addWidget(m_workView);
    m_views->addWidget(writeArea);
    m_views->addWidget(m_rule);

    m_panel = new QWidget;
    m_panel->setObjectName(QStringLiteral("barWork"));
    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    auto* panelBars = new QHBoxLayout;
    panelBars->setSpacing(0);
    // All four bands sit side by side in one row. ShowWorkView hides two of the last three, so
    // beside the view buttons only the tools of the chosen view appear.
    for (const QString& band : {QStringLiteral("band_Top"), kWorkBand, kWriteBand, kRuleBand})
        if (auto* bar = qobject_cast<QToolBar*>(m_barWork->bandWidget(band))) {
            bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
            panelBars->addWidget(bar);
        }
    panelBars->addStretch(1);
    panelLayout->addLayout(panelBars);
    panelLayout->addWidget(m_views, 1);

    m_split = new QSplitter(Qt::Vertical);
    m_split->setObjectName(QStringLiteral("picBill"));
    m_split->addWidget(m_billView);
    m_split->addWidget(m_panel);
    m_split->setStretchFactor(0, 3);
    m_split->setStretchFactor(1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (auto* bar = qobject_cast<QToolBar*>(m_barBill->bandWidget(QStringLiteral("barBillTop")))) {
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        layout->addWidget(bar);
    }
    layout->addWidget(m_split, 1);
    if (QWidget* status = m_barBill->bandWidget(QStringLiteral("barBillState")))
        layout->addWidget(status);

    connect(m_barBill, &ui::CommandBars::toolClick, this,
            [this](const QString& key, const QString&, const QString&) { onBillTool(key); });
    // List index 1 means Spec2013 and any other index Plain. This matches the order in which
    // buildBars adds the entries and the int(edition) values that chooseEdition writes back.
    connect(m_barBill, &ui::CommandBars::listChanged, this, [this](const QString& key, int index) {
        if (key == QLatin1String("tool_Edition"))
            chooseEdition(index == 1 ? billmgr::Edition::Spec2013 : billmgr::Edition::Plain);
    });
    connect(m_barWork, &ui::CommandBars::toolClick, this,
            [this](const QString& key, const QString&, const QString&) { onWorkTool(key); });
    connect(m_billView, &grid::GridWidget::rowColChange, this, [this](int row, int) { outlineRowChanged(row); });
    // The whole outline is editable as far as the model is concerned, so this is where editing is
    // narrowed down: only the name and unit of a level 3 row whose Kind is "2" may be changed. The
    // code of such a row, or the name of a section, is refused by cancelling the edit.
    connect(m_billView, &grid::GridWidget::beforeEdit, this, [this](grid::EditEvent* e) {
        const bool userItem = e->row >= 1 && e->row < m_bill.rows()
            && m_bill.text(e->row, O::Grade).toInt() == billmgr::kBillItemLevel && m_bill.text(e->row, O::Kind) == QLatin1String("2");
        if (!userItem || (e->col != O::Name && e->col != O::Unit))
            e->cancel = true;
    });
    connect(m_billView, &grid::GridWidget::afterEdit, this, [this](int row, int col) { outlineEdited(row, col); });
    connect(m_workView, &grid::GridWidget::rowColChange, this, [this](int, int) { updateWorkTools(); });
    connect(m_workView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_barWork->popupMenu(QStringLiteral("band_Pop"), m_workView->mapToGlobal(pos)); });
    connect(m_writeView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        m_barWork->popupMenu(QStringLiteral("band_PopWrite"), m_writeView->mapToGlobal(pos));
    });
    // A search moves the current row in the model, so the lower views are brought up to date
    // explicitly. Passing m_bill.row() instead of the search result means a miss does not hand on
    // -1, and if the grid has already reported the move, the second call returns at once.
    connect(m_find, &QLineEdit::textChanged, this, [this](const QString& text) {
        const int row = billmgr::BillLibraryManager::FindAsTyped(m_bill, text);
        if (row > 0)
            m_billView->setTopRow(row);
        outlineRowChanged(m_bill.row());
    });
    // Enter takes the same path as the toolbar button and looks for a name containing the text,
    // while typing matches the beginning of a code or name.
    connect(m_find, &QLineEdit::returnPressed, this, [this] { onBillTool(QStringLiteral("tool_Find")); });

    ShowWorkPanel(false);
    ShowWorkView(QStringLiteral("tool_Work"));
}

frmManagerBill::~frmManagerBill()
{
    // The grids go before the views: the views' last events must not reach them.
    for (QObject* o : {static_cast<QObject*>(m_billView->viewport()), static_cast<QObject*>(m_workView->viewport()),
                       static_cast<QObject*>(m_workView)})
        o->removeEventFilter(this);
    // Covers a window destroyed without having been closed; after closeEvent or reject this call
    // returns at once.
    Form_Unload();
}

namespace {
// One command is shared by all windows of this class. Being a function-local static, it is created
// on first use, so it can be set before a window exists.
frmManagerBill::MaintenanceCommand& maintenanceCommand()
{
    static frmManagerBill::MaintenanceCommand command;
    return command;
}
}  // namespace

void frmManagerBill::setMaintenanceCommand(MaintenanceCommand command)
{
    maintenanceCommand() = std::move(command);
}

void frmManagerBill::addMaintenanceButtons()
{
    // Five buttons of the regional-data maintenance stand on the bar's top band, one under the
    // other, and stay hidden: nothing in the window shows them.
    QWidget* bar = m_barBill->bandWidget(QStringLiteral("barBillTop"));
    const struct {
        const char* name;
        const char* caption;
        int top, height;
    } buttons[] = {{"Command1", "追加机械现价库", 720, 615},
                   {"Command2", "追加材料地区价", 1560, 615},
                   {"Command3", "追加定额地区价", 2400, 615},
                   {"Command4", "追加换算地区价", 3240, 735},
                   {"Command5", "追加费用文件", 4200, 735}};
    // Positions and heights are given in twips and divided down to pixels: a top of 720 becomes 48
    // and a height of 615 becomes 41.
    constexpr int kTwipsPerPixel = 15;
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(buttons[i].caption), bar ? bar : this);
        b->setObjectName(QString::fromLatin1(buttons[i].name));
        b->setGeometry(240 / kTwipsPerPixel, buttons[i].top / kTwipsPerPixel, 2295 / kTwipsPerPixel,
                       buttons[i].height / kTwipsPerPixel);
        b->hide();
        // The command is looked up at the click, not when the button is made, so one set later
        // still takes effect. It receives the number in the button's name: 1 for Command1 up to 5
        // for Command5. Without a command the click does nothing.
        connect(b, &QPushButton::clicked, this, [i] {
            if (maintenanceCommand())
                maintenanceCommand()(i + 1);
        });
    }
}

void frmManagerBill::buildBars()
{
    m_barBill = new ui::CommandBars(this);
    m_barBill->setObjectName(QStringLiteral("barBill"));
    BandDef top{QStringLiteral("barBillTop"), BandKind::ToolBar, QStringLiteral("清单编辑"), {}};
    ToolDef sx = tool("tool_SX", QStringLiteral("属性"));
    ToolDef jd = tool("tool_JD", QStringLiteral("缩放"), ToolKind::Menu);
    // The menu names its popup by key; the band barShow is defined further down and passed to the
    // same build() call.
    jd.subBand = QStringLiteral("barShow");
    ToolDef findText = tool("tool_FindTxt", QString(), ToolKind::Control);
    ToolDef edition = tool("tool_Edition", QStringLiteral("清单库"), ToolKind::ComboList);
    edition.hint = QStringLiteral("维护的清单库");
    top.tools = {sx,
                 tool("tool_Add", QStringLiteral("添加")),
                 tool("tool_Del", QStringLiteral("删除")),
                 separator("tool_Line1"),
                 jd,
                 tool("tool_Find", QStringLiteral("定位")),
                 findText,
                 separator("tool_Line1"),
                 // 材料 has no action here.
                 disabled(tool("tool_CJ", QStringLiteral("材料"))),
                 tool("tool_DE", QStringLiteral("定额")),
                 tool("tool_Unload", QStringLiteral("返回")),
                 separator("tool_Line3"),
                 edition};
    BandDef show{QStringLiteral("barShow"), BandKind::Popup, QString(), {}};
    // The last letter of each key carries the outline level, which onBillTool decodes.
    show.tools = {tool("Show_S", QStringLiteral("按系统展开")), tool("Show_C", QStringLiteral("按章展开")),
                  tool("Show_N", QStringLiteral("按节展开")), tool("Show_Z", QStringLiteral("按清单子目展开"))};
    BandDef state{QStringLiteral("barBillState"), BandKind::Status, QString(), {}};
    state.tools = {disabled(tool("tool_BillIndex", QStringLiteral("清单目录"), ToolKind::Label)),
                   tool("tool_Num", QStringLiteral("Num Lock"), ToolKind::Label),
                   tool("tool_Cap", QStringLiteral("Caps Lock"), ToolKind::Label)};
    m_barBill->build({top, show, state});
    // Fills the Control slot declared above with the find box, which the window keeps a pointer to
    // for reading its text.
    m_barBill->setToolWidget(QStringLiteral("tool_FindTxt"), m_find);
    m_barBill->addListItem(QStringLiteral("tool_Edition"), QStringLiteral("03/08规范清单"), 0);
    m_barBill->addListItem(QStringLiteral("tool_Edition"), QStringLiteral("13规范清单"), 1);
    // The constructor connects listChanged only after buildBars has returned, so this first choice
    // does not reach chooseEdition while no library is open.
    m_barBill->setListIndex(QStringLiteral("tool_Edition"), 0);
    // Comes after build(), because the buttons take the finished top band as their parent and fall
    // back to the window when there is none.
    addMaintenanceButtons();

    m_barWork = new ui::CommandBars(this);
    m_barWork->setObjectName(QStringLiteral("barWork"));
    BandDef views{QStringLiteral("band_Top"), BandKind::ToolBar, QStringLiteral("工程内容"), {}};
    views.tools = {tool("tool_Work", QStringLiteral("工程内容")), tool("tool_Write", QStringLiteral("项目特征")),
                   tool("tool_Rule", QStringLiteral("计算规则"))};
    BandDef work{kWorkBand, BandKind::ToolBar, QString(), workTools()};
    BandDef write{kWriteBand, BandKind::ToolBar, QString(), writeTools()};
    BandDef rule{kRuleBand, BandKind::ToolBar, QString(), {tool("tool_Save", QStringLiteral("保存计算规则"))}};
    BandDef pop{QStringLiteral("band_Pop"), BandKind::Popup, QString(), workTools()};
    BandDef popWrite{QStringLiteral("band_PopWrite"), BandKind::Popup, QString(), writeTools()};
    m_barWork->build({views, work, write, rule, pop, popWrite});
}

// Opens the library and fills the outline before the window is used. If a read fails after the
// opening, the databases are closed again and the error is passed on as AppError, so a caller has
// one kind of failure to handle for both steps.
void frmManagerBill::load()
{
    m_manager->open();  // AppError: the window is not shown
    try {
        FillBillToVsg();
        m_bill.setColComboList(O::Unit, m_manager->UnitList());
    } catch (const std::exception& e) {
        m_manager->close();
        throw AppError(1, QStringLiteral("frmManagerBill"), errorDescription(e));
    }
    m_manager->setWorkChanged(false);
}

// While the outline is refilled its current row moves about. The flag makes outlineRowChanged
// ignore those moves, and the small guard object clears it even when the read throws; otherwise
// the views would stop following the outline for good.
void frmManagerBill::FillBillToVsg()
{
    m_filling = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_filling};
    m_manager->FillBillToVsg(m_bill);
    m_bill.setEditable(true);
    // Records the row the fill made current as already handled. The fill alone therefore shows no
    // item; refillOutline resets this value when it wants one shown.
    m_outlineRow = m_bill.row();
}

QString frmManagerBill::ruleText() const
{
    return m_rule->toPlainText();
}

void frmManagerBill::setRuleText(const QString& text)
{
    m_rule->setPlainText(text);
}

// Asks isHidden, not isVisible, because a panel counts as invisible while its window is not yet
// shown. The tool_SX toggle depends on the panel's own state.
bool frmManagerBill::workPanelShown() const
{
    return !m_panel->isHidden();
}

void frmManagerBill::ShowWorkPanel(bool on)
{
    m_panel->setVisible(on);
    m_barBill->setChecked(QStringLiteral("tool_SX"), on);
}

// Switches page, checked button and tool band together. A key other than tool_Write or tool_Rule
// falls back to page 0 and the work tools.
void frmManagerBill::ShowWorkView(const QString& key)
{
    // Leaving the work view stores its pending norm edits.
    if (m_view == QLatin1String("tool_Work") && key != m_view)
        m_manager->SaveWorkDM(m_work);
    int page = 0;
    QString band = kWorkBand;
    if (key == QLatin1String("tool_Write")) {
        page = 1;
        band = kWriteBand;
    } else if (key == QLatin1String("tool_Rule")) {
        page = 2;
        band = kRuleBand;
    }
    for (const char* k : {"tool_Work", "tool_Write", "tool_Rule"})
        m_barWork->setChecked(QString::fromLatin1(k), false);
    m_barWork->setChecked(key, true);
    for (const QString& b : {kWorkBand, kWriteBand, kRuleBand})
        if (QWidget* w = m_barWork->bandWidget(b))
            w->setVisible(b == band);
    m_views->setCurrentIndex(page);
    m_view = key;
}

// Empties the lower views when no item is shown. Forgetting the item also clears the changed flag,
// so the emptied work grid is not later stored as an item's norms. One row is left in the work
// grid because row 0 is the header.
void frmManagerBill::clearViews()
{
    m_manager->forgetShownBill();
    m_work.setRows(1);
    m_manager->FillWriteToVsg(m_write, QString());
    m_rule->clear();
    updateWorkTools();
}

// Moving and deleting apply to norm rows only. A work content has Kind "1" and switches the three
// tools off, as does the header or a current row outside the grid.
void frmManagerBill::updateWorkTools()
{
    const int r = m_work.row();
    const bool normRow = r >= 1 && r < m_work.rows() && m_work.text(r, W::Kind) != QLatin1String("1");
    for (const char* k : {"tool_Up", "tool_Down", "tool_Del"})
        m_barWork->setEnabled(QString::fromLatin1(k), normRow);
}

// Called both by the grid's signal and directly after searches and refills; comparing with
// m_outlineRow lets the second call for the same row fall through.
void frmManagerBill::outlineRowChanged(int row)
{
    if (m_filling || row == m_outlineRow)
        return;
    // Set before ShowBill, so a row it refuses is not tried again by the next call. For a section
    // row ShowBill returns false and the previous item stays in the views, rule text included.
    m_outlineRow = row;
    QString rule;
    if (m_manager->ShowBill(m_bill, row, m_work, m_write, &rule)) {
        setRuleText(rule);
        updateWorkTools();
    }
}

// Finds the outline row of the item in the lower views by its ID, since the current row may be a
// section or another item. Gives -1 when no item is shown or its row is not in the outline.
int frmManagerBill::shownOutlineRow() const
{
    const long id = m_manager->shownBillId();
    if (id == 0)
        return -1;
    const QString text = QString::number(id);
    for (int r = 1; r < m_bill.rows(); ++r)
        if (m_bill.text(r, O::Id) == text)
            return r;
    return -1;
}

// Rereads the outline and selects the item with the given ID. With 0 or an ID that is not found,
// row 1 is selected, and with only the header row left nothing is.
void frmManagerBill::refillOutline(long selectId)
{
    try {
        FillBillToVsg();
    } catch (const std::exception& e) {
        billmgr::BillLibraryManager::Warn(errorDescription(e));
        return;
    }
    int row = m_bill.rows() > 1 ? 1 : -1;
    if (selectId != 0) {
        const QString text = QString::number(selectId);
        for (int r = 1; r < m_bill.rows(); ++r)
            if (m_bill.text(r, O::Id) == text) {
                row = r;
                break;
            }
    }
    if (row > 0) {
        // The row number may be the same as before although it now holds another item. Setting -1
        // makes outlineRowChanged treat it as new.
        m_outlineRow = -1;
        m_bill.setCurrentCell(row, O::Name);
        // Leaves three rows of context above the selected one: row 50 puts row 47 at the top,
        // while rows 1 to 4 start at row 1.
        m_billView->setTopRow(std::max(1, row - 3));
        outlineRowChanged(row);
    }
}

void frmManagerBill::chooseEdition(billmgr::Edition edition)
{
    // Also ends the matter when setListIndex below reports the edition already in use.
    if (edition == m_manager->edition())
        return;
    // The edits belong to the old edition's tables, so they are stored before setEdition redirects
    // the writes. If that fails, the edition stays and the list is set back to show it.
    if (!m_manager->SaveWorkDM(m_work)) {
        m_barBill->setListIndex(QStringLiteral("tool_Edition"), int(m_manager->edition()));
        return;
    }
    m_manager->setEdition(edition);
    m_barBill->setListIndex(QStringLiteral("tool_Edition"), int(edition));
    // The shown ID is from the other set of tables and means nothing in the new one, so it is
    // forgotten before the outline is read again.
    clearViews();
    refillOutline(0);
}

void frmManagerBill::onBillTool(const QString& key)
{
    // Each outline tool first clears the level marks; only a Show_ key sets one again.
    for (const char* k : {"Show_S", "Show_C", "Show_N", "Show_Z"})
        m_barBill->setChecked(QString::fromLatin1(k), false);
    if (key == QLatin1String("tool_SX")) {
        ShowWorkPanel(!workPanelShown());
    } else if (key == QLatin1String("tool_Add")) {
        addBill();
    } else if (key == QLatin1String("tool_Del")) {
        deleteBill();
    } else if (key == QLatin1String("tool_Find")) {
        const int row = billmgr::BillLibraryManager::FindName(m_bill, m_find->text());
        if (row > 0)
            m_billView->setTopRow(row);
        outlineRowChanged(m_bill.row());
    } else if (key == QLatin1String("tool_DE")) {
        openNormLibrary();
    } else if (key == QLatin1String("tool_Unload")) {
        close();
    } else if (key.startsWith(QLatin1String("Show_"))) {
        // The position of the letter is the level: S is 0, C is 1, N is 2 and Z is 3. Show_N
        // therefore calls ShowToLevel with 2.
        const QString levels = QStringLiteral("SCNZ");
        const int level = levels.indexOf(key.mid(5));
        if (level >= 0) {
            billmgr::BillLibraryManager::ShowToLevel(m_bill, level);
            m_barBill->setChecked(key, true);
        }
    }
}

// Adds an item to the section of the current row, which may be the section itself or one of its
// items. Pending norm edits are stored first, because the refill moves the views to the new item;
// if that fails nothing is added.
void frmManagerBill::addBill()
{
    const int r = m_bill.row();
    const QString code = r >= 1 && r < m_bill.rows() ? m_bill.text(r, O::Code) : QString();
    if (!m_manager->SaveWorkDM(m_work))
        return;
    const billmgr::BillLibraryManager::AddResult added = m_manager->AddBill(code);
    if (added.code.isEmpty())
        return;
    refillOutline(added.id);
    // The new item's name is typed at once.
    if (isVisible() && m_bill.row() > 0)
        m_billView->editCell(m_bill.row(), O::Name);
}

void frmManagerBill::deleteBill()
{
    const int r = m_bill.row();
    if (r < 1 || r >= m_bill.rows())
        return;
    const long id = m_bill.text(r, O::Id).toLong();
    // Edits pending for another item are stored before the deletion, and a failure stops it. When
    // the shown item is itself the one to delete, its edits would go with it and are not stored.
    if (id != m_manager->shownBillId() && !m_manager->SaveWorkDM(m_work))
        return;
    // The manager has no window of its own and asks through this callback. An answer other than
    // Yes counts as No.
    const bool deleted = m_manager->DeleteBill(id, [](const QString& question) {
        return ui::MsgBox(question, ui::Buttons::YesNo, ui::Icon::Warning, billmgr::kCaption) == ui::Answer::Yes;
    });
    if (!deleted)
        return;
    // An ID of 0 means the manager has let go of the shown item, so its leftover rows have to
    // leave the views before the outline is read again.
    if (m_manager->shownBillId() == 0)
        clearViews();
    refillOutline(0);
}

void frmManagerBill::outlineEdited(int row, int col)
{
    if (row < 1 || row >= m_bill.rows() || (col != O::Name && col != O::Unit))
        return;
    // Typing into a new item's cell keeps its single blank in front: the blanks around are dropped.
    const QString text = m_bill.text(row, col).trimmed();
    // The trimmed text goes back into the grid so that the outline shows what is stored. Name and
    // unit are stored together even when only one of them was edited.
    m_bill.setText(row, col, text);
    m_manager->SaveNameUnit(m_bill.text(row, O::Id).toLong(), m_bill.text(row, O::Name), m_bill.text(row, O::Unit));
}

// Lets the user choose the work contents of the shown item. Pending norm edits are stored first,
// because after a confirmed choice the grid is filled anew from the library and would lose them.
// Leaving the chooser in another way keeps the grid as it is.
void frmManagerBill::chooseWorkContents()
{
    const long id = m_manager->shownBillId();
    if (id == 0 || !m_manager->SaveWorkDM(m_work))
        return;
    frmManagerBill_WorkEdit chooser(this);
    chooser.askText = askText;
    chooser.setConnection(&m_manager->library(), m_manager->tables());
    chooser.setBillId(id);
    chooser.exec();
    if (chooser.unloadState() == billmgr::kSure) {
        try {
            m_manager->FillWorkToVsg(m_work, id);
        } catch (const std::exception& e) {
            billmgr::BillLibraryManager::Warn(errorDescription(e));
        }
        updateWorkTools();
    }
}

// Works on the shown item's row, not the current one. The BeWrite column holds the item's list for
// later use: copying and the next opening of this chooser read it from there, so a confirmed list
// is written to the outline as well as to the characteristic view.
void frmManagerBill::chooseCharacteristics()
{
    const int row = shownOutlineRow();
    if (row < 0)
        return;
    frmManagerBill_WriteEdit chooser(this);
    chooser.askText = askText;
    chooser.setConnection(&m_manager->library(), m_manager->tables());
    chooser.setBillId(m_bill.text(row, O::Id).toLongLong());
    chooser.setBillWriteString(m_bill.text(row, O::BeWrite));
    chooser.exec();
    if (chooser.unloadState() == billmgr::kSure) {
        m_bill.setText(row, O::BeWrite, chooser.billWriteString());
        try {
            m_manager->FillWriteToVsg(m_write, chooser.billWriteString());
        } catch (const std::exception& e) {
            billmgr::BillLibraryManager::Warn(errorDescription(e));
        }
    }
}

void frmManagerBill::onWorkTool(const QString& key)
{
    // Changing the view is handled on its own and skips the refresh of the norm tools at the end.
    if (key == QLatin1String("tool_Work") || key == QLatin1String("tool_Write") || key == QLatin1String("tool_Rule")) {
        ShowWorkView(key);
        return;
    }
    if (key == QLatin1String("tool_AddWork")) {
        chooseWorkContents();
    } else if (key == QLatin1String("tool_AddDM")) {
        // The optional tells a cancelled question, which leaves it empty, from a confirmed one
        // with no text. When askText is set it answers in place of the dialog, so the command can
        // run without a person at the screen.
        std::optional<QString> answer;
        if (askText) {
            answer = askText(billmgr::kEnterNormCode, QString());
        } else {
            bool ok = false;
            const QString text =
                QInputDialog::getText(this, billmgr::kCaption, billmgr::kEnterNormCode, QLineEdit::Normal, QString(), &ok);
            if (ok)
                answer = text;
        }
        // The work grid belongs to the shown item, so without one the answer is dropped.
        if (answer && m_manager->shownBillId() != 0)
            m_manager->AddDM(m_work, *answer);
    } else if (key == QLatin1String("tool_Up")) {
        m_manager->MoveDMUp(m_work);
    } else if (key == QLatin1String("tool_Down")) {
        m_manager->MoveDMDown(m_work);
    } else if (key == QLatin1String("tool_Del")) {
        m_manager->DeleteDM(m_work);
    } else if (key == QLatin1String("tool_BeWrite")) {
        chooseCharacteristics();
    } else if (key == QLatin1String("tool_CopyWrite")) {
        const int row = shownOutlineRow();
        if (row > 0)
            m_manager->CopyWrite(m_bill.text(row, O::BeWrite));
    } else if (key == QLatin1String("tool_PasteWrite")) {
        const int row = shownOutlineRow();
        // An empty clipboard brings a message, whereas a missing shown item ends the command
        // silently. The clipboard is part of the session state and outlives this window, so a list
        // copied in an earlier opening can still be pasted.
        if (billmgr::Session().clipboard.isEmpty() || row < 0) {
            if (billmgr::Session().clipboard.isEmpty())
                billmgr::BillLibraryManager::Warn(billmgr::kNothingCopied);
            return;
        }
        if (const auto pasted = m_manager->PasteWrite(m_bill.text(row, O::Id).toLong())) {
            // Keeps the outline's copy of the list in step with the stored one before the view is
            // filled from it.
            m_bill.setText(row, O::BeWrite, *pasted);
            try {
                m_manager->FillWriteToVsg(m_write, *pasted);
            } catch (const std::exception& e) {
                billmgr::BillLibraryManager::Warn(errorDescription(e));
            }
        }
    } else if (key == QLatin1String("tool_Save")) {
        if (m_manager->shownBillId() != 0)
            m_manager->SaveRule(m_manager->shownBillId(), ruleText());
    }
    // Adding, moving or deleting can leave a row of another kind current, so the norm tools are
    // set again after each command.
    updateWorkTools();
}

void frmManagerBill::openNormLibrary()
{
    // A norm library window the main window has open is brought forward, modal over this one
    // while it is shown, rather than opened a second time.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* open = qobject_cast<frmManagerDE*>(w);
        if (open && open->isVisible()) {
            // Hidden first so that the modality set by runModal takes effect when the window is
            // shown again.
            open->hide();
            runModal(open);
            return;
        }
    }
    frmManagerDE::Inputs inputs;
    inputs.appPath = m_in.appPath;
    inputs.dataFolder = m_in.dataFolder;
    inputs.password = m_in.password;
    inputs.deIndex = 1;
    // This window belongs to the function: runModal returns once it is hidden, and it is destroyed
    // on leaving.
    auto window = std::make_unique<frmManagerDE>(inputs);
    if (!window->load())
        return;
    runModal(window.get());
}

bool frmManagerBill::eventFilter(QObject* watched, QEvent* event)
{
    // The name and work-content columns take the width the other columns leave.
    if (event->type() == QEvent::Resize) {
        // The fixed amounts leave room for the other columns, and 1200 twips is the least width.
        // With a view of 9000 twips the name column gets 5400; with 4000 the rest would be 400, so
        // it gets 1200.
        if (watched == m_billView->viewport())
            m_bill.setColWidth(O::Name, std::max(1200, viewTwips(m_billView) - 3600));
        else if (watched == m_workView->viewport())
            m_work.setColWidth(W::Text, std::max(1200, viewTwips(m_workView) - 1600));
    }
    // Pending norm edits are stored when the work grid loses the focus.
    if (watched == m_workView && event->type() == QEvent::FocusOut)
        m_manager->SaveWorkDM(m_work);
    // Watched events are not swallowed; the base class decides, so the grids still do their own
    // resizing and focus handling.
    return QDialog::eventFilter(watched, event);
}

// Stores the last norm edits and closes the databases, in that order, since storing needs the open
// library. It is reached from closeEvent, reject and the destructor, and the flag lets only the
// first call act.
void frmManagerBill::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // After a failed load() the library is already closed, and there is nothing to store into.
    if (m_manager->library().isOpen())
        m_manager->SaveWorkDM(m_work);
    m_manager->close();
}

// The base closeEvent calls reject() on a visible dialog, so closing by the title bar passes
// through Form_Unload twice.
void frmManagerBill::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    QDialog::closeEvent(event);
}

// Escape ends a dialog through reject() without a close event, so the edits have to be stored here
// as well.
void frmManagerBill::reject()
{
    Form_Unload();
    QDialog::reject();
}
