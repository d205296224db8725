#pragma once
#include <QString>
#include <QtGlobal>

#include "summary/data/SummaryCollection.h"

namespace summary {

// The rate of a fee row's rate cell in percent: a text with "%" is its number, any other its
// number times 100 (a plain 0.05 is 5 %).
double feeRatePercent(const QString& cell);

// CollectFees: bill mode, the fee sheet FY into h_ProjectCharge and the cost summary FY_HZ into
// h_ProjectCharge08; norm mode, the fee sheet FY<n> of every fee class in use (row n of TotalFY
// with a first fee base above 0) into h_ProjectCharge, with the class's name, cost and number
// when more than one class is in use. A class in use without its page, and a TotalFY without the
// columns read, are named at the end of the run.
void CollectFees(const QString& folder, qint32 unitWorkId, db::Connection& conn, CollectMode mode);

}  // namespace summary
