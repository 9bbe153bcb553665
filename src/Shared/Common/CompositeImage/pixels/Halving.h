#pragma once

#include <cstdint>

#include "pixels/PixelLoops.h"

// The loops and means of the three shrinks.
namespace pixels {

// Sets each target pixel to `combine` of the four pixels of its cell.
template <class Pixel, class Combine>
void HalvePixels(PixelView<const Pixel> source, PixelView<Pixel> target, Combine combine) {
    for (int y = 0; y < target.Height(); ++y) {
        const Pixel* first = source.Row(2 * y).data();
        const Pixel* second = source.Row(2 * y + 1).data();
        Pixel* out = target.Row(y).data();
        for (ptrdiff_t x = 0; x < target.Width(); ++x)
            out[x] = combine(first[2 * x], first[2 * x + 1], second[2 * x], second[2 * x + 1]);
    }
}

// The same where `clear` stands for transparency: a cell with more than two such pixels stays transparent, and in the
// others `white` takes their place. Returns whether any cell stayed transparent.
template <class Pixel, class Combine>
bool HalveTransparentPixels(PixelView<const Pixel> source, PixelView<Pixel> target, Pixel clear, Pixel white,
                            Combine combine) {
    const auto isClear = [clear](Pixel pixel) {
        if constexpr (sizeof(Pixel) == 1)
            return pixel == clear;
        else
            return SameRgb(pixel, clear);
    };
    const auto opaque = [&](Pixel pixel) { return isClear(pixel) ? white : pixel; };
    bool anyClear = false;
    HalvePixels(source, target, [&](Pixel a, Pixel b, Pixel c, Pixel d) {
        if (isClear(a) + isClear(b) + isClear(c) + isClear(d) <= 2)
            return opaque(combine(opaque(a), opaque(b), opaque(c), opaque(d)));
        anyClear = true;
        return clear;
    });
    return anyClear;
}

// Each channel rounded down, and the reserved byte 0. Red and blue lie far enough apart to be summed in one number.
constexpr uint32_t PackedMean(tagRGBQUAD a, tagRGBQUAD b, tagRGBQUAD c, tagRGBQUAD d) {
    const auto mean = [=](uint32_t bits) {
        return ((Packed(a) & bits) + (Packed(b) & bits) + (Packed(c) & bits) + (Packed(d) & bits)) / 4 & bits;
    };
    return mean(0xFF00FF) | mean(0x00FF00);
}

}  // namespace pixels
