#include "glyphs/CGMDarkForestDetector.h"

GlyphReading CGMDarkForestDetector::ClassifyGlyph(const CGMGlyphShape& glyph, GlyphPass pass) {
    if (glyph.componentCount != 1 || glyph.holeCount < 0 || glyph.holeCount > glyphs::kMaxHoles) return {};

    const int end = glyphs::kGroupStarts[glyph.holeCount + 1];
    for (int index = glyphs::kGroupStarts[glyph.holeCount]; index < end; ++index) {
        const glyphs::GlyphRule& rule = glyphs::kGlyphRules[index];
        if (rule.Matches(glyph) && !(rule.textOnly && pass == GlyphPass::Orientation))
            return {.rule = index + 1, .mask = rule.mask, .character = rule.character, .recognized = rule.recognized};
    }
    return {};
}
