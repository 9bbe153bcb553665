/*
 * Runs the raster steps on a null bitmap and on rasters of zero to three pixels a side, at several
 * resolutions and in color, plain one-byte, gray and mono layouts. The results themselves are not
 * compared. A step passes if it succeeds, or if it fails and holds no output, and if it gets
 * through such input without crashing.
 */
#include "pixels/CGMAddWhitePadding.h"
#include "pixels/CGMColorReductionto256.h"
#include "pixels/CGMContrastAdjustGray.h"
#include "pixels/CGMConvertToGray.h"
#include "pixels/CGMConvertToHSL.h"
#include "pixels/CGMConvertToMono.h"
#include "pixels/CGMCropWhite.h"
#include "pixels/CGMDeskew.h"
#include "pixels/CGMDetectWhiteOnBlack.h"
#include "pixels/CGMDilateEdges.h"
#include "pixels/CGMDilateMono.h"
#include "pixels/CGMEqualizeDPI.h"
#include "pixels/CGMFlateOrDCT.h"
#include "pixels/CGMGrayReduction256to16.h"
#include "pixels/CGMHeavyMonoNoiseFilter.h"
#include "pixels/CGMLevelPaper.h"
#include "pixels/CGMNormalizeFormat.h"
#include "pixels/CGMRemoveBoundaryNoise.h"
#include "pixels/CGMShrinkColor.h"
#include "pixels/CGMShrinkGray.h"
#include "pixels/CGMShrinkIndexed.h"
#include "pixels/CGMSmoothWhites.h"
#include "pixels/Rasters.h"

namespace {

// A step may refuse a raster, but then leaves no output.
void ExpectSound(CGMProcess&& step) { EXPECT_TRUE(Succeeds(step) || !step.GetOutput()) << step.GetName(); }

// For steps that can be built from the bitmap alone. They run in the order listed, and the
// temporary steps all live until the whole fold expression has ended.
template <class... Steps>
void ExpectAllSound(CGMBitmap* input) {
    (ExpectSound(Steps(input)), ...);
}

void RunEveryStep(CGMBitmap* input) {
    ExpectAllSound<CGMNormalizeFormat, CGMConvertToGray, CGMConvertToHSL, CGMConvertToMono, CGMGrayReduction256to16,
                   CGMFlateOrDCT, CGMHeavyMonoNoiseFilter, CGMShrinkColor, CGMShrinkGray, CGMShrinkIndexed,
                   CGMSmoothWhites, CGMEqualizeDPI, CGMDeskew, CGMDetectWhiteOnBlack, CGMLevelPaper>(input);
    // The contrast step is handed the histogram even if Process failed on this input, so it has to
    // cope with an empty one as well.
    CGMGrayHistogram histogram(input);
    histogram.Process();
    ExpectSound(CGMContrastAdjustGray(input, &histogram, true));
    ExpectSound(CGMColorReductionto256(input, true));
    ExpectSound(CGMCropWhite(input, {.clearSparseLines = true}));
    ExpectSound(CGMAddWhitePadding(input, 3));
    ExpectSound(CGMDilateMono(input, 5));
    ExpectSound(CGMDilateEdges(input, 1));
    ExpectSound(CGMRemoveBoundaryNoise(input, kWhite, false, 1.0));
}

TEST(TinyRasters, AreSafeInEveryStepAndLayout) {
    RunEveryStep(nullptr);
    for (const unsigned dpi : {0u, 1u, 600u}) {
        // One counter covers both sides: 6 is 2 by 1, and 0 to 3 have no rows at all.
        for (unsigned size = 0; size < 16; ++size) {
            for (const uint8_t bytesPerPixel : {1, 4}) {
                const BitmapPtr black(CGMSession::Instance().CreateCGMBitmap(L"Test", size % 4, size / 4, dpi, dpi,
                                                                             bytesPerPixel, nullptr, true));
                RunEveryStep(black.get());
                // Creation may yield null, which the steps have then been given once more. Gray
                // and mono need one byte per pixel.
                if (!black || bytesPerPixel != 1) continue;
                // The same bitmap is relabeled and run again, so the pixels stay and the layout
                // changes.
                black->SetGray();
                RunEveryStep(black.get());
                black->SetMono();
                RunEveryStep(black.get());
            }
        }
    }
}

}  // namespace
