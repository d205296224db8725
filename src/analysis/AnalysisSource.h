#pragma once
#include <QHash>
#include <QString>

#include <array>
#include <vector>

#include "platform/grid/GridModel.h"

namespace analysis {

class AnalysisEditor;

// One resource summed over a range of sheet rows, as the resource analysis recorded it.
struct ResourceGroup {
    long cjid = 0, qflx = 0, hscode = 0, bak1 = 0;
    long sysCode = 0;  // the resource's system code (the materials grid's code)
    double number = 0;
};

// The key of a material line of the materials grid: its ID, norm base, link and group key.
struct MaterialKey {
    long cjid = 0, qflx = 0, hscode = 0, bak1 = 0;
    bool operator==(const MaterialKey&) const = default;
};
size_t qHash(const MaterialKey& key, size_t seed = 0);

// Everything one run of an analysis table reads, taken once: a copy of the analysed sheet as
// the editor shows it (its page is not written), a copy of the materials grid, the labour prices
// of the materials page, and the resource analysis' records of that sheet grouped by sheet row,
// with the materials grid indexed by its keys. Later runs take a new one, so nothing carries
// over from an earlier run.
class AnalysisSource {
public:
    // Which sheet: EditorGrid::SubItems when the editor showed its 分部分项 tab, else Measures.
    static int sheetForTab(int tab);

    // Takes the source from the editor. False with the message for the user when the analysis
    // cannot be used: no GCCJ.mdb, records older than the sheets' rows, a database that cannot be
    // read. Nothing is kept from a failed load.
    bool load(AnalysisEditor& editor, int sheetIndex, QString* message);
    // The same from plain parts (tests, benchmarks): the live sheets for the staleness check, the
    // materials grid and the database path.
    bool load(const grid::GridModel& subItems, const grid::GridModel& measures, const grid::GridModel& materials,
              int sheetIndex, const QString& databasePath, QString* message);

    const grid::GridModel& sheet() const { return m_sheet; }
    const grid::GridModel& materials() const { return m_materials; }
    int sheetIndex() const { return m_sheetIndex; }
    // The labour price of a labour class 1..6 (0 when the materials page has none).
    double labourPrice(int labourClass) const;
    // The resources of sheet rows first..last summed by key, in the order they first occur.
    std::vector<ResourceGroup> groups(int first, int last) const;
    // The records of one sheet row, in writing order (none for a row the analysis did not list).
    const std::vector<ResourceGroup>& records(int row) const;
    // The records of one sheet row summed by system code, norm base and link, in the order they
    // first occur (cjid and bak1 those of the first record of each).
    std::vector<ResourceGroup> systemGroups(int row) const;
    // How many records of the analysed sheet were read.
    int recordCount() const { return m_records; }
    // The first row of the materials grid whose ID, norm base, link and group key (their values)
    // are the key's; -1 when none.
    int materialRow(const MaterialKey& key) const;
    // The first materials-grid row of a key that is marked for the main-material list and is a
    // material or a mix ("AC", "BA"); -1 when none.
    int markedMaterialRow(const MaterialKey& key) const;
    // The first "ZC" row of a main material's ID and exact name; -1 when none.
    int mainMaterialRow(long id, const QString& name) const;
    // The rows marked for the main-material list that are not main materials ("ZC") whose ID,
    // norm base, link and group key (their values) are the key's, in grid order.
    QList<int> markedRows(const MaterialKey& key) const;
    // The price of the first labour ("AA") row of the materials grid; 76 when it has none.
    double labourDayPrice() const { return m_labourDay; }

    // Texts told to the user.
    static QString noAnalysisText();
    static QString outOfDateText();
    static QString unreadableText(const QString& why);

private:
    void indexMaterials();

    grid::GridModel m_sheet;
    grid::GridModel m_materials;
    int m_sheetIndex = 0;
    std::array<double, 7> m_labour{};
    std::vector<std::vector<ResourceGroup>> m_byRow;  // sheet row -> its records in writing order
    QHash<MaterialKey, int> m_marked;
    QHash<QPair<long, QString>, int> m_mainMaterials;
    QHash<MaterialKey, QList<int>> m_markedAny;
    QHash<MaterialKey, int> m_byKey;
    int m_records = 0;
    double m_labourDay = 76;
};

}  // namespace analysis
