#pragma once

#include <cstdint>

#include "platform/Types.h"

using orvand::pal::tagRGBQUAD;

// The pixel values of a mono raster.
inline constexpr uint8_t kMonoBlack = 0;
inline constexpr uint8_t kMonoWhite = 1;
inline constexpr uint8_t kMonoTransparent = 2;

inline constexpr uint8_t kGrayBlack = 0;
inline constexpr uint8_t kGrayWhite = 255;
// The pipeline keeps this level, and the colour made of it, for marking transparent pixels.
inline constexpr uint8_t kGrayTransparent = 254;

constexpr tagRGBQUAD Rgb(uint8_t red, uint8_t green, uint8_t blue) { return {blue, green, red, 0}; }
constexpr tagRGBQUAD GrayColor(uint8_t level) { return Rgb(level, level, level); }

inline constexpr tagRGBQUAD kBlack = GrayColor(kGrayBlack);
inline constexpr tagRGBQUAD kWhite = GrayColor(kGrayWhite);

// Equality without the reserved byte.
constexpr bool SameRgb(tagRGBQUAD a, tagRGBQUAD b) { return a.blue == b.blue && a.green == b.green && a.red == b.red; }

constexpr bool IsNeutral(tagRGBQUAD color) { return color.blue == color.green && color.green == color.red; }

constexpr uint8_t Luma(tagRGBQUAD color) {
    return static_cast<uint8_t>((306 * color.red + 601 * color.green + 117 * color.blue) >> 10);
}

constexpr int32_t SquaredDistance(tagRGBQUAD a, tagRGBQUAD b) {
    const int32_t blue = a.blue - b.blue;
    const int32_t green = a.green - b.green;
    const int32_t red = a.red - b.red;
    return blue * blue + green * green + red * red;
}

// Adds colours up, channel by channel, for their mean.
struct ColorSum {
    uint64_t blue = 0;
    uint64_t green = 0;
    uint64_t red = 0;
    uint64_t count = 0;

    constexpr void Add(tagRGBQUAD color) {
        blue += color.blue;
        green += color.green;
        red += color.red;
        ++count;
    }

    // Rounded down; black when nothing was added.
    constexpr tagRGBQUAD Mean() const {
        if (count == 0) return kBlack;
        const auto mean = [this](uint64_t sum) { return static_cast<uint8_t>(sum / count); };
        return Rgb(mean(red), mean(green), mean(blue));
    }
};
