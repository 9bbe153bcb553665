/*
 * Converts measured glyphs into the binned, bit-packed form that the search uses, and patterns of
 * that form back into rules. BinOf and ToRule read the same edge tables, so the bounds of a rule
 * fall exactly where the bins were cut. Point::Of and ToRule must likewise agree on how features
 * are packed into the key.
 */
#include "Pattern.h"

#include <algorithm>
#include <cmath>

namespace rules {
namespace {

constexpr std::array<StrokeFeature StrokeFeatures::*, 6> kFeatures{
    &StrokeFeatures::verticalBalance,       &StrokeFeatures::horizontalBalance, &StrokeFeatures::holeVerticalBalance,
    &StrokeFeatures::holeHorizontalBalance, &StrokeFeatures::rowSlant,          &StrokeFeatures::columnSlant};

using Edges = std::array<double, kBinCount + 1>;

// The edges between bins become the bounds of rules. They have few digits, and avoid the simple fractions that small
// glyphs hit exactly.
const Edges& EdgesOf(Measure measure) {
    static const auto tables = [] {
        std::array<Edges, kMeasureCount> edges{};
        for (int i = 0; i <= kBinCount; ++i) {
            // 32 bins to each doubling. Edges 127 and 128 are 0.9892 and 1.0109, so a square glyph
            // lies in the middle of a bin.
            edges[kAspect][i] = std::round(1e4 * std::exp2((i - 127.5) / 32)) / 1e4;
            edges[kDensity][i] = (40 * i + 1) / 1e4;
            edges[kHolePercent][i] = (40 * i + 1) / 1e2;
            edges[kHeight][i] = (25 * i - 1) / 1e2;
        }
        return edges;
    }();
    return tables[measure];
}

}  // namespace

uint8_t BinOf(Measure measure, double value) {
    const Edges& edges = EdgesOf(measure);
    // Only the 255 inner edges are searched, so the result is 0 to 255 and outliers land in the
    // end bins. A density of 0.5 lies between edge 124 (0.4961) and edge 125 (0.5001), which gives
    // bin 124.
    return static_cast<uint8_t>(std::upper_bound(edges.begin() + 1, edges.end() - 1, value) - (edges.begin() + 1));
}

Point Point::Of(const CGMGlyphShape& glyph) {
    Point point{glyph.touches,
                {BinOf(kAspect, glyph.Aspect()), BinOf(kDensity, glyph.Density()),
                 BinOf(kHolePercent, glyph.HolePercent()), BinOf(kHeight, glyph.HeightPt())}};
    // Adding 1 makes a feature of -1 fit its two bits without a sign; ToRule subtracts it again.
    for (size_t i = 0; i < kFeatures.size(); ++i)
        point.key |= static_cast<uint64_t>(glyph.*kFeatures[i] + 1) << kFeatureShifts[i];
    return point;
}

glyphs::GlyphRule Pattern::ToRule(int holes) const {
    const auto intervalOf = [&](Measure measure) {
        // The high bin is included, so the interval ends at the edge above it; for bin 255 that is
        // the extra last edge.
        return glyphs::Interval{EdgesOf(measure)[low[measure]], EdgesOf(measure)[high[measure] + 1]};
    };
    glyphs::GlyphRule rule{.touchMask = mask & glyphs::kAllTouches,
                           .touchValue = value & glyphs::kAllTouches,
                           .aspect = intervalOf(kAspect),
                           .density = intervalOf(kDensity),
                           .minHeightPt = intervalOf(kHeight).low,
                           .holePercent = holes > 0 ? intervalOf(kHolePercent) : glyphs::Interval{}};
    for (size_t i = 0; i < kFeatures.size(); ++i) {
        // The lower bit of the pair stands for the whole test. Features that aren't tested keep
        // the rule's default.
        if (mask >> kFeatureShifts[i] & 1)
            rule.features.*kFeatures[i] = static_cast<StrokeFeature>((value >> kFeatureShifts[i] & 3) - 1);
    }
    return rule;
}

}  // namespace rules
