#pragma once
#include <QHeaderView>
#include <QString>

#include <vector>

// A column header that shows a grid's fixed rows as rows of headings, the way a printed table
// heads its columns, instead of one cell per column with the rows' texts joined. Under free
// merging (columns and rows whose merge flag is on), a column whose fixed texts all agree shows
// one caption across all the heading rows, and in every heading row but the last, neighbouring
// columns that share the caption (and everything above it) show it once across them; the last
// row's captions stand each under their own column. The header is as tall as its rows need for
// their lines at the columns' present widths. Sections, drags and clicks stay those of the columns.
namespace grid {

class GridModel;
class GridWidget;

// One heading cell, in grid coordinates: fixed row `row` of grid column `col`, spanning
// `rowSpan` fixed rows and `colSpan` columns.
struct HeadingCell {
    int row = 0;
    int col = 0;
    int rowSpan = 1;
    int colSpan = 1;
    QString text;
    bool operator==(const HeadingCell&) const = default;
};

// The heading cells of a grid's fixed rows over its scrollable columns, row by row and left to
// right; every fixed cell lies in exactly one of them. None when the grid has no fixed rows.
std::vector<HeadingCell> headingCells(const GridModel& grid);

class GridHeaderView : public QHeaderView {
    Q_OBJECT
public:
    // Takes the place of the view's horizontal header.
    static GridHeaderView* install(GridWidget* view);

    QSize sizeHint() const override;
    // The heights, in pixels, of the fixed rows as shown.
    std::vector<int> rowHeights() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit GridHeaderView(GridWidget* view);
    void contentChanged();
    QFont cellFont(int row, int col) const;
    int cellWidth(const HeadingCell& cell) const;

    GridWidget* m_view;
    int m_shownHeight = -1;
};

}  // namespace grid
