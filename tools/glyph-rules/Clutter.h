#pragma once

#include <array>
#include <string_view>

#include "Random.h"
#include "core/BitmapPtr.h"

namespace rules {

// What scanned pages hold besides text.
enum class Clutter { Halftone, Photograph, Dither, Noise, Strokes, CheckBoxes };

inline constexpr std::array<std::string_view, 6> kClutterNames{"halftone", "photograph", "dither",
                                                               "noise",    "strokes",    "check-boxes"};

// A square mono raster of random clutter of that kind.
BitmapPtr ScanClutter(Clutter kind, double sideInches, unsigned dpi, Random& random);

}  // namespace rules
