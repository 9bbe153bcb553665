#pragma once

#include <cstdint>

namespace glyphs {

// What the text detector counted on a page.
struct PageTotals {
    int64_t glyphs = 0;  // upright
    int64_t shapes = 0;  // with the glyphs, without the dots
    int64_t dots = 0;
    int64_t recognitions = 0;
    double modalHeightPt = 0;
};

// The glyphs are so rare that they must be accidents.
bool HoldsNoText(const PageTotals& page, bool colorPage);

// Real text, large enough to survive cleaning, lies among far too many specks. `specks` counts the listed shapes that
// are hardly larger than dots.
bool IsSpeckled(const PageTotals& page, int64_t specks);

}  // namespace glyphs
