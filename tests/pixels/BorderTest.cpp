/*
 * Runs the steps that deal with a page's edges, from finding the ink and cutting to it to padding,
 * cleaning, dilating and inverting, on rasters with hand-placed ink. Inputs come from helpers, and
 * results are compared as rows, colors or extents. Extents hold inclusive corners, so a box one
 * pixel wide has equal left and right. Cropping and noise removal also have modes without an
 * output, which are held against the result of the ordinary mode.
 */
#include <array>

#include "pixels/CGMAddWhitePadding.h"
#include "pixels/CGMCropWhite.h"
#include "pixels/CGMDetectWhiteOnBlack.h"
#include "pixels/CGMDilateEdges.h"
#include "pixels/CGMRemoveBoundaryNoise.h"
#include "pixels/CGMSmoothWhites.h"
#include "pixels/Rasters.h"

namespace {

CGMExtents CropOf(const BitmapPtr& bitmap, CropOptions options = {}) {
    return PlacementOf(*OutputOf(CGMCropWhite(bitmap.get(), options)));
}

TEST(CropWhite, FindsTheInkOfEachLayout) {
    // By default 223 is ink and 224 is paper; with darkThreshold the limit lies between 143 and
    // 144. So the default box covers 223, 144 and 143, while the dark one holds just the pixel at
    // (2, 2), which the offset places at (12, 22).
    const BitmapPtr gray = GrayFromRows({{224, 255, 255, 255}, {255, 223, 144, 255}, {255, 255, 143, 255}});
    gray->SetOffset(10, 20);
    EXPECT_EQ(CropOf(gray), CGMExtents(11, 21, 12, 22));
    EXPECT_EQ(CropOf(gray, {.darkThreshold = true}), CGMExtents(12, 22, 12, 22));
    EXPECT_EQ(ByteRowsOf(*OutputOf(CGMCropWhite(gray.get()))), (ByteRows{{223, 144}, {255, 143}}));
    EXPECT_EQ(CropOf(ColorRows(3, {Rgb(255, 255, 0), kRed, kWhite})), CGMExtents(1, 0, 1, 0));
    // A clear palette entry counts as ink, both alone between whites and on either side of red.
    EXPECT_EQ(CropOf(IndexedRows({{1, 0, 1}}, {kClear, kWhite})), CGMExtents(1, 0, 1, 0));
    EXPECT_EQ(CropOf(IndexedRows({{0, 1, 0}}, {kClear, kRed})), CGMExtents(0, 0, 2, 0));

    const BitmapPtr blank = GrayBitmap(100, 5);
    CGMCropWhite step(blank.get());
    // A blank page is not cut to nothing: 8 of its 100 columns and all 5 rows remain.
    EXPECT_EQ(PlacementOf(*OutputOf(step)), CGMExtents(0, 0, 7, 4));
    EXPECT_TRUE(step.IsAllWhite());

    // Without an output the box is in the input's own pixels, offset or not.
    for (CGMBitmap* raster : {gray.get(), blank.get()}) {
        CGMCropWhite crop(raster);
        CGMCropWhite box(raster, {.boxOnly = true});
        ASSERT_TRUE(Succeeds(crop) && Succeeds(box));
        EXPECT_EQ(box.GetOutput(), nullptr);
        EXPECT_EQ(box.IsAllWhite(), crop.IsAllWhite());
        const CGMExtents placed = PlacementOf(*crop.GetOutput());
        // The placement carries the raster's offset, (10, 20) for the first one, so taking it off
        // gives the box.
        EXPECT_EQ(box.GetBox(),
                  placed.Translated(-static_cast<int32_t>(raster->GetDx()), -static_cast<int32_t>(raster->GetDy())));
    }
}

// The box of a grey whose levels are read through a table is that of the grey that the table would make.
TEST(CropWhite, MeasuresAGreyThroughItsSmoothedLevels) {
    const BitmapPtr gray = GrayFromRows({{255, 220, 255, 255}, {255, 255, 100, 250}, {30, 255, 255, 255}});
    for (const uint8_t threshold : {0, 25, 40, 200, 255}) {
        // Handed over by pointer below, so the table has to outlive the step that reads it.
        const std::array<uint8_t, 256> levels = CGMSmoothWhites::GrayLevels(threshold);
        const BitmapPtr smoothed = OutputOf(CGMSmoothWhites(gray.get(), threshold));
        CGMCropWhite direct(smoothed.get(), {.boxOnly = true});
        CGMCropWhite mapped(gray.get(), {.boxOnly = true, .grayLevels = &levels});
        ASSERT_TRUE(Succeeds(direct) && Succeeds(mapped)) << int{threshold};
        EXPECT_EQ(mapped.GetBox(), direct.GetBox()) << int{threshold};
        EXPECT_EQ(mapped.IsAllWhite(), direct.IsAllWhite()) << int{threshold};
    }
    const std::array<uint8_t, 256> levels = CGMSmoothWhites::GrayLevels(40);
    CGMCropWhite mapped(gray.get(), {.boxOnly = true, .grayLevels = &levels});
    ASSERT_TRUE(Succeeds(mapped));
    // At 40, levels from 215 up turn white, so 220 no longer counts and row 0 drops out; 100 at
    // (2, 1) and 30 at (0, 2) span the box. Without the table 220 would be ink.
    EXPECT_EQ(mapped.GetBox(), CGMExtents(0, 1, 2, 2));
}

TEST(CropWhite, KeepsWhatDescribesThePixels) {
    const BitmapPtr mono = MonoFromRows({".#2."});
    mono->SetMonoTransparent();
    mono->SetDCTCompression(true, 33);
    const BitmapPtr crop = OutputOf(CGMCropWhite(mono.get()));
    EXPECT_THAT(MonoRows(*crop), ElementsAre("#2"));
    EXPECT_TRUE(crop->IsMono() && crop->IsTransparent() && crop->UseDCTCompression());
    EXPECT_EQ(crop->GetDCTQuality(), 33);
    // A transparent index that came along without its palette entry would point past the end.
    EXPECT_LT(crop->GetTransparentIndex(), crop->GetPaletteColors());
    EXPECT_EQ(OutputOf(CGMCropWhite(GrayPage(4, 4, 200, 100).get()))->GetYDpi(), 200u);
}

TEST(CropWhite, ClearsLinesWithUnderTwoPercentOfInk) {
    const BitmapPtr page = MonoBitmap(200, 200);
    // Of 200 pixels, 2 percent is 4. Row 10 and column 120 have 3 each and are dropped; row 90 has
    // exactly 4 and stays, so the bottom edge is 90.
    FillBytes(*page, {50, 50, 59, 59}, kMonoBlack);
    FillBytes(*page, {50, 10, 52, 10}, kMonoBlack);
    FillBytes(*page, {50, 90, 53, 90}, kMonoBlack);
    FillBytes(*page, {120, 50, 120, 52}, kMonoBlack);
    EXPECT_EQ(CropOf(page, {.clearSparseLines = true}), CGMExtents(50, 50, 59, 90));
    EXPECT_EQ(CropOf(page), CGMExtents(50, 10, 120, 90));
}

TEST(AddWhitePadding, UsesTheWhiteOfEachLayout) {
    const auto padded = [](const BitmapPtr& page) { return OutputOf(CGMAddWhitePadding(page.get(), 1)); };
    EXPECT_THAT(MonoRows(*padded(MonoFromRows({"##", ".#"}))), ElementsAre("##.", ".#."));
    EXPECT_EQ(ByteRowsOf(*padded(GrayFromRows({{7}}))), (ByteRows{{7, 255}}));
    EXPECT_EQ(ByteRowsOf(*padded(IndexedRows({{0}}, {kRed, kBlack, kWhite}))), (ByteRows{{0, 2}}));
    EXPECT_THAT(ColorsOf(*padded(ColorRows(1, {kRed}))), ElementsAre(kRed, tagRGBQUAD{255, 255, 255, 255}));
    EXPECT_EQ(padded(GrayPage(1, 1, 200, 100))->GetYDpi(), 200u);
}

// At 160 dpi the strips are 30, 20, 10 and 5 pixels wide.
TEST(RemoveBoundaryNoise, PaintsTheWidestStripThatIsLightEnough) {
    struct Case {
        const char* name;
        CGMExtents mark;
        bool isSheet;
        double skew;
        bool removed;
        // Ink further in that has to survive, by default a single pixel.
        CGMExtents other = {200, 200, 200, 200};
        // Right and bottom lie before left and top, so the default paints nothing.
        CGMExtents bar = {0, 0, -1, -1};
    };
    // A strip 30 wide has 12000 pixels. 10 dark ones (2 by 5) are let through, 12 (3 by 4) are
    // not, but a sheet takes them. With text from x = 22 on, the 30 strip is too dark and the 20
    // strip is painted, which still covers x = 3. Rows 29 and 370 are just out of reach. At a skew
    // of 1 the right strip is painted beside ink 200 rows tall, but not beside 160.
    const Case cases[] = {
        {"speck on the left", {25, 200, 26, 204}, false, 0, true},
        {"too much for a clipping", {25, 200, 27, 203}, false, 0, false},
        {"but not for a sheet", {25, 200, 27, 203}, true, 0, true},
        {"beside text that reaches in", {3, 200, 3, 202}, false, 0, true, {22, 100, 60, 140}},
        {"speck at the top", {200, 28, 204, 28}, false, 0, true},
        {"in the innermost row", {200, 29, 204, 29}, false, 0, false},
        {"in the innermost row at the bottom", {200, 370, 204, 370}, false, 0, false},
        {"shadow of the edge", {399, 0, 399, 399}, true, 0.49, true},
        {"shadow of a tilted sheet", {399, 40, 399, 360}, true, -0.5, false},
        {"right of tall ink", {380, 200, 380, 204}, false, 1, true, {200, 40, 200, 239}},
        {"right of short ink", {380, 200, 380, 204}, false, 1, false, {200, 40, 200, 199}},
        // The line's run starts in a wide bar, whose rows are all dark for long stretches.
        {"right of a line through a bar", {380, 200, 380, 204}, false, 1, true, {200, 40, 200, 239}, {40, 40, 330, 99}},
    };
    for (const Case& c : cases) {
        const BitmapPtr pages[] = {MonoBitmap(400, 400, kMonoWhite, 160), GrayBitmap(400, 400, 225, 160),
                                   ColorBitmap(400, 400, kWhite, 160)};
        for (const BitmapPtr& page : pages) {
            FillBytes(*page, c.mark, 0);
            FillBytes(*page, c.other, 0);
            FillBytes(*page, c.bar, 0);
            // The copy has to be made first, since the in-place step below paints the page itself.
            const BitmapPtr clean = OutputOf(CGMRemoveBoundaryNoise(page.get(), kWhite, c.isSheet, c.skew));
            EXPECT_EQ(clean->GetPixelColor(c.mark.left, c.mark.top), c.removed ? kWhite : kBlack) << c.name;
            EXPECT_EQ(clean->GetPixelColor(c.other.left, c.other.top), kBlack) << c.name;
            // In place, the page itself comes out as the copy would.
            CGMRemoveBoundaryNoise inPlace(page.get(), kWhite, c.isSheet, c.skew, /*inPlace=*/true);
            ASSERT_TRUE(Succeeds(inPlace));
            EXPECT_EQ(inPlace.GetOutput(), nullptr);
            EXPECT_TRUE(SamePixels(*page, *clean)) << c.name;
        }
    }
}

TEST(RemoveBoundaryNoise, LeavesCleanStripsAndSmallRastersAlone) {
    // Strips without a dark pixel are not repainted: 230 stays 230 and does not become white.
    const BitmapPtr clean = GrayBitmap(400, 400, 230, 160);
    EXPECT_TRUE(SamePixels(*OutputOf(CGMRemoveBoundaryNoise(clean.get(), kWhite, true)), *clean));
    // One inch wide at 160 dpi: the dot at the left edge stays, although it is smaller than the
    // speck removed above.
    const BitmapPtr narrow = GrayBitmap(160, 400, 255, 160);
    ViewOf (*narrow)(0, 200) = 0;
    EXPECT_TRUE(SamePixels(*OutputOf(CGMRemoveBoundaryNoise(narrow.get(), kWhite, true)), *narrow));
}

TEST(DilateEdges, CarriesTheOutermostInkToTheBorder) {
    // The middle column stops at a rim with darker ink behind it; the one after it has no ink.
    const BitmapPtr gray = GrayFromRows(
        {{255, 255, 255, 255, 255}, {255, 90, 224, 255, 255}, {255, 240, 30, 225, 255}, {255, 255, 255, 255, 255}});
    EXPECT_EQ(ByteRowsOf(*OutputOf(CGMDilateEdges(gray.get()))), (ByteRows(4, {30, 30, 30, 30, 30})));
    // The middle row has no ink and comes out as 50, like the row above it, not as 40, like the
    // row below.
    EXPECT_EQ(ByteRowsOf(*OutputOf(CGMDilateEdges(GrayFromRows({{255, 50}, {255, 255}, {40, 60}}).get()))),
              (ByteRows{{50, 50}, {50, 50}, {40, 40}}));

    // Ink to this step, though the crop above leaves out an even stronger yellow.
    const tagRGBQUAD yellow = Rgb(255, 255, 100);
    EXPECT_THAT(ColorsOf(*OutputOf(CGMDilateEdges(ColorRows(2, {kWhite, yellow}).get()))), ElementsAre(yellow, yellow));

    const BitmapPtr flat = GrayBitmap(30, 30, 100);
    const BitmapPtr framed = OutputOf(CGMDilateEdges(flat.get(), 1));
    // Nine pixels on each side go to black, which leaves 30 - 2 * 9 = 12, from 9 to 20.
    EXPECT_EQ(BoundingBox(ViewOf(*framed), [](uint8_t level) { return level != 0; }), CGMExtents(9, 9, 20, 20));
}

TEST(DetectWhiteOnBlack, InvertsAMostlyBlackPageWithoutItsMargin) {
    const auto detected = [](const TextRows& rows) {
        const BitmapPtr page = MonoFromRows(rows);
        CGMDetectWhiteOnBlack step(page.get());
        const TextRows result = MonoRows(*OutputOf(step));
        EXPECT_EQ(step.IsWhiteOnBlack(), result != rows);
        // Kept by the caller, a page that is dark on light gets no copy.
        CGMDetectWhiteOnBlack keeping(page.get(), /*keepDarkOnLight=*/true);
        EXPECT_TRUE(Succeeds(keeping));
        EXPECT_EQ(keeping.GetOutput() != nullptr, step.IsWhiteOnBlack());
        EXPECT_EQ(keeping.GetOutput() ? MonoRows(*keeping.GetOutput()) : MonoRows(*page), result);
        return result;
    };
    // 11 of 15 pixels are black, so the page is inverted, but the white first column stays white
    // instead of turning into a black bar. In the next page 3 of 5 is not enough.
    EXPECT_THAT(detected({".####", ".#.##", ".####"}), ElementsAre(".....", "..#..", "....."));
    EXPECT_THAT(detected({"###.."}), ElementsAre("###.."));
    // Two thirds black, but the first pixel, which is all that the first look sees, is white.
    EXPECT_THAT(detected({".##"}), ElementsAre(".##"));
    // A grey raster gives no output, however black it is.
    EXPECT_FALSE(OutputOf(CGMDetectWhiteOnBlack(GrayBitmap(4, 4, 0).get())));
}

}  // namespace
