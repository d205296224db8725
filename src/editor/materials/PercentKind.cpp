#include "editor/materials/PercentKind.h"

#include "foundation/modFuction.h"

#include <stdexcept>

namespace materials {

namespace {

PricePart partOf(QChar letter)
{
    switch (letter.unicode()) {
    case u'R': return PricePart::Labour;
    case u'C': return PricePart::Material;
    case u'J': return PricePart::Machine;
    case u'Z': return PricePart::Whole;
    default: return PricePart::None;
    }
}

}  // namespace

PercentKind percentKind(const QString& kind)
{
    if (kind.size() != 2)
        return {};
    const PricePart receives = partOf(kind.at(0));
    const PricePart base = partOf(kind.at(1));
    // Only labour, material and machine receive; "RZ" is not among the codes.
    if (receives == PricePart::None || receives == PricePart::Whole || base == PricePart::None)
        return {};
    if (receives == PricePart::Labour && base == PricePart::Whole)
        return {};
    return {receives, base};
}

double percentAmount(const PercentKind& kind, double rate, double base)
{
    if (!kind.isPercentage())
        return 0;
    const double n = rate / 100;
    if (kind.base == kind.receives || kind.base == PricePart::Whole) {
        if (n + 1 == 0)
            throw std::domain_error("除数为零");
        return modFuction::Round2(n / (n + 1) * base);
    }
    return modFuction::Round2(base * n);
}

}  // namespace materials
