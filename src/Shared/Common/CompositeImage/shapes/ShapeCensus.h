#pragma once

#include <cstdint>
#include <span>

#include "shapes/CGMShapeExtents.h"

// The shapes of a raster, counted by how their size compares with that of text. The band of text heights reaches from 3
// to 24 points; every shape is exactly one of text, wide, dust or, outside the band, large.
struct ShapeCensus {
    int32_t textCount = 0;
    int32_t wideCount = 0;  // of text height, but too wide for a glyph; may be large as well
    int32_t dustCount = 0;  // outside the band, with a small box
    int32_t largeCount = 0;
    int32_t flatCount = 0;     // lower than text, and long
    int32_t thinCount = 0;     // narrower than text, and tall
    int32_t lineCount = 0;     // like a piece of a horizontal line
    int32_t nonTextCount = 0;  // at least one of large, flat, thin and line

    double textAreaSqPt = 0;  // of the boxes
    double inkAreaSqPt = 0;
    double blockAreaSqPt = 0;
    double largestInkSqPt = 0;
    const CGMShapeExtents* largestShape = nullptr;  // by ink; null without shapes
};

namespace shapes {

struct CensusContext {
    unsigned yDpi = 0;
    int64_t blockPixels = 0;
    double textSizePt = 0;
    int32_t glyphMatches = 0;
    bool hasScript = false;
};

ShapeCensus TakeCensus(std::span<const CGMShapeExtents> shapes, const CensusContext& context);

}  // namespace shapes
