#pragma once

#include "lines/RunTracing.h"

class CGMDarkForestText;

namespace lines {

// Whether the lines are hatching, a halftone or a picture rather than ruling: there are too many, or they cross too
// often and no text stands among them. A narrow block is allowed more crossings. The detector may be null.
bool ShouldGiveUp(const Tracing& tracing, const CGMBitmap& input, const CGMDarkForestText* detector, bool narrow);

}  // namespace lines
