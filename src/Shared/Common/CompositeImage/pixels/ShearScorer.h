#pragma once

#include <cstdint>
#include <vector>

#include "core/PixelView.h"

namespace pixels {

// Scores vertical shears of a mono raster about column 0 without carrying them out. A shear moves bands of columns, and
// with running sums of the ink along each row a band's share of every row count is one subtraction.
class ShearScorer {
public:
    explicit ShearScorer(PixelView<const uint8_t> mono);

    // What CGMBitmap::FindDifferentialSquareSum would say of the sheared raster.
    double Score(double degrees) const;

private:
    // For every row, the ink left of column x, modulo 2^16.
    const uint16_t* InkBefore(int x) const { return m_inkBefore.data() + static_cast<size_t>(x) * m_height; }

    int m_width;
    int m_height;
    std::vector<uint16_t> m_inkBefore;
};

}  // namespace pixels
