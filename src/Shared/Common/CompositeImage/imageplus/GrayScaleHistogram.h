#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "pictrix/CxImage.h"
#include "platform/Export.h"

// How the grey levels of a page spread over sixteen bins. Ink and paper fill the two outermost used bins at either
// end, so a peak among the bins between them tells of real grey areas.
struct ORVAND_API GrayScaleHistogram {
    static constexpr int32_t kBins = 16;

    explicit GrayScaleHistogram(double peakFactor = 0) : factor(peakFactor) {}

    // Counts an 8-bit or 24-bit image without its margins. False, and no change, when that leaves nothing.
    bool Build(const CxImage& image, double marginInches);
    // False when there are no inner bins.
    bool Analyze();

    std::array<int32_t, kBins> bins{};
    // The middle levels of the darkest and the lightest bin in use.
    uint8_t lowest = kBins - 1;
    uint8_t highest = 0;
    int32_t maxCount = 0;
    // The mean count of the inner bins, and how many of them exceed `factor` times that.
    int32_t mean = 0;
    int32_t peaks = 0;
    double factor;
    bool valid = false;
};

// Hosts read the fields.
static_assert(sizeof(GrayScaleHistogram) == 96);
static_assert(offsetof(GrayScaleHistogram, lowest) == 64 && offsetof(GrayScaleHistogram, maxCount) == 68);
static_assert(offsetof(GrayScaleHistogram, factor) == 80 && offsetof(GrayScaleHistogram, valid) == 88);
