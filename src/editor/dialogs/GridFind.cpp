#include "editor/dialogs/GridFind.h"

#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

#include <limits>

namespace editor {

namespace {

QString Compacted(const QString& text)
{
    QString out = text;
    out.remove(QLatin1Char(' '));
    return out;
}

// Two prices are the same when they show the same in the program's number form (15 significant
// digits), so that 0.1 + 0.2 and 0.3 are one price.
bool SamePrice(double a, double b)
{
    return QString::number(a, 'g', 15) == QString::number(b, 'g', 15);
}

}  // namespace

FindDirection FindDirectionOf(const QString& text)
{
    if (text == kFindDirections.at(0))
        return FindDirection::Up;
    if (text == kFindDirections.at(1))
        return FindDirection::Down;
    return FindDirection::All;
}

FindMatch FindMatchOf(const QString& text)
{
    if (text == kFindMatches.at(1))
        return FindMatch::Beginning;
    if (text == kFindMatches.at(2))
        return FindMatch::AnyPart;
    return FindMatch::Whole;
}

double FindPriceValue(const QString& text)
{
    return modFuction::LeadingNumber(Compacted(text));
}

void GridFind::reset()
{
    m_presses = 0;
    m_allowed = true;
    m_found = false;
}

QString GridFind::endMessage()
{
    m_allowed = false;
    return m_found ? kFindAreaSearched : kFindNotFound;
}

bool GridFind::rowMatches(const grid::GridModel& grid, int row, const QString& text, const FindColumns& columns) const
{
    return matches(grid, row, text, Compacted(text), FindPriceValue(text), columns);
}

bool GridFind::matches(const grid::GridModel& grid, int row, const QString& text, const QString& s, double price,
                       const FindColumns& columns) const
{
    switch (kind) {
    case FindKind::Code:
        return modFuction::TrimTrailing(grid.text(row, columns.code)) == s;
    case FindKind::Price:
        return SamePrice(FindPriceValue(grid.text(row, columns.price)), price);
    case FindKind::Name:
        break;
    }
    const QString cell = grid.text(row, columns.name);
    switch (match) {
    case FindMatch::Whole: return cell == text;
    case FindMatch::Beginning: return Compacted(cell).startsWith(s);
    case FindMatch::AnyPart: return Compacted(cell).contains(s);
    }
    return false;
}

FindResult GridFind::press(const grid::GridModel& grid, const QString& text, const FindColumns& columns)
{
    if (!m_history.contains(text))
        m_history.append(text);
    if (m_presses < std::numeric_limits<short>::max())
        ++m_presses;
    FindResult result;
    if (!m_allowed) {
        result.message = endMessage();
        return result;
    }
    const int current = grid.row();
    const int last = grid.rows() - 1;
    int first = current + 1, end = last, step = 1;
    if (direction == FindDirection::Up) {
        first = current - 1;
        end = 1;
        step = -1;
    } else if (direction == FindDirection::All && m_presses == 1) {
        first = 1;
    }
    if (step > 0 && first < 1)
        first = 1;  // the caption row is never tested
    const bool empty = step > 0 ? first > end : first < end;
    if (empty) {
        // Going up from the first row the range is spent at once; going down from the last row
        // there is nothing to say.
        if (step < 0)
            result.message = endMessage();
        return result;
    }
    const QString compacted = Compacted(text);
    const double price = FindPriceValue(text);
    for (int i = first; step > 0 ? i <= end : i >= end; i += step) {
        if (matches(grid, i, text, compacted, price, columns)) {
            m_found = true;
            result.row = i;
            result.extendSelection = !(kind == FindKind::Price && direction == FindDirection::All);
            return result;
        }
    }
    result.message = endMessage();
    return result;
}

}  // namespace editor
