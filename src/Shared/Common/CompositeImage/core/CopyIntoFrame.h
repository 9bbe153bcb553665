#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "core/PixelView.h"

// Copies the source into the target with its corner at (frame, frame), and sets every other pixel of the target to
// `fill`. Each pixel is written once, which spares a large raster a clearing first. The target is at least 2 * frame
// wider and higher than the source.
inline void CopyIntoFrame(PixelView<const uint8_t> source, PixelView<uint8_t> target, int frame, uint8_t fill) {
    for (int y = 0; y < target.Height(); ++y) {
        const std::span<uint8_t> row = target.Row(y);
        if (!source.Contains(0, y - frame)) {
            std::ranges::fill(row, fill);
            continue;
        }
        std::ranges::fill(row.first(frame), fill);
        std::ranges::copy(source.Row(y - frame), row.begin() + frame);
        std::ranges::fill(row.subspan(frame + source.Width()), fill);
    }
}
