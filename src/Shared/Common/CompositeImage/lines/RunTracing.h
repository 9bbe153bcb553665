#pragma once

#include <cstdint>
#include <optional>

#include "lines/WorkRaster.h"

namespace lines {

struct PixelCounts {
    int64_t ink = 0;
    int64_t marked = 0;    // a pixel counts once for every run that marks it
    int64_t crossing = 0;  // vertical marks laid on horizontal ones
};

struct Tracing {
    LineLists lines;
    PixelCounts pixels;
};

// Makes a line of every long and straight run of ink, horizontal ones first, and marks their pixels in the work
// raster. Nothing when memory is short.
std::optional<Tracing> TraceRuns(CGMBitmap& work, const WorkGeometry& geometry, int minRunLength);

}  // namespace lines
