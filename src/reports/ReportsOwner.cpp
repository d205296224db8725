/*
 * Holds the one hook set the program shares, and the fallback answers for an owner with no cover
 * values, grids or index of its own.
 */
#include "reports/ReportsOwner.h"

#include "platform/grid/GridModel.h"
#include "reports/CoverFill.h"

namespace reports {

OutputHooks& outputHooks()
{
    static OutputHooks hooks;
    return hooks;
}

CoverSource ReportsOwner::coverSource() const
{
    return {};
}

const grid::GridModel& ReportsOwner::titleGrid() const
{
    // Static, so the returned reference outlives the call.
    static const grid::GridModel none;
    return none;
}

const grid::GridModel& ReportsOwner::bodyGrid() const
{
    return titleGrid();
}

const grid::GridModel& ReportsOwner::reportIndex() const
{
    return titleGrid();
}

void ReportsOwner::showWait(bool) {}

}  // namespace reports
