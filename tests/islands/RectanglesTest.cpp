/*
 * Rectangles are found around the islands of a map and merged, and the results are compared with
 * expected boxes or with a slow, plain version of the merging. CGMRectangularizeMap takes in
 * touching ink, drops islands that are small, thin or sparse, merges the rest and outlines the
 * rectangles that aren't mixed. For the random comparison, MergeOverlapping must run before
 * MergeNeighbors, and the reference below follows the same order. Coordinates here are map cells,
 * frame included.
 */
#include <gtest/gtest.h>

#include <random>

#include "islands/CGMBuildColorMap.h"
#include "islands/CGMRectangularizeMap.h"
#include "islands/IslandMap.h"
#include "islands/RectangleMerging.h"
#include "support/TestRasters.h"

using namespace islands;
using namespace support;

namespace {

using Rectangles = std::vector<CGMRectangle>;

void Paint(CGMBitmap& map, int x, int y, int width, int height, uint8_t value) {
    ViewOf(map).Crop(CGMExtents::FromSize(x, y, width, height)).Fill(value);
}

Rectangles RectanglesOf(const BitmapPtr& map, int minArea = 4) {
    CGMRectangularizeMap step(map.get(), minArea);
    EXPECT_TRUE(Succeeds(step));
    return step.GetRectangles();
}

// The plain way: merge the first pair that qualifies, and start again.
template <class Qualifies>
bool MergeFirstPairs(Rectangles& list, Qualifies qualifies) {
    const size_t before = list.size();
    // There is no increment here: i moves on when its rectangle has no partner left, and returns
    // to 0 after a merge.
    for (size_t i = 0; i < list.size();) {
        const auto partner =
            std::find_if(list.begin() + i + 1, list.end(), [&](auto& r) { return qualifies(list[i], r); });
        if (partner == list.end()) {
            ++i;
            continue;
        }
        // The earlier rectangle takes over the later one and keeps its place in the list, which
        // matters because the lists are compared in order.
        list[i].Absorb(*partner);
        list.erase(partner);
        // The grown rectangle may now qualify with one that was passed over before, so the search
        // starts again.
        i = 0;
    }
    return list.size() < before;
}

bool PlainAxisPass(Rectangles& list, PixelView<const uint8_t> map, bool sideBySide) {
    // Sorting along the axis puts the first rectangle of a pair at or before the second, which the
    // span below relies on.
    std::ranges::stable_sort(list, {}, [=](const CGMRectangle& r) {
        return sideBySide ? std::pair(r.extents.left, r.extents.top) : std::pair(r.extents.top, r.extents.left);
    });
    return MergeFirstPairs(list, [&](const CGMRectangle& first, const CGMRectangle& second) {
        const CGMExtents& a = first.extents;
        const CGMExtents& b = second.extents;
        const CGMExtents shared = a.Intersection(b);
        // Mixed rectangles don't merge across gaps. The others must share at least one row when
        // side by side, or one column when stacked.
        if (first.IsMixed() || second.IsMixed() || (sideBySide ? shared.Height() : shared.Width()) < 1) return false;
        // The span is then cut at the far edge of the second rectangle: for columns 0 to 20 and 5
        // to 10 it ends at 10, not 20.
        CGMExtents span = a.Union(b);
        (sideBySide ? span.right : span.bottom) = sideBySide ? b.right : b.bottom;
        int dark = 0;
        for (int y = span.top; y <= span.bottom; ++y)
            for (int x = span.left; x <= span.right; ++x) {
                if (a.Contains(x, y) || b.Contains(x, y)) continue;
                // A single island pixel outside both boxes blocks the merge, as does the eleventh
                // dark one.
                if (map(x, y) == kIsland || (map(x, y) == kDark && ++dark > 10)) return false;
            }
        return true;
    });
}

}  // namespace

TEST(Rectangularize, KeepsIslandsThatAreLargeAndCompact) {
    // The long side may be 20 times the short one, rounded down: 41 by 2 passes and 21 by 1
    // doesn't. A diagonal of 19 fills 1/19 of its box, just over 5 percent, and is kept; one of 20
    // fills exactly 5 percent and is dropped.
    const struct {
        int width, height;
        bool isDiagonal;
        int minArea;
        size_t kept;
    } cases[] = {{2, 2, false, 4, 0},   {5, 1, false, 4, 1},  {41, 2, false, 4, 1}, {21, 1, false, 4, 0},
                 {1, 20, false, 4, 1},  {1, 21, false, 4, 0}, {19, 19, true, 4, 1}, {20, 20, true, 4, 0},
                 {10, 10, true, 50, 1}, {10, 10, true, 51, 0}};
    for (const auto& c : cases) {
        const BitmapPtr map = MonoBitmap(45, 45);
        if (!c.isDiagonal) Paint(*map, 1, 1, c.width, c.height, kIsland);
        for (int i = 1; c.isDiagonal && i <= c.width; ++i) Paint(*map, i, i, 1, 1, kIsland);
        // With a count of 0 this expected list is empty.
        EXPECT_EQ(RectanglesOf(map, c.minArea), Rectangles(c.kept, {{1, 1, c.width, c.height}}))
            << c.width << " x " << c.height;
    }
}

TEST(Rectangularize, OutlinesAllButTheMixedRectangles) {
    // Nine stray dark pixels in the first box, and eight in the second, whose island takes in the ink that touches it.
    // clang-format off
    const BitmapPtr map = MonoFromRows({"..............",
                                        ".22222..2222#.",
                                        ".2......2.....",
                                        ".2.###..2.###.",
                                        ".2.###..2.###.",
                                        ".2.###..#.##..",
                                        ".............."});
    // clang-format on
    CGMRectangularizeMap step(map.get());
    ASSERT_TRUE(Succeeds(step));
    EXPECT_EQ(step.GetRectangles(), (Rectangles{{{1, 1, 5, 5}, kRectangleMixed}, {{8, 1, 12, 5}}}));
    // The mixed box keeps the shape of its island. The other gets a border of island cells, which
    // covers four of its eight dark pixels.
    EXPECT_EQ(MonoRows(*step.GetOutput()),
              (TextRows{"..............", ".22222..22222.", ".2......2...2.", ".2.###..2.##2.", ".2.###..2.##2.",
                        ".2.###..22222.", ".............."}));
}

TEST(Rectangularize, MergesAcrossCleanGapsOnly) {
    const struct {
        uint8_t value;
        int count;
        size_t rectangles;
    } cases[] = {{kDark, 10, 1}, {kDark, 11, 2}, {kIsland, 1, 2}};
    for (const auto& c : cases) {
        const BitmapPtr map = MonoBitmap(30, 14);
        Paint(*map, 1, 1, 5, 12, kIsland);
        Paint(*map, 20, 1, 5, 12, kIsland);
        // The marks lie in the gap between columns 6 and 19. They are too small or too thin to
        // give a rectangle of their own, so the count shows whether the two islands were merged.
        Paint(*map, 10, 1, 1, c.count, c.value);
        EXPECT_EQ(RectanglesOf(map).size(), c.rectangles) << c.count;
    }
}

TEST(Rectangularize, MergingAgreesWithThePlainMethod) {
    std::mt19937 random(1);
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    for (int round = 0; round < 300; ++round) {
        const BitmapPtr map = MonoNoiseBitmap(80, 70, round % 4, round);
        Rectangles fast(2 + below(50));
        for (CGMRectangle& r : fast) {
            // Positions and sizes are limited so that a box ends within the 80 by 70 map.
            r = {CGMExtents::FromSize(below(70), below(60), 1 + below(10), 1 + below(10)),
                 below(12) == 0 ? kRectangleMixed : uint8_t{0}};
            // About two in three boxes hold island pixels, which block merges across them.
            if (below(3) > 0) ViewOf(*map).Crop(r.extents).Fill(kIsland);
        }

        Rectangles plain = fast;
        // Overlapping boxes merge even when one is mixed.
        MergeFirstPairs(plain, [](auto& a, auto& b) { return a.extents.Intersects(b.extents); });
        for (bool merged = true; merged;) {
            merged = PlainAxisPass(plain, ViewOf(*map), true);
            // The |= runs the second pass even if the first has merged something. Both repeat
            // until neither finds a pair, since a merge along one axis can allow one along the
            // other.
            merged |= PlainAxisPass(plain, ViewOf(*map), false);
        }
        MergeOverlapping(fast);
        MergeNeighbors(fast, ViewOf(*map));
        ASSERT_EQ(fast, plain) << "round " << round;
    }
}

TEST(Rectangularize, TinyMapsAreSafe) {
    for (const int side : {1, 2}) {
        for (const uint8_t value : {kDark, kIsland}) {
            // The maps are 1 by 2 and 2 by 1, nothing but frame, so even island cells give no
            // rectangle.
            const BitmapPtr map = MonoBitmap(side, 3 - side, value);
            EXPECT_TRUE(RectanglesOf(map).empty());
            CGMRegionExtents all({0, 0, side - 1, 2 - side}, kRectangleMixed);
            EXPECT_TRUE(Succeeds(CGMBuildColorMap(map.get(), all, 1)));
        }
    }
}

TEST(Rectangularize, AHalftoneBecomesOneRectangle) {
    const BitmapPtr map = MonoBitmap(801, 801);
    // 200 by 200 blocks with gaps of one pixel make 40000 islands. The last ones start at 797 and
    // end at 799, the far edge of the single box expected.
    for (int y = 1; y < 800; y += 4)
        for (int x = 1; x < 800; x += 4) Paint(*map, x, y, 3, 3, kIsland);
    EXPECT_EQ(RectanglesOf(map), (Rectangles{{{1, 1, 799, 799}}}));
}
