/*
 * Turns the current row of a norm query into a NormRecord, reading the fields by name through
 * small readers that differ in what a Null becomes: 0 for a price, no value for an optional
 * number, an empty string for a text.
 */
#include "editor/entry/NormRecord.h"

#include "platform/db/Recordset.h"

namespace editor {
namespace {

double price(const db::Recordset& rs, const char* field)
{
    const QString name = QString::fromLatin1(field);
    return rs.isNull(name) ? 0.0 : rs.number(name);
}

// Keeps a Null apart from a stored 0, which price() does not. FillOneDE relies on it: it takes a
// norm without HSCode as the book norm.
std::optional<double> optionalNumber(const db::Recordset& rs, const char* field)
{
    const QString name = QString::fromLatin1(field);
    if (rs.isNull(name))
        return std::nullopt;
    return rs.number(name);
}

QString text(const db::Recordset& rs, const char* field)
{
    const QString name = QString::fromLatin1(field);
    return rs.isNull(name) ? QString() : rs.text(name);
}

}  // namespace

NormRecord readNormRecord(const db::Recordset& rs)
{
    NormRecord n;
    n.ID = rs.integer(QStringLiteral("ID"));
    n.DECode = text(rs, "DECode");
    n.Name = text(rs, "Name");
    n.Unit = text(rs, "Unit");
    n.HSCode = optionalNumber(rs, "HSCode");
    n.JS = optionalNumber(rs, "JS");
    n.CorePrice = price(rs, "CorePrice");
    n.ManPrice = price(rs, "ManPrice");
    n.MatePrice = price(rs, "MatePrice");
    n.MachPrice = price(rs, "MachPrice");
    n.CorePriceZ = price(rs, "CorePriceZ");
    n.ManPriceZ = price(rs, "ManPriceZ");
    n.MatePriceZ = price(rs, "MatePriceZ");
    n.MachPriceZ = price(rs, "MachPriceZ");
    return n;
}

}  // namespace editor
