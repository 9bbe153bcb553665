/*
 * Decides from counts and percentages whether a tracing is worth using. ShouldGiveUp goes from
 * cheap tests to costly ones: the number of lines, the share of crossing pixels, and only then the
 * detector's shapes within the input's area.
 */
#include "lines/GiveUp.h"

#include <algorithm>

#include "core/PixelView.h"
#include "glyphs/CGMDarkForestText.h"

namespace lines {
namespace {

constexpr size_t kMaxLinesPerDirection = 3000;

struct InkMeasures {
    // Marked pixels can outnumber the ink, so linePercent may exceed 100.
    double crossingPercent;  // of the marked pixels
    double linePercent;      // of the ink
    double inkPercent;       // of the raster
    double areaSqIn;
};

InkMeasures Measure(const PixelCounts& pixels, const CGMBitmap& input) {
    const double area = BoundsOf(input).Area();
    return {.crossingPercent = Percent(pixels.crossing, pixels.marked),
            .linePercent = Percent(pixels.marked, pixels.ink),
            .inkPercent = Percent(pixels.ink, area),
            .areaSqIn = Ratio(area, static_cast<double>(input.GetXDpi()) * input.GetYDpi())};
}

// The limit falls as the picture gets more suspect: a raster over 6 square inches with more than
// 25 percent ink may have only 2.5 percent crossings.
double HarmlessCrossingPercent(const InkMeasures& m, bool narrow) {
    if (narrow) return m.linePercent > 100 ? 15 : 10;
    if (m.linePercent < 20) return 10;
    return m.inkPercent > 25 && m.areaSqIn > 6 ? 2.5 : 5;
}

bool HasFourLines(const std::vector<OrthoLine>& lines, Axis axis, double minLengthPt) {
    return std::ranges::count_if(lines, [=](const OrthoLine& line) { return LengthOf(line, axis) >= minLengthPt; }) >=
           4;
}

bool MayBeFineGrid(const LineLists& lines, const InkMeasures& m) {
    return HasFourLines(lines.horizontal, Axis::Horizontal, 144.0) &&
           HasFourLines(lines.vertical, Axis::Vertical, 36.0) && m.areaSqIn > 4 && m.crossingPercent < 35 &&
           m.inkPercent < 30;
}

// Of 200 shapes inside, 41 must be upright glyphs; 100 shapes or fewer are never enough.
bool HoldsText(const CGMExtents& area, const CGMDarkForestText& detector) {
    const auto isInside = [&](const CGMGlyphEntry& entry) { return area.Contains(entry.extents); };
    const auto shapes = std::ranges::count_if(detector.GetAllShapes(), isInside);
    const auto glyphs = std::ranges::count_if(detector.GetUprightGlyphs(), isInside);
    return shapes > 100 && Percent(glyphs, shapes) > 20;
}

}  // namespace

bool ShouldGiveUp(const Tracing& tracing, const CGMBitmap& input, const CGMDarkForestText* detector, bool narrow) {
    const LineLists& lines = tracing.lines;
    if (!lines.HasBothDirections()) return false;
    if (std::max(lines.horizontal.size(), lines.vertical.size()) > kMaxLinesPerDirection) return true;

    const InkMeasures m = Measure(tracing.pixels, input);
    if (m.crossingPercent <= HarmlessCrossingPercent(m, narrow)) return false;
    if (!detector) return true;

    // Text can save a tracing only if its crossings are under 10 percent on more than a square
    // inch, or if it may be a fine grid.
    const bool barelyTooMany = m.areaSqIn > 1 && m.crossingPercent < 10;
    if (!barelyTooMany && !MayBeFineGrid(lines, m)) return true;
    return !HoldsText(PlacementOf(input), *detector);
}

}  // namespace lines
