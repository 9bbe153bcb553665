/*
 * Runs whole drawn pages through Processed and looks at the components that come back. Recomposed
 * puts these together again, so a test can compare the result with the drawn page as well as check
 * the kind, depth, palette and compression of single pieces. The tests cover what each compression
 * class may keep, how a page is split into background and pieces, and when it must stay in one
 * piece.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PageRun.h"
#include "core/PixelView.h"
#include "page/OptionTraits.h"
#include "support/TestRasters.h"

namespace {

using namespace support;

// One pixel that is not neutral is enough, so even a faint tinge left by the processing counts as
// color.
bool HasColor(const CGMBitmap& canvas) { return !std::ranges::all_of(ColorViewOf(canvas).Pixels(), IsNeutral); }

// The loop steps through the classes by number and so relies on the enumerators from the first to
// the last being consecutive.
TEST(CompressionRoad, EveryClassKeepsThePageAndNoMoreColorThanItAllows) {
    const DrawnPage drawn = MixedPage();
    for (int type = CXIMAGEPLUS_TYPE_COLORORBETTER; type <= CXIMAGEPLUS_TYPE_LOSSLESS; ++type) {
        SCOPED_TRACE(type);
        const Request request{.type = static_cast<ENUM_CXIMAGEPLUS_TYPES>(type)};
        const auto page = Processed(drawn.ToImage(24), request);
        const BitmapPtr before = drawn.ToColor();
        const BitmapPtr after = Recomposed(*page);
        EXPECT_GT(InkKept(*before, *after), 0.98);
        EXPECT_GT(PaperKept(*before, *after), 0.99);
        // The expression must match the whole string, so a single component of another kind fails
        // the test, and so does a page without components.
        EXPECT_THAT(Kinds(*page), testing::MatchesRegex("I+"));
        // Only the first and the last class may keep color. The equality works both ways: these
        // two must keep it and the others must lose it.
        EXPECT_EQ(HasColor(*after), type == CXIMAGEPLUS_TYPE_COLORORBETTER || type == CXIMAGEPLUS_TYPE_LOSSLESS);
        for (uint64_t i = 0; i < page->Count(); ++i)
            EXPECT_EQ(page->GetCGMComponent(i)->IsMono(), page::IsMonoClass(request.type));
    }
}

TEST(CompressionRoad, ColorPiecesCoverAllThatWasWhitenedInTheBackground) {
    // Edges at every phase of the shrunk map.
    DrawnPage drawn(360, 288, 300);
    drawn.Prose({36, 190, 288, 60});
    // With lengths in points at 300 dpi, 72.24 is an inch and one pixel, and 0.24 is one pixel.
    // Each bar thus starts one pixel further along than the last, across and down.
    for (int i = 0; i < 4; ++i) drawn.Fill({40 + 72.24 * i, 40 + 0.24 * i, 40, 100}, Rgb(150, 0, 0));
    const auto page = Processed(drawn.ToImage(24));

    // Asserted, because the lines below ask for components 0 and 1.
    ASSERT_GE(page->Count(), 2u);
    EXPECT_TRUE(page->GetComponentIsTextBackground(0));
    EXPECT_FALSE(page->GetComponentIsTextBackground(1));
    const BitmapPtr before = drawn.ToColor();
    // Whitens the strip with the prose, which starts at 190, and leaves the bars, which end above
    // 141. Only their ink is then compared, and not one pixel of it may be missing.
    FillBytes(*before, drawn.PixelsOf({0, 180, 360, 108}), 255);
    EXPECT_EQ(InkKept(*before, *Recomposed(*page)), 1.0);
}

TEST(CompressionRoad, LargeColorPieceIsHalvedAndGivenToDct) {
    const CGMSessionReference session(L"test");
    const BitmapPtr raster = ColorBitmap(1000, 1000, kWhite, 200);
    const BitmapPtr noise = NoiseBitmap(700, 700, 4, 1);
    CopyPixels(*noise, BoundsOf(*noise), *raster, 150, 150);
    CxImage image;
    CGMBitmap::Convert2CxImage(*raster, &image);
    const auto page = Processed(image);

    ASSERT_EQ(page->Count(), 1u);
    EXPECT_TRUE(page->GetComponentUsesDCTCompression(0));
    EXPECT_EQ(page->GetComponentDCTCompressionQuality(0), 80);
    unsigned long xDpi, yDpi, dx, dy;
    page->GetComponentInfo(0, &xDpi, &yDpi, &dx, &dy);
    EXPECT_EQ(xDpi, 100u);
    // The noise starts 150 pixels in at 200 dpi, which is 75 pixels at the halved resolution. The
    // tolerance leaves room for rounding of the edge.
    EXPECT_NEAR(dx, 75, 1);
    EXPECT_NEAR(dy, 75, 1);
}

// The text goes to a background of two colors and the tint to a piece of its own with four.
TEST(CompressionRoad, GrayPageIsSplitAroundItsTints) {
    DrawnPage drawn(360, 288, 200);
    drawn.Prose({36, 36, 160, 216});
    drawn.Fill({230, 60, 80, 80}, GrayColor(140));
    const auto page = Processed(drawn.ToImage(8));

    ASSERT_EQ(page->Count(), 2u);
    EXPECT_TRUE(page->GetComponentIsTextBackground(0));
    EXPECT_EQ(page->GetCGMComponent(0)->GetPaletteColors(), 2u);
    EXPECT_FALSE(page->GetComponentIsTextBackground(1));
    EXPECT_EQ(page->GetCGMComponent(1)->GetPaletteColors(), 4u);
    const CGMExtents tint = drawn.PixelsOf({230, 60, 80, 80});
    // Samples 50 pixels inside the tint, away from its edges. The nearest step of an even
    // four-step ramp would be 170, which is outside the tolerance, so the palette has to follow
    // the tint.
    EXPECT_NEAR(Luma(Recomposed(*page)->GetPixelColor(tint.left + 50, tint.top + 50)), 140, 10);
}

// The request leaves the class at its default, so it is the content that decides: prose in a
// 24-bit image comes back without color.
TEST(CompressionRoad, PageFallsToTheClassThatItCanFill) {
    const DrawnPage drawn = ProsePage();
    EXPECT_FALSE(HasColor(*Recomposed(*Processed(drawn.ToImage(24)))));

    // Black and white in a palette that is no ramp.
    CxImage image(400, 400, 4);
    image.SetXDPI(200);
    image.SetYDPI(200);
    image.SetPaletteColor(0, kWhite);
    // Index 1 is never given a color here, so the line relies on the entry the new image starts
    // with, just as the paper relies on pixels starting at index 0.
    for (int i = 100; i < 300; ++i) image.SetPixelIndex(i, i, 1);
    const auto page = Processed(image);
    ASSERT_EQ(page->Count(), 1u);
    EXPECT_TRUE(page->GetCGMComponent(0)->IsMono());
}

// Two reasons to leave a page alone, each tried with both sets of flags and every class: it is
// tiny, or its resolutions differ too much. The second page lies on its side, so a rotation would
// show in its pixels.
TEST(CompressionRoad, TrivialPageStaysWholeOnEveryRoadAndIsNotTurned) {
    DrawnPage small(40, 40, 200);
    small.Text(4, 20, "Ship");
    DrawnPage turned = ProsePage();
    turned.Turn(90);
    // Resolutions that no equalisation can bring together.
    CxImage uneven = turned.ToImage(24);
    // Only the image gets the odd resolution. The drawn page keeps its own, and its pixels remain
    // the standard for the comparison below.
    uneven.SetYDPI(140);
    const std::pair<DrawnPage, CxImage> pages[] = {{small, small.ToImage(24)}, {turned, uneven}};
    for (const auto& [drawn, image] : pages) {
        for (const DWORD flags : {OCR_FLAG_AUTOROTATE, support::kOcrRoad}) {
            for (int type = CXIMAGEPLUS_TYPE_COLORORBETTER; type <= CXIMAGEPLUS_TYPE_LOSSLESS; ++type) {
                SCOPED_TRACE(testing::Message() << drawn.Width() << " pixels, flags " << flags << ", type " << type);
                const auto page = Processed(image, {.flags = flags, .type = static_cast<ENUM_CXIMAGEPLUS_TYPES>(type)});
                ASSERT_EQ(Kinds(*page), "I");
                // Holds for the classes without color too: an untouched page keeps its pixels as
                // they were, whatever the class allows.
                EXPECT_TRUE(SamePixels(*page->GetCGMComponent(0), *drawn.ToColor()));
                EXPECT_EQ(page->GetWasAutoRotated(), 0);
                EXPECT_EQ(page->GetWasDeskewed(), 0);
                EXPECT_EQ(page->GetFinalWidth(), static_cast<uint64_t>(drawn.Width()));
            }
        }
    }
}

// The number lies outside the known classes. The page must come back as one component with its
// pixels unchanged, not fail or fall into a neighbouring class.
TEST(CompressionRoad, UnknownClassLeavesThePageWhole) {
    const DrawnPage drawn = MixedPage(100);
    const auto page = Processed(drawn.ToImage(24), {.type = static_cast<ENUM_CXIMAGEPLUS_TYPES>(7)});
    ASSERT_EQ(Kinds(*page), "I");
    EXPECT_TRUE(SamePixels(*page->GetCGMComponent(0), *drawn.ToColor()));
}

TEST(CompressionRoad, LosslessPageGoesToOcrWhenItIsToBeSearchable) {
    const auto page = Processed(ProsePage(100).ToImage(8), {.flags = OCR_FLAG_SEARCHABLE_TEXT | OCR_FLAG_PASS_ONLY,
                                                            .type = CXIMAGEPLUS_TYPE_LOSSLESS,
                                                            .order = CXIMAGEPLUS_ORDER_IVT1});
    // One text component and no image beside it: the request for searchable text outweighs the
    // lossless class, which otherwise gives image components only. The quality still comes out as
    // 100, not the 80 of the halved color piece.
    EXPECT_EQ(Kinds(*page), "T");
    EXPECT_EQ(page->GetComponentDCTCompressionQuality(0), 100);
}

}  // namespace
