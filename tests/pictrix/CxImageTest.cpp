/*
 * Exercises CxImage on tiny images whose bytes can be worked out by hand. Pixels go in through
 * SetPixelIndex or straight into the buffer that GetBits returns, and many results are read back
 * from that buffer, so the tests fix the memory layout as well as the values. The tests share no
 * state and can run in any order.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <utility>
#include <vector>

#include "pictrix/CxImage.h"

namespace {

using testing::ElementsAre;
using Color = CxImage::Color;

// Widens the bytes to int so that a failed match prints numbers, not characters. The count is in
// bytes, not pixels.
std::vector<int> RowBytes(const CxImage& image, DWORD row, size_t count) {
    return {image.GetBits(row), image.GetBits(row) + count};
}

TEST(CxImage, RefusesShapesThatItCannotHold) {
    const DWORD shapes[][3] = {{0, 5, 8}, {5, 0, 8}, {5, 5, 32}, {5, 5, 3}, {0xFFFFFFFF, 1, 24}, {65536, 65536, 1}};
    for (const auto& [width, height, bpp] : shapes) {
        // Starting from a usable image shows that a refused Create also drops the pixels held
        // before.
        CxImage image(4, 4, 8);
        EXPECT_FALSE(image.Create(width, height, bpp));
        EXPECT_FALSE(image.IsValid());
        EXPECT_EQ(image.GetBits(), nullptr);
        EXPECT_EQ(image.GetWidth(), 0u);
        EXPECT_STRNE(image.GetLastError(), "");
    }
}

TEST(CxImage, PacksIndicesFromTheHighestBitAndIgnoresStrayCoordinates) {
    // Pixel 1 takes bit 6, bits 5 and 4, or the low nibble of the first byte. The value 0xFF is
    // cut to the pixel's width, so its neighbors stay 0.
    for (const auto& [bpp, firstByte] : {std::pair{1u, 0x40}, {2u, 0x30}, {4u, 0x0F}}) {
        CxImage image(9, 2, bpp);
        image.SetPixelIndex(1, 1, 0xFF);
        image.SetPixelIndex(9, 1, 1);
        image.SetPixelIndex(-1, 1, 1);
        image.SetPixelIndex(0, 2, 1);
        EXPECT_THAT(RowBytes(image, 1, 4), ElementsAre(firstByte, 0, 0, 0));
        EXPECT_EQ(image.GetPixelIndex(1, 1), (1 << bpp) - 1);
        EXPECT_EQ(image.GetPixelIndex(1, -1), 0);
    }
}

TEST(CxImage, GrayScaleMeansARampInEitherDirection) {
    CxImage mono(1, 1, 1);
    EXPECT_FALSE(mono.IsGrayScale());
    mono.SetPaletteColor(0, 0xFFFFFF);
    EXPECT_TRUE(mono.IsGrayScale());
    for (const DWORD bpp : {1, 2, 4, 8}) {
        CxImage image(1, 1, bpp);
        image.SetGrayPalette();
        EXPECT_TRUE(image.IsGrayScale());
        image.GetPalette()[1].red -= 1;
        EXPECT_FALSE(image.IsGrayScale());
    }
    EXPECT_FALSE(CxImage(1, 1, 24).IsGrayScale());
}

TEST(CxImage, HslComesAsLightnessSaturationHue) {
    // Color lists blue, green, red, so {0, 0, 255} is red, and the result reuses those fields. Hue
    // maps 360 degrees to 255: yellow, at 60 degrees, gives 42.5, rounded to 43.
    const std::pair<Color, Color> cases[] = {
        {{0, 0, 255}, {128, 255, 0}},   {{0, 255, 255}, {128, 255, 43}},   {{0, 255, 0}, {128, 255, 85}},
        {{255, 0, 0}, {128, 255, 170}}, {{255, 0, 255}, {128, 255, 213}},  {{77, 77, 77}, {77, 0, 0}},
        {{255, 255, 255}, {255, 0, 0}}, {{150, 100, 50}, {100, 128, 149}}, {{180, 200, 220}, {200, 93, 21}},
    };
    for (const auto& [color, hsl] : cases) EXPECT_EQ(CxImage::RGBtoHSL(color), hsl);
}

TEST(CxImage, CopiesAreDeepAndTransferEmptiesTheSource) {
    CxImage source(3, 2, 4);
    source.SetPaletteColor(5, 0x010203);
    source.SetPixelIndex(2, 1, 5);
    source.SetTransIndex(5);
    source.SetXDPI(204);
    source.AlphaCreate();
    *source.AlphaGetPointer(2, 1) = 7;

    CxImage copy(source);
    // A buffer still shared with the copy would show this change.
    source.SetPixelIndex(2, 1, 0);
    *source.AlphaGetPointer(2, 1) = 0;
    CxImage taker;
    taker.Transfer(copy);
    // Transferring or copying an image to itself must leave its contents alone.
    taker.Transfer(taker);
    taker.Copy(taker);

    EXPECT_FALSE(copy.IsValid() || copy.AlphaIsValid() || copy.IsIndexed());
    EXPECT_EQ(taker.GetPixelIndex(2, 1), 5);
    EXPECT_EQ(*taker.AlphaGetPointer(2, 1), 7);
    EXPECT_EQ(taker.GetTransColor(), (Color{.blue = 1, .green = 2, .red = 3}));
    EXPECT_EQ(taker.GetXDPI(), 204);
}

TEST(CxImage, ResampleAveragesColorsAndAlpha) {
    CxImage image(4, 2, 24);
    const uint8_t rows[2][12] = {{0, 10, 255, 4, 10, 255, 1, 2, 3, 1, 2, 3},
                                 {8, 30, 255, 12, 30, 255, 1, 2, 3, 1, 2, 3}};
    std::memcpy(image.GetBits(), rows, sizeof(rows));
    image.AlphaCreate();
    *image.AlphaGetPointer(3, 1) = 55;

    EXPECT_FALSE(image.QIShrink(5, 1));
    EXPECT_FALSE(image.Resample(0, 1));
    ASSERT_TRUE(image.Resample(2, 1, CxImage::kResampleAverage));
    // Left block: blue is (0 + 4 + 8 + 12) / 4 = 6, green (10 + 10 + 30 + 30) / 4 = 20.
    EXPECT_THAT(RowBytes(image, 0, 6), ElementsAre(6, 20, 255, 1, 2, 3));
    EXPECT_EQ(*image.AlphaGetPointer(0, 0), 255);
    // Alpha starts at 255, so (3 * 255 + 55) / 4 = 205.
    EXPECT_EQ(*image.AlphaGetPointer(1, 0), 205);
}

TEST(CxImage, ResampleInventsNoPaletteIndex) {
    CxImage image(4, 1, 4);
    // The pixels are 2, A, E, 0. Averaging the indices would give 6 and 7, which are unrelated
    // entries; the shrink keeps 2 and E, the first of each pair.
    image.GetBits()[0] = 0x2A;
    image.GetBits()[1] = 0xE0;
    CxImage out;
    ASSERT_TRUE(image.QIShrink(2, 1, &out));
    EXPECT_EQ(out.GetBits()[0], 0x2E);
    ASSERT_TRUE(out.Resample(4, 2));
    EXPECT_THAT(RowBytes(out, 1, 2), ElementsAre(0x22, 0xEE));
}

}  // namespace
