#pragma once

#include <vector>

#include "lines/OrthoTable.h"
#include "lines/WorkRaster.h"

namespace lines {

// Makes a table of the largest of each group of overlapping frames, with the lines that divide it, all in work points.
// The lines that it uses leave the lists. After joins with a widened tolerance, rows may end farther from the columns.
std::vector<OrthoTable> BuildTables(LineLists& lines, const WorkGeometry& geometry, bool toleranceWidened);

}  // namespace lines
