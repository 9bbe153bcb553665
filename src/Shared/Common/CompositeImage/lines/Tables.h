#pragma once

#include <span>
#include <vector>

#include "lines/OrthoTable.h"
#include "lines/WorkRaster.h"

namespace lines {

// Makes a table of the largest of each group of overlapping frames, with the lines that divide it, all in work points.
// The lines that it uses leave the lists. After joins with a widened tolerance, rows may end farther from the columns.
std::vector<OrthoTable> BuildTables(LineLists& lines, const WorkGeometry& geometry, bool toleranceWidened);

// Moves each line of the tables, in input points, across to the middle of the rule that it stands for on the mono that
// it was traced from, for the line art that shows it. A frame lies on the outer edges of its rules, and a traced line
// between its rule and the pixels where some of its runs started: inside a crossing rule, up to a point away.
void CentreLinesOnInk(std::span<OrthoTable> tables, const CGMBitmap& mono);

}  // namespace lines
