/*
 * Lists the reports that have print data and records which of them are picked, in the order of
 * picking. offeredReports reads the saved index; ReportChoice works with positions in its source
 * list. m_moved and m_targets change together: a source is flagged while it stands in m_targets,
 * so none is picked twice. finish turns the choice into a result of plain strings.
 */
#include "reports/ReportChoice.h"

#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "reports/PrintData.h"

#include <QFileInfo>

#include <algorithm>

namespace reports {

namespace {

QString plainNumber(const QString& text)
{
    return modFuction::FormatNumber(checked::leadingNumberOf(text), QString());
}

}  // namespace

QList<ChoiceEntry> offeredReports(const QString& workFolder)
{
    grid::GridModel index;
    const grid::FileResult loaded = grid::GridFile::load(indexPath(workFolder), index);
    if (!loaded)
        throw AppError(53, QStringLiteral("frmPrint_DB"), loaded.error);
    QList<ChoiceEntry> offered;
    // Row 0 is passed over. The index can also hold reports that were not built, and the file test
    // leaves those out.
    for (int r = 1; r < index.rows(); ++r) {
        const QString number = index.text(r, 0);
        if (QFileInfo(printTablePath(workFolder, plainNumber(number))).isFile())
            offered << ChoiceEntry{number, index.text(r, 2)};
    }
    return offered;
}

// The size comes from m_sources because the parameter has been moved from by then; m_sources must
// therefore be declared before m_moved.
ReportChoice::ReportChoice(QList<ChoiceEntry> sources)
    : m_sources(std::move(sources)), m_moved(size_t(m_sources.size()), false)
{
}

void ReportChoice::moveOne(int source)
{
    if (source < 0 || source >= sourceCount() || m_moved[size_t(source)])
        return;
    m_moved[size_t(source)] = true;
    m_targets << source;
}

void ReportChoice::moveSelection(int cursor, int selectionEnd)
{
    if (cursor < 0 || cursor >= sourceCount())
        return;
    // The selection may run either way: with 10 sources, cursor 7 and end 4 move 4 to 7, in list
    // order; an end of 20 stops at 9.
    const int top = std::max(0, std::min(cursor, selectionEnd));
    const int bottom = std::min(sourceCount() - 1, std::max(cursor, selectionEnd));
    for (int s = top; s <= bottom; ++s)
        moveOne(s);
}

void ReportChoice::moveAll()
{
    for (int s = 0; s < sourceCount(); ++s)
        moveOne(s);
}

void ReportChoice::moveBack(int target)
{
    if (target < 0 || target >= targetCount())
        return;
    m_moved[size_t(m_targets[target])] = false;
    m_targets.removeAt(target);
}

void ReportChoice::moveAllBack()
{
    for (const int s : m_targets)
        m_moved[size_t(s)] = false;
    m_targets.clear();
}

QString ReportChoice::codeArray() const
{
    QString text;
    for (const int s : m_targets)
        text += plainNumber(m_sources[s].number) + QLatin1Char(';');
    return text;
}

std::optional<ReportChoice::Result> ReportChoice::finish(Finish how, bool continuous) const
{
    // Cancel comes first, as it needs no choice; the other ways give no result while nothing is
    // picked.
    if (how == Finish::Cancel)
        return Result{QStringLiteral("Cancel"), QString(), QStringLiteral("D")};
    if (m_targets.isEmpty())
        return std::nullopt;
    Result r;
    r.codeArray = codeArray();
    // Continuous counts for the preview alone; the other outputs get "D" either way.
    r.printKind = how == Finish::Preview && continuous ? QStringLiteral("L") : QStringLiteral("D");
    r.state = how == Finish::Preview ? QStringLiteral("Pre") : how == Finish::Excel ? QStringLiteral("Excel") : QStringLiteral("Wps");
    return r;
}

}  // namespace reports
