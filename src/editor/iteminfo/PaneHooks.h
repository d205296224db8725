#pragma once
#include <functional>

class frmEdit_info;

namespace iteminfo {

// The pane's resource tool FindCJ (查找材机) opens the material finder of the lookup floor beside
// it; the window floor installs what it does. Unset: the tool does nothing.
inline std::function<void(frmEdit_info&)>& ResourceFinderHook()
{
    static std::function<void(frmEdit_info&)> hook;
    return hook;
}

}  // namespace iteminfo
