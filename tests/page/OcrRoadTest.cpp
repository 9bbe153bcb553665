#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "PageRun.h"
#include "core/PixelView.h"
#include "core/Units.h"
#include "page/OptionTraits.h"
#include "support/TestRasters.h"

namespace {

using namespace support;
using testing::MatchesRegex;

// The palette is a cube of six levels per channel, 51 apart. The loop fills it by the inverse of
// the index formula below, so the two must change together. Rounding to the nearest level,
// Rgb(255, 128, 0) gives the steps 5, 3 and 0 and the index 198, whose entry is Rgb(255, 153, 0).
CxImage WithPalette(const DrawnPage& drawn) {
    const BitmapPtr color = drawn.ToColor();
    CxImage image(drawn.Width(), drawn.Height(), 8);
    image.SetXDPI(static_cast<int>(color->GetXDpi()));
    image.SetYDPI(static_cast<int>(color->GetYDpi()));
    for (int i = 0; i < 216; ++i) image.SetPaletteColor(i, Rgb(i / 36 * 51, i / 6 % 6 * 51, i % 6 * 51));
    const auto step = [](int level) { return (level + 25) / 51; };
    TransformPixels(ColorViewOf(*color),
                    PixelView<uint8_t>(image.GetBits(), drawn.Width(), drawn.Height(), image.GetEffWidth()),
                    [&](tagRGBQUAD c) { return step(c.red) * 36 + step(c.green) * 6 + step(c.blue); });
    return image;
}

// The paper is black, but transparent.
CxImage WithAlpha(const DrawnPage& drawn) {
    CxImage image = drawn.ToImage(24);
    image.AlphaCreate();
    for (int y = 0; y < drawn.Height(); ++y) {
        for (int x = 0; x < drawn.Width(); ++x) {
            uint8_t* pixel = image.GetBits(y) + 3 * x;
            if (pixel[0] != 255 || pixel[1] != 255 || pixel[2] != 255) continue;
            std::fill_n(pixel, 3, 0);
            *image.AlphaGetPointer(x, y) = 0;
        }
    }
    return image;
}

BitmapPtr CropOf(const CGMBitmap& color, const CGMExtents& place) {
    BitmapPtr part = ColorBitmap(place.Width(), place.Height(), kWhite, color.GetXDpi());
    TransformPixels(ColorViewOf(color).Crop(place), ColorViewOf(*part), [](tagRGBQUAD c) { return c; });
    return part;
}

// The page must have at least one component, since the index is the count less one. A last
// component of another class makes the reference cast throw std::bad_cast.
const CGMOCRBitmap& LastOf(const OrvandCGMImage& page) {
    return dynamic_cast<const CGMOCRBitmap&>(*page.GetCGMComponent(page.Count() - 1));
}

// The ink is held against the page drawn without its rules, because the rules come back as redrawn
// vector lines that need not cover the old pixels. The paper is held against the full page.
TEST(OcrRoad, TakesEveryKindOfSourceApart) {
    const DrawnPage drawn = MixedPage();
    const CxImage sources[] = {drawn.ToImage(1), drawn.ToImage(8), drawn.ToImage(24), WithPalette(drawn),
                               WithAlpha(drawn)};
    for (const CxImage& source : sources) {
        SCOPED_TRACE(&source - sources);
        const auto page = Processed(source, {.flags = kOcrRoad});
        EXPECT_THAT(Kinds(*page), MatchesRegex("I+V{7,}T+"));
        EXPECT_GT(InkKept(*UnruledMixedPage().ToColor(), *Recomposed(*page)), 0.99);
        EXPECT_GT(PaperKept(*drawn.ToColor(), *Recomposed(*page)), 0.98);
    }
}

TEST(OcrRoad, FaxAndFineScanGetAReasonableResolution) {
    // Halving the rows and stating 100 dpi for them makes pixels twice as high as wide on a sheet
    // of 5 by 4 inches. The page has to come out with square pixels at the finer 200 dpi, 1000 by
    // 800; the 600 dpi scan comes down to 1500 by 1200.
    CxImage fax = MixedPage(200).ToImage(8);
    fax.Resample(fax.GetWidth(), fax.GetHeight() / 2);
    fax.SetYDPI(100);
    const std::pair<CxImage, unsigned> cases[] = {{fax, 200}, {MixedPage(600).ToImage(24), 300}};
    for (const auto& [image, dpi] : cases) {
        for (const DWORD flags : {OCR_FLAG_AUTOROTATE, kOcrRoad}) {
            SCOPED_TRACE(testing::Message() << dpi << " dpi, flags " << flags);
            const auto page = Processed(image, {.flags = flags});
            EXPECT_EQ(page->GetFinalDpi(), dpi);
            EXPECT_EQ(page->GetFinalWidth(), 5 * dpi);
            EXPECT_EQ(page->GetFinalHeight(), 4 * dpi);
            EXPECT_THAT(Kinds(*page), MatchesRegex(flags == kOcrRoad ? "I+V+T+" : "I+"));
            EXPECT_GT(InkKept(*UnruledMixedPage(dpi).ToColor(), *Recomposed(*page)), 0.9);
        }
    }
}

TEST(OcrRoad, GroupsComponentsByTheSortOrder) {
    const DrawnPage drawn = MixedPage();
    // MatchesRegex has to match the whole string, so a pattern fixes the order of the groups too.
    // The orders with a 1 in the name join the text into a single T, where the others must leave
    // at least two. The bare 9 is expected to group like CXIMAGEPLUS_ORDER_ITV.
    const std::pair<int, const char*> cases[] = {{CXIMAGEPLUS_ORDER_IVT, "IV+TT+"},
                                                 {CXIMAGEPLUS_ORDER_ITV, "ITT+V+"},
                                                 {CXIMAGEPLUS_ORDER_IVT1, "IV+T"},
                                                 {CXIMAGEPLUS_ORDER_IT1V, "ITV+"},
                                                 {9, "ITT+V+"}};
    for (const auto& [order, kinds] : cases) {
        SCOPED_TRACE(order);
        const auto page =
            Processed(drawn.ToImage(24), {.flags = kOcrRoad, .order = static_cast<ENUM_CXIMAGEPLUS_SORTORDER>(order)});
        EXPECT_THAT(Kinds(*page), MatchesRegex(kinds));
        EXPECT_GT(InkKept(*UnruledMixedPage().ToColor(), *Recomposed(*page)), 0.99);
    }
}

TEST(OcrRoad, TextAndRulesGetTheDepthOfTheColorClass) {
    constexpr tagRGBQUAD kInk = Rgb(180, 0, 0);
    DrawnPage drawn(360, 288, 200);
    drawn.Prose({36, 36, 288, 130}, {.color = kInk});
    drawn.Table({36, 186, 288, 66}, 3, 1, 1.5, kInk);
    for (int row = 0; row < 3; ++row)
        drawn.Text(44, 201 + 22 * row, "Ships in the harbour and their cargo by the ton", {.color = kInk});

    for (int number = CXIMAGEPLUS_TYPE_COLORORBETTER; number <= CXIMAGEPLUS_TYPE_LOSSLESS; ++number) {
        SCOPED_TRACE(number);
        const auto type = static_cast<ENUM_CXIMAGEPLUS_TYPES>(number);
        const auto page = Processed(drawn.ToImage(24), {.flags = kOcrRoad, .type = type});
        ASSERT_THAT(Kinds(*page), MatchesRegex("V+T+"));
        const bool colorless = page::IsGrayClass(type) || page::IsMonoClass(type);
        EXPECT_EQ(std::ranges::all_of(ColorViewOf(*Recomposed(*page)).Pixels(), IsNeutral), colorless);
        // The first component is a rule, as the pattern above makes sure, and its colour sits in
        // palette entry 0. A grey class must show the dark red as a grey other than black.
        EXPECT_EQ(page->GetCGMComponent(0)->GetPalette()[0] == kBlack, page::IsMonoClass(type));
        if (page::IsMonoClass(type)) {
            EXPECT_EQ(LastOf(*page).GetPaletteColors(), type == CXIMAGEPLUS_TYPE_MONO ? 2u : 4u);
        }
        // The error of a reduction belongs to the pictures of the compression roads; filed text carries none.
        for (size_t i = 0; i < page->Count(); ++i) {
            if (page->GetComponentMustOCR(i)) {
                EXPECT_EQ(page->GetComponentDistance(i), 0.0);
            }
        }
    }
}

TEST(OcrRoad, DarkGreyRulesOfAGreyClassBecomeBlack) {
    // One level lies on each side of the 32 used below: rules of grey 30 come out black, rules of
    // grey 40 keep their level.
    for (const uint8_t level : {30, 40}) {
        SCOPED_TRACE(static_cast<int>(level));
        DrawnPage drawn(360, 288, 200);
        drawn.Prose({36, 36, 288, 130});
        drawn.Table({36, 186, 288, 66}, 3, 1, 1.5, GrayColor(level));
        for (int row = 0; row < 3; ++row) drawn.Text(44, 201 + 22 * row, "Ships in the harbour and their cargo");
        const auto page = Processed(drawn.ToImage(24), {.flags = kOcrRoad, .type = CXIMAGEPLUS_TYPE_GRAYORBETTER});
        ASSERT_THAT(Kinds(*page), MatchesRegex("V+T+"));
        for (uint64_t i = 0; i < page->Count() && page->GetComponentIsVectorComponent(i); ++i)
            EXPECT_EQ(page->GetCGMComponent(i)->GetPalette()[0], level > 32 ? GrayColor(level) : kBlack);
    }
}

// Both blocks of prose end up in one component that is scaled to 300 dpi, while the page goes on
// reporting its own 150 dpi. Code that places the text on the page has to convert between the two.
TEST(OcrRoad, MergedTextOfLowResolutionIsDoubled) {
    DrawnPage drawn(360, 288, 150);
    drawn.Prose({36, 36, 288, 80});
    drawn.Prose({36, 170, 288, 80});
    const auto page = Processed(drawn.ToImage(8), {.flags = kOcrRoad, .order = CXIMAGEPLUS_ORDER_IVT1});

    ASSERT_EQ(Kinds(*page), "T");
    const CGMOCRBitmap& text = LastOf(*page);
    EXPECT_TRUE(text.IsUpscaled2X());
    EXPECT_EQ(text.GetXDpi(), 300u);
    EXPECT_EQ(page->GetFinalDpi(), 150u);
    EXPECT_GT(InkKept(*drawn.ToColor(), *Recomposed(*page)), 0.99);
    CGMExtents lines;
    for (const CGMExtents& box : text.LineBoxes()) lines = lines.Union(box);
    EXPECT_GE(text.LineBoxes().size(), 2u);
    // The line boxes are counted in the doubled pixels of the component. Boxes in page pixels
    // would end about half way down, hundreds of pixels short of the height.
    EXPECT_NEAR(lines.left, 0, 10);
    EXPECT_NEAR(lines.bottom, text.GetHeight(), 10);
}

TEST(OcrRoad, TextMergedAcrossEmptyCellsLeavesTheRulesOut) {
    DrawnPage drawn(324, 324, 200);
    for (const double baseline : {38, 51, 64, 262, 275}) drawn.Text(29, baseline, "Ships in the harbour");
    drawn.Table({29, 94, 266, 126}, 5, 4, 0.72);
    for (int row = 0; row < 5; ++row) drawn.Text(168, 110 + 25.2 * row, "Total sum");
    const auto page = Processed(drawn.ToImage(8), {.flags = OCR_FLAG_CGM});
    ASSERT_THAT(Kinds(*page), MatchesRegex("V+TT"));

    const CGMBitmap& merged = *page->GetCGMComponent(page->Count() - 2);
    const CGMExtents place = PlacementOf(merged);
    // This area reaches over the first column rule, at 95.5 points, and over the row rules at
    // 119.2, 144.4, 169.6 and 194.8 points, but over no text. Ink found here could come from
    // nothing but the rules.
    const CGMExtents cells = drawn.PixelsOf({40, 100, 60, 110});
    ASSERT_TRUE(place.Contains(cells));
    const PaletteTable palette = PaletteTableOf(merged);
    const auto isInk = [&](uint8_t index) { return Luma(palette[index]) < 128; };
    EXPECT_FALSE(BoundingBox(ViewOf(merged).Crop(cells.Translated(-place.left, -place.top)), isInk).valid);
}

TEST(OcrRoad, FaintBilevelScanIsReadWithThickerStrokes) {
    const CGMSessionReference session(L"test");
    DrawnPage drawn(360, 288, 200);
    drawn.Prose({36, 36, 288, 216}, {.sizePt = 8});
    // Only the cores of the strokes are left, and many glyphs fall apart.
    const BitmapPtr faint = drawn.ToMono(40);
    CxImage image;
    CGMBitmap::Convert2CxImage(*faint, &image);
    const auto page = Processed(image, {.flags = kOcrRoad});

    ASSERT_THAT(Kinds(*page), MatchesRegex("T+"));
    for (uint64_t i = 0; i < page->Count(); ++i) EXPECT_GT(page->GetCGMComponent(i)->GetAdaptiveDilation(), 0);
    const BitmapPtr before = ColorBitmap(drawn.Width(), drawn.Height(), kWhite, 200);
    TransformPixels(ViewOf(std::as_const(*faint)), ColorViewOf(*before),
                    [](uint8_t bit) { return bit == kMonoWhite ? kWhite : kBlack; });
    // The dilation is for the recogniser alone: the text keeps the strokes of the scan.
    EXPECT_GT(InkKept(*before, *Recomposed(*page)), 0.99);
    // Thickened strokes would still cover the old ink. It is the paper next to them that would be
    // lost, so this check catches a dilation that leaks into the output.
    EXPECT_GT(PaperKept(*before, *Recomposed(*page)), 0.99);
}

TEST(OcrRoad, SearchablePageYieldsOnlyText) {
    EXPECT_THAT(Kinds(*Processed(MixedPage().ToImage(24), {.flags = OCR_FLAG_SEARCHABLE_TEXT})), MatchesRegex("T+"));
}

TEST(OcrRoad, TextOnDullPaperGetsAThresholdThatReadsIt) {
    // The default threshold turns this paper black.
    DrawnPage drawn(360, 288, 200);
    drawn.Fill({30, 30, 300, 228}, GrayColor(205));
    drawn.Prose({40, 40, 280, 208});
    const auto page = Processed(drawn.ToImage(8), {.flags = OCR_FLAG_CGM});
    ASSERT_THAT(Kinds(*page), MatchesRegex(".*T"));
    // The paper has level 205 and lies above a threshold of 175, so it turns white while the
    // darker print stays black.
    EXPECT_EQ(LastOf(*page).GetAdaptiveThreshold(), 175);
}

TEST(OcrRoad, LargeNoisyScanReportsTheRasterThatItWasCutFrom) {
    const CGMSessionReference session(L"test");
    const BitmapPtr noise = MonoNoiseBitmap(500, 250, 50, 1, 10);
    CxImage image;
    CGMBitmap::Convert2CxImage(*noise, &image);
    // The scan is 500 by 250 pixels at 10 by 5 dpi, which makes 50 inches each way. Square pixels
    // at 10 dpi need 500 rows, so the reported height is double that of the input.
    image.SetYDPI(5);
    const auto page = Processed(image, {.flags = kOcrRoad});
    EXPECT_EQ(page->GetFinalWidth(), 500u);
    EXPECT_EQ(page->GetFinalHeight(), 500u);
    EXPECT_EQ(page->GetWasAutoRotated(), 0);
}

TEST(OcrRoad, DarkPhotographIsKeptAsAPicture) {
    const CGMSessionReference session(L"test");
    // A photograph over the whole sheet, so dark that every threshold leaves most of it black.
    DrawnPage drawn(360, 288, 150);
    drawn.Picture({0, 0, 360, 288}, 3);
    const BitmapPtr dark = drawn.ToColor();
    // Scales each channel to two fifths, so that even white falls to 102. The highlights are
    // painted after this step, or they would be darkened with the rest.
    TransformPixels(ColorViewOf(std::as_const(*dark)), ColorViewOf(*dark),
                    [](tagRGBQUAD c) { return Rgb(c.red * 2 / 5, c.green * 2 / 5, c.blue * 2 / 5); });
    // Its highlights: a window and two patches of sky.
    for (const Box& light : {Box{40, 30, 50, 40}, Box{200, 20, 90, 24}, Box{250, 180, 30, 60}}) {
        const PixelView<tagRGBQUAD> patch = ColorViewOf(*dark).Crop(drawn.PixelsOf(light));
        TransformPixels(std::as_const(patch), patch, [](tagRGBQUAD c) { return Rgb(235, 236, 230 + c.blue % 8); });
    }
    const BitmapPtr gray = GrayBitmap(drawn.Width(), drawn.Height(), kGrayWhite, 150);
    TransformPixels(ColorViewOf(std::as_const(*dark)), ViewOf(*gray), Luma);

    for (const CGMBitmap* source : {gray.get(), dark.get()}) {
        SCOPED_TRACE(source->GetBpp());
        CxImage image;
        CGMBitmap::Convert2CxImage(*source, &image);
        const auto page = Processed(image, {.flags = kOcrRoad});
        ASSERT_THAT(Kinds(*page), MatchesRegex("I+"));
        EXPECT_GT(InkKept(*dark, *Recomposed(*page)), 0.98);
    }
}

TEST(OcrRoad, PrintOnALightPatchOfDarkPaperIsNoNoise) {
    // Paper so dark that the page is judged white on black, with a light patch at a corner that holds print.
    DrawnPage drawn(360, 288, 150, Rgb(110, 110, 110));
    drawn.Fill({0, 0, 64, 64}, Rgb(240, 240, 240));
    drawn.Prose({6, 6, 52, 52}, {.sizePt = 6});
    const auto page = Processed(drawn.ToImage(8), {.flags = kOcrRoad});
    const CGMExtents patch = drawn.PixelsOf({0, 0, 64, 64});
    EXPECT_GT(InkKept(*CropOf(*drawn.ToColor(), patch), *CropOf(*Recomposed(*page), patch)), 0.98);
}

TEST(OcrRoad, PhotographInAColumnOfTextIsAPicture) {
    // A framed advertisement: a photograph with text set close around it. From 400 dpi on, the working mono in which
    // the photograph is found has half the page's resolution.
    constexpr Box kPhoto{40, 146, 150, 120};
    for (const unsigned dpi : {200u, 400u}) {
        SCOPED_TRACE(dpi);
        DrawnPage drawn(360, 432, dpi);
        drawn.Frame({30, 30, 300, 372}, 1);
        drawn.Prose({40, 40, 280, 100});
        drawn.Picture(kPhoto);
        drawn.Prose({196, 146, 124, 120});
        drawn.Prose({40, 272, 280, 120});
        const auto page = Processed(drawn.ToImage(8), {.flags = kOcrRoad});
        ASSERT_THAT(Kinds(*page), MatchesRegex("I+V*T+"));
        // The frame is drawn anew, to within a point or two.
        const CGMExtents inside = drawn.PixelsOf({34, 34, 292, 364});
        EXPECT_GT(InkKept(*CropOf(*drawn.ToColor(), inside), *CropOf(*Recomposed(*page), inside)), 0.99);

        // The photograph is lifted out whole, to within a point.
        const CGMBitmap& picture = *page->GetCGMComponent(0);
        // The picture may be kept at another resolution than the page, so its offset and size are
        // brought to page pixels first. A picture of 200 dpi on a page of 400 dpi is scaled by 2.
        const double scale = Ratio(dpi, picture.GetXDpi());
        const CGMExtents lifted =
            CGMExtents::FromSize(Round(picture.GetDx() * scale), Round(picture.GetDy() * scale),
                                 Round(picture.GetWidth() * scale), Round(picture.GetHeight() * scale));
        const CGMExtents photo = drawn.PixelsOf(kPhoto);
        const int32_t error = std::max({std::abs(lifted.left - photo.left), std::abs(lifted.top - photo.top),
                                        std::abs(lifted.right - photo.right), std::abs(lifted.bottom - photo.bottom)});
        // One point in pixels of the page: 3 at 200 dpi and 6 at 400 dpi.
        EXPECT_LE(error, Round(dpi / kPointsPerInch));
    }
}

// The offsets are chosen to conflict with the expected order. The picture goes first although it
// lies farthest right, and the vector last although its left edge is that of the first column.
// Inside the left column the block with the greater y goes first; its y of 100 at 150 dpi is 200
// at the 300 dpi of the others.
TEST(ComponentOrder, PicturesThenTextByColumnsThenVectors) {
    const auto at = [](unsigned x, unsigned y, unsigned dpi = 300) {
        BitmapPtr text = GrayBitmap(100, 100, kGrayWhite, dpi);
        text->SetOffset(x, y);
        return text;
    };
    const BitmapPtr picture = at(900, 0);
    picture->SetMustOCR(false);
    const BitmapPtr upperLeft = at(0, 100, 150);
    const BitmapPtr lowerLeft = at(50, 0);
    const BitmapPtr upperRight = at(400, 900);
    const BitmapPtr vector = at(0, 900);
    vector->SetMustOCR(false);
    vector->SetVectorComponent(true);

    const CGMBitmap* order[] = {picture.get(), upperLeft.get(), lowerLeft.get(), upperRight.get(), vector.get()};
    // Checks all 25 pairs, with a component against itself giving false, as a strict ordering for
    // sorting demands.
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < 5; ++b) EXPECT_EQ(OrvandCGMImage::CompareComponents(order[a], order[b]), a < b) << a << b;
}

TEST(ComponentPixels, AreCopiedAcrossDepthsAndClipped) {
    const OCRBitmapPtr target = NewOCRBitmap(L"target", 3, 2, 300, 300, 1, NewPixels::Zero);
    target->SetOffset(10, 10);
    const BitmapPtr mono = MonoFromRows({"..", "#."});
    mono->SetOffset(9, 9);
    const BitmapPtr color = ColorBitmap(5, 5, Rgb(1, 2, 3));
    color->SetOffset(12, 11);
    // Both bitmaps are placed by their offsets on the page. The mono covers 9 to 10 each way, so
    // it meets just the first target pixel and writes its white as 255. The colour bitmap starts
    // at 12 and 11 and meets just the last one, which gets 3, the blue of its colour. Pixels
    // outside the overlap keep their zero.
    OrvandCGMImage::CopyPixels(target.get(), mono.get());
    OrvandCGMImage::CopyPixels(target.get(), color.get());
    EXPECT_EQ(ByteRowsOf(*target), (ByteRows{{255, 0, 0}, {0, 0, 3}}));
}

}  // namespace
