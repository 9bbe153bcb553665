#pragma once

#include <cstdint>

// How many grey levels a piece of a page keeps on the compression roads.
namespace page {

enum class GrayKind { Foreground, WholePage, Background };

// What reducing the piece would cost.
struct GrayMeasures {
    double distance2 = 0;  // the error left by 2 levels, and so on
    double distance4 = 0;
    double distance8 = 0;
    double distance16 = 0;
    double dominantPercent = 0;  // of the pixels, at the commonest of 16 levels
    bool transparent = false;    // two levels leave no room for that
};

struct GrayDepth {
    static constexpr uint8_t kAllLevels = 8;

    uint8_t bits = kAllLevels;
    bool mustOcr = false;
    bool mayFallToTwoLevels = true;  // should it turn out too large
};

GrayDepth ChooseGrayDepth(const GrayMeasures& m, GrayKind kind, bool forOcr);

}  // namespace page
