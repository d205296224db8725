#pragma once
#include <QString>

namespace grid {
class GridModel;
}

// How the Jinan writers read a unit work's pages.
namespace jinan {

struct ExportState;

// A cell's text, empty outside the grid.
QString cellText(const grid::GridModel& g, int row, int col);
// A cell's number (numberOf: the leading number, thousands groups read whole; 0 for an empty or
// non-numeric text, or outside the grid).
double cellNumber(const grid::GridModel& g, int row, int col);
// Loads the page of the unit work being written (ExportState::msTempPath): false when it has
// none. A damaged page throws AppError naming it.
bool loadExportPage(const ExportState& state, const QString& name, grid::GridModel& page);

}  // namespace jinan
