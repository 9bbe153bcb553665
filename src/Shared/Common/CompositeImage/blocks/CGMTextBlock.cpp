/*
 * Works out what a block knows about itself: which way its text runs, its scripts, and whether it
 * lies on colour. The orientation comes from counts of the glyphs inside it, weighed against the
 * counts for the page. Colour is passed down the tree, so a block's parent has to be set before
 * MarkColour is called.
 */
#include "blocks/CGMTextBlock.h"

#include "blocks/ColorArea.h"
#include "blocks/CuttingRules.h"
#include "blocks/PageGlyphs.h"
#include "core/OSDResults.h"

void CGMTextBlock::SetOrientation(const blocks::PageGlyphs* glyphs, const CGMExtents& pageExtents,
                                  const OSDResults* osd) {
    textAngle = 0;
    scripts = 0;
    if (!glyphs) return;

    const CGMDarkForestText& detector = glyphs->Detector();
    // Without any turned glyphs on the page, the block takes the page's scripts and keeps angle 0.
    // On other pages the scripts stay 0 and only the angle is decided.
    if (detector.GetGlyphs90().empty() && detector.GetGlyphs270().empty()) {
        scripts = detector.GetScriptBits();
        return;
    }

    const blocks::GlyphsInside turned90 = glyphs->Turned90(pageExtents);
    const blocks::GlyphsInside turned270 = glyphs->Turned270(pageExtents);
    if (turned90.count == 0 && turned270.count == 0) return;

    // These scripts cast doubt on the turned glyphs only when those of both directions are all
    // ambiguous.
    const bool misleadingScript = (detector.GetScriptBits() & (kScriptJapanese | kScriptKorean)) != 0 ||
                                  (osd && (osd->script & (kScriptsCjk | kScriptArabic)) != 0);
    textAngle = blocks::TextAngleOf({.upright = glyphs->Upright(pageExtents).count,
                                     .turned90 = turned90.count,
                                     .turned270 = turned270.count,
                                     .shapes = glyphs->AllShapes(pageExtents).count,
                                     .turned90OnPage = detector.GetGlyphs90().size(),
                                     .turned270OnPage = detector.GetGlyphs270().size(),
                                     .doubtful = misleadingScript && turned90.allAmbiguous && turned270.allAmbiguous});
}

void CGMTextBlock::MarkColour(const CGMBitmap& colorMask, CGMBitmap& map) {
    // A block inside a coloured one lies in an area that is inked already, so it is marked without
    // measuring or inking again.
    if (!HasColourAncestor()) {
        const blocks::ColorArea area(colorMask, extents, map.GetXDpi());
        if (!area.IsMostlyColored()) return;
        area.InkInto(map);
    }
    colorBlock = true;
}

bool CGMTextBlock::HasColourAncestor() const {
    // The search starts at the parent, so the block's own mark does not count.
    for (const CGMTextBlock* ancestor = parent; ancestor; ancestor = ancestor->parent)
        if (ancestor->colorBlock) return true;
    return false;
}
