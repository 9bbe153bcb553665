/*
 * Tests how CGMExtractShapeExtents finds connected ink on a mono page, which shapes it records and
 * which it merely counts as dots, and how the census and the text verdict follow from the recorded
 * shapes. Most pages come from PageOf, which sets rectangles side by side, so that a test can
 * state sizes in pixels. Process has to run before shapes, statistics or verdicts are read, and
 * marking also needs PrepareMarkBitmap.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/FloodFill.h"
#include "core/Units.h"
#include "shapes/CGMExtractShapeExtents.h"
#include "support/TestRasters.h"

namespace {

using namespace support;
using Strictness = CGMExtractShapeExtents::Strictness;

// `count` solid rectangles, or frames with sides of the given thickness.
struct Blots {
    int count;
    int width;
    int height;
    int thickness = 0;
};

// At 300 dpi, where the band of text reaches from 12 to 100 pixels.
BitmapPtr PageOf(const std::vector<Blots>& groups) {
    int width = 1;
    int height = 1;
    for (const Blots& blots : groups) {
        // The extra column keeps a white gap between neighbours; without it they would join into
        // one shape.
        width += blots.count * (blots.width + 1);
        height = std::max(height, blots.height);
    }
    BitmapPtr page = MonoBitmap(width, height);
    int x = 0;
    for (const Blots& blots : groups) {
        for (int i = 0; i < blots.count; ++i, x += blots.width + 1) {
            const CGMExtents box = CGMExtents::FromSize(x, 0, blots.width, blots.height);
            FillBytes(*page, box, kMonoBlack);
            if (blots.thickness > 0) FillBytes(*page, box.Inflated(-blots.thickness, -blots.thickness), kMonoWhite);
        }
    }
    return page;
}

using Description = std::tuple<int, int, int, int, int, int, int>;

Description Describe(const CGMExtents& box, int seedX, int seedY, int pixels) {
    return {box.left, box.top, box.right, box.bottom, seedX, seedY, pixels};
}

std::vector<Description> DescribeAll(const CGMExtractShapeExtents& step) {
    std::vector<Description> all;
    for (const CGMShapeExtents& shape : step.GetShapes())
        all.push_back(Describe(shape.extents, shape.seedX, shape.seedY, shape.inkPixels));
    return all;
}

TEST(CGMExtractShapeExtents, FindsWhatFloodFillsFindInTheSameOrder) {
    for (const auto& [width, height, blackPercent] :
         {std::tuple(203, 150, 10), {203, 150, 38}, {64, 64, 70}, {1, 90, 70}, {90, 1, 70}}) {
        const BitmapPtr page = MonoNoiseBitmap(width, height, blackPercent, 7, 72);
        // The offset shows which coordinates are which: extents are expected in page coordinates,
        // seeds in those of the raster.
        page->SetOffset(1000, 500);
        CGMExtractShapeExtents step(page.get());
        ASSERT_TRUE(Succeeds(step));
        EXPECT_EQ(step.GetOutput(), nullptr);

        std::vector<Description> expected;
        int dots = 0;
        FillWorkBuffer work;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The fill repaints ink from 0 to 1, so a shape is reported at its first pixel in
                // scan order and later pixels of it return an area of 0. This also alters the
                // page, which is why the step has run before.
                const FilledArea area = FloodFill<Connectivity::Eight>(ViewOf(*page), x, y, EqualTo(0), 1, work);
                if (area.pixels == 0) continue;
                // Three is the minimum at 72 dpi. It applies to the area of the box, not to the
                // ink.
                if (area.extents.Area() < 3)
                    ++dots;
                else
                    expected.push_back(Describe(area.extents.Translated(1000, 500), x, y, area.pixels));
            }
        }
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(DescribeAll(step), expected);
        EXPECT_EQ(step.GetDotCount(), dots);
    }
}

TEST(CGMExtractShapeExtents, RecordsOnlyBoxesOfTheMinimumArea) {
    // The minimum roughly follows the square of dpi / divisor, cut to a whole number: 300 / 32 =
    // 9.375 gives 87.9, so 87. At 200 dpi and 84 the square is 5.67, yet 4 is expected. The row of
    // 1 dpi shows a floor of 3, a divisor of 0 acts like 1, and -84 acts like 84.
    for (const auto& [dpi, divisor, minimum] : {std::tuple(300u, 32, 87),
                                                {300, 84, 12},
                                                {200, 84, 4},
                                                {150, 84, 3},
                                                {206, 84, 6},
                                                {1, 32, 3},
                                                {10, 1, 100},
                                                {10, 0, 100},
                                                {300, -84, 12}}) {
        // Two columns one pixel wide, whose heights equal their areas: the first falls one pixel
        // short and becomes the dot, the second just qualifies.
        const BitmapPtr page = PageOf({{1, 1, minimum - 1}, {1, 1, minimum}});
        page->SetDpi(dpi);
        CGMExtractShapeExtents step(page.get(), {.sizeDivisor = divisor});
        step.Process();
        ASSERT_EQ(step.GetShapes().size(), 1u) << dpi;
        EXPECT_EQ(step.GetShapes()[0].inkPixels, minimum);
        EXPECT_EQ(step.GetDotCount(), 1);
    }
}

TEST(CGMExtractShapeExtents, KeepsAShortDashThatStandsAlone) {
    // The dash of 11 by 4 covers 44 pixels and is kept, while 11 by 5, with 55, is dropped, so it
    // is not area that saves it. A hollow dash or a second one beside it loses the exception, and
    // both of a pair then count as dots.
    for (const auto& [blots, kept] : {std::pair(Blots{1, 11, 4}, true),
                                      {{1, 14, 3}, false},
                                      {{1, 11, 5}, false},
                                      {{1, 11, 4, 1}, false},
                                      {{2, 11, 4}, false}}) {
        const BitmapPtr page = PageOf({blots});
        CGMExtractShapeExtents step(page.get());
        step.Process();
        EXPECT_EQ(step.GetShapes().size(), kept ? 1u : 0u) << blots.width << 'x' << blots.height;
        EXPECT_EQ(step.GetDotCount(), kept ? 0 : blots.count);
    }
}

TEST(CGMExtractShapeExtents, RefusesGreyAndFindsNoTextOnABlankPage) {
    EXPECT_FALSE(Succeeds(CGMExtractShapeExtents(GrayBitmap(9, 9, 0).get())));
    EXPECT_FALSE(Succeeds(CGMExtractShapeExtents(nullptr)));

    const BitmapPtr blank = MonoBitmap(300, 150);
    CGMExtractShapeExtents step(blank.get());
    EXPECT_TRUE(Succeeds(step));
    EXPECT_FALSE(step.IsText(Strictness::Lenient));
    EXPECT_EQ(step.ComputeStatistics().largestShape, nullptr);
    // 300 by 150 pixels at 300 dpi are 1 by 0.5 inch, hence 72 by 36 points.
    EXPECT_DOUBLE_EQ(step.ComputeStatistics().blockAreaSqPt, 72 * 36);
}

TEST(CGMExtractShapeExtents, NoiseExtentsAreTheShapesWithinAllThreeLimits) {
    const BitmapPtr page = PageOf({{1, 1, 1}, {1, 4, 1}, {1, 5, 1}, {1, 1, 4}, {1, 2, 3}, {1, 4, 2}});
    CGMExtractShapeExtents step(page.get());
    // The limits are a width of 4 and a height of 3, both inclusive, and an area that must stay
    // below 8: the blot of 4 by 2 fails by its area alone. Even a single pixel is recorded here,
    // unlike in Process.
    step.ExtractNoiseExtents(4, 3, 8);
    std::vector<int> pixels;
    for (const CGMShapeExtents& shape : step.GetShapes()) pixels.push_back(shape.inkPixels);
    EXPECT_EQ(pixels, (std::vector{1, 4, 6}));
}

std::string ClassesOf(const ShapeCensus& census) {
    std::string classes;
    for (const auto& [count, name] : {std::pair(census.textCount, "text "),
                                      {census.wideCount, "wide "},
                                      {census.dustCount, "dust "},
                                      {census.largeCount, "large "},
                                      {census.flatCount, "flat "},
                                      {census.thinCount, "thin "},
                                      {census.lineCount, "line "},
                                      {census.nonTextCount, "non-text "}}) {
        if (count > 0) classes += name;
    }
    // Drops the trailing space, so the census must hold at least one class.
    classes.pop_back();
    return classes;
}

struct Glyph {
    CGMExtents extents;
};

TEST(ShapeCensus, SortsAShapeByItsSize) {
    struct Case {
        Blots blot;
        std::string classes;
        ShapeOptions options;
        bool isGlyph = false;
    };
    // Neighbouring rows straddle a limit: 24 by 12 is text, one row less makes it dust, one column
    // more makes it wide. Classes may overlap, as with a shape that is text and non-text at once.
    // A matching glyph raises the tallest text from 100 to 110 pixels, and a text size of 40
    // points admits 150.
    const Case cases[] = {
        {{1, 24, 12}, "text"},
        {{1, 24, 11}, "dust"},
        {{1, 25, 12}, "wide"},
        {{1, 99, 33, 3}, "text"},
        {{1, 100, 33, 3}, "wide"},
        {{1, 99, 34, 3}, "wide"},
        {{1, 50, 100}, "text"},
        {{1, 99, 101}, "dust"},
        {{1, 100, 101}, "large non-text"},
        {{1, 100, 110}, "text", {}, true},
        {{1, 100, 111}, "large non-text", {}, true},
        {{1, 100, 150}, "text", {.textSizePt = 40}},
        {{1, 50, 11}, "dust"},
        {{1, 51, 11}, "dust flat non-text"},
        {{1, 11, 51}, "text thin non-text"},
        {{1, 101, 66}, "text line non-text"},
        {{1, 101, 67}, "text"},
        {{1, 301, 99}, "wide line non-text"},
        {{1, 499, 100, 10}, "wide"},
        {{1, 500, 100, 10}, "wide large non-text"},
        {{1, 500, 100}, "wide"},
        {{1, 500, 100, 10}, "wide", {}, true},
        {{1, 500, 100, 2}, "wide large non-text", {}, true},
        {{1, 500, 100, 2}, "wide", {.scriptBits = 64}},
    };
    for (const Case& c : cases) {
        const BitmapPtr page = PageOf({c.blot});
        CGMExtractShapeExtents step(page.get(), c.options);
        step.Process();
        // Passing the shape's own box as a glyph makes it a match; this must come before the
        // census, whose classes depend on it.
        if (c.isGlyph) step.CountDarkForestMatches<std::vector<Glyph>>({{step.GetShapes()[0].extents}}, {}, {});
        EXPECT_EQ(ClassesOf(step.ComputeStatistics()), c.classes) << c.blot.width << 'x' << c.blot.height;
    }
}

TEST(ShapeCensus, GivesAreasInSquarePointsAndIsTakenAfreshAfterAnExtraction) {
    const BitmapPtr page = PageOf({{1, 25, 25}, {1, 50, 50, 5}, {1, 25, 5}});
    CGMExtractShapeExtents step(page.get());
    step.Process();
    // Text area is taken from boxes: 25 pixels are 6 points and 50 are 12, hence 36 + 144. Ink
    // area counts pixels of 0.0576 square points: the frame has 2500 - 1600 = 900 of them, hence
    // 51.84, and the bar 125, hence 7.2.
    EXPECT_DOUBLE_EQ(step.ComputeStatistics().textAreaSqPt, 36 + 144);
    EXPECT_DOUBLE_EQ(step.ComputeStatistics().inkAreaSqPt, 36 + 51.84 + 7.2);
    EXPECT_DOUBLE_EQ(step.ComputeStatistics().largestInkSqPt, 51.84);
    EXPECT_EQ(step.ComputeStatistics().largestShape, &step.GetShapes()[1]);

    EXPECT_EQ(step.ComputeStatistics().textCount, 2);
    // The census above has already been read, so one kept from before the second Process would
    // still report two text shapes.
    FillBytes(*page, BoundsOf(*page), kMonoWhite);
    step.Process();
    EXPECT_EQ(step.ComputeStatistics().textCount, 0);
}

TEST(CGMExtractShapeExtents, JudgesWhetherShapesAreText) {
    const auto letters = [](int count) { return Blots{count, 20, 30}; };
    struct Case {
        const char* name;
        std::vector<Blots> blots;
        bool lenient;
        bool strict;
    };
    // Shares are of the recorded shapes: 6 dust among 20 is 30 % and passes both levels, 7 passes
    // only the lenient one, 8 neither. Three thin shapes pass leniently among 40 but not among 39.
    // The rule of 420 pixels is 100.8 points long and that of 410 is 98.4, which decides whether
    // it counts against 8 letters. Blots of 2 by 2 are too small to be recorded, yet as dots they
    // still weigh on the verdict.
    const Case cases[] = {
        {"letters", {letters(5)}, true, true},
        {"tiny letters", {{30, 14, 15}}, false, false},
        {"a large shape", {letters(40), {1, 120, 120}}, false, false},
        {"a few thin shapes", {letters(37), {3, 4, 60}}, true, false},
        {"more thin shapes", {letters(36), {3, 4, 60}}, false, false},
        {"30 % dust", {letters(14), {6, 10, 10}}, true, true},
        {"35 % dust", {letters(13), {7, 10, 10}}, true, false},
        {"40 % dust", {letters(12), {8, 10, 10}}, false, false},
        {"a long rule among 8", {letters(8), {1, 420, 3}}, false, false},
        {"a long rule among 9", {letters(9), {1, 420, 3}}, true, true},
        {"a shorter rule among 8", {letters(8), {1, 410, 3}}, true, true},
        {"10 % wide", {letters(18), {2, 90, 20}}, true, true},
        {"15 % wide", {letters(17), {3, 90, 20}}, false, false},
        {"big shapes and some dots", {{2, 30, 30}, {6, 2, 2}}, true, true},
        {"big shapes among dots", {{2, 30, 30}, {7, 2, 2}}, false, false},
    };
    for (const Case& c : cases) {
        const BitmapPtr page = PageOf(c.blots);
        CGMExtractShapeExtents step(page.get());
        step.Process();
        EXPECT_EQ(step.IsText(Strictness::Lenient), c.lenient) << c.name;
        EXPECT_EQ(step.IsText(Strictness::Strict), c.strict) << c.name;
    }
}

TEST(CGMExtractShapeExtents, MatchesGlyphsByTheirExactBoxOnThePage) {
    const BitmapPtr page = PageOf({{3, 20, 30}});
    page->SetOffset(100, 200);
    CGMExtractShapeExtents step(page.get());
    step.Process();
    const Glyph first{{100, 200, 119, 229}};
    const Glyph third{{142, 200, 161, 229}};
    // Boxes include their last pixel, so 20 columns from 100 end at 119. In the first list the
    // second box is one row short and the third lacks the page offset, which leaves one match; the
    // other lists add 1 and 2, for 4 in all.
    step.CountDarkForestMatches<std::vector<Glyph>>({first, {{121, 200, 140, 228}}, {{0, 0, 19, 29}}}, {third},
                                                    {first, third});
    EXPECT_EQ(step.GetGlyphMatches().all, 4);
    EXPECT_EQ(step.GetGlyphMatches().turned90, 1);
    EXPECT_EQ(step.GetGlyphMatches().turned270, 2);
}

TEST(CGMExtractShapeExtents, MarksOneShapeAndNotTheOthersInItsBox) {
    // The long shape joins its two strokes across a diagonal, and its box encloses the separate
    // block of four pixels, which must keep its value.
    const BitmapPtr page = MonoFromRows({"#....", "#..##", "#..##", "#....", ".####"}, 72);
    page->SetOffset(40, 50);
    CGMExtractShapeExtents step(page.get());
    step.Process();
    step.PrepareMarkBitmap();
    EXPECT_TRUE(step.MarkShape(step.GetShapes()[0], 2));
    // A second mark on the same shape is refused, and the first value, 2, stays.
    EXPECT_FALSE(step.MarkShape(step.GetShapes()[0], 3));
    EXPECT_EQ(MonoRows(*step.GetOutput()), (TextRows{"2....", "2..##", "2..##", "2....", ".2222"}));
    EXPECT_EQ(step.GetOutput()->GetPaletteColors(), 5u);
}

TEST(CGMShapeExtents, MeasuresItsOutlineInARasterWithAnOffset) {
    const BitmapPtr page =
        MonoFromRows({".........", "..#####..", "..######.", "..######.", "..######.", "..######."}, 72);
    page->SetOffset(300, 400);
    CGMExtractShapeExtents step(page.get());
    step.Process();
    CGMShapeExtents shape = step.GetShapes().at(0);
    shape.EnsureMeasures(*page);
    EXPECT_EQ(shape.borderPixels, 18);
    // The deepest point is counted from the corner of the shape's box, which starts at column 2,
    // so it lies in column 4 of the raster.
    EXPECT_EQ(std::pair(shape.deepX, shape.deepY), std::pair(2, 2));
    // The nearest paper lies three pixels away, to its left and in the rows beyond the block.
    EXPECT_EQ(shape.deepest, 3);
    // The ink is a block of 6 by 5 pixels without one corner, hence 29.
    EXPECT_DOUBLE_EQ(shape.compactness, 4 * kPi * 29 / (18 * 18));
}

}  // namespace
