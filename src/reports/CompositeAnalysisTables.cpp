// The composite unit-price analysis tables. The page is an analysis page in the sheet layout: bill
// items (kind 0), each followed by the norm, material and explanation rows that price it, titles
// (kind 7) and subtotals (kind 8). The grouped members (B64, B65, B66) show a bill item only
// through its detail rows and the rows that close it; the flat members (B61, B63) show the bill
// item row itself with its detail rows below.
#include "reports/CompositeAnalysisTables.h"

#include "reports/FillPrintData.h"
#include "reports/PageLoading.h"
#include "reports/PrintTable.h"
#include "reports/ReportInputs.h"
#include "reports/SheetTables.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/NumberText.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

#include <algorithm>
#include <vector>

namespace reports {

namespace {

// What a cell of a body row gets.
enum class Cell : quint8 {
    Own,       // the page row's text in the print column's source column
    Bill,      // the current bill item's text there
    Span,      // a title: its name when 预算表标题通行打印 is on, else the empty text
    Name,      // a title: its name
    Empty,     // the empty text
    Sum,       // the row's values under print columns 6, 7 and 8, added
    Above,     // what the body row above holds in the same print column
    Total,     // "合计"
    PageRow,   // the page row's number
    AsDetail,  // a bill item row: what a detail row gets
    TakeBack,  // a bill item row: the row leaves the table
};

// The rule of print columns first..last; a column no rule names is {Own, Span, Own}.
struct ColumnRule {
    int first;
    int last;
    Cell bill;
    Cell title;
    Cell detail;
};

// The rows after a bill item's last detail row.
enum class TextRows : quint8 {
    None,
    RatesAndPrice,  // one row: the rates and the composite price (B66)
    RatesThenPrice, // a rates row, then a price row (B65)
};

struct Closing {
    bool totalRow = false;
    int lastBillCol = 0;      // the total row shows the bill's values in print columns 6 to this one
    bool sumInNine = false;   // and in print column 9 the sum of its columns 6 to 8
    TextRows text = TextRows::None;
    int textLastCol = 0;      // the text rows fill print columns 1 to this one
    bool beforeTitle = false; // a title after the item closes it (B64)
};

struct Member {
    QString code;
    std::vector<ColumnRule> rules;
    std::vector<int> mergedCols;
    Closing closing;
    int columnsNeeded = 1;
};

const std::vector<Member>& members()
{
    using C = Cell;
    static const std::vector<Member> table = {
        {QStringLiteral("B66"),
         {{1, 1, C::TakeBack, C::Span, C::Bill},
          {2, 2, C::AsDetail, C::Name, C::Own},
          {9, 11, C::AsDetail, C::Span, C::Empty}},
         {0, 1},
         {true, 11, false, TextRows::RatesAndPrice, 11, false},
         12},
        {QStringLiteral("B65"),
         {{1, 1, C::TakeBack, C::Span, C::Bill},
          {2, 2, C::AsDetail, C::Name, C::Own},
          {9, 9, C::AsDetail, C::Span, C::Sum}},
         {0, 1},
         {true, 8, true, TextRows::RatesThenPrice, 9, false},
         10},
        {QStringLiteral("B64"),
         {{1, 1, C::TakeBack, C::Span, C::Bill},
          {2, 2, C::Total, C::Name, C::Own},
          {3, 5, C::Empty, C::Span, C::Own},
          {9, 11, C::Empty, C::Span, C::Own}},
         {0, 1},
         {true, 11, false, TextRows::None, 0, true},
         12},
        {QStringLiteral("B63"),
         {{1, 1, C::Own, C::Span, C::Above},
          {2, 2, C::Total, C::Name, C::Own},
          {3, 5, C::Empty, C::Span, C::Own},
          {9, 9, C::Sum, C::Span, C::Sum}},
         {},
         {},
         1},
        {QStringLiteral("B61"),
         {{0, 0, C::PageRow, C::Above, C::Above},
          {1, 2, C::Own, C::Span, C::Above},
          {3, 3, C::Empty, C::Name, C::Own},
          {4, 4, C::Empty, C::Span, C::Own},
          {8, 10, C::Own, C::Span, C::Empty}},
         {2},
         {},
         1},
    };
    return table;
}

const Member* memberFor(const QString& code)
{
    for (const Member& m : members())
        if (m.code == code)
            return &m;
    return nullptr;
}

const QString kRatesText = QStringLiteral("根据企业情况自主确定管理费率");
const QString kProfitText = QStringLiteral(",利润率");
const QString kTotalText = QStringLiteral("合计");
const QString kTitleFont = QStringLiteral("黑体");

// One fill of one table.
class AnalysisWalk {
public:
    AnalysisWalk(FillContext& context, const grid::GridModel& page, const Member& member)
        : m_context(context), m_page(page), m_out(context.printData), m_member(member), m_cols(m_out.cols())
    {
        m_source.resize(size_t(m_cols), 0);
        for (int c = 0; c < m_cols; ++c) {
            const double number = checked::leadingNumberOf(m_out.colData(c).toString());
            m_source[size_t(c)] = number > 0 ? checked::toIntegerOr<int>(number, 0) : 0;
        }
        m_out.setRows(PrintRow::Metadata + m_page.rows());
    }

    void run()
    {
        for (int r = SheetColumns::FirstDataRow; r < m_page.rows(); ++r) {
            if (m_page.text(r, SheetColumns::Name).isEmpty())
                continue;
            const int kind = rowKind(r);
            take();
            if (kind == int(SheetRowKind::Title)) {
                if (m_member.closing.beforeTitle && m_open) {
                    close(m_bills, m_billRow);
                    take();
                }
                m_out.setMergeRow(row(), true);
                if (m_context.inputs.print.table.boldTitles && m_cols > 0)
                    m_out.setFontName(grid::CellRange(row(), 0, row(), m_cols - 1), kTitleFont);
            }
            if (kind == int(SheetRowKind::Subtotal)) {
                --m_taken;
                continue;
            }
            writeRow(r, kind);
        }
        if (m_member.closing.totalRow && m_open) {
            take();
            close(m_bills, m_billRow);
        }
        m_out.setRows(PrintRow::Metadata + m_taken);
    }

private:
    int row() const { return PrintRow::Metadata + m_taken - 1; }

    // The next body row; the grid grows by half again when the walk needs rows beyond it.
    void take()
    {
        ++m_taken;
        if (row() >= m_out.rows())
            m_out.setRows(std::max(row() + 1, m_out.rows() + m_out.rows() / 2));
    }

    int rowKind(int r) const
    {
        return checked::toIntegerOr<int>(checked::leadingNumberOf(m_page.text(r, SheetColumns::RowKind)), -1);
    }

    bool merged(int c) const
    {
        return std::find(m_member.mergedCols.begin(), m_member.mergedCols.end(), c) != m_member.mergedCols.end();
    }

    const ColumnRule* ruleFor(int c) const
    {
        for (const ColumnRule& rule : m_member.rules)
            if (c >= rule.first && c <= rule.last)
                return &rule;
        return nullptr;
    }

    void put(int c, const QString& text)
    {
        if (c < 0 || c >= m_cols)
            throw AppError(9, QStringLiteral("FillPrintData"),
                QStringLiteral("报表没有第 %1 列（共 %2 列），请检查报表的列定义。").arg(c).arg(m_cols));
        m_out.setText(row(), c, text);
    }

    // A page row's text under a print column; the empty text when the column has no source.
    QString sourceText(int r, int c) const
    {
        const int source = c < m_cols ? m_source[size_t(c)] : 0;
        return source > 0 ? m_page.text(r, source) : QString();
    }

    QString sumOf(int r) const
    {
        double sum = 0;
        for (int c = 6; c <= 8; ++c)
            sum += checked::leadingNumberOf(sourceText(r, c));
        return modFuction::PlainNumber(sum);
    }

    QString titleSpan(int r) const
    {
        return m_context.inputs.print.table.titleThroughRow ? m_page.text(r, SheetColumns::Name) : QString();
    }

    QString cellText(Cell cell, int r, int c) const
    {
        switch (cell) {
        case Cell::Own:
            return sourceText(r, c);
        case Cell::Bill:
            return sourceText(m_billRow, c);
        case Cell::Span:
            return titleSpan(r);
        case Cell::Name:
            return m_page.text(r, SheetColumns::Name);
        case Cell::Sum:
            return sumOf(r);
        case Cell::Above:
            return m_out.text(row() - 1, c);
        case Cell::Total:
            return kTotalText;
        case Cell::PageRow:
            return QString::number(r);
        case Cell::Empty:
        case Cell::AsDetail:
        case Cell::TakeBack:
            break;
        }
        return QString();
    }

    void writeRow(int r, int kind)
    {
        const bool bill = kind == int(SheetRowKind::BillItem);
        const bool title = kind == int(SheetRowKind::Title);
        for (int c = 0; c < m_cols; ++c) {
            if (c == 0) {
                m_out.setColAlignment(0, grid::Alignment::CenterCenter);
                if (merged(0))
                    m_out.setMergeCol(0, true);
                if (bill) {
                    ++m_bills;
                    put(0, QString::number(m_bills));
                    if (m_member.closing.totalRow && m_open) {
                        close(m_bills - 1, m_billRow);
                        take();
                        put(0, QString::number(m_bills));
                    }
                    m_billRow = r;
                    m_open = true;
                } else {
                    put(0, title ? titleSpan(r) : QString::number(m_bills));
                }
            }
            if (m_source[size_t(c)] <= 0)
                continue;
            const ColumnRule* rule = ruleFor(c);
            Cell cell = title ? (rule ? rule->title : Cell::Span) : Cell::Own;
            if (!title) {
                cell = rule ? (bill ? rule->bill : rule->detail) : Cell::Own;
                if (cell == Cell::AsDetail)
                    cell = rule->detail;
            }
            if (c > 0 && merged(c))
                m_out.setMergeCol(c, true);
            if (cell == Cell::TakeBack) {
                --m_taken;
                return;
            }
            put(c, cellText(cell, r, c));
        }
    }

    // The rows that close item n of bill row b, from the current body row on.
    void close(int n, int b)
    {
        const Closing& closing = m_member.closing;
        const QString number = QString::number(n);
        put(0, number);
        put(1, sourceText(b, 1));
        put(2, kTotalText);
        for (int c = 3; c <= 5; ++c)
            put(c, QString());
        for (int c = 6; c <= closing.lastBillCol; ++c)
            put(c, sourceText(b, c));
        if (closing.sumInNine)
            put(9, sumOf(b));
        m_open = false;
        if (closing.text == TextRows::None)
            return;
        // The rates of the fee template that priced the item: a 2013 decoration item under 01
        // (011102003) and a measure item built for decoration are priced at the decoration rates,
        // which its fees are, however its code's first digits read.
        const long kind = modFuction::FeeTemplateSpecialty(
            modFuction::ItemFeeClass(m_page.text(b, SheetColumns::Code),
                                     checked::leadingNumberOf(m_page.text(b, SheetColumns::RowSystem)),
                                     m_context.inputs.billSpec, m_context.inputs.specialtyCode),
            m_context.inputs.specialtyCode);
        const bool rated = kind >= 1 && kind <= 5;
        const QString rates = kRatesText + (rated ? m_context.feeRates.management[kind - 1] : QString()) + kProfitText
                            + (rated ? m_context.feeRates.profit[kind - 1] : QString());
        const QString price = QStringLiteral("综合单价 = ")
                            + modFuction::PlainNumber(checked::leadingNumberOf(m_page.text(b, SheetColumns::CompositePrice)));
        const auto textRow = [&](const QString& text) {
            take();
            put(0, number);
            for (int c = 1; c <= closing.textLastCol; ++c)
                put(c, text);
            m_out.setRowData(row(), kFullWidthRow);
        };
        if (closing.text == TextRows::RatesAndPrice) {
            textRow(rates + QLatin1Char(' ') + price);
        } else {
            textRow(rates);
            textRow(price);
        }
    }

    FillContext& m_context;
    const grid::GridModel& m_page;
    grid::GridModel& m_out;
    const Member& m_member;
    int m_cols;
    std::vector<int> m_source;
    int m_taken = 0;    // body rows written
    int m_bills = 0;    // bill items met
    int m_billRow = 0;  // page row of the current bill item (the heading row before the first)
    bool m_open = false; // the current bill item is not closed yet
};

}  // namespace

int analysisColumnsNeeded(const QString& tableCode)
{
    const Member* member = memberFor(tableCode);
    return member ? member->columnsNeeded : 0;
}

void FillZHDJFXB(FillContext& context, const QString& tableCode, const QString& dataKind)
{
    if (!context.inputs.isNormMode())
        context.pages.refreshFeeRatesOnce(context.feeRates);
    const Member* member = memberFor(tableCode);
    if (!member)
        return;
    const grid::GridModel* page = context.pages.page(dataKind);
    if (!page)
        return;
    // Every closing row writes print columns 0 to the member's last one: a narrower definition
    // is refused before the walk, not met halfway through it.
    requirePrintColumn(tableCode, member->columnsNeeded - 1, context.printData.cols());
    AnalysisWalk(context, *page, *member).run();
}

}  // namespace reports
