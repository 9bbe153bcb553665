/*
 * Converts places between the page, a raster that lies on it and the graphics, and paints rasters
 * back by them. Within turns a place on the page into a raster's own pixels, which is how both
 * painting functions find their target. The other functions take measures for the classification
 * rules or pass a block's context on.
 */
#include "page/BlockRasters.h"

#include <algorithm>

#include "core/PixelView.h"
#include "core/Units.h"
#include "page/Graphics.h"

namespace page {

// Nothing is clipped: a place at 80 on a raster that starts at 100 becomes -20.
CGMExtents Within(const CGMBitmap& raster, const CGMExtents& place) {
    const CGMExtents origin = PlacementOf(raster);
    return place.Translated(-origin.left, -origin.top);
}

// The x resolution serves both axes here.
CGMExtents PixelsOf(const CGMBitmap& raster, double x1, double y1, double x2, double y2) {
    const auto pixels = [&](double points) { return Round(PointsToPixels(points, raster.GetXDpi())); };
    return {pixels(x1), pixels(y1), pixels(x2), pixels(y2)};
}

ShapeMeasures MeasuresOf(const CGMShapeExtents& shape, const CGMBitmap& mono) {
    return {.width = shape.extents.Width(),
            .height = shape.extents.Height(),
            .inkPixels = shape.inkPixels,
            .borderPixels = shape.borderPixels,
            .compactness = shape.compactness,
            .xDpi = mono.GetXDpi(),
            .yDpi = mono.GetYDpi()};
}

double InkPercent(const CGMBitmap& mono) {
    const PixelView<const uint8_t> view = ViewOf(mono);
    return Percent(static_cast<double>(CountPixels(view, kMonoBlack)), static_cast<double>(view.Area()));
}

double SideRatio(const CGMBitmap& raster) {
    const auto [shortSide, longSide] = std::minmax({raster.GetWidth(), raster.GetHeight()});
    return Ratio(shortSide, longSide);
}

void InheritContext(CGMOCRBitmap& raster, const CGMOCRBitmap& block) {
    raster.SetBlock(block.GetBlock());
    raster.SetComponentTextAngle(block.GetComponentTextAngle());
    raster.SetComponentTextLanguage(block.GetComponentTextLanguage());
}

CGMExtents ToGraphicPlace(const CGMExtents& place, const CGMBitmap& raster) {
    const auto x = [&](int32_t pixels) { return Truncate(PixelsToInches(pixels, raster.GetXDpi()) * kGraphicDpi); };
    const auto y = [&](int32_t pixels) { return Truncate(PixelsToInches(pixels, raster.GetYDpi()) * kGraphicDpi); };
    // Corner and size are truncated separately, and a side that would shrink to 0 stays one pixel
    // long.
    return CGMExtents::FromSize(x(place.left), y(place.top), std::max(x(place.Width()), 1),
                                std::max(y(place.Height()), 1));
}

CGMExtents ExtentsOnPage(const CGMBitmap& component, const CGMBitmap& contextPage) {
    // One factor serves both axes. A graphic at 100 dpi whose left is 50 lands at 150 on a page of
    // 300 dpi; a component that meets neither test below keeps its own pixels.
    double scale = 1;
    // Graphics have a resolution of their own.
    if (component.IsRectangleComponent() || component.IsVectorComponent())
        scale = Ratio(contextPage.GetXDpi(), component.GetXDpi());
    else if (const auto* cut = dynamic_cast<const CGMOCRBitmap*>(&component))
        scale = cut->GetScale();
    const CGMExtents own = PlacementOf(component);
    return {Truncate(own.left * scale), Truncate(own.top * scale), Truncate(own.right * scale),
            Truncate(own.bottom * scale)};
}

void WhitenFootprint(const CGMBitmap& raster, CGMBitmap& pageRaster) {
    const double xScale = Ratio(pageRaster.GetXDpi(), raster.GetXDpi());
    const double yScale = Ratio(pageRaster.GetYDpi(), raster.GetYDpi());
    const CGMExtents place = PlacementOf(raster);
    // Each axis has its own ratio, and fractions are dropped: from 300 to 150 dpi, a left of 101
    // becomes 50.
    const CGMExtents scaled = CGMExtents::FromSize(Truncate(place.left * xScale), Truncate(place.top * yScale),
                                                   Truncate(place.Width() * xScale), Truncate(place.Height() * yScale));
    FillBytes(pageRaster, Within(pageRaster, scaled), kGrayWhite);
}

void PaintBack(const CGMBitmap& raster, CGMBitmap& pageRaster) {
    const CGMExtents target = Within(pageRaster, PlacementOf(raster));
    // Equal depths are copied as they are, and a 1-bit raster is translated to the page's colours.
    // Any other mix of depths paints nothing.
    if (raster.GetBpp() == pageRaster.GetBpp()) {
        CopyPixels(raster, BoundsOf(raster), pageRaster, target.left, target.top);
    } else if (raster.GetBpp() == 1) {
        // Each raster is cropped to the other's placement, to leave the area that they share.
        const PixelView<const uint8_t> onPage = ViewOf(raster).Crop(Within(raster, PlacementOf(pageRaster)));
        TransformPixels(onPage, ColorViewOf(pageRaster).Crop(target), GrayColor);
    }
}

}  // namespace page
