#include <algorithm>

#include "pixels/CGMFlateOrDCT.h"
#include "pixels/Rasters.h"

namespace {

TEST(FlateOrDCT, TriesDctOnlyOnOpaqueRastersAboveTheLimit) {
    const BitmapPtr noise = NoiseBitmap(64, 64, 4, 1);
    CGMFlateOrDCT both(noise.get());
    ASSERT_TRUE(Succeeds(both));
    EXPECT_TRUE(both.IsDCTSmaller());

    CGMFlateOrDCT coarse(noise.get(), 0, 20);
    ASSERT_TRUE(Succeeds(coarse));
    EXPECT_LT(coarse.GetJpegSize(), both.GetJpegSize());

    CGMFlateOrDCT withinLimit(noise.get(), both.GetLosslessSize());
    ASSERT_TRUE(Succeeds(withinLimit));
    EXPECT_EQ(withinLimit.GetJpegSize(), 0u);

    noise->SetTransparentColor(kClear);
    CGMFlateOrDCT transparent(noise.get());
    ASSERT_TRUE(Succeeds(transparent));
    EXPECT_FALSE(transparent.IsDCTSmaller());
}

TEST(FlateOrDCT, AFailedJpegIsNotSmaller) {
    const BitmapPtr tooWideForJpeg = GrayBitmap(70000, 1);
    CGMFlateOrDCT step(tooWideForJpeg.get());
    ASSERT_TRUE(Succeeds(step));
    EXPECT_GT(step.GetLosslessSize(), 0u);
    EXPECT_EQ(step.GetJpegSize(), 0u);
    EXPECT_FALSE(step.IsDCTSmaller());
}

// A measure that may stop early gives the verdicts of the full one: which encoding is smaller, and whether the chosen
// size passes the bound. Its lossless size is either exact or above every bound that it had to be known up to. The
// limits include the lossless size itself and one byte less, and the widest raster has no JPEG at all.
TEST(FlateOrDCT, ABoundedMeasureKeepsTheVerdicts) {
    const BitmapPtr color = NoiseBitmap(160, 160, 4, 2);
    const BitmapPtr gray = NoiseBitmap(200, 200, 1, 3);
    const BitmapPtr flat = GrayBitmap(400, 300, 128);
    const BitmapPtr tooWideForJpeg = NoiseBitmap(70000, 2, 1, 5);
    const BitmapPtr clear = NoiseBitmap(160, 160, 4, 4);
    clear->SetTransparentColor(kClear);
    for (CGMBitmap* raster : {color.get(), gray.get(), flat.get(), tooWideForJpeg.get(), clear.get()}) {
        CGMFlateOrDCT exact(raster);
        ASSERT_TRUE(Succeeds(exact));
        const uint64_t lossless = exact.GetLosslessSize();
        for (const uint64_t limit : {uint64_t{0}, uint64_t{20'000}, lossless - 1, lossless, uint64_t{1'000'000'000}}) {
            CGMFlateOrDCT full(raster, limit);
            ASSERT_TRUE(Succeeds(full));
            const uint64_t fullChosen = full.IsDCTSmaller() ? full.GetJpegSize() : full.GetLosslessSize();
            for (const uint64_t bound : {uint64_t{0}, uint64_t{1'000}, uint64_t{30'000}, uint64_t{200'000}}) {
                SCOPED_TRACE(testing::Message()
                             << raster->GetWidth() << " x " << raster->GetHeight() << ", " << int{raster->GetBpp()}
                             << " bytes, limit " << limit << ", bound " << bound);
                CGMFlateOrDCT bounded(raster, limit, 80, bound);
                ASSERT_TRUE(Succeeds(bounded));
                EXPECT_EQ(bounded.IsDCTSmaller(), full.IsDCTSmaller());
                EXPECT_EQ(bounded.GetJpegSize(), full.GetJpegSize());
                const uint64_t chosen = bounded.IsDCTSmaller() ? bounded.GetJpegSize() : bounded.GetLosslessSize();
                EXPECT_EQ(chosen > bound, fullChosen > bound);
                EXPECT_LE(bounded.GetLosslessSize(), full.GetLosslessSize());
                if (bounded.GetLosslessSize() != full.GetLosslessSize()) {
                    EXPECT_GT(bounded.GetLosslessSize(), std::max(bound, full.GetJpegSize()));
                    if (full.GetJpegSize() != 0) {
                        EXPECT_GT(bounded.GetLosslessSize(), limit);
                    }
                }
            }
        }
    }
}

}  // namespace
