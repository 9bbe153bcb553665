/*
 * Counts the grey levels of a page inside its margins, then measures how the counts are spread.
 * Build must come before Analyze, which reads only the bins and the peak factor. Both set the
 * valid flag, so after Analyze it tells whether there were inner bins, no longer whether counting
 * succeeded.
 */
#include "imageplus/GrayScaleHistogram.h"

#include <algorithm>
#include <numeric>
#include <span>

#include "core/Units.h"
#include "imageplus/ImageRows.h"

namespace {

constexpr int32_t kLevelsPerBin = 16;
constexpr int32_t kOuterBins = 2;

uint8_t MiddleLevel(int32_t bin) { return static_cast<uint8_t>(bin * kLevelsPerBin + kLevelsPerBin / 2); }

}  // namespace

bool GrayScaleHistogram::Build(const CxImage& image, double marginInches) {
    if (image.GetBpp() != 8 && image.GetBpp() != 24) return false;
    const DWORD marginX = std::max(0, Truncate(image.GetXDPI() * marginInches));
    const DWORD marginY = std::max(0, Truncate(image.GetYDPI() * marginInches));
    // At 300 dpi, a margin of 0.25 inches takes 75 pixels from each side, so a width of 150 is
    // refused.
    if (2 * marginX >= image.GetWidth() || 2 * marginY >= image.GetHeight()) return false;

    *this = GrayScaleHistogram(factor);
    const DWORD width = image.GetWidth() - 2 * marginX;
    for (DWORD y = marginY; y < image.GetHeight() - marginY; ++y) {
        if (image.IsIndexed()) {
            for (const uint8_t level : imageplus::Row(image, y).subspan(marginX, width)) ++bins[level / kLevelsPerBin];
        } else {
            const uint8_t* row = image.GetBits(y);
            for (DWORD x = 0; x < width; ++x) ++bins[Luma(imageplus::ColorAt(row, marginX + x)) / kLevelsPerBin];
        }
    }
    maxCount = std::ranges::max(bins);
    valid = true;
    return true;
}

bool GrayScaleHistogram::Analyze() {
    int32_t first = kBins - 1;
    int32_t last = 0;
    for (int32_t bin = 0; bin < kBins; ++bin) {
        if (bins[bin] == 0) continue;
        first = std::min(first, bin);
        last = bin;
    }
    // Set even when the analysis then fails for lack of inner bins.
    lowest = MiddleLevel(first);
    highest = MiddleLevel(last);
    mean = 0;
    peaks = 0;

    // Bins 1 to 14 in use leave 14 - 4 = 10 inner ones, 3 to 12. Empty bins among them count
    // towards the mean. With no pixels counted, the result is negative.
    const int32_t innerBins = last - first + 1 - 2 * kOuterBins;
    valid = innerBins > 0;
    if (!valid) return false;

    const auto inner = std::span(bins).subspan(first + kOuterBins, innerBins);
    mean = static_cast<int32_t>(std::accumulate(inner.begin(), inner.end(), int64_t{0}) / innerBins);
    // Any count at all is infinitely more than a mean of 0.
    const auto isPeak = [this](int32_t count) { return mean == 0 ? count > 0 : Ratio(count, mean) > factor; };
    peaks = static_cast<int32_t>(std::ranges::count_if(inner, isPeak));
    return true;
}
