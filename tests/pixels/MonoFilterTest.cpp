/*
 * Checks the mono noise filters and the dilation against a slow reference that visits each pixel
 * and its eight neighbours. The reference works on rows of text: every rule is a predicate run
 * through one shared pass, and the pixel rules come before the line rules because the latter read
 * the former's result. Generated noise pages feed both sides, and the resulting rows must match
 * exactly, as must the noise filters' removal counts.
 */
#include <bit>

#include "pixels/CGMDilateMono.h"
#include "pixels/CGMHeavyMonoNoiseFilter.h"
#include "pixels/Rasters.h"

namespace {

// The filters again, a pixel at a time.
struct PlainFilter {
    TextRows rows;
    // Counts only ink that Pixels takes away; filled holes and the changes of Lines are left out.
    unsigned removed = 0;

    int Width() const { return static_cast<int>(rows[0].size()); }
    int Height() const { return static_cast<int>(rows.size()); }
    // Beyond the page counts as not black, so a pixel on the border never has more than five black
    // neighbours.
    bool Black(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height() && rows[y][x] == '#'; }

    // Decisions read `rows` while changes go to `next`, so no flip influences a neighbour within
    // the same pass. A '2' is never flipped and doesn't count as black.
    template <class Flips>
    void Pass(Flips flips) {
        constexpr int kAround[8][2] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
        TextRows next = rows;
        for (int y = 0; y < Height(); ++y) {
            for (int x = 0; x < Width(); ++x) {
                unsigned mask = 0;
                // Bit 0 is the neighbour at x + 1, bit 2 the one at y - 1, bit 4 at x - 1 and bit
                // 6 at y + 1, with the diagonals between.
                for (int i = 0; i < 8; ++i) mask |= Black(x + kAround[i][0], y + kAround[i][1]) << i;
                if (rows[y][x] != '2' && flips(x, y, mask)) next[y][x] = Black(x, y) ? '.' : '#';
            }
        }
        rows = next;
    }

    void Pixels(bool heavy) {
        // Ends as the rightmost column with ink, column 0 not considered. The heavy rule spares
        // that column, and removes nothing if only column 0 has ink.
        int lastInked = -1;
        for (int x = 1; x < Width(); ++x)
            for (int y = 0; y < Height(); ++y) lastInked = Black(x, y) ? x : lastInked;
        Pass([&](int x, int y, unsigned mask) {
            if (!Black(x, y)) return std::popcount(mask) >= (heavy ? 7 : 8);
            const bool remove = heavy ? std::popcount(mask) < 2 && x < lastInked : mask == 0;
            removed += remove;
            return remove;
        });
    }

    void Lines() {
        Pass([&](int x, int y, unsigned mask) {
            // A notch in a straight edge: 31 is bits 0 to 4, the full row at y - 1 plus both
            // sides. The others are its quarter turns.
            if (!Black(x, y)) return mask == 31 || mask == 124 || mask == 199 || mask == 241;
            const bool edge = x == 0 || y == 0 || x == Width() - 1 || y == Height() - 1;
            const auto b = [&](int dx, int dy) { return Black(x + dx, y + dy); };
            // A bump: 14 is bits 1 to 3, so only the three pixels at y - 1 touch it. It goes if
            // that row is two thick or runs on to either side, or at the page border.
            if (mask == 14) return edge || (b(-1, -2) && b(0, -2) && b(1, -2)) || b(-2, -1) || b(2, -1);
            if (mask == 56) return edge || (b(-2, -1) && b(-2, 0) && b(-2, 1)) || b(-1, 2) || b(-1, -2);
            if (mask == 131) return edge || (b(2, -1) && b(2, 0) && b(2, 1)) || b(1, 2) || b(1, -2);
            return mask == 224 && (edge || (b(-1, 2) && b(0, 2) && b(1, 2)) || b(-2, 1) || b(2, 1));
        });
    }
};

std::vector<BitmapPtr> NoisyPages() {
    std::vector<BitmapPtr> pages;
    for (const auto& [width, height] :
         {std::pair(1, 1), {1, 40}, {40, 1}, {2, 200}, {200, 2}, {3, 3}, {131, 60}, {24, 520}}) {
        for (const int blackPercent : {3, 25, 50, 85}) {
            // The page's index is its seed, so the noise differs from page to page yet repeats on
            // every run.
            pages.push_back(MonoNoiseBitmap(width, height, blackPercent, static_cast<uint32_t>(pages.size())));
            if (width * height > 1) ViewOf (*pages.back())(width / 2, height / 2) = kMonoTransparent;
        }
    }
    return pages;
}

template <class Filter>
void ExpectLikePlainFilter(bool heavy, bool lines) {
    for (const BitmapPtr& page : NoisyPages()) {
        PlainFilter plain{MonoRows(*page)};
        plain.Pixels(heavy);
        if (lines) plain.Lines();
        Filter filter(page.get());
        ASSERT_TRUE(Succeeds(filter));
        ASSERT_EQ(MonoRows(*filter.GetOutput()), plain.rows) << heavy << lines;
        EXPECT_EQ(filter.GetRemovedCount(), plain.removed);
        // A percentage of all pixels, compared exactly: 3 removed from 200 give 1.5.
        EXPECT_EQ(filter.GetNoiseShare(), plain.removed * 100.0 / (plain.Width() * plain.Height()));
    }
}

TEST(MonoFilters, NoiseFiltersAgreeWithThePlainMethod) {
    ExpectLikePlainFilter<CGMMonoNoiseFilter>(false, false);
    ExpectLikePlainFilter<CGMLinesMonoNoiseFilter>(false, true);
    ExpectLikePlainFilter<CGMHeavyMonoNoiseFilter>(true, true);
}

TEST(MonoFilters, NoiseFilterInPlaceLeavesWhatItsOutputWouldHold) {
    for (const BitmapPtr& page : NoisyPages()) {
        CGMMonoNoiseFilter apart(page.get());
        ASSERT_TRUE(Succeeds(apart));
        const BitmapPtr own = CopyBitmap(L"Own", *page);
        CGMMonoNoiseFilter inPlace(own.get(), /*inPlace=*/true);
        ASSERT_TRUE(Succeeds(inPlace));
        EXPECT_EQ(inPlace.GetOutput(), nullptr);
        EXPECT_EQ(MonoRows(*own), MonoRows(*apart.GetOutput()));
        EXPECT_EQ(inPlace.GetRemovedCount(), apart.GetRemovedCount());
    }
}

TEST(MonoFilters, DilationAgreesWithThePlainMethod) {
    for (const BitmapPtr& page : NoisyPages()) {
        for (uint8_t level = 0; level <= 5; ++level) {
            PlainFilter plain{MonoRows(*page)};
            plain.Pass([&](int x, int y, unsigned mask) {
                // Level 1 blackens a pixel with seven black neighbours, level 5 one with three;
                // level 0 must change nothing.
                return level > 0 && !plain.Black(x, y) && std::popcount(mask) >= 8 - level;
            });
            ASSERT_EQ(MonoRows(*OutputOf(CGMDilateMono(page.get(), level))), plain.rows) << int{level};
        }
    }
}

}  // namespace
