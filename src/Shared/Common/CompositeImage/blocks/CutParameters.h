#pragma once

#include <cstdint>

namespace blocks {

// What parts two blocks, in map pixels. A gap must be wider than its limit.
struct CutParameters {
    int32_t colGap = 0;
    int32_t colorColGap = 0;
    int32_t rowGap = 0;
    int32_t colorRowGap = 0;
    int32_t minLineGap = 0;  // the row gap of blocks wider than wideLimit
    int32_t wideLimit = 0;
    int32_t minColWidth = 0;
    int32_t barHeight = 0;  // a solid band of this height ends at its first white row
};

}  // namespace blocks
