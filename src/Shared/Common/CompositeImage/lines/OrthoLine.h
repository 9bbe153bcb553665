#pragma once

#include <cstdint>
#include <vector>

// A straight run of ink, in pixels of the padded work raster. Its path is not kept: the mask finds it again from the
// start pixel.
struct OrthoLineRun {
    int32_t x = 0;
    int32_t y = 0;
    int32_t length = 0;
    bool horizontal = false;

    friend bool operator==(const OrthoLineRun&, const OrthoLineRun&) = default;
};

// A ruled line in points, made of one or more runs. A horizontal line has x1 <= x2 and a vertical one y1 <= y2; as in
// the rasters, y grows towards the head of the page.
struct OrthoLine {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    bool shortLine = false;
    bool traceVertical = false;
    bool traceHorizontal = false;
    std::vector<OrthoLineRun> runs;

    friend bool operator==(const OrthoLine&, const OrthoLine&) = default;
};
