#pragma once

#include <cstdint>

#include "glyphs/CGMDarkForestText.h"
#include "shapes/BoxGrid.h"

namespace blocks {

// The glyphs of one list that lie wholly inside a block.
struct GlyphsInside {
    int32_t count = 0;
    int64_t heightSum = 0;     // page pixels
    bool allAmbiguous = true;  // none of them is a character that reads one way only
};

// The text detector's lists, indexed by place: every block asks what lies inside it, and a page can have thousands of
// both. The detector must not change while it is being asked.
class PageGlyphs {
public:
    explicit PageGlyphs(const CGMDarkForestText& detector);

    const CGMDarkForestText& Detector() const { return m_detector; }

    GlyphsInside Upright(const CGMExtents& pageExtents) const;
    GlyphsInside Turned90(const CGMExtents& pageExtents) const;
    GlyphsInside Turned270(const CGMExtents& pageExtents) const;
    GlyphsInside AllShapes(const CGMExtents& pageExtents) const;

private:
    const CGMDarkForestText& m_detector;
    BoxGrid m_upright;
    BoxGrid m_turned90;
    BoxGrid m_turned270;
    BoxGrid m_allShapes;
};

}  // namespace blocks
