#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/PixelView.h"

namespace glyphs {

// A word or a line: shapes side by side.
struct TextRun {
    CGMExtents extents;
    int64_t count = 0;
    int64_t heightSum = 0;  // pixels

    static TextRun Of(const CGMExtents& shape) { return {shape, 1, shape.Height()}; }

    void Add(const TextRun& other) {
        extents = extents.Union(other.extents);
        count += other.count;
        heightSum += other.heightSum;
    }
    double MeanHeight() const { return static_cast<double>(heightSum) / static_cast<double>(count); }
};

// The pixels of a picture, addressed in page coordinates.
struct PictureInk {
    PixelView<const uint8_t> pixels;
    CGMExtents placement;

    // Next to no ink lies between the two boxes, which are side by side.
    bool IsGapClear(const CGMExtents& a, const CGMExtents& b) const;
};

struct PictureWords {
    std::vector<TextRun> words;
    std::vector<CGMExtents> leftOver;  // the shapes that no word took, in their order
};

// Builds words around the glyphs that have a neighbour of their own kind; a glyph that stands alone in a picture is
// most likely an accident. `shapes` holds all shapes of the picture, the glyphs among them.
PictureWords FindWords(std::span<const CGMExtents> uprightGlyphs, std::vector<CGMExtents> shapes,
                       const PictureInk& ink);

}  // namespace glyphs
