/*
 * Builds level rows and upright columns from plain numbers and reduces lines to their ends, so
 * that the line tests can state and compare them briefly.
 */
#pragma once

#include <array>
#include <vector>

#include "lines/WorkRaster.h"
#include "support/TestRasters.h"

namespace support {

inline OrthoLine Row(double x1, double x2, double y) {
    // Fields not named here keep their defaults; tests that need runs add them afterwards.
    return {.x1 = x1, .y1 = y, .x2 = x2, .y2 = y, .traceHorizontal = true};
}
inline OrthoLine Column(double x, double y1, double y2) {
    return {.x1 = x, .y1 = y1, .x2 = x, .y2 = y2, .traceVertical = true};
}

// x1, y1, x2 and y2 of each line.
using LineEnds = std::vector<std::array<double, 4>>;

inline LineEnds EndsOf(const std::vector<OrthoLine>& lines) {
    LineEnds ends;
    for (const OrthoLine& line : lines) ends.push_back({line.x1, line.y1, line.x2, line.y2});
    return ends;
}

// A pixel is a point.
inline lines::WorkGeometry PointGeometry(int width, int height) {
    return lines::WorkGeometry(*MonoBitmap(width, height, kMonoWhite, 72));
}

}  // namespace support
