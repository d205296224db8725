#pragma once
// The walk and the decompositions of one resource analysis run; shared by the files of the
// engine only (the interface is ResourceAnalysis.h).
#include "editor/materials/ResourceAnalysis.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace grid {
class GridModel;
}

namespace materials {

class ResourceDatabase;
struct PercentKind;

// The state of the sheet row being decomposed, read by every writer.
struct AnalysisRowContext {
    grid::GridModel* grid = nullptr;
    int tabXH = 0;          // 2 sub-item sheet, 3 measures
    int row = 0;            // DMXH
    long systemCode = 0;    // sheet column 2
    int qflx = 1;           // position of the row's norm system
    long bak1 = 0;          // fee class
    long jx = 0;            // JX of the row's norm system
    double multiple = 1;
};

class AnalysisEngine {
public:
    AnalysisEngine(const AnalysisInputs& inputs, ResourceDatabase& database, NormSystemSet& systems,
                   AnalysisReport& report);
    ~AnalysisEngine();

    // Walks one sheet grid (2 or 3) from its first row to its last; in a unit work of main norm
    // system 2 the rebar adjustment follows. Throws only for failures that end the run.
    void AnalyzGCLFile(int gridNumber);

    // The fee-class row of the template for a norm row; 0 when none.
    long GetQFRow(long systemCode, long volume, long chapter, long item, long js, long feeType);

private:
    // ---- sheet walk ----
    void analyseRow(int row);
    void dispatchRow(int rowKind);
    void AnalyzCJRow();
    void AddZCBRow();
    void AnalyzBCRow();
    void AnalyzDMJX();

    // ---- norm decomposition ----
    struct RowState {
        bool substitute = false;  // the row's mix replaces the first mix line
        long mixCode = 0;
        bool keepWhole = true;    // the next mix line of a ready-mix norm is written whole
        bool readyMix = false;    // sheet column 1 not 0
    };
    void AnalyzDM();
    void AnalyzTempHS();
    void decomposeResource(long mateId, long sysCode, const QString& kind, double quantity, double number,
                           RowState& state);

    // ---- nested and percentage resources ----
    void AnalyzMixMate(long mixId, double quantity);
    void AnalyzCJTB(long machineId, double quantity);
    void writeComponents(const std::vector<Component>& components, double quantity, const char* what, long ownerId);
    void AnalyzFHMate(long compositeId, double quantity);
    void AnalyzQTCL(long resourceId, long sysCode, const PercentKind& kind, double rate);

    // ---- rebar adjustment ----
    void LoadSteelB();
    bool FindSteelRow(long normId);
    void AnalyzGJ();
    void decomposeSetAsideRow(int rowKind);

    // ---- writers and helpers ----
    void AddDMCJRow(long cjid, long sysCode, double number, long hsCode);
    NormSystemData& data();  // the data of the context's norm system
    double cellNumber(int col) const;
    QString cellText(int col) const;
    void note(AnalysisIssueKind kind, const QString& reason);
    double coefficientFor(const QString& kind) const;
    void rowFailed(const std::exception& e);

    const AnalysisInputs& m_in;
    ResourceDatabase& m_db;
    NormSystemSet& m_systems;
    AnalysisReport& m_report;
    AnalysisRowContext m_ctx;
    double m_labour = 1, m_material = 1, m_machine = 1;  // the row's coefficients

    std::unique_ptr<grid::GridModel> m_feeClasses;  // the fee-class template (norm mode)
    QHash<qint64, long> m_feeClassRows;              // GetQFRow answers by template system and class
    std::vector<long> m_compositeStack;              // composites being decomposed, outermost first

    struct SteelEntry {
        SteelTableEntry entry;
        std::vector<int> rows;  // the sheet rows set aside for it, in sheet order
    };
    std::vector<SteelEntry> m_steel;
    bool m_steelLoaded = false;
    bool m_rebarBoxShown = false;
};

}  // namespace materials
