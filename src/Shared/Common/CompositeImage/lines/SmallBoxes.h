#pragma once

#include <functional>
#include <vector>

#include "lines/OrthoTable.h"
#include "lines/WorkRaster.h"

namespace lines {

inline constexpr double kMinBoxPt = 6.0;
inline constexpr double kMaxBoxPt = 20.0;

// Finds the small squares of a text block, and a frame around nearly all of it, and takes their sides out of the
// lists. `isGlyph` is asked about each, with its box in the input's pixels, so that square letters are spared.
std::vector<OrthoTable> FindSmallBoxes(LineLists& lines, const WorkGeometry& geometry,
                                       const std::function<bool(const CGMExtents&)>& isGlyph);

}  // namespace lines
