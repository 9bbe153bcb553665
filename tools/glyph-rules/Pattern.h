#pragma once

#include <array>
#include <cstdint>

#include "glyphs/GlyphRule.h"
#include "glyphs/TouchWord.h"

// Glyphs and the tests of rules in a form that millions of samples can be searched in.
namespace rules {

enum Measure { kAspect, kDensity, kHolePercent, kHeight, kMeasureCount };

inline constexpr int kBinCount = 256;
using Bins = std::array<uint8_t, kMeasureCount>;

uint8_t BinOf(Measure measure, double value);

// The six stroke features take two bits each in the gaps of the touch word; these are the lower ones.
inline constexpr std::array<int, 6> kFeatureShifts{10, 50, 52, 54, 58, 62};
inline constexpr uint64_t kFeatureBits = ~glyphs::kAllTouches & 0x5555555555555555;

struct Point {
    uint64_t key = 0;  // touches and features
    Bins bins{};

    static Point Of(const CGMGlyphShape& glyph);
};

// A test is named by one bit of the key; that of a feature covers the next higher bit as well.
constexpr uint64_t BitsOfTests(uint64_t tests) { return tests | (tests & kFeatureBits) << 1; }
constexpr uint64_t TestsOfBits(uint64_t bits) { return (bits & ~(kFeatureBits << 1)) | (bits >> 1 & kFeatureBits); }

struct Pattern {
    uint64_t mask = 0;
    uint64_t value = 0;
    Bins low{};  // both ends included
    Bins high{};

    uint64_t FailedTests(const Point& point) const { return TestsOfBits((point.key ^ value) & mask); }
    // A bit for each Measure.
    unsigned FailedMeasures(const Point& point) const {
        unsigned failed = 0;
        for (int m = 0; m < kMeasureCount; ++m) failed |= (point.bins[m] < low[m] || point.bins[m] > high[m]) << m;
        return failed;
    }

    // The same tests as a rule that answers nothing yet.
    glyphs::GlyphRule ToRule(int holes) const;

    friend bool operator==(const Pattern&, const Pattern&) = default;
};

}  // namespace rules
