#include "islands/CGMRectangularizeMap.h"

#include "core/FloodFill.h"
#include "islands/IslandMap.h"
#include "islands/RectangleMerging.h"

using namespace islands;

namespace {

constexpr int kMaxElongation = 20;
constexpr int kLoosenessLimit = 20;
constexpr int kMinStrayDarkPixels = 9;

// The quotients are whole numbers on purpose.
bool DeservesRectangle(const FilledArea& island, int64_t minArea) {
    const CGMExtents& box = island.extents;
    const int64_t looseness = box.Area() / island.pixels;
    const bool isLineLike = box.Height() / box.Width() > kMaxElongation || box.Width() / box.Height() > kMaxElongation;
    const bool isSmallAndLoose = box.Area() < 2 * minArea && looseness > 1;
    return box.Area() > minArea && !isLineLike && !isSmallAndLoose && looseness < kLoosenessLimit;
}

}  // namespace

void CGMRectangularizeMap::Process() {
    m_rectangles.clear();
    if (!HasInput() || m_input->GetBpp() != 1) return;
    m_output = CopyBitmap(L"RectangularizeMap", *m_input);
    if (!m_output) return;

    BuildRectangles();
    MergeOverlapping(m_rectangles);
    MergeNeighbors(m_rectangles, ViewOf(*m_output));
    DrawBorders();
    Succeed();
}

// Only the boxes that are kept are searched for stray ink. They are compact, so that work stays in proportion to the
// page even where large, thin islands nest.
void CGMRectangularizeMap::BuildRectangles() {
    const PixelView<uint8_t> map = ViewOf(*m_output);
    const auto isInk = [](uint8_t value) { return value == kDark || value == kIsland; };
    FillWorkBuffer work;
    ForEachPixelOf(map, kIsland, [&](int x, int y) {
        const FilledArea island = FloodFill<Connectivity::Eight>(map, x, y, isInk, kVisited, work);
        if (!DeservesRectangle(island, m_minArea)) return;
        const bool isMixed = CountPixels(map.Crop(island.extents), kDark) >= kMinStrayDarkPixels;
        m_rectangles.push_back({island.extents, isMixed ? kRectangleMixed : uint8_t{0}});
    });
    Replace(map, kVisited, kIsland);
}

// An outline round a mixed rectangle would shut in the ink that CGMBuildColorMap is to find.
void CGMRectangularizeMap::DrawBorders() {
    const PixelView<uint8_t> map = ViewOf(*m_output);
    for (const CGMRectangle& rectangle : m_rectangles) {
        if (rectangle.IsMixed()) continue;
        const CGMExtents& box = rectangle.extents;
        for (const int y : {box.top, box.bottom}) map.Crop({box.left, y, box.right, y}).Fill(kIsland);
        for (const int x : {box.left, box.right}) map.Crop({x, box.top, x, box.bottom}).Fill(kIsland);
    }
}
