/*
 * Draws a page's regions back onto one canvas of 24 bits a pixel, and outlines them in a colour
 * for each kind. Both jobs go through ForEachPixel, which clips a box to the canvas and hands over
 * positions within the box. PaintRegion uses these to look up the matching pixel of the region's
 * own image, whatever its resolution. Regions are painted in their order, so a later one covers an
 * earlier one, except that text only darkens.
 */
#include "Painting.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace {

using Color = CxImage::Color;

// Here y counts from the top; a CxImage keeps its bottom row first.
uint8_t* PixelAt(CxImage& canvas, int x, int y) { return canvas.GetBits(canvas.GetHeight() - 1 - y) + 3 * x; }

template <class Visit>
void ForEachPixel(CxImage& canvas, const Box& box, Visit visit) {
    // Clipping doesn't shift the positions that visit gets: for a box at x = -3 the first one is
    // 3, so an image that sticks out is cut, not moved.
    const int right = std::min<int>(box.x + box.width, canvas.GetWidth());
    const int bottom = std::min<int>(box.y + box.height, canvas.GetHeight());
    for (int y = std::max(box.y, 0); y < bottom; ++y)
        for (int x = std::max(box.x, 0); x < right; ++x) visit(x - box.x, y - box.y, PixelAt(canvas, x, y));
}

// Nothing where the image is transparent.
std::optional<Color> ColorAt(const CxImage& image, int x, int row) {
    // Only an alpha of 0 counts as transparent; a partly transparent pixel is painted in full.
    if (image.AlphaIsValid() && *image.AlphaGetPointer(x, row) == 0) return std::nullopt;
    if (!image.IsIndexed()) {
        const uint8_t* pixel = image.GetBits(row) + 3 * x;
        return Color{pixel[0], pixel[1], pixel[2], 0};
    }
    const uint8_t index = image.GetPixelIndex(x, row);
    if (index == image.GetTransIndex()) return std::nullopt;
    return image.GetPalette()[index];
}

// Text is printed like ink, which only darkens: its white ground must not hide the rules and tints beneath it.
void PaintRegion(const Region& region, CxImage& canvas) {
    // In 64 bits, since a position times a size can exceed an int: 50,000 * 50,000 is 2.5 billion.
    const int64_t width = region.image.GetWidth();
    const int64_t height = region.image.GetHeight();
    ForEachPixel(canvas, region.box, [&](int x, int y, uint8_t* pixel) {
        // Takes the nearest pixel at or before the scaled position. With 100 rows in a box 200
        // high, y = 0 reads row 99, the top one, and y = 199 reads row 0. An empty box is never
        // visited, so nothing is divided by zero.
        const std::optional<Color> color = ColorAt(region.image, static_cast<int>(x * width / region.box.width),
                                                   static_cast<int>(height - 1 - y * height / region.box.height));
        if (!color) return;
        const uint8_t channels[] = {color->blue, color->green, color->red};
        for (int i = 0; i < 3; ++i)
            pixel[i] = region.kind == Kind::Text ? std::min(pixel[i], channels[i]) : channels[i];
    });
}

void Fill(CxImage& canvas, const Box& box, Color color) {
    ForEachPixel(canvas, box, [color](int, int, uint8_t* pixel) {
        pixel[0] = color.blue;
        pixel[1] = color.green;
        pixel[2] = color.red;
    });
}

Color ColorOf(Kind kind) {
    switch (kind) {
        case Kind::Text: return {.green = 170};
        case Kind::Image: return {.red = 230};
        case Kind::Vector: return {.blue = 255, .green = 80};
        case Kind::Rectangle: return {.green = 150, .red = 255};
    }
    return {};
}

}  // namespace

CxImage PaintPage(const Page& page) {
    CxImage canvas(page.width, page.height, 24);
    if (!canvas.IsValid()) throw std::bad_alloc();
    canvas.SetXDPI(page.dpi);
    canvas.SetYDPI(page.dpi);
    // Goes over whole rows, padding included, as the rows lie in one block.
    std::fill_n(canvas.GetBits(), size_t{canvas.GetEffWidth()} * canvas.GetHeight(), 255);
    for (const Region& region : page.regions) PaintRegion(region, canvas);
    return canvas;
}

void OutlineRegions(const Page& page, CxImage& canvas) {
    // A hundredth of an inch: 2 pixels at 200 dpi, and at least 1 below 100 dpi, where the
    // division gives 0.
    const int pen = std::max(page.dpi / 100, 1);
    for (const Region& region : page.regions) {
        const auto [x, y, width, height] = region.box;
        const Color color = ColorOf(region.kind);
        Fill(canvas, {x, y, width, pen}, color);
        Fill(canvas, {x, y + height - pen, width, pen}, color);
        Fill(canvas, {x, y, pen, height}, color);
        Fill(canvas, {x + width - pen, y, pen, height}, color);
    }
}
