#pragma once
// Runs one body of the program's dispatch over a small page laid out as a table of given source
// columns.
#include "ReportTestSupport.h"

#include "reports/FillPrintData.h"
#include "reports/PageLoading.h"
#include "reports/PrintTable.h"
#include "reports/SheetTables.h"

#include "foundation/AppError.h"

#include <map>

namespace reporttest {

// A print-data grid laid out for columns whose column data are the given source texts.
inline grid::GridModel tableOf(const QStringList& sources)
{
    grid::GridModel list = emptyList(int(sources.size()) + 5);
    for (int i = 0; i < sources.size(); ++i)
        putDefinition(list, 1 + i, {QStringLiteral("列%1").arg(i), 20, 1, 1, 0, sources[i]});
    QString title = QStringLiteral("表");
    grid::GridModel table;
    reports::CreatTableCols(table, list, title, 1, int(sources.size()), 1, QStringLiteral("DW"),
                            reports::ReportInputs());
    return table;
}

// `count` print columns, unmapped ("0") but for the given print column -> page column pairs.
inline QStringList sourcesOf(int count, std::map<int, int> mapped)
{
    QStringList sources;
    for (int c = 0; c < count; ++c)
        sources << (mapped.count(c) ? QString::number(mapped[c]) : QStringLiteral("0"));
    return sources;
}

class SheetTableTest : public WorkFolderTest {
protected:
    // The table code's body of the program's dispatch over `page`, saved as the page "FB".
    grid::GridModel fill(const grid::GridModel& page, const QStringList& sources, const QString& code)
    {
        savePage(page, workFile(QStringLiteral("FB")));
        grid::GridModel table = tableOf(sources);
        reports::PageCache pages(work, inputs.amountFormat);
        reports::KindFeeRates rates;
        reports::FillContext context{inputs, table, pages, rates};
        reports::ReportDispatch::standard().FillPrintData(context, code, QStringLiteral("FB"));
        return table;
    }
    // The failure text of a body that refuses its definition.
    QString refusal(const grid::GridModel& page, const QStringList& sources, const QString& code)
    {
        try {
            fill(page, sources, code);
        } catch (const AppError& e) {
            return e.description();
        }
        return QString();
    }
    static QStringList bodyColumn(const grid::GridModel& t, int col)
    {
        QStringList texts;
        for (int r = reports::PrintRow::Metadata; r < t.rows(); ++r)
            texts << t.text(r, col);
        return texts;
    }
    static QStringList bodyRow(const grid::GridModel& t, int n)
    {
        QStringList texts;
        for (int c = 0; c < t.cols(); ++c)
            texts << t.text(reports::PrintRow::Metadata + n - 1, c);
        return texts;
    }
    static int bodyRows(const grid::GridModel& t) { return t.rows() - reports::PrintRow::Metadata; }
};

inline constexpr int kBill = 0, kNorm = 1, kMaterial = 4, kMainMaterial = 5, kExplanation = 6, kTitle = 7,
                     kSubtotal = 8, kSupplementary = 9;

}  // namespace reporttest
