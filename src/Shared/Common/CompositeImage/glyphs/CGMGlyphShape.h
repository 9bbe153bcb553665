#pragma once

#include <cstdint>

#include "core/Units.h"

// A coarse measure that is -1, 0 or 1.
using StrokeFeature = int8_t;
inline constexpr StrokeFeature kNoFeature = -2;

// Where the weight of a glyph lies. 1 stands for the side with the larger row or column numbers, which a reader sees as
// the top or the right, -1 for the other side, and 0 for both or neither.
struct StrokeFeatures {
    StrokeFeature verticalBalance = kNoFeature;  // of ink and holes together
    StrokeFeature horizontalBalance = kNoFeature;
    StrokeFeature holeVerticalBalance = kNoFeature;  // 0 without holes
    StrokeFeature holeHorizontalBalance = kNoFeature;
    StrokeFeature rowSlant = kNoFeature;     // where the last row's pixels lie, compared with the first row's
    StrokeFeature columnSlant = kNoFeature;  // the same for the last and the first column

    friend constexpr bool operator==(const StrokeFeatures&, const StrokeFeatures&) = default;
};

// All that the classifier knows about a shape in one of its four quarter turns. GlyphCutter measures it.
struct CGMGlyphShape : StrokeFeatures {
    int32_t width = 0;  // after the turn
    int32_t height = 0;
    uint32_t yDpi = 0;
    int32_t inkPixels = 0;  // with the enclosed gaps that are too small to be holes
    int32_t holePixels = 0;
    int32_t holeCount = 0;
    int32_t componentCount = 1;
    // Where the silhouette reaches the edges, corners and midlines of its box, and where it has notches: TouchWord.h.
    uint64_t touches = 0;

    double Aspect() const { return Ratio(height, width); }
    double Density() const { return Ratio(inkPixels, static_cast<double>(width) * height); }
    double HolePercent() const { return Percent(holePixels, static_cast<double>(holePixels) + inkPixels); }
    double HeightPt() const { return PixelsToPoints(height, yDpi); }
};
