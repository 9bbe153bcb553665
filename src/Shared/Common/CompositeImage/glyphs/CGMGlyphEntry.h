#pragma once

#include <cstdint>

#include "core/CGMExtents.h"

// A shape in one of the text detector's lists.
struct CGMGlyphEntry {
    static constexpr char16_t kCheckBox = u'\u2610';

    CGMExtents extents;  // on the page
    int32_t pixels = 0;
    char16_t character = 0;  // what it reads as in the turn of its list; 0 when the classifier named none
};
