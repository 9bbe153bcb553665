#pragma once

#include <algorithm>
#include <vector>

#include "imageplus/CxImagePlus.h"

namespace support {

using Levels = std::vector<std::vector<int>>;

// White, with the grey ramp where it has a palette.
inline CxImagePlus BlankImage(DWORD width, DWORD height, DWORD bpp, int32_t dpi = 300) {
    CxImagePlus image(width, height, bpp, CXIMAGE_FORMAT_UNKNOWN);
    image.SetGrayPalette();
    image.SetXDPI(dpi);
    image.SetYDPI(dpi);
    std::fill_n(image.GetBits(), image.GetEffWidth() * height, 255);
    return image;
}

// Each row lists bytes, so three for a pixel of a 24-bit image.
inline CxImagePlus ImageOf(const Levels& rows, DWORD bpp = 8) {
    CxImagePlus image = BlankImage(rows[0].size() * 8 / bpp, rows.size(), bpp);
    for (DWORD y = 0; y < rows.size(); ++y) std::ranges::copy(rows[y], image.GetBits(y));
    return image;
}

inline Levels BytesOf(const CxImage& image) {
    Levels rows;
    for (DWORD y = 0; y < image.GetHeight(); ++y) {
        rows.emplace_back(image.GetBits(y), image.GetBits(y) + (image.GetWidth() * image.GetBpp() + 7) / 8);
    }
    return rows;
}

// Offset, width and height.
inline std::vector<int> PlaceOf(const CxImage& image) {
    std::vector<int> place{0, 0, static_cast<int>(image.GetWidth()), static_cast<int>(image.GetHeight())};
    image.GetOffset(&place[0], &place[1]);
    return place;
}

}  // namespace support
