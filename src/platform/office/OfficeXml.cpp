/*
 * Matches package XML by element name with the namespace prefix ignored, and turns cell references
 * into zero-based positions.
 */
#include "platform/office/OfficeXml.h"

#include <QRegularExpression>

#include <cstring>

namespace office::xml {

const char* localName(const pugi::xml_node& node)
{
    const char* name = node.name();
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

bool is(const pugi::xml_node& node, const char* name)
{
    return node.type() == pugi::node_element && std::strcmp(localName(node), name) == 0;
}

pugi::xml_node child(const pugi::xml_node& node, const char* name)
{
    for (pugi::xml_node c : node.children())
        if (is(c, name))
            return c;
    return {};
}

bool cellRef(const QString& ref, int* row, int* col)
{
    static const QRegularExpression re(QStringLiteral("^([A-Z]{1,3})(\\d{1,7})$"));
    const QRegularExpressionMatch m = re.match(ref);
    if (!m.hasMatch())
        return false;
    int c = 0;
    // Letters count in base 26 with digits 1 to 26: "AB" gives 1 * 26 + 2 = 28, which is stored as
    // column 27.
    for (const QChar ch : m.captured(1))
        c = c * 26 + (ch.unicode() - 'A' + 1);
    const int r = m.captured(2).toInt();
    // The pattern alone admits column 18278 ("ZZZ") and row 9999999, hence the limits. On false,
    // row and col are left unwritten.
    if (c > kSheetColumns || r < 1 || r > kSheetRows)
        return false;
    *col = c - 1;
    *row = r - 1;
    return true;
}

}  // namespace office::xml
