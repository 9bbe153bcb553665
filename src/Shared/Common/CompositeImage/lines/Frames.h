#pragma once

#include <array>
#include <functional>

#include "lines/OrthoTable.h"
#include "lines/WorkRaster.h"

namespace lines {

struct FrameBounds {
    double left;
    double top;
    double right;
    double bottom;

    double Area() const { return (right - left) * (bottom - top); }
};

// Four lines that may enclose something. They belong to the lists that were searched.
struct Frame {
    const OrthoLine* left;
    const OrthoLine* right;
    const OrthoLine* bottom;
    const OrthoLine* top;  // at the smaller y

    std::array<const OrthoLine*, 4> Sides() const { return {left, right, bottom, top}; }
    std::array<double, 4> SquaredCornerGaps() const;
    int CountCorners(double tolerancePt) const;
    FrameBounds Bounds() const;
};

// Visits the frames whose sides meet in at least three corners, in list order of the top line, then of the left, the
// bottom and the right one.
void ForEachFrame(const LineLists& lines, double cornerTolerancePt, const std::function<void(const Frame&)>& visit);

// The record of a frame, with its sides snapped to its bounds.
OrthoTable MakeBox(const Frame& frame, const WorkGeometry& geometry);

}  // namespace lines
