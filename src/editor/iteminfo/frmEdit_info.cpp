/*
 * Builds the item pane's widgets and keeps them in step with ResourcePane, which owns the
 * resource, totals and mix grids and the coefficient texts. The editor is bound first through
 * setEditorSlot, then feeds the current row's codes and kind and calls the fill methods. User
 * actions travel the other way: a tool click or a committed edit goes to ResourcePane, and
 * syncBoxes then copies the resulting state back to the boxes and tools. Two stacked pages, pic1
 * and pic2, hold the bill and norm layouts, and a resize picks between them from the editor's
 * current row.
 */
#include "editor/iteminfo/frmEdit_info.h"

#include "editor/iteminfo/PaneHooks.h"
#include "editor/iteminfo/BillPanel.h"

#include "editor/fees/ItemFeePage.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/CheckedNumber.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>

namespace {

// The band names serve both to define the bands in buildBars and to find them again, kBar for
// moving the toolbar into the tab and kPopup for opening the context menu.
const QString kBar = QStringLiteral("barCJ");
const QString kPopup = QStringLiteral("popCJ");
const QString kMixTool = QStringLiteral("PBFind");
const QString kMunicipalTool = QStringLiteral("CJYB4");

// Captions and hints hold Chinese text and are read as UTF-8; keys are plain ASCII, so Latin-1 is
// enough for them.
ui::ToolDef tool(const char* key, const char* caption, const char* hint = "")
{
    ui::ToolDef t;
    t.key = QString::fromLatin1(key);
    t.caption = QString::fromUtf8(caption);
    t.hint = QString::fromUtf8(hint);
    return t;
}

ui::ToolDef separator()
{
    ui::ToolDef t;
    t.kind = ui::ToolKind::Separator;
    return t;
}

// The fee grid of the tab "子目取费": one header row of nine columns.
void layoutFeeGrid(grid::GridModel& fy)
{
    // Clearing first drops earlier content. Row 0 is the fixed header, so setRows(1) elsewhere in
    // this class empties the grid of fees while keeping its headings.
    fy.clear();
    fy.setCols(9);
    fy.setRows(1);
    fy.setFixedRows(1);
    fy.setFixedCols(0);
    const int widths[9] = {300, 600, 3000, 800, 2500, 1500, 2500, 0, 0};
    const char* headers[9] = {"", "序号", "费用名称", "费率", "说明", "金额", "基数", "特征值", ""};
    for (int c = 0; c < 9; ++c) {
        fy.setColWidth(c, widths[c]);
        // A width of 0 marks a column that carries data without being shown; here these are
        // columns 7 and 8.
        fy.setColHidden(c, widths[c] == 0);
        fy.setText(0, c, QString::fromUtf8(headers[c]));
    }
    fy.setColAlignment(1, grid::Alignment::CenterCenter);
    fy.setColAlignment(2, grid::Alignment::LeftCenter);
    fy.setColAlignment(3, grid::Alignment::RightCenter);
    fy.setColAlignment(5, grid::Alignment::RightCenter);
    fy.setColAlignment(6, grid::Alignment::LeftCenter);
}

grid::GridWidget* readOnlyView(grid::GridModel* model, const QString& name, QWidget* parent)
{
    auto* view = new grid::GridWidget(model, parent);
    view->setObjectName(name);
    // Editing is blocked twice: the view starts no edit on its own triggers, and an edit begun in
    // another way is cancelled in beforeEdit.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QObject::connect(view, &grid::GridWidget::beforeEdit, view, [](grid::EditEvent* e) { e->cancel = true; });
    return view;
}

}  // namespace

frmEdit_info::frmEdit_info(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmEdit_info"));
    setWindowTitle(QStringLiteral("子目信息"));
    layoutFeeGrid(m_fy);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pics = new QStackedWidget(this);
    outer->addWidget(m_pics);

    // pic1: the bill item's characteristics and rule, which the bill library fills.
    m_billPanel = new iteminfo::BillPanel(m_pics);
    pic1 = m_billPanel;
    m_pics->addWidget(pic1);

    pic2 = new QWidget(m_pics);
    pic2->setObjectName(QStringLiteral("pic2"));
    auto* pic2Layout = new QVBoxLayout(pic2);
    pic2Layout->setContentsMargins(0, 0, 0, 0);
    stDE = new QTabWidget(pic2);
    stDE->setObjectName(QStringLiteral("stDE"));
    stDE->setTabPosition(QTabWidget::South);
    pic2Layout->addWidget(stDE);
    m_pics->addWidget(pic2);

    picCJ = new QWidget(stDE);
    picCJ->setObjectName(QStringLiteral("picCJ"));
    auto* cjLayout = new QVBoxLayout(picCJ);
    cjLayout->setContentsMargins(0, 0, 0, 0);
    cjLayout->setSpacing(2);
    m_bars = new ui::CommandBars(this);
    // The bands must be built before bandWidget can return the toolbar that is moved into picCJ
    // below.
    buildBars();
    if (auto* bar = qobject_cast<QToolBar*>(m_bars->bandWidget(kBar))) {
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->setParent(picCJ);
        cjLayout->addWidget(bar);
    }
    connect(m_bars, &ui::CommandBars::toolClick, this,
            [this](const QString& key, const QString&, const QString&) { onToolClick(key); });

    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    vsfCJ = new grid::GridWidget(&m_pane.vsfCJ(), picCJ);
    vsfCJ->setObjectName(QStringLiteral("vsfCJ"));
    // Needs vsfCJ to exist, since it connects that view's edit signals to the pane.
    connectResourceEdits();
    vsfCJ->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vsfCJ, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        m_bars->popupMenu(kPopup, vsfCJ->viewport()->mapToGlobal(pos));
    });
    // Mouse presses in an item view arrive at its viewport, so the filter that closes the mix grid
    // has to sit there and not on vsfCJ itself.
    vsfCJ->viewport()->installEventFilter(this);
    vsfCJ->verticalHeader()->setMinimumSectionSize(twips(300));
    row->addWidget(vsfCJ, 1);
    vsfTotal = readOnlyView(&m_pane.vsfTotal(), QStringLiteral("vsfTotal"), picCJ);
    // Wide enough for the labels and both columns whole.
    vsfTotal->setFixedWidth(twips(4200));
    vsfTotal->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vsfTotal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vsfTotal->verticalHeader()->setMinimumSectionSize(twips(300));
    row->addWidget(vsfTotal);

    auto* frmCoe = new QGroupBox(QStringLiteral("系数调整"), picCJ);
    frmCoe->setObjectName(QStringLiteral("frmCoe"));
    // The 40 is added in pixels after the conversion: at 96 dpi, 1755 twips give 117, so the box
    // is 157 pixels wide.
    frmCoe->setFixedWidth(twips(1755) + 40);
    auto* coe = new QGridLayout(frmCoe);
    const auto box = [this, frmCoe](const char* name) {
        auto* e = new QLineEdit(frmCoe);
        e->setObjectName(QString::fromLatin1(name));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The filter lets coefficientKey take the arrow and Enter keys before the line edit
        // handles them.
        e->installEventFilter(this);
        // A value is applied when it is committed (Enter, an arrow, leaving the box), not per key.
        connect(e, &QLineEdit::editingFinished, this, &frmEdit_info::commitCoefficients);
        return e;
    };
    txtMan = box("txtMan");
    txtMate = box("txtMate");
    txtMach = box("txtMach");
    coe->addWidget(new QLabel(QStringLiteral("人工"), frmCoe), 0, 0);
    coe->addWidget(txtMan, 0, 1);
    coe->addWidget(new QLabel(QStringLiteral("材料"), frmCoe), 1, 0);
    coe->addWidget(txtMate, 1, 1);
    coe->addWidget(new QLabel(QStringLiteral("机械"), frmCoe), 2, 0);
    coe->addWidget(txtMach, 2, 1);
    chkMC = new QCheckBox(QStringLiteral("体现到名称"), frmCoe);
    chkMC->setObjectName(QStringLiteral("chkMC"));
    coe->addWidget(chkMC, 3, 0, 1, 2);
    cmdClearMC = new QPushButton(QStringLiteral("清除定额名称中系数"), frmCoe);
    cmdClearMC->setObjectName(QStringLiteral("cmdClearMC"));
    connect(cmdClearMC, &QPushButton::clicked, this, [this] { m_pane.ClearCoeMark(); });
    coe->addWidget(cmdClearMC, 4, 0, 1, 2);
    coe->setRowStretch(5, 1);
    row->addWidget(frmCoe);
    cjLayout->addLayout(row, 1);

    // The mix proportions float over the resource tab.
    vsfPB = readOnlyView(&m_pane.vsfPB(), QStringLiteral("vsfPB"), picCJ);
    vsfPB->verticalHeader()->setMinimumSectionSize(twips(275));
    // Hidden until showMixProportions places it. It belongs to no layout, so its geometry is set
    // by hand there.
    vsfPB->hide();
    stDE->addTab(picCJ, QStringLiteral("定额数据"));

    picFY = new QWidget(stDE);
    picFY->setObjectName(QStringLiteral("picFY"));
    auto* fyLayout = new QVBoxLayout(picFY);
    fyLayout->setContentsMargins(0, 0, 0, 0);
    vsfFY = readOnlyView(&m_fy, QStringLiteral("vsfFY"), picFY);
    vsfFY->verticalHeader()->setMinimumSectionSize(twips(300));
    fyLayout->addWidget(vsfFY);
    stDE->addTab(picFY, QStringLiteral("子目取费"));
    // The fee tab is kept out of sight, but its page and grid exist and FillFYInfo can still fill
    // them.
    stDE->setTabVisible(1, false);

    // Runs last because it touches the boxes, the tools and vsfPB, which must exist by now.
    syncBoxes();
    MovePic2();
}

frmEdit_info::~frmEdit_info()
{
    // The boxes say nothing more to a pane that is going (a focus lost now commits nothing).
    for (QLineEdit* box : {txtMan, txtMate, txtMach}) {
        // Deleting the views below can move the focus, and a box losing it would emit
        // editingFinished and call commitCoefficients on a half-destroyed pane.
        box->removeEventFilter(this);
        box->disconnect(this);
    }
    // The views go before the grids they show.
    vsfCJ->viewport()->removeEventFilter(this);
    vsfCJ->disconnect(this);
    // These views point at grids inside m_pane and m_fy. Members are destroyed before QWidget
    // deletes its children, so the views are deleted here by hand while their grids still exist.
    delete vsfPB;
    delete vsfCJ;
    delete vsfTotal;
    delete vsfFY;
}

int frmEdit_info::twips(int value) const
{
    // There are 1440 twips to an inch, so at 96 dpi 300 twips become 20 pixels. The division drops
    // the fraction: 275 twips give 18, not 18.33.
    return value * logicalDpiX() / 1440;
}

// The keys given here are the ones runTool and syncBoxes compare against, so a renamed key has to
// change in those places too. The popup repeats keys of the toolbar, which makes a click in either
// band run the same command.
void frmEdit_info::buildBars()
{
    ui::BandDef bar;
    bar.name = kBar;
    bar.kind = ui::BandKind::ToolBar;
    bar.tools = {tool("AddOneCJ", "插入"),
                 tool("DelOneCJ", "删除"),
                 tool("PBFind", "配比组成"),
                 tool("TotalPrice", "汇总"),
                 tool("FindCJ", "查找材机"),
                 tool("SaveToDB", "存入换算库"),
                 separator(),
                 tool("CJYB1", "湿拌砂浆", "济建标字2009-8,扣人工0.4,扣灰浆搅拌机"),
                 tool("CJYB2", "散装干拌", "扣人工0.25,增水0.29,增电2.15,扣灰浆搅拌机"),
                 tool("CJYB3", "袋装干拌", "扣人工0.16,增水0.29"),
                 tool("CJYB4", "市政商砼", "扣人工3.5,扣搅拌 翻斗 吊车机械"),
                 separator(),
                 tool("CJPrint", "输出"),
                 tool("UndoHS", "取消换算"),
                 tool("CJModify", "临时材机")};
    ui::BandDef popup;
    popup.name = kPopup;
    popup.kind = ui::BandKind::Popup;
    popup.tools = {tool("AddOneCJ", "插入"), tool("DelOneCJ", "删除"), tool("PBFind", "查询配比组成"),
                   tool("TotalPrice", "汇总生效"), tool("FindCJ", "查找材机")};
    m_bars->build({bar, popup});
    // Hidden at the start; syncBoxes shows it again when the pane reports municipalConcrete.
    m_bars->setVisible(kMunicipalTool, false);
}

// Switches the pane to the editor of another slot. The old editor is disconnected before the new
// one is bound; otherwise its later destruction would run the lambda below and unbind the new
// editor. An unknown slot that yields no editor simply leaves the pane bound to nullptr.
void frmEdit_info::setEditorSlot(int slot)
{
    m_slot = slot;
    iteminfo::ItemPaneEditor* editor = iteminfo::ItemPaneEditorOfSlot(slot);
    if (m_editorWindow)
        disconnect(m_editorWindow, nullptr, this, nullptr);
    m_pane.bind(editor);
    // The editor is held through an interface type, so a cross-cast is needed to reach the QObject
    // whose destroyed signal is watched. A null editor gives a null result.
    m_editorWindow = dynamic_cast<QObject*>(editor);
    if (m_editorWindow)
        connect(m_editorWindow, &QObject::destroyed, this, [this] {
            // The editor shown is gone: the pane shows nothing of it.
            m_pane.bind(nullptr);
            m_slot = 0;
            m_fy.setRows(1);
            syncBoxes();
        });
    // The fees listed belong to the previous editor, so just the header row stays until FillFYInfo
    // runs again.
    m_fy.setRows(1);
    syncBoxes();
}

bool frmEdit_info::showsNormLayout() const
{
    return m_pics->currentWidget() == pic2;
}

void frmEdit_info::MovePic1()
{
    m_pics->setCurrentWidget(pic1);
}

void frmEdit_info::MovePic2()
{
    m_pics->setCurrentWidget(pic2);
}

// Copies the pane's state to the widgets after anything that may have changed it. Calling setText
// does not emit editingFinished, so writing the boxes here does not commit them again.
void frmEdit_info::syncBoxes()
{
    txtMan->setText(m_pane.txtMan);
    txtMate->setText(m_pane.txtMate);
    txtMach->setText(m_pane.txtMach);
    m_bars->setVisible(kMunicipalTool, m_pane.municipalConcrete());
    // A main-material row is never turned into a converted norm: its view offers only its own
    // rows' insertion and removal and 汇总, while it holds a list that may be stored.
    const bool resources = m_pane.GetShowKind != 3;
    // With GetShowKind 3 these tools are off, matching runTool, which ignores their keys for that
    // kind.
    for (const char* key : {"PBFind", "CJYB1", "CJYB2", "CJYB3", "CJYB4", "CJPrint", "UndoHS", "CJModify", "SaveToDB"})
        m_bars->setEnabled(QString::fromLatin1(key), resources);
    for (const char* key : {"AddOneCJ", "DelOneCJ", "TotalPrice"})
        m_bars->setEnabled(QString::fromLatin1(key), resources || m_pane.mainMaterialView());
    // The material finder sits on the lookup floor, reached through its hook.
    m_bars->setEnabled(QStringLiteral("FindCJ"), resources && bool(iteminfo::ResourceFinderHook()));
    if (!m_pane.pbVisible)
        vsfPB->hide();
}

void frmEdit_info::FillCJtoVsf(int SendKind)
{
    m_pane.FillCJtoVsf(SendKind);
    syncBoxes();
}

void frmEdit_info::LoadZCInfo()
{
    m_pane.LoadZCInfo();
    syncBoxes();
}

void frmEdit_info::CaleHJ()
{
    m_pane.CaleHJ();
}

// Refills the fee grid from the editor's current sheet. Without a loaded editor, or on a tab other
// than 1 or 2, it returns early and leaves the grid as it was.
void frmEdit_info::FillFYInfo(const QString&)
{
    iteminfo::ItemPaneEditor* editor = m_pane.editor();
    if (!editor || !editor->isLoaded())
        return;
    fees::ItemFeeInputs in;
    in.pricingMode = editor->slotRecord().PricingMode;
    in.tab = editor->Tab();
    if (in.tab != 1 && in.tab != 2)
        return;
    // Sheet numbers run one ahead of tab numbers: tab 1 reads vsfEdit(2) and tab 2 reads
    // vsfEdit(3).
    in.sheet = &editor->pages().vsfEdit(in.tab + 1);
    in.workFolder = editor->slotRecord().WorkFolder;
    in.billSpec = m_pane.QDType;
    fees::FillItemFeePage(m_fy, in);
}

// Hands the panel the pane's present editor and QDType before loading, as both may have changed
// since the last call. FillRule passes neither, so it works with whatever the panel was last
// given.
void frmEdit_info::LoadTZ()
{
    m_billPanel->bind(m_pane.editor());
    m_billPanel->setQDType(m_pane.QDType);
    m_billPanel->LoadTZ();
}

void frmEdit_info::FillRule()
{
    m_billPanel->FillRule();
}

// Fills a list in the material finder window, which is located by object name among the top-level
// windows, so this class needs no knowledge of its type. If the window, the list or its grid is
// absent, nothing happens.
void frmEdit_info::FindCJWinShowBelongDE(int SendMateID)
{
    QWidget* finder = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmEdit_FindCJ"))
            finder = w;
    auto* list = finder ? finder->findChild<grid::GridWidget*>(QStringLiteral("vsgCJBelongDE")) : nullptr;
    if (!list || !list->grid())
        return;
    try {
        m_pane.FindCJWinShowBelongDE(*list->grid(), SendMateID);
    } catch (const std::exception& e) {
        ui::Warning(QString::fromUtf8(e.what()));
    }
}

// Runs a tool and turns an exception into a warning, because exceptions must not pass through Qt's
// event loop. syncBoxes follows in both cases, since a command that failed midway may already have
// changed the pane.
void frmEdit_info::onToolClick(const QString& key)
{
    try {
        runTool(key);
    } catch (const std::exception& e) {
        ui::Warning(QString::fromUtf8(e.what()));
    }
    syncBoxes();
}

// Opens the mix grid beside the current resource, or warns with the pane's reason when that row
// has none to show. The grid is prepared, placed and filled before it becomes visible. When called
// from a tool click, syncBoxes runs afterwards and hides it again if the pane's pbVisible is
// false.
void frmEdit_info::showMixProportions()
{
    const int row = m_pane.vsfCJ().row();
    const QString refusal = m_pane.mixProportionsRefusal(row);
    if (!refusal.isEmpty()) {
        ui::Warning(refusal);
        return;
    }
    m_pane.InitPBGrid();
    // Beside the current cell: right of its width, a little below its top.
    const QRect cell = vsfCJ->visualRect(vsfCJ->model()->index(row - m_pane.vsfCJ().fixedRows(), m_pane.vsfCJ().col()));
    // vsfPB is a child of picCJ, so the viewport's origin is mapped into picCJ's coordinates.
    const QPoint origin = vsfCJ->viewport()->mapTo(picCJ, QPoint(0, 0));
    vsfPB->setGeometry(origin.x() + cell.width() + twips(500), origin.y() + cell.top() + twips(700) / 2, twips(6200),
                       twips(1400));
    m_pane.LoadPBInfo();
    vsfPB->show();
    // Siblings in the same tab could otherwise cover it.
    vsfPB->raise();
}

void frmEdit_info::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize judges the row by its outline level: a bill item (level 0) shows the bill layout.
    int r = 0;
    const grid::GridModel* sheet = editorSheetRow(r);
    // With no usable editor row the layout in front stays as it is.
    if (!sheet)
        return;
    // Text without a leading number counts as level 0 and so selects the bill layout.
    if (checked::leadingIntegerOr<long>(sheet->text(r, SheetColumns::Level), 0) != 0)
        MovePic2();
    else
        MovePic1();
}

bool frmEdit_info::eventFilter(QObject* watched, QEvent* event)
{
    // A handled key stops here, so the line edit never sees Enter and does not emit
    // editingFinished for it on top of the commit already made.
    if (coefficientKey(watched, event))
        return true;
    if (watched == vsfCJ->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // The flag is cleared along with the view so that the pane and the screen agree. The
            // press is not consumed and still selects a cell.
            m_pane.pbVisible = false;
            vsfPB->hide();
        }
    }
    return QWidget::eventFilter(watched, event);
}
