#pragma once

#include <cstdint>
#include <cstring>

#include "core/BitmapPtr.h"
#include "core/PixelView.h"

// An island map says of each pixel of an area what it holds. It has one byte a pixel and a frame of background all
// round, so the area's pixel (x, y) lies at (x + 1, y + 1).
namespace islands {

inline constexpr uint8_t kDark = 0;
inline constexpr uint8_t kBackground = 1;
inline constexpr uint8_t kIsland = 2;  // colour; in the map of a grey page, a grey between black and white
// These two occur only in the map of one rectangle that CGMBuildColorMap makes.
inline constexpr uint8_t kOutside = 3;  // background that is connected to the frame
inline constexpr uint8_t kMovable = 4;  // content that belongs in the background layer
// Marks what a flood has been through. No finished map holds it.
inline constexpr uint8_t kVisited = 5;

// A map of nothing but background for an area of the given size, at the resolution of `source`. Null without memory.
BitmapPtr NewMap(const wchar_t* name, int areaWidth, int areaHeight, const CGMBitmap& source);

// The map without its frame.
template <class Pixel>
PixelView<Pixel> AreaOf(PixelView<Pixel> map) {
    return map.Crop(map.Bounds().Inflated(-1, -1));
}

// Every pixel of value `into` that has one of value `grower` among its eight neighbours takes that value, all at once.
// The frame stays as it is.
void Spread(PixelView<uint8_t> map, uint8_t grower, uint8_t into);

void Replace(PixelView<uint8_t> map, uint8_t from, uint8_t to);

// The pixels of the page that one cell of a map spans each way, when the map was made from the page shrunk by whole
// halvings. Each halving halved the resolution too, rounding down, so the ratio of the two resolutions may exceed it.
int CellPixels(unsigned pageDpi, unsigned mapDpi);

// The pixels of the page under a box of a map's cells. The frame puts cell (1, 1) on the page's corner.
CGMExtents PixelsUnder(const CGMExtents& cells, int cellPixels);

// The cells of a map over a box of the page's own pixels.
CGMExtents CellsOver(const CGMExtents& pixels, int cellPixels);

// Calls visit(x, y) in row order for each pixel that holds `value` when its turn comes; `visit` may change the map.
template <class Visit>
void ForEachPixelOf(PixelView<uint8_t> map, uint8_t value, Visit visit) {
    for (int y = 0; y < map.Height(); ++y) {
        const uint8_t* const row = map.Row(y).data();
        const uint8_t* const end = row + map.Width();
        for (const uint8_t* next = row; (next = static_cast<const uint8_t*>(std::memchr(next, value, end - next)));
             ++next)
            visit(static_cast<int>(next - row), y);
    }
}

}  // namespace islands
