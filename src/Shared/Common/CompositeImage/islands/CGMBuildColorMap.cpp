#include "islands/CGMBuildColorMap.h"

#include <algorithm>

#include "core/FloodFill.h"
#include "islands/IslandMap.h"

using namespace islands;

namespace {

// Marks the runs of ink and enclosed background that end at the outside and not at an island. The row includes its
// frame, so every run ends at one of the two.
bool MarkMovableRuns(std::span<uint8_t> row) {
    const auto isContent = [](uint8_t value) { return value == kDark || value == kBackground; };
    bool found = false;
    for (auto run = std::ranges::find_if(row, isContent); run != row.end();) {
        const auto end = std::find_if_not(run, row.end(), isContent);
        if (*end == kOutside) {
            std::fill(run, end, kMovable);
            found = true;
        }
        run = std::find_if(end, row.end(), isContent);
    }
    return found;
}

}  // namespace

void CGMBuildColorMap::Process() {
    const auto scale = static_cast<int32_t>(m_scale);
    if (!HasInput() || scale < 1 || m_rectangle.IsEmpty()) return;
    const CGMExtents cells = CGMExtents::FromSize(m_rectangle.left / scale, m_rectangle.top / scale,
                                                  m_rectangle.Width() / scale, m_rectangle.Height() / scale);
    m_output = NewMap(L"BuildColorMap", cells.Width(), cells.Height(), *m_input);
    if (!m_output) return;

    CopyPixels(*m_input, cells.Translated(1, 1), *m_output, 1, 1);
    const PixelView<uint8_t> map = ViewOf(*m_output);
    FillWorkBuffer work;
    FloodFill<Connectivity::Four>(map, 0, 0, EqualTo(kBackground), kOutside, work);
    for (int y = 1; y <= cells.Height(); ++y)
        if (MarkMovableRuns(map.Row(y))) m_rectangle.flags |= kRectangleHasMovable;
    Succeed();
}
