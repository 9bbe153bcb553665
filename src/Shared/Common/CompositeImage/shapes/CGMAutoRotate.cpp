#include "shapes/CGMAutoRotate.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <span>
#include <vector>

#include "core/PixelView.h"
#include "core/Units.h"
#include "shapes/BoxGrid.h"
#include "shapes/CGMExtractShapeExtents.h"

namespace {

int32_t WholePixels(double points, unsigned dpi) { return Round(dpi / kPointsPerInch * points); }

// In the raster's own coordinates.
std::vector<CGMExtents> TextSizedBoxes(std::span<const CGMShapeExtents> shapes, const CGMBitmap& page) {
    const int32_t minWidth = WholePixels(3, page.GetXDpi());
    const int32_t minHeight = WholePixels(3, page.GetYDpi());

    std::vector<CGMExtents> boxes;
    for (const CGMShapeExtents& shape : shapes) {
        const CGMExtents& box = shape.extents;
        if ((box.Height() >= minHeight || box.Width() >= minWidth) && box.Width() <= 10 * minWidth &&
            box.Height() <= 10 * minHeight)
            boxes.push_back(shape.BoxIn(page));
    }
    return boxes;
}

// A box along one axis as a reader sees it: from left to right, or down the page.
struct Interval {
    int32_t first;
    int32_t last;

    int32_t Length() const { return last - first + 1; }
    int32_t DistanceTo(Interval other) const {
        return std::abs(first < other.first ? other.first - last : first - other.last);
    }
};

Interval Across(const CGMExtents& box) { return {box.left, box.right}; }
Interval Down(const CGMExtents& box) { return {-box.bottom, -box.top}; }

// The pairs of neighbours that lie in one direction, and those of them that are ragged at the upper or left edge
// (first) or at the opposite one (last).
struct PairCount {
    int32_t pairs = 0;
    int32_t raggedFirst = 0;
    int32_t raggedLast = 0;

    void Add(Interval a, Interval b, int32_t tolerance) {
        ++pairs;
        const int32_t atFirst = std::abs(a.first - b.first);
        const int32_t atLast = std::abs(a.last - b.last);
        if (std::max(atFirst, atLast) > tolerance) ++(atLast < atFirst ? raggedFirst : raggedLast);
    }

    double RaggedRatio() const { return Ratio(raggedFirst + raggedLast, pairs); }
    // One edge is so much straighter that it must be the baseline.
    bool ShowsBaseline() const {
        return pairs > 200 && RaggedRatio() > 0.1 &&
               Percent(std::abs(raggedFirst - raggedLast), std::max(raggedFirst, raggedLast)) > 25.0;
    }
};

struct Pairs {
    PairCount horizontal;
    PairCount vertical;
};

// Pairs each box with the nearest of the boxes after it in the list.
Pairs CountPairs(const BoxGrid& boxes, const CGMBitmap& page) {
    constexpr int32_t kMaxGap = 10000;
    int32_t widest = 0;
    int32_t tallest = 0;
    for (size_t i = 0; i < boxes.Size(); ++i) {
        widest = std::max(widest, boxes[i].Width());
        tallest = std::max(tallest, boxes[i].Height());
    }

    Pairs counted;
    for (size_t i = 0; i < boxes.Size(); ++i) {
        const CGMExtents& box = boxes[i];
        // A candidate's number is twice its index, plus one when stacked: side by side wins a tie.
        LowestCost nearest;
        const auto search = [&](const CGMExtents& strip, Interval (*along)(const CGMExtents&), bool stacked) {
            boxes.ForEachMeeting(strip, [&](size_t other) {
                const Interval a = along(box);
                const Interval b = along(boxes[other]);
                const int32_t gap = a.DistanceTo(b);
                if (other > i && gap < std::min(a.Length() + b.Length(), kMaxGap))
                    nearest.Offer(2 * other + stacked, gap);
            });
        };
        search(box.Inflated(box.Width() + widest, 0), Across, false);
        search(box.Inflated(0, box.Height() + tallest), Down, true);

        const std::optional<size_t> candidate = nearest.Index();
        if (!candidate) continue;
        const CGMExtents& partner = boxes[*candidate / 2];
        if (*candidate % 2 == 0)
            counted.horizontal.Add(Down(box), Down(partner), WholePixels(0.5, page.GetYDpi()));
        else
            counted.vertical.Add(Across(box), Across(partner), WholePixels(0.5, page.GetXDpi()));
    }
    return counted;
}

// From the first to the last bin with more than a quarter of the usual ink. The counts begin at pixel `origin`, and
// are not all zero.
Interval InkedRange(const std::vector<uint32_t>& counts, size_t origin, size_t binSize) {
    const size_t half = binSize / 2;
    std::vector<int64_t> bins((origin + counts.size() + half) / binSize + 1);
    for (size_t i = 0; i < counts.size(); ++i) bins[(origin + i + half) / binSize] += counts[i];

    const int64_t inkedBins = std::ranges::count_if(bins, [](int64_t ink) { return ink > 0; });
    const int64_t threshold = std::accumulate(bins.begin(), bins.end(), int64_t{0}) / inkedBins / 4;
    const auto isInked = [threshold](int64_t ink) { return ink > threshold; };
    const auto first = static_cast<int32_t>(std::find_if(bins.begin(), bins.end(), isInked) - bins.begin());
    const auto last = static_cast<int32_t>(bins.rend() - std::find_if(bins.rbegin(), bins.rend(), isInked)) - 1;
    const auto size = static_cast<int32_t>(binSize);
    return {first * size - size / 2, last * size + size / 2};
}

// Where the bulk of the ink lies, leaving out margins that narrow until there is ink inside them; the whole page when
// there never is.
CGMExtents ContentBox(const CGMBitmap& page) {
    for (const unsigned binsPerInch : {4u, 8u, 16u, 32u}) {
        const size_t binSize = std::max(page.GetXDpi() / binsPerInch, 2u);
        const size_t margin = 2 * binSize;
        if (2 * margin >= std::min(page.GetWidth(), page.GetHeight())) continue;
        const int32_t inset = -static_cast<int32_t>(margin);
        const PixelView<const uint8_t> inner = ViewOf(page).Crop(BoundsOf(page).Inflated(inset, inset));

        std::vector<uint32_t> columnInk(static_cast<size_t>(inner.Width()));
        std::vector<uint32_t> rowInk;
        for (int y = 0; y < inner.Height(); ++y) {
            const std::span<const uint8_t> row = inner.Row(y);
            rowInk.push_back(static_cast<uint32_t>(CountBytes(row, kMonoBlack)));
            if (rowInk.back() == 0) continue;
            for (size_t x = 0; x < row.size(); ++x) columnInk[x] += row[x] == kMonoBlack;
        }
        if (std::ranges::max(rowInk) == 0) continue;

        const Interval columns = InkedRange(columnInk, margin, binSize);
        const Interval rows = InkedRange(rowInk, margin, binSize);
        return {columns.first, rows.first, columns.last, rows.last};
    }
    return BoundsOf(page);
}

// How much more of the boxes' area begins beyond the middle of the content than before it, as a reader sees the page.
struct Imbalance {
    int64_t rightward = 0;
    int64_t downward = 0;
};

Imbalance ImbalanceOf(const BoxGrid& boxes, const CGMBitmap& page) {
    const CGMExtents content = ContentBox(page);
    const int32_t lastRow = BoundsOf(page).bottom;
    const int32_t middleColumn = (content.left + content.right) / 2;
    const int32_t middleLine = (2 * lastRow - content.top - content.bottom) / 2;

    Imbalance imbalance;
    for (size_t i = 0; i < boxes.Size(); ++i) {
        const CGMExtents& box = boxes[i];
        imbalance.rightward += box.left > middleColumn ? box.Area() : -box.Area();
        imbalance.downward += lastRow - box.bottom > middleLine ? box.Area() : -box.Area();
    }
    return imbalance;
}

}  // namespace

void CGMAutoRotate::Process() {
    m_angle = 0;
    m_ratio = 0;
    m_pairs = 0;
    if (!HasInput() || !m_input->IsMono()) return;

    CGMExtractShapeExtents extractor(m_input);
    if (!Succeeds(extractor)) return;
    const BoxGrid boxes(TextSizedBoxes(extractor.GetShapes(), *m_input));
    const auto [horizontal, vertical] = CountPairs(boxes, *m_input);

    if (horizontal.pairs != vertical.pairs) {
        const bool sideways = vertical.pairs > horizontal.pairs;
        const PairCount& majority = sideways ? vertical : horizontal;
        m_pairs = majority.pairs;
        m_ratio = majority.RaggedRatio();

        // The heads of the letters are the ragged edge; failing that, lines are fuller where they begin.
        bool reversed = majority.raggedFirst < majority.raggedLast;
        if (!majority.ShowsBaseline()) {
            const Imbalance imbalance = ImbalanceOf(boxes, *m_input);
            reversed = sideways ? imbalance.downward < 0 : imbalance.rightward > 0;
        }
        if (sideways)
            m_angle = reversed ? 90 : -90;
        else
            m_angle = reversed ? 180 : 0;
    }
    Succeed();
}
