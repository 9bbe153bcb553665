/*
 * Checks the two ways to an OCRImage: from a CxImage page through the free CreateOCRImage, and
 * from a raster bitmap through COrvandOcrEngine::CreateOCRImage. ImageOf wraps the second way, and
 * BytesOf takes the start of a row out of the result, so that the tests can compare packing, byte
 * order and palette with literal bytes. Pages keep their depth and row width, while rasters are
 * packed according to the size of their palette.
 */
#include <gmock/gmock.h>

#include "orvandocr.h"
#include "support/TestRasters.h"

using namespace OrvandOCR;
using namespace support;
using testing::ElementsAre;

namespace {

// Returns a copy, so the image may be a temporary that dies at the end of the expression. The
// elements are int in order to compare and print as numbers. The row and count must lie within the
// image.
std::vector<int> BytesOf(const OCRImageBase& image, unsigned row, size_t count) {
    const uint8_t* first = image.GetData() + row * image.GetByteWidth();
    return {first, first + count};
}

std::unique_ptr<OCRImage> ImageOf(const BitmapPtr& bitmap) {
    return std::unique_ptr<OCRImage>(COrvandOcrEngine::CreateOCRImage(bitmap.get()));
}

TEST(PageToImage, KeepsRowsAndLayoutAtEveryDepth) {
    const std::pair<DWORD, OCR_IMAGE_TYPE> cases[] = {{1, OCR_IMAGE_INDEXED1},
                                                      {2, OCR_IMAGE_INDEXED2},
                                                      {4, OCR_IMAGE_INDEXED4},
                                                      {8, OCR_IMAGE_INDEXED8},
                                                      {24, OCR_IMAGE_BGR24}};
    for (const auto& [bits, type] : cases) {
        SCOPED_TRACE(bits);
        // A width of 35 fills no whole number of bytes at 1, 2 or 4 bits, and needs padding at
        // every depth: at 1 bit the row takes 5 bytes and is padded to 8, at 24 bits it takes 105
        // and is padded to 108.
        CxImage page(35, 3, bits);
        page.SetXDPI(204);
        // A single marked byte in the last of three rows shows that row 2 of the page is row 2 of
        // the image; a flipped copy would have it in row 0.
        page.GetBits(2)[1] = 0xA5;
        const std::unique_ptr<OCRImage> image(CreateOCRImage(page));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetImageDataType(), type);
        // The value counts bits per channel, hence 8 and not 24 for a BGR page.
        EXPECT_EQ(image->GetBPC(), std::min(bits, 8u));
        EXPECT_EQ(image->GetByteWidth(), page.GetEffWidth());
        EXPECT_EQ(image->GetDPI(), 204u);
        EXPECT_EQ(image->GetPalette() != nullptr, bits <= 8);
        EXPECT_THAT(BytesOf(*image, 2, 3), ElementsAre(0, 0xA5, 0));
    }
    EXPECT_EQ(CreateOCRImage(CxImage()), nullptr);
}

TEST(PageToImage, TransparentEntryTurnsWhite) {
    CxImage page(2, 2, 2);
    page.SetPaletteColor(1, Rgb(1, 2, 3));
    page.SetTransIndex(3);
    const std::unique_ptr<OCRImage> image(CreateOCRImage(page));
    // Two bits give four entries, of which number 3 was the transparent one. The fifth lies past
    // the palette of the page and shows that the rest of the table is filled with 255.
    EXPECT_THAT(std::span(image->GetPalette(), 5),
                ElementsAre(kBlack, Rgb(1, 2, 3), kBlack, kWhite, OCRColor{255, 255, 255, 255}));
    EXPECT_EQ(image->GetTransparentIndex(), -1);
}

TEST(RasterToImage, IndicesArePackedAsTightlyAsThePaletteAllows) {
    const struct {
        // With 3 colors the row 1 0 2 1 2 takes two bits a pixel, 01'00'10'01 and then 10 with
        // zeros behind it. With 2 colors there is one bit a pixel, and the index 2, which such a
        // palette lacks, comes out as 1.
        unsigned colors;
        OCR_IMAGE_TYPE type;
        std::vector<int> bytes;
    } cases[] = {
        {2, OCR_IMAGE_INDEXED1, {0b1011'1000}},   {3, OCR_IMAGE_INDEXED2, {0b01'00'10'01, 0b10'00'00'00}},
        {4, OCR_IMAGE_INDEXED2, {0b01'00'10'01}}, {5, OCR_IMAGE_INDEXED4, {0x10, 0x21, 0x20}},
        {16, OCR_IMAGE_INDEXED4, {0x10}},         {17, OCR_IMAGE_INDEXED8, {1, 0, 2, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colors);
        const BitmapPtr bitmap = MonoFromRows({"00000", "10212"});
        const std::vector<tagRGBQUAD> palette(c.colors, {1, 2, 3, 4});
        bitmap->SetPalette(palette.data(), c.colors);
        bitmap->SetTransparentIndex(1);
        bitmap->GetDataArray()->SetRelocatable(true);
        const auto image = ImageOf(bitmap);
        EXPECT_EQ(image->GetImageDataType(), c.type);
        // Rows are padded to 4 bytes: five one-byte pixels need 8, and the tighter packings fit
        // into 4.
        EXPECT_EQ(image->GetByteWidth(), c.colors > 16 ? 8u : 4u);
        EXPECT_EQ(BytesOf(*image, 1, c.bytes.size()), c.bytes);
        // tagRGBQUAD begins with blue, so {1, 2, 3, 4} has red 3, green 2 and blue 1.
        EXPECT_EQ(image->GetPalette()[c.colors - 1], Rgb(3, 2, 1));
        EXPECT_EQ(image->GetTransparentIndex(), 1);
    }
}

TEST(RasterToImage, BytesWithoutPaletteBecomeBits) {
    BitmapPtr bitmap = NewBitmap(L"Test", 10, 1, 300, 300, 1, NewPixels::Zero);
    for (const int x : {0, 2, 9}) ViewOf (*bitmap)(x, 0) = kMonoWhite;
    // A value between the extremes must give a set bit as well: pixels 0, 2 and 3 make up 1011 in
    // the first byte, and pixel 9 is the second bit of the next.
    ViewOf (*bitmap)(3, 0) = 200;
    const auto image = ImageOf(bitmap);
    EXPECT_EQ(image->GetImageDataType(), OCR_IMAGE_INDEXED1);
    EXPECT_EQ(image->GetPalette(), nullptr);
    EXPECT_THAT(BytesOf(*image, 0, 2), ElementsAre(0b1011'0000, 0b0100'0000));
    EXPECT_EQ(COrvandOCRResultsGraphicRegion(image.get(), true).GetColor(), kWhite);
}

TEST(RasterToImage, GrayGetsARampAndColorAlphaOnlyWhenTransparent) {
    const auto gray = ImageOf(GrayFromRows({{7, 200}}));
    EXPECT_THAT(BytesOf(*gray, 0, 2), ElementsAre(7, 200));
    EXPECT_EQ(gray->GetPalette()[200], GrayColor(200));

    const BitmapPtr color = ColorBitmap(2, 2, Rgb(3, 2, 1));
    color->SetPixelColor(1, 1, Rgb(6, 5, 4));
    EXPECT_EQ(ImageOf(color)->GetImageDataType(), OCR_IMAGE_BGR24);
    EXPECT_THAT(BytesOf(*ImageOf(color), 1, 6), ElementsAre(1, 2, 3, 4, 5, 6));
    color->SetTransparentColor(Rgb(6, 5, 4));
    EXPECT_EQ(ImageOf(color)->GetImageDataType(), OCR_IMAGE_BGRA32);
    // Pixels come blue first, and the transparent color shows only in the fourth byte, 0 for the
    // pixel that matches it and 255 for the other.
    EXPECT_THAT(BytesOf(*ImageOf(color), 1, 8), ElementsAre(1, 2, 3, 255, 4, 5, 6, 0));
}

}  // namespace
