#pragma once

#include <vector>

#include "lines/LineGeometry.h"

namespace lines {

struct JoinLimits {
    double gapPt;    // the widest gap between two ends that is joined
    double shortPt;  // a shorter line is flagged as short
};

// Joins first the rows of each thick line and then the pieces of each broken one, always the best pair first, and
// sorts the list by level. True when so few rows were joined that the pieces were given more tolerance.
bool JoinLines(std::vector<OrthoLine>& lines, Axis axis, const JoinLimits& limits);

// Merges long lines of one level across gaps that are small beside them, as in a worn grid.
void BridgeLineGaps(std::vector<OrthoLine>& lines, Axis axis, double shortPt, int dpi);

}  // namespace lines
