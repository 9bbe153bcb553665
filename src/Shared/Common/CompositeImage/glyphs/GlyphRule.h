#pragma once

#include <array>
#include <cstdint>

#include "glyphs/CGMGlyphShape.h"

// The turns, in the sense of CGMBitmap::FlipInPlace, after which a glyph reads upright.
enum OrientationMask : uint8_t {
    kReadsUpright = 1,
    kReadsAfter90 = 2,
    kReadsAfter180 = 4,
    kReadsAfter270 = 8,
};

// The orientation pass leaves out the rules for glyphs that say nothing about which way is up.
enum class GlyphPass { Text, Orientation };

// The classifier's answer; all zero when no rule matches.
struct GlyphReading {
    int rule = 0;             // counted from 1
    int mask = 0;             // OrientationMask bits
    char16_t character = 0;   // most rules name none
    bool recognized = false;  // distinct enough to vouch for text, and for its height
};

namespace glyphs {

// Both ends are left out.
struct Interval {
    double low = 0;
    double high = 0;

    constexpr bool Contains(double value) const { return low < value && value < high; }
};

// One row of the classifier's table: tests that must all hold, and the answer.
struct GlyphRule {
    uint64_t touchMask = 0;
    uint64_t touchValue = 0;
    StrokeFeatures features;  // kNoFeature where any value will do
    Interval aspect;
    Interval density;
    double minHeightPt = 0;  // left out, too
    Interval holePercent;    // not tested on glyphs without holes
    bool textOnly = false;

    uint8_t mask = 0;
    char16_t character = 0;
    bool recognized = false;

    bool Matches(const CGMGlyphShape& glyph) const {
        return (glyph.touches & touchMask) == touchValue && MatchesFeatures(glyph) && aspect.Contains(glyph.Aspect()) &&
               density.Contains(glyph.Density()) && glyph.HeightPt() > minHeightPt &&
               (glyph.holeCount == 0 || holePercent.Contains(glyph.HolePercent()));
    }

    constexpr bool MatchesFeatures(const StrokeFeatures& measured) const {
        const auto agree = [&](StrokeFeature StrokeFeatures::*feature) {
            return features.*feature == kNoFeature || features.*feature == measured.*feature;
        };
        return agree(&StrokeFeatures::verticalBalance) && agree(&StrokeFeatures::horizontalBalance) &&
               agree(&StrokeFeatures::holeVerticalBalance) && agree(&StrokeFeatures::holeHorizontalBalance) &&
               agree(&StrokeFeatures::rowSlant) && agree(&StrokeFeatures::columnSlant);
    }
};

inline constexpr int kMaxHoles = 5;
inline constexpr int kRuleCount = 477;
// The rules for glyphs with n holes are those from index kGroupStarts[n] to just before kGroupStarts[n + 1].
inline constexpr std::array<int, kMaxHoles + 2> kGroupStarts{0, 233, 414, 461, 468, 474, kRuleCount};

// Written by tools/glyph-rules.
extern const std::array<GlyphRule, kRuleCount> kGlyphRules;

}  // namespace glyphs
