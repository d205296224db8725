#include "analysis/AnalysisNumbers.h"

#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

#include <cmath>

namespace analysis::numbers {

namespace {

bool usable(double x)
{
    return checked::isAmountInRange(x);
}

}  // namespace

std::optional<double> strict(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !usable(v))
        return std::nullopt;
    return v;
}

double value(const QString& text)
{
    return strict(text).value_or(0);
}

double value(const grid::GridModel& g, int row, int col)
{
    if (row < 0 || row >= g.rows() || col < 0 || col >= g.cols())
        return 0;
    return value(g.text(row, col));
}

double leading(const QString& text)
{
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    const int start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    bool digits = false, point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits = true;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            break;
    }
    if (!digits)
        return 0;
    bool ok = false;
    const double v = text.mid(start, i - start).toDouble(&ok);
    return ok && usable(v) ? v : 0;
}

long whole(double x)
{
    return checked::roundedIntegerOr<long>(x, 0);
}

QString plain(double x)
{
    return modFuction::FormatNumber(std::isfinite(x) ? x : 0, QString());
}

QString format(double x, const QString& pattern)
{
    return modFuction::FormatNumber(std::isfinite(x) ? x : 0, pattern);
}

}  // namespace analysis::numbers
