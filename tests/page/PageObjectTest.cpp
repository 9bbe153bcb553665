/*
 * Runs small images and drawn pages through Initialize and Process and checks what the page object
 * then holds: gray levels, colours, resolution, a session reference and a list of components. The
 * import tests compare the first component with values worked out beforehand. The object tests
 * take a page through a second Initialize, refused calls, copying, removal and tiny sizes, with
 * the helpers of PageRun.h to build it and read it back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PageRun.h"
#include "support/TestRasters.h"

namespace {

using namespace support;

// Raises the count and lowers it again, so asking changes nothing. The tests compare readings with
// one another and do not rely on the absolute number.
int SessionReferences() {
    CGMSession::Instance().IncReferenceCount(L"test");
    return CGMSession::Instance().DecReferenceCount(L"test");
}

// An image this small comes out whole, just as Initialize made it.
ByteRows ImportedGray(const CxImage& image) { return ByteRowsOf(*Processed(image)->GetCGMComponent(0)); }

TEST(PageImport, ReadsIndexedGrayAtEveryDepth) {
    for (const int bits : {1, 2, 4, 8}) {
        SCOPED_TRACE(bits);
        const int colors = 1 << bits;
        CxImage image(19, 2, bits);
        image.SetGrayPalette();
        // Reversed, index 0 is white, so taking the index itself for the gray level would fail.
        // With 2 bits, index 1 must give 255 - 1 * 255 / 3 = 170.
        std::reverse(image.GetPalette(), image.GetPalette() + colors);
        ByteRows expected(2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 19; ++x) {
                const auto index = static_cast<uint8_t>((x * x / 3 + y) % colors);
                image.SetPixelIndex(x, y, index);
                expected[y].push_back(255 - index * 255 / (colors - 1));
            }
        }
        EXPECT_EQ(ImportedGray(image), expected);
    }
}

TEST(PageImport, LaysTransparencyOverWhite) {
    const auto withAlpha = [](CxImage image) {
        image.AlphaCreate();
        std::ranges::copy(std::initializer_list<uint8_t>{255, 128, 0}, image.AlphaGetPointer());
        return image;
    };
    // Pixels 0 to 2 are black: alpha 128 lets 127 of the white through, alpha 0 gives plain white.
    // Pixel 3 is white because its index 9 is the transparent one.
    CxImage gray(4, 1, 8);
    gray.SetGrayPalette();
    gray.SetPixelIndex(3, 0, 9);
    gray.SetTransIndex(9);
    EXPECT_EQ(ImportedGray(withAlpha(gray)), (ByteRows{{0, 127, 255, 255}}));

    CxImage palette(3, 1, 4);
    palette.SetPaletteColor(0, Rgb(200, 0, 100));
    CxImage rgb(3, 1, 24);
    for (int x = 0; x < 3; ++x) std::ranges::copy(std::initializer_list<uint8_t>{100, 0, 200}, rgb.GetBits() + 3 * x);
    for (const CxImage& image : {palette, rgb}) {
        const auto page = Processed(withAlpha(image));
        const CGMBitmap& raster = *page->GetCGMComponent(0);
        EXPECT_EQ(raster.GetPixelColor(0, 0), Rgb(200, 0, 100));
        // Red is (200 * 128 + 255 * 127) / 255 = 227; in the same way green 0 becomes 127 and blue
        // 100 becomes 177.
        EXPECT_EQ(raster.GetPixelColor(1, 0), Rgb(227, 127, 177));
        EXPECT_EQ(raster.GetPixelColor(2, 0), kWhite);
        EXPECT_FALSE(raster.IsGGG());
    }
}

TEST(PageImport, FlattensAGrayPaletteThatIsNoRamp) {
    CxImage image(2, 1, 8);
    image.SetPaletteColor(0, GrayColor(77));
    image.SetXDPI(0);
    const auto page = Processed(image);
    EXPECT_EQ(page->GetCGMComponent(0)->GetBpp(), 4);
    EXPECT_TRUE(page->GetCGMComponent(0)->IsGGG());
    EXPECT_EQ(page->GetFinalDpi(), 1u);
}

TEST(PageObject, HoldsOneSessionReferenceFromInitializeOn) {
    const CGMSessionReference keeper(L"test");
    const int before = SessionReferences();
    { const OrvandCGMImage neverInitialized; }
    EXPECT_EQ(SessionReferences(), before);
    {
        const auto page = Processed(CxImage(8, 8, 24));
        CxImage second(5, 4, 24);
        // The second Initialize replaces the first page: its components are gone, the width is the
        // new one, and the session is still counted once for this object.
        ASSERT_TRUE(page->Initialize(second, CXIMAGEPLUS_TYPE_MONO, 0, CXIMAGEPLUS_ORDER_IVT, 0, nullptr));
        EXPECT_EQ(SessionReferences(), before + 1);
        EXPECT_EQ(page->Count(), 0u);
        EXPECT_EQ(page->GetFinalWidth(), 5u);
    }
    EXPECT_EQ(SessionReferences(), before);
}

TEST(PageObject, RefusesToWorkWithoutAPage) {
    OrvandCGMImage page;
    EXPECT_FALSE(page.Process(nullptr));
    CxImage empty;
    EXPECT_FALSE(page.Initialize(empty, CXIMAGEPLUS_TYPE_MONO, kOcrRoad, CXIMAGEPLUS_ORDER_IVT, 0, nullptr));
    EXPECT_FALSE(page.Process(nullptr));
    EXPECT_EQ(page.GetWasDeskewed(), 0);
    // Still true after the refusals, so IsValid does not tell whether a page was taken in.
    EXPECT_TRUE(page.IsValid());
}

TEST(PageObject, CopyOutlivesItsOriginal) {
    DrawnPage drawn = MixedPage();
    drawn.Table({36, 186, 288, 66}, 3, 2, 1, Rgb(0, 0, 120));
    auto original = Processed(drawn.ToImage(24), {.flags = kOcrRoad});
    const OrvandCGMImage copy(*original);
    const std::string kinds = Kinds(*original);
    const BitmapPtr picture = Recomposed(*original);
    original.reset();

    EXPECT_EQ(Kinds(copy), kinds);
    // Pinned after the original is gone, so the pixels must come from what the copy itself holds.
    for (uint64_t i = 0; i < copy.Count(); ++i) copy.GetCGMComponent(i)->Pin();
    EXPECT_TRUE(SamePixels(*Recomposed(copy), *picture));
}

TEST(PageObject, ComponentsMoveUpAsTheyAreRemovedAndOnlyTextIsRelocatable) {
    const auto page = Processed(MixedPage().ToImage(24), {.flags = kOcrRoad});
    page->RemoveOriginalImage();
    // Removing component 0 moves the others down by one index, so the list must equal the earlier
    // one without its first letter: TVI becomes VI.
    for (std::string kinds = Kinds(*page); !kinds.empty(); kinds.erase(0, 1)) {
        ASSERT_EQ(Kinds(*page), kinds);
        EXPECT_EQ(page->GetCGMComponent(0)->GetDataArray()->IsRelocatable(), kinds[0] == 'T');
        page->RemoveComponent(0);
    }
    EXPECT_EQ(page->Count(), 0u);
}

TEST(PageObject, SurvivesTinyPagesAtTinyResolutions) {
    for (const int dpi : {1, 2, 3, 7, 20}) {
        for (const int side : {1, 2, 3, 17}) {
            CxImage image;
            CGMBitmap::Convert2CxImage(*NoiseBitmap(side, side + dpi % 2, side == 3 ? 1 : 4, side, dpi), &image);
            for (const DWORD flags : {DWORD{0}, OCR_FLAG_AUTOROTATE, kOcrRoad}) {
                SCOPED_TRACE(testing::Message() << side << " pixels, " << dpi << " dpi, flags " << flags);
                // Processed would fail the test on false, which is accepted here on the OCR road.
                const auto page = Initialized(image, {.flags = flags});
                const bool succeeded = page->Process(nullptr);
                EXPECT_TRUE(succeeded || flags == kOcrRoad);
                page->GetWasDeskewed();
            }
        }
    }
}

}  // namespace
