/*
 * Answers a lookup from a hashed table of recent colours, or else by scanning the candidates of
 * the colour's cube. An unseen cube is listed first, from per-axis distance bounds that are
 * measured once and reused. Lookups fill the cubes, candidates and remembered answers as they go,
 * so even a search changes the object, and threads can't share one without a lock.
 */
#include "pixels/NearestColor.h"

#include <algorithm>
#include <array>
#include <limits>

namespace pixels {
namespace {

constexpr int kCubeSide = 8;
constexpr int kCubesPerAxis = 256 / kCubeSide;
constexpr int kRememberedBits = 14;

}  // namespace

NearestColor::NearestColor(std::span<const tagRGBQUAD> palette, std::optional<uint8_t> excluded)
    : m_cubes(kCubesPerAxis * kCubesPerAxis * kCubesPerAxis), m_remembered(size_t{1} << kRememberedBits) {
    // Entries keep their palette index, so leaving one out doesn't shift the answers. The cap
    // keeps every index within a byte.
    for (size_t i = 0; i < std::min<size_t>(palette.size(), 256); ++i)
        if (excluded != i) m_entries.push_back({palette[i], static_cast<uint8_t>(i)});
}

NearestColor::Match NearestColor::Find(tagRGBQUAD color) {
    const uint32_t rgb = uint32_t{color.red} << 16 | uint32_t{color.green} << 8 | color.blue;
    // Fibonacci hashing: the top bits of the product depend on every bit of the colour.
    Remembered& slot = m_remembered[rgb * 0x9E3779B1u >> (32 - kRememberedBits)];
    // A colour that hashes to a taken slot replaces the older answer.
    if (slot.rgb != rgb) slot = {rgb, Search(color)};
    return slot.match;
}

NearestColor::Match NearestColor::Search(tagRGBQUAD color) {
    Cube& cube = m_cubes[(color.red / kCubeSide * kCubesPerAxis + color.green / kCubeSide) * kCubesPerAxis +
                         color.blue / kCubeSide];
    if (cube.count == 0) cube = ListCandidates(color);

    // With the index below the distance, the smallest key is the first of the nearest entries.
    int32_t best = std::numeric_limits<int32_t>::max() & ~0xFF;
    // Distance 5 at index 3 gives the key 5 * 256 + 3 = 1283, which beats 1284, the same distance
    // at index 4.
    for (const Entry& entry : std::span(m_candidates).subspan(cube.begin, cube.count))
        best = std::min(best, SquaredDistance(entry.color, color) << 8 | entry.index);
    return {static_cast<uint8_t>(best), best >> 8};
}

void NearestColor::MeasureReaches() {
    const size_t count = m_entries.size();
    m_reaches.resize(3 * kCubesPerAxis * count);
    for (int axis = 0; axis < 3; ++axis) {
        for (int position = 0; position < kCubesPerAxis; ++position) {
            const int low = position * kCubeSide;
            const int high = low + kCubeSide - 1;
            AxisReach* const reaches = m_reaches.data() + (axis * kCubesPerAxis + position) * count;
            for (size_t i = 0; i < count; ++i) {
                const tagRGBQUAD& color = m_entries[i].color;
                const int value = axis == 0 ? color.blue : axis == 1 ? color.green : color.red;
                // For the cube side 64 to 71, a value of 60 has nearest 4 and farthest 11; a value
                // of 66, inside it, has 0 and 5.
                const int nearest = std::max({low - value, value - high, 0});
                const int farthest = std::max(value - low, high - value);
                reaches[i] = {nearest * nearest, farthest * farthest};
            }
        }
    }
}

NearestColor::Cube NearestColor::ListCandidates(tagRGBQUAD color) {
    const size_t count = m_entries.size();
    if (m_reaches.empty()) MeasureReaches();
    // A palette without entries has no reaches, and its pointers are not indexed.
    const auto along = [&](int axis, uint8_t channel) {
        return m_reaches.data() + (axis * kCubesPerAxis + channel / kCubeSide) * count;
    };
    const AxisReach* const blue = along(0, color.blue);
    const AxisReach* const green = along(1, color.green);
    const AxisReach* const red = along(2, color.red);

    std::array<int32_t, 256> least;
    int32_t bound = std::numeric_limits<int32_t>::max();
    for (size_t i = 0; i < count; ++i) {
        least[i] = blue[i].least + green[i].least + red[i].least;
        bound = std::min(bound, blue[i].greatest + green[i].greatest + red[i].greatest);
    }

    const size_t begin = m_candidates.size();
    // Some entry lies within the bound of every colour in the cube, so one whose least exceeds it
    // can't win. Equality stays in, since a tie goes to the lower index.
    for (size_t i = 0; i < count; ++i)
        if (least[i] <= bound) m_candidates.push_back(m_entries[i]);
    // At most 32767 cubes of 256 entries come before, so begin stays under 2^23.
    return {static_cast<uint32_t>(begin), static_cast<uint32_t>(m_candidates.size() - begin)};
}

}  // namespace pixels
