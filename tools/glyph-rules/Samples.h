#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Corpus.h"
#include "glyphs/GlyphRule.h"

namespace rules {

// How a shape relates to what was printed.
enum class Origin : uint8_t {
    Glyph,      // a letter, or whatever else the shapes of its script are
    Uncertain,  // letters that have run together, or a piece of a joined word
    Fragment,   // a piece of a broken letter, an accent or punctuation
    Clutter,
};

// One shape in one of its turns.
struct Sample {
    CGMGlyphShape glyph;
    uint16_t page = 0;
    char16_t character = 0;  // 0 unless the shape is one whole character
    uint8_t quarterTurns = 0;
    Origin origin = Origin::Glyph;
};

struct SamplePage {
    const PageKind* kind = nullptr;  // null for clutter
    double shapeWeight = 0;          // all pages of a kind weigh the same, however many shapes they have
    int shapeCount = 0;
};

struct SampleSet {
    std::vector<SamplePage> pages;
    // By the number of holes, each in the order of rising aspect.
    std::array<std::vector<Sample>, glyphs::kMaxHoles + 1> groups;
};

// No rule is for anything lower: neither detector asks about it.
inline constexpr double kLowestGlyphPt = 3;

// Prints and scans pages of every kind, and of clutter, and measures their shapes with the library's own code.
SampleSet CollectSamples(const Corpus& corpus);

}  // namespace rules
