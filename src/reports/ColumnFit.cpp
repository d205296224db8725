/*
 * Finds out how much width each column of a print table needs for its unbreakable texts, and
 * shares a page width out accordingly. printDataRooms derives a need and a floor per column with
 * the caller's width function, and fitColumnWidths turns them into whole widths. Padding, floors,
 * measured widths and the room must therefore share one unit.
 */
#include "reports/ColumnFit.h"

#include "foundation/CheckedNumber.h"
#include "platform/grid/GridModel.h"
#include "reports/PrintTable.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace reports {

namespace {

bool isChinese(QChar ch)
{
    // Tests one UTF-16 unit, so full-width punctuation counts too, and a surrogate pair counts as
    // two characters.
    return ch.unicode() >= 0x2E80;
}

}  // namespace

bool isUnbreakable(const QString& text)
{
    for (const QChar ch : text)
        if (isChinese(ch) || ch.isSpace())
            return false;
    return true;
}

QList<int> fitColumnWidths(const QList<int>& widths, const QList<ColumnRoom>& rooms, double room)
{
    const qsizetype n = widths.size();
    double total = 0;
    for (const int w : widths)
        total += std::max(w, 0);
    // Written as a negation so that a NaN room is turned away as well.
    if (total <= 0 || !(room > 0))
        return widths;
    std::vector<double> w(size_t(n), 0);
    for (qsizetype i = 0; i < n; ++i)
        w[size_t(i)] = widths[i] > 0 ? widths[i] * room / total : 0;
    // Columns beyond the end of `rooms` need nothing and can give up their whole width.
    const auto roomOf = [&rooms](qsizetype i) { return i < rooms.size() ? rooms[i] : ColumnRoom{}; };
    double lacking = 0, spare = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (widths[i] <= 0)
            continue;
        const ColumnRoom r = roomOf(i);
        if (w[size_t(i)] < r.need)
            lacking += r.need - w[size_t(i)];
        else
            spare += std::max(0.0, w[size_t(i)] - std::max(r.floor, r.need));
    }
    // Widths 100 and 300 in room 200 start at 50 and 150. With a need of 80 and a floor of 100, 30
    // is lacking and 50 spare, so 30 moves: 80 and 120. With a floor of 140 only 10 moves: 60 and
    // 140.
    if (lacking > 0 && spare > 0) {
        // What the narrow columns get, and what each giving column gives of what it can.
        const double moved = std::min(lacking, spare);
        for (qsizetype i = 0; i < n; ++i) {
            if (widths[i] <= 0)
                continue;
            const ColumnRoom r = roomOf(i);
            double& x = w[size_t(i)];
            if (x < r.need)
                x += (r.need - x) * moved / lacking;
            else
                x -= std::max(0.0, x - std::max(r.floor, r.need)) * moved / spare;
        }
    }
    QList<int> out;
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        out << (widths[i] <= 0 ? 0 : std::max(checked::roundedIntegerOr<int>(w[size_t(i)], 0), 0));
    return out;
}

QList<ColumnRoom> printDataRooms(const grid::GridModel& printData, const TextWidth& width, double padding,
                                 double wrapFloor)
{
    const int cols = printData.cols();
    QList<ColumnRoom> rooms(cols);
    std::vector<bool> blankZero(size_t(std::max(cols, 0)), false);
    for (int c = 0; c < cols; ++c)
        blankZero[size_t(c)] = printData.rows() > PrintRow::BlankZero
                               && checked::leadingNumberOf(printData.text(PrintRow::BlankZero, c).trimmed()) == 1;
    for (int r = PrintRow::Metadata; r < printData.rows(); ++r) {
        if (checked::leadingNumberOf(printData.rowData(r).toString()) == kFullWidthRow)
            continue;
        for (int c = 0; c < cols; ++c) {
            if (printData.colWidth(c) <= 0)
                continue;
            const QString text = printData.text(r, c);
            if (text.isEmpty())
                continue;
            // A text ending in a percent sign is still measured here, even "0%".
            if (blankZero[size_t(c)] && !text.endsWith(QLatin1Char('%')) && checked::leadingNumberOf(text) == 0)
                continue;
            if (isUnbreakable(text))
                rooms[c].need = std::max(rooms[c].need, width(text) + padding);
        }
    }
    // Runs after all rows are measured, since the floor must not fall below the final need.
    for (ColumnRoom& room : rooms)
        room.floor = std::max(room.need, wrapFloor);
    return rooms;
}

double estimatedTwips(const QString& text, double points)
{
    // Wide enough for the fonts an office program may put in the place of a Chinese font it
    // lacks, whose digits and letters are wider than the Chinese fonts' own.
    double ems = 0;
    // "12m" at 10 points is 0.65 + 0.65 + 0.85 = 2.15 em, times 10 points and 20 twips per point:
    // 430.
    for (const QChar ch : text)
        ems += isChinese(ch) ? 1.0 : (ch.isLetter() && ch.unicode() < 0x80) ? 0.85 : 0.65;
    return ems * points * 20;
}

}  // namespace reports
