#include "editor/dialogs/MeasureRateTable.h"

#include "editor/commands/CellEdit.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

#include <cmath>

namespace editor {

namespace C = RateColumns;

// The rate of a rate-based measure item (a percentage) lies in column 48 of its row.
constexpr int kRateColumn = SheetColumns::Features;

QString RateText(double rate)
{
    return QString::number(rate, 'g', 15);
}

namespace {

// Whether the text is one number and nothing else.
bool wholeTextIsNumber(const QString& t)
{
    if (t.isEmpty())
        return false;
    int consumed = 0;
    modFuction::LeadingNumber(t, &consumed);
    return consumed == t.size();
}

}  // namespace

std::optional<double> ParseRate(const QString& typed)
{
    const QString t = typed.trimmed();
    if (!wholeTextIsNumber(t))
        return std::nullopt;
    return checked::typedNumberWithin(t, kMinRate, kMaxRate);
}

QString RefusedRate(const QString& typed)
{
    const QString t = typed.trimmed();
    if (!wholeTextIsNumber(t) || checked::spellsNonFinite(t))
        return checked::spellsNonFinite(t) ? kValueOutOfRangeText : kRateNotANumber;
    return ParseRate(t) ? QString() : kValueOutOfRangeText;
}

void FillRateGrid(grid::GridModel& g, const grid::GridModel& measures)
{
    g.clear();
    g.setCols(C::Count);
    g.setRows(1);
    g.setFixedRows(1);
    g.setFixedCols(1);
    const struct {
        int col;
        const char* caption;
        int width;
    } layout[] = {{C::Selector, "", 300},       {C::Number, "序号", 500},  {C::Code, "项目编码", 1300},
                  {C::Name, "项目名称", 3850},   {C::Original, "原费率(%)", 0}, {C::Rate, "费率(%)", 1000},
                  {C::SheetRow, "Row", 0}};
    for (const auto& c : layout) {
        g.setText(0, c.col, QString::fromUtf8(c.caption));
        g.setColWidth(c.col, c.width);
        g.setColHidden(c.col, c.width == 0);
    }
    g.setColAlignment(C::Rate, grid::Alignment::RightCenter);
    for (int r = 1; r < measures.rows(); ++r) {
        const double rate = modFuction::LeadingNumber(measures.text(r, kRateColumn));
        if (!(rate > 0))
            continue;
        const int row = g.addItem();
        g.setText(row, C::Number, QString::number(row));
        g.setText(row, C::Code, measures.text(r, SheetColumns::Code));
        g.setText(row, C::Name, measures.text(r, SheetColumns::Name));
        g.setText(row, C::Original, RateText(rate));
        g.setText(row, C::Rate, RateText(rate));
        g.setText(row, C::SheetRow, QString::number(r));
    }
    g.setEditable(true);
}

int WriteChangedRates(const grid::GridModel& g, grid::GridModel& measures)
{
    int written = 0;
    for (int r = 1; r < g.rows(); ++r) {
        const std::optional<double> rate = ParseRate(g.text(r, C::Rate));
        if (!rate)
            continue;
        const double original = modFuction::LeadingNumber(g.text(r, C::Original));
        if (RateText(*rate) == RateText(original))
            continue;
        const int sheetRow = g.text(r, C::SheetRow).toInt();
        if (sheetRow < 1 || sheetRow >= measures.rows())
            continue;
        measures.setText(sheetRow, kRateColumn, RateText(*rate));
        ++written;
    }
    return written;
}

}  // namespace editor
