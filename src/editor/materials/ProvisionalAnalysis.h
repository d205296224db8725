#pragma once
#include <QString>

#include <memory>
#include <vector>

namespace grid {
class GridModel;
}

// Provisional materials (暂估价) of a bill-priced unit work carried down to its bill items: the
// provisional amounts and unit prices in the sub-item and measure sheets (TotalDMCJ), and the
// analysis pages FB_FX and CS_FX, copies of the sheets with one row per provisional material
// under each bill item and a total row (CreatQDFXB). Both read the resource analysis in
// GCCJ.mdb, whose rows are addressed by sheet row numbers: when the sheets' rows have changed
// since the analysis (the layout key the fill kept no longer fits), those numbers are not used.
namespace materials {

struct ProvisionalInputs {
    grid::GridModel* subItems = nullptr;
    grid::GridModel* measures = nullptr;
    const grid::GridModel* materials = nullptr;
    QString workFolder;  // GCCJ.mdb, FB_FX, CS_FX
};

// What a run did besides its writing.
struct ProvisionalOutcome {
    bool outOfDate = false;  // the sheets changed since the analysis: its row numbers were not used
};

// The text told when the analysis no longer fits the sheets.
QString provisionalOutOfDateText();

// While one of these lives, the analysis records are read from GCCJ.mdb once and the runs of
// TotalDMCJ and CreatQDFXB inside its scope share them (a market-price repricing runs both over
// the same analysis, which nothing rewrites in between). Scopes nest; the innermost serves.
class AnalysisReading {
public:
    AnalysisReading();
    ~AnalysisReading();
    AnalysisReading(const AnalysisReading&) = delete;
    AnalysisReading& operator=(const AnalysisReading&) = delete;
    struct Cache;  // what the scope has read

private:
    Cache* m_outer;
    std::unique_ptr<Cache> m_cache;
};

// A DMCJ record as an analysis writes it.
struct AnalysedRecord {
    int tabXH;
    long dmxh, cjid, sysCode, qflx, hsCode, bak1;
    double number;
};
// The records an analysis has just written into the database at `path` (GCCJ.mdb), in the order
// written: the next reading of that database takes those of the two sheets from here instead of
// reading them back, as long as the file is as the analysis left it (its size, times and place
// on the disk unchanged); any change to it, and the reading reads the file.
void handOverAnalysedRecords(const QString& path, const std::vector<AnalysedRecord>& records);

// Throws (db::Error, AppError) on a database that cannot be read; what was written stays.
ProvisionalOutcome TotalDMCJ(const ProvisionalInputs& in);
// Throws on a page that cannot be written or a database that cannot be read; the page being
// built then holds the plain copy of its sheet.
ProvisionalOutcome CreatQDFXB(const ProvisionalInputs& in);
// FB as FB_FX and CS as CS_FX, unchanged. Throws AppError when a page cannot be written.
void copyAnalysisPages(const ProvisionalInputs& in);

}  // namespace materials
