#pragma once
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <vector>

// Running sums over a sequence of shares, each of N figures, every sum added share by share in
// order from +0, kept from one change of some shares to the next: the sums after a change are
// brought up to date without adding every later share again, yet they are to the last bit the
// sums that adding every share again gives.
//
// The shares lie in segments of kSegment. Adding a segment's shares to a starting sum moved by D
// reaches its sums moved by D, bit for bit, when every sum on the way, before and after the move,
// lies well inside one binade of one sign (where the doubles are the multiples of one spacing u
// and rounding to nearest does not depend on where the grid starts), D being a multiple of u (the
// difference of two doubles of that binade is), unless a sum on the way was a tie and D/u is odd:
// a tie goes to the even multiple. So a segment whose shares did not change is moved, not added
// again, when it allows; a figure all of whose shares are zeros keeps its starting sum (a running
// sum from +0 is never -0). Any other segment is added again.
namespace pricing {

template <int N>
struct Shares {
    double v[N] = {};
    void add(const Shares& o)
    {
        for (int i = 0; i < N; ++i)
            v[i] += o.v[i];
    }
    bool sameBits(const Shares& o) const { return std::memcmp(v, o.v, sizeof v) == 0; }
};

template <int N>
class RunningSums {
public:
    using Share = Shares<N>;
    static constexpr size_t kSegment = 64;

    // Adds up every share.
    void rebuild(const std::vector<Share>& shares) { rebuild(shares, 0, shares.size()); }
    // Adds up the shares from `first` to before `last` (the sums of a block of them).
    void rebuild(const std::vector<Share>& shares, size_t first, size_t last)
    {
        m_first = first;
        m_count = last - first;
        m_total = shares.size();
        m_segments.assign((m_count + kSegment - 1) / kSegment, Segment{});
        Share carry{};
        for (size_t j = 0; j < m_segments.size(); ++j) {
            addUp(m_segments[j], carry, shares);
            carry = m_segments[j].exit;
        }
        m_firstDirty = kNone;
        m_lastDirty = 0;
    }

    // Share `index` has changed (and holds its new figures). The count of shares stays.
    void changed(size_t index)
    {
        if (index < m_first)
            return;
        const size_t j = (index - m_first) / kSegment;
        if (j >= m_segments.size())
            return;
        m_segments[j].dirty = true;
        m_firstDirty = std::min(m_firstDirty, j);
        m_lastDirty = std::max(m_lastDirty, j);
    }

    // Brings the sums up to date with the shares after changed().
    void update(const std::vector<Share>& shares)
    {
        if (shares.size() != m_total) {
            rebuild(shares, m_first, m_first + m_count);
            return;
        }
        if (m_firstDirty == kNone)
            return;
        // The first changed segment starts where it did: nothing before it changed.
        Share carry = m_segments[m_firstDirty].entry;
        for (size_t j = m_firstDirty; j < m_segments.size(); ++j) {
            Segment& s = m_segments[j];
            if (s.dirty) {
                addUp(s, carry, shares);
            } else if (!carry.sameBits(s.entry)) {
                // Each figure moved where it can, else added again.
                for (int i = 0; i < N; ++i)
                    if (std::memcmp(&carry.v[i], &s.entry.v[i], sizeof(double)) != 0 && !move(s, i, carry.v[i]))
                        addUp(s, i, carry.v[i], shares);
            } else if (j > m_lastDirty) {
                break;  // from here on nothing changed
            }
            carry = s.exit;
        }
        m_firstDirty = kNone;
        m_lastDirty = 0;
    }

    // The running sums of the shares (from the first) before `end`, after update().
    Share before(const std::vector<Share>& shares, size_t end) const
    {
        if (end <= m_first || m_segments.empty())
            return Share{};
        const size_t at = std::min(end - m_first, m_count);
        const size_t j = at / kSegment;
        if (at % kSegment == 0 || j >= m_segments.size())
            return m_segments[std::min(j, m_segments.size()) - 1].exit;
        Share sum = m_segments[j].entry;
        for (size_t i = m_first + j * kSegment; i < m_first + at; ++i)
            sum.add(shares[i]);
        return sum;
    }

private:
    static constexpr size_t kNone = size_t(-1);

    // How the sums of one figure went through a segment.
    struct Course {
        bool zeros = true;    // every share's figure was +0 or -0: the sum stays as it starts
        bool movable = false; // every sum lay well inside one binade: the bounds below hold
        bool tie = false;     // some sum was a tie
        double sign = 1;      // of every sum
        double low = 0, high = 0;  // the magnitudes a sum may have: base + u and 2 base - 2 u
        double below = 0, above = 0;  // how far the sums' magnitudes may move down and up
        double unit = 0;              // u
    };
    struct Segment {
        Share entry, exit;
        Course course[N];
        bool dirty = false;
    };

    // Adds the segment's shares to `entry`, keeping what a move needs to know.
    void addUp(Segment& s, const Share& entry, const std::vector<Share>& shares)
    {
        s.dirty = false;
        for (int i = 0; i < N; ++i)
            addUp(s, i, entry.v[i], shares);
    }

    // The same for figure i.
    void addUp(Segment& s, int i, double entry, const std::vector<Share>& shares)
    {
        const size_t from = m_first + size_t(&s - m_segments.data()) * kSegment;
        const size_t to = std::min(from + kSegment, m_first + m_count);
        const Share* p = shares.data();
        s.entry.v[i] = entry;
        if (&s == m_segments.data()) {
            // The first segment always starts at +0: it is never moved, only added.
            double sum = entry;
            for (size_t k = from; k < to; ++k)
                sum += p[k].v[i];
            s.exit.v[i] = sum;
            s.course[i] = Course{};
            s.course[i].zeros = false;
            return;
        }
        double sum = entry, lo = entry, hi = entry, err = 0;
        bool zeros = true;
        for (size_t k = from; k < to; ++k) {
            // The sum and, exactly, what its rounding left out.
            const double b = p[k].v[i];
            const double t = sum + b;
            const double bv = t - sum;
            const double e = (sum - (t - bv)) + (b - bv);
            err = std::max(err, std::fabs(e));
            zeros = zeros && b == 0;
            lo = std::min(lo, t);
            hi = std::max(hi, t);
            sum = t;
        }
        s.exit.v[i] = sum;
        s.course[i] = course(zeros, lo, hi, err);
    }

    static Course course(bool zeros, double lo, double hi, double err)
    {
        Course c;
        c.zeros = zeros;
        if (zeros)
            return c;
        double a, b;
        if (lo > 0) {
            a = lo, b = hi;
        } else if (hi < 0) {
            c.sign = -1;
            a = -hi, b = -lo;
        } else {
            return c;  // zero, both signs, or not a number
        }
        // The binade by the exponent bits: the same for both ends, neither infinite nor so small
        // that the spacing is below the normal numbers.
        constexpr std::uint64_t kExponent = 0x7FF;
        const std::uint64_t e = (std::bit_cast<std::uint64_t>(a) >> 52) & kExponent;
        if (e != ((std::bit_cast<std::uint64_t>(b) >> 52) & kExponent) || e == kExponent || e <= 53)
            return c;
        const double base = std::bit_cast<double>(e << 52), u = std::bit_cast<double>((e - 52) << 52);
        c.low = base + u;
        c.high = 2 * base - 2 * u;
        if (a < c.low || b > c.high)
            return c;
        c.below = a - c.low;  // exact: both lie in the binade
        c.above = c.high - b;
        c.unit = u;
        // Inside the binade a rounding leaves out at most u/2, exactly u/2 at a tie.
        c.tie = err == u / 2;
        c.movable = true;
        return c;
    }

    // Moves the sums of figure i to start at `entry`, when that reaches what adding the
    // segment's shares again would.
    static bool move(Segment& s, int i, double entry)
    {
        Course& c = s.course[i];
        if (c.zeros) {
            s.entry.v[i] = s.exit.v[i] = entry;
            return true;
        }
        if (!c.movable)
            return false;
        // The new start inside the binade: the move is exact.
        const double m = c.sign * entry;
        if (!(m >= c.low && m <= c.high))
            return false;
        const double d = m - c.sign * s.entry.v[i];
        if (!(d >= -c.below && d <= c.above))
            return false;
        if (c.tie && (static_cast<std::int64_t>(d / c.unit) & 1) != 0)
            return false;
        s.entry.v[i] = entry;
        s.exit.v[i] += c.sign * d;
        c.below += d;
        c.above -= d;
        return true;
    }

    std::vector<Segment> m_segments;
    size_t m_first = 0;  // the shares summed: m_count of them from m_first, of m_total
    size_t m_count = 0;
    size_t m_total = 0;
    size_t m_firstDirty = kNone;
    size_t m_lastDirty = 0;
};

}  // namespace pricing
