/*
 * Small images with hand-picked values go through the shaping, copying, shrinking, packing,
 * smoothing, cropping and filling operations of CxImagePlus, and the exact bytes, palettes and
 * placements that come out are compared. BlankImage supplies white pixels, ImageOf overwrites them
 * row by row, BytesOf reads back the bytes that hold pixels but no row padding, and PlaceOf gives
 * offset and size. Many inputs sit in pairs on both sides of a limit, so a change of one in a
 * threshold or a rounding shows up. Several operations change the image in place, which makes the
 * order of calls within a test matter; the tests share no state.
 */
#include <gtest/gtest.h>

#include "TestImages.h"

namespace {

using namespace support;

TEST(CxImagePlus, AnImageShapedAfterAnotherGetsDepthAndPaletteFromItsColors) {
    const CxImagePlus source = BlankImage(5, 3, 24, 150);
    // The number of colours decides the depth: 2, 4, 16 and 256 give a grey palette with that many
    // important entries. Three colours fit none of these depths and give 24 bits, yet the 3 is
    // still reported as the important count.
    const DWORD cases[][3] = {{2, 1, 2}, {4, 2, 4}, {16, 4, 16}, {256, 8, 256}, {3, 24, 3}, {24, 24, 0}};
    for (const auto& [colors, bpp, important] : cases) {
        // A width of 0 stands for the source's 5, while the 7 replaces its height of 3.
        const CxImagePlus image(source, colors, 0, 7);
        EXPECT_EQ(PlaceOf(image), (std::vector{0, 0, 5, 7}));
        EXPECT_EQ(image.GetBpp(), bpp);
        EXPECT_EQ(image.GetClrImportant(), important);
        EXPECT_EQ(image.GetYDPI(), 150);
        bool linear = false;
        EXPECT_EQ(image.IsGrayPalette(linear), bpp != 24);
        // The palettes of 1, 2 and 4 bits are grey too, but not linear: index and grey level agree
        // just at 8 bits.
        EXPECT_EQ(linear, bpp == 8);
    }
    EXPECT_EQ(CxImagePlus(source, 2, 0, 0).GetPalette()[0].red, 255);
}

TEST(CxImagePlus, TakesACopyOfAPlainImageAndSurvivesSelfAssignment) {
    const CxImage plain = ImageOf({{1, 2}});
    CxImagePlus image;
    image = plain;
    // The cast picks the assignment that takes a CxImage, with the object as its own source. It
    // must not free the pixels before it has copied them.
    image = static_cast<const CxImage&>(image);
    EXPECT_EQ(BytesOf(image), BytesOf(plain));
    // Different buffers prove that the pixels were copied and not shared.
    EXPECT_NE(image.GetBits(), plain.GetBits());

    EXPECT_TRUE(image.IsGrayPalette());
    image.SetPaletteColor(200, DWORD{0x0000FF});
    EXPECT_FALSE(image.IsGrayPalette());
}

TEST(CxImagePlus, ThreeQuartersOfAnInchEachWayAreEnoughToJudge) {
    // 75 pixels at 100 dpi are exactly 0.75 inch and pass; 74 are 0.74 inch and fail, in either
    // direction.
    EXPECT_TRUE(BlankImage(75, 75, 8, 100).IsAppropriate());
    EXPECT_FALSE(BlankImage(74, 75, 8, 100).IsAppropriate());
    EXPECT_FALSE(BlankImage(75, 74, 8, 100).IsAppropriate());
}

TEST(CxImagePlus, ColorKeyIsTheTransparentIndexOrAChannel) {
    CxImagePlus color = BlankImage(1, 1, 24);
    color.SetTransColor({.blue = 3, .green = 2, .red = 1});
    // Channels 0, 1 and 2 give red 1, green 2 and blue 3. There is no fourth channel, so 3 gives
    // 0.
    for (DWORD channel = 0; channel < 4; ++channel) EXPECT_EQ(color.GetColorKeyMaskMax(channel), (channel + 1) % 4);
    CxImagePlus gray = BlankImage(1, 1, 8);
    gray.SetTransIndex(9);
    // With a palette the key is the transparent index, whichever channel is asked for.
    EXPECT_EQ(gray.GetColorKeyMaskMin(2), 9u);
}

TEST(CxImagePlus, HalvingAveragesFourPixelsRoundingDown) {
    CxImagePlus color = ImageOf({{1, 10, 0, 2, 20, 0, 9, 9, 9}, {2, 30, 255, 2, 40, 255, 9, 9, 9}}, 24);
    // Source and target are the same image here. The third column has no partner and is dropped,
    // and the last channel gives (0 + 0 + 255 + 255) / 4 = 127.
    color.Shrink2x(color, 2);
    EXPECT_EQ(BytesOf(color), (Levels{{1, 25, 127}}));

    // The factor is reached by repeated halving: 0 and 3 still halve once, 4 twice and 8 three
    // times. 255 stops at a side of 1, as there is nothing left to halve. The resolution shrinks
    // along, from 1600 to 800 for a side of 8.
    for (const auto& [factor, side] : {std::pair{0, 8u}, {3, 8u}, {4, 4u}, {8, 2u}, {255, 1u}}) {
        CxImagePlus out;
        BlankImage(17, 16, 8, 1600).Shrink2x(out, factor);
        EXPECT_EQ(out.GetWidth(), side);
        EXPECT_EQ(out.GetXDPI(), static_cast<int>(100 * side));
    }

    // Nothing to halve: the caller's other image isn't touched either.
    CxImagePlus out = BlankImage(4, 4, 8);
    BlankImage(1, 8, 8).Shrink2x(out, 4);
    EXPECT_EQ(out.GetWidth(), 4u);
}

TEST(CxImagePlus, EachHalvingTakesOnlyItsOwnDepth) {
    for (const DWORD bpp : {1u, 8u, 24u}) {
        CxImagePlus image = BlankImage(4, 4, bpp);
        CxImagePlus color;
        CxImagePlus gray;
        image.ColorShrink2x(color);
        image.GrayShrink2x(gray);
        // An operation that refuses the depth leaves the target as it was, here empty with a width
        // of 0.
        EXPECT_EQ(color.GetWidth(), bpp == 24 ? 2u : 0u);
        EXPECT_EQ(gray.GetWidth(), bpp == 8 ? 2u : 0u);
    }
}

TEST(CxImagePlus, FreeShrinkAveragesBoxes) {
    CxImagePlus row = ImageOf({{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}});
    ASSERT_TRUE(row.QIShrink(5, 1));
    // The ten columns fall into boxes of 3, 2, 2, 2 and 1, so the first is (0 + 10 + 20) / 3 = 10
    // and the last is the 90 alone.
    EXPECT_EQ(BytesOf(row), (Levels{{10, 35, 55, 75, 90}}));

    CxImagePlus image = ImageOf({{0, 10}, {20, 31}, {7, 8}});
    CxImage out;
    ASSERT_TRUE(image.QIShrink(2, 2, &out));
    // Three rows become boxes of two and one: (10 + 31) / 2 gives 20, and the last row passes
    // unchanged. With a separate target, the image itself keeps its size for the calls below.
    EXPECT_EQ(BytesOf(out), (Levels{{10, 20}, {7, 8}}));
    EXPECT_EQ(out.GetXDPI(), 300);

    EXPECT_FALSE(image.QIShrink(3, 1));
    EXPECT_STREQ(image.GetLastError(), "QIShrink can't enlarge image");
    // Cancelled before its first row, the shrink hands over an image of zeros.
    image.SetEscape(true);
    ASSERT_TRUE(image.QIShrink(1, 1));
    EXPECT_EQ(BytesOf(image), (Levels{{0}}));
}

TEST(CxImagePlus, PackingPutsTheLeftPixelHighAndClearsTheRestOfTheRow) {
    CxImagePlus gray = ImageOf({{99, 100, 0, 255, 255, 255, 255, 255, 0}});
    gray.SetOffset(4, 5);
    CxImagePlus mono = BlankImage(9, 1, 1);
    gray.Convert8bppGrayTo1bppGray(mono, 100);
    // Pixels below the threshold of 100 set their bit: 99, 0 and the last 0 do, 100 doesn't. The
    // target started with its bits set, so 0x80 also shows that the seven spare bits were cleared.
    EXPECT_EQ(BytesOf(mono), (Levels{{0xA0, 0x80}}));
    EXPECT_EQ(PlaceOf(mono), PlaceOf(gray));

    const CxImagePlus shades = ImageOf({{99, 100, 0, 255, 17}});
    CxImagePlus nibbles = BlankImage(5, 1, 4);
    shades.Convert8bppGrayTo4bppGray(nibbles, 16);
    // With 16 levels the index is the value / 16, so 99 and 100 both give 6 and 17 gives 1. The
    // fifth pixel takes the high half of its byte and the low half is cleared.
    EXPECT_EQ(BytesOf(nibbles), (Levels{{0x66, 0x0F, 0x10}}));
    EXPECT_EQ(nibbles.GetBits()[3], 0);
}

TEST(CxImagePlus, BothShadeReductionsShowTheSameGrays) {
    struct Case {
        uint8_t levels;
        bool transparent;
        std::vector<int> indices;
        std::vector<int> grays;
    };
    // Without transparency the index is the value times levels / 256: 191 gives 2 of 4 and 5 of 8.
    // A transparent index 0 is kept for its own pixels, so visible shades start at index 1. Five
    // levels aren't offered and give the same as 16.
    const Case cases[] = {
        {4, false, {0, 0, 0, 1, 2, 3}, {0, 0, 0, 85, 170, 255}},
        {8, false, {0, 0, 1, 2, 5, 6}, {0, 0, 51, 85, 187, 221}},
        {16, false, {0, 0, 3, 4, 11, 12}, {0, 0, 51, 68, 187, 204}},
        {4, true, {0, 1, 1, 2, 2, 3}, {0, 0, 0, 127, 127, 255}},
        {8, true, {0, 1, 1, 2, 5, 6}, {0, 0, 0, 75, 183, 219}},
        {16, true, {0, 1, 3, 4, 11, 12}, {0, 0, 39, 57, 183, 201}},
        {5, false, {0, 0, 3, 4, 11, 12}, {0, 0, 51, 68, 187, 204}},
    };
    for (const Case& each : cases) {
        CxImagePlus gray = ImageOf({{0, 1, 63, 64, 191, 192}});
        if (each.transparent) gray.SetTransIndex(0);
        CxImagePlus packed(gray, 16, 0, 0);
        // Packing has to come first, because the next call reduces the source in place.
        gray.Convert8bppGrayTo4bppGray(packed, each.levels);
        gray.Convert8bppGrayToLessShades(each.levels);
        for (const CxImagePlus* image : {&gray, &packed}) {
            EXPECT_EQ(image->IsMask(), each.transparent);
            for (int x = 0; x < 6; ++x) {
                EXPECT_EQ(image->GetPixelIndex(x, 0), each.indices[x]);
                EXPECT_EQ(image->GetPalette()[each.indices[x]].green, each.grays[x]);
            }
        }
    }
}

TEST(CxImagePlus, NearlyGrayPixelsBecomeGray) {
    CxImagePlus image =
        ImageOf({{100, 115, 101, 100, 116, 101}, {239, 240, 241, 19, 20, 22}, {5, 5, 5, 250, 250, 250}}, 24);
    // A spread of 15 is below 16, so 100, 115, 101 become their mean 105, while a spread of 16
    // stays. Means of 240 and 20 snap to 255 and 1. Pixels that are exactly grey stay as they are,
    // even at 5 and 250.
    image.SmoothGrays(16);
    EXPECT_EQ(BytesOf(image),
              (Levels{{105, 105, 105, 100, 116, 101}, {255, 255, 255, 1, 1, 1}, {5, 5, 5, 250, 250, 250}}));
}

TEST(CxImagePlus, GaussianReadsUnsmoothedNeighborsAndKeepsTheBorder) {
    CxImagePlus image = ImageOf({{16, 0, 0, 0}, {0, 160, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    image.GrayGaussianSmooth();
    // The weights are 4 for the pixel, 2 for its sides and 1 for its corners, over 16: (4 * 160 +
    // 16) / 16 = 41. The pixel to its right gets 2 * 160 / 16 = 20, which reading the smoothed 41
    // would spoil.
    EXPECT_EQ(BytesOf(image), (Levels{{16, 0, 0, 0}, {0, 41, 20, 0}, {0, 20, 10, 0}, {0, 0, 0, 0}}));
}

TEST(CxImagePlus, BoundaryNoiseGoesFromTheWidestStripThatIsNearlyWhite) {
    // At 160 dpi the strips are 40, 30, 20 and 10 pixels deep.
    CxImagePlus page = BlankImage(200, 200, 8, 160);
    page.FillRectangleIndex(35, 100, 1, 7, 50);
    page.FillRectangleIndex(164, 100, 1, 8, 50);
    page.FillRectangleIndex(100, 0, 30, 1, 50);
    page.FillRectangleIndex(100, 199, 29, 1, 50);
    // Strips are filled with 254, which tells them from the untouched white of 255.
    page.RemoveScanBoundaryNoise(254);
    const auto at = [&](int x, int y) { return page.GetPixelIndex(x, y); };
    // Seven dark pixels are few enough for the 40 deep strip, so columns 0 to 39 are filled.
    EXPECT_EQ((std::vector<int>{at(35, 100), at(39, 50), at(40, 50)}), (std::vector{254, 254, 255}));
    // Eight are too many for it. The next strip, 30 deep, starts at column 170 and misses them, so
    // they survive.
    EXPECT_EQ((std::vector<int>{at(164, 100), at(169, 50), at(170, 50)}), (std::vector{50, 255, 254}));
    // The 30 dark pixels in row 0 stop the strips at that edge. The 29 in row 199 still stop the
    // two deepest but not the one 20 deep, which starts at row 180.
    EXPECT_EQ((std::vector<int>{at(100, 0), at(100, 179), at(100, 180)}), (std::vector{50, 255, 254}));
}

TEST(CxImagePlus, LightSpecksGoUnlessTheyTouchInkOrFormAPatch) {
    CxImagePlus image = ImageOf({{230, 230, 255, 230, 224, 255, 230, 230}, {255, 255, 255, 255, 100, 255, 230, 255}});
    // In the corner the 3 by 3 window holds four pixels, the centre included, and their values all
    // lie in 224 to 255.
    EXPECT_EQ(image.IsWhiteNoiseIndex(7, 1, 224, 255), 4);
    image.SmoothWhitePaperNoise(255, 224);
    // The pair on the left is erased. The 230 in column 3 stays because it touches the 100
    // diagonally, and the three specks on the right stay because they form a patch.
    EXPECT_EQ(BytesOf(image)[0], (std::vector{255, 255, 255, 230, 224, 255, 230, 230}));
}

TEST(CxImagePlus, CroppingKeepsTheContentAndTellsWhereItWas) {
    CxImagePlus image = ImageOf({{255, 224, 255, 255}, {255, 255, 9, 255}, {230, 223, 255, 255}});
    // No value lies below 0, so there is no content to crop to and the image stays whole.
    image.CropWhiteSpace(255, 0);
    EXPECT_EQ(PlaceOf(image), (std::vector{0, 0, 4, 3}));
    image.CropWhiteSpace(255, 224);
    // Content is what lies below 224: the 9 and the 223 span columns 1 to 2 and rows 1 to 2, while
    // the 224 is cropped away.
    EXPECT_EQ(BytesOf(image), (Levels{{255, 9}, {223, 255}}));
    EXPECT_EQ(PlaceOf(image), (std::vector{1, 1, 2, 2}));
    EXPECT_EQ(image.GetXDPI(), 300);
}

TEST(CxImagePlus, FillsAreClipped) {
    CxImagePlus color = BlankImage(2, 2, 24);
    // The size is the largest a DWORD holds, so 1 + width would wrap to 0. Clipping must not rely
    // on that sum.
    color.FillRectangleRGB(1, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0x030201);
    // Column 2 lies just outside, and an index fill has no meaning at 24 bits, so neither this
    // call nor the next changes a pixel.
    color.FillRectangleRGB(2, 0, 1, 1, 0);
    color.FillRectangleIndex(0, 0, 2, 2, 0);
    EXPECT_EQ(BytesOf(color), (Levels{{255, 255, 255, 255, 255, 255}, {255, 255, 255, 3, 2, 1}}));
    color.FillImage(0x060504);
    EXPECT_EQ(BytesOf(color), Levels(2, {6, 5, 4, 6, 5, 4}));
}

}  // namespace
