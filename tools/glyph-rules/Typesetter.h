#pragma once

#include <span>
#include <string>
#include <vector>

#include "Corpus.h"
#include "Sheet.h"

namespace rules {

// How a page is set and printed.
struct Setting {
    FontFile font;
    double sizePt = 11;
    unsigned dpi = 300;
    double lineEms = 30;
    double tiltDegrees = 0;
    double stretch = 1;     // of the widths
    double slant = 0;       // to the right, for each unit of height
    double inkGainEms = 0;  // what every stroke gains in thickness; may be negative
    bool historic = false;  // the long s within words and the old ligatures, where the font has them
};

// Where a character was put.
struct SetGlyph {
    char32_t character;
    CGMExtents box;
    CGMExtents body;  // without dots and accents
};

struct SetPage {
    Sheet sheet;
    std::vector<SetGlyph> glyphs;
};

// Shapes the words with HarfBuzz, which joins Arabic, and draws them unhinted with FreeType. Characters that the font
// lacks are left out.
SetPage SetWords(std::span<const std::u32string> words, const Setting& setting);

}  // namespace rules
