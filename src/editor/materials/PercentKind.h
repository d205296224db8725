#pragma once
#include <QString>

// The percentage resources of a norm: a line whose kind is one of these two-letter codes adds a
// percentage of one part of the norm's price to another part. The first letter names the part
// that receives the amount, the second the part it is a percentage of (R labour, C material,
// J machine, Z the whole unit price).
//
// Which codes are percentage codes is the pricing engine's rule (modManagerDE::PercentKindCode).
namespace materials {

enum class PricePart { None, Labour, Material, Machine, Whole };

struct PercentKind {
    PricePart receives = PricePart::None;
    PricePart base = PricePart::None;
    bool isPercentage() const { return receives != PricePart::None; }
};

// The meaning of a kind code: one of the eleven codes CC, CJ, CR, CZ, RR, RC, RJ, JC, JR, JJ and
// JZ, compared exactly (upper case); any other kind, the empty one included, is no percentage
// code.
PercentKind percentKind(const QString& kind);

// The amount of money a percentage line of a sheet row stands for. `rate` is the line's
// percentage; `base` the row's amount of the part named second (quantity x multiple x that
// unit price). When the receiving part is the base part itself, or the base is the whole unit
// price, the row's price already holds the percentage amount, so the amount is
// n / (n + 1) x base; otherwise it is base x n (n = rate / 100). Rounded to the cent.
double percentAmount(const PercentKind& kind, double rate, double base);

}  // namespace materials
