/*
 * Checks what GlyphCutter measures of a single shape: its size, ink, holes, balances and touch
 * word. A helper extracts the shapes of a page, hands the largest to a cutter, which takes a
 * bitmap of it out of the raster, and measures that bitmap at a given turn. The results are
 * compared with fixed values for drawn glyphs, with measurements of rasters that were really
 * turned, and with plain arithmetic at the limits of hole size and raster.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "glyphs/GlyphCutter.h"
#include "glyphs/TouchWord.h"
#include "shapes/CGMExtractShapeExtents.h"
#include "support/TestRasters.h"

namespace {

using namespace support;

// The shape with most ink.
CGMGlyphShape Measure(CGMBitmap& page, int degrees = 0) {
    // The page must hold at least one shape, because largestShape is dereferenced. Extractor and
    // cutter are made anew in each call, so no measurement can depend on the one before.
    CGMExtractShapeExtents step(&page, {.sizeDivisor = 300});
    step.Process();
    GlyphCutter cutter;
    cutter.MakeShapeBitmap(*step.ComputeStatistics().largestShape, page);
    return cutter.Measure(degrees);
}

BitmapPtr AsSeen(TextRows rows) {
    // The drawings are written from the top down, while row 0 of a raster is its lowest; without
    // the reversal a 7 would be measured upside down.
    std::ranges::reverse(rows);
    return MonoFromRows(rows);
}

auto FieldsOf(const CGMGlyphShape& glyph) {
    // The cast cuts the glyph down to its StrokeFeatures base, so the balances are copied and
    // compared as one value.
    return std::tuple(glyph.width, glyph.height, glyph.inkPixels, glyph.holePixels, glyph.holeCount, glyph.touches,
                      static_cast<const StrokeFeatures&>(glyph));
}

// The rule table was derived with these probes: whoever changes one must derive it again.
TEST(GlyphCutter, GivesTheTouchWordsAndFeaturesOfDrawnGlyphs) {
    // The four words belong to turns of 0, 90, 180 and 270 degrees, the features to the upright
    // glyph alone. The H looks the same after half a turn, so its first and third words are equal,
    // and so are the second and fourth.
    struct Case {
        TextRows rows;
        std::array<uint64_t, 4> touchesByTurn;
        StrokeFeatures features;
    };
    // clang-format off
    const Case cases[] = {
        {{"################",
          "################",
          ".............###",
          ".............###",
          "............###.",
          "............###.",
          "...........###..",
          "...........###..",
          "..........###...",
          ".........###....",
          ".........###....",
          "........###.....",
          "........###.....",
          ".......###......",
          "......###.......",
          "......###.......",
          ".....###........",
          ".....###........",
          "....###.........",
          "...###.........."},
         {0x20009b805f218183, 0x01005e22c9c21237, 0x0302ed4b3050c04c, 0x23007710a684633d},
         {1, 1, 0, 0, 1, 0}},
        {{".....########...",
          "...############.",
          "..####......####",
          ".###..........##",
          ".###............",
          "###.............",
          "###.............",
          "###.............",
          "###.............",
          "###.............",
          "###.............",
          "###.............",
          "###.............",
          ".###............",
          ".###..........##",
          "..####......####",
          "...############.",
          ".....########..."},
         {0x0302ffd90100c2d6, 0x21007fb0850c22bc, 0x00007fe01d0103e9, 0x0100ff7405c21373},
         {0, -1, 0, 0, 0, 0}},
        {{"####...####",
          ".##.....##.",
          ".##.....##.",
          ".##.....##.",
          ".##.....##.",
          ".##.....##.",
          ".#########.",
          ".##.....##.",
          ".##.....##.",
          ".##.....##.",
          ".##.....##.",
          ".##.....##.",
          "####...####"},
         {0x2100ff32e7c2330f, 0x03007fc27f01023f, 0x2100ff32e7c2330f, 0x03007fc27f01023f},
         {0, 0, 0, 0, 0, 0}},
        {{"###.........",
          "..##........",
          "...##.......",
          "....##......",
          "....###.....",
          "....####....",
          "...##.##....",
          "...##..##...",
          "..##...##...",
          "..##....##..",
          ".##.....##..",
          ".##......##.",
          "##.......###"},
         {0x02007f02a680610d, 0x20003f00ff21820b, 0x0000df02cfc69107, 0x03006f02f550800e},
         {-1, -1, 0, 0, -1, -1}},
        {{".########...",
          "##......###.",
          ".........##.",
          ".........##.",
          "........##..",
          "....#####...",
          "........###.",
          "..........##",
          "..........##",
          "..........##",
          "##......###.",
          ".########..."},
         {0x00007fc01c0001e9, 0x0100ff3041c00173, 0x0302dfd14100c2d6, 0x2100ffb0810c22bc},
         {0, 1, 0, 0, 0, -1}},
        {{"##.",
          ".#.",
          ".#.",
          ".#.",
          ".#.",
          ".#.",
          ".#.",
          ".#.",
          ".#.",
          ".#.",
          ".##",
          ".#."},
         {0x03005ff4060211c5, 0x0000000041000002, 0x03005ff2040020c5, 0x0000200020000008},
         {0, 0, 0, 0, 0, -1}},
    };
    // clang-format on
    uint64_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.front());
        const BitmapPtr page = AsSeen(c.rows);
        EXPECT_EQ(static_cast<StrokeFeatures>(Measure(*page)), c.features);
        for (int turn = 0; turn < 4; ++turn) {
            EXPECT_EQ(Measure(*page, 90 * turn).touches, c.touchesByTurn[turn]) << turn;
            seen |= c.touchesByTurn[turn];
        }
    }
    // Equality works both ways: each probe is touched in at least one turn of one glyph, and no
    // bit outside kAllTouches is set. A new probe therefore needs a drawing that touches it.
    EXPECT_EQ(seen, glyphs::kAllTouches);
}

TEST(GlyphCutter, MeasuresATurnAsItWouldTheTurnedRaster) {
    int holes = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        const BitmapPtr page = MonoNoiseBitmap(4 + seed * 7 % 45, 4 + seed * 11 % 47, 58, seed);
        for (const int degrees : {90, 180, 270}) {
            const BitmapPtr turned = CopyBitmap(L"Turned", *page);
            turned->FlipInPlace(degrees);
            EXPECT_EQ(FieldsOf(Measure(*page, degrees)), FieldsOf(Measure(*turned))) << seed << ' ' << degrees;
            holes += Measure(*turned).holeCount;
        }
    }
    // Guards against noise without holes, which would leave the hole fields untested; the sum
    // takes in 180 measurements.
    EXPECT_GT(holes, 100);
}

// The largest gap still taken for ink grows with the height. Rows one pixel of height apart fix
// the limit: a 3 by 1 gap is a hole in a glyph 15 high and ink in one 16 high, and 3 by 2 changes
// between 36 and 37.
TEST(GlyphCutter, TakesSmallGapsForInkByTheHeightOfTheGlyph) {
    // The glyph's height, the gap's width and height, and whether it is a hole.
    for (const auto& [height, gapWidth, gapHeight, isHole] : {std::tuple(15, 2, 1, false),
                                                              {15, 3, 1, true},
                                                              {16, 3, 1, false},
                                                              {19, 4, 1, true},
                                                              {20, 9, 1, false},
                                                              {20, 2, 2, false},
                                                              {36, 3, 2, true},
                                                              {37, 3, 2, false},
                                                              {42, 5, 2, true},
                                                              {43, 5, 2, false},
                                                              {43, 4, 3, true}}) {
        const BitmapPtr page = MonoBitmap(30, height, kMonoBlack);
        // Starts at column 20 and row 1 of a block 30 wide, so even the gap of 9 columns ends at
        // 28 and stays enclosed. A hole there lies low and to the right, hence the balances -1 and
        // 1.
        FillBytes(*page, CGMExtents::FromSize(20, 1, gapWidth, gapHeight), kMonoWhite);
        const CGMGlyphShape glyph = Measure(*page);
        SCOPED_TRACE(testing::Message() << height << ": " << gapWidth << 'x' << gapHeight);
        EXPECT_EQ(glyph.holeCount, isHole ? 1 : 0);
        EXPECT_EQ(glyph.holePixels, isHole ? gapWidth * gapHeight : 0);
        // An ignored gap is added to the ink: at height 16 the 3 by 1 gap leaves 480 ink pixels,
        // while at height 15 the sum is 447 and 3.
        EXPECT_EQ(glyph.inkPixels + glyph.holePixels, 30 * height);
        EXPECT_EQ(glyph.holeVerticalBalance, isHole ? -1 : 0);
        EXPECT_EQ(glyph.holeHorizontalBalance, isHole ? 1 : 0);
    }
}

TEST(GlyphCutter, LeavesOutOtherShapesAndFollowsTheRastersOffset) {
    const BitmapPtr alone = AsSeen({"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."});
    // The single dot lies within the ring's own extents, so cropping is not enough to leave it
    // out. The ring's corners meet diagonally and still make one shape.
    const BitmapPtr crowded = AsSeen({".......###..",  //
                                      "......#...#.",  //
                                      ".....#.....#",  //
                                      "##...#..#..#",  //
                                      ".....#.....#",  //
                                      "......#...#.",  //
                                      ".......###..",  //
                                      "............"});
    crowded->SetOffset(700, 900);
    EXPECT_EQ(FieldsOf(Measure(*crowded)), FieldsOf(Measure(*alone)));
    // Inside the ring the rows hold 3, 5, 5, 5 and 3 pixels.
    EXPECT_EQ(Measure(*alone).holePixels, 21);
}

TEST(GlyphCutter, StaysInsideTheSmallestGlyphsAndTheRaster) {
    GlyphCutter cutter;
    for (int width = 1; width <= 6; ++width) {
        for (int height = 1; height <= 6; ++height) {
            const BitmapPtr page = MonoBitmap(width, height, kMonoBlack);
            // The extents reach past the raster on all sides, and still nothing from outside it
            // may count as ink. One cutter serves 36 sizes in turn, so nothing left from an
            // earlier shape may show either.
            cutter.MakeShapeBitmap({.extents = {-2, -2, 9, 9}}, *page);
            for (const int degrees : {0, 90, 180, 270}) EXPECT_EQ(cutter.Measure(degrees).inkPixels, width * height);
            cutter.MakeShapeBitmap({.extents = {20, 20, 29, 29}}, *page);
            EXPECT_EQ(cutter.Measure(90).inkPixels, 0);
        }
    }
}

}  // namespace
