#pragma once

#include "lines/WorkRaster.h"

namespace lines {

// Takes the long vertical lines out of the lists, and the horizontal ones that touch or cross them, and levels them.
LineLists TakeRules(LineLists& lines, const WorkGeometry& geometry);

}  // namespace lines
