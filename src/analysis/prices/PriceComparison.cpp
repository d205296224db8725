/*
 * Lines up the rows of a workbook sheet with those of a unit work's sub-item sheet and colours the
 * cells that differ. readComparisonSettings turns the box texts into checked settings, InitDataVsf
 * makes the sheet copy, and CompareExcel checks its input before it touches a mark. Pairing is by
 * position alone, so one surplus or absent row shifts the pairs after it; insertComparisonRow and
 * deleteComparisonRow let the user put that right before the next run. The marks live in the
 * workbook grid; the sheet copy is only read during a run.
 */
#include "analysis/prices/PriceComparison.h"

#include "analysis/AnalysisNumbers.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridModel.h"

#include <cmath>
#include <optional>

namespace analysis::prices {

namespace S = SheetColumns;

namespace {

// A difference of exactly the threshold between two typed prices is none, whatever error the
// binary subtraction leaves behind.
constexpr double kTolerance = 1e-9;

// The shown columns of the sheet's copy and their widths in twips.
struct Shown {
    int col;
    int width;
};
constexpr Shown kShown[] = {{S::Sequence, 600}, {S::Code, 1000},     {S::Name, 2500},         {S::Unit, 600},
                            {S::Quantity, 800}, {S::UnitPrice, 900}, {S::Amount, 1000},       {S::BaseUnitPrice, 900},
                            {S::BaseAmount, 1000}};

// The whole number a box holds (halves to the even one); a text that is no number counts 0.
long boxNumber(const QString& text)
{
    const double x = numbers::value(text);
    // A number beyond 1e9 becomes -1, which the range checks in readComparisonSettings refuse;
    // what is left to round fits a long.
    return std::fabs(x) > 1e9 ? -1 : numbers::whole(x);
}

bool allDigits(const QString& text)
{
    // Eighteen digits fit a 64-bit integer, so toLongLong in codesMatch cannot overflow.
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool codesMatch(const QString& workbook, const QString& sheet)
{
    if (workbook == sheet)
        return true;
    // A code kept in a number cell comes back as its digits without the leading zeros.
    if (!allDigits(workbook) || !allDigits(sheet))
        return false;
    // Workbook "10101" matches sheet "010101", both being 10101; a code with a letter or dash
    // matches only as the same text.
    return sheet.toLongLong() == workbook.toLongLong();
}

// A compared cell of the workbook: empty is 0; otherwise the whole text must be a number.
bool readable(const QString& text)
{
    return text.trimmed().isEmpty() || numbers::strict(text).has_value();
}

void renumber(grid::GridModel& excel, int from)
{
    // Row 0 is the heading and keeps its text even when from is 0.
    for (int r = std::max(from, 1); r < excel.rows(); ++r)
        excel.setText(r, 0, QString::number(r));
}

}  // namespace

bool readComparisonSettings(const QString& code, const QString& quantity, const QString& price, const QString& provincial,
                            const QString& start, const QString& threshold, bool priceTests, int workbookCols,
                            int workbookRows, ComparisonSettings& out, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    struct Box {
        const QString* text;
        const char16_t* label;
        int* target;
        bool optional;
    };
    // Filled apart and copied to out only at the end, so a refused box leaves the caller's
    // settings as they were.
    ComparisonSettings s;
    const Box columns[] = {{&code, u"编码列", &s.codeCol, false},
                           {&quantity, u"数量列", &s.quantityCol, false},
                           {&price, u"市价列", &s.priceCol, false},
                           {&provincial, u"省价列", &s.provincialCol, true}};
    for (const Box& box : columns) {
        const long n = boxNumber(*box.text);
        // Only the provincial column may be 0. A text that is no number also reads as 0, so it
        // switches that test off here, while in the other three boxes it is refused.
        if (box.optional && n == 0) {
            *box.target = 0;
            continue;
        }
        if (n < 1 || n > workbookCols)
            return fail(QStringLiteral("%1“%2”不是工作表的列：工作表有%3列。")
                            .arg(QString::fromUtf16(box.label), *box.text)
                            .arg(workbookCols));
        *box.target = int(n);
    }
    const long first = boxNumber(start);
    // Row 1 is accepted even for a workbook without rows, and 0 is turned into 1 below.
    if (first < 0 || first > std::max(workbookRows, 1))
        return fail(QStringLiteral("起始行“%1”不是工作表的行：工作表有%2行。").arg(start).arg(workbookRows));
    s.startRow = first == 0 ? 1 : int(first);
    const std::optional<double> t = numbers::strict(threshold);
    if (threshold.trimmed().isEmpty())
        s.threshold = 0;
    else if (!t || *t < 0)
        return fail(QStringLiteral("单价相差“%1”不是有效的金额。").arg(threshold));
    else
        s.threshold = *t;
    s.priceTests = priceTests;
    out = s;
    return true;
}

void InitDataVsf(grid::GridModel& data, const grid::GridModel& sheet)
{
    data = sheet;
    data.setEditable(false);
    // Width 0 hides a column but keeps its cells, so CompareExcel can still read the composite
    // amount, which is not among the shown columns.
    for (int c = 0; c < data.cols(); ++c)
        data.setColWidth(c, 0);
    for (const Shown& s : kShown)
        if (s.col < data.cols())
            data.setColWidth(s.col, s.width);
}

void clearComparisonMarks(grid::GridModel& excel)
{
    if (excel.rows() <= 1 || excel.cols() <= 1)
        return;
    const grid::CellRange body(1, 0, excel.rows() - 1, excel.cols() - 1);
    excel.setForeColor(body, QColor());
    excel.setBackColor(body, QColor());
}

ComparisonResult CompareExcel(grid::GridModel& excel, const grid::GridModel& data, const ComparisonSettings& s)
{
    ComparisonResult result;
    const int lastCol = excel.cols() - 1;
    for (const int c : {s.codeCol, s.quantityCol, s.priceCol})
        if (c < 1 || c > lastCol) {
            result.error = QStringLiteral("比对列%1不在工作表中。").arg(c);
            return result;
        }
    if (s.provincialCol < 0 || s.provincialCol > lastCol) {
        result.error = QStringLiteral("比对列%1不在工作表中。").arg(s.provincialCol);
        return result;
    }
    const int first = std::max(s.startRow, 1);
    // Row 0 is the heading in both grids. With 12 workbook rows and start row 3 there are 9 pairs:
    // rows 3 to 11 against sheet rows 1 to 9. Fewer pairs than sheet rows is accepted, and the
    // sheet's remaining rows are not looked at.
    const int pairs = std::max(0, excel.rows() - first);
    const int sheetRows = std::max(0, data.rows() - 1);
    if (pairs > sheetRows) {
        result.error = QStringLiteral("工作表从第%1行起有%2行，分部分项只有%3行：请删去多出的行或调整起始行后再比对。")
                           .arg(first)
                           .arg(pairs)
                           .arg(sheetRows);
        return result;
    }
    // Every compared figure must be one before anything is marked.
    for (int i = first; i < excel.rows(); ++i)
        for (const int c : {s.quantityCol, s.priceCol, s.provincialCol}) {
            // A provincial column of 0 is not compared. The price columns are checked here even
            // when the price tests are off.
            if (c <= 0)
                continue;
            const QString text = excel.text(i, c);
            if (!readable(text)) {
                result.error = QStringLiteral("工作表第%1行第%2列的“%3”不是数字，或大得不是金额：比对没有进行。")
                                   .arg(i)
                                   .arg(c)
                                   .arg(text);
                return result;
            }
        }

    clearComparisonMarks(excel);
    grid::GridModel::BatchUpdate batch(excel);
    // With a threshold of 0.03, prices 10.03 and 10.00 count as equal, and 10.04 and 10.00 differ.
    const auto differs = [&s](double a, double b) { return std::fabs(a - b) > s.threshold + kTolerance; };
    for (int i = first; i < excel.rows(); ++i) {
        const int j = i - first + 1;
        bool cell = false;
        bool row = false;
        // Colours one cell's text and makes the row count as differing. The yellow fill hangs on
        // the separate flag row, so a differing code or provincial price alone gives red text
        // without the fill.
        const auto mark = [&](int col) {
            excel.setForeColor(grid::CellRange(i, col), kDifferenceText);
            cell = true;
        };
        if (!codesMatch(excel.text(i, s.codeCol), data.text(j, S::Code)))
            mark(s.codeCol);
        // Quantities are compared as exact numbers, with neither threshold nor tolerance; "2" and
        // "2.00" are equal.
        if (numbers::value(excel.text(i, s.quantityCol)) != numbers::value(data, j, S::Quantity)) {
            mark(s.quantityCol);
            row = true;
        }
        if (s.priceTests) {
            if (differs(numbers::value(excel.text(i, s.priceCol)), numbers::value(data, j, S::UnitPrice))) {
                mark(s.priceCol);
                row = true;
            }
            if (s.provincialCol > 0
                && differs(numbers::value(excel.text(i, s.provincialCol)), numbers::value(data, j, S::CompositeAmount)))
                mark(s.provincialCol);
        }
        if (row)
            excel.setBackColor(grid::CellRange(i, 0, i, lastCol), kDifferenceRow);
        if (cell || row)
            ++result.differing;
        ++result.compared;
    }
    return result;
}

bool insertComparisonRow(grid::GridModel& excel)
{
    const int r = excel.row();
    if (r < 1 || r >= excel.rows())
        return false;
    // The new row takes position r, so the rows above keep their numbers and renumbering starts at
    // r.
    excel.insertRows(r);
    renumber(excel, r);
    return true;
}

bool deleteComparisonRow(grid::GridModel& excel)
{
    const int r = excel.row();
    if (r < 1 || r >= excel.rows())
        return false;
    // Row r is now the one that stood below; when the last row was removed there is nothing left
    // to renumber.
    excel.removeRows(r);
    renumber(excel, r);
    return true;
}

exporting::PutOptions comparisonOptions(int codeCol)
{
    exporting::PutOptions o;
    o.firstColumn = 1;
    const QString header = QString::number(codeCol);
    // The code column is recognised by a header text equal to its number. The string is captured
    // by value, so the options can outlive this call.
    o.isTextColumn = [header](const QString& h) { return h == header; };
    o.ruledRowsBelow = 0;
    o.border = false;
    o.colours = true;
    return o;
}

}  // namespace analysis::prices
