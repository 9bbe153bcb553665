#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// The arithmetic that all heuristics share. None of it can divide by zero or overflow a conversion.

inline constexpr double kPointsPerInch = 72.0;

// The nearest value that fits into 32 bits.
constexpr int32_t Saturate(int64_t value) {
    using Limits = std::numeric_limits<int32_t>;
    return static_cast<int32_t>(std::clamp<int64_t>(value, Limits::min(), Limits::max()));
}

// Drops the fraction. Values beyond 32 bits saturate, and not-a-number gives 0.
constexpr int32_t Truncate(double value) {
    using Limits = std::numeric_limits<int32_t>;
    if (value >= Limits::max()) return Limits::max();
    if (value > Limits::min()) return static_cast<int32_t>(value);
    return value < 0 ? Limits::min() : 0;
}

// Adds a half and drops the fraction: the nearest integer for values that are not negative.
constexpr int32_t Round(double value) { return Truncate(value + 0.5); }

// 0 for a zero denominator.
constexpr double Ratio(double numerator, double denominator) { return denominator == 0 ? 0 : numerator / denominator; }
constexpr double Percent(double part, double whole) { return Ratio(part * 100.0, whole); }

constexpr double PixelsToInches(double pixels, double dpi) { return Ratio(pixels, dpi); }
constexpr double PixelsToPoints(double pixels, double dpi) { return Ratio(pixels * kPointsPerInch, dpi); }
constexpr double PointsToPixels(double points, double dpi) { return points * dpi / kPointsPerInch; }

constexpr double PixelsToSquarePoints(double pixels, double dpi) {
    return Ratio(pixels * (kPointsPerInch * kPointsPerInch), dpi * dpi);
}

// A stroke's width in pixels. It is even, so that the stroke reaches equally far on both sides of its line.
constexpr int32_t LineWidthInPixels(double points, double dpi) {
    const int32_t pixels = Round(PointsToPixels(points, dpi));
    return pixels % 2 == 0 || pixels == std::numeric_limits<int32_t>::max() ? pixels : pixels + 1;
}

inline constexpr double kPi = 3.14159265358979323846;

constexpr double DegreesToRadians(double degrees) { return degrees / 180.0 * kPi; }
