#pragma once
#include <QString>

namespace grid {
class GridModel;
}

// What the resource analysis counts, and what a reader of a saved unit work does when the
// analysis is missing. The analysis (GCCJ.mdb beside the materials page CJ) is a derived page:
// a save makes it when the sheets hold rows it counts. A unit work saved by an older version,
// and never saved since, may lack it; a reader with no editor open for that unit work cannot run
// it, so it refuses the unit work by name rather than state it without its materials.
namespace editor {

// Whether the sheets hold a row the analysis breaks into resources: a norm, a conversion variant,
// a norm with its own conversions, a material or a main-material row, a supplementary item. The
// measure sheet counts only where it is given (bill mode; the analysis of norm mode walks the
// sub-item sheet alone).
bool SheetsHaveResources(const grid::GridModel& subItems, const grid::GridModel* measures);

// What a reader takes from the analysis: GCCJ.mdb itself (the resources of each norm row), or
// the materials page CJ that the analysis fills.
enum class AnalysisPart { Database, MaterialsPage };

// A saved unit work, unpacked into `folder`, whose sheets (pages FB, and CS in bill mode) hold
// rows the analysis counts but which has no GCCJ.mdb, and, for a reader of the materials page,
// whose page CJ lists no material either: its materials cannot be stated. A unit work with
// nothing to list needs no analysis. A sheet page that cannot be read counts as holding such
// rows (its materials cannot be stated either).
bool SavedAnalysisMissing(const QString& folder, bool normMode, AnalysisPart read);

// The refusal of such a unit work, named as every message names one ("A座/土建工程").
QString MissingAnalysisText(const QString& unitWork);

}  // namespace editor
