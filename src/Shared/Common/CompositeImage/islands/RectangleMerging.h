#pragma once

#include <cstdint>
#include <vector>

#include "core/PixelView.h"
#include "islands/CGMRectangle.h"

// A colour halftone has tens of thousands of islands, so neither merge tries every pair of rectangles.
namespace islands {

// Replaces rectangles that share a pixel by the box around them, until no two do.
void MergeOverlapping(std::vector<CGMRectangle>& rectangles);

// Merges rectangles that aren't mixed across gaps that hold no island and at most ten dark pixels: those side by side,
// from the left, then those stacked, from row 0, and so on in turn until nothing changes. The rectangles lie inside the
// map, and end up sorted by their tops.
void MergeNeighbors(std::vector<CGMRectangle>& rectangles, PixelView<const uint8_t> map);

}  // namespace islands
