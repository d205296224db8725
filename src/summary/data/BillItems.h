#pragma once
#include <QString>
#include <QtGlobal>

#include "summary/data/SummaryCollection.h"

namespace summary {

// CollectBillItems: the sub-item page of one unit work (FB_FX when the folder holds it, else FB;
// nothing when there is no FB) into h_ProjectQD and h_ProjectQDDE. Bill mode: every named row of
// the bill level becomes an h_ProjectQD row (bill items numbered 1, 2, ... in CorpCode), every
// named row under it an h_ProjectQDDE row pointing at it. Norm mode: every named row becomes an
// h_ProjectQDDE row of the unit work, only the marked ones (and the fee summary rows) when the
// page analyses marked rows only. Numbers are the cells' leading numbers, unrounded; texts are
// copied as they stand (empty, never Null). Throws PageError for a page that cannot be read.
void CollectBillItems(const QString& folder, qint32 unitWorkId, db::Connection& conn, CollectMode mode);

// The specialty number of a bill code (h_ProjectQD.qdKind): 0 building, 1 decoration, ...
qint32 billCodeSpecialty(const QString& code);

}  // namespace summary
