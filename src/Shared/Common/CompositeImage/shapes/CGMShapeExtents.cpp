/*
 * Measures a shape's ink within its box on the raster. The outline is worked out once and kept in
 * the shape: the box is copied into a frame of paper, two opposite sweeps turn ink into depths,
 * and the border and deepest point are read from these.
 */
#include "shapes/CGMShapeExtents.h"

#include <algorithm>
#include <vector>

#include "core/PixelView.h"
#include "core/Units.h"

namespace {

constexpr uint8_t kMaxDepth = 31;

// Replaces each pixel that is not 0 by its chessboard distance from the nearest 0, as far as that lies in the rows and
// columns already passed. `step` is 1 or -1; the outermost pixels must be 0.
void SweepDepths(PixelView<uint8_t> depths, int step) {
    const int width = depths.Width() - 2;
    const int height = depths.Height() - 2;
    for (int row = 0, y = step > 0 ? 1 : height; row < height; ++row, y += step) {
        for (int column = 0, x = step > 0 ? 1 : width; column < width; ++column, x += step) {
            // One sweep knows only the paper behind it, so the opposite one must follow to lower
            // what is still too high.
            const int nearest =
                std::min({depths(x - step, y), depths(x - 1, y - step), depths(x, y - step), depths(x + 1, y - step)});
            depths(x, y) = static_cast<uint8_t>(std::min<int>(depths(x, y), nearest + 1));
        }
    }
}

}  // namespace

double CGMShapeExtents::Density() const { return Ratio(inkPixels, static_cast<double>(extents.Area())); }

CGMExtents CGMShapeExtents::BoxIn(const CGMBitmap& source) const {
    return extents.Translated(-static_cast<int32_t>(source.GetDx()), -static_cast<int32_t>(source.GetDy()));
}

void CGMShapeExtents::EnsureMeasures(const CGMBitmap& source) {
    if (borderPixels != kNotMeasured) return;

    const PixelView<const uint8_t> box = ViewOf(source).Crop(BoxIn(source));
    // The zeroed frame makes ink at the box's edge border ink and keeps the sweeps inside the
    // memory.
    std::vector<uint8_t> memory(static_cast<size_t>(box.Width() + 2) * static_cast<size_t>(box.Height() + 2));
    const PixelView<uint8_t> framed(memory.data(), box.Width() + 2, box.Height() + 2);
    const uint8_t paper = source.IsMono() ? kMonoWhite : kGrayWhite;
    TransformPixels(box, framed.Crop(framed.Bounds().Inflated(-1, -1)),
                    [paper](uint8_t value) { return value == paper ? uint8_t{0} : kMaxDepth; });
    SweepDepths(framed, 1);
    SweepDepths(framed, -1);

    borderPixels = static_cast<int32_t>(CountBytes(memory, 1));
    compactness = Ratio(4 * kPi * inkPixels, static_cast<double>(borderPixels) * borderPixels);
    if (borderPixels == 0) return;
    // Ties go to the first in raster order. A solid 5 by 5 box has depth 3 at index 24 of the 7
    // wide frame, so deepX and deepY become 2.
    const ptrdiff_t deepestAt = std::ranges::max_element(memory) - memory.begin();
    deepest = memory[static_cast<size_t>(deepestAt)];
    deepX = static_cast<int32_t>(deepestAt % framed.Width()) - 1;
    deepY = static_cast<int32_t>(deepestAt / framed.Width()) - 1;
}
