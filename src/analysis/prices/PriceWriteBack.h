#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

#include "platform/grid/GridModel.h"

namespace db {
class Connection;
}

// 保存 of the price collection (SaveCJ): the prices changed in the collection written back into
// every chosen unit work that uses them. What one unit work gets is worked out without a window
// (the plan); the driver opens each unit work in an editor of its own, applies the plan through
// the editor, re-prices and saves it, and only then clears the marks of its rows.
namespace analysis::prices {

// One change of a materials line.
struct MaterialPriceChange {
    int row = 0;           // the row of the materials page
    double price = 0;
    bool mainMaterial = false;  // market, region and base price, and the sheet's main-material rows
};

struct WriteBackPlan {
    std::vector<MaterialPriceChange> changes;
    std::vector<qint64> writtenIds;    // h_Project_CLB rows that reached a line
    std::vector<qint64> unmatchedIds;  // marked rows that match no line: named and cleared
    QStringList unmatchedNames;
    bool rebuildInfoPage = false;      // information prices were imported: CJXXJ is rebuilt
    grid::GridModel infoPage;
};

// The plan of the unit work of h_ProjectOrg row `unitWorkId` over its materials page: every marked
// row's price to every materials line of its code and name whose fee class (Bak1) is its nIndex
// (above 0), or, for a main material, whose norm system is its DeKind; and, when h_Project_XXJ holds
// information prices, its information-price page in the layout of `infoLayout` (its two heading
// rows), one row per material and main material of the page.
WriteBackPlan planWriteBack(db::Connection& conn, qint64 unitWorkId, const grid::GridModel& materials,
                            const grid::GridModel& infoLayout);

// SetZCPrice: the price into every main-material row of the sheet coded "主材-" and the code, with
// the name: unit price and material price, and the amounts of its quantity. The rows changed.
std::vector<int> SetZCPrice(grid::GridModel& sheet, const QString& code, const QString& name, double price);

// An opened unit work as the write-back drives it.
class WriteBackEditor {
public:
    virtual ~WriteBackEditor() = default;
    virtual grid::GridModel& materials() = 0;   // the materials grid
    virtual grid::GridModel& sheet() = 0;       // the sub-item sheet
    virtual QString workFolder() const = 0;
    // TotalCurrentCJPrice of materials row `row`.
    virtual void repriceMaterialRow(int row) = 0;
    // The unit work re-priced: market prices, SC and ZL, the sheets, the fee sheets.
    virtual void reprice() = 0;
    // Saved and packed into its file; false with the reason.
    virtual bool save(QString* error) = 0;
    // Closed: after a save, or unsaved (the file as it was).
    virtual void close() = 0;
    // What the unit work's own steps had to tell while it was re-priced and saved (their boxes are
    // not shown one by one): named in the result.
    virtual QStringList notices() const { return {}; }
};

// How the driver opens a unit work: the editor of that very file, or nothing with the reason.
using EditorOpener = std::function<std::unique_ptr<WriteBackEditor>(const QString& file, QString* error)>;

struct WriteBackResult {
    int written = 0;          // unit works saved
    // One line per unit work not written or material not found, the unit work named by its place
    // in the project ("主楼\\土建").
    QStringList problems;
    QStringList notices;      // what a written unit work's own steps told, by unit work
};

// SaveCJ over the collection database: the chosen unit works (bStatus 2 and `filter`) with marked
// rows, one at a time; a file that is missing or refused, or a unit work that fails, is named and
// the others are still written; its marks stay. `progress` (value, maximum) may be empty.
WriteBackResult SaveCJ(db::Connection& conn, const QString& projectFolder, const QString& filter,
                       const grid::GridModel& infoLayout, const EditorOpener& open,
                       const std::function<void(int value, int maximum)>& progress = {});

}  // namespace analysis::prices
