/*
 * Checks the grey histogram, the contrast step that reads it, and the repair of broken strokes.
 * For contrast, a row is built from runs of count and level, measured, and passed with its
 * histogram to the step, whose levels and verdicts are compared with tables. Several limits are
 * pinned by neighboring cases that differ by very little, so a changed threshold shows up as a
 * named case.
 */
#include "pixels/CGMContrastAdjustGray.h"
#include "pixels/Rasters.h"
#include "pixels/StrokeRepair.h"

namespace {

// One row of grey pixels, given as runs of (count, level).
BitmapPtr RowOfLevels(const std::vector<std::pair<int, int>>& runs) {
    std::vector<int> row;
    for (const auto& [count, level] : runs) row.insert(row.end(), count, level);
    return GrayFromRows({row}, 1);
}

// The contrast step run on such a row, with the row's own histogram.
struct AdjustedRow {
    // Members are initialized in the order of their declaration, so page and histogram must stay
    // ahead of step, which gets the address of histogram. The histogram also has to run first,
    // because the step reads its counts; if it fails, the step does not run.
    AdjustedRow(const std::vector<std::pair<int, int>>& runs, bool detection)
        : page(RowOfLevels(runs)), histogram(page.get()), step(page.get(), &histogram, detection) {
        succeeded = Succeeds(histogram) && Succeeds(step);
    }

    BitmapPtr page;
    CGMGrayHistogram histogram;
    CGMContrastAdjustGray step;
    bool succeeded = false;
};

TEST(GrayHistogram, LeavesOutTheMarginUnlessTheInsideIsFlat) {
    const BitmapPtr page = GrayBitmap(100, 100, 255, 64);
    // At 64 dpi the wide margin is 16 pixels and the narrow one 4, so x = 5 lies between the two.
    ViewOf (*page)(5, 50) = 0;
    const auto measure = [&](bool fine) {
        CGMGrayHistogram step(page.get(), fine);
        EXPECT_TRUE(Succeeds(step));
        return std::tuple(int{step.GetLowestLevel()}, int{step.GetHighestLevel()}, step.GetBins()[15]);
    };
    // The inside is flat, so the narrow margin applies: 100 - 2 * 4 = 92. Bins are 16 levels wide
    // and reported by their middle, so 0 gives 8 and 255 gives 248.
    EXPECT_EQ(measure(false), std::tuple(8, 248, 92 * 92 - 1));
    ViewOf (*page)(50, 50) = 100;
    // Ink inside keeps the wide margin, 100 - 2 * 16 = 68, and 100 falls in the bin from 96 to
    // 111.
    EXPECT_EQ(measure(false), std::tuple(104, 248, 68 * 68 - 1));
    EXPECT_EQ(measure(true), std::tuple(8, 248, 92 * 92 - 2));
    page->SetDpi(300);
    // A quarter inch would now be 75 pixels a side, more than the page has. Nearly the whole page
    // is counted instead, with both dots.
    EXPECT_EQ(measure(false), std::tuple(8, 248, 99 * 99 - 2));
}

TEST(ContrastAdjustGray, ChoosesAndStretchesByTheHistogram) {
    struct Case {
        const char* name;
        bool detection;
        std::vector<std::pair<int, int>> pixelsAtLevel;  // a thousand in all
        bool stretched;
        std::vector<int> becomes;
    };
    // The two crisp pages that are not for detection differ in 50 pixels moved from 9 to 70,
    // enough to leave the second unstretched. In the last case a plain stretch of 40 to 248 would
    // put 60 near 24; 19 shows the added darkening.
    const Case cases[] = {
        {"full range", false, {{100, 8}, {100, 127}, {100, 200}, {700, 248}}, true, {0, 127, 204, 255}},
        {"no dark ink", false, {{500, 80}, {500, 240}}, false, {80, 240}},
        {"dull paper", false, {{100, 80}, {900, 200}}, true, {0, 255}},
        {"crisp",
         false,
         {{60, 9}, {20, 100}, {10, 130}, {10, 170}, {20, 200}, {880, 240}},
         true,
         {0, 98, 130, 172, 204, 255}},
        {"crisp and grey",
         false,
         {{10, 9}, {50, 70}, {20, 100}, {10, 130}, {10, 170}, {20, 200}, {880, 240}},
         false,
         {9, 70, 100, 130, 170, 200, 240}},
        {"crisp, for detection",
         true,
         {{60, 9}, {10, 100}, {10, 130}, {10, 170}, {10, 200}, {900, 240}},
         false,
         {9, 100, 130, 170, 200, 240}},
        {"blank", false, {{1000, 245}}, false, {245}},
        {"nearly blank", false, {{5, 140}, {5, 197}, {990, 245}}, true, {0, 255, 255}},
        {"grey paper", false, {{100, 140}, {900, 170}}, false, {140, 170}},
        {"grey paper, for detection", true, {{100, 140}, {900, 170}}, true, {38, 255}},
        {"weak ink is darkened", true, {{20, 40}, {30, 60}, {950, 250}}, true, {0, 19, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AdjustedRow adjusted(c.pixelsAtLevel, c.detection);
        ASSERT_TRUE(adjusted.succeeded);
        const CGMContrastAdjustGray& step = adjusted.step;

        std::vector<int> levels;
        int x = 0;
        // The exchange returns the start of a run and moves x to the next, so one pixel per run is
        // read: at 0 and 100 for counts of 100 and 900.
        for (const auto& [count, level] : c.pixelsAtLevel)
            levels.push_back(step.GetOutput()->GetPixel(std::exchange(x, x + count), 0));
        EXPECT_EQ(step.IsStretched(), c.stretched);
        EXPECT_EQ(levels, c.becomes);
    }
}

// Callers read these verdicts besides the output.
TEST(ContrastAdjustGray, ReportsBlackAndWhiteOnlyWeakInkAndFaintText) {
    struct Case {
        const char* name;
        bool detection;
        std::vector<std::pair<int, int>> pixelsAtLevel;
        bool blackAndWhiteOnly;
        bool darkened;
        bool faintText;
    };
    // One grey pixel in a thousand ends the first verdict. The other two need detection mode, and
    // 30 pixels at level 100 rule out faint text but not the darkening.
    const Case cases[] = {
        {"black and white only", false, {{100, 0}, {900, 255}}, true, false, false},
        {"one grey pixel among them", false, {{100, 0}, {1, 128}, {899, 255}}, false, false, false},
        {"faint text", true, {{50, 40}, {950, 250}}, false, true, true},
        {"weak ink, and some grey", true, {{50, 40}, {30, 100}, {920, 250}}, false, true, false},
        {"weak ink, not for detection", false, {{50, 40}, {950, 250}}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AdjustedRow adjusted(c.pixelsAtLevel, c.detection);
        ASSERT_TRUE(adjusted.succeeded);
        const CGMContrastAdjustGray& step = adjusted.step;
        EXPECT_TRUE(step.IsStretched());
        EXPECT_EQ(step.IsBlackAndWhiteOnly(), c.blackAndWhiteOnly);
        EXPECT_EQ(step.IsDarkened(), c.darkened);
        EXPECT_EQ(step.IsFaintText(), c.faintText);
    }
}

TEST(StrokeRepair, ClosesEachKindOfBreakAndNoRealGap) {
    struct Dot {
        int dx, dy, level;
    };
    struct Case {
        const char* name;
        uint8_t center;
        std::vector<Dot> around;
        bool repaired;
        unsigned dpi = 300;
    };
    const std::vector<Dot> diagonal = {{-3, -3, 0}, {-2, -2, 0}, {-1, -1, 70}, {1, 1, 50}, {2, 2, 0}, {3, 3, 0}};
    const std::vector<Dot> hairline = {{-2, 0, 0}, {-1, 0, 7}, {1, 0, 7}, {2, 0, 0}};
    // Center 157 is mended and 158 is not; elsewhere the center stays and a neighbor goes from 83
    // to 84, or the resolution from 300 to 299.
    const Case cases[] = {
        {"level", 157, {{-1, 0, 63}, {1, 0, 63}}, true},
        {"level, too light", 158, {{-1, 0, 63}, {1, 0, 63}}, false},
        {"level, between two glyphs", 140, {{-1, 0, 64}, {1, 0, 63}}, false},
        {"level, all weak", 169, {{-1, 0, 101}, {1, 0, 127}}, true},
        {"stepping", 184, {{0, 1, 169}, {-1, 0, 31}, {1, 1, 31}}, true},
        {"stepping, too light", 184, {{0, 1, 170}, {-1, 0, 31}, {1, 1, 31}}, false},
        {"shallow", 169, {{-1, -1, 63}, {1, 1, 83}, {1, 0, 100}}, true},
        {"shallow, too light", 169, {{-1, -1, 63}, {1, 1, 84}, {1, 0, 100}}, false},
        {"diagonal", 159, diagonal, true},
        {"diagonal, too light", 160, diagonal, false},
        {"solid", 149, {{-1, 0, 7}, {1, 0, 7}, {0, 1, 0}}, true},
        {"solid, too light", 150, {{-1, 0, 7}, {1, 0, 7}, {0, 1, 0}}, false},
        {"hairline", 251, hairline, true},
        {"hairline, too coarse", 251, hairline, false, 299},
    };
    for (const Case& c : cases) {
        // The center is 4 pixels from each edge, so the dots, at most 3 away, stay on the page.
        const BitmapPtr page = GrayBitmap(9, 9);
        const PixelView<uint8_t> view = ViewOf(*page);
        view(4, 4) = c.center;
        for (const Dot& dot : c.around) view(4 + dot.dx, 4 + dot.dy) = static_cast<uint8_t>(dot.level);
        pixels::RepairStrokes(view, c.dpi);
        EXPECT_EQ(view(4, 4), c.repaired ? 127 : c.center) << c.name;
    }
}

}  // namespace
