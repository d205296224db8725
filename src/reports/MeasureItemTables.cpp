// The measure item tables. The measure page has the sheet layout; besides the common columns it
// carries the rate in percent of an item priced by a rate (column 48) and the measure type of the
// item (column 51): types of 100 and above are the items priced as a whole, below 100 the items
// priced by quantity.
#include "reports/MeasureItemTables.h"

#include "reports/FillPrintData.h"
#include "reports/PageLoading.h"
#include "reports/PrintTable.h"
#include "reports/ReportInputs.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/NumberText.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace reports {

namespace {

namespace C = SheetColumns;

constexpr int kRateCol = 48;         // the rate in percent of an item priced by a rate
constexpr int kMeasureTypeCol = 51;  // the measure type of the item
constexpr double kWholeItemType = 100;
constexpr int kRateLineCol = 51;     // 1 on the rate line that prices an item by its rate
const QString kBaseWord = QStringLiteral("计费基础");
const QString kTotalLabel = QStringLiteral("  合    计");
const QString kAnyLevelCode = QStringLiteral("CS3.1");

class MeasureWalk {
public:
    MeasureWalk(FillContext& context, const grid::GridModel& page)
        : m_in(context.inputs), m_page(page), m_out(context.printData), m_cols(m_out.cols())
    {
        m_source.resize(size_t(m_cols), 0);
        for (int c = 0; c < m_cols; ++c) {
            const double number = checked::leadingNumberOf(m_out.colData(c).toString());
            m_source[size_t(c)] = number > 0 ? checked::toIntegerOr<int>(number, 0) : 0;
        }
        m_out.setRows(PrintRow::Metadata + m_page.rows());
    }

    int taken() const { return m_taken; }

    void B112()
    {
        double sum = 0;
        for (int r = C::FirstDataRow; r < m_page.rows(); ++r) {
            const int kind = rowKind(r);
            if (kind != int(SheetRowKind::Title) && number(r, kMeasureTypeCol) < kWholeItemType)
                continue;
            take();
            sum += number(r, C::Amount);
            const double rate = number(r, kRateCol);
            for (int c = 0; c < m_cols; ++c) {
                if (c == 0) {
                    put(0, kind == int(SheetRowKind::BillItem) ? QString::number(++m_numbered) : QString());
                } else if (c == 3) {
                    // The base the rate gives the item's price from; no rate, no base.
                    if (rate != 0) {
                        put(3, m_page.text(r, kRateCol));
                        const std::optional<double> stated = statedBase(r);
                        put(2, modFuction::FormatNumber(stated ? *stated : number(r, C::CompositePrice) * 100 / rate,
                                                        m_in.amountFormat));
                    }
                    continue;
                }
                copy(r, c);
            }
        }
        take();
        put(1, kTotalLabel);
        put(4, modFuction::FormatNumber(sum, m_in.amountFormat));
    }

    void B113()
    {
        const bool tender = (m_in.billSpec == 1 || m_in.billSpec == 2) && m_in.budgetKind == 1;
        const int last = tender ? std::min(5, m_cols - 1) : m_cols - 1;
        double sum = 0;
        for (int r = C::FirstDataRow; r < m_page.rows(); ++r) {
            if (!quantityPriced(r))
                continue;
            take();
            // The amount the total adds, and the amount the row shows: the listed amounts sum to
            // the total.
            const double amount = modFuction::Round2(number(r, C::Quantity) * number(r, C::CompositePrice));
            sum += amount;
            for (int c = 0; c <= last; ++c) {
                if (c == 0)
                    put(0, QString::number(++m_numbered));
                if (c == 7 && source(c))
                    put(7, modFuction::FormatNumber(amount, m_in.amountFormat));
                else
                    copy(r, c);
            }
        }
        take();
        put(2, kTotalLabel);
        if (m_in.budgetKind > 1)
            put(7, modFuction::FormatNumber(sum, m_in.amountFormat));
    }

    void B114()
    {
        for (int r = C::FirstDataRow; r < m_page.rows(); ++r) {
            if (!quantityPriced(r))
                continue;
            take();
            for (int c = 0; c < m_cols; ++c) {
                if (c == 0)
                    put(0, QString::number(++m_numbered));
                if (!source(c))
                    continue;
                if (c == 4)
                    put(4, QStringLiteral("1"));
                else if (c == 12)
                    put(12, modFuction::PlainNumber(number(r, C::Profit) + number(r, C::ManagementFee)));
                else
                    copy(r, c);
            }
        }
    }

private:
    int row() const { return PrintRow::Metadata + m_taken - 1; }

    void take()
    {
        ++m_taken;
        if (row() >= m_out.rows())
            m_out.setRows(row() + 1);
        if (m_cols > 0)
            m_out.setColAlignment(0, grid::Alignment::CenterCenter);
    }

    double number(int r, int col) const { return checked::leadingNumberOf(m_page.text(r, col)); }

    int rowKind(int r) const { return checked::toIntegerOr<int>(number(r, C::RowKind), -1); }

    int source(int c) const { return m_source[size_t(c)]; }

    // The base a rate-priced item's rate applies to, as the rate line under it states it
    // ("计费基础7528.3×2.6%,人工占25%"): every item of one base prints that one base. Worked back
    // from the item's rounded price instead, the items of one base would each print another
    // (7528.24, 7528.44, ...). None when the item has no such line.
    std::optional<double> statedBase(int item) const
    {
        const double level = number(item, C::Level);
        for (int r = item + 1; r < m_page.rows() && number(r, C::Level) > level; ++r) {
            const QString name = m_page.text(r, C::Name);
            if (number(r, kRateLineCol) != 1 || !name.startsWith(kBaseWord))
                continue;
            const QString rest = name.mid(kBaseWord.size());
            if (rest.isEmpty() || !(rest.front().isDigit() || rest.front() == QLatin1Char('-')))
                return std::nullopt;
            return checked::leadingNumberOf(rest);
        }
        return std::nullopt;
    }

    // B113 and B114: a measure item with a code (or "CS3.1" at any level) priced by quantity. The
    // measure items are the top-level rows of the sheet (level 0); the norm, rate and material
    // rows that price them lie one level below and are never listed themselves.
    bool quantityPriced(int r) const
    {
        const QString code = m_page.text(r, C::Code);
        const bool listed = code == kAnyLevelCode || (number(r, C::Level) == 0 && !code.isEmpty());
        return listed && number(r, kMeasureTypeCol) < kWholeItemType;
    }

    void put(int c, const QString& text)
    {
        if (c < 0 || c >= m_cols)
            throw AppError(9, QStringLiteral("FillFiledataCS"),
                QStringLiteral("报表没有第 %1 列（共 %2 列），请检查报表的列定义。").arg(c).arg(m_cols));
        m_out.setText(row(), c, text);
    }

    void copy(int r, int c)
    {
        if (const int s = source(c))
            put(c, m_page.text(r, s));
    }

    const ReportInputs& m_in;
    const grid::GridModel& m_page;
    grid::GridModel& m_out;
    int m_cols;
    std::vector<int> m_source;
    int m_taken = 0;
    int m_numbered = 0;
};

}  // namespace

void FillFiledataCS(FillContext& context, const QString& tableCode, const QString& dataKind)
{
    void (MeasureWalk::*member)() = nullptr;
    if (tableCode == QStringLiteral("B112"))
        member = &MeasureWalk::B112;
    else if (tableCode == QStringLiteral("B113"))
        member = &MeasureWalk::B113;
    else if (tableCode == QStringLiteral("B114"))
        member = &MeasureWalk::B114;
    if (!member)
        return;
    std::optional<MeasureWalk> walk;
    try {
        const grid::GridModel* page = context.pages.page(dataKind);
        if (!page)
            return;
        walk.emplace(context, *page);
        ((*walk).*member)();
        context.printData.setRows(PrintRow::Metadata + walk->taken());
    } catch (const std::exception& e) {
        // The table keeps the rows written before the failure; the build goes on with the next.
        if (walk)
            context.printData.setRows(PrintRow::Metadata + std::max(walk->taken() - 1, 0));
        ui::MsgBox(QStringLiteral("[FillFiledataVesk]") + errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning);
    }
}

}  // namespace reports
