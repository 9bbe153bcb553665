/*
 * Finds groups of two vertical and two horizontal lines that close at least three corners, and
 * makes box records of them. ForEachFrame builds a CornerIndex, which holds one table of meeting
 * line ends for each kind of corner, and follows those tables from each horizontal line taken as
 * the top. What SidesBelow returns is filtered by SidesAreInOrder before the visitor sees it.
 * Lines are known by their places in the lists, and a Frame points into them, so the lists must
 * not change during the search or while a frame is in use.
 */
#include "lines/Frames.h"

#include <numeric>

namespace lines {
namespace {

// Which lines meet in one kind of corner, by their places in the lists.
struct Corners {
    // Both members hold the same pairs, looked up from either side: if verticalsOf[2] contains 5,
    // horizontalsOf[5] contains 2.
    std::vector<std::vector<size_t>> verticalsOf;
    std::vector<std::vector<size_t>> horizontalsOf;
};

using EndOf = Point (*)(const OrthoLine&);

// The verticals are sorted by the x of the end in question, so that each horizontal looks only at
// a narrow window of them. The sort moves indices, not lines, and the results therefore still fit
// the caller's lists.
Corners FindCorners(const LineLists& lines, EndOf horizontalEnd, EndOf verticalEnd, double tolerancePt) {
    const auto xOf = [&](size_t vertical) { return verticalEnd(lines.vertical[vertical]).x; };
    std::vector<size_t> byX(lines.vertical.size());
    std::iota(byX.begin(), byX.end(), size_t{0});
    std::ranges::stable_sort(byX, {}, xOf);

    Corners corners;
    corners.verticalsOf.resize(lines.horizontal.size());
    corners.horizontalsOf.resize(lines.vertical.size());
    const double reach = tolerancePt + 1;  // clear of any rounding
    for (size_t horizontal = 0; horizontal < lines.horizontal.size(); ++horizontal) {
        const Point end = horizontalEnd(lines.horizontal[horizontal]);
        auto vertical = std::ranges::lower_bound(byX, end.x - reach, {}, xOf);
        for (; vertical != byX.end() && xOf(*vertical) <= end.x + reach; ++vertical) {
            // The window checks x alone, so the true distance decides here. With a tolerance of 3,
            // an end that is off by 2 and 2 passes, as 8 is at most 9; one off by 3 and 1 gives 10
            // and is skipped.
            if (SquaredGap(end, verticalEnd(lines.vertical[*vertical])) > tolerancePt * tolerancePt) continue;
            corners.verticalsOf[horizontal].push_back(*vertical);
            corners.horizontalsOf[*vertical].push_back(horizontal);
        }
    }
    return corners;
}

class CornerIndex {
public:
    using LeftBottomRight = std::array<size_t, 3>;

    CornerIndex(const LineLists& lines, double tolerancePt)
        : m_topLeft(FindCorners(lines, FirstEnd, FirstEnd, tolerancePt)),
          m_bottomLeft(FindCorners(lines, FirstEnd, SecondEnd, tolerancePt)),
          m_topRight(FindCorners(lines, SecondEnd, FirstEnd, tolerancePt)),
          m_bottomRight(FindCorners(lines, SecondEnd, SecondEnd, tolerancePt)) {}

    // Sides with at most one open corner form a chain, which is followed from the top line both ways round.
    std::vector<LeftBottomRight> SidesBelow(size_t top) const {
        // Each inner loop leaves one corner unchecked: in turn the top right, the bottom right,
        // the top left and the bottom left. Together they cover every frame with a single open
        // corner.
        std::vector<LeftBottomRight> found;
        for (const size_t left : m_topLeft.verticalsOf[top]) {
            for (const size_t bottom : m_bottomLeft.horizontalsOf[left]) {
                for (const size_t right : m_bottomRight.verticalsOf[bottom]) found.push_back({left, bottom, right});
                for (const size_t right : m_topRight.verticalsOf[top]) found.push_back({left, bottom, right});
            }
        }
        for (const size_t right : m_topRight.verticalsOf[top]) {
            for (const size_t bottom : m_bottomRight.horizontalsOf[right]) {
                for (const size_t left : m_bottomLeft.verticalsOf[bottom]) found.push_back({left, bottom, right});
                for (const size_t left : m_topLeft.verticalsOf[top]) found.push_back({left, bottom, right});
            }
        }
        // A frame with all four corners closed is found by all four loops, so duplicates must go.
        // The sort brings them together and also sets the visiting order of left, bottom and
        // right.
        std::ranges::sort(found);
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

private:
    Corners m_topLeft;
    Corners m_bottomLeft;
    Corners m_topRight;
    Corners m_bottomRight;
};

// Corners are matched by distance alone, so very short lines can pair up the wrong way round.
// Sides at equal positions still pass.
bool SidesAreInOrder(const Frame& frame) {
    return frame.top->y1 <= std::min(frame.bottom->y1, frame.bottom->y2) &&
           std::max(frame.left->x1, frame.left->x2) <= std::min(frame.right->x1, frame.right->x2);
}

// The side at the given level, with those ends that are near a corner moved into it.
OrthoLine Snapped(OrthoLine side, Axis axis, double from, double to, double level) {
    // With a corner at 100, an end at 104 moves to 100, while one at 107 stays, so a side that
    // clearly runs past the frame or stops short keeps its length.
    const auto snap = [](double end, double corner) { return std::abs(end - corner) <= 5.0 ? corner : end; };
    const Course course = CourseOf(side, axis);
    SetCourse(side, axis, {snap(course.from, from), snap(course.to, to), level, level});
    return side;
}

}  // namespace

std::array<double, 4> Frame::SquaredCornerGaps() const {
    return {SquaredGap(FirstEnd(*left), FirstEnd(*top)), SquaredGap(SecondEnd(*left), FirstEnd(*bottom)),
            SquaredGap(FirstEnd(*right), SecondEnd(*top)), SquaredGap(SecondEnd(*right), SecondEnd(*bottom))};
}

int Frame::CountCorners(double tolerancePt) const {
    const auto isClosed = [=](double squaredGap) { return squaredGap <= tolerancePt * tolerancePt; };
    return static_cast<int>(std::ranges::count_if(SquaredCornerGaps(), isClosed));
}

// Takes the outermost end on each side, so a slanted or overshooting line widens the bounds.
// Horizontals run from x1 to x2, hence only x1 counts on the left and x2 on the right.
FrameBounds Frame::Bounds() const {
    return {.left = std::min({left->x1, left->x2, bottom->x1, top->x1}),
            .top = std::min({left->y1, right->y1, top->y1, top->y2}),
            .right = std::max({right->x1, right->x2, bottom->x2, top->x2}),
            .bottom = std::max({left->y2, right->y2, bottom->y1, bottom->y2})};
}

void ForEachFrame(const LineLists& lines, double cornerTolerancePt, const std::function<void(const Frame&)>& visit) {
    if (!lines.HasBothDirections()) return;
    const CornerIndex corners(lines, cornerTolerancePt);
    for (size_t top = 0; top < lines.horizontal.size(); ++top) {
        for (const auto& [left, bottom, right] : corners.SidesBelow(top)) {
            const Frame frame{&lines.vertical[left], &lines.vertical[right], &lines.horizontal[bottom],
                              &lines.horizontal[top]};
            if (SidesAreInOrder(frame)) visit(frame);
        }
    }
}

OrthoTable MakeBox(const Frame& frame, const WorkGeometry& geometry) {
    const FrameBounds bounds = frame.Bounds();
    OrthoTable box{.xOrigin = geometry.PageOrigin(geometry.dx),
                   .yOrigin = geometry.PageOrigin(geometry.dy),
                   .bottom = bounds.bottom,
                   .top = bounds.top,
                   .left = bounds.left,
                   .right = bounds.right,
                   .area = bounds.Area(),
                   .resolution = static_cast<uint32_t>(geometry.dpi)};
    box.lines = {Snapped(*frame.left, Axis::Vertical, box.top, box.bottom, box.left),
                 Snapped(*frame.right, Axis::Vertical, box.top, box.bottom, box.right),
                 Snapped(*frame.bottom, Axis::Horizontal, box.left, box.right, box.bottom),
                 Snapped(*frame.top, Axis::Horizontal, box.left, box.right, box.top)};
    // The runs are taken from the snapped sides, so this has to come after the sides are set.
    for (const OrthoLine& side : box.lines) AppendRuns(box.frameRuns, side);
    return box;
}

}  // namespace lines
