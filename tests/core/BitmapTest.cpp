/*
 * Checks what a raster is apart from its drawing: its memory, kind, palette, place and single
 * pixels, and its conversion to an image or file. The OCR and font variants are covered at the
 * end. Many tests change one raster step by step, so the order of their calls matters. Sizes,
 * palettes and resolutions are picked on both sides of a limit, so that a limit moved by one makes
 * a test fail.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "core/CGMBlock.h"
#include "core/OCRFontBitmap.h"
#include "pictrix/CxImage.h"
#include "platform/Text.h"
#include "support/TestRasters.h"

namespace {

using namespace support;

// The rows hold palette indices, not grey levels, and an index may lie beyond the palette.
BitmapPtr Indexed(const ByteRows& rows, const std::vector<tagRGBQUAD>& palette) {
    BitmapPtr bitmap = GrayFromRows(rows);
    bitmap->SetPalette(palette.data(), static_cast<unsigned>(palette.size()));
    return bitmap;
}

TEST(Bitmap, AReuseSlotKeepsItsArrayUntilItIsTooSmall) {
    CGMSession& session = CGMSession::Instance();
    BYTEArray* slot = nullptr;
    BitmapPtr bitmap(session.CreateCGMBitmap(L"", 10, 10, 300, 300, 1, &slot, true));
    const int firstId = bitmap->GetUnique();
    bitmap->SetMono();
    // 25 bytes fit into the slot's 100, so the array stays. The raster still starts afresh:
    // palette and mono flag are dropped and it gets a higher number.
    bitmap->ReCreate(5, 5, 300, 300, 1, &slot, true);
    EXPECT_EQ(slot->GetSize(), 100);
    EXPECT_FALSE(bitmap->HasPalette() || bitmap->IsMono());
    EXPECT_GT(bitmap->GetUnique(), firstId);

    // 10 x 10 x 4 bytes exceed the slot, which gets a new array. The slot's array outlives the
    // raster, so the test deletes it itself.
    bitmap->ReCreate(10, 10, 300, 300, 4, &slot, false);
    EXPECT_EQ(bitmap->GetDataArray(), slot);
    bitmap.reset();
    EXPECT_EQ(slot->GetSize(), 400);
    session.DeleteBYTEArray(slot);
}

TEST(Bitmap, ASizeThatOverflowsHasNoPixelsAndIsSafeToUse) {
    // In 32 bits the first two sizes would come to 0 bytes and the third to 4, so the overflow
    // must be caught before anything is allocated.
    for (const auto& [width, height] : {std::pair{32768u, 32768u}, {0x80000000u, 2u}, {~0u, ~0u}}) {
        const BitmapPtr bitmap(CGMSession::Instance().CreateCGMBitmap(L"", width, height, 300, 300, 4, nullptr, true));
        EXPECT_FALSE(bitmap->HasData());
        bitmap->Clear();
        bitmap->FillExtents({0, 0, 9, 9}, kBlack);
        bitmap->FlipInPlace(90);
        EXPECT_FALSE(bitmap->SetPixel(1, 1, 0));
    }
}

TEST(Bitmap, AShapedCopyTakesPlaceAndTextMarksButNotTheKind) {
    const BitmapPtr source = MonoFromRows({"#.", ".#"});
    source->SetOffset(7, 9);
    source->SetMustOCR(false);
    source->SetVectorComponent(true);
    source->SetInverseComponent(true);
    source->SetComponentTextAngle(90);
    source->SetDCTCompression(true, 55);

    const BitmapPtr copy = CopyBitmap(L"", *source);
    EXPECT_TRUE(SamePixels(*copy, *source));
    EXPECT_EQ(PlacementOf(*copy), CGMExtents(7, 9, 8, 10));
    // The mono and inverse marks, the text angle and the compression quality carry over. The
    // cleared MustOCR and the vector mark do not.
    EXPECT_TRUE(copy->IsMono() && copy->GetMustOCR() && copy->IsInverseComponent() && !copy->IsVectorComponent());
    EXPECT_EQ(copy->GetComponentTextAngle(), 90);
    EXPECT_EQ(copy->GetDCTQuality(), 55);

    const BitmapPtr color = ColorBitmap(2, 1, {1, 2, 3, 4});
    const BitmapPtr narrower(CGMSession::Instance().CreateCGMBitmap(L"", color.get(), 1, true, false));
    // The raster has the template's shape but one byte per pixel, and takes over the first two
    // bytes of the source unconverted.
    EXPECT_EQ(ByteRowsOf(*narrower), (ByteRows{{1, 2}}));
}

TEST(Bitmap, SinglePixelsWrapIntoTheNextRowAndStopAtTheMemory) {
    const BitmapPtr gray = GrayFromRows({{1, 2}, {3, 4}});
    EXPECT_EQ(gray->GetPixel(2, 0), 3);
    // The offset wraps in 32 bits: ~0u + 1 * 2 = 1, the second pixel of row 0. An offset past the
    // memory reads as 0 and refuses a write.
    EXPECT_EQ(gray->GetPixel(~0u, 1), 2);
    EXPECT_EQ(gray->GetPixel(0, 2), 0);
    EXPECT_FALSE(gray->SetPixel(~0u, 0, 9));
    // The write depends on the pixel holding 2. It holds 1 and is left alone, yet the call still
    // returns true.
    EXPECT_TRUE(gray->SetPixel(0, 0, 9, true, 2));
    gray->SetPixelColor(1, 1, Rgb(255, 30, 60));
    EXPECT_EQ(ByteRowsOf(*gray), (ByteRows{{1, 2}, {3, 50}}));
    EXPECT_EQ(Indexed({{5}}, {kWhite})->GetPixelColor(0, 0), kBlack);
}

TEST(Bitmap, ClearWritesEachKindsOwnWhite) {
    const auto cleared = [](BitmapPtr bitmap) { return bitmap->Clear(), bitmap->GetPixel(0, 0); };
    EXPECT_EQ(cleared(GrayBitmap(1, 1, 7)), 255);
    EXPECT_EQ(cleared(MonoBitmap(1, 1, 0)), 1);
    // The first white entry, index 2, is used. In the next case no entry is white, and the result
    // falls back to index 0.
    EXPECT_EQ(cleared(Indexed({{1}}, {kBlack, kBlack, kWhite, kWhite})), 2);
    EXPECT_EQ(cleared(Indexed({{1}}, std::vector(256, kBlack))), 0);
    BitmapPtr transparent = MonoBitmap(1, 1);
    transparent->SetMonoTransparent();
    EXPECT_EQ(cleared(std::move(transparent)), 2);
}

TEST(Bitmap, AnswersQuestionsAboutItsColours) {
    const BitmapPtr indexed = Indexed({{2, 2}}, {GrayColor(10), GrayColor(30), GrayColor(250)});
    bool notFound = false;
    // 20 is equally far from 10 and 30, and the lower index wins the tie.
    EXPECT_EQ(indexed->GetBestColorIndex(GrayColor(20)), 0);
    // Without a pure white entry the index is 0, so callers need the flag to tell this from a real
    // match. The entry 250 nevertheless counts as no ink.
    EXPECT_EQ(indexed->GetWhiteIndex(notFound), 0);
    EXPECT_TRUE(notFound && indexed->IsNoInk() && indexed->IsColor());

    const BitmapPtr gray = GrayFromRows({{0, 255, 255, 255}});
    EXPECT_FALSE(gray->IsActuallyMono());
    gray->SetGGG(true);
    // Black and white values alone are not enough; the GGG mark must be set too. A single 254
    // undoes the answer.
    EXPECT_TRUE(gray->IsActuallyMono());
    EXPECT_EQ(gray->GetDensity(), 0.25);
    gray->SetPixel(1, 0, 254);
    EXPECT_FALSE(gray->IsActuallyMono());
}

TEST(Bitmap, ScalesItsPlaceAndItsMasksByResolution) {
    const BitmapPtr bitmap = GrayBitmap(100, 50, 0, 150);
    bitmap->SetOffset(10, 20);
    // Going from 150 to 300 dpi doubles everything: the right end is (10 + 100) * 2 = 220 and the
    // bottom (20 + 50) * 2 = 140.
    EXPECT_EQ(CGMExtents::FromBitmap(bitmap.get(), 300), CGMExtents(20, 40, 220, 140));
    for (const auto& [dpi, halvings] : {std::pair{149, 0}, {150, 1}, {299, 1}, {300, 2}, {599, 2}, {600, 3}}) {
        bitmap->SetDpi(dpi);
        EXPECT_EQ(CGMBitmap::GetMaskReductionFactor(bitmap.get()), halvings) << dpi;
    }
}

TEST(Bitmap, BecomesAnImageOfTheSmallestDepthThatHoldsItsPalette) {
    for (const auto& [colors, bits] : {std::pair{2, 1u}, {3, 4u}, {16, 4u}, {17, 8u}}) {
        const int last = colors - 1;
        // Nine columns spill over a byte at 1 bit per pixel and leave half a byte at 4 bits, so
        // the last column checks the packing.
        const ByteRows rows{{0, last, 0, 0, 0, 0, 0, 0, last}, {last, 0, 0, 0, 0, 0, 0, 1, 0}};
        CxImage image;
        CGMBitmap::Convert2CxImage(*Indexed(rows, std::vector(colors, kWhite)), &image);
        EXPECT_EQ(image.GetBpp(), bits);
        for (int i = 0; i < 18; ++i) EXPECT_EQ(image.GetPixelIndex(i % 9, i / 9), rows[i / 9][i % 9]) << colors;
    }
}

TEST(Bitmap, ATransparentColourBecomesAlphaOnlyWhereItOccurs) {
    const BitmapPtr color = ColorBitmap(2, 1, Rgb(1, 2, 3), 200);
    color->SetTransparentColor(kWhite);
    CxImage image;
    CGMBitmap::Convert2CxImage(*color, &image);
    EXPECT_FALSE(image.AlphaIsValid());

    color->SetPixelColor(1, 0, kWhite);
    CGMBitmap::Convert2CxImage(*color, &image);
    // The image stores blue, green, red. The transparent pixel keeps its white bytes and is marked
    // by alpha 0 alone.
    EXPECT_EQ(std::memcmp(image.GetBits(), "\3\2\1\xFF\xFF\xFF", 6), 0);
    EXPECT_EQ(std::memcmp(image.AlphaGetPointer(), "\xFF\0", 2), 0);
    EXPECT_EQ(image.GetYDPI(), 200);
}

TEST(Bitmap, SavesUnderAShortenedNameWhenThePathIsTooLong) {
    const std::wstring directory = orvand::pal::FromUtf8(testing::TempDir());
    const std::wstring path = directory + std::wstring(300, L'n') + L".png";
    // The first 254 characters are kept and the extension is put back, 258 in all.
    const std::wstring shortened = path.substr(0, 254) + L".png";
    ASSERT_TRUE(GrayFromRows({{7}})->SaveTo(path.c_str()));
    EXPECT_EQ(CxImage(shortened.c_str(), CXIMAGE_FORMAT_PNG).GetPixelIndex(0, 0), 7);
    std::remove(orvand::pal::ToUtf8(shortened).c_str());
}

TEST(OcrBitmap, ErasesItsFootprintInsideItsPage) {
    const BitmapPtr page = GrayFromRows({{1, 1, 1}, {1, 1, 1}});
    page->SetOffset(10, 20);
    const OCRBitmapPtr block = NewOCRBitmap(L"", 5, 5, 300, 300, 1, NewPixels::Zero);
    block->SetOffset(11, 21);
    // Without a block there is no page to erase from, and the call must leave the page untouched.
    block->ClearInParent();

    CGMBlock context{.page = page.get()};
    block->SetBlock(&context);
    block->ClearInParent();
    // The place relative to the page is (11 - 10, 21 - 20) = (1,1), and the 5 x 5 footprint is
    // clipped to the two pixels there.
    EXPECT_EQ(ByteRowsOf(*page), (ByteRows{{1, 1, 1}, {1, 255, 255}}));
}

TEST(FontBitmap, PacksFourPixelsIntoAByte) {
    const auto font = Usable(CGMSession::Instance().CreateOCRFontBitmap(L"", 8, 2, 300, 300));
    EXPECT_TRUE(font->SetPixel(5, 1, 6));
    EXPECT_FALSE(font->SetPixel(0, 2, 0));
    // White is 01, so four white pixels make 0x55. Pixel (5,1) is the second in byte 3, counted
    // from the low bits, and 6 is cut to its low two bits, 10, which gives 0x59.
    EXPECT_EQ(std::memcmp(font->GetPackedBytes(), "\x55\x55\x55\x59", 4), 0);
    EXPECT_EQ(font->GetPixel(5, 1), 2);
    EXPECT_TRUE(font->IsOk());
    EXPECT_THROW(font->FillExtents({0, 0, 1, 1}, 0), std::exception);
}

}  // namespace
