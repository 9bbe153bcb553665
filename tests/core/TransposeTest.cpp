/*
 * Transposes noise rasters of several sizes and compares each pixel of the result with its
 * mirrored position in the source.
 */
#include <gtest/gtest.h>

#include "core/Transpose.h"
#include "support/TestRasters.h"

namespace {

TEST(Transpose, ExchangesRowsAndColumnsAtAnySize) {
    for (const auto& [width, height] : {std::pair{1, 1}, {15, 40}, {16, 16}, {17, 31}, {50, 131}}) {
        const BitmapPtr source = support::NoiseBitmap(width, height, 1, 7);
        // Width and height trade places: a 15 by 40 source needs a 40 by 15 target.
        const BitmapPtr target = support::GrayBitmap(height, width);
        Transpose(ViewOf(*source), ViewOf(*target));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(target->GetPixel(y, x), source->GetPixel(x, y)) << width << " by " << height;
    }
}

}  // namespace
