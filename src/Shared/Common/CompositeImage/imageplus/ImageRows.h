#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/Color.h"
#include "pictrix/CxImage.h"

// Row access for images of 8 and 24 bits. Callers have checked the depth and the row number.
namespace imageplus {

// From this level up a pixel counts as paper.
inline constexpr uint8_t kPaperLevel = 224;
inline constexpr int32_t kBestJpegQuality = 100;

struct Box {
    DWORD x = 0;
    DWORD y = 0;
    DWORD width = 0;
    DWORD height = 0;
};

inline size_t BytesPerPixel(const CxImage& image) { return image.GetBpp() / 8; }

// The bytes of a row without its padding.
template <typename Image>
auto Row(Image& image, DWORD y) {
    return std::span(image.GetBits(y), image.GetWidth() * BytesPerPixel(image));
}

inline tagRGBQUAD ColorAt(const uint8_t* row, size_t x) { return {row[3 * x], row[3 * x + 1], row[3 * x + 2], 0}; }

// The difference between the strongest and the weakest channel.
inline int32_t Spread(tagRGBQUAD color) {
    const auto [weakest, strongest] = std::minmax({color.blue, color.green, color.red});
    return strongest - weakest;
}

inline uint8_t ChannelMean(tagRGBQUAD color) {
    return static_cast<uint8_t>((color.blue + color.green + color.red) / 3);
}

inline bool SameSize(const CxImage& a, const CxImage& b) {
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight();
}

inline void CopyResolution(const CxImage& from, CxImage& to) {
    to.SetXDPI(from.GetXDPI());
    to.SetYDPI(from.GetYDPI());
}

// Replaces every value of an 8-bit image by what `newLevel` gives for it.
template <typename NewLevel>
void MapLevels(CxImage& image, NewLevel newLevel) {
    std::array<uint8_t, 256> table{};
    for (size_t level = 0; level < table.size(); ++level) table[level] = newLevel(static_cast<uint8_t>(level));
    for (DWORD y = 0; y < image.GetHeight(); ++y) {
        for (uint8_t& level : Row(image, y)) level = table[level];
    }
}

// The smallest box around the pixels that have a byte for which `isContent` holds.
template <typename IsContent>
std::optional<Box> ContentBox(const CxImage& image, IsContent isContent) {
    DWORD left = image.GetWidth();
    DWORD right = 0;
    DWORD firstRow = image.GetHeight();
    DWORD lastRow = 0;
    for (DWORD y = 0; y < image.GetHeight(); ++y) {
        const auto row = Row(image, y);
        const auto first = std::ranges::find_if(row, isContent);
        if (first == row.end()) continue;
        const auto last = std::find_if(row.rbegin(), row.rend(), isContent).base() - 1;
        left = std::min(left, static_cast<DWORD>((first - row.begin()) / BytesPerPixel(image)));
        right = std::max(right, static_cast<DWORD>((last - row.begin()) / BytesPerPixel(image)));
        firstRow = std::min(firstRow, y);
        lastRow = y;
    }
    if (firstRow > lastRow || left > right) return std::nullopt;
    return Box{left, firstRow, right - left + 1, lastRow - firstRow + 1};
}

}  // namespace imageplus
