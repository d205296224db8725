#pragma once
#include "editor/sheets/EditorGlobals.h"
#include "editor/sheets/SheetColumns.h"
#include "startup/SettingsTable.h"
#include "imports/core/ImportTarget.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QHash>
#include <QString>
#include <gtest/gtest.h>
#include <QStringList>
#include <vector>

// Quantity files as a takeoff program writes them (cell texts only), and a target that records
// what the writers ask of the editor.
namespace qtest {

// One data row: code, name, unit, norm quantity, bill quantity, ready-mix value, takeoff system
// number, marker.
struct Row {
    QString code, name, unit, normQuantity, billQuantity, readyMix, system, marker;
};

inline Row bill(const char* code, const char* name, const char* quantity)
{
    return {QString::fromUtf8(code), QString::fromUtf8(name), QStringLiteral("m3"), QString(), QString::fromUtf8(quantity),
            QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")};
}
inline Row norm(const char* code, const char* name, const char* quantity, const char* system = "0", const char* readyMix = "0")
{
    return {QString::fromUtf8(code), QString::fromUtf8(name), QStringLiteral("10m3"), QString::fromUtf8(quantity), QString(),
            QString::fromUtf8(readyMix), QString::fromUtf8(system), QStringLiteral("2")};
}
inline Row title(const char* name)
{
    return {QString(), QString::fromUtf8(name), QString(), QString(), QString(), QString(), QStringLiteral("0"), QStringLiteral("100")};
}
inline Row never(const char* code, const char* name)
{
    return {QString::fromUtf8(code), QString::fromUtf8(name), QString(), QString(), QString(), QString(), QStringLiteral("0"),
            QStringLiteral("-1")};
}

// The file's grid: 12 columns, the head in row 0 (as the takeoff program writes it).
inline grid::GridModel quantityGrid(const std::vector<Row>& rows)
{
    grid::GridModel g;
    g.setCols(12);
    g.setRows(static_cast<int>(rows.size()) + 1);
    g.setText(0, 0, QStringLiteral("1"));
    g.setText(0, 1, QStringLiteral("土建"));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const Row& r = rows[static_cast<size_t>(i)];
        const int row = i + 1;
        g.setText(row, 0, QString::number(row));
        g.setText(row, 2, r.code);
        g.setText(row, 3, r.name);
        g.setText(row, 4, r.unit);
        g.setText(row, 5, r.normQuantity);
        g.setText(row, 6, r.billQuantity);
        g.setText(row, 9, r.readyMix);
        g.setText(row, 10, r.system);
        g.setText(row, 11, r.marker);
    }
    return g;
}

inline bool writeQuantityFile(const QString& path, const std::vector<Row>& rows)
{
    return static_cast<bool>(grid::GridFile::save(quantityGrid(rows), path, grid::FileContent::CellTexts));
}

// A preview of `cols` columns with the source's rows from row 1 and its cells from column 1, row
// 0 the fixed header: a workbook sheet as the import dialogs show it.
inline grid::GridModel previewGrid(const std::vector<QStringList>& rows, int cols = 7)
{
    grid::GridModel g;
    g.setRows(static_cast<int>(rows.size()) + 1);
    g.setCols(cols);
    g.setFixedRows(1);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < rows[size_t(r)].size(); ++c)
            g.setText(r + 1, c + 1, rows[size_t(r)][c]);
    return g;
}

// A sheet of the editor as a new unit work has it: the header and empty rows.
inline void emptySheet(grid::GridModel& g, int rows = 10)
{
    g.setCols(SheetColumns::Count);
    g.setRows(rows);
    g.setFixedRows(1);
    g.setCurrentCell(1, SheetColumns::Code);
}

struct FillCall {
    QString what;  // "bill", "norm", "zc"
    QString code;
    long system = 0;
    double quantity = 0;
    int row = 0;
    bool interactive = true;
    bool suspendUndo = false;
    long noMainMaterials = 0;
};

class FakeTarget : public imports::ImportTarget {
public:
    FakeTarget(qint32 mode, int tab) : mode(mode), tab(tab)
    {
        emptySheet(subItems);
        emptySheet(measures);
    }

    qint32 pricingMode() const override { return mode; }
    long mainSystem() const override { return system; }
    long specialty() const override { return dwKind; }
    int currentTab() const override { return tab; }
    void setTab(int t) override
    {
        tabsSet << t;
        tab = t;
    }
    grid::GridModel& sheet(int gridIndex) override { return gridIndex == 3 ? measures : subItems; }
    grid::GridModel& shown() { return sheet(tab + 1); }

    void fillOneBill(const QString& code) override
    {
        record(QStringLiteral("bill"), code, 0, 0);
        grid::GridModel& g = shown();
        if (!libraryBills.contains(code))
            return;
        g.setText(g.row(), SheetColumns::Code, code + QStringLiteral("001"));
        g.setText(g.row(), SheetColumns::Name, QStringLiteral("库:") + code);
        g.setText(g.row(), SheetColumns::RecordId, QStringLiteral("7"));
        g.setNode(g.row(), true);
        g.setOutlineLevel(g.row(), 0);
    }
    void fillDeInfo(const QString& code, qint32 systemCode, double quantity) override
    {
        record(QStringLiteral("norm"), code, systemCode, quantity);
        grid::GridModel& g = shown();
        g.setNode(g.row(), true);
        g.setOutlineLevel(g.row(), 1);
        g.setText(g.row(), SheetColumns::Level, QStringLiteral("1"));
        g.setText(g.row(), SheetColumns::Code, code);
        g.setText(g.row(), SheetColumns::Name, normNames.value(code, QStringLiteral("库名")));
        g.setText(g.row(), SheetColumns::Quantity, QString::number(quantity));
    }
    void fillOneZC(qint32 id, int row, double quantity) override
    {
        record(QStringLiteral("zc"), QString::number(id), 0, quantity, row);
        grid::GridModel& g = shown();
        g.setNode(row, true);
        g.setOutlineLevel(row, 2);
        g.setText(row, SheetColumns::Level, QStringLiteral("2"));
    }
    void afterEdit(int gridIndex, int row, int col) override { edits << QStringLiteral("%1:%2:%3").arg(gridIndex).arg(row).arg(col); }
    void renumber() override { ++renumbered; }
    void fitNameColumn(int) override {}
    void markChanged() override { changed = true; }
    void totalPrice(int gridIndex) override { repriced << gridIndex; }
    void fillCStovsf(int sendLY) override { measureItems << sendLY; }
    bool hasNormSystem(long systemCode) const override { return !missingSystems.contains(systemCode); }

    qint32 mode;
    int tab;
    long system = 1;
    long dwKind = 1;
    QStringList libraryBills;
    QHash<QString, QString> normNames;  // the library's names of norms by code; "库名" for the others
    grid::GridModel subItems;
    grid::GridModel measures;
    std::vector<FillCall> calls;
    QList<int> tabsSet;
    QStringList edits;
    int renumbered = 0;
    bool changed = false;
    QList<int> repriced;
    QList<int> measureItems;
    QList<long> missingSystems;  // norm systems the program lacks

private:
    void record(const QString& what, const QString& code, long sys, double q, int row = -1)
    {
        FillCall c;
        c.what = what;
        c.code = code;
        c.system = sys;
        c.quantity = q;
        c.row = row >= 0 ? row : shown().row();
        c.interactive = InteractiveEntry;
        c.suspendUndo = SuspendUndo;
        c.noMainMaterials = modStart::SettingsTable.Value(11);
        calls.push_back(c);
    }
};

// Headless import tests: the editing state as the user has it before each test, the settings
// table empty before and after.
class ImportStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InteractiveEntry = true;
        SuspendUndo = false;
        modStart::SettingsTable.clear();
    }
    void TearDown() override { modStart::SettingsTable.clear(); }
};

}  // namespace qtest
