/*
 * Picks four-sided frames out of the traced lines: small near-squares, or a clean frame around
 * most of the block. A candidate passes the geometric tests first, then the check that its sides
 * are still free, and last the caller's glyph test. Accepted sides are only noted during the walk
 * and leave the lists after it, so the lists stay unchanged while frames are being formed.
 */
#include "lines/SmallBoxes.h"

#include "lines/Frames.h"

namespace lines {
namespace {

struct BoxMeasures {
    double widthPt;
    double heightPt;
    double squarePercent;  // the shorter side, of the longer
    double gapPercent;     // the widest open corner, of the longer side
    double slantPercent;
};

// The longer of two opposite sides gives the size. Verticals drift sideways, so their slant is
// measured against the width, and that of the horizontals against the height.
BoxMeasures Measure(const Frame& frame) {
    const Course left = CourseOf(*frame.left, Axis::Vertical);
    const Course right = CourseOf(*frame.right, Axis::Vertical);
    const Course bottom = CourseOf(*frame.bottom, Axis::Horizontal);
    const Course top = CourseOf(*frame.top, Axis::Horizontal);
    const double width = std::max(top.Length(), bottom.Length()) + 1;
    const double height = std::max(left.Length(), right.Length()) + 1;
    const double longer = std::max(width, height);
    return {
        .widthPt = width,
        .heightPt = height,
        .squarePercent = Percent(std::min(width, height), longer),
        .gapPercent = Percent(std::sqrt(std::ranges::max(frame.SquaredCornerGaps())), longer),
        .slantPercent = Percent(left.Slant() + right.Slant(), width) + Percent(bottom.Slant() + top.Slant(), height)};
}

bool IsSquareBox(const BoxMeasures& m) {
    if (std::min(m.widthPt, m.heightPt) < kMinBoxPt || std::max(m.widthPt, m.heightPt) > kMaxBoxPt) return false;
    const double slant = m.slantPercent;
    const double gap = m.gapPercent;
    if (m.squarePercent > 99) return slant < 10 && gap < 10.5;
    if (m.squarePercent > 95) return slant < 8 && gap < 12;
    // At 94 percent or less, one of the two must be tighter: with a slant of 6.5, a gap of 8
    // passes but 10 does not.
    if (m.squarePercent > 92) return slant < 7 && gap < 15 && (m.squarePercent > 94 || gap < 9 || slant < 6);
    return m.squarePercent > 90 && slant < 6 && gap < 14;
}

// Only takes shapes too oblong for a square box. In a block of 72 by 30 points, about 0.42 square
// inches, a clean frame of 62 by 26 covers some 86 percent each way and passes.
bool FramesTheBlock(const BoxMeasures& m, const WorkGeometry& geometry) {
    const double blockWidthPt = geometry.ToPoints(geometry.width);
    const double blockHeightPt = geometry.ToPoints(geometry.height);
    const bool isClean = m.squarePercent <= 90 && m.slantPercent < 3 && m.gapPercent < 1.99;
    const bool isLarge = blockWidthPt * blockHeightPt / (kPointsPerInch * kPointsPerInch) > 0.333 &&
                         std::min(m.widthPt, m.heightPt) >= kMinBoxPt &&
                         std::max(m.widthPt, m.heightPt) > 10 * kMinBoxPt;
    return isClean && isLarge && Percent(m.widthPt, blockWidthPt) > 84.99 && Percent(m.heightPt, blockHeightPt) > 84.99;
}

// More than one line for every two pixels: 20 lines across 30 pixels are crowded, but 15 lines
// never are.
bool IsCrowded(const std::vector<OrthoLine>& lines, int pixelsAcross) {
    return lines.size() > 15 && Ratio(lines.size(), pixelsAcross) > 0.5;
}

}  // namespace

std::vector<OrthoTable> FindSmallBoxes(LineLists& lines, const WorkGeometry& geometry,
                                       const std::function<bool(const CGMExtents&)>& isGlyph) {
    if (IsCrowded(lines.vertical, geometry.width) || IsCrowded(lines.horizontal, geometry.height)) return {};
    const double cornerPt = IsDense(lines, geometry) ? 1.5 : 3.0;

    std::vector<OrthoTable> boxes;
    UsedLines used;
    ForEachFrame(lines, cornerPt, [&](const Frame& frame) {
        if (frame.top == frame.bottom || frame.left == frame.right || frame.CountCorners(cornerPt) < 4) return;
        const BoxMeasures measures = Measure(frame);
        if (!IsSquareBox(measures) && !FramesTheBlock(measures, geometry)) return;
        // A side serves one box at most, so of frames that share a side the first accepted wins.
        if (std::ranges::any_of(frame.Sides(), [&](const OrthoLine* side) { return used.Contains(*side); })) return;
        if (isGlyph({geometry.ToInputPixels(frame.left->x1), geometry.ToInputPixels(frame.top->y1),
                     geometry.ToInputPixels(frame.right->x1), geometry.ToInputPixels(frame.bottom->y1)}))
            return;

        boxes.push_back(MakeBox(frame, geometry));
        for (const OrthoLine* side : frame.Sides()) used.Add(*side);
    });
    lines.RemoveUsedLines(used);
    return boxes;
}

}  // namespace lines
