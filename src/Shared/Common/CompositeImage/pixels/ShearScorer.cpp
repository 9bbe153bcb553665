#include "pixels/ShearScorer.h"

#include <algorithm>
#include <limits>

#include "core/Shear.h"
#include "core/Units.h"

namespace pixels {

ShearScorer::ShearScorer(PixelView<const uint8_t> mono)
    : m_width(mono.Width()), m_height(mono.Height()), m_inkBefore((static_cast<size_t>(m_width) + 1) * m_height) {
    // The sums lie column by column. A few rows at a time keep both sides of that transposition in the cache.
    constexpr int kRowsAtOnce = 32;
    for (int top = 0; top < m_height; top += kRowsAtOnce) {
        const int end = std::min(top + kRowsAtOnce, m_height);
        uint16_t* before = m_inkBefore.data();
        for (int x = 0; x < m_width; ++x, before += m_height) {
            uint16_t* after = before + m_height;
            for (int y = top; y < end; ++y) after[y] = static_cast<uint16_t>(before[y] + (mono(x, y) == kMonoBlack));
        }
    }
}

double ShearScorer::Score(double degrees) const {
    // The difference of two sums is exact over this many columns.
    constexpr int kMaxColumns = std::numeric_limits<uint16_t>::max();

    // In this order of operations: a different last bit of the angle can move the edge of a band.
    const double radians = degrees * kPi / 180;
    std::vector<unsigned> rowCounts(m_height);
    for (const ShearBand& band : ShearBands(m_width, 0, radians)) {
        const int firstRow = std::max(0, -band.shift);
        const int endRow = std::min(m_height, m_height - band.shift);
        for (int x = band.begin; x < band.end; x += kMaxColumns) {
            const uint16_t* left = InkBefore(x);
            const uint16_t* right = InkBefore(x + std::min(band.end - x, kMaxColumns));
            for (int y = firstRow; y < endRow; ++y)
                rowCounts[y + band.shift] += static_cast<uint16_t>(right[y] - left[y]);
        }
    }
    return DifferentialSquareSum(rowCounts, static_cast<unsigned>(m_width));
}

}  // namespace pixels
