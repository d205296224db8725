/*
 * Builds a summary table from a saved summary page: one numbered line per page row after the
 * heading, then a total line. The table code selects a rule, which decides the page to read, the
 * column layout and whether a difference is computed. Widths are checked before the page is
 * loaded, and the print data is resized only after a successful load. The sums are gathered while
 * the lines are written, and the total line uses them.
 */
#include "reports/SummaryTables.h"

#include "reports/FillPrintData.h"
#include "reports/PrintTable.h"
#include "reports/ReportInputs.h"

#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/NumberText.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QFileInfo>

#include <vector>

namespace reports {

namespace {

// The summary pages have 15 columns: number, name, amount, path and up to eleven further figures.
constexpr int kSummaryColumns = 15;
constexpr int kSummaryName = 1;
constexpr int kSummaryAmount = 2;

// One table's variant of the shared fill; the flags pick the source page, the difference column
// and the layout.
struct SummaryRule {
    const char* code;
    bool project;          // XMFY, else DXFY
    bool difference;       // print column 3 becomes column 3 minus column 4 (with report columns)
    bool reportColumnsAlways;  // report columns in every edition, else the fixed three in 2003
};

const SummaryRule kRules[] = {
    {"B3", true, false, false},  {"B31", true, true, false}, {"B4", false, false, false},
    {"B41", false, true, false}, {"B51", true, false, true}, {"B52", false, false, true},
};

const SummaryRule* ruleFor(const QString& code)
{
    // Codes must match exactly, and nullptr means the table is not a summary table. The result
    // points into the constant array, so it stays valid.
    for (const SummaryRule& rule : kRules)
        if (code == QLatin1String(rule.code))
            return &rule;
    return nullptr;
}

double leading(const QString& text)
{
    return checked::leadingNumberOf(text);
}

}  // namespace

bool isSummaryTable(const QString& tableCode)
{
    return ruleFor(tableCode) != nullptr;
}

void FillSummaryData(FillContext& context, const QString& tableCode)
{
    const SummaryRule* rule = ruleFor(tableCode);
    if (!rule)
        return;
    const ReportInputs& in = context.inputs;
    // The path only as the roll-up set it; nothing is looked for elsewhere.
    const QString path = rule->project ? in.projectSummaryPath : in.singleWorksSummaryPath;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;

    grid::GridModel& out = context.printData;
    const int cols = out.cols();
    // The flag picks one of two layouts: columns mapped through their column data, or the fixed
    // number, name and amount for edition 0 unless the rule says otherwise.
    const bool reportColumns = rule->reportColumnsAlways || in.billSpec != 0;
    if (reportColumns && cols > kSummaryColumns)
        throw AppError(9, QStringLiteral("FillPrintData"),
            QStringLiteral("汇总表 %1 有 %2 列，超出了汇总页的 %3 列，请检查报表的列定义。")
                .arg(tableCode).arg(cols).arg(kSummaryColumns));
    // Both layouts write the total line into print columns 1 and 2, so three columns are the
    // minimum.
    if (cols < 3)
        throw AppError(9, QStringLiteral("FillPrintData"),
            QStringLiteral("汇总表 %1 只有 %2 列，请检查报表的列定义。").arg(tableCode).arg(cols));

    grid::GridModel file;
    const grid::FileResult loaded = grid::GridFile::load(path, file);
    if (!loaded)
        throw AppError(53, QStringLiteral("FillPrintData"), loaded.error);

    // The source column of each print column: its column data when it reads as a number above 0.
    std::vector<int> source(size_t(cols), 0);
    for (int c = 0; c < cols; ++c) {
        const double number = leading(out.colData(c).toString());
        source[size_t(c)] = number > 0 ? checked::toIntegerOr<int>(number, 0) : 0;
    }

    // The page's heading row gives no line, and its place goes to the total: a page of 4 rows
    // makes 3 lines and 1 total.
    out.setRows(PrintRow::Metadata + file.rows());
    int n = 0;
    double amount = 0;
    std::vector<double> sums(size_t(cols), 0);
    for (int r = 1; r < file.rows(); ++r) {
        const int row = PrintRow::Metadata + n;
        out.setText(row, 0, QString::number(n + 1));
        if (!reportColumns) {
            out.setText(row, 1, file.text(r, kSummaryName));
            out.setText(row, 2, file.text(r, kSummaryAmount));
        } else {
            // Starts at 1 so that a mapped print column 0 cannot replace the line number.
            for (int c = 1; c < cols; ++c)
                if (source[size_t(c)] > 0)
                    out.setText(row, c, file.text(r, source[size_t(c)]));
            // Works on the texts just copied and must precede the summing: 120 in column 3 and 45
            // in column 4 leave 75, and 75 is what the total adds.
            if (rule->difference && cols > 3)
                out.setText(row, 3, modFuction::PlainNumber(leading(out.text(row, 3)) - leading(out.text(row, 4))));
            for (int c = 3; c < cols; ++c)
                sums[size_t(c)] += leading(out.text(row, c));
        }
        // Read from the page, not from the print row, so the total in column 2 does not depend on
        // what that column is mapped to.
        amount += leading(file.text(r, kSummaryAmount));
        ++n;
    }

    const int total = PrintRow::Metadata + n;
    out.setText(total, 0, QString());
    out.setText(total, 1, QStringLiteral("合 计"));
    out.setText(total, 2, modFuction::FormatNumber(amount, in.amountFormat));
    // Columns from 3 on get a formatted sum even when nothing was added, so an unmapped one shows
    // a formatted 0. The fixed layout keeps no such sums.
    if (reportColumns)
        for (int c = 3; c < cols; ++c)
            out.setText(total, c, modFuction::FormatNumber(sums[size_t(c)], in.amountFormat));
    out.setRows(total + 1);
}

}  // namespace reports
