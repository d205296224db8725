#pragma once
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <vector>

#include "SheetTestSupport.h"
#include "editor/commands/RowCommands.h"
#include "editor/commands/UndoHistory.h"
#include "platform/ui/RecordingResponder.h"

// Sheets for the row commands: rows named so that a whole sheet reads as one line ("A a1 a1m"),
// and a harness that gives the commands a real undo history in a temporary folder.
namespace rowtest {

struct Row {
    int level = 0;
    QString code;
    QString name;
    QString kind;  // column 38
};

// A sheet of the 53 columns with the rows after the header row, each written as entry writes
// it (column 49, node mark and grid level together).
inline grid::GridModel sheetOf(const std::vector<Row>& rows)
{
    grid::GridModel g = sheettest::emptySheet(int(rows.size()) + 1, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = int(i) + 1;
        sheettest::putRow(g, r, {rows[i].level, rows[i].code, rows[i].name, QString()});
        g.setText(r, SheetColumns::RowKind, rows[i].kind);
    }
    return g;
}

// The bill-mode sheet most cases use: bill item A with norm a1 (and its main material a1m) and
// norm a2, a title T, bill item B with norm b1.
inline grid::GridModel billSheet()
{
    return sheetOf({{0, "010101001001", "A", "0"},
                    {1, "1-1-1", "a1", "1"},
                    {2, "主材-1", "a1m", "5"},
                    {1, "1-1-2", "a2", "1"},
                    {0, "", "T", "7"},
                    {0, "010101002001", "B", "0"},
                    {1, "1-2-1", "b1", "1"}});
}

// The names (column 4) of the data rows, "_" for a row without one.
inline QString names(const grid::GridModel& g)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r) {
        const QString name = g.text(r, SheetColumns::Name);
        out << (name.isEmpty() ? QStringLiteral("_") : name);
    }
    return out.join(QLatin1Char(' '));
}

// A real undo history on one grid, the context of a unit work of the pricing mode, and counts
// of the snapshots and repricings the commands asked for.
struct Harness {
    Harness(grid::GridModel& sheet, qint32 mode)
        : context(mode), history([this] { return dir.path() + QStringLiteral("/Undo"); })
    {
        context.ctx.TotalPrice = [this](int index) {
            repriced.push_back(index);
            if (failRepricing)
                throw std::runtime_error("repricing failed");
        };
        ctx.sheet = &context.ctx;
        ctx.SaveUndoInfo = [this, &sheet] {
            ++snapshots;
            history.SaveUndoInfo(sheet, {1, sheet.row(), sheet.col()});
        };
        ctx.RollBack = [this, &sheet] { history.RollBack(sheet); };
    }

    QTemporaryDir dir;
    sheettest::Context context;
    editor::UndoHistory history;
    editor::RowCommandContext ctx;
    ui::RecordingResponder boxes;
    int snapshots = 0;
    std::vector<int> repriced;
    bool failRepricing = false;
};

}  // namespace rowtest
