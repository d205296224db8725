#pragma once
#include "editor/pricing/SheetTotals.h"

#include <QString>
#include <functional>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The rate rows of the measure sheet brought up to date from the sub-item totals, and the
// general-contractor service fee of the other-items sheet.
namespace measures {

// The whole-sheet sums of the sub-item sheet the rates read.
struct SubItemSums {
    double Amount = 0;
    double LabourAmount = 0;
    double MachineAmount = 0;
    double BaseAmount = 0;
    double BaseLabourAmount = 0;
    double BaseMachineAmount = 0;
};

struct RateRefreshInput {
    pricing::SpecialtyTotals specialties;
    SubItemSums subItems;
    long specialty = 0;         // the unit work's own specialty 1..5
    long projectClass = 0;      // "FL" + class
    long municipalSubKind = 0;  // "SZFL" + sub-kind in specialty 4
    long feeSetting = 0;        // picks the municipal default rates (2 or 3)
    int billSpec = 0;
    long measureKind = 0;             // 0 all specialties, else the own specialty only
    bool currentPriceBases = false;   // base-price code "Z" or "Z1"
    QString amountFormat = QStringLiteral("0.00");
    bool billMode = true;
};

struct RateRefreshSteps {
    std::function<void()> installationItems;                         // TotalJSJ(2), norm system 5 only
    std::function<void(grid::GridModel& sheet, int row)> priceRow;  // TotalCurrentPrice
    std::function<void()> loadOtherItemsDefault;                     // LoadQTDefault
};

// GetSZDefaultFL: the municipal default rate for sub-kind 1..8 and fee setting 2 or 3, else 0.
double GetSZDefaultFL(long SubKind, long FeeSetting);

// The service fee and its text ("计费基础" + base + "×0.3%") for the unit work; 0 and "" when
// its specialty, class or sub-kind has no rate.
struct ServiceFee {
    double fee = 0;
    QString text;
};
ServiceFee serviceFee(const RateRefreshInput& input);

// RefreshJSCS: rewrites the rate rows of the measure sheet and, in bill mode under the 2003 standard,
// the service-fee row "2.1" of the other items. A failure (such as a missing rate field) stops the
// run and comes back as its description; rows already written keep their new values.
QString RefreshJSCS(grid::GridModel& measures, grid::GridModel& otherItems, db::Connection& library,
                    const RateRefreshInput& input, const RateRefreshSteps& steps);

}  // namespace measures
