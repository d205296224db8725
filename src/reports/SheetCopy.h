#pragma once
#include <QString>

#include <vector>

namespace grid {
class GridModel;
}

// The sheet-copy scheme shared by the report bodies that turn the rows of one page into body
// rows: the body counter and the bill counter, the column map (a print column whose column data
// reads as a number above 0 copies that page column), title rows, numbering and the closing
// total row. The frame is sized once for every page row plus one closing row and cut once after
// the body to the rows it took.
namespace reports {

struct FillContext;
struct ReportInputs;

class SheetCopy {
public:
    SheetCopy(FillContext& context, const grid::GridModel& page);
    // Cuts the print-data grid to the metadata rows and the rows taken.
    void finish();

    const grid::GridModel& page() const { return m_page; }
    grid::GridModel& out() { return m_out; }
    const ReportInputs& inputs() const { return m_inputs; }
    int cols() const { return m_cols; }
    int taken() const { return m_n; }
    int bills() const { return m_bills; }

    // The page rows a body walks: 1 to the last.
    int firstPageRow() const { return 1; }
    int pageRows() const;
    QString pageText(int pageRow, int pageCol) const;
    double pageNumber(int pageRow, int pageCol) const;  // leading number, 0 when none
    int rowKind(int pageRow) const;                      // an empty kind is a bill item (0)
    bool isNamed(int pageRow) const;                     // a name in page column 4
    // The page column behind a print column, 0 when the column is unmapped.
    int sourceColumn(int printCol) const { return m_source[size_t(printCol)]; }
    // The column data of a print column as a whole number, mapped or not (the BE body).
    int columnDataNumber(int printCol) const { return m_columnData[size_t(printCol)]; }
    // The column data of a print column as its text.
    QString columnDataText(int printCol) const;

    // Takes the next body row; returns it. Taking more rows than the frame holds fails.
    int takeRow();
    // Gives the last row back before anything was written into it.
    void takeBack();
    int bodyRow() const;
    // The leading number of a cell of the current body row as written so far.
    double outNumber(int printCol) const;

    // Writes a cell of the current body row. A column outside the table fails with an AppError
    // naming the column.
    void put(int printCol, const QString& text);
    // Numbering at print column 0: centred; a bill item gets the next bill number, any other
    // row the empty text.
    void number(int pageRow);
    // Every mapped print column gets its page cell.
    void copyColumns(int pageRow);
    // A title row: its name through the whole row (预算表标题通行打印: a full-width row) or in
    // the title column only; print column 0 centred.
    void titleRow(int pageRow, int titleCol = 2);
    // The current body row as a full-width row (row data 200): the text once over the whole width
    // from print column 1 on, print column 0 empty; every target prints it on one line across.
    void fullWidthRow(const QString& text);
    // "黑体" over the current body row when 预算表标题加粗 is on.
    void titleFont();
    void stress();  // row data 100
    // After the walk: the closing row, "  合    计" in the label column and the sum with the
    // amount format in the amount column.
    void closingTotal(int labelCol, int amountCol, double sum);
    // Print column 0 centred.
    void centreFirstColumn();

private:

    const grid::GridModel& m_page;
    grid::GridModel& m_out;
    const ReportInputs& m_inputs;
    int m_cols = 0;
    int m_n = 0;
    int m_bills = 0;
    std::vector<int> m_source;
    std::vector<int> m_columnData;
};

// The default body: named rows, title rows, numbered bill items with row data 100, subtotal rows
// left out, every other row copied through the column map.
void defaultBody(SheetCopy& copy);
// "BE": every named row copied column by column from the page column in the column data.
void plainCopyBody(SheetCopy& copy);

}  // namespace reports
