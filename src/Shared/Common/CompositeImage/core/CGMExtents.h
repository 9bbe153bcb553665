#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/Export.h"

class CGMBitmap;

// A rectangle of pixels, all four edges included. `top` is the smaller row number and `bottom` the larger; since row 0
// is the bottom line of the page, `top` is the edge that a reader sees lower down.
struct ORVAND_API CGMExtents {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool valid = false;

    constexpr CGMExtents() = default;
    constexpr CGMExtents(int32_t l, int32_t t, int32_t r, int32_t b)
        : left(l), top(t), right(r), bottom(b), valid(true) {}

    static constexpr CGMExtents FromSize(int32_t x, int32_t y, int32_t width, int32_t height) {
        return {x, y, x + width - 1, y + height - 1};
    }

    // Where the raster lies on a page of the given resolution. Unlike everywhere else, right and bottom are the first
    // column and row beyond it.
    static CGMExtents FromBitmap(const CGMBitmap* bitmap, int dpi);

    constexpr int32_t Width() const { return right - left + 1; }
    constexpr int32_t Height() const { return bottom - top + 1; }
    constexpr int64_t Area() const { return int64_t{Width()} * Height(); }
    constexpr bool IsEmpty() const { return right < left || bottom < top; }

    constexpr bool Contains(int32_t x, int32_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    constexpr bool Contains(const CGMExtents& other) const {
        return other.left >= left && other.right <= right && other.top >= top && other.bottom <= bottom;
    }
    constexpr bool Intersects(const CGMExtents& other) const {
        return other.left <= right && other.right >= left && other.top <= bottom && other.bottom >= top;
    }

    // Empty when the two share no pixel.
    constexpr CGMExtents Intersection(const CGMExtents& other) const {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }

    // The box around both. Extents that are not valid add nothing, so a union can start from a default value.
    constexpr CGMExtents Union(const CGMExtents& other) const {
        if (!valid) return other;
        if (!other.valid) return *this;
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }

    constexpr CGMExtents Translated(int32_t dx, int32_t dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    constexpr CGMExtents Inflated(int32_t dx, int32_t dy) const {
        return {left - dx, top - dy, right + dx, bottom + dy};
    }

    friend constexpr bool operator==(const CGMExtents&, const CGMExtents&) = default;
};
