/*
 * Cuts a shear into bands of lines that move as one, and scores row counts for how level the text
 * lies.
 */
#include "core/Shear.h"

#include <algorithm>
#include <cmath>

#include "core/Units.h"

std::vector<ShearBand> ShearBands(int length, int pivot, double radians) {
    const double slope = std::tan(radians);
    if (slope == 0 || std::isnan(slope)) return {{0, length, 0}};

    // At nearly a right angle the bands are all but empty. Lines that would move this far have left any page, and so
    // they move together.
    constexpr int kFarthestShift = 1 << 20;
    const double bandLength = std::abs(1 / slope);
    const int direction = radians < 0 ? -1 : 1;

    std::vector<ShearBand> bands;
    const auto add = [&](int64_t begin, int64_t end, int shift) {
        begin = std::max<int64_t>(begin, 0);
        end = std::min<int64_t>(end, length);
        if (begin < end) bands.push_back({static_cast<int>(begin), static_cast<int>(end), shift});
    };

    // Kept in 64 bits: a tiny slope saturates this at the largest 32-bit value, and adding the
    // pivot would overflow an int.
    const int64_t half = Truncate(bandLength / 2);
    add(pivot - half, pivot + half, 0);
    int64_t edge = pivot + half;
    for (int i = 1; edge < length; ++i) {
        const int64_t end = i == kFarthestShift ? length : int64_t{pivot} + Round((i + 0.5) * bandLength);
        add(edge, end, i * direction);
        edge = end;
    }
    edge = pivot - half;
    for (int i = 1; edge > 0; ++i) {
        const int64_t begin = i == kFarthestShift ? 0 : int64_t{pivot} + Round(-(i + 0.5) * bandLength);
        add(begin, edge, -i * direction);
        edge = begin;
    }
    return bands;
}

double DifferentialSquareSum(std::span<const unsigned> rowCounts, unsigned width) {
    const int rows = static_cast<int>(rowCounts.size());
    const int bothMargins = std::min(rows / 10, Truncate(width * 0.05));
    // Never below 1, because the sum starts by reading row margin - 1. With 100 rows and a width
    // of 1000 the margin is 5.
    const int margin = bothMargins < 4 ? 1 : bothMargins / 2;

    double sum = 0;
    for (int y = margin; y < rows - margin; ++y) {
        const double difference = static_cast<double>(rowCounts[y]) - rowCounts[y - 1];
        sum += difference * difference;
    }
    return sum;
}
