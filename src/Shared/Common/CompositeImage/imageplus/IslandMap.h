#pragma once

#include <cstdint>

#include "imageplus/ImageRows.h"
#include "pictrix/CxImage.h"

// An island map is an 8-bit image of labels. Its pixel (x + 1, y + 1) stands for pixel (x, y) of the image that it
// describes, and the frame around them is background, so floods need not test coordinates.
namespace imageplus {

inline constexpr uint8_t kDark = 0;
inline constexpr uint8_t kBackground = 1;
// Ink in a grey map, colour in a colour map.
inline constexpr uint8_t kIsland = 2;
// Never left in a finished map.
inline constexpr uint8_t kMarked = 3;
inline constexpr uint8_t kGrayText = 4;
inline constexpr uint8_t kGrayArea = 5;

inline constexpr int32_t kMapJpegQuality = 80;

// Whether `map` has the depth and the size of a full-scale map of `image`.
inline bool IsMapOf(const CxImage& map, const CxImage& image) {
    return map.GetBpp() == 8 && map.GetWidth() == image.GetWidth() + 2 && map.GetHeight() == image.GetHeight() + 2;
}

inline uint64_t CountLabel(const CxImage& map, uint8_t label) {
    uint64_t count = 0;
    for (DWORD y = 0; y < map.GetHeight(); ++y) count += std::ranges::count(Row(map, y), label);
    return count;
}

}  // namespace imageplus
