// The running sums kept between changes give, after every change, to the last bit, the sums that
// adding every share again in order from +0 gives.
#include "editor/pricing/RunningSums.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Sums = pricing::RunningSums<3>;
using Share = Sums::Share;
constexpr size_t kSegment = Sums::kSegment;

// Every running sum, share by share from +0 (from share `first` on), compared bit for bit with
// what the kept sums give.
void expectAsAddedAgain(const Sums& kept, const std::vector<Share>& shares, const std::string& what,
                        size_t first = 0, size_t last = size_t(-1))
{
    last = std::min(last, shares.size());
    Share sum{};
    for (size_t end = first; end <= last; ++end) {
        const Share given = kept.before(shares, end);
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(std::memcmp(&given.v[i], &sum.v[i], sizeof(double)), 0)
                << what << ": figure " << i << " before share " << end << ": " << given.v[i] << " vs " << sum.v[i];
        if (end < last)
            sum.add(shares[end]);
    }
}

struct Lcg {
    std::uint32_t seed;
    std::uint32_t next()
    {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    }
};

// Amounts of cents, mostly positive; of a size from a few yuan to millions.
double cents(Lcg& rng, bool signs)
{
    const std::uint32_t n = rng.next();
    const double value = double(n % 20000003) / 100.0 / double(1u << (n % 9));
    return signs && n % 5 == 0 ? -value : value;
}

TEST(RunningSums, AfterEveryChangeTheSumsOfAddingEveryShareAgain)
{
    struct Sequence {
        const char* what;
        size_t count;
        std::function<double(Lcg&, int)> share;  // figure i of a new share
    };
    const Sequence sequences[] = {
        {"amounts of cents", 40 * kSegment + 17, [](Lcg& rng, int) { return cents(rng, false); }},
        {"amounts of both signs", 23 * kSegment, [](Lcg& rng, int) { return cents(rng, true); }},
        {"a figure mostly zero, one always zero",
         30 * kSegment + 1,
         [](Lcg& rng, int i) { return i == 2 ? 0.0 : i == 1 && rng.next() % 7 != 0 ? (rng.next() % 2 ? 0.0 : -0.0) : cents(rng, false); }},
        {"quantities times fees", 25 * kSegment + 63,
         [](Lcg& rng, int) { return double(rng.next() % 100000) / 1000.0 * (double(rng.next() % 10000) / 100.0); }},
        {"sums near a power of two",
         20 * kSegment,
         [](Lcg& rng, int i) { return i == 0 ? std::ldexp(1.0, -40) * double(rng.next() % 3) : cents(rng, true) / 1e4; }},
        {"one share", 1, [](Lcg& rng, int) { return cents(rng, true); }},
        {"no share", 0, [](Lcg& rng, int) { return cents(rng, true); }},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.what);
        Lcg rng{uint32_t(s.count) + 7};
        std::vector<Share> shares(s.count);
        for (Share& share : shares)
            for (int i = 0; i < 3; ++i)
                share.v[i] = s.share(rng, i);
        Sums kept;
        kept.rebuild(shares);
        expectAsAddedAgain(kept, shares, "first adding");
        if (shares.empty())
            continue;
        // And the sums of a block of them, as a subtotal row's.
        const size_t first = shares.size() / 3, last = shares.size() - shares.size() / 4;
        Sums block;
        block.rebuild(shares, first, last);
        expectAsAddedAgain(block, shares, "first adding of the block", first, last);
        // Single shares far up, in the middle and at the end, several at once, a share changed
        // back, one changed to zero, and changes left without an update before the next ones.
        const size_t n = shares.size();
        const std::vector<std::vector<size_t>> changes = {
            {n / 2},      {0},          {n - 1},         {n / 3, n / 3 + 1, 2 * n / 3}, {kSegment, kSegment - 1},
            {n / 2},      {n / 5},      {n / 4, n - 1},
        };
        for (size_t step = 0; step < changes.size(); ++step) {
            for (size_t at : changes[step]) {
                const size_t k = at % n;
                for (int i = 0; i < 3; ++i)
                    shares[k].v[i] = step == 5 ? 0.0 : s.share(rng, i);
                kept.changed(k);
                block.changed(k);
            }
            if (step == 6)
                continue;  // the next change comes first
            kept.update(shares);
            expectAsAddedAgain(kept, shares, "change " + std::to_string(step));
            block.update(shares);
            expectAsAddedAgain(block, shares, "change " + std::to_string(step) + " in the block", first, last);
        }
    }
}

// A tie rounds to the even multiple of the spacing: moved by an odd multiple of the spacing, a
// sum that was a tie rounds the other way, and the segment must be added again.
TEST(RunningSums, ATieMovedByAnOddSpacingIsAddedAgain)
{
    const double u = std::ldexp(1.0, 10 - 52);  // the spacing of the doubles in [1024, 2048)
    std::vector<Share> shares(3 * kSegment);
    shares[0].v[0] = 1025;
    // In the second segment: half a spacing on top of 1025, a tie that rounds down to 1025 (an
    // even multiple of the spacing); from 1025 + u it rounds up to 1025 + 2u.
    shares[kSegment + 5].v[0] = u / 2;
    Sums kept;
    kept.rebuild(shares);
    expectAsAddedAgain(kept, shares, "first adding");
    EXPECT_EQ(kept.before(shares, shares.size()).v[0], 1025.0);

    shares[0].v[0] = 1025 + u;
    kept.changed(0);
    kept.update(shares);
    expectAsAddedAgain(kept, shares, "moved by one spacing");
    EXPECT_EQ(kept.before(shares, shares.size()).v[0], 1025 + 2 * u);

    // By two spacings the tie rounds as before, moved.
    shares[0].v[0] = 1025 + 2 * u;
    kept.changed(0);
    kept.update(shares);
    expectAsAddedAgain(kept, shares, "moved by two spacings");
    EXPECT_EQ(kept.before(shares, shares.size()).v[0], 1025 + 2 * u);
}

// Sums that leave their binade, change sign or become infinite on the way are added again.
TEST(RunningSums, SumsLeavingTheirBinadeOrOverflowing)
{
    std::vector<Share> shares(4 * kSegment);
    for (size_t k = 0; k < shares.size(); ++k) {
        shares[k].v[0] = 0.1;                          // the sum crosses 8, 16, ...
        shares[k].v[1] = k == 0 ? 1e308 : 1e306;       // grows into infinity in the second segment
        shares[k].v[2] = k % 2 ? -0.30000000000000004 : 0.3;  // about zero, both signs
    }
    Sums kept;
    kept.rebuild(shares);
    expectAsAddedAgain(kept, shares, "first adding");
    for (double first : {1000.0, -1000.0, 0.1, 7.9})
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(first);
            shares[0].v[i] = i == 1 ? first * 1e305 : first;
            kept.changed(0);
            kept.update(shares);
            expectAsAddedAgain(kept, shares, "a first share changed");
        }
}

}  // namespace
