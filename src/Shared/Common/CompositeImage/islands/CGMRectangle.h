#pragma once

#include <cstdint>

#include "core/CGMExtents.h"

// The flags of a CGMRectangle and of a CGMRegionExtents.
inline constexpr uint8_t kRectangleMixed = 2;       // holds dark ink that is no part of its island
inline constexpr uint8_t kRectangleHasMovable = 8;  // some of that ink can go into the background layer

// A rectangle around islands, in the coordinates of the framed island map.
struct CGMRectangle {
    CGMExtents extents;
    uint8_t flags = 0;

    constexpr bool IsMixed() const { return (flags & kRectangleMixed) != 0; }

    constexpr void Absorb(const CGMRectangle& other) {
        extents = extents.Union(other.extents);
        flags |= other.flags;
    }

    friend constexpr bool operator==(const CGMRectangle&, const CGMRectangle&) = default;
};

// The same rectangle in pixels of the page.
struct CGMRegionExtents : CGMExtents {
    constexpr CGMRegionExtents() = default;
    constexpr CGMRegionExtents(const CGMExtents& extents, uint8_t rectangleFlags)
        : CGMExtents(extents), flags(rectangleFlags) {}

    uint8_t flags = 0;
};
