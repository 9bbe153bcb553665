/*
 * Pages are turned into maps whose cells are kDark, kBackground or kIsland, and the maps are
 * compared with plain rules, hand-drawn rows or counts. A map has a frame one cell wide, so page
 * pixel (x, y) lies at (x + 1, y + 1), and a page of 1 by 1 has a map of 3 by 3. The colour step
 * classifies pixels, drops small islands, takes in touching ink and may grow the rest; it also
 * tells whether the page has colour and suggests a threshold. The grey step separates grey areas
 * from the soft edges of ink. Spread, which moves one class into another, and the conversions
 * between cells and pixels are tested on their own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

#include "islands/CGMBuildColorIslands.h"
#include "islands/CGMBuildGrayIslands.h"
#include "islands/IslandMap.h"
#include "pictrix/CxImage.h"
#include "pixels/PixelLoops.h"
#include "support/LogCapture.h"
#include "support/TestRasters.h"

using namespace islands;
using namespace support;

namespace {

constexpr tagRGBQUAD kVivid = Rgb(255, 0, 0);
constexpr tagRGBQUAD kPlain = Rgb(180, 60, 60);
// A spread of 20 at middle lightness is a saturation of about 0.08: enough for an island, which
// needs 0.05 there, but below the 0.12 that HasColor asks for.
constexpr tagRGBQUAD kFaint = Rgb(138, 118, 118);

// Coordinates are page pixels, without the frame that the map adds.
void Paint(CGMBitmap& page, int x, int y, int width, int height, tagRGBQUAD color) {
    ColorViewOf(page).Crop(CGMExtents::FromSize(x, y, width, height)).Fill(color);
}

// The result is null when the step refuses the page, which the test of other depths relies on.
BitmapPtr MapOf(const BitmapPtr& page, bool grow = false) { return Run(CGMBuildColorIslands(page.get(), grow)); }
BitmapPtr GrayMapOf(const BitmapPtr& page) { return Run(CGMBuildGrayIslands(page.get())); }

}  // namespace

TEST(ColorIslands, ClassifiesPixels) {
    // The cases sit close to the limits. A mean of 223 is dark and 224 is background; a spread of
    // 15 is no colour and 16 is. Near black or white more saturation is needed: (40, 20, 20) has
    // 0.33 where about 0.56 is asked, while (40, 2, 2) has 0.90 against 0.66.
    const std::pair<tagRGBQUAD, uint8_t> cases[] = {
        {GrayColor(224), kBackground},     {Rgb(224, 224, 223), kDark},   {Rgb(135, 120, 120), kDark},
        {Rgb(136, 120, 120), kIsland},     {Rgb(40, 20, 20), kDark},      {Rgb(40, 2, 2), kIsland},
        {Rgb(240, 235, 220), kBackground}, {Rgb(255, 255, 200), kIsland},
    };
    for (const auto& [color, expected] : cases)
        EXPECT_EQ(ViewOf(*MapOf(ColorBitmap(8, 8, color)))(4, 4), expected) << +color.red << " " << +color.blue;
}

// The rule on the pixel's own lightness and saturation; the step looks them up by its brightest and darkest channel.
TEST(ColorIslands, ClassifyingAgreesWithThePlainRule) {
    std::mt19937 random(3);
    for (int i = 0; i < 4000; ++i) {
        // Half of them close to grey, where the rule is decided.
        const auto near = [&](int base) {
            return static_cast<uint8_t>(std::clamp(base + int(random() % 41) - 20, 0, 255));
        };
        const int base = static_cast<int>(random() % 256);
        const tagRGBQUAD color = i % 2 ? Rgb(near(base), near(base), near(base))
                                       : pixels::Unpacked(static_cast<uint32_t>(random()) & pixels::kRgbBits);

        // With an initializer list std::minmax returns values, not references, so both names stay
        // valid after this statement.
        const auto [darkest, brightest] = std::minmax({color.red, color.green, color.blue});
        // The result uses the colour fields as carriers: lightness is in blue and saturation in
        // green, both from 0 to 255.
        const tagRGBQUAD hsl = CxImage::RGBtoHSL(color);
        const double lightness = hsl.blue / 255.0;
        const double saturation = hsl.green / 255.0;
        // The saturation needed is a parabola over lightness: 0.05 at 0.5, but 3.5 * 0.16 + 0.05 =
        // 0.61 at 0.1 or 0.9. The spread is tested as well because near black and white tiny
        // differences already give a high saturation.
        const bool isColor = brightest - darkest >= 16 && 3.5 * std::pow(lightness - 0.5, 2) + 0.05 <= saturation;
        const uint8_t expected = isColor                                             ? kIsland
                                 : (color.red + color.green + color.blue) / 3 >= 224 ? kBackground
                                                                                     : kDark;

        // Sixteen pixels at 100 dpi pass the limit of 10, so a coloured page isn't wiped as a
        // speck.
        const BitmapPtr page = ColorBitmap(4, 4, color, 100);
        CGMBuildColorIslands step(page.get());
        ASSERT_TRUE(Succeeds(step));
        ASSERT_EQ(ViewOf(*step.GetOutput())(2, 2), expected) << +color.red << " " << +color.green << " " << +color.blue;
        // HasColor is stricter than the map: a page can be one island and still not count as
        // coloured.
        ASSERT_EQ(step.HasColor(), isColor && saturation >= 0.12);
    }
}

TEST(ColorIslands, RemovesExactlyTheIslandsBelowTheLimit) {
    // The limit steps up at 150 and at 300 dpi, and the resolutions 149 and 299 pin where.
    for (const auto& [dpi, limit] : {std::pair{149u, 10}, {150u, 16}, {299u, 16}, {300u, 34}}) {
        // Diagonals, which have the most neighbours for their size.
        const BitmapPtr page = ColorBitmap(50, 40, kWhite, dpi);
        for (int i = 0; i < limit; ++i) Paint(*page, i, i, 1, 1, kVivid);
        // This second diagonal is one pixel short of the limit. It runs five columns to the right,
        // so the two don't touch and can't count as one island.
        for (int i = 0; i < limit - 1; ++i) Paint(*page, i + 5, i, 1, 1, kVivid);
        const BitmapPtr map = MapOf(page);
        EXPECT_EQ(CountPixels(ViewOf(*map), kIsland), limit);
        // Page pixel (5, 0), where the short diagonal starts, is cell (6, 1).
        EXPECT_EQ(ViewOf(*map)(6, 1), kBackground);
    }
}

TEST(ColorIslands, WeighsColorAgainstInk) {
    // At 100 dpi an island needs 10 pixels; a speck's vivid pixels still count.
    const struct {
        tagRGBQUAD color;
        // A plain pixel in a surviving island outweighs 250 dark ones, so ten hold up to 2500
        // inclusive. A vivid one counts for 1000, but the ink must stay below the product: ten
        // fail at 10000 and five at 5000. Five plain pixels form no island and weigh nothing.
        int inkPixels;
        bool hasColor;
        int colorPixels = 10;
    } cases[] = {{kPlain, 2500, true}, {kPlain, 2501, false},   {kVivid, 9999, true},     {kVivid, 10000, false},
                 {kFaint, 0, false},   {kVivid, 4999, true, 5}, {kVivid, 5000, false, 5}, {kPlain, 100, false, 5}};
    for (const auto& c : cases) {
        const BitmapPtr page = ColorBitmap(100, 110, kWhite, 100);
        // Ink fills the page from the top, at most rows 0 to 99. It never reaches the colour in
        // row 105, which would otherwise take it in.
        std::ranges::fill(ColorViewOf(*page).Pixels().first(c.inkPixels), kBlack);
        Paint(*page, 0, 105, c.colorPixels, 1, c.color);
        CGMBuildColorIslands step(page.get());
        ASSERT_TRUE(Succeeds(step));
        EXPECT_EQ(step.HasColor(), c.hasColor) << c.inkPixels;
        EXPECT_EQ(CountPixels(ViewOf(*step.GetOutput()), kIsland), c.colorPixels < 10 ? 0 : c.colorPixels);

        // The verdict alone must agree with the full run on colour and threshold, though it leaves
        // no map behind.
        CGMBuildColorIslands verdict(page.get(), true, CGMBuildColorIslands::Reads::Verdict);
        ASSERT_TRUE(Succeeds(verdict));
        EXPECT_EQ(verdict.HasColor(), c.hasColor) << c.inkPixels;
        EXPECT_EQ(verdict.GetThreshold(), step.GetThreshold());
        EXPECT_EQ(verdict.GetOutput(), nullptr);
    }
}

TEST(ColorIslands, SuggestsAThresholdAboveLightInk) {
    const struct {
        // Bins are eight grey levels wide. Where the fullest bin is accepted, the threshold is the
        // start of the next one: 20 gives 21 * 8 = 168 and 26 gives 27 * 8 = 216. The other cases
        // give 144.
        int fullestBin, otherBin, threshold;
    } cases[] = {{20, 10, 168}, {21, 18, 144}, {24, 19, 200}, {24, 3, 200},
                 {26, 19, 216}, {27, 19, 144}, {10, 20, 144}, {31, 0, 144}};
    for (const auto& c : cases) {
        // Two of the three pixels keep the first grey, which makes its bin the fullest.
        const BitmapPtr page = ColorBitmap(3, 1, GrayColor(c.fullestBin * 8));
        Paint(*page, 0, 0, 1, 1, GrayColor(c.otherBin * 8));
        CGMBuildColorIslands step(page.get());
        ASSERT_TRUE(Succeeds(step));
        EXPECT_EQ(step.GetThreshold(), c.threshold) << c.fullestBin << " " << c.otherBin;
    }
}

TEST(ColorIslands, TakeInTouchingInkAndGrowInsideTheFrame) {
    const BitmapPtr page = ColorBitmap(10, 4, kWhite, 100);
    // Ten pixels are exactly the limit at 100 dpi, so the island survives.
    Paint(*page, 0, 0, 5, 2, kVivid);
    // This ink touches the island at a corner and its second pixel touches the first, so both are
    // taken in. The single pixel painted next touches neither and stays dark.
    Paint(*page, 5, 2, 2, 1, kBlack);
    Paint(*page, 8, 1, 1, 1, kBlack);
    EXPECT_EQ(MonoRows(*MapOf(page)), (TextRows{"............", ".22222......", ".22222...#..", "......22....",
                                                "............", "............"}));
    // Growing adds one cell of background around the island but leaves the frame alone. The grown
    // island now lies beside the ink in cell 9, which stays dark, so ink is taken in before the
    // growing.
    EXPECT_EQ(MonoRows(*MapOf(page, true)), (TextRows{"............", ".222222.....", ".22222222#..", ".22222222...",
                                                      ".....2222...", "............"}));
}

TEST(ColorIslands, ANearlyFullPageBecomesOnePicture) {
    LogCapture log;
    const BitmapPtr page = ColorBitmap(300, 300, kPlain);
    // The hole is 100 of 90000 pixels, about 0.11 percent, and gets filled: the count below
    // includes it.
    Paint(*page, 10, 10, 10, 10, kWhite);
    const BitmapPtr map = MapOf(page);
    EXPECT_EQ(CountPixels(ViewOf(*map), kIsland), 300 * 300);
    // The map itself carries the decision, as a request for DCT compression with its quality.
    EXPECT_TRUE(map->UseDCTCompression());
    EXPECT_EQ(map->GetDCTQuality(), 80);
    EXPECT_THAT(log.Text(), testing::HasSubstr("All Color: 1, 89900, 89900, 89900, 98.57"));

    // The hole is now 200 pixels, about 0.22 percent, and the page is no longer taken as one
    // picture.
    Paint(*page, 10, 10, 20, 10, kWhite);
    EXPECT_FALSE(MapOf(page)->UseDCTCompression());
}

TEST(ColorIslands, ADenseSpatterBecomesOnePicture) {
    // The blocks cover the same share of both pages, 49 of 64 pixels, so the number of islands
    // decides: 20 rows give 500 and 21 give 525. The gap of one pixel keeps the blocks apart.
    for (const auto& [rows, isPicture] : {std::pair{20, false}, {21, true}}) {
        const BitmapPtr page = ColorBitmap(25 * 8, rows * 8);
        for (int i = 0; i < 25 * rows; ++i) Paint(*page, i % 25 * 8, i / 25 * 8, 7, 7, kPlain);
        EXPECT_EQ(MapOf(page)->UseDCTCompression(), isPicture);
    }
}

TEST(GrayIslands, DropTheSoftEdgesOfInkAndKeepGrayAreas) {
    // In the first run the grey lies within two pixels of the ink and becomes dark as its edge. In
    // the second it reaches a third pixel and survives as an island, which ends up covering the
    // three grey pixels and one more on either side, ink on the left and white on the right.
    const BitmapPtr page = GrayFromRows({{255, 99, 99, 0, 99, 255, 255, 255, 0, 0, 99, 99, 99, 255, 255}});
    const BitmapPtr map = GrayMapOf(page);
    EXPECT_EQ(MonoRows(*map)[1], "..####...#22222..");
    EXPECT_EQ(MonoRows(*map)[0], std::string(17, '.'));
}

TEST(GrayIslands, FindBlackAndWhiteThroughThePalette) {
    const BitmapPtr page = MonoFromRows({"2#.##3##"});
    // The raster holds indices 0 to 3, and just the palette tells that 0 is white and 1 black.
    // Read as grey levels, all four would be nearly black.
    const tagRGBQUAD palette[] = {kWhite, kBlack, GrayColor(90), GrayColor(91)};
    const BitmapPtr indexed = NewBitmap(L"Indexed", 8, 1, 300, 300, 1, NewPixels::Zero);
    indexed->SetPalette(palette, 4);
    ViewOf(*indexed).CopyFrom(ViewOf(*page));
    EXPECT_EQ(MonoRows(*GrayMapOf(indexed))[1], ".222.222..");
}

TEST(IslandMaps, SpreadingAgreesWithJudgingACopy) {
    // 1 by 1 and 2 by 7 consist of frame alone and must not change; 3 by 3 has a single inner
    // cell.
    for (const auto& [width, height] : {std::pair{1, 1}, {3, 3}, {2, 7}, {70, 9}}) {
        const BitmapPtr map = MonoNoiseBitmap(width, height, 0, 1);
        std::mt19937 random(static_cast<uint32_t>(width));
        for (uint8_t& value : ViewOf(*map).Pixels()) value = static_cast<uint8_t>(random() % 3);
        for (const auto& [grower, into] : {std::pair{kDark, kIsland}, {kIsland, kBackground}}) {
            // The reference judges this copy, so a cell that has just changed can't pass the
            // change on within the same call. The second pair then works on the result of the
            // first.
            const BitmapPtr before = CopyBitmap(L"Test", *map);
            const PixelView<const uint8_t> old = ViewOf(std::as_const(*before));
            Spread(ViewOf(*map), grower, into);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    bool touches = false;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) touches |= old.At(x + dx, y + dy, kVisited) == grower;
                    // Frame cells keep their value, but they can still make an inner cell change.
                    const bool inFrame = x == 0 || y == 0 || x == width - 1 || y == height - 1;
                    const uint8_t expected = !inFrame && old(x, y) == into && touches ? grower : old(x, y);
                    ASSERT_EQ(ViewOf(*map)(x, y), expected) << width << " x " << height << " at " << x << ", " << y;
                }
        }
    }
}

// A map of a page at an odd resolution has a resolution that is not the page's over a power of two.
TEST(IslandMaps, ACellLiesOneCellInFromTheFrameAndSpansWholeHalvings) {
    const struct {
        unsigned pageDpi;
        unsigned mapDpi;
        int cellPixels;
    } sizes[] = {{300, 75, 4}, {350, 87, 4}, {75, 37, 2}, {600, 75, 8}, {200, 200, 1}};
    // 350 dpi halved twice is 175 and then 87, so the quotient 4.02 has to come out as 4.
    for (const auto& [pageDpi, mapDpi, cellPixels] : sizes)
        EXPECT_EQ(CellPixels(pageDpi, mapDpi), cellPixels) << pageDpi << " over " << mapDpi;

    // Cell c covers the pixels from (c - 1) * 4 to c * 4 - 1. Cell 0 is the frame and lies at -4
    // to -1, off the page.
    EXPECT_EQ(PixelsUnder({1, 1, 1, 1}, 4), CGMExtents(0, 0, 3, 3));
    EXPECT_EQ(PixelsUnder({0, 2, 3, 5}, 4), CGMExtents(-4, 4, 11, 19));
    EXPECT_EQ(CellsOver({0, 0, 3, 3}, 4), CGMExtents(1, 1, 1, 1));
    // The way back is p / 4 + 1, so a partly covered cell counts whole: pixels 3 to 8 touch cells
    // 1 to 3.
    EXPECT_EQ(CellsOver({3, 4, 8, 19}, 4), CGMExtents(1, 2, 3, 5));
}

TEST(IslandMaps, TinyRastersWorkAndOtherDepthsAreRefused) {
    for (const int side : {1, 2}) {
        // Even at 1 dpi and with growing, the map is the page plus one frame cell on each side.
        EXPECT_EQ(MapOf(ColorBitmap(side, 1, kVivid, 1), true)->GetWidth(), side + 2u);
        EXPECT_EQ(GrayMapOf(GrayBitmap(1, side, 128, 1))->GetHeight(), side + 2u);
    }
    // A refused depth and a null page both end in no map.
    EXPECT_FALSE(MapOf(GrayBitmap(4, 4)));
    EXPECT_FALSE(GrayMapOf(ColorBitmap(4, 4)));
    EXPECT_FALSE(MapOf(nullptr));
}
