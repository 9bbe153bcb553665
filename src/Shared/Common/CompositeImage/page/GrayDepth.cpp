/*
 * Picks a bit depth from measured reduction errors and the share of the commonest tone, with
 * separate thresholds for pieces to be read and pieces to be viewed.
 */
#include "page/GrayDepth.h"

namespace page {
namespace {

uint8_t BitsForReading(const GrayMeasures& m, GrayKind kind) {
    if (m.distance16 <= 3.1 && m.dominantPercent > 45.0) {
        const double tolerance = kind == GrayKind::Foreground ? 9.0 : 13.5;
        // With distance2 at 10, a foreground gets 2 bits, while an opaque background is still
        // within 13.5 and gets 1.
        return !m.transparent && m.distance2 <= tolerance ? 1 : 2;
    }
    return m.distance16 < 5.0 && m.distance8 < 7.0 ? 3 : 4;
}

// The more of a piece is one flat tone, the more error it can bear.
uint8_t BitsForViewing(const GrayMeasures& m, GrayKind kind) {
    const auto bearsSixteen = [&](double distance, double percent) {
        return m.distance16 <= distance && m.dominantPercent > percent;
    };
    // A case that breaks falls to the shared test below: a transparent background with distance16
    // at 3.5 and 60 percent gets 4 bits.
    switch (kind) {
        case GrayKind::WholePage:
            if (bearsSixteen(4.1, 80.0) || bearsSixteen(3.85, 75.0)) return 4;
            break;
        case GrayKind::Background:
            if (!m.transparent && m.distance2 < 20.0 && m.dominantPercent > 79.99) return 1;
            break;
        case GrayKind::Foreground:
            if (m.distance4 < 16.0) return 2;
            break;
    }
    return bearsSixteen(3.75, 55.0) ? 4 : GrayDepth::kAllLevels;
}

}  // namespace

GrayDepth ChooseGrayDepth(const GrayMeasures& m, GrayKind kind, bool forOcr) {
    if (!forOcr) return {.bits = BitsForViewing(m, kind), .mayFallToTwoLevels = kind != GrayKind::Foreground};
    // At 15 percent or less the defaults stand: 8 bits and no mustOcr, although reading was asked
    // for.
    if (m.dominantPercent > 15.0) return {.bits = BitsForReading(m, kind), .mustOcr = true};
    return {};
}

}  // namespace page
