#pragma once
#include <QList>
#include <QString>
#include <functional>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// Region re-pricing: the eight price cells of every norm row of a sheet (regional and base unit
// price with their labour, material and machine parts) read again from the norm system's database
// for the unit work's current region, with the row's multiple and its mix replacement or material
// variant; rows with their own conversions from their conversion files. Amounts are left to the
// whole-sheet recalculation that follows.
namespace pricing {

// The unit work and the norm-system table a run reads.
struct RegionPricingContext {
    long mainSystem = 0;  // a row's norm system 0 means this one
    QString coreCode;     // the region
    QString baseCode;     // its base-price generation
    QString djCode;       // the suffix of its price tables
    QString workFolder;   // where the conversion files <n>.hs lie
    // The position of a norm system in the norm-system table (0: none), and its connection,
    // opened on first use (throws when it cannot be opened). Unset: editor::normSystemPosition
    // and editor::openNormSystem.
    std::function<int(long systemCode)> position;
    std::function<db::Connection*(int position)> open;
};

// The status bar's progress bar; unset members do nothing.
struct RegionProgress {
    std::function<void(qint32 lMin, qint32 lMax)> show;
    std::function<void()> add;
    std::function<void()> hide;  // takes the bar out of the status pane
};

// What a run found that the user is told of.
struct RepricingReport {
    QList<long> missingSystems;  // norm systems of rows that are not in the table: rows skipped
    QList<int> failedConversions;  // converted rows whose conversion could not be re-priced
};

// The multiple of a typed code: the number after its first "*" (0 when none follows), 1 without "*".
double GetBSNum(const QString& SendTxt);

// ChangeCorePrice: opens every norm database the sheet's norm rows need first; when one cannot be
// opened its error is shown and nothing changes (false). Otherwise killFY discards the fee pages,
// the rows are re-priced with the progress bar shown and the rows skipped or failed are told in
// one message each. True when the run went through.
bool ChangeCorePrice(grid::GridModel& sheet, const RegionPricingContext& context, const std::function<void()>& killFY,
                     const RegionProgress& progress);

// The same run over a grid without progress bar and fee pages (the budget table's copy of the
// sub-item sheet, vsfDEB). With `error` given, a database that cannot be opened is not shown but
// told there (the grid unchanged, false).
bool ChangeCorePrice1(grid::GridModel& vsfDEB, const RegionPricingContext& context, QString* error = nullptr);

// One converted row from its conversion file: false (the row unchanged) when the conversion
// could not be re-priced; true also when the row has no conversion file (it keeps its prices).
// Used by both runs on their grid.
bool ChangeHSCorePrice(grid::GridModel& sheet, int row, db::Connection& conn, const RegionPricingContext& context);

// The texts of the messages.
QString conversionFailureText(const QList<int>& rows);  // "第3、7行换算转换有误!"
QString missingSystemsText(const QList<long>& systems);

}  // namespace pricing
