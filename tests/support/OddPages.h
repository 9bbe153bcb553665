#pragma once

#include <string_view>

#include "pictrix/CxImage.h"

// Pages at the edges of what a scanner hands over, for tests and timings that must not crash, leak or hang on them.
namespace support {

enum class OddPattern {
    White,         // 24 bits
    Black,         // 8 bits
    Noise,         // 24 bits of random bytes
    Checkerboard,  // 1 bit, squares of one pixel
    Halftone,      // 8 bits, a photograph screened into black dots on white
    GraphPaper,    // 24 bits, a green grid of 2 mm squares with heavier lines every 10 mm
    NestedFrames,  // 1 bit, twenty frames inside each other around a line of text
    WhiteOnBlack,  // 8 bits, prose in white on a black sheet
    Transparent,   // 24 bits of prose under an alpha channel that hides all of it
};

std::string_view NameOf(OddPattern pattern);

// The pattern on a sheet of the given size in points.
CxImage OddPage(OddPattern pattern, double widthPt, double heightPt, unsigned dpi);

// An A0 sheet, 841 by 1189 mm, in black and white, tiled with letter-size text pages.
CxImage A0TextSheet(unsigned dpi);

}  // namespace support
