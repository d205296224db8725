/*
 * Turns report-number texts into numbers and builds the state a preview load starts from. In list
 * mode previewStateFor splits the list, and reportAt later reads from that result; otherwise the
 * count stays 1 and the table code is used.
 */
#include "reports/PreviewInputs.h"

#include "foundation/CheckedNumber.h"
#include "reports/PrintData.h"

#include <cmath>

namespace reports {

namespace {

int reportNumberOf(const QString& piece)
{
    return checked::roundedIntegerOr<int>(checked::leadingNumberOf(piece), 0);
}

}  // namespace

QList<int> SplitReportList(const QString& list)
{
    QList<int> numbers;
    if (list.isEmpty())
        return numbers;
    // The loop below takes only pieces ended by ";", so a lone number needs its own branch.
    if (!list.contains(QLatin1Char(';')))
        return {reportNumberOf(list)};
    qsizetype start = 0;
    // "12;;3" gives 12 and 0, and the unended 3 is dropped.
    for (qsizetype end = list.indexOf(QLatin1Char(';')); end >= 0; end = list.indexOf(QLatin1Char(';'), start)) {
        numbers << reportNumberOf(list.mid(start, end - start));
        start = end + 1;
    }
    return numbers;
}

QString JoinReportList(const QList<int>& numbers)
{
    QString text;
    for (const int n : numbers)
        text += QString::number(n) + QLatin1Char(';');
    return text;
}

void PreviewInputs::setTableCode(const QString& text)
{
    const double n = std::nearbyint(checked::leadingNumberOf(text));
    tableCode = checked::toIntegerOrRaise<qint16>(n, QStringLiteral("GetPrintTableCode"));
}

int PreviewState::reportAt(int ordinal, const PreviewInputs& inputs) const
{
    if (!inputs.isListMode())
        return inputs.tableCode;
    // Ordinal 1 is index 0; QList::value gives 0 for an ordinal outside the list.
    return reportNumbers.value(ordinal - 1);
}

PreviewState previewStateFor(const PreviewInputs& inputs)
{
    PreviewState state;
    if (inputs.isListMode()) {
        state.reportNumbers = SplitReportList(inputs.tableList);
        state.reportCount = int(state.reportNumbers.size());
    }
    // Sized after reportCount is final.
    state.reportPageCounts = QList<int>(state.reportCount, 0);
    return state;
}

QString printDataPathOf(const QString& workFolder, int reportNumber)
{
    return printTablePath(workFolder, QString::number(reportNumber));
}

}  // namespace reports
