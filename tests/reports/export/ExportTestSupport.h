#pragma once
// Report output tests: print data tables built from a list of columns and body rows.
#include "platform/grid/GridModel.h"
#include "reports/PrintTable.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace exporttest {

// One report column: caption, second caption, width in mm (0 hidden), alignment code, merge flag.
struct Column {
    QString caption;
    QString second;
    double mm = 20;
    int align = 1;
    int merge = 0;
};

// A print data table of the given columns and body rows.
inline grid::GridModel makeTable(const QString& title, int headerLevels, const QString& level,
                                 const std::vector<Column>& columns, const std::vector<QStringList>& body)
{
    grid::GridModel g;
    g.setCols(int(columns.size()));
    g.setRows(reports::PrintRow::Metadata + int(body.size()));
    g.setText(reports::PrintRow::Title, 0, title);
    if (columns.size() > 1)
        g.setText(reports::PrintRow::Title, 1, QString::number(headerLevels));
    if (columns.size() > 2)
        g.setText(reports::PrintRow::Title, 2, level);
    for (int c = 0; c < int(columns.size()); ++c) {
        const Column& col = columns[size_t(c)];
        g.setText(reports::PrintRow::Header1, c, col.caption);
        g.setText(reports::PrintRow::Header2, c, col.second.isEmpty() ? col.caption : col.second);
        g.setText(reports::PrintRow::Alignment, c, QString::number(col.align));
        g.setText(reports::PrintRow::Merge, c, QString::number(col.merge));
        g.setColWidth(c, int(col.mm * reports::kTwipsPerMm + 0.5));
    }
    for (int j = 0; j < int(body.size()); ++j)
        for (int c = 0; c < body[size_t(j)].size(); ++c)
            g.setText(reports::PrintRow::Metadata + j, c, body[size_t(j)][c]);
    return g;
}

}  // namespace exporttest
