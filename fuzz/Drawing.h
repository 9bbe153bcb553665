#pragma once

#include <cstdint>
#include <vector>

#include "FuzzInput.h"
#include "pictrix/CxImage.h"

// Pages drawn by a little program read from the fuzzer's bytes: text of a small built-in font in any of four
// orientations, frames, tables, lines, boxes, pictures and noise. That is what a page needs to get past the trivial
// check and into the roads and builders; raw bytes as pixels would only ever be noise.
namespace fuzz {

using Color = CxImage::Color;

// Colour pixels, row 0 at the top as drawn.
class Canvas {
public:
    Canvas(uint32_t width, uint32_t height, Color paper);

    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    Color At(uint32_t x, uint32_t y) const { return m_pixels[size_t{y} * m_width + x]; }
    // Clips.
    void Set(int64_t x, int64_t y, Color color);
    void Fill(int64_t left, int64_t top, int64_t width, int64_t height, Color color);

private:
    uint32_t m_width;
    uint32_t m_height;
    std::vector<Color> m_pixels;
};

// Runs drawing operations until the input or `maxOperations` runs out.
void Draw(Canvas& canvas, FuzzInput& input, int maxOperations);

enum class Depth { Mono, Gray2, Gray8, Palette4, Palette8, Rgb, RgbAlpha };

// Converts the canvas to the host's image of that depth. The input chooses the details: palette order, transparency,
// alpha.
void ToImage(const Canvas& canvas, Depth depth, FuzzInput& input, CxImage& image);

}  // namespace fuzz
