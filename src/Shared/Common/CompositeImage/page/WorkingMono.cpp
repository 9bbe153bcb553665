#include "page/WorkingMono.h"

#include <algorithm>
#include <vector>

#include "core/PixelView.h"
#include "page/ClassificationRules.h"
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
    if (!gray) return {};
    // The contrast is stretched from the darkest to the lightest level of the histogram, so grey paper must first be
    // made white for the thresholds that follow to tell ink from paper.
    CGMLevelPaper paper(gray.get());
    if (!Succeeds(paper)) return {};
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

void InkPaleColour(CGMBitmap& mono, const CGMBitmap& colorMask, const CGMBitmap& gray) {
    if (!mono.IsMono() || gray.GetBpp() != 1 || gray.GetWidth() != mono.GetWidth() ||
        gray.GetHeight() != mono.GetHeight() || mono.GetXDpi() == 0 || mono.GetYDpi() == 0)
        return;
    constexpr uint8_t kColourIsland = 2;
    const PixelView<uint8_t> out = ViewOf(mono);
    const PixelView<const uint8_t> mask = ViewOf(colorMask);
    const PixelView<const uint8_t> levels = ViewOf(gray);
    const double toMaskX = Ratio(colorMask.GetXDpi(), mono.GetXDpi());
    const double toMaskY = Ratio(colorMask.GetYDpi(), mono.GetYDpi());
    // The map's frame puts the area's pixel (x, y) at (x + 1, y + 1).
    const auto isPale = [&](int x, int y) {
        return mask.At(static_cast<int>(x * toMaskX) + 1, static_cast<int>(y * toMaskY) + 1, 1) == kColourIsland &&
               IsPaleColourInk(levels(x, y));
    };

    const int cell = std::max(1, static_cast<int>(mono.GetXDpi()) / kPaleCellsPerInch);
    const int columns = (out.Width() + cell - 1) / cell;
    const int rows = (out.Height() + cell - 1) / cell;
    const auto placeOf = [&](int column, int row) {
        return CGMExtents::FromSize(column * cell, row * cell, cell, cell);
    };
    std::vector<uint8_t> pale(static_cast<size_t>(columns) * rows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const CGMExtents place = placeOf(column, row);
            const PixelView<uint8_t> view = out.Crop(place);
            PaleCell measures{.pixels = view.Area()};
            for (int y = 0; y < view.Height(); ++y)
                for (int x = 0; x < view.Width(); ++x) {
                    measures.ink += view(x, y) == kMonoBlack;
                    measures.paleColour += isPale(place.left + x, place.top + y);
                }
            pale[static_cast<size_t>(row) * columns + column] = IsPaleColourCell(measures);
        }

    // A picture is an area: a band of pale colour one or two cells wide, such as the shadow of a fold, is left out by
    // keeping only the cells around a cell whose whole neighbourhood is pale.
    const auto paleAt = [&](int column, int row) {
        return column >= 0 && row >= 0 && column < columns && row < rows &&
               pale[static_cast<size_t>(row) * columns + column];
    };
    const auto isInner = [&](int column, int row) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (!paleAt(column + dx, row + dy)) return false;
        return true;
    };
    std::vector<uint8_t> inner(pale.size());
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            inner[static_cast<size_t>(row) * columns + column] = isInner(column, row);
    const auto nearInner = [&](int column, int row) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int c = column + dx;
                const int r = row + dy;
                if (c >= 0 && r >= 0 && c < columns && r < rows && inner[static_cast<size_t>(r) * columns + c])
                    return true;
            }
        return false;
    };

    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            if (!paleAt(column, row) || !nearInner(column, row)) continue;
            const CGMExtents place = placeOf(column, row);
            const PixelView<uint8_t> view = out.Crop(place);
            for (int y = 0; y < view.Height(); ++y)
                for (int x = 0; x < view.Width(); ++x)
                    if (isPale(place.left + x, place.top + y)) view(x, y) = kMonoBlack;
        }
}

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
    gray.reset();
    return mono ? Clean(std::move(mono), binarization, /*detectPolarity=*/true) : WorkingMono{};
}

}  // namespace page
