#include "reports/ReportsOwner.h"

namespace reports {

OutputHooks& outputHooks()
{
    static OutputHooks hooks;
    return hooks;
}

}  // namespace reports
