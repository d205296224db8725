#pragma once
#include <QString>

#include "platform/system/Registry.h"

// Registry reads of the program, over the registry stand-in's settings file.
namespace modRegistry {

using RootKey = sys::registry::RootKey;

// Reads a string value. A sub-key that begins or ends with "\" or holds "\\" gives false; so does
// a missing key or value, which leaves value unchanged. On success value receives the text up to
// its first NUL character. Raises nothing.
bool GetRegString(RootKey root, const QString& subKey, const QString& valueName, QString& value);

}  // namespace modRegistry
