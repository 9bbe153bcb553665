/*
 * Decides which horizontal lines of a text block are underlines, judging by the connected shapes
 * that each line touches. TakeUnderlines first moves the candidates out of the caller's list, then
 * an UnderlineJudge weighs each one: how the letters' ink divides at the line, how much of their
 * width the line covers, and whether shapes beside it cross its level. Candidates that fail go
 * back to the end of the list, already levelled, so the list's order can change. Larger y is
 * higher in the text throughout.
 */
#include "lines/Underlines.h"

#include <iterator>
#include <set>

#include "shapes/BoxGrid.h"

namespace lines {
namespace {

// Doubled, to stay whole.
int CenterOf(const CGMExtents& box) { return box.left + box.right; }

// The ink that touches a line. "Over" is as a reader sees it: at larger y, where underlined text stands.
struct TouchingInk {
    size_t shapeCount = 0;  // those too low to be letters included
    double pixelsUnder = 0;
    double pixelsOver = 0;
    // The union of the letters alone; specks raise shapeCount but do not widen this box.
    CGMExtents box;
    CGMExtents leftmost;
    CGMExtents rightmost;
};

// The limit rises with length: under a 100 pt line there may be a quarter as much ink as over it,
// under a 600 pt line half as much.
double MaxUnderToOverRatio(double lengthPt) {
    if (lengthPt > 576) return 0.5;
    if (lengthPt > 432) return 0.4;
    if (lengthPt > 288) return 0.3;
    if (lengthPt > 144) return 0.27;
    return lengthPt > 23.76 ? 0.25 : 0.225;
}

bool StandsOnLine(const TouchingInk& ink, double lengthPt) {
    if (ink.pixelsOver <= ink.pixelsUnder) return false;
    const double limit = MaxUnderToOverRatio(lengthPt);
    if (Ratio(ink.pixelsUnder, ink.pixelsOver) <= limit) return true;
    // A second chance for lines over 100 and up to 144 pt, whose limit is 0.25: 600 pixels under
    // and 1800 over give a ratio of 0.33, yet both counts are within these bounds.
    return limit < 0.26 && lengthPt > 100.0 && ink.pixelsUnder <= 650 && ink.pixelsOver >= 1600;
}

// How much of the width of the touching ink the line must span.
double MinCoverPercent(double inkHeightPt, size_t shapeCount) {
    // Tall ink in few shapes demands the most: at 12 pt high, three shapes need 98 percent and
    // four need 95.
    if (inkHeightPt <= 10.0) return 90;
    return inkHeightPt > 10.5 && shapeCount < 4 ? 98 : 95;
}

// Keeps a span of the shapes, not a copy, so they must outlive the judge.
class UnderlineJudge {
public:
    UnderlineJudge(std::span<const InkShape> shapes, double characterWidthPt, const WorkGeometry& geometry)
        : m_shapes(shapes), m_grid(BoxGrid::Of(shapes)), m_characterWidthPt(characterWidthPt), m_geometry(geometry) {}

    // For a level line.
    bool IsUnderline(const OrthoLine& line) const {
        const int row = m_geometry.ToPixels(line.y1) - 1;
        const CGMExtents pixels(m_geometry.ToPixels(line.x1) - 1, row, m_geometry.ToPixels(line.x2) - 1, row);
        const double lengthPt = LengthOf(line, Axis::Horizontal);
        const TouchingInk ink = MeasureTouchingInk(pixels);
        // No letter touches the line, at most specks. Only a place high up in a low block then
        // speaks against an underline.
        if (ink.pixelsUnder + ink.pixelsOver <= 0) return !IsOverline(row, lengthPt);
        if (!StandsOnLine(ink, lengthPt)) return false;

        const double inkHeightPt = m_geometry.ToPoints(ink.box.Height());
        const double coverPercent = Percent(lengthPt, m_geometry.ToPoints(ink.box.Width()));
        if (coverPercent < MinCoverPercent(inkHeightPt, ink.shapeCount)) return false;
        // A line that spans nearly all of its ink needs no look at the neighbours. Otherwise low
        // ink gets a margin of one pixel, since its letters reach less far past the line.
        return coverPercent >= 97.5 || !NeighborStraddles(ink, row, inkHeightPt < 7.0 ? 1 : 2);
    }

private:
    // In the order of extraction, which decides ties.
    std::vector<InkShape> ShapesMeeting(const CGMExtents& area) const {
        std::vector<size_t> found;
        m_grid.ForEachMeeting(area, [&](size_t index) { found.push_back(index); });
        std::ranges::sort(found);
        std::vector<InkShape> shapes;
        for (const size_t index : found) shapes.push_back(m_shapes[index]);
        return shapes;
    }

    // Neither a speck nor the line itself.
    bool IsLetter(const CGMExtents& shape, const CGMExtents& line) const {
        const double heightPt = m_geometry.ToPoints(shape.Height());
        const auto [narrower, wider] = std::minmax({shape.Width(), line.Width()});
        // ToPoints adds half a point, so 4.0 stands for 3.5 pt of pixels. A low shape about as
        // wide as the line is taken for the line itself, such as 97 pixels against 100.
        return heightPt > 4.0 && !(heightPt < 5.5 && Percent(narrower, wider) > 95);
    }

    TouchingInk MeasureTouchingInk(const CGMExtents& line) const {
        TouchingInk ink;
        for (const auto& [box, inkPixels] : ShapesMeeting(line)) {
            ++ink.shapeCount;
            if (!IsLetter(box, line)) continue;
            // The ink counts as spread evenly over the height: a box that starts at y 10, is 20
            // pixels high and is cut at row 15 has a quarter of its pixels under the line.
            const double shareUnder = Ratio(line.top - box.top, box.Height());
            ink.pixelsUnder += inkPixels * shareUnder;
            ink.pixelsOver += inkPixels * (1 - shareUnder);
            ink.box = ink.box.Union(box);
            if (!ink.leftmost.valid || CenterOf(box) < CenterOf(ink.leftmost)) ink.leftmost = box;
            if (!ink.rightmost.valid || CenterOf(box) > CenterOf(ink.rightmost)) ink.rightmost = box;
        }
        return ink;
    }

    // A short, free line high up in a block of one line of text.
    bool IsOverline(int row, double lengthPt) const {
        const double blockHeightPt = m_geometry.ToPoints(m_geometry.WorkHeight());
        // With characters 6 pt wide, the block must be lower than 15 pt and the line shorter than
        // 36 pt.
        return m_shapes.size() > 10 && blockHeightPt < m_characterWidthPt * 2.5 && blockHeightPt < 20.0 &&
               Percent(row, m_geometry.WorkHeight()) > 60 && lengthPt < m_characterWidthPt * 6.0;
    }

    // The nearest shape to one side, if it is nearer than `maxGap`; otherwise extents that are not valid.
    CGMExtents NeighborOf(const CGMExtents& shape, bool toTheLeft, int maxGap) const {
        CGMExtents nearest;
        // The search area is fixed before the loop. Lowering maxGap inside it makes a later shape
        // qualify only if it is strictly nearer, so a tie keeps the earlier one. Overlapping boxes
        // have a negative gap and count as nearer still.
        for (const InkShape& other : ShapesMeeting(shape.Inflated(maxGap, 0))) {
            const CGMExtents& left = toTheLeft ? other.extents : shape;
            const CGMExtents& right = toTheLeft ? shape : other.extents;
            // The shape itself is found too, and drops out here because its centre equals its own.
            if (CenterOf(left) >= CenterOf(right) || right.left - left.right >= maxGap) continue;
            maxGap = right.left - left.right;
            nearest = other.extents;
        }
        return nearest;
    }

    // Letters beside the line that reach well over and under it show that it runs through the text, not beneath it.
    bool NeighborStraddles(const TouchingInk& ink, int row, int margin) const {
        const int maxGap = std::max(ink.leftmost.Width(), ink.rightmost.Width()) / 2;
        const auto straddles = [=](const CGMExtents& box) {
            // At row 50 with a margin of 2, the box must begin at 48 or less and end at 52 or
            // more.
            return box.valid && box.top + margin <= row && row <= box.bottom - margin;
        };
        return straddles(NeighborOf(ink.leftmost, true, maxGap)) || straddles(NeighborOf(ink.rightmost, false, maxGap));
    }

    const std::span<const InkShape> m_shapes;
    const BoxGrid m_grid;
    const double m_characterWidthPt;
    const WorkGeometry m_geometry;
};

// 0 when no shape is narrow enough for a character.
double MeanCharacterWidthPt(std::span<const InkShape> shapes, double maxWidthPt, const WorkGeometry& geometry) {
    double sum = 0;
    int count = 0;
    for (const InkShape& shape : shapes) {
        const double widthPt = shape.extents.Width() * geometry.pointsPerPixel;
        if (widthPt >= maxWidthPt) continue;
        sum += widthPt;
        ++count;
    }
    return Ratio(sum, count);
}

bool IsInLine(double level, const std::set<double>& levels) {
    constexpr double kTolerancePt = 0.4;
    // In a sorted set the nearest levels are this one and the one before it. With 100 and 112
    // known, 112.3 passes, being 0.3 from 112.
    const auto next = levels.lower_bound(level);
    return (next != levels.end() && *next - level < kTolerancePt) ||
           (next != levels.begin() && level - *std::prev(next) < kTolerancePt);
}

std::vector<OrthoLine> TakeCandidates(std::vector<OrthoLine>& horizontals, double maxCharacterWidthPt,
                                      double characterWidthPt) {
    std::vector<OrthoLine> candidates;
    std::set<double> levels;
    const auto takeIf = [&](auto wanted) {
        TakeLines(horizontals, [&](const OrthoLine& line) {
            if (!wanted(CourseOf(line, Axis::Horizontal))) return false;
            levels.insert(candidates.emplace_back(Leveled(line, Axis::Horizontal)).y1);
            return true;
        });
    };
    // The long lines must go first, as their levels are what admits the shorter pieces.
    takeIf([&](const Course& line) { return line.Length() >= maxCharacterWidthPt; });
    // A mean width of 0 would admit pieces of any length, so the second pass is then left out.
    if (characterWidthPt > 0)
        takeIf([&](const Course& line) {
            // With characters 6 pt wide, a piece must be longer than 11.7 pt. Each piece taken
            // adds its own level for those after it.
            return line.Length() > characterWidthPt * 1.95 && IsInLine(line.fromLevel, levels);
        });
    return candidates;
}

}  // namespace

std::vector<OrthoLine> TakeUnderlines(std::vector<OrthoLine>& horizontals, std::span<const InkShape> shapes,
                                      double maxCharacterWidthPt, const WorkGeometry& geometry) {
    const double characterWidthPt = MeanCharacterWidthPt(shapes, maxCharacterWidthPt, geometry);
    const UnderlineJudge judge(shapes, characterWidthPt, geometry);
    std::vector<OrthoLine> underlines;
    // The candidates are complete before the loop starts, so it can append to the list they came
    // from.
    for (OrthoLine& line : TakeCandidates(horizontals, maxCharacterWidthPt, characterWidthPt))
        (judge.IsUnderline(line) ? underlines : horizontals).push_back(std::move(line));
    return underlines;
}

}  // namespace lines
