/*
 * Holds the program's one set of project manager hooks; setting it again replaces all of them
 * together.
 */
#include "app/ProjectManagerSeam.h"

namespace app {
namespace {
ProjectManagerHooks g_hooks;
}

void setProjectManager(ProjectManagerHooks hooks)
{
    g_hooks = std::move(hooks);
}

const ProjectManagerHooks& projectManager()
{
    return g_hooks;
}

bool hasProjectManager()
{
    return static_cast<bool>(g_hooks.Show);
}

}  // namespace app
