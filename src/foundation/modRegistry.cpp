/*
 * Passes a registry string read through and turns a std::exception from it into false.
 */
#include "foundation/modRegistry.h"

namespace modRegistry {

bool GetRegString(RootKey root, const QString& subKey, const QString& valueName, QString& value)
{
    try {
        return sys::registry::readString(root, subKey, valueName, value);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace modRegistry
