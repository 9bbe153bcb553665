#include "pixels/PixelLoops.h"

namespace pixels {

LevelCounts CountLevels(PixelView<const uint8_t> view) {
    // Neighbours are often equal, and in a single table each would wait for the other's count.
    std::array<LevelCounts, 4> tables{};
    for (int y = 0; y < view.Height(); ++y) {
        const std::span<const uint8_t> row = view.Row(y);
        ForEachBlock(
            row, [&](size_t begin, size_t) { tables[0][row[begin]] += kBlockPixels; },
            [&](size_t begin, size_t end) {
                for (size_t x = begin; x < end; ++x) ++tables[x % tables.size()][row[x]];
            });
    }
    LevelCounts counts{};
    for (const LevelCounts& table : tables)
        for (size_t level = 0; level < counts.size(); ++level) counts[level] += table[level];
    return counts;
}

}  // namespace pixels
