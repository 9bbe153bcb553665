#pragma once

#include <cstdint>
#include <vector>

#include "lines/OrthoLine.h"

// A frame of four ruled lines: a table with its inner lines, or a small box. Lengths are in points, and `top` is the
// smaller y. A finished table has its lines in the input's coordinates and its bounds in those of the padded work
// raster; a finished box has them the other way round.
struct OrthoTable {
    // Added to the input's coordinates of a line, this gives its place on the page.
    double xOrigin = 0;
    double yOrigin = 0;
    double bottom = 0;
    double top = 0;
    double left = 0;
    double right = 0;
    double area = 0;
    double halfLineThickness = 0;  // known once the mask is made
    std::vector<OrthoLine> lines;  // left, right, bottom, top, then the inner lines
    uint32_t resolution = 0;
    std::vector<OrthoLineRun> frameRuns;
    std::vector<OrthoLineRun> innerRuns;
};
