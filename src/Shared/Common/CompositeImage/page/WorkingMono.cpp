/*
 * Turns a source page into a grey raster with whitened paper and adjusted contrast, and such a
 * grey into a cleaned black and white one. CreateWorkingGray shrinks, converts and levels before
 * it calls AdjustContrast; both Binarize overloads threshold a grey and hand the mono to Clean. A
 * step that fails ends the chain with a null raster, so callers test the raster before they use
 * the other fields.
 */
#include "page/WorkingMono.h"

#include <algorithm>

#include "page/Steps.h"
#include "pixels/CGMContrastAdjustGray.h"
#include "pixels/CGMConvertToGray.h"
#include "pixels/CGMConvertToMono.h"
#include "pixels/CGMDetectWhiteOnBlack.h"
#include "pixels/CGMDilateMono.h"
#include "pixels/CGMGrayHistogram.h"
#include "pixels/CGMLevelPaper.h"
#include "pixels/CGMMonoNoiseFilter.h"
#include "pixels/CGMShrinkColor.h"
#include "pixels/CGMShrinkGray.h"
#include "tracing/CTracer.h"

namespace page {

ContrastedGray AdjustContrast(CGMBitmap& gray, bool forDetection) {
    CGMGrayHistogram histogram(&gray, forDetection);
    if (!Succeeds(histogram)) return {};
    CGMContrastAdjustGray contrast(&gray, &histogram, forDetection);
    // Braced initialisers run from left to right, so the contrast has been run by the time
    // IsStretched is asked.
    return {.raster = Run(contrast), .stretched = contrast.IsStretched()};
}

ContrastedGray CreateWorkingGray(CGMBitmap& source) {
    if (!source.HasData()) return {};

    BitmapPtr gray;
    // Only four-byte and grey sources are halved. A palette raster of 400 dpi or more is converted
    // at full size, and a failed shrink leaves `gray` null.
    if (source.GetXDpi() >= 400 && (source.GetBpp() == 4 || source.IsGray())) {
        const BitmapPtr half = source.GetBpp() == 4 ? Run(CGMShrinkColor(&source, 1)) : Run(CGMShrinkGray(&source, 1));
        if (half) gray = Run(CGMConvertToGray(half.get()));
    } else {
        gray = Run(CGMConvertToGray(&source));
    }
    if (!gray) return {};
    // The contrast is stretched from the darkest to the lightest level of the histogram, so grey paper must first be
    // made white for the thresholds that follow to tell ink from paper.
    CGMLevelPaper paper(gray.get());
    if (!Succeeds(paper)) return {};
    // This frees the raster that `paper` was given, so from here on only its measures and verdict
    // are read.
    if (paper.IsLevelled()) gray.reset(paper.TakeOutput());
    const paper::PaperMeasures& measures = paper.GetMeasures();
    Trace(L"LevelPaper paper %d, darkest %d, cells %d, agreeing %d, inked %d, film %d, verdict %d", measures.paperLevel,
          measures.darkestPaper, measures.cells, measures.agreeingCells, measures.inkedCells, measures.filmPrintCells,
          static_cast<int>(paper.GetVerdict()));
    ContrastedGray adjusted = AdjustContrast(*gray);
    adjusted.levelled = paper.IsLevelled();
    const bool paperFound = paper.GetVerdict() == paper::PaperVerdict::Light || adjusted.levelled;
    if (paperFound) adjusted.paperLevel = static_cast<uint8_t>(std::clamp(measures.paperLevel, 0, 255));
    return adjusted;
}

// On levelled paper a threshold of 225 comes down to 200, while 175 stays; without levelling both
// stay.
uint8_t AnglesThreshold(uint8_t threshold, bool levelled) {
    constexpr uint8_t kLevelledPaperThreshold = 200;
    return levelled ? std::min(threshold, kLevelledPaperThreshold) : threshold;
}

namespace {

// Each step works on the raster where it lies, as nothing reads it as it was.
WorkingMono Clean(BitmapPtr mono, Binarization binarization, bool detectPolarity) {
    CGMMonoNoiseFilter noise(mono.get(), /*inPlace=*/true);
    if (!Succeeds(noise)) return {};
    bool inverse = false;
    if (detectPolarity) {
        CGMDetectWhiteOnBlack polarity(mono.get(), /*keepDarkOnLight=*/true);
        if (!Succeeds(polarity)) return {};
        if (polarity.GetOutput()) mono.reset(polarity.TakeOutput());
        inverse = polarity.IsWhiteOnBlack();
    }
    // Dilation follows the turn to dark on light, so that it thickens the type and not the ground
    // around it.
    if (binarization.dilation != 0 && !Replace(mono, CGMDilateMono(mono.get(), binarization.dilation))) return {};
    return {.raster = std::move(mono), .inverse = inverse, .noisePercent = noise.GetNoiseShare()};
}

}  // namespace

WorkingMono Binarize(CGMBitmap& gray, Binarization binarization, bool detectPolarity) {
    BitmapPtr mono = Run(CGMConvertToMono(&gray, binarization.threshold));
    return mono ? Clean(std::move(mono), binarization, detectPolarity) : WorkingMono{};
}

WorkingMono Binarize(BitmapPtr gray, Binarization binarization) {
    if (!gray) return {};
    BitmapPtr mono = Run(CGMConvertToMono(gray.get(), binarization.threshold));
    // The grey goes before the cleaning starts, so that the two rasters are not held together
    // during it.
    gray.reset();
    return mono ? Clean(std::move(mono), binarization, /*detectPolarity=*/true) : WorkingMono{};
}

}  // namespace page
