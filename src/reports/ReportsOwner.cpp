#include "reports/ReportsOwner.h"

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

}  // namespace reports
