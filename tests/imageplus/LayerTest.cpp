/*
 * Follows a scanned page through its split into layers: a histogram and a color check classify it,
 * a map marks the areas, and the extraction steps cut out pictures at half resolution and text at
 * full resolution. The map must be built before anything is extracted, and it is one pixel larger
 * than its source on each side. Several tests reuse a map after the page has changed, to show that
 * the page's pixels matter as well. The last test runs the operations on many mismatched images.
 */
#include <gtest/gtest.h>

#include "TestImages.h"

namespace {

using namespace support;

// Red is the low byte in this color value, while the pixels in memory are stored as blue, green,
// red.
constexpr DWORD kRed = 0x0000FF;

TEST(GrayScaleHistogram, LooksForPeaksAmongTheInnerBins) {
    GrayScaleHistogram histogram(1.7);
    EXPECT_FALSE(histogram.Analyze());
    histogram.bins = {0, 0, 0, 5, 5, 5, 5};
    EXPECT_FALSE(histogram.Analyze());

    // Bins are 16 levels wide and reported by their middle, so bins 2 and 12 give 40 and 200. The
    // outermost two filled bins on each side are left out. The seven between them sum to 75, a
    // mean of 10 after truncation, and only the bin of 18 exceeds 1.7 times that.
    histogram.bins = {0, 0, 900, 900, 17, 18, 5, 0, 10, 10, 15, 900, 900};
    ASSERT_TRUE(histogram.Analyze());
    EXPECT_EQ((std::vector<int>{histogram.lowest, histogram.highest, histogram.mean, histogram.peaks}),
              (std::vector{40, 200, 10, 1}));
}

// At 40 dpi a margin of 0.25 inch is 10 pixels, which leaves 3 x 2 pixels of the page. One column
// is red, with a gray value of 76, and the other four pixels are white.
TEST(GrayScaleHistogram, LeavesOutTheMargins) {
    CxImagePlus page = BlankImage(23, 22, 24, 40);
    page.FillRectangleRGB(0, 0, 11, 22, kRed);
    GrayScaleHistogram histogram;
    ASSERT_TRUE(histogram.Build(page, 0.25));
    EXPECT_EQ(histogram.bins[76 / 16], 2);
    EXPECT_EQ(histogram.maxCount, 4);
    // A margin of 11 pixels leaves no rows at all. The failed build keeps the counts of the one
    // before.
    EXPECT_FALSE(histogram.Build(page, 0.28));
    EXPECT_EQ(histogram.maxCount, 4);
}

// Levels up to 32 become black and those from 225 white, with a stretch in between. The middle
// stays fixed: a single straight stretch of 8 to 248 would move 127 to 126.
TEST(Layers, ThresholdStretchesAndSnaps) {
    GrayScaleHistogram histogram;
    histogram.lowest = 8;
    histogram.highest = 248;
    CxImagePlus image = ImageOf({{0, 32, 33, 127, 128, 224, 225, 255}});
    image.Threshold(histogram);
    EXPECT_EQ(BytesOf(image), (Levels{{0, 0, 26, 127, 128, 229, 255, 255}}));
}

// Six colored pixels are still a speck, seven are not. Against ink, 7 of 700 pixels is one percent
// and counts, 7 of 800 does not. The two near-gray colors fail although 50 pixels have them.
TEST(Layers, ColorCountsFromOnePercentOfTheInkWithoutSpecks) {
    struct Case {
        DWORD color;
        DWORD colorPixels;
        DWORD inkRows;
        bool isColor;
    };
    for (const Case& each : {Case{kRed, 6, 0, false},
                             {kRed, 7, 0, true},
                             {kRed, 7, 7, true},
                             {kRed, 7, 8, false},
                             {0x78787F, 50, 0, false},
                             {0x203020, 50, 0, false},
                             {0x709070, 50, 0, true}}) {
        CxImagePlus page = BlankImage(100, 100, 24, 100);
        page.FillRectangleRGB(0, 0, each.colorPixels, 1, each.color);
        page.FillRectangleRGB(0, 50, 100, each.inkRows, 0);
        CxImagePlus map;
        EXPECT_EQ(page.IsColor(map), each.isColor) << std::hex << each.color;
        EXPECT_EQ(map.GetWidth(), 102u);
        // With its frame, the map holds page pixel (99, 50) here, the end of the first ink row. It
        // is 0 when ink was drawn and 1 otherwise.
        EXPECT_EQ(map.GetPixelIndex(100, 51), each.inkRows == 0);
    }
    CxImagePlus map;
    // A blank page only 74 pixels wide at 100 dpi is reported as color without a map, so callers
    // cannot count on a valid map after a true result.
    EXPECT_TRUE(BlankImage(74, 100, 24, 100).IsColor(map));
    EXPECT_FALSE(map.IsValid());
}

TEST(Layers, APageIsGrayWhenItHasMoreThanInkAndPaper) {
    CxImagePlus page = BlankImage(100, 100, 24, 100);
    page.FillRectangleRGB(30, 30, 40, 5, 0);
    GrayScaleHistogram histogram;
    EXPECT_FALSE(page.IsGray(histogram));
    page.FillRectangleRGB(30, 50, 20, 20, 0x808080);
    EXPECT_TRUE(page.IsGray(histogram));

    // The page's histogram leaves out 75 pixels at 300 dpi, that of its stretched grey copy only 24.
    CxImagePlus fine = BlankImage(200, 200, 24, 300);
    // The ink lies within the margins of 75 pixels, but the gray patch starts at x = 30 and ends
    // before 60, so only the histogram of the copy can see it.
    fine.FillRectangleRGB(80, 80, 40, 10, 0);
    fine.FillRectangleRGB(30, 90, 30, 20, 0x808080);
    EXPECT_TRUE(fine.IsGray(histogram));
    EXPECT_EQ(histogram.bins[128 / 16], 0);
    fine.FillRectangleRGB(30, 90, 30, 20, 0xFFFFFF);
    EXPECT_FALSE(fine.IsGray(histogram));
}

// The map comes from the shrunken page, yet both layers are cut from the full one. The picture is
// halved, so its place of (100, 120) becomes (50, 60) and its resolution 150.
TEST(Layers, AColorPageSplitsIntoPictureAndText) {
    CxImagePlus page = BlankImage(400, 400, 24);
    page.FillRectangleRGB(100, 120, 80, 40, kRed);
    page.FillRectangleRGB(200, 250, 60, 8, 0);
    CxImagePlus quarter;
    page.Shrink2x(quarter, 4);
    CxImagePlus map;
    ASSERT_TRUE(quarter.IsColor(map));

    CxImagePlus picture(page, 24, 0, 0);
    ASSERT_TRUE(picture.ExtractColorLayerAsColor(page, map));
    EXPECT_EQ(PlaceOf(picture), (std::vector{50, 60, 40, 20}));
    EXPECT_EQ(picture.GetXDPI(), 150);
    EXPECT_EQ(picture.GetJpegQuality(), 80);
    EXPECT_EQ((std::vector<int>(picture.GetBits(), picture.GetBits() + 3)), (std::vector{0, 0, 255}));

    CxImagePlus text(page, 256, 0, 0);
    ASSERT_TRUE(text.ExtractColorTextLayerAsGray(page, map));
    EXPECT_EQ(PlaceOf(text), (std::vector{200, 250, 60, 8}));
    EXPECT_EQ(text.GetTransIndex(), 0);
    // Index 0 is transparent and index 1 is black, so the text layer covers only the ink.
    EXPECT_EQ(text.GetPixelIndex(0, 0), 1);
    EXPECT_EQ(text.GetPalette()[1].red, 0);

    // The map still marks the old text, but a gray of 225 is too light to be taken as ink.
    page.FillRectangleRGB(200, 250, 60, 8, 0xE1E1E1);
    EXPECT_FALSE(CxImagePlus(page, 256, 0, 0).ExtractColorTextLayerAsGray(page, map));
}

// The large block has 32000 pixels and becomes an area, the small one has 180 and becomes text.
// Only the area is halved.
TEST(Layers, AGrayPageSplitsIntoAreaAndText) {
    CxImagePlus page = BlankImage(400, 400, 8);
    page.FillRectangleIndex(20, 40, 200, 160, 120);
    page.FillRectangleIndex(300, 310, 30, 6, 0);
    CxImagePlus map(page, 256, 402, 402);
    map.BuildGrayIslands(page);

    CxImagePlus area(page, 256, 0, 0);
    ASSERT_TRUE(area.ExtractGrayAreaLayerAsGray(page, map));
    EXPECT_EQ(PlaceOf(area), (std::vector{10, 20, 100, 80}));
    EXPECT_EQ(area.GetPixelIndex(0, 0), 120);

    CxImagePlus text(page, 256, 0, 0);
    ASSERT_TRUE(text.ExtractGrayTextLayerAsGray(page, map));
    EXPECT_EQ(PlaceOf(text), (std::vector{300, 310, 30, 6}));
    EXPECT_EQ(text.GetPixelIndex(0, 0), 1);
    EXPECT_TRUE(text.IsMask());

    // The map keeps its islands while the page turns light, and neither layer finds anything to
    // take.
    page.FillRectangleIndex(0, 0, 400, 400, 225);
    EXPECT_FALSE(CxImagePlus(page, 256, 0, 0).ExtractGrayAreaLayerAsGray(page, map));
    EXPECT_FALSE(CxImagePlus(page, 256, 0, 0).ExtractGrayTextLayerAsGray(page, map));
}

// Even on failure the offset is reset, the mask set and the palette prepared, so the target is
// changed and only the return value tells whether it holds a layer.
TEST(Layers, AnExtractionThatFindsNoSourceHasStillStartedItsLayer) {
    const CxImagePlus none;
    CxImagePlus color = BlankImage(4, 4, 24);
    color.SetOffset(3, 3);
    EXPECT_FALSE(color.ExtractColorLayerAsColor(none, none));
    EXPECT_EQ(PlaceOf(color), (std::vector{0, 0, 4, 4}));

    CxImagePlus gray = BlankImage(4, 4, 8);
    gray.SetOffset(3, 3);
    EXPECT_FALSE(gray.ExtractColorTextLayerAsGray(none, none));
    EXPECT_EQ(PlaceOf(gray), (std::vector{0, 0, 4, 4}));
    EXPECT_TRUE(gray.IsMask());

    CxImagePlus text = BlankImage(4, 4, 8);
    EXPECT_FALSE(text.ExtractGrayTextLayerAsGray(none, none));
    EXPECT_EQ(text.GetTransIndex(), 0);
    EXPECT_EQ(text.GetPalette()[1].green, 0);
}

// The sanitizers watch over this one.
TEST(Layers, NoMixOfDepthsAndSizesStraysOrLosesTheImage) {
    // The first image is an empty one. With four depths and five sizes that makes 21 images, and
    // every combination of three is run.
    std::vector<CxImagePlus> images(1);
    for (const DWORD bpp : {1, 4, 8, 24}) {
        for (const auto& [width, height] : {std::pair{1u, 1u}, {2u, 2u}, {4u, 4u}, {1u, 9u}, {12u, 1u}}) {
            images.push_back(BlankImage(width, height, bpp, 1));
            std::fill_n(images.back().GetBits(), images.back().GetEffWidth() * height, 2);
        }
    }
    // Image and other are taken by value because the calls below change them, and the next
    // combination has to start from fresh ones.
    const auto exercise = [](CxImagePlus image, CxImagePlus other, const CxImagePlus& map) {
        const bool wasValid = image.IsValid();
        GrayScaleHistogram histogram;
        // Each extraction works on its own copy, since it overwrites its target even when it
        // fails.
        CxImagePlus(image).ExtractColorLayerAsColor(other, map);
        CxImagePlus(image).ExtractColorTextLayerAsGray(other, map);
        CxImagePlus(image).ExtractGrayAreaLayerAsGray(other, map);
        CxImagePlus(image).ExtractGrayTextLayerAsGray(other, map);
        image.Convert8bppGrayTo1bppGray(other, 9);
        image.Convert8bppGrayTo4bppGray(other, 4);
        image.BuildGrayIslands(other);
        image.GrayFrom(other);
        image.IsColor(other);
        image.IsGray(histogram);
        image.Threshold(histogram);
        image.SmoothGrays(16);
        image.GrayGaussianSmooth();
        image.SmoothWhitePaperNoise(255, 0);
        image.SetXDPI(16);
        image.RemoveScanBoundaryNoise(0);
        image.CropWhiteSpace(0, 0);
        image.QIShrink(map.GetWidth(), map.GetHeight());
        image.FillRectangleIndex(1, 1, 9, 9, 2);
        image.FillRectangleRGB(1, 1, 9, 9, 0x020202);
        image.Convert8bppGrayToLessShades(4);
        EXPECT_EQ(image.IsWhiteNoiseIndex(image.GetWidth(), 0, 9, 255), 0);
        histogram.Build(image, 0);
        DWORD count = 0;
        DWORD listed = 0;
        // The walks below have a limit of 20 pixels, and each of these may list itself and eight
        // neighbors.
        std::vector<PixelWalker> list(9 * 20);
        image.WalkShape(1, 1, &count, 20, 2, list.data(), &listed);
        // This walk starts one column past the right edge.
        image.WalkShape(image.GetWidth(), 0, &count, 20, 2, list.data(), &listed);
        image.DilateIslands();
        image.SolidifyIslands(nullptr);
        image.SplitIslands(nullptr);
        image.RemoveSmallIslands(1, 20);
        // Source and target are the same image here, so shrinking must not destroy what it still
        // has to read.
        image.Shrink2x(image, 8);
        EXPECT_EQ(image.IsValid(), wasValid);
    };
    for (const CxImagePlus& image : images) {
        for (const CxImagePlus& other : images) {
            for (const CxImagePlus& map : images) exercise(image, other, map);
        }
    }
}

}  // namespace
