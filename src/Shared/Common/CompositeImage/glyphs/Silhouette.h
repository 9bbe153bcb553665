#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/PixelView.h"

namespace glyphs {

// A glyph with its holes filled, seen in one of its quarter turns. It is a window on a table of running sums, so the
// marked pixels of any rectangle are counted in four reads, and a turn only changes the way in which the table is
// walked. Rectangles include both ends and are clipped to the glyph.
class Silhouette {
public:
    // sums(x, y) is the number of marked pixels in the columns before x and the rows before y.
    explicit Silhouette(PixelView<const int32_t> sums)
        : m_origin(&sums(0, 0)), m_rowStep(sums.Stride()), m_width(sums.Width() - 1), m_height(sums.Height() - 1) {}

    // As CGMBitmap::FlipInPlace turns by 90 degrees.
    Silhouette Turned() const {
        Silhouette turned = *this;
        turned.m_origin += m_width * m_columnStep;
        turned.m_columnStep = m_rowStep;
        turned.m_rowStep = -m_columnStep;
        turned.m_width = m_height;
        turned.m_height = m_width;
        return turned;
    }
    Silhouette Transposed() const {
        Silhouette transposed = *this;
        std::swap(transposed.m_columnStep, transposed.m_rowStep);
        std::swap(transposed.m_width, transposed.m_height);
        return transposed;
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    int Count(int left, int top, int right, int bottom) const {
        const int x0 = std::max(left, 0);
        const int y0 = std::max(top, 0);
        const int x1 = std::min(right + 1, m_width);
        const int y1 = std::min(bottom + 1, m_height);
        return x0 < x1 && y0 < y1 ? CountBetween(x0, y0, x1, y1) : 0;
    }
    bool InRow(int y, int left, int right) const { return Count(left, y, right, y) != 0; }
    bool InColumn(int x, int top, int bottom) const { return Count(x, top, x, bottom) != 0; }
    bool At(int x, int y) const { return Count(x, y, x, y) != 0; }

private:
    int CountBetween(int x0, int y0, int x1, int y1) const {
        const auto sum = [this](int x, int y) { return m_origin[x * m_columnStep + y * m_rowStep]; };
        // Walking one of the axes backwards changes the sign.
        return std::abs((sum(x1, y1) - sum(x0, y1)) - (sum(x1, y0) - sum(x0, y0)));
    }

    const int32_t* m_origin;
    ptrdiff_t m_columnStep = 1;
    ptrdiff_t m_rowStep;
    int m_width;
    int m_height;
};

}  // namespace glyphs
