#pragma once

#include <cstdint>

#include "core/CGMExtents.h"

class CGMBitmap;

namespace shapes {

// How a shape lies on its page. An edge is touched within an eighth of an inch, and its distance is then 0.
struct EdgeMeasures {
    struct Edge {
        bool touched = false;
        double distancePt = 0;
    };

    Edge left;
    Edge right;
    Edge top;  // row 0
    Edge bottom;
    bool meetsInnerFrame = false;
    double areaSqIn = 0;  // of the box
    double widthPercent = 0;
    double heightPercent = 0;
    double aspect = 0;  // the shorter side over the longer
    double fill = 0;    // the share of ink in the box, from 0 to 1
    double inkSqPt = 0;
    // How much of the strip of the box along the page's edges is ink, the strip as wide as the thickest stroke in the
    // box; measured only where `MayBeCompactPrint` asks for it.
    double edgeStripInkPercent = 0;

    int EdgesTouched() const { return left.touched + right.touched + top.touched + bottom.touched; }
};

EdgeMeasures MeasureAgainstEdges(const CGMExtents& box, int64_t inkPixels, const CGMBitmap& page, bool isSheet);

// A shape at the edge whose box alone could be print run together with the specks of dark paper; whether it is depends
// on how thick its strokes are, which costs a pass over its box.
bool MayBeCompactPrint(const EdgeMeasures& shape);
bool IsScannerNoise(const EdgeMeasures& shape, bool removeBlobs);

}  // namespace shapes
