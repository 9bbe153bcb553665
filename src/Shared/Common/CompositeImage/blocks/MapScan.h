#pragma once

#include <cstdint>
#include <optional>

#include "blocks/CutParameters.h"
#include "core/PixelView.h"

namespace blocks {

// The value in the map of a stroke that has been taken out of the page. It is no ink, but it parts blocks.
inline constexpr uint8_t kDrawnLine = 4;

// A band of rows or a group of columns, counted from the corner of the block that is being cut.
struct Stretch {
    int32_t first = 0;
    int32_t last = 0;
    int32_t resumeAt = 0;  // where the search for the next one begins
    bool endedAtLine = false;
};

// Both find the first stretch of ink at or after `from` in a block of the map, up to a gap wider than `gapLimit` or a
// drawn line. Narrower gaps end a band in a wide block and after a solid bar; no gap ends a group below `minWidth`.
std::optional<Stretch> NextBand(PixelView<const uint8_t> block, int32_t from, int32_t gapLimit,
                                const CutParameters& cut);
std::optional<Stretch> NextGroup(PixelView<const uint8_t> block, int32_t from, int32_t gapLimit, int32_t minWidth);

}  // namespace blocks
