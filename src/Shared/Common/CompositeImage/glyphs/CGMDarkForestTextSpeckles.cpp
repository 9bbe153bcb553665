/*
 * Decides from the latest run whether the page is crowded with specks, then drops them from lists
 * and erases them from both rasters. The verdict comes first, because it counts m_allShapes, which
 * the next step shrinks. The specks to erase are extracted afresh from the mono raster, since the
 * list entries hold no seed to fill from.
 */
#include <algorithm>

#include "core/PixelView.h"
#include "core/Units.h"
#include "glyphs/CGMDarkForestText.h"
#include "glyphs/TextVerdicts.h"
#include "shapes/CGMExtractShapeExtents.h"

namespace {

// Up to 3 points each way, with two thirds of a square point of ink.
struct SpeckSize {
    int32_t width;
    int32_t height;
    int32_t pixels;

    // At 300 dpi this gives 13 by 13 pixels with at most 12 of ink.
    SpeckSize(unsigned xDpi, unsigned yDpi)
        : width(Round(PointsToPixels(3, xDpi))),
          height(Round(PointsToPixels(3, yDpi))),
          pixels(Round((xDpi / kPointsPerInch) * (yDpi / kPointsPerInch) * 0.6667)) {}

    bool operator()(const CGMGlyphEntry& entry) const {
        return entry.extents.Width() <= width && entry.extents.Height() <= height && entry.pixels <= pixels;
    }
};

// Only pure black is erased.
void EraseAt(CGMBitmap& bitmap, const CGMShapeExtents& speck, FillWorkBuffer& work) {
    const auto x = static_cast<unsigned>(speck.seedX);
    const auto y = static_cast<unsigned>(speck.seedY);
    // Each depth has its own black and white; a raster of any other depth is left alone.
    if (bitmap.IsMono())
        bitmap.FloodFill8(x, y, kMonoBlack, kMonoWhite, work);
    else if (bitmap.IsGray())
        bitmap.FloodFill8(x, y, kGrayBlack, kGrayWhite, work);
    else if (bitmap.GetBpp() == sizeof(tagRGBQUAD))
        bitmap.FloodFill8WithExtents(x, y, kBlack, kWhite, work);
}

}  // namespace

void CGMDarkForestText::RemoveSpeckles(CGMBitmap* source, CGMBitmap* mono) {
    // A seed found in the mono raster is also used in the source, so both need the same
    // resolution.
    if (!source || !mono || mono->GetXDpi() != source->GetXDpi() || mono->GetYDpi() != source->GetYDpi()) return;
    if (!glyphs::IsSpeckled(Totals(), std::ranges::count_if(m_allShapes, SpeckSize(m_xDpi, m_yDpi)))) return;

    const SpeckSize speckSize(mono->GetXDpi(), mono->GetYDpi());
    for (GlyphList* list : {&m_allShapes, &m_uprightGlyphs, &m_glyphs90, &m_glyphs270}) std::erase_if(*list, speckSize);

    CGMExtractShapeExtents extractor(mono);
    extractor.ExtractNoiseExtents(speckSize.width, speckSize.height, speckSize.pixels);
    FillWorkBuffer work;
    for (const CGMShapeExtents& speck : extractor.GetShapes()) {
        EraseAt(*mono, speck, work);
        EraseAt(*source, speck, work);
    }
}
