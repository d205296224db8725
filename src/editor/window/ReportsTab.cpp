/*
 * Shows a list of reports beside a page that holds either a printed table or an editable cover,
 * and passes output requests from the toolbars to installable hooks. enter() supplies the data and
 * must run before a report can be chosen. A change of list row leads to chooseRow(), which loads a
 * table or a cover, sets m_pageMode to "QT" or "FM", and lets SetPrintMode() swap bands and views
 * to match. Dragged title columns are saved to the report's file, and rebuild() makes a report
 * again after its design changes. The flags m_choosing and m_syncingWidths keep the tab's own
 * changes from being handled as user actions.
 */
#include "editor/window/ReportsTab.h"

#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridHeaderView.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "reports/ChangeSaveBSet.h"
#include "reports/CoverTools.h"
#include "reports/FillPrintData.h"
#include "reports/PageLoading.h"
#include "reports/PrintTable.h"
#include "reports/ReportIndex.h"
#include "reports/ReportList.h"
#include "reports/ReportTools.h"
#include "reports/ShowPrintTable.h"

#include <QScopedValueRollback>
#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace editor {

namespace {

// These keys link the definitions in buildBars() with the later lookups of bands and lists, so
// both sides have to use the same string.
const QString kTop = QStringLiteral("band_Top");
const QString kFM = QStringLiteral("band_FM");
const QString kPop = QStringLiteral("band_Pop");
const QString kFM_Font = QStringLiteral("FM_Font");
const QString kFM_FontSize = QStringLiteral("FM_FontSize");

ui::ToolDef tool(const QString& key, const QString& caption, bool enabled = true)
{
    ui::ToolDef t;
    t.key = key;
    t.caption = caption;
    t.hint = caption;
    t.enabled = enabled;
    return t;
}

ui::ToolDef combo(const QString& key, const QString& caption)
{
    ui::ToolDef t = tool(key, caption);
    t.kind = ui::ToolKind::ComboList;
    return t;
}

ui::ToolDef separator()
{
    ui::ToolDef t;
    t.kind = ui::ToolKind::Separator;
    return t;
}

// All five start disabled until updateOutputTools() finds a hook for them. The table band and the
// cover band both use these keys, so one branch in barPreview_ToolClick() serves both.
QList<ui::ToolDef> outputTools()
{
    return {tool(QStringLiteral("tool_Pre"), QStringLiteral("预览"), false),
            tool(QStringLiteral("tool_Print"), QStringLiteral("打印"), false),
            tool(QStringLiteral("tool_Excel"), QStringLiteral("输出到Excel"), false),
            tool(QStringLiteral("tool_Word"), QStringLiteral("输出到Word"), false),
            tool(QStringLiteral("tool_Wps"), QStringLiteral("输出到WPS表格"), false)};
}

// The final digit is the alignment code, which FMToolClick() reads back from the key's last
// character. The codes must therefore stay single digits.
QStringList cornerKeys()
{
    QStringList keys;
    for (int a = 0; a <= 8; ++a)
        keys << QStringLiteral("FM_AL%1").arg(a);
    return keys;
}

// The position is the alignment code: three horizontal places, each with top, middle and bottom,
// so code = 3 * horizontal + vertical. Code 5 is 3 * 1 + 2, centred at the bottom. The order must
// match cornerKeys(), because buildBars() pairs the two by index.
const char* const kAlignCaptions[] = {"左上", "左中", "左下", "中上", "居中", "中下", "右上", "右中", "右下"};

}  // namespace

ReportsTab::ReportsTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportsTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bars = new ui::CommandBars(this);
    m_bars->setObjectName(QStringLiteral("barPreview"));
    buildBars();
    // Only these two bands go above the page. The designer's band is placed in the splitter
    // further down.
    for (const QString& band : {kTop, kFM})
        if (auto* bar = qobject_cast<QToolBar*>(m_bars->bandWidget(band))) {
            bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
            layout->addWidget(bar);
        }
    m_bars->setBandVisible(kFM, false);
    m_bars->setBandVisible(kPop, false);

    m_picView = new QWidget(this);
    m_picView->setObjectName(QStringLiteral("picView"));
    auto* viewLayout = new QVBoxLayout(m_picView);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, m_picView);
    m_splitter->setObjectName(QStringLiteral("vspPre"));
    viewLayout->addWidget(m_splitter);
    layout->addWidget(m_picView, 1);
    // Shown over the page while a table or cover is written to a file.
    m_wait = new QPushButton(QStringLiteral("正在输出文件，请稍等......"), m_picView);
    m_wait->setObjectName(QStringLiteral("cmdWait"));
    m_wait->hide();

    // The list view needs a grid before enter() brings the real index, so an empty one stands in.
    m_emptyIndex.setCols(17);
    m_emptyIndex.setRows(0);
    m_indexView = new grid::GridWidget(&m_emptyIndex, m_splitter);
    m_indexView->setObjectName(QStringLiteral("vsgTableIndex"));
    m_indexView->horizontalHeader()->hide();
    m_indexView->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_page = new QWidget(m_splitter);
    m_page->setObjectName(QStringLiteral("picOutPage"));
    m_page->setAutoFillBackground(true);
    QPalette white = m_page->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_page->setPalette(white);
    auto* pageLayout = new QVBoxLayout(m_page);
    pageLayout->setContentsMargins(2, 2, 2, 2);
    pageLayout->setSpacing(0);
    m_titleView = new grid::GridWidget(&m_title, m_page);
    m_titleView->setObjectName(QStringLiteral("vsgOutBTitle"));
    m_titleView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_titleView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_titleView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The heading rows as the printed table has them: captions over two rows, group captions
    // over their columns, each row as tall as its lines.
    connect(grid::GridHeaderView::install(m_titleView), &QHeaderView::geometriesChanged, this,
            [this] { layoutPage(); });
    m_bodyView = new grid::GridWidget(&m_body, m_page);
    m_bodyView->setObjectName(QStringLiteral("vsgOutB"));
    m_bodyView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_bodyView->horizontalHeader()->hide();
    m_bodyView->setWordWrap(true);
    keepRowHeightsShown(m_bodyView);
    m_coverView = new grid::GridWidget(&m_cover, m_page);
    m_coverView->setObjectName(QStringLiteral("vsgFM"));
    // The cover shows its template's row heights, and the user may drag them (never the header
    // row, which is no section of this header).
    keepRowHeightsShown(m_coverView);
    m_coverView->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    connect(m_coverView->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int newPx) { coverRowResized(row, newPx); });
    pageLayout->addWidget(m_titleView);
    pageLayout->addWidget(m_bodyView, 1);
    pageLayout->addWidget(m_coverView, 1);
    m_coverView->hide();
    m_splitter->setStretchFactor(1, 1);
    // The column designer's band stands beside the page, so that a report's columns are
    // redesigned while the report shows.
    if (auto* pop = qobject_cast<QToolBar*>(m_bars->bandWidget(kPop))) {
        // This becomes the third splitter pane, after the list and the page. showDesigner()
        // addresses it as sizes[2], so the order in which the panes are added matters.
        pop->setOrientation(Qt::Vertical);
        pop->setMovable(false);
        m_popBand = pop;
        m_splitter->addWidget(pop);
        m_splitter->setStretchFactor(2, 0);
    }
    m_splitter->setSizes({220, 800, 0});

    connect(m_bars, &ui::CommandBars::toolClick, this,
            [this](const QString& key, const QString&, const QString&) { barPreview_ToolClick(key); });
    connect(m_bars, &ui::CommandBars::listChanged, this,
            [this](const QString& key, int) { barPreview_ComboChange(key); });
    connect(m_indexView, &grid::GridWidget::rowColChange, this, [this](int row, int) {
        if (!m_choosing)
            chooseRow(row);
    });
    // The tool buttons are refreshed only when the cell really changes. FillFM() resets both
    // remembered positions to -1, so the first cell reported for a new cover counts as a change.
    connect(m_coverView, &grid::GridWidget::rowColChange, this, [this](int row, int col) {
        if (row != m_coverRow || col != m_coverCol) {
            m_coverRow = row;
            m_coverCol = col;
            SetFMTools(row, col);
        }
    });
    connect(m_coverView, &grid::GridWidget::afterEdit, this, [this](int row, int col) { coverEdited(row, col); });
    // Carries a header drag over to the grid behind the view. The header has already resized when
    // this runs. The grid gets the width in twips, and the title or cover handler then adjusts the
    // neighbouring column.
    auto watchResize = [this](grid::GridWidget* view, bool title) {
        connect(view->horizontalHeader(), &QHeaderView::sectionResized, this,
                [this, view, title](int section, int oldPx, int newPx) {
                    if (m_syncingWidths || oldPx == newPx)
                        return;
                    grid::GridModel* g = view->grid();
                    // The header's sections start after the fixed columns (the cover's column 0,
                    // which is the row header and cannot be dragged).
                    const int col = section + g->fixedCols();
                    if (col <= 0 && !title)
                        return;
                    // The scale comes from converting a sample of 1000 twips, with at least 1
                    // pixel to avoid dividing by zero. If 1000 twips give 67 pixels, the factor is
                    // about 14.93 and a column dragged to 100 pixels is stored as 1493 twips.
                    const double twipsPerPixel = 1000.0 / std::max(1, view->columnTwipsToPixels(1000));
                    // The old width has to be read before the grid is overwritten, since the
                    // neighbour's new width is worked out from it.
                    const int before = g->colWidth(col);
                    // If setting the grid's width makes the header signal again, the flag ends
                    // that nested call at the check above.
                    m_syncingWidths = true;
                    g->setColWidth(col, int(newPx * twipsPerPixel + 0.5));
                    m_syncingWidths = false;
                    if (title)
                        titleColumnResized(col, before);
                    else
                        coverColumnResized(col, before);
                });
    };
    watchResize(m_titleView, true);
    watchResize(m_coverView, false);
    updateOutputTools();
}

// The views are deleted by hand because QWidget deletes its children in its own destructor, which
// runs after this class's members are gone. The views would then outlive the member grids they
// point to.
ReportsTab::~ReportsTab()
{
    // The designer's pane is shared by every editor window: it goes back, not with this page.
    if (QWidget* pane = m_bars->toolWidget(QStringLiteral("tool_frmBset")); pane && isAncestorOf(pane))
        m_bars->setToolWidget(QStringLiteral("tool_frmBset"), nullptr);
    // The views go before the grids they show.
    delete m_indexView;
    delete m_titleView;
    delete m_bodyView;
    delete m_coverView;
}

// Defines the bands and hands them over in one build() call, so the constructor can look up band
// widgets only after this has run. Tools created disabled wait for updateOutputTools(), except
// tool_Save, which stays disabled.
void ReportsTab::buildBars()
{
    ui::BandDef top;
    top.name = kTop;
    top.caption = QStringLiteral("报表");
    top.tools = {tool(QStringLiteral("Print_D"), QStringLiteral("多表输出"), false)};
    top.tools += outputTools();
    top.tools += {tool(QStringLiteral("tool_ExcelHZ"), QStringLiteral("汇总输出"), false),
                  separator(),
                  tool(QStringLiteral("tool_BSet"), QStringLiteral("列设计"), false),
                  tool(QStringLiteral("tool_CCol"), QStringLiteral("总宽不变")),
                  tool(QStringLiteral("tool_ACol"), QStringLiteral("总宽可变")),
                  tool(QStringLiteral("tool_AtoCol"), QStringLiteral("适应页宽")),
                  // Offered in table mode, but it has nothing to do: shown disabled.
                  tool(QStringLiteral("tool_Save"), QStringLiteral("保存"), false)};
    ui::BandDef fm;
    fm.name = kFM;
    fm.caption = QStringLiteral("封面");
    fm.tools = outputTools();
    fm.tools += separator();
    const QStringList corners = cornerKeys();
    for (int a = 0; a <= 8; ++a)
        fm.tools += tool(corners[a], QString::fromUtf8(kAlignCaptions[a]));
    fm.tools += {separator(),
                 tool(QStringLiteral("FM_S"), QStringLiteral("上框")),
                 tool(QStringLiteral("FM_X"), QStringLiteral("下框")),
                 tool(QStringLiteral("FM_Z"), QStringLiteral("左框")),
                 tool(QStringLiteral("FM_Y"), QStringLiteral("右框")),
                 separator(),
                 tool(QStringLiteral("FM_FontC"), QStringLiteral("粗体")),
                 tool(QStringLiteral("FM_FontX"), QStringLiteral("斜体")),
                 tool(QStringLiteral("FM_FontL"), QStringLiteral("下划线")),
                 combo(kFM_Font, QStringLiteral("字体")),
                 combo(kFM_FontSize, QStringLiteral("字号")),
                 separator(),
                 tool(QStringLiteral("FM_DelRow"), QStringLiteral("删除行")),
                 tool(QStringLiteral("FM_Save"), QStringLiteral("保存封面"))};
    ui::BandDef pop;
    pop.name = kPop;
    pop.caption = QStringLiteral("列设计");
    // An empty slot for a widget. showDesigner() puts the designer's pane here and takes it out
    // again.
    ui::ToolDef host = tool(QStringLiteral("tool_frmBset"), QStringLiteral("列设计"));
    host.kind = ui::ToolKind::Control;
    pop.tools = {host};
    m_bars->build({top, fm, pop});
}

// Enables each output tool according to whether its hook is set. SetPrintMode() calls this on
// every choice of a row, so a hook installed later takes effect at the next choice.
void ReportsTab::updateOutputTools()
{
    const reports::OutputHooks& hooks = reports::outputHooks();
    m_bars->setEnabled(QStringLiteral("Print_D"), bool(hooks.chooseTables));
    m_bars->setEnabled(QStringLiteral("tool_Pre"), bool(hooks.preview));
    m_bars->setEnabled(QStringLiteral("tool_Print"), bool(hooks.print));
    m_bars->setEnabled(QStringLiteral("tool_Excel"), bool(hooks.exportExcel));
    m_bars->setEnabled(QStringLiteral("tool_Word"), bool(hooks.exportWord));
    m_bars->setEnabled(QStringLiteral("tool_Wps"), bool(hooks.exportWps));
    m_bars->setEnabled(QStringLiteral("tool_BSet"), bool(hooks.designer));
    m_bars->setEnabled(QStringLiteral("tool_Save"), false);
    // The summary output follows the table shown; a cover keeps what the table left.
    if (m_pageMode == QStringLiteral("FM"))
        return;
    const int row = currentReportRow();
    const QString code = m_context.tab && row >= 0 ? m_context.tab->index.text(row, reports::IndexCol::TableCode) : QString();
    // The summary needs its hook, a valid row and a table not excluded for this pricing mode and
    // bill spec. The availability check is optional: when no such hook is set, the summary counts
    // as available.
    m_bars->setEnabled(QStringLiteral("tool_ExcelHZ"),
                       bool(hooks.exportSummary) && (!hooks.summaryAvailable || hooks.summaryAvailable()) && row >= 0
                           && !reports::isExcelHZExcluded(m_context.inputs.pricingMode, m_context.inputs.billSpec, code));
}

// Before enter() has supplied a tab, callers get the index that ReportsOwner holds.
const grid::GridModel& ReportsTab::reportIndex() const
{
    return m_context.tab ? m_context.tab->index : reports::ReportsOwner::reportIndex();
}

void ReportsTab::enter(Context context)
{
    // The previous entry's index stays alive until its view is gone.
    const Context previous = std::move(m_context);
    m_context = std::move(context);
    reports::ReportTab& tab = *m_context.tab;
    // Step 11 is this page itself; step 12: the rebuilds from here on write titles through the
    // row and in bold, whatever the user's settings say.
    m_context.inputs.print.table.titleThroughRow = true;
    m_context.inputs.print.table.boldTitles = true;
    // Both lists are filled in the order of the tab's own lists, since barPreview_ComboChange()
    // turns a list position straight back into an entry there.
    m_bars->clearList(kFM_Font);
    for (const QString& font : tab.fonts)
        m_bars->addListItem(kFM_Font, font);
    m_bars->clearList(kFM_FontSize);
    for (const QString& size : tab.fontSizes)
        m_bars->addListItem(kFM_FontSize, size);

    grid::GridModel& index = tab.index;
    // Only the name is shown. The hidden columns still carry the level, number, kind and title
    // that the other methods read.
    for (int c = 0; c < index.cols(); ++c)
        index.setColHidden(c, c != reports::IndexCol::Name);
    index.setOutlineCol(reports::IndexCol::Name);
    // Row changes signalled while the old view is replaced must not load a report, so the flag
    // stays up until the new view is connected.
    m_choosing = true;
    delete m_indexView;
    m_indexView = new grid::GridWidget(&index, m_splitter);
    m_indexView->setObjectName(QStringLiteral("vsgTableIndex"));
    m_indexView->horizontalHeader()->hide();
    m_indexView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // QSplitter appends a new child at the end, so the list has to be moved back to the first
    // place to keep the order list, page, designer.
    m_splitter->insertWidget(0, m_indexView);
    // The page gets what the list leaves, but at least 400: a tab 1200 wide gives 980, one 500
    // wide still asks for 400. The designer's share is 0 while its band is hidden.
    m_splitter->setSizes({220, std::max(400, width() - 220), m_popBand && m_popBand->isVisible() ? 420 : 0});
    fitIndexColumn();
    connect(m_indexView, &grid::GridWidget::rowColChange, this, [this](int row, int) {
        if (!m_choosing)
            chooseRow(row);
    });
    m_choosing = false;
    // The same row number may mean another report in the new list. With -1, chooseRow() takes any
    // row as new and loads it.
    m_shownRow = -1;
    m_pageMode = QStringLiteral("QT");

    // Step 13: the first report or cover.
    const int current = index.row();
    // Row 0 is taken only if it is already current and is an entry below a group, with both its
    // outline level and its level text at 1 or more. Otherwise the search starts at row 1.
    if (current == 0 && index.rows() > 0 && index.outlineLevel(0) >= 1
        && checked::leadingIntegerOr<int>(index.text(0, reports::IndexCol::Level), 0) >= 1) {
        chooseRow(0);
        return;
    }
    // If no row qualifies, row 1 is still tried. A list without a row 1 only gets its bands and
    // views set.
    int first = 1;
    for (int r = 1; r < index.rows(); ++r)
        if (reports::isOffered(index, r) && index.text(r, reports::IndexCol::Level) != QStringLiteral("0")) {
            first = r;
            break;
        }
    if (first < index.rows()) {
        // The cell is moved with the flag up, so the report is loaded once, by the explicit call
        // that follows, and not also by the view's signal.
        m_choosing = true;
        index.setCurrentCell(first, reports::IndexCol::Name);
        m_choosing = false;
        chooseRow(first);
    } else {
        SetPrintMode();
    }
}

// Gives -1 when there is no tab or the grid's current row lies outside the list, so callers need
// to test only for a negative value.
int ReportsTab::currentReportRow() const
{
    if (!m_context.tab)
        return -1;
    const int row = m_context.tab->index.row();
    return row >= 0 && row < m_context.tab->index.rows() ? row : -1;
}

QString ReportsTab::currentNumber() const
{
    const int row = currentReportRow();
    return row >= 0 ? m_context.tab->index.text(row, reports::IndexCol::Number) : QString();
}

// Handles every choice in the list. Data is loaded only when the row differs from m_shownRow, so
// choosing the shown row again merely refreshes bands and views. To reload the same report, go
// through rebuild() or ShowPrintTable().
void ReportsTab::chooseRow(int row)
{
    if (!m_context.tab)
        return;
    grid::GridModel& index = m_context.tab->index;
    if (row < 0 || row >= index.rows())
        return;
    if (index.text(row, reports::IndexCol::Level) == QStringLiteral("0") && row != m_shownRow) {
        // A group row never becomes current: back to the row shown.
        m_choosing = true;
        if (m_shownRow >= 0)
            index.setCurrentCell(m_shownRow, reports::IndexCol::Name);
        m_choosing = false;
        SetPrintMode();
        return;
    }
    if (row != m_shownRow) {
        // The row is recorded before loading, so choosing it again does not retry a load that
        // failed.
        m_shownRow = row;
        const QString number = index.text(row, reports::IndexCol::Number);
        if (index.text(row, reports::IndexCol::DataKind) != QStringLiteral("FM")) {
            m_pageMode = QStringLiteral("QT");
            // This runs from a view's signal, and exceptions must not travel through Qt's event
            // handling. After the warning, the designer is still told and the bands are still
            // switched.
            try {
                ShowPrintTable(number, true);
            } catch (const std::exception& e) {
                ui::Warning(errorDescription(e));
            }
            tellDesigner(row);
        } else {
            m_pageMode = QStringLiteral("FM");
            FillFM(checked::leadingIntegerOr<int>(number, 0));
        }
    }
    SetPrintMode();
}

// Brings bands and views into line with m_pageMode, which must be set beforehand. Cover and table
// parts are switched together, so one kind is shown at a time.
void ReportsTab::SetPrintMode()
{
    const bool cover = m_pageMode == QStringLiteral("FM");
    m_bars->setBandVisible(kFM, cover);
    m_bars->setBandVisible(kTop, !cover);
    m_coverView->setVisible(cover);
    m_titleView->setVisible(!cover);
    m_bodyView->setVisible(!cover);
    if (cover) {
        // The cover may be no wider than the width worked out from the paper and its side margins.
        // That width is in twips and is converted with the view's own scale.
        const reports::PageSettings& page = m_context.inputs.print.page;
        const double twips = reports::coverGridWidth(page.paperWidth, page.marginLeft, page.marginRight);
        m_coverView->setMaximumWidth(m_coverView->columnTwipsToPixels(int(twips)));
    }
    updateOutputTools();
    layoutPage();
}

// Fixes the title view's height to its heading, so the body takes the remaining space. A heading
// of 40 pixels with a frame of 1 gives 42, while a hidden heading gives the minimum of 24. In
// cover mode with the title hidden there is nothing to measure.
void ReportsTab::layoutPage()
{
    if (!m_titleView->isVisible() && m_pageMode == QStringLiteral("FM"))
        return;
    // The header's own wish: its height follows only once the view lays itself out again.
    QHeaderView* header = m_titleView->horizontalHeader();
    const int height = header->isHidden() ? 0 : header->sizeHint().height();
    m_titleView->setFixedHeight(std::max(height + 2 * m_titleView->frameWidth(), 24));
}

// With reload set, the report is read from the work folder by its number. Without it, the number
// is not used and the title and body are filled from m_printData as it stands in memory. The
// rollback also restores the flag on the early return and when an exception passes through.
void ReportsTab::ShowPrintTable(const QString& number, bool reload)
{
    // The title's columns resize while a report is put on the page; that is no drag of the user
    // and must not write the half-shown table back over the report's data file.
    const QScopedValueRollback<bool> quiet(m_syncingWidths, true);
    if (reload) {
        if (!reports::ShowPrintTable(m_context.inputs.workFolder, number, m_printData, m_title, m_body))
            return;
    } else {
        reports::ShowPrintTable(m_printData, m_title, m_body);
    }
    m_titleView->horizontalHeader()->setVisible(m_title.fixedRows() > 0);
    // Row heights are fitted only after the new columns are in place, since wrapped text needs
    // more or fewer lines depending on their width.
    fitBodyRows();
    layoutPage();
}

// Without a cover source nothing is filled and the page keeps its contents. A failed fill gives a
// warning, but the grid is made editable all the same.
void ReportsTab::FillFM(int number)
{
    if (!m_context.coverSource)
        return;
    const reports::CoverFillResult result =
        reports::FillFM(m_cover, number, m_context.inputs.programFolder, m_context.inputs.workFolder,
                        m_context.summaryPath, m_context.coverSource());
    if (result.outcome == reports::FillOutcome::Failed)
        ui::Warning(result.message);
    // The user types into the filled cover (its compiler, dates, names).
    m_cover.setEditable(true);
    m_coverRow = m_coverCol = -1;
}

void ReportsTab::ChangeSaveBSet()
{
    rebuild(currentReportRow());
}

// Makes one report again from the current list and inputs. The shown report is rebuilt into
// m_printData and put back on the page. Any other row goes into a scratch grid, so the table on
// the page stays untouched. A failure shows one general warning and leaves the designer untold.
void ReportsTab::rebuild(int row)
{
    const bool shown = row >= 0 && row == currentReportRow();
    try {
        if (row < 0 || !m_context.feeRates)
            throw AppError(9, QStringLiteral("ChangeSaveBSet"), QString());
        grid::GridModel rebuilt;
        reports::RebuildReport(m_context.inputs, m_context.tab->index, row, *m_context.feeRates,
                               reports::ReportDispatch::standard(), shown ? m_printData : rebuilt);
        if (shown)
            ShowPrintTable(currentNumber(), true);
    } catch (const std::exception&) {
        ui::Warning(QStringLiteral("调整格式有误!"));
        return;
    }
    // The list changed under the designer (its own save, or widths saved by the preview): it
    // shows the report as the list now holds it, so that a later save keeps those changes.
    if (shown)
        tellDesigner(row);
}

void ReportsTab::tellDesigner(int row)
{
    const reports::OutputHooks& hooks = reports::outputHooks();
    if (!hooks.designReport || !m_context.tab || row < 0 || row >= m_context.tab->index.rows())
        return;
    // A row's attached data holds its number in the report list, which can differ from its
    // position here: position 3 may carry "12". Data that does not start with a number gives -1.
    const int listRow = checked::leadingIntegerOr<int>(m_context.tab->index.rowData(row).toString(), -1);
    hooks.designReport(*this, m_context.inputs.billSpec, listRow);
}

// Takes a list row, not a position in this index, so the matching entry is searched for through
// the row data. Covers are skipped, and only the first match is rebuilt.
void ReportsTab::designSaved(int listRow, const QString& title)
{
    if (!m_context.tab)
        return;
    grid::GridModel& index = m_context.tab->index;
    for (int r = 0; r < index.rows(); ++r) {
        if (checked::leadingIntegerOr<int>(index.rowData(r).toString(), -1) != listRow
            || index.text(r, reports::IndexCol::DataKind) == QStringLiteral("FM"))
            continue;
        // The title goes in before the rebuild, because the rebuild works from this index.
        index.setText(r, reports::IndexCol::Title, title);
        rebuild(r);
        return;
    }
}

reports::CoverSource ReportsTab::coverSource() const
{
    return m_context.coverSource ? m_context.coverSource() : reports::CoverSource();
}

// Puts the designer's pane beside the page, or with a null pane removes it and hides its band.
void ReportsTab::showDesigner(QWidget* pane)
{
    if (!m_popBand)
        return;
    if (!pane) {
        m_bars->setToolWidget(QStringLiteral("tool_frmBset"), nullptr);
        m_bars->setBandVisible(kPop, false);
        return;
    }
    m_bars->setToolWidget(QStringLiteral("tool_frmBset"), pane);
    m_bars->setBandVisible(kPop, true);
    QList<int> sizes = m_splitter->sizes();
    // The room comes from the page, not from the list, and the page is asked to keep at least 200.
    // With sizes 220, 800, 0 and a pane needing 400, wanted is 420 and the result is 220, 380,
    // 420. A pane that is already wide enough keeps its size.
    const int wanted = std::max(420, pane->minimumSizeHint().width() + 8);
    if (sizes.size() == 3 && sizes[2] < wanted) {
        sizes[1] = std::max(200, sizes[1] - (wanted - sizes[2]));
        sizes[2] = wanted;
        m_splitter->setSizes(sizes);
    }
}

// Describes the current page for an output hook. The list row is filled in only for tables, so for
// a cover it keeps its default.
reports::OutputRequest ReportsTab::request() const
{
    reports::OutputRequest r;
    r.reportNumbers = QStringList{currentNumber()};
    r.pageMode = m_pageMode;
    r.billSpec = m_context.inputs.billSpec;
    const int row = currentReportRow();
    if (row >= 0 && m_pageMode != QStringLiteral("FM"))
        r.listRow = checked::leadingIntegerOr<int>(m_context.tab->index.rowData(row).toString(), -1);
    const int mode = m_context.inputs.pricingMode, spec = m_context.inputs.billSpec;
    // Mode and spec are captured by value, so the function still works if the tab's context is
    // replaced while a hook holds the request.
    r.pageKind = [mode, spec](const QString& number) { return reports::PrintPageKind(mode, spec, number); };
    return r;
}

// Turns an exception from a tool into a message box, so that it does not escape into Qt's signal
// handling.
void ReportsTab::runTool(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e), ui::kProductTitle);
    }
}

// Each branch runs inside runTool(), so a return here leaves only the action. Hooks are tested
// again before use, whatever state the buttons show.
void ReportsTab::barPreview_ToolClick(const QString& key)
{
    const reports::OutputHooks& hooks = reports::outputHooks();
    runTool([&] {
        if (key == QStringLiteral("Print_D")) {
            if (!hooks.chooseTables)
                return;
            const reports::MultiTableChoice choice = hooks.chooseTables(*this, m_context.inputs.billSpec);
            reports::OutputRequest r = request();
            // The request starts from the current page, then the chosen reports, print kind and
            // table mode replace its values. Any state other than the three below produces no
            // output.
            r.reportNumbers = choice.reportNumbers;
            r.printKind = choice.printKind;
            r.pageMode = QStringLiteral("QT");
            if (choice.state == QStringLiteral("Pre") && hooks.preview)
                hooks.preview(*this, r);
            else if (choice.state == QStringLiteral("Excel") && hooks.exportExcel)
                hooks.exportExcel(*this, r);
            else if (choice.state == QStringLiteral("Wps") && hooks.exportWps)
                hooks.exportWps(*this, r);
        } else if (key == QStringLiteral("tool_Pre")) {
            if (hooks.preview)
                hooks.preview(*this, request());
        } else if (key == QStringLiteral("tool_Print")) {
            if (hooks.print)
                hooks.print(*this, request());
        } else if (key == QStringLiteral("tool_Excel") || key == QStringLiteral("tool_Word")
                   || key == QStringLiteral("tool_Wps")) {
            const auto& hook = key == QStringLiteral("tool_Excel") ? hooks.exportExcel
                               : key == QStringLiteral("tool_Word") ? hooks.exportWord
                                                                    : hooks.exportWps;
            if (!hook)
                return;
            showWait(true);
            // The destructor hides the wait sign even if the hook throws. Unwinding comes before
            // the handler in runTool(), so the sign is gone when the message appears.
            struct Restore {
                ReportsTab* page;
                ~Restore() { page->showWait(false); }
            } restore{this};
            hook(*this, request());
        } else if (key == QStringLiteral("tool_ExcelHZ")) {
            if (hooks.exportSummary)
                hooks.exportSummary(*this, request());
        } else if (key == QStringLiteral("tool_BSet")) {
            if (hooks.designer) {
                hooks.designer(*this, request());
            }
        } else if (key == QStringLiteral("tool_CCol") || key == QStringLiteral("tool_ACol")) {
            // The two buttons exclude each other. The mode kept here decides in
            // titleColumnResized() whether the next column makes up for a drag.
            const bool a = key == QStringLiteral("tool_ACol");
            m_dragMode = a ? QStringLiteral("A") : QStringLiteral("C");
            m_bars->setChecked(QStringLiteral("tool_ACol"), a);
            m_bars->setChecked(QStringLiteral("tool_CCol"), !a);
        } else if (key == QStringLiteral("tool_AtoCol")) {
            if (m_printData.cols() == 0)
                return;
            // The fitted widths exist only in m_printData at this point, so the page is refilled
            // without a reload, which would read the report afresh.
            reports::FitColsToPage(m_printData, m_context.inputs.print.page);
            ShowPrintTable(currentNumber(), false);
        } else if (key.startsWith(QStringLiteral("FM"))) {
            FMToolClick(key);
        }
    });
}

// Applies a font or size to the selected cover cells. A negative position means no entry is
// selected, as SetFMTools() sets it when a cell's size is not in the list.
void ReportsTab::barPreview_ComboChange(const QString& key)
{
    const int chosen = m_bars->listIndex(key);
    if (chosen < 0)
        return;
    const QString text = m_context.tab ? (key == kFM_Font ? m_context.tab->fonts.value(chosen)
                                                           : m_context.tab->fontSizes.value(chosen))
                                       : QString();
    if (key == kFM_FontSize)
        reports::setCoverFontSize(m_cover, selection(), text);
    else if (key == kFM_Font)
        reports::setCoverFontName(m_cover, selection(), text);
}

reports::CoverSelection ReportsTab::selection() const
{
    return {m_cover.row(), m_cover.col(), m_cover.rowSel(), m_cover.colSel()};
}

// Sorts keys by what follows "FM_". Three characters mean alignment ("FM_AL4" leaves "AL4"), one
// means a border ("FM_S" leaves "S"), and the rest are compared by name. A new key with a tail of
// one or three characters would land in the wrong branch.
void ReportsTab::FMToolClick(const QString& key)
{
    const reports::CoverSelection sel = selection();
    const QString tail = key.mid(3);
    if (tail.size() == 3) {
        // The nine corner buttons act as one group, so all are released before the clicked one is
        // pressed.
        for (const QString& k : cornerKeys())
            m_bars->setChecked(k, false);
        const int code = checked::leadingIntegerOr<int>(key.right(1), -1);
        reports::setCoverAlignment(m_cover, sel, code);
        m_bars->setChecked(key, true);
    } else if (tail.size() == 1) {
        m_bars->setChecked(key, !m_bars->isChecked(key));
        // The four sides are passed together, so the selection takes on the state of all four
        // buttons, not just the one toggled.
        reports::setCoverBorders(m_cover, sel, m_bars->isChecked(QStringLiteral("FM_S")),
                                 m_bars->isChecked(QStringLiteral("FM_X")), m_bars->isChecked(QStringLiteral("FM_Z")),
                                 m_bars->isChecked(QStringLiteral("FM_Y")));
    } else if (key.left(7) == QStringLiteral("FM_Font")) {
        // The style stays empty for the two combo boxes, whose keys also begin with "FM_Font".
        // Their changes are handled in barPreview_ComboChange().
        std::optional<reports::CoverStyle> style;
        if (key == QStringLiteral("FM_FontC"))
            style = reports::CoverStyle::Bold;
        else if (key == QStringLiteral("FM_FontX"))
            style = reports::CoverStyle::Italic;
        else if (key == QStringLiteral("FM_FontL"))
            style = reports::CoverStyle::Underline;
        if (style) {
            const bool on = !m_bars->isChecked(key);
            m_bars->setChecked(key, on);
            reports::setCoverStyle(m_cover, sel, *style, on);
        }
    } else if (key == QStringLiteral("FM_Save")) {
        const QString error = reports::saveCoverTemplate(m_cover, m_context.inputs.programFolder, currentNumber());
        // The error text is thrown so that runTool() shows it like any other failure.
        if (!error.isEmpty())
            throw AppError(75, QStringLiteral("FM_Save"), error);
    } else if (key == QStringLiteral("FM_DelRow")) {
        reports::deleteCoverRow(m_cover, m_cover.row());
    }
}

// The counterpart of FMToolClick(): it reads the cell's format into the buttons. If no state is
// returned for the cell, they stay as they were. A negative alignment leaves all nine corner
// buttons released.
void ReportsTab::SetFMTools(int row, int col)
{
    const std::optional<reports::CoverToolState> s = reports::coverCellState(m_cover, row, col);
    if (!s)
        return;
    for (const QString& k : cornerKeys())
        m_bars->setChecked(k, false);
    if (s->alignment >= 0)
        m_bars->setChecked(QStringLiteral("FM_AL%1").arg(s->alignment), true);
    m_bars->setChecked(QStringLiteral("FM_S"), s->top);
    m_bars->setChecked(QStringLiteral("FM_X"), s->bottom);
    m_bars->setChecked(QStringLiteral("FM_Z"), s->left);
    m_bars->setChecked(QStringLiteral("FM_Y"), s->right);
    m_bars->setChecked(QStringLiteral("FM_FontL"), s->underline);
    m_bars->setChecked(QStringLiteral("FM_FontC"), s->bold);
    m_bars->setChecked(QStringLiteral("FM_FontX"), s->italic);
    if (m_context.tab) {
        // A font the cell keeps is offered even when it is not installed.
        if (!s->fontName.trimmed().isEmpty() && !m_context.tab->fonts.contains(s->fontName)) {
            // The name is appended to both lists, so that a position in the combo box still means
            // the same entry in the tab's list.
            m_context.tab->fonts << s->fontName;
            m_bars->addListItem(kFM_Font, s->fontName);
        }
        m_bars->setListIndex(kFM_Font, int(m_context.tab->fonts.indexOf(s->fontName)));
        m_bars->setListIndex(kFM_FontSize, int(m_context.tab->fontSizes.indexOf(s->fontSize)));
    }
}

// Completes a drag in the heading in a fixed order: neighbour first, then the body's widths, then
// its row heights, and last the file. Saving earlier would store widths that do not yet match.
void ReportsTab::titleColumnResized(int col, int before)
{
    // The last argument tells whether the body has a visible column to the right, since a hidden
    // one has width 0. An empty result leaves the neighbour alone, so the table's total width
    // changes with the drag.
    const std::optional<int> neighbour = reports::neighbourWidthAfterDrag(
        m_title, col, before, reports::keepsTotalWidth(m_dragMode), col + 1 < m_body.cols() && m_body.colWidth(col + 1) > 0);
    m_syncingWidths = true;
    if (neighbour)
        m_title.setColWidth(col + 1, *neighbour);
    for (int c = 0; c < m_body.cols() && c < m_title.cols(); ++c)
        m_body.setColWidth(c, m_title.colWidth(c));
    m_syncingWidths = false;
    fitBodyRows();
    const int row = currentReportRow();
    // Title and body of one table only: a page half filled is never written back.
    if (row < 0 || m_body.cols() != m_title.cols())
        return;
    // If saving fails, the user is warned and the new widths stay on the page.
    try {
        reports::SavePrintTable(m_title, m_body,
                                reports::printTablePath(m_context.inputs.workFolder, currentNumber()),
                                m_context.tab->index.text(row, reports::IndexCol::Title), m_context.inputs);
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e));
    }
}

// Unlike the title, a cover ignores the drag mode and writes nothing to disk here. The widths
// reach the template only through FM_Save.
void ReportsTab::coverColumnResized(int col, int before)
{
    if (const std::optional<int> neighbour = reports::coverNeighbourWidth(m_cover, col, before)) {
        m_syncingWidths = true;
        m_cover.setColWidth(col + 1, *neighbour);
        m_syncingWidths = false;
    }
}

// Passes text typed into column 2 on to the stored project information. Which cells count depends
// on the cover's number and the row, and cells without a target stay on the cover only.
void ReportsTab::coverEdited(int row, int col)
{
    if (col != 2)
        return;
    const int number = checked::leadingIntegerOr<int>(currentNumber(), -1);
    const std::optional<reports::CoverEditTarget> target = reports::coverEditTarget(number, row);
    if (!target)
        return;
    const QString text = m_cover.text(row, col);
    // An amount is not stored. When it is typed in row 4, row 5 below receives the same sum in
    // Chinese characters. This comes before the storeInfo test, so it works without a store.
    if (target->capitals) {
        if (row == 4 && m_cover.rows() > 5 && m_cover.cols() > 2)
            m_cover.setText(5, 2, modFuction::MoneyToChinese(checked::leadingNumberOf(m_cover.text(4, 2).trimmed())));
        return;
    }
    if (!m_context.storeInfo)
        return;
    // One cover cell can feed two information rows. Its text is then split, with part 1 going to
    // infoRow and part 2 to secondRow. A secondRow of 0 or less means the text is stored whole.
    if (target->secondRow > 0) {
        m_context.storeInfo(target->infoRow, reports::SplitFMText(text, 1));
        m_context.storeInfo(target->secondRow, reports::SplitFMText(text, 2));
    } else {
        m_context.storeInfo(target->infoRow, text);
    }
}

bool ReportsTab::eventFilter(QObject* watched, QEvent* event)
{
    return QWidget::eventFilter(watched, event);
}

}  // namespace editor
