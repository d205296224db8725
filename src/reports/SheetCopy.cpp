/*
 * Turns the rows of one page into body rows of the print data, below its metadata rows. The
 * constructor reads the column map and sizes the grid, a body walk takes a row and writes into it,
 * and finish() cuts the grid to the rows taken. The row counter decides where each write lands, so
 * takeRow() comes before any write and finish() after the last one. defaultBody and plainCopyBody
 * are two such walks.
 */
#include "reports/SheetCopy.h"

#include "reports/FillPrintData.h"
#include "reports/PrintTable.h"
#include "reports/ReportInputs.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

namespace reports {

namespace {

const QString kTitleFont = QStringLiteral("黑体");

}  // namespace

SheetCopy::SheetCopy(FillContext& context, const grid::GridModel& page)
    : m_page(page), m_out(context.printData), m_inputs(context.inputs), m_cols(context.printData.cols())
{
    m_source.resize(size_t(m_cols), 0);
    m_columnData.resize(size_t(m_cols), 0);
    for (int c = 0; c < m_cols; ++c) {
        const double number = checked::leadingNumberOf(m_out.colData(c).toString());
        const int whole = checked::toIntegerOr<int>(number, 0);
        m_columnData[size_t(c)] = whole;
        // The map keeps numbers above 0, while the column data also keeps those below: "6" gives 6
        // in both, "-3" gives 0 here and -3 there.
        m_source[size_t(c)] = number > 0 ? whole : 0;
    }
    // Room for every page row after the heading row and one closing row, made once.
    m_out.setRows(m_out.fixedRows() + m_page.rows());
}

void SheetCopy::finish()
{
    m_out.setRows(PrintRow::Metadata + m_n);
}

int SheetCopy::pageRows() const
{
    return m_page.rows();
}

QString SheetCopy::pageText(int pageRow, int pageCol) const
{
    return m_page.text(pageRow, pageCol);
}

double SheetCopy::pageNumber(int pageRow, int pageCol) const
{
    return checked::leadingNumberOf(m_page.text(pageRow, pageCol));
}

int SheetCopy::rowKind(int pageRow) const
{
    return checked::toIntegerOr<int>(pageNumber(pageRow, SheetColumns::RowKind), -1);
}

bool SheetCopy::isNamed(int pageRow) const
{
    return !m_page.text(pageRow, SheetColumns::Name).isEmpty();
}

QString SheetCopy::columnDataText(int printCol) const
{
    return m_out.colData(printCol).toString();
}

int SheetCopy::takeRow()
{
    ++m_n;
    // When the fixed rows are the metadata rows, a page of 10 rows leaves ten body rows: nine for
    // page rows 1 to 9 and one for closingTotal().
    if (bodyRow() >= m_out.rows())
        throw AppError(9, QStringLiteral("FillPrintData"),
            QStringLiteral("报表正文的行数超出了页面的行数（第 %1 行）。").arg(m_n));
    return bodyRow();
}

void SheetCopy::takeBack()
{
    // The next takeRow() returns the same grid row again, so anything written in between would
    // stay in it.
    if (m_n > 0)
        --m_n;
}

int SheetCopy::bodyRow() const
{
    // With nothing taken yet this is the last metadata row, so a write before takeRow() would land
    // in the metadata.
    return PrintRow::Metadata + m_n - 1;
}

double SheetCopy::outNumber(int printCol) const
{
    return checked::leadingNumberOf(m_out.text(bodyRow(), printCol));
}

void SheetCopy::put(int printCol, const QString& text)
{
    if (printCol < 0 || printCol >= m_cols)
        throw AppError(9, QStringLiteral("FillPrintData"),
            QStringLiteral("报表没有第 %1 列（共 %2 列），请检查报表的列定义。").arg(printCol).arg(m_cols));
    m_out.setText(bodyRow(), printCol, text);
}

void SheetCopy::centreFirstColumn()
{
    if (m_cols > 0)
        m_out.setColAlignment(0, grid::Alignment::CenterCenter);
}

void SheetCopy::number(int pageRow)
{
    centreFirstColumn();
    if (rowKind(pageRow) == int(SheetRowKind::BillItem)) {
        // Other rows do not advance the counter: a bill item, another kind and a bill item get 1,
        // an empty text and 2.
        ++m_bills;
        put(0, QString::number(m_bills));
    } else {
        put(0, QString());
    }
}

void SheetCopy::copyColumns(int pageRow)
{
    const int row = bodyRow();
    for (int c = 0; c < m_cols; ++c)
        if (const int source = m_source[size_t(c)])
            m_out.setText(row, c, m_page.text(pageRow, source));
}

void SheetCopy::titleRow(int pageRow, int titleCol)
{
    centreFirstColumn();
    const QString name = m_page.text(pageRow, SheetColumns::Name);
    if (m_inputs.print.table.titleThroughRow) {
        fullWidthRow(name);
        return;
    }
    for (int c = 0; c < m_cols; ++c)
        m_out.setText(bodyRow(), c, c == titleCol ? name : QString());
}

void SheetCopy::fullWidthRow(const QString& text)
{
    // A single column has no column 1 to carry the text, so it goes into column 0 and the row is
    // not marked full-width.
    if (m_cols == 1) {
        m_out.setText(bodyRow(), 0, text);
        return;
    }
    // The text in every cell it spans, so that the page's grid merges them into one.
    for (int c = 0; c < m_cols; ++c)
        m_out.setText(bodyRow(), c, c >= 1 ? text : QString());
    m_out.setRowData(bodyRow(), kFullWidthRow);
}

void SheetCopy::titleFont()
{
    if (m_inputs.print.table.boldTitles && m_cols > 0)
        m_out.setFontName(grid::CellRange(bodyRow(), 0, bodyRow(), m_cols - 1), kTitleFont);
}

void SheetCopy::stress()
{
    m_out.setRowData(bodyRow(), kStressedRow);
}

void SheetCopy::closingTotal(int labelCol, int amountCol, double sum)
{
    // Uses the spare row of the frame, so it must run before finish(); after the cut takeRow()
    // would throw.
    takeRow();
    put(labelCol, QStringLiteral("  合    计"));
    put(amountCol, modFuction::FormatNumber(sum, m_inputs.amountFormat));
}

void defaultBody(SheetCopy& copy)
{
    for (int r = copy.firstPageRow(); r < copy.pageRows(); ++r) {
        if (!copy.isNamed(r))
            continue;
        copy.takeRow();
        const int kind = copy.rowKind(r);
        if (kind == int(SheetRowKind::Title))
            copy.titleFont();
        if (kind == int(SheetRowKind::BillItem))
            copy.stress();
        // Given back before number() and copyColumns() write into the row; the font and stress
        // steps above act on other kinds, so the row returns unmarked.
        if (kind == int(SheetRowKind::Subtotal)) {
            copy.takeBack();
            continue;
        }
        if (kind == int(SheetRowKind::Title)) {
            copy.titleRow(r);
        } else {
            // Numbering comes first, so a mapped print column 0 ends up with its page cell instead
            // of the number.
            copy.number(r);
            copy.copyColumns(r);
        }
    }
}

void plainCopyBody(SheetCopy& copy)
{
    for (int r = copy.firstPageRow(); r < copy.pageRows(); ++r) {
        if (!copy.isNamed(r))
            continue;
        const int row = copy.takeRow();
        // Column data that is missing or below 0 copies page column 0 here, where copyColumns()
        // would leave the cell alone.
        for (int c = 0; c < copy.cols(); ++c)
            copy.out().setText(row, c, copy.pageText(r, std::max(copy.columnDataNumber(c), 0)));
    }
}

}  // namespace reports
