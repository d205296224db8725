#pragma once
#include <QString>

#include <array>
#include <vector>

#include "analysis/fullfee/FullFeeRun.h"

namespace db {
class Connection;
}

// What the full-fee runs read from outside their grids (the measure items of table csf, the
// specialty templates and the fee-class pages of the working folder) and where they keep the
// table: the page QFJ and <program folder>/全费价/<unit work>.ZHQD or .ZHDE, each written through
// a temporary file. A damaged page or template is named and nothing is written.
namespace analysis::fullfee {

// The records of csf with type 100 or from 200 up, of specialties 1 to 5, in ID order; false with
// the database's reason.
bool readMeasureRecords(db::Connection& library, std::vector<CsfRecord>& out, QString* error);

// The five specialty templates (建筑工程.qf ...) of the working folder; a missing one stays empty.
// False naming the template that cannot be read.
bool readRateTemplates(const QString& workFolder, std::array<grid::GridModel, 6>& out, QString* error);

// The pages FY1 .. of the working folder ("FY" followed by digits); false naming one that cannot
// be read.
bool readClassPages(const QString& workFolder, std::vector<FeePage>& out, QString* error);

// <program folder>/全费价.
QString fullFeeFolder();
// The table saved as the page QFJ of the working folder and as <folder>/<name>.ZHQD (bill mode) or
// .ZHDE (norm mode), the folder made when missing; false with the reason, the page and file as
// they were.
bool saveFullFeeTable(const grid::GridModel& table, const QString& workFolder, const QString& unitName, bool normMode,
                      QString* error);

}  // namespace analysis::fullfee

namespace analysis {
class AnalysisEditor;
}

namespace analysis::fullfee {

// One full-fee run of the unit work open in an editor: by norm in norm mode, else by bill item,
// over copies of the editor's live grids (the pages FB, CS and FY are not rewritten), the fee-class
// pages and templates of its working folder and the measure items of `library`; on success the
// table is saved (page QFJ and the .ZHQD/.ZHDE file). The result says why it stopped.
RunResult runFullFee(AnalysisEditor& editor, const FullFeeOptions& options, long billSpec, const QString& amountFormat,
                     db::Connection* library);

}  // namespace analysis::fullfee
