/*
 * Tests the removal of scanner noise on two levels. The table feeds boxes and ink shares straight
 * to the rules that tell noise from content; the other tests run the whole step on drawn pages and
 * compare the mask it returns, which is null when there is nothing to mask. Row 0 is the foot of
 * the page throughout.
 */
#include <gtest/gtest.h>

#include "islands/IslandMap.h"
#include "shapes/CGMRemoveScannerNoise.h"
#include "shapes/ScannerNoiseRules.h"
#include "support/TestRasters.h"

namespace {

CGMExtents BoxAt(int x, int y, int width, int height) { return CGMExtents::FromSize(x, y, width, height); }

TEST(ScannerNoiseRules, TellNoiseFromContentThatReachesTheEdges) {
    // Letter size at 150 dpi: an edge is touched within 18 pixels.
    const BitmapPtr page = support::MonoBitmap(1275, 1650, kMonoWhite, 150);
    // Here `fill` is the share of the box that is ink. Many rows differ from a neighbour in
    // little, to pin a limit: a rule across the page is content 100 pixels above the foot but
    // noise at 30, and a solid corner panel is content where a half-filled one is noise.
    const struct {
        const char* what;
        CGMExtents box;
        double fill;
        bool noise;
        CGMRemoveScannerNoise::Options options{};
        double edgeStripInkPercent = 0;
    } cases[] = {
        {"shadow along an edge", BoxAt(0, 0, 30, 1650), 1, true},
        {"hairline frame of the lid", BoxAt(0, 0, 1275, 1650), 0.005, true},
        {"heavy frame", BoxAt(0, 0, 1275, 1650), 0.02, false},
        {"thin shadow from a corner", BoxAt(0, 0, 20, 340), 1, true},
        {"stouter shape from a corner", BoxAt(0, 0, 24, 290), 1, false},
        {"solid panel in a corner", BoxAt(0, 0, 300, 300), 1, false},
        {"torn corner", BoxAt(0, 0, 300, 300), 0.5, true},
        {"print and specks of dark paper in a corner", BoxAt(0, 0, 330, 300), 0.4, false},
        {"the same, its strip along the edges half inked", BoxAt(0, 0, 330, 300), 0.4, false, {}, 74.9},
        {"the frame of a lid in a corner, solid along the edges", BoxAt(0, 0, 345, 345), 0.25, true, {}, 75},
        {"the same, as a band along an edge", BoxAt(0, 0, 1275, 300), 0.4, true},
        {"ragged shadow in a corner", BoxAt(0, 0, 330, 300), 0.6, true},
        {"shadow a sixth of an inch thick around a corner", BoxAt(0, 0, 300, 400), 0.11, true},
        {"rule across the page", BoxAt(0, 100, 1275, 10), 1, false},
        {"rule across the page near its foot", BoxAt(0, 30, 1275, 10), 1, true},
        {"rule down the page", BoxAt(100, 0, 10, 1650), 1, false},
        {"band from one edge", BoxAt(0, 400, 1200, 90), 0.5, false},
        {"band from one edge near the foot", BoxAt(0, 100, 1200, 90), 0.5, true},
        {"table from one edge", BoxAt(0, 100, 1000, 200), 0.15, false},
        {"blob", BoxAt(400, 400, 300, 100), 0.9, false},
        {"blob, when asked for", BoxAt(400, 400, 300, 100), 0.9, true, {.removeBlobs = true}},
        {"staple", BoxAt(20, 700, 12, 120), 1, false},
        {"staple on a sheet", BoxAt(20, 700, 12, 120), 1, true, {.isSheet = true}},
        {"word in the footer", BoxAt(500, 20, 75, 10), 0.7, false, {.isSheet = true}},
        {"speck in the footer", BoxAt(500, 20, 8, 2), 1, true, {.isSheet = true}},
        {"word in the header", BoxAt(500, 1620, 75, 10), 0.7, false, {.isSheet = true}},
        {"speck in the header", BoxAt(500, 1620, 8, 2), 1, true, {.isSheet = true}},
        {"speck in the left margin", BoxAt(20, 800, 8, 8), 1, true, {.isSheet = true}},
        {"speck in the right margin", BoxAt(1247, 800, 8, 8), 1, true, {.isSheet = true}},
        {"chart on a tint box in the margin", BoxAt(275, 600, 995, 271), 0.69, false},
        {"bed beyond a short sheet", BoxAt(0, 1350, 1275, 300), 1, true},
    };
    for (const auto& c : cases) {
        const auto ink = static_cast<int64_t>(c.fill * static_cast<double>(c.box.Area()));
        shapes::EdgeMeasures measures = shapes::MeasureAgainstEdges(c.box, ink, *page, c.options.isSheet);
        // The page stays blank, so the share of ink in the strip along the edges has to come from
        // the table; 75 is enough for the lid's frame.
        measures.edgeStripInkPercent = c.edgeStripInkPercent;
        EXPECT_EQ(shapes::IsScannerNoise(measures, c.options.removeBlobs), c.noise) << c.what;
    }
}

class ScannerNoise : public testing::Test {
protected:
    BitmapPtr Mask() { return ::Run(CGMRemoveScannerNoise(m_page, m_colorMask, {})); }

    BitmapPtr m_page = support::MonoBitmap(1200, 1800);
    // Null unless a test sets it, which runs the step without a color mask.
    BitmapPtr m_colorMask;
};

TEST_F(ScannerNoise, MasksAShadowAndCompletesTheBorderLinesButSparesContent) {
    FillBytes(*m_page, BoxAt(400, 400, 200, 200), kMonoBlack);
    EXPECT_FALSE(Mask());

    FillBytes(*m_page, BoxAt(0, 0, 40, 1800), kMonoBlack);
    const BitmapPtr mask = Mask();
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->GetXDpi(), 150u);

    const BitmapPtr expected = support::MonoBitmap(600, 900);
    // The mask has half the page's resolution: the shadow of 40 columns becomes 20 and is widened
    // by 2. The rows at foot and head are the completed border lines, and the block in the middle
    // is absent.
    for (const CGMExtents& noise : {BoxAt(0, 0, 22, 900), BoxAt(0, 0, 600, 1), BoxAt(0, 899, 600, 1)})
        FillBytes(*expected, noise, kMonoBlack);
    EXPECT_TRUE(support::SamePixels(*mask, *expected));

    // The edges are those of the raster, wherever it lies on the page.
    m_page->SetOffset(2400, 3600);
    const BitmapPtr moved = Mask();
    ASSERT_TRUE(moved);
    EXPECT_TRUE(support::SamePixels(*moved, *expected));
}

// The dark frame of a lid, legs 2.3 inches long and 0.3 inch thick, in the corner of a letter page at 300 dpi; and a
// grid of the same size there, which leaves paper along the edges.
TEST(ScannerNoiseCorner, MasksTheFrameOfALidButNotPrintOfItsSize) {
    BitmapPtr noColor;
    const auto mask = [&](BitmapPtr& page) { return ::Run(CGMRemoveScannerNoise(page, noColor, {})); };
    BitmapPtr lid = support::MonoBitmap(2550, 3300);
    FillBytes(*lid, BoxAt(0, 0, 690, 90), kMonoBlack);
    FillBytes(*lid, BoxAt(0, 0, 90, 690), kMonoBlack);
    const BitmapPtr masked = mask(lid);
    ASSERT_TRUE(masked);
    // At half scale these points stand for (600, 40) and (40, 600) on the page, one far out on
    // each leg of the frame.
    EXPECT_EQ(ViewOf(std::as_const(*masked))(300, 20), kMonoBlack);
    EXPECT_EQ(ViewOf(std::as_const(*masked))(20, 300), kMonoBlack);

    BitmapPtr grid = support::MonoBitmap(2550, 3300);
    // On the outermost row the 17 upright lines ink 68 of 690 pixels, about a tenth, where the
    // lid's frame inks them all.
    for (int at = 10; at < 690; at += 40) {
        FillBytes(*grid, BoxAt(at, 0, 4, 690), kMonoBlack);
        FillBytes(*grid, BoxAt(0, at, 690, 4), kMonoBlack);
    }
    EXPECT_FALSE(mask(grid));
}

TEST_F(ScannerNoise, LeavesOneHugeShapeButNotTwo) {
    // The band takes 240 of 1200 columns, a fifth of the page. Alone it is left in place; with its
    // twin at the opposite edge a mask results.
    FillBytes(*m_page, BoxAt(0, 0, 240, 1800), kMonoBlack);
    EXPECT_FALSE(Mask());
    FillBytes(*m_page, BoxAt(960, 0, 240, 1800), kMonoBlack);
    EXPECT_TRUE(Mask());
}

TEST_F(ScannerNoise, SparesWhatAColorMaskOfAFittingSizeMarks) {
    FillBytes(*m_page, BoxAt(0, 0, 40, 1800), kMonoBlack);
    const auto sparedWith = [&](int width, int height, unsigned dpi) {
        m_colorMask = support::MonoBitmap(width, height, kMonoWhite, dpi);
        // A fitting color mask has one pixel more on each side than the page at its resolution:
        // 602 by 902 for 600 by 900 at 150 dpi. The island at (4, 101) therefore means (3, 100) on
        // the page.
        ViewOf (*m_colorMask)(4, 101) = islands::kIsland;
        const BitmapPtr mask = Mask();
        // The crop covers just the shadow's 20 columns, where a white pixel can only be one that
        // was spared.
        return BoundingBox(ViewOf(*mask).Crop(BoxAt(0, 0, 20, 900)), [](uint8_t value) { return value == kMonoWhite; });
    };
    EXPECT_EQ(sparedWith(602, 902, 150), BoxAt(3, 100, 1, 1));
    // At 75 dpi one pixel covers two by two of the mask, so (3, 100) becomes (6, 200).
    EXPECT_EQ(sparedWith(302, 452, 75), BoxAt(6, 200, 2, 2));
    // Without the extra border the size doesn't fit, the color mask is ignored and nothing is
    // spared.
    EXPECT_FALSE(sparedWith(300, 450, 75).valid);
}

}  // namespace
