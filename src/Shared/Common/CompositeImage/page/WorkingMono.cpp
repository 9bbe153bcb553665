#include "page/WorkingMono.h"

#include "page/Steps.h"
#include "pixels/CGMContrastAdjustGray.h"
#include "pixels/CGMConvertToGray.h"
#include "pixels/CGMConvertToMono.h"
#include "pixels/CGMDetectWhiteOnBlack.h"
#include "pixels/CGMDilateMono.h"
#include "pixels/CGMGrayHistogram.h"
#include "pixels/CGMMonoNoiseFilter.h"
#include "pixels/CGMShrinkColor.h"
#include "pixels/CGMShrinkGray.h"

namespace page {

ContrastedGray AdjustContrast(CGMBitmap& gray, bool forDetection) {
    CGMGrayHistogram histogram(&gray, forDetection);
    if (!Succeeds(histogram)) return {};
    CGMContrastAdjustGray contrast(&gray, &histogram, forDetection);
    return {.raster = Run(contrast), .stretched = contrast.IsStretched()};
}

ContrastedGray CreateWorkingGray(CGMBitmap& source) {
    if (!source.HasData()) return {};

    BitmapPtr gray;
    if (source.GetXDpi() >= 400 && (source.GetBpp() == 4 || source.IsGray())) {
        const BitmapPtr half = source.GetBpp() == 4 ? Run(CGMShrinkColor(&source, 1)) : Run(CGMShrinkGray(&source, 1));
        if (half) gray = Run(CGMConvertToGray(half.get()));
    } else {
        gray = Run(CGMConvertToGray(&source));
    }
    return gray ? AdjustContrast(*gray) : ContrastedGray{};
}

WorkingMono Binarize(CGMBitmap& gray, Binarization binarization, bool detectPolarity) {
    BitmapPtr mono = Run(CGMConvertToMono(&gray, binarization.threshold));
    if (!mono) return {};
    CGMMonoNoiseFilter noise(mono.get());
    if (!Replace(mono, noise)) return {};
    bool inverse = false;
    if (detectPolarity) {
        CGMDetectWhiteOnBlack polarity(mono.get());
        if (!Replace(mono, polarity)) return {};
        inverse = polarity.IsWhiteOnBlack();
    }
    if (binarization.dilation != 0 && !Replace(mono, CGMDilateMono(mono.get(), binarization.dilation))) return {};
    return {.raster = std::move(mono), .inverse = inverse, .noisePercent = noise.GetNoiseShare()};
}

}  // namespace page
