#include "pixels/PixelLoops.h"

namespace pixels {

bool IsBlackAndWhite(std::span<const uint8_t> levels) {
    // Adding 1 makes 0 of white and 1 of black.
    uint8_t bits = 0;
    for (const uint8_t level : levels) bits |= static_cast<uint8_t>(level + 1);
    return bits <= 1;
}

LevelCounts CountLevels(PixelView<const uint8_t> view) {
    // Neighbours are often equal, and in a single table each would wait for the other's count.
    std::array<LevelCounts, 4> tables{};
    for (int y = 0; y < view.Height(); ++y) {
        const std::span<const uint8_t> row = view.Row(y);
        if (IsBlackAndWhite(row)) {
            const size_t black = CountBytes(row, kGrayBlack);
            tables[0][kGrayBlack] += static_cast<uint32_t>(black);
            tables[0][kGrayWhite] += static_cast<uint32_t>(row.size() - black);
            continue;
        }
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
