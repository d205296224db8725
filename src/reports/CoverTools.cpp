/*
 * Applies the cover tools to the grid twice over: as the visible formatting of the selected cells
 * and as text in the attribute columns of the same rows. The setters first pass the selection
 * through inside, which orders and clips it, and do nothing when no cell is left. coverCellState
 * takes borders, font and styles back from the attribute texts, not from the formatting, so a
 * setter must write both or the tools show a stale state. Saving writes to the path from which
 * FillFM loads its templates.
 */
#include "reports/CoverTools.h"

#include "foundation/CheckedNumber.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "reports/CoverFill.h"
#include "reports/ReportTools.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace reports {

namespace {

QString cell(const grid::GridModel& g, int row, int col)
{
    // Attribute columns are addressed as column plus offset without a check by the callers, so the
    // bounds are tested here and in put.
    if (row < 0 || col < 0 || row >= g.rows() || col >= g.cols())
        return QString();
    return g.text(row, col);
}

void put(grid::GridModel& g, int row, int col, const QString& text)
{
    if (row >= 0 && col >= 0 && row < g.rows() && col < g.cols())
        g.setText(row, col, text);
}

bool readsOne(const QString& text)
{
    // The counterpart of the "1" and "0" that the setters record; surrounding spaces do not
    // matter.
    return checked::leadingNumberOf(text.trimmed()) == 1;
}

// The selection in order and cut to the grid; empty when nothing of it is inside.
std::optional<grid::CellRange> inside(const grid::GridModel& g, const CoverSelection& s)
{
    // Rows 5 to 2 in a grid of four rows become 2 to 3; a selection wholly outside ends with its
    // first row or column past its last.
    const int r1 = std::max(0, std::min(s.row1, s.row2)), r2 = std::min(g.rows() - 1, std::max(s.row1, s.row2));
    const int c1 = std::max(0, std::min(s.col1, s.col2)), c2 = std::min(g.cols() - 1, std::max(s.col1, s.col2));
    if (r1 > r2 || c1 > c2)
        return std::nullopt;
    return grid::CellRange(r1, c1, r2, c2);
}

template <typename Fn>
void eachCell(const grid::CellRange& r, Fn fn)
{
    for (int row = r.row1; row <= r.row2; ++row)
        for (int col = r.col1; col <= r.col2; ++col)
            fn(row, col);
}

const QString kOne = QStringLiteral("1");
const QString kZero = QStringLiteral("0");

}  // namespace

std::optional<CoverToolState> coverCellState(const grid::GridModel& cover, int row, int col)
{
    if (row < 0 || col < 0)
        return std::nullopt;
    CoverToolState s;
    // Only the alignment needs this test; the other reads go through cell, so a position past the
    // grid gives the default state.
    if (row < cover.rows() && col < cover.cols()) {
        const std::optional<grid::Alignment> a = cover.cellAlignment(row, col);
        const int code = a ? int(*a) : -1;
        if (code >= 0 && code <= 8)
            s.alignment = code;
    }
    const QString borders = cell(cover, row, col + CoverCol::Borders);
    // The text holds one character per side in the order top, bottom, left, right: "1010" means
    // top and left. A shorter text leaves the missing sides off.
    auto flag = [&](int i) { return borders.size() > i && borders.at(i) == QLatin1Char('1'); };
    s.top = flag(0);
    s.bottom = flag(1);
    s.left = flag(2);
    s.right = flag(3);
    s.underline = readsOne(cell(cover, row, col + CoverCol::Underline));
    s.bold = readsOne(cell(cover, row, col + CoverCol::Bold));
    s.italic = readsOne(cell(cover, row, col + CoverCol::Italic));
    s.fontName = cell(cover, row, col + CoverCol::FontName);
    s.fontSize = cell(cover, row, col + CoverCol::FontSize);
    return s;
}

void setCoverAlignment(grid::GridModel& cover, const CoverSelection& sel, int code)
{
    const auto range = inside(cover, sel);
    if (!range || code < 0 || code > 8)
        return;
    cover.setCellAlignment(*range, grid::Alignment(code));
}

void setCoverBorders(grid::GridModel& cover, const CoverSelection& sel, bool top, bool bottom, bool left,
                     bool right)
{
    const auto range = inside(cover, sel);
    if (!range)
        return;
    const grid::CellRange r = *range;
    // The order must match the flag positions that coverCellState reads.
    const QString flags = QString(top ? kOne : kZero) + (bottom ? kOne : kZero) + (left ? kOne : kZero)
                          + (right ? kOne : kZero);
    grid::GridModel::BatchUpdate batch(cover);
    eachCell(r, [&](int row, int col) {
        grid::CellBorders b;
        b.color = Qt::black;
        // An edge on the selection's rim follows its tool, any other edge is drawn. With only top
        // on, the upper left cell of a two by two selection gets top, bottom and right lines but
        // no left one.
        b.top = row == r.row1 ? (top ? 1 : 0) : 1;
        b.bottom = row == r.row2 ? (bottom ? 1 : 0) : 1;
        b.left = col == r.col1 ? (left ? 1 : 0) : 1;
        b.right = col == r.col2 ? (right ? 1 : 0) : 1;
        cover.setBorders(grid::CellRange(row, col), b);
        // Each cell records the four tool flags of the whole selection, not the lines drawn around
        // it, so the tools show the same state for all its cells.
        put(cover, row, col + CoverCol::Borders, flags);
    });
}

void setCoverStyle(grid::GridModel& cover, const CoverSelection& sel, CoverStyle style, bool on)
{
    const auto range = inside(cover, sel);
    if (!range)
        return;
    int attribute = CoverCol::Bold;
    // Each case sets the visible style and picks the attribute column that records it; a new style
    // needs both.
    switch (style) {
    case CoverStyle::Bold: cover.setBold(*range, on); attribute = CoverCol::Bold; break;
    case CoverStyle::Italic: cover.setItalic(*range, on); attribute = CoverCol::Italic; break;
    case CoverStyle::Underline: cover.setUnderline(*range, on); attribute = CoverCol::Underline; break;
    }
    eachCell(*range, [&](int row, int col) { put(cover, row, col + attribute, on ? kOne : kZero); });
}

void setCoverFontName(grid::GridModel& cover, const CoverSelection& sel, const QString& name)
{
    const auto range = inside(cover, sel);
    if (!range)
        return;
    cover.setFontName(*range, name);
    eachCell(*range, [&](int row, int col) { put(cover, row, col + CoverCol::FontName, name); });
}

void setCoverFontSize(grid::GridModel& cover, const CoverSelection& sel, const QString& size)
{
    const auto range = inside(cover, sel);
    const std::optional<int> points = checked::leadingInteger<int>(size);
    // Text without a leading whole number, or a size of zero or less, changes neither the font nor
    // the record.
    if (!range || !points || *points <= 0)
        return;
    cover.setFontSize(*range, *points);
    // The parsed number is stored, not the typed text.
    eachCell(*range, [&](int row, int col) { put(cover, row, col + CoverCol::FontSize, QString::number(*points)); });
}

bool deleteCoverRow(grid::GridModel& cover, int row)
{
    // The lower bound also turns away negative rows. The attributes lie in the same row as their
    // cells, so they go with it.
    if (row < cover.fixedRows() || row >= cover.rows())
        return false;
    cover.removeRows(row);
    return true;
}

QString saveCoverTemplate(const grid::GridModel& cover, const QString& programFolder, const QString& number)
{
    const QString path = coverTemplatePath(programFolder, number);
    // The folder is created first, so a cover can be saved where none has been stored yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const grid::FileResult saved = grid::GridFile::save(cover, path);
    return saved ? QString() : saved.error;
}

std::optional<int> coverNeighbourWidth(const grid::GridModel& cover, int col, int before)
{
    // Column 0 has no width to pass on, and the last column has no right neighbour to take up the
    // change.
    if (col <= 0 || col + 1 >= cover.cols())
        return std::nullopt;
    // A neighbour of width 0 counts as hidden and is reported as such to the shared calculation.
    return neighbourWidthAfterDrag(cover, col, before, true, cover.colWidth(col + 1) != 0);
}

}  // namespace reports
