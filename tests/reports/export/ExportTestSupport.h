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

// The norm-mode budget table as the shipped list lays it out (254 mm of columns, wider than an A4
// page): a chapter title through its row (a full-width row), a norm with figures as wide as the
// sheet gives them, and its subtotal.
inline grid::GridModel budgetTable()
{
    const QString title = QStringLiteral("第一章 土石方工程");
    grid::GridModel g = makeTable(
        QStringLiteral("建筑工程预算表"), 1, QStringLiteral("DW"),
        {{QStringLiteral("序号"), {}, 10, 4}, {QStringLiteral("定额编号"), {}, 22}, {QStringLiteral("项目名称"), {}, 56},
         {QStringLiteral("单位"), {}, 12, 4}, {QStringLiteral("工程量"), {}, 18, 7}, {QStringLiteral("单价"), {}, 18, 7},
         {QStringLiteral("合价"), {}, 22, 7}, {QStringLiteral("人工费"), {}, 18, 7}, {QStringLiteral("材料费"), {}, 18, 7},
         {QStringLiteral("机械费"), {}, 18, 7}, {QStringLiteral("计费基础单价"), {}, 20, 7},
         {QStringLiteral("计费基础合价"), {}, 22, 7}},
        {{QString(), title, title, title, title, title, title, title, title, title, title, title},
         {QStringLiteral("1"), QStringLiteral("1-1-1"), QStringLiteral("人工挖一般土方 普通土"), QStringLiteral("10m3"),
          QStringLiteral("35.00"), QStringLiteral("289.10"), QStringLiteral("10118.50"), QStringLiteral("10118.50"),
          QStringLiteral("24598.81"), QStringLiteral("1055.13"), QStringLiteral("3150.36"), QStringLiteral("26463.02")},
         {QString(), QString(), QStringLiteral("  小    计"), QString(), QString(), QString(), QStringLiteral("10118.50"),
          QStringLiteral("10118.50"), QStringLiteral("24598.81"), QStringLiteral("1055.13"), QString(),
          QStringLiteral("26463.02")}});
    g.setRowData(reports::PrintRow::Metadata, reports::kFullWidthRow);
    return g;
}

}  // namespace exporttest
