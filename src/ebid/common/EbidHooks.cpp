/*
 * Keeps one set of hooks for the whole process and forwards window requests through it, answering
 * false, 0 or nullptr when the class is not registered or the hook is unset.
 */
#include "ebid/common/EbidHooks.h"

namespace ebid {
namespace {

Hooks& current()
{
    // Built on first use, so no caller can reach the hooks before they exist.
    static Hooks h;
    return h;
}

}  // namespace

void setHooks(Hooks hooks) { current() = std::move(hooks); }
const Hooks& hooks() { return current(); }

bool hasWindow(const QString& className) { return current().hasWindow && current().hasWindow(className); }

int showModal(const QString& className, QWidget* owner, const QVariantMap& properties)
{
    if (!hasWindow(className) || !current().showModal)
        return 0;
    return current().showModal(className, owner, properties);
}

QWidget* showModeless(const QString& className, QWidget* owner, const QVariantMap& properties)
{
    if (!hasWindow(className) || !current().showModeless)
        return nullptr;
    return current().showModeless(className, owner, properties);
}

}  // namespace ebid
