#pragma once
#include <QString>

#include <optional>

namespace grid {
class GridModel;
}

// The cover tools: what they do to the selected cells of the cover grid and what they record in
// the attribute columns, and what the tools show for one cell. Attribute columns that lie past
// the grid's last column are read as empty and never written.
namespace reports {

struct CoverSelection {
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;  // any corner order
};

// The check states and list texts the tools show for a cover cell.
struct CoverToolState {
    int alignment = -1;  // 0..8, -1 none of the nine
    bool top = false, bottom = false, left = false, right = false;
    bool bold = false, italic = false, underline = false;
    QString fontName;
    QString fontSize;
};

// SetFMTools: the state of cell (row, col); a negative row or column gives none.
std::optional<CoverToolState> coverCellState(const grid::GridModel& cover, int row, int col);

// FM_AL0 .. FM_AL8.
void setCoverAlignment(grid::GridModel& cover, const CoverSelection& sel, int code);
// FM_S, FM_X, FM_Z, FM_Y: outer sides from the four tools, inner lines always, black, 1 pixel;
// the four flags into column c + 10.
void setCoverBorders(grid::GridModel& cover, const CoverSelection& sel, bool top, bool bottom, bool left,
                     bool right);
enum class CoverStyle { Bold, Italic, Underline };
// FM_FontC, FM_FontX, FM_FontL.
void setCoverStyle(grid::GridModel& cover, const CoverSelection& sel, CoverStyle style, bool on);
// The two lists: a font name into c + 15, a size (read as a whole number) into c + 20.
void setCoverFontName(grid::GridModel& cover, const CoverSelection& sel, const QString& name);
void setCoverFontSize(grid::GridModel& cover, const CoverSelection& sel, const QString& size);

// FM_DelRow: the current row removed (never the fixed row).
bool deleteCoverRow(grid::GridModel& cover, int row);

// FM_Save: the grid written as the template of cover `number` (under a temporary name, then
// renamed; a failure keeps the old template). Empty on success, else the reason.
QString saveCoverTemplate(const grid::GridModel& cover, const QString& programFolder, const QString& number);

// The width column c + 1 takes after column c of the cover went from `before` to its width now,
// so the cover keeps its width; none for the fixed column, the last column or a hidden neighbour.
std::optional<int> coverNeighbourWidth(const grid::GridModel& cover, int col, int before);

}  // namespace reports
