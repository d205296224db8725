#pragma once
#include "print/layout/PageLayout.h"

namespace grid {
class GridModel;
}

// A cover page as printed: the reports page's cover grid drawn as one page of the settings' paper,
// without title, page numbers or footers.
namespace print {

// Twips of a cover column or row that keeps the grid's default size.
inline constexpr int kCoverDefaultColWidth = 1500;
inline constexpr int kCoverDefaultRowHeight = 300;
// Twips of one pixel of a cell border.
inline constexpr double kCoverBorderPixel = 15;

// The grid's cells below its fixed row and right of its fixed column, from the page's top-left
// margin corner: widths and heights in twips, hidden rows and columns left out, equal neighbouring
// texts joined as the grid joins them on screen, each cell's font, alignment and borders; no grid
// lines. A cover larger than the space inside the margins is scaled down whole. A value wider
// than its cell is wrapped when its lines stand in the cell's height, else set in a smaller size
// until it fits (fitCoverText), so paper never cuts a name or an amount. One page, or none when
// the grid shows no cell. Without a measurer the installed fonts measure.
PageSet layoutCover(const grid::GridModel& cover, const reports::PageSettings& page);
PageSet layoutCover(const grid::GridModel& cover, const reports::PageSettings& page, const TextMeasurer& measurer);

// The lines a text takes in a width when it may break anywhere (as a wrapped text is drawn);
// each line feed starts a line of its own.
int wrappedLineCount(const QString& text, const FontSpec& font, double width, const TextMeasurer& measurer);
// Whether a laid-out text stands whole inside its box, less the cell spacing on either side: on
// one line, or wrapped in lines that the box's height holds.
bool textFitsBox(const PageText& text, const TextMeasurer& measurer);
// Makes a text fit its box: kept when it does; else wrapped at its size when its lines fit; else
// the largest smaller size at which it fits on one line or wrapped.
void fitCoverText(PageText& text, const TextMeasurer& measurer);

}  // namespace print
