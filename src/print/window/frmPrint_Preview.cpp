/*
 * Lays out a table, a list of reports or the cover as pages and shows them under a ruler, with
 * paging, zooming and column widths that can be dragged. The caller fills the shared properties()
 * and calls load, which copies them, sets up the tools, reads the print data and goes on to
 * ShowPre. ShowPre makes a new layout in m_pages and hands it to the page view; it runs again when
 * widths or grid lines change. Paging and zooming work on the pages already laid out. m_shown
 * counts from 1.
 */
#include "print/window/frmPrint_Preview.h"

#include "foundation/AppError.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "print/layout/CoverLayout.h"
#include "print/layout/PagePainter.h"
#include "print/layout/ReportData.h"
#include "print/window/PreviewViews.h"
#include "print/window/frmPrint_Setup.h"
#include "reports/PrintSettings.h"
#include "reports/PrintTable.h"
#include "reports/ReportInputs.h"
#include "reports/ReportsOwner.h"

#include <QFileInfo>
#include <algorithm>
#include <QAction>
#include <QHeaderView>
#include <QToolBar>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString kBand = QStringLiteral("barPreview");
const QString kZoomBand = QStringLiteral("band_Zoom");

ui::ToolDef tool(const QString& key, const QString& caption, ui::ToolKind kind = ui::ToolKind::Button)
{
    ui::ToolDef t;
    t.key = key;
    t.caption = caption;
    t.kind = kind;
    return t;
}

ui::ToolDef separator()
{
    return tool(QString(), QString(), ui::ToolKind::Separator);
}

// This is a reference into the shared store, so what the grid line tools write through it is seen
// by whatever else reads the store.
reports::PrintSettings& settings()
{
    return reports::printSettingsStore().settings();
}

QString workFolderOf(const reports::ReportsOwner* owner)
{
    return owner ? owner->reportInputs().workFolder : QString();
}

}  // namespace

// One set of inputs serves all previews. load takes a copy, so later changes do not reach an open
// preview, except for the row height, which ShowPre reads again.
reports::PreviewInputs& frmPrint_Preview::properties()
{
    static reports::PreviewInputs inputs;
    return inputs;
}

// Empty until something is assigned to it; load keeps the print tool disabled while it is.
std::function<void(frmPrint_Preview&)>& frmPrint_Preview::printerDialog()
{
    static std::function<void(frmPrint_Preview&)> open;
    return open;
}

// When empty, the page setup runs through its own exec; an assigned function takes the place of
// that call.
std::function<void(QDialog&)>& frmPrint_Preview::runModal()
{
    static std::function<void(QDialog&)> run;
    return run;
}

frmPrint_Preview::frmPrint_Preview(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrint_Preview"));
    setWindowTitle(QStringLiteral("打印预览"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bars = new ui::CommandBars(this);
    buildBars();
    layout->addWidget(m_bars->bandWidget(kBand));
    // The page box holds a page number, not a line of text.
    if (QAction* box = m_bars->action(QStringLiteral("tool_PP")))
        if (auto* bar = qobject_cast<QToolBar*>(m_bars->bandWidget(kBand)))
            if (QWidget* edit = bar->widgetForAction(box))
                edit->setMaximumWidth(60);
    // The ruler and the scroll area share this panel, and DrawRuler maps the page's position into
    // it to line the ruler up with the paper.
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("picView"));
    auto* panel = new QVBoxLayout(m_panel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(0);
    m_ruler = new printwindow::Ruler(m_panel);
    panel->addWidget(m_ruler);
    m_scroll = new QScrollArea(m_panel);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // Made without a parent because setWidget gives the scroll area ownership of it.
    m_view = new printwindow::PageView;
    m_scroll->setWidget(m_view);
    panel->addWidget(m_scroll, 1);
    layout->addWidget(m_panel, 1);
    m_ruler->setGuideHost(m_panel);
    connect(m_ruler, &printwindow::Ruler::markerDropped, this, &frmPrint_Preview::dropMarker);
    connect(m_bars, &ui::CommandBars::toolClick, this,
            [this](const QString& key, const QString&, const QString&) { barPreview_ToolClick(key); });
    // Qt reports the main Enter key as Key_Return and the one on the number pad as Key_Enter, so
    // both are accepted.
    connect(m_bars, &ui::CommandBars::toolKeyPress, this, [this](const QString& key, int qtKey) {
        if (key == QStringLiteral("tool_PP") && (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter))
            pageBoxEntered(m_bars->text(key));
    });
    // Scrolling sideways moves the paper but not the ruler, which has to be redrawn to follow.
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { DrawRuler(); });
    resize(1100, 800);
}

frmPrint_Preview::~frmPrint_Preview() = default;

// The keys given here are the ones barPreview_ToolClick acts on. It compares most of them directly
// and looks up the zoom and grid line keys through zoomOfTool and gridLinesOfTool, so a new tool
// needs its counterpart there.
void frmPrint_Preview::buildBars()
{
    ui::BandDef bar;
    bar.name = kBand;
    bar.kind = ui::BandKind::ToolBar;
    bar.caption = QStringLiteral("预览");
    ui::ToolDef zoomTool = tool(QStringLiteral("tool_SF"), QStringLiteral("缩放"), ui::ToolKind::Menu);
    zoomTool.subBand = kZoomBand;
    ui::ToolDef pageBox = tool(QStringLiteral("tool_PP"), QStringLiteral("页"), ui::ToolKind::TextBox);
    bar.tools = {tool(QStringLiteral("tool_Print"), QStringLiteral("打印")),
                 separator(),
                 tool(QStringLiteral("tool_CCol"), QStringLiteral("调整当前列")),
                 tool(QStringLiteral("tool_ACol"), QStringLiteral("所有列平移")),
                 tool(QStringLiteral("tool_AtoCol"), QStringLiteral("自动调整列宽")),
                 separator(),
                 zoomTool,
                 tool(QStringLiteral("tool_FP"), QStringLiteral("首页")),
                 tool(QStringLiteral("tool_SP"), QStringLiteral("上页")),
                 pageBox,
                 tool(QStringLiteral("tool_XP"), QStringLiteral("下页")),
                 tool(QStringLiteral("tool_EP"), QStringLiteral("末页")),
                 separator(),
                 tool(QStringLiteral("tool_Y"), QStringLiteral("有格")),
                 tool(QStringLiteral("tool_H"), QStringLiteral("横格")),
                 tool(QStringLiteral("tool_S"), QStringLiteral("竖格")),
                 tool(QStringLiteral("tool_W"), QStringLiteral("无格")),
                 separator(),
                 tool(QStringLiteral("tool_Save"), QStringLiteral("保存列宽")),
                 separator(),
                 tool(QStringLiteral("tool_Set"), QStringLiteral("页面设置")),
                 tool(QStringLiteral("tool_Exit"), QStringLiteral("返回"))};
    // The zoom menu opens this band through the name in its subBand, so the two names must stay
    // equal.
    ui::BandDef zoom;
    zoom.name = kZoomBand;
    zoom.kind = ui::BandKind::Popup;
    zoom.tools = {tool(QStringLiteral("SF_100"), QStringLiteral("&100%")), tool(QStringLiteral("SF_75"), QStringLiteral("&75%")),
                  tool(QStringLiteral("SF_50"), QStringLiteral("&50%")),   tool(QStringLiteral("SF_25"), QStringLiteral("&25%")),
                  tool(QStringLiteral("SF_150"), QStringLiteral("1&50%")), separator(),
                  tool(QStringLiteral("SF_W"), QStringLiteral("整页(&P)")), tool(QStringLiteral("SF_T"), QStringLiteral("双页(&T)")),
                  tool(QStringLiteral("SF_Y"), QStringLiteral("页面宽度(&W)")), tool(QStringLiteral("SF_D"), QStringLiteral("多页(&D)"))};
    m_bars->build({zoom, bar});
}

void frmPrint_Preview::load()
{
    m_inputs = properties();
    m_keepColumnWidths = false;
    m_columnMode = QStringLiteral("C");
    m_bars->setChecked(QStringLiteral("tool_CCol"), true);
    m_bars->setChecked(QStringLiteral("tool_ACol"), false);
    m_state = reports::previewStateFor(m_inputs);
    // The height goes into the shared inputs as well as the copy, because ShowPre takes it from
    // the shared ones and would otherwise bring back an old value.
    properties().rowHeight = settings().table.minRowHeight;
    m_inputs.rowHeight = properties().rowHeight;
    const bool tables = !m_inputs.isCover();
    // A cover has no columns or grid lines to adjust, so the table tools are switched off for it.
    // This comes before the list test below, which would be undone if the loop ran after it.
    for (const QString& key : print::kTableTools)
        m_bars->setEnabled(key, tables);
    // The widths of a list are those of each report's file: nothing to save from here.
    if (m_inputs.isListMode())
        m_bars->setEnabled(QStringLiteral("tool_Save"), false);
    m_bars->setEnabled(QStringLiteral("tool_Print"), bool(printerDialog()));
    m_dataLoaded = false;
    if (tables) {
        // For a list, just the first report is read here; layoutTables reads them all for itself.
        // An empty list gives value(0) as 0, and the wanted flag keeps that from being taken for a
        // report number.
        int first = 0;
        bool wanted = true;
        if (m_inputs.isListMode()) {
            wanted = !m_state.reportNumbers.isEmpty();
            first = m_state.reportNumbers.value(0);
        } else {
            first = m_inputs.tableCode;
        }
        const QString path = reports::printDataPathOf(workFolderOf(m_owner), first);
        if (wanted && QFileInfo::exists(path)) {
            // Read into a local grid first, so a failed read does not leave vsgPrintData half
            // filled. m_dataLoaded then stays false and layoutTables passes a null grid.
            grid::GridModel loaded;
            if (grid::GridFile::load(path, loaded)) {
                vsgPrintData = std::move(loaded);
                m_dataLoaded = true;
            }
        }
    }
    m_state.pageInReport = 0;
    m_state.currentReport = 1;
    m_shown = 1;
    ShowPre();
}

// Runs the whole layout again from the current settings and shows the result. A standard exception
// ends in a message box instead of leaving the method, so callers can tidy up after the call, as
// dropMarker does with its flag.
void frmPrint_Preview::ShowPre()
{
    try {
        m_inputs.rowHeight = properties().rowHeight;
        const int grid = settings().table.gridLines;
        for (const QString& key : print::kGridLineTools)
            m_bars->setChecked(key, false);
        m_bars->setChecked(print::gridLineTool(grid), true);
        // The height handed to the layout depends on the grid line setting as well, so it is
        // worked out anew each time.
        m_layoutRowHeight = print::layoutRowHeight(m_inputs.rowHeight, grid);
        // Every layout shows the pages at 100 % again.
        m_zoom = print::Zoom{};
        tickZoom(QStringLiteral("SF_100"));
        if (m_inputs.isCover())
            layoutCover();
        else
            layoutTables();
        // The new layout may have fewer pages: page 7 becomes page 5 when five are left. With no
        // pages at all the number stays 1.
        m_shown = std::clamp(m_shown, 1, std::max(pageCount(), 1));
        m_view->setPages(&m_pages);
        applyZoom();
        refreshPageTools();
        if (!m_pages.messages.isEmpty())
            ui::MsgBox(m_pages.messages.join(QLatin1Char('\n')), ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
    }
    DrawRuler();
}

void frmPrint_Preview::layoutTables()
{
    // Fitting the columns rewrites the widths in vsgPrintData. It is skipped for widths that were
    // just dragged, and for a list, whose reports are read from their files.
    const reports::PrintSettings& s = settings();
    if (!m_keepColumnWidths && !m_inputs.isListMode())
        print::AutoFitColumns(vsgPrintData, s, m_measurer);
    print::LayoutInputs in;
    in.settings = s;
    in.printKind = m_inputs.printKind;
    in.pageKind = m_inputs.pageKind;
    in.minRowHeight = m_layoutRowHeight;
    in.work = m_work;
    // Declared outside the branch because the layout input refers to grids by pointer; the loaded
    // reports have to live until layoutReports has returned.
    print::LoadedReports loaded;
    if (m_inputs.isListMode()) {
        // Each report as its file holds it, read again for every layout.
        loaded = print::loadReports(workFolderOf(m_owner), m_state.reportNumbers);
        in.reports = loaded.reports;
    } else {
        // A table whose file could not be read is named rather than shown as an empty page.
        in.reports = {print::LayoutReport{m_inputs.tableCode, m_dataLoaded ? &vsgPrintData : nullptr}};
    }
    m_state.pageTotalsKnown = true;
    m_state.currentReport = 1;
    m_state.pageInReport = 0;
    // The old pages go before the new ones are laid out, so that the two never stand together.
    m_pages = print::PageSet{};
    m_pages = print::layoutReports(in, m_measurer);
    // The first page of each report supplies that report's page count, so each is entered once. A
    // report of three pages followed by one of two gives 3 and 2, taken from the first and fourth
    // pages.
    m_state.reportPageCounts.clear();
    for (size_t i = 0; i < m_pages.pages.size(); ++i) {
        const print::PageInfo& page = m_pages.pages.info(i);
        if (!page.reports.isEmpty() && page.pageInReport == 1)
            m_state.reportPageCounts << page.reportPageCount;
    }
}

void frmPrint_Preview::layoutCover()
{
    // The cover is laid out as it prints: one page from the editor's cover grid (read, never
    // changed), so the preview and the paper cannot differ.
    m_pages = print::PageSet{};
    // Set first so that the ruler has the page's margins even when there is no owner to supply a
    // cover grid.
    m_pages.geometry = print::pageGeometry(settings().page);
    if (m_owner)
        m_pages = print::layoutCover(m_owner->coverGrid(), settings().page);
}

// A cover counts as one page even if no page could be laid out.
int frmPrint_Preview::pageCount() const
{
    return isCover() ? 1 : int(m_pages.pages.size());
}

// Accepts numbers outside the range, so callers need not check: with five pages, 0 shows page 1
// and 6 shows page 5.
void frmPrint_Preview::setShownPage(int page)
{
    m_shown = std::clamp(page, 1, std::max(pageCount(), 1));
    m_view->setShownPage(m_shown);
    refreshPageTools();
}

// Also writes the page number back into the box, which replaces whatever was typed there.
void frmPrint_Preview::refreshPageTools()
{
    const print::PageTools t = print::RefreshPageTools(pageCount(), m_shown);
    m_bars->setEnabled(QStringLiteral("tool_FP"), t.first);
    m_bars->setEnabled(QStringLiteral("tool_SP"), t.previous);
    m_bars->setEnabled(QStringLiteral("tool_XP"), t.next);
    m_bars->setEnabled(QStringLiteral("tool_EP"), t.last);
    m_bars->setEnabled(QStringLiteral("tool_PP"), t.box);
    m_bars->setText(QStringLiteral("tool_PP"), t.boxText);
    m_view->setShownPage(m_shown);
}

// The viewport is converted from pixels to twips to match the paper size. At 1/15 pixel per twip,
// a view 900 pixels wide counts as 13500 twips.
double frmPrint_Preview::zoomPercent() const
{
    const QSize view = m_scroll->viewport()->size();
    const double px = m_view->pixelsPerTwip();
    const QSizeF paper = m_view->paperTwips();
    return print::effectiveZoom(m_zoom, view.width() / px, view.height() / px, paper.width(), paper.height(),
                                printwindow::PageView::kGap);
}

// Uses the pages as they are, so a change of zoom costs no new layout.
void frmPrint_Preview::applyZoom()
{
    m_view->setPagesShown(print::pagesShown(m_zoom));
    m_view->setZoomPercent(zoomPercent());
}

// The zoom tools are separate check items; clearing them all first makes them behave as one group.
void frmPrint_Preview::tickZoom(const QString& key)
{
    for (const QString& k : print::kZoomTools)
        m_bars->setChecked(k, false);
    m_bars->setChecked(key, true);
}

print::RulerModel frmPrint_Preview::ruler() const
{
    // Column markers are left out for a cover and for more than one report, since the widths in
    // vsgPrintData describe a single table.
    const print::PageGeometry& g = m_pages.geometry;
    const bool markers = !isCover() && m_state.reportCount <= 1;
    return print::rulerModel(settings().page, g.left, g.right, print::columnWidths(vsgPrintData), m_view->zoomPercent(),
                             markers);
}

void frmPrint_Preview::DrawRuler()
{
    // The ruler stands over the first page shown, wherever the view has scrolled it.
    const QRect page = m_view->firstPageRect();
    const QPoint at = m_view->mapTo(m_panel, page.topLeft());
    // The offset is relative to the ruler's own left edge. It turns negative once the page is
    // scrolled out to the left, so the scale then starts outside the visible part.
    const double left = at.x() - m_ruler->x();
    m_ruler->setModel(ruler(), left, m_view->pixelsPerTwip());
}

void frmPrint_Preview::pageBoxEntered(const QString& text)
{
    setShownPage(print::pageFromBox(text, pageCount()));
}

// The column mode decides how the drag changes the widths: "C" for the current column, "A" for all
// columns. A drop that calls for no new layout just redraws the ruler from the unchanged widths.
void frmPrint_Preview::dropMarker(int marker, double rulerDelta)
{
    const print::DropResult r =
        print::dropMarker(print::columnWidths(vsgPrintData), marker, rulerDelta, m_view->zoomPercent(), m_columnMode);
    if (!r.relayout) {
        DrawRuler();
        return;
    }
    print::setColumnWidths(vsgPrintData, r.widths);
    // Without the flag ShowPre would fit the columns again and overwrite the dragged widths. It is
    // cleared right after, so a later layout, for instance from a grid line tool, fits them anew.
    m_keepColumnWidths = true;
    ShowPre();
    m_keepColumnWidths = false;
}

void frmPrint_Preview::barPreview_ToolClick(const QString& key)
{
    if (key == QStringLiteral("tool_FP") || key == QStringLiteral("tool_SP") || key == QStringLiteral("tool_XP")
        || key == QStringLiteral("tool_EP")) {
        // The previous and next pages may lie one outside the range here; setShownPage brings them
        // back.
        const int page = key == QStringLiteral("tool_FP") ? 1
                         : key == QStringLiteral("tool_SP") ? m_shown - 1
                         : key == QStringLiteral("tool_XP") ? m_shown + 1
                                                            : pageCount();
        setShownPage(page);
        return;
    }
    if (key == QStringLiteral("tool_Exit")) {
        close();
        return;
    }
    if (key == QStringLiteral("tool_Print")) {
        if (printerDialog())
            printerDialog()(*this);
    } else if (key == QStringLiteral("tool_CCol") || key == QStringLiteral("tool_ACol")) {
        const bool all = key == QStringLiteral("tool_ACol");
        m_columnMode = all ? QStringLiteral("A") : QStringLiteral("C");
        m_bars->setChecked(QStringLiteral("tool_ACol"), all);
        m_bars->setChecked(QStringLiteral("tool_CCol"), !all);
    } else if (key == QStringLiteral("tool_AtoCol")) {
        print::AutoFitColumns(vsgPrintData, settings(), m_measurer);
        ShowPre();
    } else if (const std::optional<print::Zoom> z = print::zoomOfTool(key)) {
        tickZoom(key);
        m_zoom = *z;
        applyZoom();
    } else if (const std::optional<int> lines = print::gridLinesOfTool(key)) {
        // For the rest of the run; the settings files keep theirs.
        settings().table.gridLines = *lines;
        ShowPre();
    } else if (key == QStringLiteral("tool_Save")) {
        // Repeats the conditions under which load disables the tool, so a click that arrives by
        // another way saves nothing for a list or a cover.
        if (m_inputs.isListMode() || isCover())
            return;
        const QString programFolder = m_owner ? m_owner->reportInputs().programFolder : QString();
        // An empty string means the widths were saved. The owner is told in that case alone;
        // otherwise the text is shown to the user.
        const QString failed = print::SaveColumnWidths(programFolder, m_inputs.qdKind, vsgPrintData);
        if (!failed.isEmpty())
            ui::MsgBox(failed, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        else if (m_owner)
            m_owner->ChangeSaveBSet();
    } else if (key == QStringLiteral("tool_Set")) {
        // The setup dialog lives on the stack and ends with this branch, so a runModal function
        // must not return before the dialog is done or keep the reference.
        frmPrint_Setup setup(this);
        setup.setPreview(this);
        setup.setProgramFolder(m_owner ? m_owner->reportInputs().programFolder : QString());
        if (runModal())
            runModal()(setup);
        else
            setup.exec();
    }
    DrawRuler();
}

// The fitting zoom modes depend on the size of the viewport and are worked out again; a fixed
// percentage is left as it is.
void frmPrint_Preview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (m_zoom.mode != print::ZoomMode::Percent)
        applyZoom();
    DrawRuler();
}

// load can run before the window is shown, when the viewport does not yet have its final size, so
// a fitting zoom and the ruler's position are settled again here.
void frmPrint_Preview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_zoom.mode != print::ZoomMode::Percent)
        applyZoom();
    DrawRuler();
}
