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

}  // namespace
