#pragma once

#include "core/CGMOCRBitmap.h"
#include "page/ClassificationRules.h"
#include "shapes/CGMShapeExtents.h"

// What the builders measure on a block's rasters, and how they carry a block back to the page that it was cut from.
namespace page {

// A rectangle of the page, counted from the corner of a raster on it.
CGMExtents Within(const CGMBitmap& raster, const CGMExtents& place);

// Two corners, or the ends of a line, from points to the raster's pixels.
CGMExtents PixelsOf(const CGMBitmap& raster, double x1, double y1, double x2, double y2);

ShapeMeasures MeasuresOf(const CGMShapeExtents& shape, const CGMBitmap& mono);

double InkPercent(const CGMBitmap& mono);

// The short side over the long one.
double SideRatio(const CGMBitmap& raster);

// Gives a raster made of a block that block's page context, text angle and script.
void InheritContext(CGMOCRBitmap& raster, const CGMOCRBitmap& block);

// A rectangle of the page, given at the raster's resolution, at that of the graphics. It keeps at least one pixel.
CGMExtents ToGraphicPlace(const CGMExtents& place, const CGMBitmap& raster);

// Where a component lies, in the pixels of the page of its context.
CGMExtents ExtentsOnPage(const CGMBitmap& component, const CGMBitmap& contextPage);

// Paints the page white where the raster lies, whatever their resolutions.
void WhitenFootprint(const CGMBitmap& raster, CGMBitmap& pageRaster);

// Paints a raster of the page's resolution into its place. Colour leaves a grey page as it is.
void PaintBack(const CGMBitmap& raster, CGMBitmap& pageRaster);

}  // namespace page
