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
// lines. A cover larger than the space inside the margins is scaled down whole. One page, or none
// when the grid shows no cell.
PageSet layoutCover(const grid::GridModel& cover, const reports::PageSettings& page);

}  // namespace print
