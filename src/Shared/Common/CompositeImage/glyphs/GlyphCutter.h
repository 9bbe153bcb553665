#pragma once

#include <cstdint>
#include <vector>

#include "glyphs/CGMGlyphShape.h"
#include "shapes/CGMShapeExtents.h"
#include "shapes/RunLabeler.h"

// Cuts shapes out of a page, one after the other, and measures each in whichever quarter turns are asked for. The work
// that all turns share is done once and no turned copy is ever made; the memory is kept from shape to shape.
class GlyphCutter {
public:
    // `source` is the mono raster in which the shape was found. Where the shape has a seed, the ink of other shapes
    // that reaches into its box is left out.
    void MakeShapeBitmap(const CGMShapeExtents& shape, const CGMBitmap& source);

    // The latest shape, turned as CGMBitmap::FlipInPlace would by 0, 90, 180 or 270 degrees.
    CGMGlyphShape Measure(int degrees) const;

private:
    struct Run {
        int32_t y;
        int32_t left;
        int32_t right;
        int32_t label;
    };
    // A run of paper that the shape encloses, and the size of the whole gap that it is part of.
    struct GapRun {
        CGMExtents run;
        int32_t gapPixels;
        bool isGapThick;  // at least two pixels each way
        bool isFirst;     // of its gap
    };

    void FindInk(PixelView<const uint8_t> box, int seedX, int seedY);
    void FindGaps();
    void SumSilhouette();
    void CountHoles(int quarterTurns, CGMGlyphShape& glyph) const;

    int32_t m_width = 0;
    int32_t m_height = 0;
    uint32_t m_yDpi = 0;
    shapes::RunLabeler<Connectivity::Eight> m_inkLabeler;
    shapes::RunLabeler<Connectivity::Four> m_paperLabeler;
    std::vector<Run> m_ink;
    std::vector<Run> m_paper;
    std::vector<GapRun> m_gaps;
    std::vector<int32_t> m_sums;  // the table behind glyphs::Silhouette
};
