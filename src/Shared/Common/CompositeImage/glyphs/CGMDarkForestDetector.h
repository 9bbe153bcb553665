#pragma once

#include <cstdint>
#include <span>

#include "core/CGMProcess.h"
#include "glyphs/CGMGlyphShape.h"
#include "glyphs/GlyphRule.h"
#include "shapes/CGMShapeExtents.h"

// The base of the two steps that read a page with the library's own glyph recogniser. The recogniser is a fixed list of
// rules over the measures of one shape, of which the first that matches decides; it needs neither an engine nor
// training.
class CGMDarkForestDetector : public CGMProcess {
public:
    const wchar_t* GetName() const override { return L"CGMDarkForestDetector"; }

    static GlyphReading ClassifyGlyph(const CGMGlyphShape& glyph, GlyphPass pass);

    uint64_t GetGlyphCount() const { return m_glyphCount; }
    // The mean height of the glyphs, in points.
    double GetTextHeight() const { return m_textHeight; }
    // The least ink of any shape of the latest run; 0 without shapes.
    int32_t GetSmallestShapePixels() const { return m_smallestShapePixels; }

protected:
    explicit CGMDarkForestDetector(CGMBitmap* input) : CGMProcess(input) {}

    void ResetMeasures();
    void NoteSmallestShape(std::span<const CGMShapeExtents> shapes);

    uint64_t m_glyphCount = 0;
    double m_textHeight = 0;
    int32_t m_smallestShapePixels = 0;
};
