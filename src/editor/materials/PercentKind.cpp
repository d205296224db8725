#include "editor/materials/PercentKind.h"

#include "editor/pricing/modManagerDE.h"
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
    // Which codes are percentages is the pricing engine's rule, so that the analysis and the
    // roll-up never disagree on a line.
    if (!modManagerDE::PercentKindCode(kind))
        return {};
    return {partOf(kind.at(0)), partOf(kind.at(1))};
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
