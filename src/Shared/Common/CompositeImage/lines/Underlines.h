#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "lines/WorkRaster.h"

namespace lines {

// A connected shape of a text block, in work pixels.
struct InkShape {
    CGMExtents extents;
    int32_t inkPixels;
};

// Takes the underlines out of the horizontal lines, and levels them: the lines that are longer than any character, and
// shorter pieces in line with those, unless the ink that touches them shows them to be strokes of the letters.
std::vector<OrthoLine> TakeUnderlines(std::vector<OrthoLine>& horizontals, std::span<const InkShape> shapes,
                                      double maxCharacterWidthPt, const WorkGeometry& geometry);

}  // namespace lines
