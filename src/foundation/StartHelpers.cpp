/*
 * Cuts a text at its first NUL: "ab\0cd" gives "ab".
 */
#include "foundation/StartHelpers.h"

namespace modStart {

QString TrimAtNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

}  // namespace modStart
