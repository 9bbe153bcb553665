/*
 * Looks a glyph up in a rule table grouped by number of holes, and keeps the measures that derived
 * detectors fill in.
 */
#include "glyphs/CGMDarkForestDetector.h"

#include <algorithm>

GlyphReading CGMDarkForestDetector::ClassifyGlyph(const CGMGlyphShape& glyph, GlyphPass pass) {
    if (glyph.componentCount != 1 || glyph.holeCount < 0 || glyph.holeCount > glyphs::kMaxHoles) return {};

    // The next group's start ends this group, so the starts need an entry at kMaxHoles + 1.
    const int end = glyphs::kGroupStarts[glyph.holeCount + 1];
    for (int index = glyphs::kGroupStarts[glyph.holeCount]; index < end; ++index) {
        const glyphs::GlyphRule& rule = glyphs::kGlyphRules[index];
        // Rules are numbered from 1, which leaves 0 for no match.
        if (rule.Matches(glyph) && !(rule.textOnly && pass == GlyphPass::Orientation))
            return {.rule = index + 1, .mask = rule.mask, .character = rule.character, .recognized = rule.recognized};
    }
    return {};
}

void CGMDarkForestDetector::ResetMeasures() {
    m_glyphCount = 0;
    m_textHeight = 0;
    m_smallestShapePixels = 0;
}

void CGMDarkForestDetector::NoteSmallestShape(std::span<const CGMShapeExtents> shapes) {
    // Also the upper limit of the result, should every shape have more ink.
    m_smallestShapePixels = 100000;
    for (const CGMShapeExtents& shape : shapes)
        m_smallestShapePixels = std::min(m_smallestShapePixels, shape.inkPixels);
}
