#pragma once
#include <QString>
#include <QtGlobal>

#include "summary/data/SummaryCollection.h"

namespace summary {

// CollectMeasureSummary: every body row of the measure summary page CS_HZ into h_ProjectCSHZ
// (lType 1 on the total row, whose number cell is empty). Nothing without the page.
void CollectMeasureSummary(const QString& folder, qint32 unitWorkId, db::Connection& conn, CollectMode mode);

// CollectMeasures: the measures sheet (CS_FX when the folder holds it, else CS; nothing without
// CS) into h_ProjectCS (the named rows of level 0, measure items numbered 1, 2, ... in CorpCode
// with their fee-base text and category) and h_ProjectCSDE (every named row below, pointing at
// the item above). Throws PageError for a page that cannot be read.
void CollectMeasures(const QString& folder, qint32 unitWorkId, db::Connection& conn, CollectMode mode);

// The category of a measure code, 1 to 5: the number of its third and fourth characters, rounded
// half to even; 1 when it is below 1 or above 5.
int measureCategory(const QString& code);
// The fee-base text of a category: "直接费", "人工费" or "人机费".
QString measureFeeBase(int category);

}  // namespace summary
