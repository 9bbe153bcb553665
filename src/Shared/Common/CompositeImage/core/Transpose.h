#pragma once

#include <cstdint>

#include "core/PixelView.h"

// Writes the source's pixel (x, y) to (y, x), so that work on columns can run along rows. The target is as wide as the
// source is high and as high as it is wide, and the two do not overlap.
void Transpose(PixelView<const uint8_t> source, PixelView<uint8_t> target);
