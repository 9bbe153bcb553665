#include "islands/RectangleMerging.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "islands/IslandMap.h"

namespace islands {
namespace {

constexpr uint32_t kMaxDarkPixelsInGap = 10;

enum class Axis { SideBySide, Stacked };

// The box as it looks when the axis runs from left to right. Applied twice, it gives the box back.
constexpr CGMExtents Along(Axis axis, const CGMExtents& box) {
    return axis == Axis::SideBySide ? box : CGMExtents(box.top, box.left, box.bottom, box.right);
}

void SortAlong(Axis axis, std::vector<CGMRectangle>& rectangles) {
    std::ranges::stable_sort(rectangles, {}, [axis](const CGMRectangle& rectangle) {
        const CGMExtents box = Along(axis, rectangle.extents);
        return std::pair(box.left, box.top);
    });
}

// Goes through the rectangles by their tops, keeping for each column the latest one that covers it. A merged box can
// reach back over one that has been put aside, which only the next sweep finds.
std::vector<CGMRectangle> SweepOverlaps(std::vector<CGMRectangle> rectangles) {
    SortAlong(Axis::Stacked, rectangles);
    std::vector<CGMRectangle> result;
    std::map<int32_t, CGMRectangle> latestByRight;
    for (CGMRectangle& current : rectangles) {
        for (auto other = latestByRight.lower_bound(current.extents.left);
             other != latestByRight.end() && other->second.extents.left <= current.extents.right;
             other = latestByRight.erase(other)) {
            if (other->second.extents.Intersects(current.extents))
                current.Absorb(other->second);
            else
                result.push_back(other->second);
        }
        latestByRight.emplace(current.extents.right, current);
    }
    for (const auto& [right, rectangle] : latestByRight) result.push_back(rectangle);
    return result;
}

// Tells in constant time what lies in the way between two boxes, from running sums over the map in which a dark pixel
// counts one and an island pixel more than any gap may hold.
class Obstacles {
public:
    explicit Obstacles(PixelView<const uint8_t> map)
        : m_stride(static_cast<size_t>(map.Width()) + 1), m_sums(m_stride * (map.Height() + 1)) {
        for (int y = 0; y < map.Height(); ++y) {
            const uint32_t* before = &m_sums[y * m_stride];
            uint32_t* sum = &m_sums[(y + 1) * m_stride];
            uint32_t inRow = 0;
            for (const uint8_t value : map.Row(y)) {
                inRow += (value == kDark) + (value == kIsland) * (kMaxDarkPixelsInGap + 1);
                *++sum = *++before + inRow;
            }
        }
    }

    // The gap is what the span holds outside both boxes.
    bool IsGapClean(const CGMExtents& span, const CGMExtents& first, const CGMExtents& second) const {
        const CGMExtents a = span.Intersection(first);
        const CGMExtents b = span.Intersection(second);
        return Weight(span) - Weight(a) - Weight(b) + Weight(a.Intersection(b)) <= kMaxDarkPixelsInGap;
    }

private:
    uint32_t Weight(const CGMExtents& box) const {
        if (box.IsEmpty()) return 0;
        const uint32_t* const before = &m_sums[box.top * m_stride];
        const uint32_t* const through = &m_sums[(box.bottom + 1) * m_stride];
        return through[box.right + 1] - through[box.left] - before[box.right + 1] + before[box.left];
    }

    size_t m_stride;
    std::vector<uint32_t> m_sums;
};

// One pass along an axis. It always merges the first pair in list order that qualifies. A merge changes only the pairs
// of the rectangle that grew, so that one is followed until it has no partner left, and nothing else is looked at anew.
// Partners are sought only in the bands of rows (or columns) that a rectangle crosses.
class AxisPass {
public:
    AxisPass(Axis axis, std::vector<CGMRectangle>& rectangles, const Obstacles& obstacles)
        : m_axis(axis), m_rectangles(rectangles), m_obstacles(obstacles) {}

    // True when anything was merged.
    bool Run() {
        SortAlong(m_axis, m_rectangles);
        for (size_t i = 0; i < m_rectangles.size(); ++i)
            if (!m_rectangles[i].IsMixed()) EnterBands(i, std::nullopt);
        for (size_t i = 0; i < m_rectangles.size(); ++i)
            if (!m_rectangles[i].IsMixed() && !IsAbsorbed(m_rectangles[i])) MergeWithPartners(i);
        return std::erase_if(m_rectangles, IsAbsorbed) > 0;
    }

private:
    static constexpr int kBandSize = 8;

    static bool IsAbsorbed(const CGMRectangle& rectangle) { return !rectangle.extents.valid; }

    CGMExtents BoxOf(size_t index) const { return Along(m_axis, m_rectangles[index].extents); }

    // Leaves out the bands that the rectangle crossed with its former box.
    void EnterBands(size_t index, const std::optional<CGMExtents>& former) {
        const CGMExtents box = BoxOf(index);
        m_bands.resize(std::max<size_t>(m_bands.size(), box.bottom / kBandSize + 1));
        for (int band = box.top / kBandSize; band <= box.bottom / kBandSize; ++band) {
            const bool isEntered = former && band >= former->top / kBandSize && band <= former->bottom / kBandSize;
            if (!isEntered) m_bands[band].push_back(index);
        }
    }

    bool Qualify(size_t first, size_t second) const {
        const CGMExtents a = BoxOf(first);
        const CGMExtents b = BoxOf(second);
        if (a.bottom < b.top || b.bottom < a.top) return false;
        const CGMExtents span(a.left, std::min(a.top, b.top), b.right, std::max(a.bottom, b.bottom));
        return m_obstacles.IsGapClean(Along(m_axis, span), m_rectangles[first].extents, m_rectangles[second].extents);
    }

    std::optional<size_t> FirstPartnerOf(size_t index) const {
        const CGMExtents box = BoxOf(index);
        std::optional<size_t> partner;
        for (int band = box.top / kBandSize; band <= box.bottom / kBandSize; ++band) {
            for (const size_t other : m_bands[band]) {
                if (other == index || other >= partner.value_or(SIZE_MAX) || IsAbsorbed(m_rectangles[other])) continue;
                if (Qualify(std::min(index, other), std::max(index, other))) partner = other;
            }
        }
        return partner;
    }

    void MergeWithPartners(size_t index) {
        while (const std::optional<size_t> partner = FirstPartnerOf(index)) {
            CGMRectangle& absorbed = m_rectangles[std::max(index, *partner)];
            index = std::min(index, *partner);
            const CGMExtents former = BoxOf(index);
            m_rectangles[index].Absorb(std::exchange(absorbed, {}));
            EnterBands(index, former);
        }
    }

    Axis m_axis;
    std::vector<CGMRectangle>& m_rectangles;
    const Obstacles& m_obstacles;
    std::vector<std::vector<size_t>> m_bands;
};

bool MergeAlongAxis(Axis axis, std::vector<CGMRectangle>& rectangles, const Obstacles& obstacles) {
    return AxisPass(axis, rectangles, obstacles).Run();
}

}  // namespace

void MergeOverlapping(std::vector<CGMRectangle>& rectangles) {
    for (size_t before = SIZE_MAX; rectangles.size() < before;) {
        before = rectangles.size();
        rectangles = SweepOverlaps(std::move(rectangles));
    }
}

void MergeNeighbors(std::vector<CGMRectangle>& rectangles, PixelView<const uint8_t> map) {
    // Most pages have no pair to try, and are spared the sums.
    if (std::ranges::count_if(rectangles, std::not_fn(&CGMRectangle::IsMixed)) < 2)
        return SortAlong(Axis::Stacked, rectangles);

    const Obstacles obstacles(map);
    for (bool merged = true; merged;) {
        merged = MergeAlongAxis(Axis::SideBySide, rectangles, obstacles);
        merged |= MergeAlongAxis(Axis::Stacked, rectangles, obstacles);
    }
}

}  // namespace islands
