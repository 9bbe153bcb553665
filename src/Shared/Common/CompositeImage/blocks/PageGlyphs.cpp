#include "blocks/PageGlyphs.h"

namespace blocks {
namespace {

bool ReadsBothWays(char16_t character) { return character == 0 || character == u'0' || character == u'\u221E'; }

GlyphsInside Survey(const CGMDarkForestText::GlyphList& list, const BoxGrid& grid, const CGMExtents& pageExtents) {
    GlyphsInside inside;
    grid.ForEachMeeting(pageExtents, [&](size_t index) {
        const CGMGlyphEntry& glyph = list[index];
        if (!pageExtents.Contains(glyph.extents)) return;
        ++inside.count;
        inside.heightSum += glyph.extents.Height();
        inside.allAmbiguous &= ReadsBothWays(glyph.character);
    });
    return inside;
}

}  // namespace

PageGlyphs::PageGlyphs(const CGMDarkForestText& detector)
    : m_detector(detector),
      m_upright(BoxGrid::Of(detector.GetUprightGlyphs())),
      m_turned90(BoxGrid::Of(detector.GetGlyphs90())),
      m_turned270(BoxGrid::Of(detector.GetGlyphs270())),
      m_allShapes(BoxGrid::Of(detector.GetAllShapes())) {}

GlyphsInside PageGlyphs::Upright(const CGMExtents& pageExtents) const {
    return Survey(m_detector.GetUprightGlyphs(), m_upright, pageExtents);
}

GlyphsInside PageGlyphs::Turned90(const CGMExtents& pageExtents) const {
    return Survey(m_detector.GetGlyphs90(), m_turned90, pageExtents);
}

GlyphsInside PageGlyphs::Turned270(const CGMExtents& pageExtents) const {
    return Survey(m_detector.GetGlyphs270(), m_turned270, pageExtents);
}

GlyphsInside PageGlyphs::AllShapes(const CGMExtents& pageExtents) const {
    return Survey(m_detector.GetAllShapes(), m_allShapes, pageExtents);
}

}  // namespace blocks
