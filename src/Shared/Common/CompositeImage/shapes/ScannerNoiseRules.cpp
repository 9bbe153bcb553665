#include "shapes/ScannerNoiseRules.h"

#include <algorithm>

#include "core/CGMBitmap.h"
#include "core/Units.h"

namespace shapes {
namespace {

using Edge = EdgeMeasures::Edge;

bool IsEdgeShape(const EdgeMeasures& m) {
    const int edges = m.EdgesTouched();
    return (edges >= 1 && m.areaSqIn > 4.0) ||
           (edges >= 2 && (m.areaSqIn > 0.5 || (m.areaSqIn > 0.1 && m.aspect < 0.075)));
}

// A panel or a picture printed up to the edge.
bool IsSolidPanel(const EdgeMeasures& m) {
    const double fillPercent = 100 * m.fill;
    const bool dense =
        (m.areaSqIn > 3.5 && fillPercent > 99.0) || (m.areaSqIn > 1.5 && fillPercent > 95.0 && m.aspect > 0.15);
    return dense && m.widthPercent < 99.0 && m.heightPercent < 99.0;
}

// A rule or a band that runs from one edge to the opposite one, well away from the other two.
bool CrossesPage(Edge start, Edge end, double lengthPercent, Edge side, Edge otherSide) {
    const double clearancePt = std::min(side.distancePt, otherSide.distancePt);
    return (start.touched && end.touched && clearancePt > 18) || (lengthPercent > 90 && clearancePt > 80);
}

// A chart, a tint box or a photograph printed into the margin. Scanner noise is thin (borders, shadows, bleed from the
// facing page) or small (specks), and what runs the whole length or width of the page is a border or the bed beyond
// the sheet; a large, compact and well inked shape short of that is part of the page.
bool IsPrintedPanel(const EdgeMeasures& m) {
    return m.inkSqPt > 4.0 * kPointsPerInch * kPointsPerInch && m.fill > 0.4 && m.aspect > 0.15 &&
           m.widthPercent < 99.0 && m.heightPercent < 99.0;
}

// A border or a shadow that turns a corner has a compact box too, but it is thin, so it holds less than a square inch
// of ink where print of that size holds more. The dark frame of a scanner's lid can hold more, but it is a band, solid
// across its width along the page's edges, where print, specks and the parts of a picture leave paper between them.
// Measured in the reduced, dilated copy, in a strip as wide as the thickest stroke: lid corners with legs of 2.1 to 4
// inches and 0.15 to 0.5 inch thick filled 90 to 100 % of it; print among the specks of a stained corner 50 %, and a
// painting that reaches the edge 42 %.
bool IsCompactPrint(const EdgeMeasures& m) {
    constexpr double kFrameStripInkPercent = 75;
    return MayBeCompactPrint(m) && m.inkSqPt > kPointsPerInch * kPointsPerInch &&
           m.edgeStripInkPercent < kFrameStripInkPercent;
}

// A table or a drawing that reaches the edge.
bool IsLargeArtwork(const EdgeMeasures& m) {
    const double shorterPercent = std::min(m.widthPercent, m.heightPercent);
    const double longerPercent = std::max(m.widthPercent, m.heightPercent);
    return (shorterPercent > 30 && (m.fill > 0.01 || m.inkSqPt > 6000)) ||
           (m.inkSqPt > 5184 && m.fill < 0.2 && longerPercent > 20 && shorterPercent > 5);
}

bool IsLargeBlob(const EdgeMeasures& m) {
    return m.areaSqIn > 0.75 && std::max(m.widthPercent, m.heightPercent) > 20 && 100 * m.fill > 80;
}

// A word of a header or a footer, run together by the reduction.
bool IsRunningMark(const EdgeMeasures& m) {
    const int edges = m.EdgesTouched();
    const auto flatAt = [&](Edge edge) {
        return (edges == 1 && edge.touched && m.aspect < 0.5) ||
               (edges == 0 && edge.distancePt < 12.0 && m.aspect < 0.4);
    };
    return (flatAt(m.top) || flatAt(m.bottom)) && m.inkSqPt < 300 && m.heightPercent < 2.0 && m.widthPercent > 1.0 &&
           m.widthPercent < 10.0;
}

}  // namespace

// A shape about as tall as it is wide, several square inches large and only partly inked: a picture, or print run
// together with the specks of dark paper. A torn corner or the bed of the scanner shows up solid.
bool MayBeCompactPrint(const EdgeMeasures& m) {
    return m.EdgesTouched() <= 2 && m.aspect >= 0.5 && m.areaSqIn > 4.0 && m.fill < 0.45;
}

EdgeMeasures MeasureAgainstEdges(const CGMExtents& box, int64_t inkPixels, const CGMBitmap& page, bool isSheet) {
    const auto width = static_cast<int32_t>(page.GetWidth());
    const auto height = static_cast<int32_t>(page.GetHeight());
    const double xDpi = page.GetXDpi();
    const double yDpi = page.GetYDpi();
    const auto band = static_cast<int32_t>(page.GetXDpi() / 8);
    const int32_t frameInset = isSheet ? 2 * band : band;
    const auto edgeAt = [band](int32_t distance, double dpi) {
        return distance < band ? Edge{true, 0} : Edge{false, PixelsToPoints(distance, dpi)};
    };

    const auto area = static_cast<double>(box.Area());
    const auto ink = static_cast<double>(inkPixels);
    return {
        .left = edgeAt(box.left, xDpi),
        .right = edgeAt(width - box.right, xDpi),
        .top = edgeAt(box.top, yDpi),
        .bottom = edgeAt(height - box.bottom, yDpi),
        .meetsInnerFrame = box.Intersects(CGMExtents(0, 0, width, height).Inflated(-frameInset, -frameInset)),
        .areaSqIn = Ratio(area, xDpi * yDpi),
        .widthPercent = Percent(box.Width(), width),
        .heightPercent = Percent(box.Height(), height),
        .aspect = Ratio(std::min(box.Width(), box.Height()), std::max(box.Width(), box.Height())),
        .fill = Ratio(ink, area),
        .inkSqPt = Ratio(ink * kPointsPerInch * kPointsPerInch, xDpi * yDpi),
    };
}

bool IsScannerNoise(const EdgeMeasures& shape, bool removeBlobs) {
    if (IsEdgeShape(shape)) {
        return !IsSolidPanel(shape) && !IsPrintedPanel(shape) && !IsCompactPrint(shape) && !IsLargeArtwork(shape) &&
               !CrossesPage(shape.left, shape.right, shape.widthPercent, shape.top, shape.bottom) &&
               !CrossesPage(shape.top, shape.bottom, shape.heightPercent, shape.left, shape.right);
    }
    if (shape.meetsInnerFrame) return removeBlobs && IsLargeBlob(shape);
    return !IsRunningMark(shape);
}

}  // namespace shapes
