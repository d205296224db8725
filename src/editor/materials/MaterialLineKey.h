#pragma once
#include <QHash>
#include <QString>

#include "foundation/CheckedNumber.h"

#include <cmath>
#include <limits>
#include <optional>

namespace grid {
class GridModel;
}

// The key of a line of the materials grid: material ID, norm-base index, temporary-material link
// and grouping key. The market-price pages and files, the repricing lookups and the analysis
// pages match lines by it.
namespace materials {

struct LineKey {
    long id = 0;
    long base = 0;
    long link = 0;
    long group = 0;
    bool operator==(const LineKey& o) const
    {
        return id == o.id && base == o.base && link == o.link && group == o.group;
    }
};

inline size_t qHash(const LineKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.id, k.base, k.link, k.group);
}

// A number taken as a whole number: rounded to the nearest, halves to the even one. A number no
// whole number can take (a damaged page) gives kNoWholeNumber, which no line's key holds.
inline constexpr long kNoWholeNumber = std::numeric_limits<long>::min();
inline long roundedWhole(double x)
{
    return checked::roundedIntegerOr<long>(x, kNoWholeNumber);
}

// The number when it is a whole number; nullopt otherwise (such a key never matches).
inline std::optional<long> exactWhole(double x)
{
    if (!std::isfinite(x) || x != std::floor(x) || std::fabs(x) > 2e9)
        return std::nullopt;
    return static_cast<long>(x);
}

// The keys of a materials row as the price lookups take them: columns 21 and 24 by value, 25
// and 26 by leading number, each rounded.
LineKey roundedLineKey(const grid::GridModel& materials, int row);

// The first data row of the materials grid for each key (the upper row wins), built once per run.
class LineIndex {
public:
    explicit LineIndex(const grid::GridModel& materials);
    // 0 when no row has the key.
    int row(const LineKey& key) const { return m_rows.value(key, 0); }
    // The first row with this material ID and norm-base index; 0 when none.
    int rowOf(long id, long base) const { return m_byMaterial.value(qMakePair(id, base), 0); }

private:
    QHash<LineKey, int> m_rows;
    QHash<QPair<long, long>, int> m_byMaterial;
};

}  // namespace materials
