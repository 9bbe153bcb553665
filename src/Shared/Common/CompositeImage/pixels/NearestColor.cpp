#include "pixels/NearestColor.h"

#include <algorithm>
#include <array>
#include <limits>

namespace pixels {
namespace {

constexpr int kCubeSide = 8;
constexpr int kCubesPerAxis = 256 / kCubeSide;
constexpr int kRememberedBits = 14;

// The least and the greatest squared distance between a palette entry and the colours of a cube.
struct Reach {
    int32_t least = 0;
    int32_t greatest = 0;

    void AddAxis(int entry, int inCube) {
        const int low = inCube - inCube % kCubeSide;
        const int high = low + kCubeSide - 1;
        const int nearest = std::max({low - entry, entry - high, 0});
        const int farthest = std::max(entry - low, high - entry);
        least += nearest * nearest;
        greatest += farthest * farthest;
    }
};

}  // namespace

NearestColor::NearestColor(std::span<const tagRGBQUAD> palette, std::optional<uint8_t> excluded)
    : m_cubes(kCubesPerAxis * kCubesPerAxis * kCubesPerAxis), m_remembered(size_t{1} << kRememberedBits) {
    for (size_t i = 0; i < std::min<size_t>(palette.size(), 256); ++i)
        if (excluded != i) m_entries.push_back({palette[i], static_cast<uint8_t>(i)});
}

NearestColor::Match NearestColor::Find(tagRGBQUAD color) {
    const uint32_t rgb = uint32_t{color.red} << 16 | uint32_t{color.green} << 8 | color.blue;
    // Fibonacci hashing: the top bits of the product depend on every bit of the colour.
    Remembered& slot = m_remembered[rgb * 0x9E3779B1u >> (32 - kRememberedBits)];
    if (slot.rgb != rgb) slot = {rgb, Search(color)};
    return slot.match;
}

NearestColor::Match NearestColor::Search(tagRGBQUAD color) {
    Cube& cube = m_cubes[(color.red / kCubeSide * kCubesPerAxis + color.green / kCubeSide) * kCubesPerAxis +
                         color.blue / kCubeSide];
    if (cube.count == 0) cube = ListCandidates(color);

    // With the index below the distance, the smallest key is the first of the nearest entries.
    int32_t best = std::numeric_limits<int32_t>::max() & ~0xFF;
    for (const Entry& entry : std::span(m_candidates).subspan(cube.begin, cube.count))
        best = std::min(best, SquaredDistance(entry.color, color) << 8 | entry.index);
    return {static_cast<uint8_t>(best), best >> 8};
}

NearestColor::Cube NearestColor::ListCandidates(tagRGBQUAD color) {
    std::array<int32_t, 256> least;
    int32_t bound = std::numeric_limits<int32_t>::max();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Reach reach;
        reach.AddAxis(m_entries[i].color.blue, color.blue);
        reach.AddAxis(m_entries[i].color.green, color.green);
        reach.AddAxis(m_entries[i].color.red, color.red);
        least[i] = reach.least;
        bound = std::min(bound, reach.greatest);
    }

    const size_t begin = m_candidates.size();
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (least[i] <= bound) m_candidates.push_back(m_entries[i]);
    return {static_cast<uint32_t>(begin), static_cast<uint32_t>(m_candidates.size() - begin)};
}

}  // namespace pixels
