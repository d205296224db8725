// The reports page's sizes: the index pane, the body rows' heights, the cover's rows, and the
// wait button shown while an export runs.
#include "editor/window/ReportsTab.h"

#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "reports/PrintTable.h"
#include "reports/ReportList.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>

namespace editor {

namespace {

// Room the body rows get beyond their texts.
constexpr int kBodyRowExtraTwips = 250;

}  // namespace

void ReportsTab::fitIndexColumn()
{
    if (!m_context.tab)
        return;
    grid::GridModel& index = m_context.tab->index;
    // Withdrawn reports (height 0) are not shown at all.
    for (int r = 0; r < index.rows(); ++r)
        if (index.rowHeight(r) == 0 && !index.rowHiddenFlag(r))
            index.setRowHidden(r, true);
    // The widest shown text as drawn: outline marks included, group rows in bold.
    const int viewCol = reports::IndexCol::Name - index.fixedCols();
    QAbstractItemModel* model = m_indexView->model();
    if (viewCol < 0 || viewCol >= model->columnCount())
        return;
    QFont bold = m_indexView->font();
    bold.setBold(true);
    const QFontMetrics plain(m_indexView->font()), strong(bold);
    int textPx = 0;
    for (int r = index.fixedRows(); r < index.rows(); ++r) {
        if (index.isRowHidden(r))
            continue;
        const QString shown = model->index(r - index.fixedRows(), viewCol).data().toString();
        const bool isBold = index.cellBold(r, reports::IndexCol::Name);
        textPx = std::max(textPx, (isBold ? strong : plain).horizontalAdvance(shown));
    }
    if (textPx <= 0)
        return;
    textPx += 2 * m_indexView->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_indexView) + 8;
    const int perThousand = std::max(1, m_indexView->columnTwipsToPixels(1000));
    index.setColWidth(reports::IndexCol::Name, (textPx * 1000 + perThousand - 1) / perThousand);
    const int shownPx = m_indexView->columnTwipsToPixels(index.colWidth(reports::IndexCol::Name));
    const int pane = shownPx + 2 * m_indexView->frameWidth() + m_indexView->verticalScrollBar()->sizeHint().width()
                   + (m_indexView->verticalHeader()->isVisible() ? m_indexView->verticalHeader()->width() : 0);
    const int pop = m_popBand && m_popBand->isVisible() ? 420 : 0;
    m_splitter->setSizes({pane, std::max(400, width() - pane - pop), pop});
}

int ReportsTab::rowPixels(const grid::GridWidget* view, int twips)
{
    // Never so low that a line of the view's font is cut.
    return std::max(qRound(twips * view->logicalDpiY() / 1440.0), view->fontMetrics().height() + 2);
}

int ReportsTab::rowTwips(const grid::GridWidget* view, int pixels)
{
    return qRound(pixels * 1440.0 / view->logicalDpiY());
}

void ReportsTab::showRowHeights(grid::GridWidget* view)
{
    const grid::GridModel* g = view->grid();
    if (!g)
        return;
    m_showingHeights = true;
    const int fr = g->fixedRows();
    for (int r = fr; r < g->rows(); ++r) {
        const int twips = g->rowHeight(r);
        if (twips > 0 && view->rowHeight(r - fr) != rowPixels(view, twips))
            view->setRowHeight(r - fr, rowPixels(view, twips));
    }
    m_showingHeights = false;
}

void ReportsTab::keepRowHeightsShown(grid::GridWidget* view)
{
    // After the grid changed its rows (a new cover, a removed row, a new table) the view gets
    // the grid's heights again, once its own row layout has run.
    connect(view->tableModel(), &grid::GridTableModel::rowLayoutChanged, this,
            [this, view] { showRowHeights(view); }, Qt::QueuedConnection);
}

void ReportsTab::fitBodyRows()
{
    grid::GridModel& body = m_body;
    const int cols = body.cols();
    const int first = cols <= 2 ? 0 : 1;
    const int last = std::min(first + 1, cols - 1);
    const QFontMetrics metrics(m_bodyView->font());
    const int extra = kBodyRowExtraTwips;
    grid::GridModel::BatchUpdate batch(body);
    int spanTwips = 0;  // a full-width row's text stands over the columns from 1 to the last
    for (int c = 1; c < cols; ++c)
        spanTwips += std::max(body.colWidth(c), 0);
    for (int r = 0; r < body.rows(); ++r) {
        int textPx = metrics.height();
        const bool fullWidth = cols > 1 && body.rowData(r).toInt() == reports::kFullWidthRow;
        for (int c = first; c <= last && c >= 0; ++c) {
            if (fullWidth && c != 1)
                continue;
            const QString text = body.text(r, c);
            const int widthPx = m_bodyView->columnTwipsToPixels(fullWidth ? spanTwips : body.colWidth(c)) - 6;
            if (text.isEmpty() || widthPx <= 0)
                continue;
            const QRect need = metrics.boundingRect(QRect(0, 0, widthPx, 1 << 20), Qt::TextWordWrap, text);
            textPx = std::max(textPx, need.height());
        }
        body.setRowHeight(r, rowTwips(m_bodyView, textPx) + extra);
    }
}

void ReportsTab::coverRowResized(int viewRow, int newPx)
{
    // Row 0 is the cover's header row and cannot be dragged; the others keep what the user gave
    // them, so that saving the cover keeps it.
    const int row = viewRow + m_cover.fixedRows();
    if (m_showingHeights || row <= 0 || row >= m_cover.rows())
        return;
    const int twips = rowTwips(m_coverView, newPx);
    if (twips > 0 && twips != m_cover.rowHeight(row))
        m_cover.setRowHeight(row, twips);
}

void ReportsTab::showWait(bool on)
{
    if (!on) {
        m_wait->hide();
        QApplication::restoreOverrideCursor();
        return;
    }
    m_wait->adjustSize();
    m_wait->move((m_picView->width() - m_wait->width()) / 2, (m_picView->height() - m_wait->height()) / 2);
    m_wait->raise();
    m_wait->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The export runs at once on this thread: the button must be painted before it starts.
    m_wait->repaint();
}

}  // namespace editor
