#pragma once

#include <cstdint>

#include "core/CGMExtents.h"

class CGMBitmap;

// One connected shape of a mono raster: where it lies, how much ink it has and a pixel from which it can be filled
// again. Its outline is measured only on demand, since few shapes are ever asked about it.
struct CGMShapeExtents {
    static constexpr int32_t kNotMeasured = -1;

    CGMExtents extents;  // on the page, so with the raster's offset added
    // The shape's first pixel in raster order, in the coordinates of the raster, so without its offset.
    int32_t seedX = -1;
    int32_t seedY = -1;
    int32_t inkPixels = 0;

    int32_t borderPixels = kNotMeasured;  // ink that touches paper, if only by a corner
    // The ink farthest from any paper, counted from the corner of the box, and how far that is in pixels: half the
    // thickest stroke, at most 31; 0 until measured. The depth fills the room that `compactness` leaves after them.
    int32_t deepX = -1;
    int32_t deepY = -1;
    int32_t deepest = 0;
    double compactness = 0;  // 4 pi ink / border², small for a thin outline

    // The share of the box that is ink, from 0 to 1.
    double Density() const;
    // The box in the coordinates of the raster in which the shape was found.
    CGMExtents BoxIn(const CGMBitmap& source) const;

    // Measures the outline, unless that has been done. All ink that the source has inside the box counts.
    void EnsureMeasures(const CGMBitmap& source);
};
