/*
 * Sorts shapes by comparing their boxes, and for wide ones also their ink, with a band of text
 * heights derived from the resolution and text size. One pass gives each shape its class, adds up
 * areas in pixels and tests separately for flat, thin and line-like forms; the areas are converted
 * to square points at the end.
 */
#include "shapes/ShapeCensus.h"

#include <algorithm>

#include "core/Units.h"

namespace shapes {
namespace {

// The heights of text, in pixels.
struct TextBand {
    int64_t low;
    int64_t high;
    double tolerance;  // on `high`, where most shapes are known glyphs

    bool Holds(int64_t height) const {
        return height >= low && static_cast<double>(height) <= static_cast<double>(high) * tolerance;
    }
    double SquareArea() const { return static_cast<double>(high) * static_cast<double>(high); }
};

// At 300 dpi `low` comes from 12.5 pixels and the usual `high` is 100; a text size raises `high`
// only from about 26.7 points. When more than half the shapes match glyphs, a height of 105 still
// fits.
TextBand BandOf(const CensusContext& context, int64_t shapeCount) {
    const int64_t usualHigh = int64_t{context.yDpi} * 24 / 72;
    return {.low = Truncate(context.yDpi * 3.0 / 72.0),
            .high = std::max<int64_t>(usualHigh, Truncate(context.yDpi * 0.9 * context.textSizePt / 72.0)),
            .tolerance = 2 * int64_t{context.glyphMatches} > shapeCount ? 1.1 : 1.0};
}

bool HasGlyphWidth(const CGMShapeExtents& shape, const TextBand& band) {
    const int64_t width = shape.extents.Width();
    const int64_t height = shape.extents.Height();
    if (width <= 2 * height) return true;
    // Up to three times the height passes only for low shapes that are not nearly solid: with
    // `high` 100, 80 by 30 can pass, 100 by 40 cannot.
    return width <= 3 * height && shape.Density() < 0.85 &&
           static_cast<double>(height) <= 0.33 * static_cast<double>(band.high);
}

// A long shape of text height may be no more than a bar, or glyphs that have run together.
bool IsWideShapeLarge(const CGMShapeExtents& shape, const TextBand& band, double glyphPercent, bool hasScript) {
    // With `high` 100 the box needs 50000 pixels. Density then decides only where glyph matches
    // are rare or common, not from 10 to 45 percent.
    if (static_cast<double>(shape.extents.Area()) < 5 * band.SquareArea() || hasScript) return false;
    const double density = shape.Density();
    return !(glyphPercent < 10 && density > 0.5) && !(glyphPercent > 45 && density > 0.15);
}

}  // namespace

ShapeCensus TakeCensus(std::span<const CGMShapeExtents> shapes, const CensusContext& context) {
    const TextBand band = BandOf(context, std::ssize(shapes));
    const double glyphPercent = Percent(context.glyphMatches, static_cast<double>(shapes.size()));

    ShapeCensus census;
    double textPixels = 0;
    double inkPixels = 0;
    int32_t largestInk = 0;
    for (const CGMShapeExtents& shape : shapes) {
        const int64_t width = shape.extents.Width();
        const int64_t height = shape.extents.Height();
        const double area = static_cast<double>(shape.extents.Area());
        inkPixels += shape.inkPixels;
        if (shape.inkPixels > largestInk) {
            largestInk = shape.inkPixels;
            // Points into the caller's span, so the census must not outlive the shapes. Of equals
            // the first stays.
            census.largestShape = &shape;
        }

        bool large = false;
        if (!band.Holds(height)) {
            large = area >= band.SquareArea();
            census.dustCount += !large;
        } else if (HasGlyphWidth(shape, band)) {
            ++census.textCount;
            textPixels += area;
        } else {
            ++census.wideCount;
            large = IsWideShapeLarge(shape, band, glyphPercent, context.hasScript);
        }
        // These tests ignore the class above and may overlap it: with `high` 100, a box 110 wide
        // and 60 high counts as text and as a line.
        const bool flat = height < band.low && width > band.high / 2;
        const bool thin = width < band.low && height > band.high / 2;
        const bool line =
            (height < band.high && width > 3 * band.high) || (3 * height < 2 * band.high && width > band.high);
        census.largeCount += large;
        census.flatCount += flat;
        census.thinCount += thin;
        census.lineCount += line;
        // Adds one per shape, however many of the tests hold.
        census.nonTextCount += large || flat || thin || line;
    }

    census.textAreaSqPt = PixelsToSquarePoints(textPixels, context.yDpi);
    census.inkAreaSqPt = PixelsToSquarePoints(inkPixels, context.yDpi);
    census.largestInkSqPt = PixelsToSquarePoints(largestInk, context.yDpi);
    census.blockAreaSqPt = PixelsToSquarePoints(static_cast<double>(context.blockPixels), context.yDpi);
    return census;
}

}  // namespace shapes
