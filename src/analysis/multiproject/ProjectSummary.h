#pragma once
#include <QString>

#include <vector>

#include "platform/grid/GridModel.h"
#include "platform/office/GridToExcel.h"

// The summary of chosen projects (项目汇总输出): the project manager's index tree, saved as the file
// "gchz" in the program folder, with a tick column; the ticked projects, single works and unit
// works collected into a table of their key figures (cost, building area, cost per square metre,
// compiler, client, date), totalled over its project rows. Headless: the window shows both grids.
namespace analysis::multiproject {

// The tree file the project manager writes.
inline const QString kTreeFileName = QStringLiteral("gchz");
QString treeFilePath();  // <program folder>/gchz

// The tree's tick column (its name column is 0).
inline constexpr int kTickCol = 1;

// The summary table's columns; row 0 is hidden, row 1 holds the captions.
namespace HZColumns {
inline constexpr int Index = 0;  // the row's own number, width 0
inline constexpr int Number = 1;  // 序号
inline constexpr int Name = 2;
inline constexpr int Cost = 3;
inline constexpr int Area = 4;
inline constexpr int CostPerArea = 5;
inline constexpr int Preparer = 6;
inline constexpr int Client = 7;
inline constexpr int Date = 8;
inline constexpr int Count = 9;
inline constexpr int FirstRow = 2;
}  // namespace HZColumns

// Row marks of the summary table (its row data).
inline constexpr int kProjectMark = 1;
inline constexpr int kTotalMark = -2;
inline const QString kTotalName = QStringLiteral("  合    计");

class ProjectSummary {
public:
    ProjectSummary();

    // The tree from a file (the tick column made, every row unticked). False, with the message
    // for the user and an empty tree, when the file is missing or is no project index.
    bool LoadTree(const QString& path, QString* message);

    const grid::GridModel& tree() const { return m_tree; }
    grid::GridModel& vsfGC() { return m_tree; }
    const grid::GridModel& table() const { return m_table; }
    grid::GridModel& vsfHZ() { return m_table; }

    bool isTicked(int treeRow) const;
    // Flips the tick of a tree row and gives the new state to its whole subtree.
    void ToggleGCCheck(int treeRow);
    // Appends the ticked rows (projects only when asked) that are not in the table yet, in tree
    // order, unticks them and marks them red in the tree; returns how many were taken.
    int AddCheckedToHZ(bool projectsOnly);
    // Removes a summary row (row 2 on); false for any other row.
    bool DeleteRow(int row);
    // Back to the two header rows.
    void DeleteAll();
    // Appends the total of the project rows unless a total row ends the table; false then.
    bool AddTotal();

    // The workbook's settings: portrait, aligned, row height 20, the title 工程项目汇总表.
    static office::GridToExcelSettings excelSettings();

private:
    void InitHZGrid();
    // How many summary rows above a row carry a number (total rows carry none).
    int numberBefore(int row) const;
    // 序号 and the row index from a row down.
    void renumberFrom(int row);
    // Tree rows first..last in the summary (red) or out of it.
    void markInTree(int first, int last, bool in);

    grid::GridModel m_tree;
    grid::GridModel m_table;
    std::vector<int> m_source;  // per table row: the tree row it came from, -1 none
    std::vector<char> m_inTable;  // per tree row: collected and still in the table
};

}  // namespace analysis::multiproject
