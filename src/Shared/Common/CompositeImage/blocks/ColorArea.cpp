#include "blocks/ColorArea.h"

#include <span>

#include "core/PixelView.h"
#include "core/Units.h"
#include "islands/IslandMap.h"

namespace blocks {

ColorArea::ColorArea(const CGMBitmap& colorMask, const CGMExtents& block, unsigned mapResolution) : m_mask(colorMask) {
    const double scale = Ratio(colorMask.GetXDpi(), mapResolution);
    m_area = {Truncate(block.left * scale), Truncate(block.top * scale), Round((block.right + 1) * scale) - 1,
              Round((block.bottom + 1) * scale) - 1};
}

bool ColorArea::IsMostlyColored() const {
    if (m_area.IsEmpty()) return false;
    const int64_t plain = m_area.Area() - CountPixels(ViewOf(m_mask).Crop(m_area), islands::kIsland);
    return plain < Truncate(0.2 * m_area.Width() * m_area.Height());
}

void ColorArea::InkInto(CGMBitmap& target) const {
    const PixelView<const uint8_t> mask = ViewOf(m_mask);
    const PixelView<uint8_t> pixels = ViewOf(target);
    const double scale = Ratio(m_mask.GetXDpi(), target.GetXDpi());
    const int32_t cellSize = Round(Ratio(1, scale));
    if (cellSize == 0) return;

    const CGMExtents area = m_area.Intersection(mask.Bounds());
    for (int32_t y = area.top; y <= area.bottom; ++y) {
        const int32_t targetY = Truncate(y / scale);
        if (targetY >= pixels.Height()) return;
        // The cells of neighbouring coloured pixels touch or overlap, so a run of them is blackened at once.
        int32_t spanLeft = 0;
        int32_t spanEnd = 0;
        const auto blacken = [&] {
            if (spanEnd > spanLeft)
                pixels.Crop(CGMExtents::FromSize(spanLeft, targetY, spanEnd - spanLeft, cellSize)).Fill(kMonoBlack);
        };
        const std::span<const uint8_t> row = mask.Row(y);
        for (int32_t x = area.left; x <= area.right; ++x) {
            if (row[x] != islands::kIsland) continue;
            const int32_t targetX = Truncate(x / scale);
            if (targetX >= pixels.Width()) break;
            if (targetX > spanEnd) {
                blacken();
                spanLeft = targetX;
            }
            spanEnd = targetX + cellSize;
        }
        blacken();
    }
}

}  // namespace blocks
