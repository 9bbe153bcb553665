/*
 * Grows a pattern from a sample and improves it one move at a time. PatternAround finds what a
 * seed shares with its nearest kin. Climb then gathers the samples near a pattern once and lets
 * Moves weigh single changes against them, taking the best until none helps. A pattern that starts
 * in PatternAround keeps three rules on the way: its value has no bits outside its mask, it has at
 * least kFewestTouchTests touch tests, and its height has no upper limit.
 */
#include "Search.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

namespace rules {
namespace {

// PatternAround tolerates more dissent until it has this many touch tests, and TryDropping refuses
// to go lower.
constexpr int kFewestTouchTests = 21;
constexpr double kHighestMinHeightPt = 5.5;

// Of two patterns that are worth about the same, the stricter will make fewer mistakes on shapes that the samples lack.
// These are the shares of its worth that a pattern may give up for one more test and for one bin less; a higher minimum
// height, though, must earn its place, because scans often state a wrong resolution.
constexpr double kTestBonus = 0.005;
// The negative cost rewards a wide height interval: raising the minimum by one bin must add about
// 0.6% to the worth just to break even.
constexpr std::array<double, kMeasureCount> kBinCost{0.0015, 0.0006, 0.0005, -0.006};

// A neighbourhood holds the samples that fail at most so many tests, and miss no interval by more than so many bins.
constexpr int kReachInTests = 3;
constexpr std::array<int, kMeasureCount> kReachInBins{8, 20, 20, kBinCount};

// Shapes without holes have no balance of holes to compare, so those two tests are left out for
// them.
uint64_t TestsFor(int holes) {
    const uint64_t holeFeatures = uint64_t{1} << kFeatureShifts[2] | uint64_t{1} << kFeatureShifts[3];
    return (glyphs::kAllTouches | kFeatureBits) & ~(holes == 0 ? holeFeatures : 0);
}

int TouchTestsOf(const Pattern& pattern) { return std::popcount(pattern.mask & glyphs::kAllTouches); }

// Clearing the lowest set bit after each visit gives one call per set bit, in ascending order:
// 0b1010 visits 1, then 3.
template <class Visitor>
void ForEachBit(uint64_t bits, Visitor visit) {
    for (; bits != 0; bits &= bits - 1) visit(std::countr_zero(bits));
}

// With one more test, a worth of about 995 scores as much as 1000 did without it, since exp(0.005)
// is about 1.005. A loss stays unscaled, because the larger factor of a strict pattern would make
// it look worse.
double Score(const Pattern& pattern, double worth) {
    double strictness = kTestBonus * std::popcount(TestsOfBits(pattern.mask));
    for (int m = 0; m < kMeasureCount; ++m) strictness -= kBinCost[m] * (pattern.high[m] - pattern.low[m]);
    return worth > 0 ? worth * std::exp(strictness) : worth;
}

struct Neighbor {
    Point point;
    float worth;
};

struct Neighborhood {
    Pattern bounds;
    std::vector<Neighbor> neighbors;
};

Neighborhood NeighborhoodOf(const Pattern& pattern, int holes, const Role& role, const Ledger& ledger) {
    Neighborhood near{pattern};
    for (int m = 0; m < kMeasureCount; ++m) {
        near.bounds.low[m] = static_cast<uint8_t>(std::max(pattern.low[m] - kReachInBins[m], 0));
        near.bounds.high[m] = static_cast<uint8_t>(std::min(pattern.high[m] + kReachInBins[m], kBinCount - 1));
    }
    // Heights reach down to the lowest glyph whatever the pattern's own minimum is, so
    // TryMinHeight can lower it all the way in one move.
    near.bounds.low[kHeight] = BinOf(kHeight, kLowestGlyphPt);

    const std::span<const Point> points = ledger.Points(holes);
    const auto aspectOf = [](const Point& point) { return point.bins[kAspect]; };
    // The points of a group must be sorted by aspect bin: two binary searches cut out the stretch
    // that can lie within the bounds.
    const auto end = std::ranges::upper_bound(points, near.bounds.high[kAspect], {}, aspectOf);
    for (auto at = std::ranges::lower_bound(points, near.bounds.low[kAspect], {}, aspectOf); at < end; ++at) {
        uint64_t failed = pattern.FailedTests(*at);
        // Each step clears one failed test, so something is left only if more than three fail.
        // Zero stays zero.
        for (int i = 0; i < kReachInTests; ++i) failed &= failed - 1;
        if (failed != 0 || near.bounds.FailedMeasures(*at) != 0) continue;
        const float worth = ledger.Worth(holes, static_cast<uint32_t>(at - points.begin()), role);
        // A sample without worth for this role would not change any of the sums in Moves.
        if (worth != 0) near.neighbors.push_back({*at, worth});
    }
    return near;
}

// One pass over a neighbourhood gives the worth of every pattern that is one move away.
class Moves {
public:
    Moves(const Pattern& pattern, const Neighborhood& near, int holes) : m_from(pattern), m_best(pattern) {
        for (const Neighbor& neighbor : near.neighbors) Tally(neighbor);
        m_bestScore = Score(pattern, m_worth);
        // A move must gain more than a millionth. Rounding differs between sums, and Climb could
        // otherwise circle among patterns of equal worth.
        m_bestScore += 1e-6 * std::abs(m_bestScore);

        ForEachBit(TestsFor(holes), [this](int test) { IsTested(test) ? TryDropping(test) : TryAdding(test); });
        TryInterval(kAspect, near.bounds);
        TryInterval(kDensity, near.bounds);
        if (holes > 0) TryInterval(kHolePercent, near.bounds);
        TryMinHeight(near.bounds);
    }

    const Pattern& Best() const { return m_best; }

private:
    using Histogram = std::array<double, kBinCount>;

    bool IsTested(int test) const { return m_from.mask >> test & 1; }

    // One move can lift only one obstacle, so a sample counts if it fails at most one test or one
    // measure, but not both. Failing one test, it would come in if that test were dropped; failing
    // one measure, if that interval moved. A matching sample may be shut out by a new test or a
    // narrower interval.
    void Tally(const Neighbor& neighbor) {
        const Point& point = neighbor.point;
        const uint64_t tests = m_from.FailedTests(point);
        if ((tests & (tests - 1)) != 0) return;
        const unsigned measures = m_from.FailedMeasures(point);
        if (tests != 0) {
            if (measures == 0) m_byFailedTest[std::countr_zero(tests)] += neighbor.worth;
            return;
        }
        for (int m = 0; m < kMeasureCount; ++m) {
            // Masking out measure m leaves the other failures. A matching sample thus enters every
            // histogram, and one that fails only m enters just that of m.
            if ((measures & ~(1u << m)) == 0) m_byBin[m][point.bins[m]] += neighbor.worth;
        }
        if (measures != 0) return;
        m_worth += neighbor.worth;
        // Split by key byte, the matching samples serve every test that might be added without
        // another pass over them. This needs the bits of a test to lie within one byte.
        for (int byte = 0; byte < 8; ++byte) m_byKeyByte[byte][point.key >> 8 * byte & 0xff] += neighbor.worth;
    }

    void Consider(const Pattern& pattern, double worth) {
        const double score = Score(pattern, worth);
        // Matching nothing at all is no way out of a loss.
        if (score <= m_bestScore || std::abs(worth) < 1e-9) return;
        m_best = pattern;
        m_bestScore = score;
    }

    // The samples that matched still do, and those that failed this test alone join them.
    void TryDropping(int test) {
        Pattern pattern = m_from;
        pattern.mask &= ~BitsOfTests(uint64_t{1} << test);
        // TryAdding ORs new bits into the value and counts on finding zeros there.
        pattern.value &= pattern.mask;
        if (TouchTestsOf(pattern) >= kFewestTouchTests) Consider(pattern, m_worth + m_byFailedTest[test]);
    }

    // Splits the matching samples by their value for this test and offers each value as a pattern
    // of its own.
    void TryAdding(int test) {
        const uint64_t bits = BitsOfTests(uint64_t{1} << test);
        std::array<double, 4> byValue{};
        // For a test two bits wide at 13, the byte is 13 / 8 = 1 and the shift 13 % 8 = 5, so a
        // key byte of 0x60 adds to value 3.
        for (int byte = 0; byte < 256; ++byte) byValue[byte >> test % 8 & bits >> test] += m_byKeyByte[test / 8][byte];
        for (uint64_t value = 0; value < byValue.size(); ++value) {
            if (byValue[value] == 0) continue;
            Consider({m_from.mask | bits, m_from.value | value << test, m_from.low, m_from.high}, byValue[value]);
        }
    }

    // The stretch of bins with the largest sum, after each has paid its cost.
    void TryInterval(Measure measure, const Pattern& bounds) {
        // Turns the share that Score takes per bin into worth: at a cost of 0.0015, a pattern
        // worth 1000 pays 1.5 for each bin.
        const double binCost = kBinCost[measure] * std::abs(m_worth);
        Pattern pattern = m_from;
        double bestNet = 0;
        double bestWorth = 0;
        double worth = 0;
        for (int low = bounds.low[measure], high = low; high <= bounds.high[measure]; ++high) {
            worth += m_byBin[measure][high];
            const double net = worth - binCost * (high - low + 1);
            if (net > bestNet) {
                bestNet = net;
                bestWorth = worth;
                pattern.low[measure] = static_cast<uint8_t>(low);
                pattern.high[measure] = static_cast<uint8_t>(high);
            } else if (net <= 0) {
                // A stretch that no longer pays for itself would only burden what follows. With a
                // bin cost of 1, worths of 5, -8 and 6 give nets of 4, -5 and, after the restart,
                // 5: the third bin wins alone.
                low = high + 1;
                worth = 0;
            }
        }
        // If no stretch pays, the worth is still 0 and Consider turns it down.
        Consider(pattern, bestWorth);
    }

    // Going down from the top bin, the running sum is what the pattern would be worth with its
    // minimum there. Bins above the highest allowed minimum are summed but not offered.
    void TryMinHeight(const Pattern& bounds) {
        const int highest = BinOf(kHeight, kHighestMinHeightPt);
        Pattern pattern = m_from;
        double worth = 0;
        for (int low = kBinCount - 1; low >= bounds.low[kHeight]; --low) {
            worth += m_byBin[kHeight][low];
            pattern.low[kHeight] = static_cast<uint8_t>(low);
            if (low <= highest) Consider(pattern, worth);
        }
    }

    Pattern m_from;
    Pattern m_best;
    double m_bestScore = 0;
    double m_worth = 0;
    std::array<double, 64> m_byFailedTest{};         // of the samples that fail this test alone
    std::array<Histogram, kMeasureCount> m_byBin{};  // of those that fail at most this measure
    std::array<Histogram, 8> m_byKeyByte{};          // of those that match
};

std::vector<Point> NearestKin(std::span<const Point> points, uint32_t seed, std::span<const uint32_t> kin,
                              size_t count) {
    const Point& center = points[seed];
    std::vector<std::pair<int, uint32_t>> byDistance;
    for (const uint32_t index : kin) {
        const Point& point = points[index];
        const auto apart = [&](Measure m) { return std::abs(point.bins[m] - center.bins[m]); };
        // Two differing tests, 4 bins of aspect and 5 of density make 32 + 12 + 5 = 49. Equal
        // distances are ordered by index, which keeps the choice repeatable.
        byDistance.emplace_back(
            16 * std::popcount(TestsOfBits(point.key ^ center.key)) + 3 * apart(kAspect) + apart(kDensity), index);
    }
    count = std::min(count, byDistance.size());
    std::ranges::partial_sort(byDistance, byDistance.begin() + static_cast<ptrdiff_t>(count));

    // The seed stands first even if it has no kin, so the list is never empty and the intervals
    // taken from it include the seed.
    std::vector<Point> nearest{center};
    for (size_t i = 0; i < count; ++i) nearest.push_back(points[byDistance[i].second]);
    return nearest;
}

}  // namespace

Pattern PatternAround(std::span<const Point> points, uint32_t seed, std::span<const uint32_t> kin, int holes,
                      Random& random) {
    const std::vector<Point> nearest = NearestKin(points, seed, kin, static_cast<size_t>(random.Scale(4, 80)));
    const uint64_t key = points[seed].key;

    std::array<int, 64> dissent{};
    for (const Point& point : nearest) ForEachBit(TestsOfBits(point.key ^ key), [&](int test) { ++dissent[test]; });
    Pattern pattern;
    // Among 60 samples, 5 may dissent on a test. If that leaves too few touch tests, the allowance
    // grows by one at a time.
    for (int allowed = static_cast<int>(nearest.size() / 12); TouchTestsOf(pattern) < kFewestTouchTests; ++allowed) {
        ForEachBit(TestsFor(holes), [&](int test) {
            if (dissent[test] <= allowed) pattern.mask |= BitsOfTests(uint64_t{1} << test);
        });
    }
    // The values are the seed's own, not those of the majority, so the seed itself passes every
    // test.
    pattern.value = key & pattern.mask;

    for (const Measure m : {kAspect, kDensity, kHolePercent}) {
        const auto [least, most] = std::ranges::minmax(nearest, {}, [m](const Point& point) { return point.bins[m]; });
        pattern.low[m] = least.bins[m];
        pattern.high[m] = most.bins[m];
    }
    pattern.low[kHeight] = BinOf(kHeight, kLowestGlyphPt);
    pattern.high[kHeight] = kBinCount - 1;
    return pattern;
}

Pattern Climb(Pattern pattern, int holes, const Role& role, const Ledger& ledger) {
    constexpr int kMostNeighborhoods = 12;
    for (int round = 0; round < kMostNeighborhoods; ++round) {
        const Pattern start = pattern;
        const Neighborhood near = NeighborhoodOf(start, holes, role, ledger);
        // Beyond this, a move could admit samples that the neighbourhood lacks.
        const auto isInReach = [&] {
            const uint64_t givenUp = start.mask & (~pattern.mask | (pattern.value ^ start.value));
            // With two tests given up, one more move may admit samples that fail three tests of
            // the start, which is as far as the neighbourhood reaches.
            return std::popcount(TestsOfBits(givenUp)) < kReachInTests;
        };
        while (isInReach()) {
            const Pattern next = Moves(pattern, near, holes).Best();
            if (next == pattern) break;
            pattern = next;
        }
        // Not even a neighbourhood gathered afresh around this very pattern offers a gain, so more
        // rounds would change nothing.
        if (pattern == start) break;
    }
    return pattern;
}

}  // namespace rules
