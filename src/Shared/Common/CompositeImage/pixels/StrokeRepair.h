#pragma once

#include <cstdint>

#include "core/PixelView.h"

namespace pixels {

// Closes small breaks in the thin strokes of a stretched grey page, by making the pixel in the break just dark enough
// to count as ink. It works in place and in row order, so one repair can lead to the next.
void RepairStrokes(PixelView<uint8_t> page, unsigned dpi);

}  // namespace pixels
