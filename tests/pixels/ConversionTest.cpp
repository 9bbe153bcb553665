/*
 * Checks the steps that turn pages into grey, mono, dominant-color or smoothed rasters, and the
 * fast pixel loops. The loops are compared with plain per-pixel arithmetic, over every color or on
 * rows made to hit their shortcuts; the steps mostly with short rows of expected values. Level 254
 * recurs because a grey raster can use it as its transparent level, and conversion to grey turns
 * it into 255 unless told otherwise.
 */
#include "pixels/CGMConvertToGray.h"
#include "pixels/CGMConvertToHSL.h"
#include "pixels/CGMConvertToMono.h"
#include "pixels/CGMNormalizeFormat.h"
#include "pixels/CGMSmoothWhites.h"
#include "pixels/PixelLoops.h"
#include "pixels/Rasters.h"

namespace {

// Flat but for one byte, which visits every place in a block and in the tail.
TEST(PixelLoops, SkippingFlatBlocksMissesNoPixel) {
    // 75 pixels of 4 bytes give 300 positions. Every fourth is a pixel's fourth byte, which
    // carries no color.
    for (int odd = 0; odd < 75 * 4; ++odd) {
        const BitmapPtr color = ColorBitmap(75, 1, Rgb(90, 120, 150));
        color->GetDataBytes()[odd] = 7;
        const BitmapPtr gray = OutputOf(CGMConvertToGray(color.get()));
        pixels::LevelCounts counts{};
        for (int x = 0; x < 75; ++x) {
            ASSERT_EQ(ViewOf(*gray)(x, 0), Luma(ColorViewOf(*color)(x, 0))) << odd;
            ++counts[ViewOf(*gray)(x, 0)];
        }
        ASSERT_EQ(pixels::CountLevels(ViewOf(*gray)), counts) << odd;
    }
}

TEST(PixelLoops, PackedLumaAgreesWithTheWeightedSumForEveryColor) {
    // Takes all colors rather than a sample, since a rounding difference could sit in just a few
    // of them.
    for (uint32_t color = 0; color <= pixels::kRgbBits; ++color)
        ASSERT_EQ(pixels::PackedLuma(color), Luma(pixels::Unpacked(color))) << std::hex << color;
}

// Rows of black and white only, flat runs and noise, each taking another of the shortcuts.
TEST(PixelLoops, CountingLevelsAgreesWithCountingEachPixel) {
    const BitmapPtr noise = NoiseBitmap(101, 60, 1, 5);
    const PixelView<uint8_t> view = ViewOf(*noise);
    for (int y = 0; y < view.Height(); ++y) {
        const std::span<uint8_t> row = view.Row(y);
        if (y % 3 == 0) std::ranges::transform(row, row.begin(), [](uint8_t v) { return v < 128 ? 0 : 255; });
        // The start shifts with y to vary where the run lies against the blocks, and reaches at
        // most 6 + 70 = 76 of the 101 pixels. The remaining third of the rows stays noise.
        if (y % 3 == 1) std::fill_n(row.begin() + y % 7, 70, static_cast<uint8_t>(y));
    }
    pixels::LevelCounts expected{};
    for (const uint8_t level : view.Pixels()) ++expected[level];
    EXPECT_EQ(pixels::CountLevels(view), expected);
}

TEST(NormalizeFormat, GivesGrayOrColorWithoutTheTransparentLevel) {
    const auto normalized = [](const BitmapPtr& page) { return OutputOf(CGMNormalizeFormat(page.get())); };
    EXPECT_EQ(ByteRowsOf(*normalized(GrayFromRows({{253, 254}}))), (ByteRows{{253, 255}}));
    EXPECT_EQ(ByteRowsOf(*normalized(MonoFromRows({"#."}))), (ByteRows{{0, 255}}));
    // A palette of greys gives a grey raster; a red entry, as in the next line, gives a color one.
    // The clear entry turns white in both.
    EXPECT_EQ(ByteRowsOf(*normalized(IndexedRows({{1, 0}}, {GrayColor(9), kClear}))), (ByteRows{{255, 9}}));
    EXPECT_THAT(ColorsOf(*normalized(IndexedRows({{1, 0}}, {kRed, kClear}))), ElementsAre(kWhite, kRed));

    const BitmapPtr color = ColorRows(2, {Rgb(1, 2, 3), {254, 254, 254, 7}});
    EXPECT_THAT(ColorsOf(*normalized(color)), ElementsAre(Rgb(1, 2, 3), tagRGBQUAD{255, 255, 255, 7}));

    color->SetGGG(true);
    color->SetInverseComponent(true);
    color->SetUpscaled2X(true);
    const BitmapPtr gray = normalized(color);
    // With the GGG flag the grey is the blue byte, 3, where the weighted sum would be about 2. The
    // inverse flag is passed on, but the levels are not inverted.
    EXPECT_EQ(ByteRowsOf(*gray), (ByteRows{{3, 255}}));
    EXPECT_TRUE(gray->IsGray() && gray->IsGGG() && gray->IsInverseComponent() && gray->IsUpscaled2X());

    color->SetTransparentColor(kClear);
    EXPECT_FALSE(normalized(color));
}

TEST(ConvertToGray, DarkensOnlyVividLightColors) {
    struct Case {
        tagRGBQUAD color;
        int darkenedBy;
    };
    // A color has to be both vivid and light. (190, 204, 51) and (180, 190, 150) both have a luma
    // of about 182, yet the second, with channels just 40 apart, is left alone; red is vivid but
    // dark.
    const Case cases[] = {{Rgb(255, 255, 0), 16},  {Rgb(190, 204, 51), 32}, {Rgb(51, 190, 204), 0},
                          {Rgb(180, 190, 150), 0}, {Rgb(255, 0, 0), 0},     {Rgb(255, 255, 150), 0}};
    for (const Case& c : cases) {
        const BitmapPtr color = ColorRows(1, {c.color});
        const BitmapPtr gray = OutputOf(CGMConvertToGray(color.get(), {.darkenSaturated = true}));
        EXPECT_EQ(gray->GetPixel(0, 0), Luma(c.color) - c.darkenedBy) << int{Luma(c.color)};
    }
}

TEST(ConvertToGray, WhitensLevel254UnlessToldNotTo) {
    const BitmapPtr gray = GrayFromRows({{254}});
    EXPECT_EQ(OutputOf(CGMConvertToGray(gray.get()))->GetPixel(0, 0), 255);
    EXPECT_EQ(OutputOf(CGMConvertToGray(gray.get(), {.whiten254 = false}))->GetPixel(0, 0), 254);
}

TEST(ConvertToGray, InheritsNeitherAPaletteNorAnIndexThatWouldHideBlack) {
    const BitmapPtr indexed = IndexedRows({{0, 1}}, {kRed, kBlack});
    // If the grey raster kept 0 as its transparent index, black would be transparent and the mono
    // row would show 2 in place of #. The clear pixel itself becomes white.
    indexed->SetTransparentIndex(0);
    const BitmapPtr color = ColorRows(2, {kClear, kBlack});
    color->SetTransparentColor(kClear);
    for (CGMBitmap* input : {indexed.get(), color.get()}) {
        const BitmapPtr gray = OutputOf(CGMConvertToGray(input));
        EXPECT_FALSE(gray->IsIndexed());
        EXPECT_THAT(MonoRows(*OutputOf(CGMConvertToMono(gray.get()))), ElementsAre(".#"));
    }
}

TEST(ConvertToMono, ThresholdsAndKeepsTransparency) {
    const BitmapPtr gray = GrayFromRows({{143, 144, 254}});
    EXPECT_THAT(MonoRows(*OutputOf(CGMConvertToMono(gray.get()))), ElementsAre("#.."));
    gray->SetTransparentIndex(254);
    EXPECT_THAT(MonoRows(*OutputOf(CGMConvertToMono(gray.get()))), ElementsAre("#.2"));

    // Indexed entries are judged by their blue byte: 100 passes a threshold of 100 and 99 does
    // not. By luma, about 11 and 237, the result would be the other way round.
    const BitmapPtr indexed = IndexedRows({{0, 1}}, {Rgb(0, 0, 100), Rgb(255, 255, 99)});
    EXPECT_THAT(MonoRows(*OutputOf(CGMConvertToMono(indexed.get(), 100))), ElementsAre(".#"));
    EXPECT_FALSE(OutputOf(CGMConvertToMono(ColorBitmap(2, 2).get())));
}

TEST(ConvertToHSL, AveragesTheFirstPixelsOfADominantLightnessAndPaintsWithThem) {
    Colors colors(400, GrayColor(221));
    std::fill_n(colors.begin(), 140, Rgb(0, 0, 200));
    std::fill_n(colors.begin(), 101, kRed);
    colors[398] = GrayColor(34);
    colors[399] = GrayColor(35);
    BitmapPtr color = ColorRows(20, colors);
    CGMConvertToHSL tooFew(color.get());
    ASSERT_TRUE(Succeeds(tooFew));
    // 140 of 400 is exactly 35 percent, which is not enough; the pixel added below makes 35.25.
    EXPECT_EQ(tooFew.GetShareOfAll(), 35.0);
    EXPECT_FALSE(tooFew.IsFound());

    colors[140] = kRed;
    color = ColorRows(20, colors);
    CGMConvertToHSL step(color.get());
    ASSERT_TRUE(Succeeds(step) && step.IsFound());
    // The greys are left out of this share.
    EXPECT_EQ(step.GetShareOfCounted(), 100.0);
    step.PaintDominantColor(color.get());
    // Pixel 120 was blue. It comes out pure red, so the average was taken from the red pixels at
    // the front, without any blue.
    EXPECT_EQ(ColorsOf(*color)[120], kRed);
    // These were 221, 34 and 35: the light one goes to white, 34 to black, and 35 already gets the
    // dominant color.
    EXPECT_THAT(ColorViewOf(*color).Pixels().last(3), ElementsAre(kWhite, kBlack, kRed));

    const BitmapPtr gray = GrayBitmap(3, 2, 100);
    CGMConvertToHSL other(gray.get());
    ASSERT_TRUE(Succeeds(other));
    EXPECT_FALSE(other.IsFound());
    // A grey raster succeeds without a finding: level -1 and an output of the same size filled
    // with 0.
    EXPECT_EQ(other.GetDominantLevel(), -1);
    EXPECT_EQ(ByteRowsOf(*other.GetOutput()), ByteRows(2, std::vector(3, 0)));
}

TEST(SmoothWhites, ColorAgreesWithComparingSingleChannels) {
    const BitmapPtr page = NoiseBitmap(201, 100, 4, 1);
    for (const uint8_t threshold : {0, 25, 100, 255}) {
        Colors expected = ColorsOf(*page);
        for (tagRGBQUAD& color : expected) {
            const auto [least, most] = std::minmax({color.blue, color.green, color.red});
            // White is tried first. At a threshold of 255 both tests hold for any pixel, and it
            // has to come out white.
            color = least >= 255 - threshold ? kWhite : most <= threshold ? kBlack : color;
        }
        EXPECT_TRUE(ColorsOf(*OutputOf(CGMSmoothWhites(page.get(), threshold))) == expected) << int{threshold};
    }
}

TEST(SmoothWhites, PushesOnlyPixelsNearAnEndInEveryChannel) {
    const auto smoothed = [](const BitmapPtr& page) { return OutputOf(CGMSmoothWhites(page.get())); };
    // The default threshold is 12, so 255 - 12 = 243 is the first level that goes to white.
    EXPECT_EQ(ByteRowsOf(*smoothed(GrayFromRows({{12, 13, 242, 243}}))), (ByteRows{{0, 13, 242, 255}}));
    // One channel beyond the limit keeps the whole pixel: 13 in the second, 242 in the third.
    EXPECT_THAT(ColorsOf(*smoothed(ColorRows(4, {GrayColor(12), Rgb(13, 0, 0), Rgb(250, 242, 250), GrayColor(243)}))),
                ElementsAre(kBlack, Rgb(13, 0, 0), Rgb(250, 242, 250), kWhite));
    // This palette has no black to go to.
    EXPECT_EQ(ByteRowsOf(*smoothed(IndexedRows({{0, 1, 2}}, {GrayColor(250), GrayColor(5), kWhite}))),
              (ByteRows{{2, 1, 2}}));
}

}  // namespace
