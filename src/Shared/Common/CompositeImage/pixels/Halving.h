#pragma once

#include <cstdint>

#include "pixels/PixelLoops.h"

// The loops and means of the three shrinks.
namespace pixels {

// Sets each target pixel to `combine` of the four pixels of its cell. Colours come and go as numbers.
template <class Pixel, class Combine>
void HalvePixels(PixelView<const Pixel> source, PixelView<Pixel> target, Combine combine) {
    for (int y = 0; y < target.Height(); ++y) {
        const Pixel* first = source.Row(2 * y).data();
        const Pixel* second = source.Row(2 * y + 1).data();
        Pixel* out = target.Row(y).data();
        for (int x = 0; x < target.Width(); ++x, first += 2, second += 2)
            Store(out + x, combine(Load(first), Load(first + 1), Load(second), Load(second + 1)));
    }
}

// The same where `clear` stands for transparency: a cell with more than two such pixels stays transparent, and in the
// others `white` takes their place. Returns whether any cell stayed transparent.
template <class Pixel, class Value, class Combine>
bool HalveTransparentPixels(PixelView<const Pixel> source, PixelView<Pixel> target, Value clear, Value white,
                            Combine combine) {
    const auto isClear = [clear](Value pixel) { return ((pixel ^ clear) & kRgbBits) == 0; };
    const auto opaque = [&](Value pixel) { return isClear(pixel) ? white : pixel; };
    bool anyClear = false;
    HalvePixels(source, target, [&](Value a, Value b, Value c, Value d) {
        if (isClear(a) + isClear(b) + isClear(c) + isClear(d) <= 2)
            return opaque(combine(opaque(a), opaque(b), opaque(c), opaque(d)));
        anyClear = true;
        return clear;
    });
    return anyClear;
}

// Each channel rounded down, and the reserved byte 0. Red and blue lie far enough apart to be summed in one number.
constexpr uint32_t PackedMean(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    const auto mean = [=](uint32_t bits) { return ((a & bits) + (b & bits) + (c & bits) + (d & bits)) / 4 & bits; };
    return mean(0xFF00FF) | mean(0x00FF00);
}

}  // namespace pixels
