/*
 * Checks JoinLines against a plain model that searches all pairs for the best join, then against
 * small hand-worked cases, and checks BridgeLineGaps at its limits. The model and JoinLines each
 * get a copy of the same random rows and must agree on the ends, on the runs and on whether the
 * tolerance was widened. Both change the list they are given, so tests that need the input again
 * work on copies.
 */
#include <gtest/gtest.h>

#include <random>

#include "lines/LineJoining.h"
#include "lines/TestLines.h"

namespace {

using namespace lines;
using namespace support;

constexpr JoinLimits kLimits{.gapPt = 6, .shortPt = 60};

// The joins of horizontal lines done the slow way, looking at every pair for every join.
class ExhaustiveJoin {
public:
    explicit ExhaustiveJoin(std::vector<OrthoLine>& lines) : m_lines(lines) {
        SortByLevel(m_lines, Axis::Horizontal);
        // The window follows the steepest line: level rows give 2 * 4 = 8 points, and one that
        // climbs 0.96 gives 9.92. The inner loop of RunPass stops at this distance, which relies
        // on the list being sorted by y1.
        for (const OrthoLine& line : m_lines) m_window = std::max(m_window, 2 * (4 + std::abs(line.y1 - line.y2)));
        const size_t before = m_lines.size();
        RunPass(&ExhaustiveJoin::TakeDoubled);
        // The tolerance widens when the first pass removed few lines from a long list. With 60
        // left, 5 removed gives 50 < 60 and widens it to 3; 6 removed gives 60 and leaves it at 2.
        if (m_lines.size() > 50 && (before - m_lines.size()) * 10 < m_lines.size()) m_tolerance = 3;
        RunPass(&ExhaustiveJoin::TakeBroken);
        SortByLevel(m_lines, Axis::Horizontal);
    }

    bool Widened() const { return m_tolerance > 2; }

private:
    using Line = const OrthoLine&;

    // Makes one join per round, the best that the given test finds. With more than 100 lines the
    // next round starts at the line that just grew, so a fruitless round proves nothing unless it
    // began at 0; otherwise the search starts over from the top. A deviation of 1000 or more means
    // that no pair was taken.
    void RunPass(bool (ExhaustiveJoin::*take)(Line, Line)) {
        for (size_t start = 0;;) {
            m_deviation = 1e6;
            m_overlap = 0;
            std::pair<size_t, size_t> best;
            for (size_t a = start; a < m_lines.size(); ++a)
                for (size_t b = a + 1; b < m_lines.size() && m_lines[b].y1 - m_lines[a].y1 <= m_window; ++b)
                    if ((this->*take)(m_lines[a], m_lines[b])) best = {a, b};
            if (m_deviation >= 1000) {
                if (std::exchange(start, 0) == 0) return;
                continue;
            }
            if (m_lines.size() > 100) start = best.first;
            Merge(m_lines[best.first], m_lines[best.second]);
            // The second index is the larger one, so erasing it leaves the merged line and the
            // next start in place.
            m_lines.erase(m_lines.begin() + best.second);
        }
    }

    static void Merge(OrthoLine& a, Line b) {
        const double lengthA = a.x2 - a.x1;
        const double lengthB = b.x2 - b.x1;
        const double sum = lengthA + lengthB;
        // The level is the mean of both midlines weighted by length. For 30 points at 10 and 10
        // points at 11 it is (22 * 10 / 40 + 20 * 30 / 40) / 2 = 10.25. The lengths must be taken
        // before the ends are moved.
        a.y1 = a.y2 = ((b.y1 + b.y2) * lengthB / sum + (a.y1 + a.y2) * lengthA / sum) / 2;
        a.x1 = std::min(a.x1, b.x1);
        a.x2 = std::max(a.x2, b.x2);
        AppendRuns(a.runs, b);
    }

    static bool AreTwins(Line a, Line b) { return a.y1 == a.y2 && b.y1 == b.y2 && a.x1 == b.x1 && a.x2 == b.x2; }

    bool TakeDoubled(Line a, Line b) {
        const double deviation = std::abs(a.y1 - b.y1);
        if (!AreTwins(a, b) || deviation > 1 || deviation >= m_deviation) return false;
        m_deviation = deviation;
        return true;
    }

    bool TakeBroken(Line a, Line b) { return TakeLedBy(a, b) || TakeLedBy(b, a); }

    // Here a leads and b either overlaps or touches it and runs on, or follows after a gap. The 6
    // must match the gapPt that the comparison test passes to JoinLines: after a line ending at
    // 30, one starting at 35 can follow, one starting at 36 can't.
    bool TakeLedBy(Line a, Line b) {
        const double endToEnd = std::max(std::abs(a.y2 - b.y1), std::abs(b.y2 - a.y1));
        const double gap = b.x1 - a.x2;
        const bool runsOn = b.x1 >= a.x1 && a.x2 >= b.x1 && b.x2 >= a.x2;
        const bool follows = gap > 0 && b.x1 < a.x2 + 6 && b.x2 >= a.x2 + 6 && std::max(a.x2 - a.x1, b.x2 - b.x1) > gap;
        if (endToEnd <= m_tolerance && (runsOn || follows)) return TakeIfBetter(a, b, endToEnd);

        // The remaining way to join is for b to lie wholly within the span of a, with one pair of
        // ends at most a point apart; the farther pair then counts as the deviation.
        const auto [nearer, farther] = std::minmax({std::abs(a.y1 - b.y1), std::abs(a.y2 - b.y2)});
        return nearer <= 1 && b.x1 >= a.x1 && a.x2 >= b.x2 && TakeIfBetter(a, b, farther);
    }

    bool TakeIfBetter(Line a, Line b, double deviation) {
        const double extent = std::max(a.x2, b.x2) - std::min(a.x1, b.x1);
        const double spread = std::max({a.y1, a.y2, b.y1, b.y2}) - std::min({a.y1, a.y2, b.y1, b.y2});
        if (deviation >= m_deviation || !(spread <= 1 || AreTwins(a, b) || spread * 100 / extent < 3)) return false;
        const double overlap = (std::min(a.x2, b.x2) - std::max(a.x1, b.x1)) * 100 / extent;
        // The first candidate of a round passes whatever its overlap. Later ones need a smaller
        // deviation and either more overlap or a clear gain: against a best of 1.0 with 40
        // percent, 0.8 with 30 percent is refused and 0.7 with 30 percent is taken.
        if (!(overlap > 0 && overlap > m_overlap) && !(deviation * 100 / m_deviation < 75 && overlap > 10) &&
            m_deviation < 1000)
            return false;
        m_deviation = deviation;
        m_overlap = overlap;
        return true;
    }

    std::vector<OrthoLine>& m_lines;
    double m_window = 0;
    double m_tolerance = 2;
    double m_deviation = 0;
    double m_overlap = 0;
};

// Up to 480 points long. A coarse grid of ends makes twins and ties common.
std::vector<OrthoLine> RandomRows(uint32_t seed) {
    std::minstd_rand random(seed);
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    const int levels = 20 + below(300);
    const int grid = 1 + below(3) * 12;
    std::vector<OrthoLine> rows;
    for (int count = 20 + below(200); count > 0; --count) {
        const double x = below(1000 / grid) * grid * 0.24;
        OrthoLine row = Row(x, x + 9 + below((1 + below(900)) / grid + 1) * grid * 0.24, below(levels) * 0.24);
        if (below(4) == 0) row.y2 += (below(9) - 4) * 0.24;
        for (int thickness = seed % 2 == 0 ? 1 : 1 + below(2); thickness > 0; --thickness) {
            // The index tags each row, so comparing runs shows which rows went into a joined line
            // and in what order.
            row.runs = {{.x = static_cast<int>(rows.size())}};
            rows.push_back(row);
            row.y1 += 0.24;
            row.y2 += 0.24;
        }
    }
    return rows;
}

TEST(LineJoining, AgreesWithAnExhaustiveSearch) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        std::vector<OrthoLine> joined = RandomRows(seed);
        std::vector<OrthoLine> expected = joined;
        ASSERT_EQ(JoinLines(joined, Axis::Horizontal, {.gapPt = 6}), ExhaustiveJoin(expected).Widened()) << seed;
        // The ends are compared exactly, so Merge has to round just as JoinLines does.
        ASSERT_EQ(EndsOf(joined), EndsOf(expected)) << seed;
        ASSERT_TRUE(joined == expected) << "the runs differ for seed " << seed;
    }
}

TEST(LineJoining, JoinsDoubledAndBrokenLines) {
    // In the steep case the step of 1.5 is 3 percent of the 50 points, which is no longer under
    // the limit. The stroke on the long rule stays apart under kLimits, although the model, which
    // knows no shortPt, would join such a pair.
    const struct {
        const char* name;
        std::vector<OrthoLine> rows;
        LineEnds joined;
    } cases[] = {
        {"doubled", {Row(0, 99, 11), Row(0, 99, 10)}, {{0, 10.5, 99, 10.5}}},
        {"doubled loosely", {Row(0, 20, 10), Row(0, 20, 12)}, {{0, 11, 20, 11}}},
        {"side by side", {Row(0, 99, 10), Row(0, 99, 12.5)}, {{0, 10, 99, 10}, {0, 12.5, 99, 12.5}}},
        {"broken", {Row(0, 30, 10), Row(35, 45, 11)}, {{0, 10.25, 45, 10.25}}},
        {"too wide a gap", {Row(0, 30, 10), Row(36, 46, 10)}, {{0, 10, 30, 10}, {36, 10, 46, 10}}},
        {"too steep a step", {Row(0, 25, 10), Row(25, 50, 11.5)}, {{0, 10, 25, 10}, {25, 11.5, 50, 11.5}}},
        {"stroke on a long rule", {Row(0, 600, 10), Row(50, 60, 11)}, {{0, 10, 600, 10}, {50, 11, 60, 11}}},
    };
    for (auto [name, rows, joined] : cases) {
        EXPECT_FALSE(JoinLines(rows, Axis::Horizontal, kLimits));
        EXPECT_EQ(EndsOf(rows), joined) << name;
    }

    std::vector columns{Column(10, 0, 30), Column(11, 35, 45), Column(50, 0, 60)};
    JoinLines(columns, Axis::Vertical, kLimits);
    ASSERT_EQ(EndsOf(columns), (LineEnds{{10.25, 0, 10.25, 45}, {50, 0, 50, 60}}));
    EXPECT_TRUE(columns[0].shortLine);
    EXPECT_FALSE(columns[1].shortLine);
}

TEST(LineJoining, BridgesGapsThatAreSmallBesideTheLines) {
    // A gap of 39 between lines of 100 is bridged and one of 40 isn't. A piece of 9 points is
    // joined on, one of 8 is not, even over a smaller gap. The last two cases show that the step
    // allowed between levels depends on the resolution: 2 points pass at 98 dpi and fail at 99.
    const struct {
        std::vector<OrthoLine> rows;
        int dpi;
        size_t remaining;
    } cases[] = {
        {{Row(0, 100, 10), Row(139, 239, 11), Row(250, 259, 10)}, 300, 1},
        {{Row(0, 100, 10), Row(140, 240, 10)}, 300, 2},
        {{Row(0, 50, 10), Row(65, 75, 10)}, 300, 2},
        {{Row(0, 40, 10), Row(45, 85, 10)}, 300, 2},
        {{Row(0, 100, 10), Row(105, 113, 10)}, 300, 2},
        {{Row(0, 100, 10), Row(110, 200, 12)}, 99, 2},
        {{Row(0, 100, 10), Row(110, 200, 12)}, 98, 1},
    };
    for (const auto& c : cases) {
        std::vector<OrthoLine> rows = c.rows;
        BridgeLineGaps(rows, Axis::Horizontal, 60, c.dpi);
        // The case number comes from the element's address, so the loop variable has to stay a
        // reference.
        EXPECT_EQ(rows.size(), c.remaining) << "case " << &c - cases;
    }
}

}  // namespace
