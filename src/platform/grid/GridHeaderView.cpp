/*
 * Works out which heading cells a grid's fixed rows form and paints them where Qt would draw a
 * single header row. Captions and merge flags become spans in headingCells; rowHeights measures
 * those spans at the present section widths, and sizeHint, contentChanged and paintEvent build on
 * the result. Only the last height shown is remembered: model signals and section resizes lead to
 * contentChanged, which asks for a new layout when that height differs, and painting computes the
 * cells afresh. Grid columns count the fixed ones while header sections start after them, so a
 * section is the column less fixedCols.
 */
#include "platform/grid/GridHeaderView.h"

#include "platform/grid/GridModel.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include <algorithm>

namespace grid {

namespace {

// Room a caption gets around its lines.
constexpr int kCaptionMarginX = 3;
constexpr int kCaptionMarginY = 2;

}  // namespace

std::vector<HeadingCell> headingCells(const GridModel& g)
{
    std::vector<HeadingCell> cells;
    const int fr = g.fixedRows(), fc = g.fixedCols(), cols = g.cols();
    if (fr <= 0 || cols <= fc || g.rows() < fr)
        return cells;
    const bool free = g.mergeCells() == MergeMode::Free;
    // Columns whose caption stands across all heading rows.
    std::vector<char> whole(size_t(cols), 0);
    // With a single heading row there is nothing to span downwards, so the scan is skipped and the
    // row pass below handles every column.
    for (int c = fc; c < cols && fr > 1 && free; ++c) {
        if (!g.mergeCol(c))
            continue;
        bool same = true;
        for (int r = 1; r < fr && same; ++r)
            same = g.text(r, c) == g.text(0, c);
        whole[size_t(c)] = same;
    }
    // Columns a and b carry the same captions in rows 0 to r.
    auto sameUpTo = [&](int r, int a, int b) {
        // Comparing the rows above as well keeps a joined caption inside the spans over it: with A
        // A B B in row 0 and X X X X in row 1 of three, row 1 gives two X cells of two columns
        // each, not one of four.
        for (int k = 0; k <= r; ++k)
            if (g.text(k, a) != g.text(k, b))
                return false;
        return true;
    };
    for (int r = 0; r < fr; ++r) {
        for (int c = fc; c < cols;) {
            if (whole[size_t(c)]) {
                // The cell is emitted once, from row 0 and at full height; the lower rows only
                // step over its column.
                if (r == 0)
                    cells.push_back({0, c, fr, 1, g.text(0, c)});
                ++c;
                continue;
            }
            int e = c + 1;
            // Empty captions are not joined. A whole-height column ends the run, because its own
            // cell already covers this row.
            if (free && r < fr - 1 && g.mergeRow(r) && !g.text(r, c).isEmpty())
                while (e < cols && !whole[size_t(e)] && sameUpTo(r, c, e))
                    ++e;
            cells.push_back({r, c, 1, e - c, g.text(r, c)});
            c = e;
        }
    }
    return cells;
}

GridHeaderView* GridHeaderView::install(GridWidget* view)
{
    auto* header = new GridHeaderView(view);
    view->setHorizontalHeader(header);
    GridTableModel* model = view->tableModel();
    connect(model, &GridTableModel::cellTextsChanged, header, &GridHeaderView::contentChanged);
    connect(model, &GridTableModel::columnLayoutChanged, header, &GridHeaderView::contentChanged);
    connect(model, &GridTableModel::rowLayoutChanged, header, &GridHeaderView::contentChanged);
    connect(model, &QAbstractItemModel::modelReset, header, &GridHeaderView::contentChanged);
    // A narrower section can wrap its caption onto more lines, so dragging a column may change the
    // header's height.
    connect(header, &QHeaderView::sectionResized, header, &GridHeaderView::contentChanged);
    // The signals report later changes only; this call lays out what the model already holds.
    header->contentChanged();
    return header;
}

GridHeaderView::GridHeaderView(GridWidget* view) : QHeaderView(Qt::Horizontal, view), m_view(view)
{
    // As the table view's own header.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QFont GridHeaderView::cellFont(int row, int col) const
{
    QFont f = font();
    const GridModel* g = m_view->grid();
    if (g && g->cellBold(row, col))
        f.setBold(true);
    return f;
}

int GridHeaderView::cellWidth(const HeadingCell& cell) const
{
    const GridModel* g = m_view->grid();
    if (!g)
        return 0;
    int width = 0;
    // Hidden columns inside the span add nothing: a caption over columns of 50 pixels, hidden and
    // 70 pixels gets 120.
    for (int c = cell.col; c < cell.col + cell.colSpan; ++c) {
        const int section = c - g->fixedCols();
        if (section >= 0 && section < count() && !isSectionHidden(section))
            width += sectionSize(section);
    }
    return width;
}

std::vector<int> GridHeaderView::rowHeights() const
{
    const GridModel* g = m_view->grid();
    if (!g || g->fixedRows() <= 0)
        return {};
    const int fr = g->fixedRows();
    std::vector<int> heights(static_cast<size_t>(fr), 0);
    const int line = fontMetrics().height() + 2 * kCaptionMarginY;
    // Twips become pixels at 1440 to the inch, so 300 twips at 96 dpi give 20. A height of -1
    // rounds to 0 and ends up as the one-line minimum.
    for (int r = 0; r < fr; ++r)
        heights[size_t(r)] = std::max(qRound(g->rowHeight(r) * logicalDpiY() / 1440.0), line);
    const std::vector<HeadingCell> cells = headingCells(*g);
    auto need = [&](const HeadingCell& cell) {
        const int width = cellWidth(cell) - 2 * kCaptionMarginX;
        if (cell.text.isEmpty() || width <= 0)
            return 0;
        const QFontMetrics metrics(cellFont(cell.row, cell.col));
        // The very tall rectangle leaves the height open, so the width alone decides where the
        // text wraps. Flags, margins and font must match those in paintEvent, or the measured
        // height no longer suits the drawn caption.
        return metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::AlignCenter | Qt::TextWordWrap, cell.text).height()
             + 2 * kCaptionMarginY;
    };
    // A caption of one row sets its row; one across rows gets what it lacks in its last row.
    for (const HeadingCell& cell : cells)
        if (cell.rowSpan == 1)
            heights[size_t(cell.row)] = std::max(heights[size_t(cell.row)], need(cell));
    // Needs the heights the single-row captions have settled: if a caption across two rows of 18
    // needs 50, it lacks 14 and the last row becomes 32.
    for (const HeadingCell& cell : cells) {
        if (cell.rowSpan == 1)
            continue;
        int have = 0;
        for (int r = cell.row; r < cell.row + cell.rowSpan; ++r)
            have += heights[size_t(r)];
        const int lacking = need(cell) - have;
        if (lacking > 0)
            heights[size_t(cell.row + cell.rowSpan - 1)] += lacking;
    }
    return heights;
}

QSize GridHeaderView::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    const std::vector<int> heights = rowHeights();
    if (!heights.empty()) {
        int total = 0;
        for (int h : heights)
            total += h;
        size.setHeight(total);
    }
    return size;
}

void GridHeaderView::contentChanged()
{
    const int height = sizeHint().height();
    if (height != m_shownHeight) {
        // Stored before the signals go out, so a call that comes back through them finds the
        // height unchanged and only repaints.
        m_shownHeight = height;
        updateGeometry();
        emit geometriesChanged();
    }
    viewport()->update();
}

void GridHeaderView::paintEvent(QPaintEvent* event)
{
    const GridModel* g = m_view->grid();
    if (!g || g->fixedRows() <= 0) {
        QHeaderView::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().window());
    const std::vector<int> heights = rowHeights();
    // One entry more than there are rows, so the bottom edge of a span is found by index too:
    // heights of 20 and 30 give 0, 20 and 50.
    std::vector<int> tops(heights.size() + 1, 0);
    for (size_t r = 0; r < heights.size(); ++r)
        tops[r + 1] = tops[r] + heights[r];
    const int fc = g->fixedCols();
    for (const HeadingCell& cell : headingCells(*g)) {
        int x = -1;
        for (int c = cell.col; c < cell.col + cell.colSpan && x < 0; ++c) {
            const int section = c - fc;
            if (section < count() && !isSectionHidden(section) && sectionSize(section) > 0)
                x = sectionViewportPosition(section);
        }
        const int width = cellWidth(cell);
        if (x < 0 || width <= 0)
            continue;
        const QRect rect(x, tops[size_t(cell.row)], width, tops[size_t(cell.row + cell.rowSpan)] - tops[size_t(cell.row)]);
        if (!rect.intersects(event->rect()))
            continue;
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = cell.col - fc;
        option.position = QStyleOptionHeader::Middle;
        // The style draws the section's ground and frame only; the caption follows below with word
        // wrap and the cell's own font.
        style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, this);
        painter.setFont(cellFont(cell.row, cell.col));
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(rect.adjusted(kCaptionMarginX, kCaptionMarginY, -kCaptionMarginX, -kCaptionMarginY),
                         Qt::AlignCenter | Qt::TextWordWrap, cell.text);
    }
}

}  // namespace grid
