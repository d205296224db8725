#pragma once
// Print grids with given source columns, small pages and the run of the program's dispatch for
// the material, other-item, fee and summary tables.
#include "ReportTestSupport.h"

#include "reports/FillPrintData.h"
#include "reports/PageLoading.h"
#include "reports/PrintTable.h"

#include <map>

namespace reporttest {

using Cells = std::map<int, QString>;

// A page of `cols` columns: a heading row, then one row per entry.
inline grid::GridModel cellPage(int cols, const std::vector<Cells>& rows)
{
    grid::GridModel page;
    page.setCols(cols);
    page.setRows(int(rows.size()) + 1);
    page.setFixedRows(1);
    page.setFixedCols(0);
    int r = 1;
    for (const Cells& row : rows) {
        for (const auto& [col, text] : row)
            page.setText(r, col, text);
        ++r;
    }
    return page;
}

class ListTableTest : public WorkFolderTest {
protected:
    // A table laid out with one print column per source text ("" unmapped).
    grid::GridModel table(const QStringList& sources)
    {
        grid::GridModel list = emptyList(40);
        for (int i = 0; i < sources.size(); ++i)
            putDefinition(list, i + 1, {QStringLiteral("列%1").arg(i), 20, 1, 1, 0, sources.at(i)});
        QString title = QStringLiteral("表");
        grid::GridModel t;
        reports::CreatTableCols(t, list, title, 1, int(sources.size()), 1, QStringLiteral("DW"), inputs);
        return t;
    }
    grid::GridModel fill(const QStringList& sources, const QString& code, const QString& kind)
    {
        grid::GridModel t = table(sources);
        reports::PageCache pages(work, inputs.amountFormat);
        reports::KindFeeRates rates;
        reports::FillContext context{inputs, t, pages, rates};
        reports::ReportDispatch::standard().FillPrintData(context, code, kind);
        return t;
    }
    static QStringList column(const grid::GridModel& t, int col)
    {
        QStringList texts;
        for (int r = reports::PrintRow::Metadata; r < t.rows(); ++r)
            texts << t.text(r, col);
        return texts;
    }
    static int bodyRows(const grid::GridModel& t) { return t.rows() - reports::PrintRow::Metadata; }
    static QString body(const grid::GridModel& t, int bodyRow, int col)
    {
        return t.text(reports::PrintRow::Metadata + bodyRow - 1, col);
    }
};

}  // namespace reporttest
