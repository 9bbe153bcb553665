#pragma once

#include "core/CGMBitmap.h"

namespace blocks {

// The part of the page's colour mask that lies under a block of the map.
class ColorArea {
public:
    ColorArea(const CGMBitmap& colorMask, const CGMExtents& block, unsigned mapResolution);

    // More than four fifths of it.
    bool IsMostlyColored() const;
    // Blackens what is coloured in a one-byte raster of the same page, at any resolution.
    void InkInto(CGMBitmap& target) const;

private:
    const CGMBitmap& m_mask;
    CGMExtents m_area;  // in mask pixels; it may reach beyond the mask
};

}  // namespace blocks
