#pragma once

#include <algorithm>
#include <cstdint>

#include "core/FillWorkBuffer.h"
#include "core/PixelView.h"

enum class Connectivity { Four, Eight };

// The library's one flood fill. It paints, run by run, the pixels that satisfy `belongs` and are connected to the seed,
// and reports each run as onRun(y, left, right), both ends included. A seed outside the view paints nothing, and so
// does a replacement that itself belongs, for that fill would never end.
template <Connectivity connectivity, class Pixel, class Belongs, class OnRun>
void FloodFillRuns(PixelView<Pixel> view, int seedX, int seedY, Belongs belongs,
                   typename PixelView<Pixel>::Value replacement, FillWorkBuffer& work, OnRun onRun) {
    if (!view.Contains(seedX, seedY) || !belongs(view(seedX, seedY)) || belongs(replacement)) return;

    constexpr int reach = connectivity == Connectivity::Eight ? 1 : 0;
    const int lastColumn = view.Width() - 1;
    const auto pushRuns = [&](int y, int from, int to) {
        const Pixel* row = view.Row(y).data();
        for (int x = from; x <= to; ++x) {
            if (!belongs(row[x])) continue;
            work.Push(x, y);
            while (x < to && belongs(row[x + 1])) ++x;
        }
    };

    work.Clear();
    work.Push(seedX, seedY);
    while (!work.IsEmpty()) {
        const FillWorkBuffer::Point point = work.Pop();
        const int y = static_cast<int>(point.y);
        Pixel* row = view.Row(y).data();
        int left = static_cast<int>(point.x);
        if (!belongs(row[left])) continue;

        int right = left;
        while (left > 0 && belongs(row[left - 1])) --left;
        while (right < lastColumn && belongs(row[right + 1])) ++right;
        std::fill(row + left, row + right + 1, replacement);
        onRun(y, left, right);

        const int from = std::max(left - reach, 0);
        const int to = std::min(right + reach, lastColumn);
        if (y + 1 < view.Height()) pushRuns(y + 1, from, to);
        if (y > 0) pushRuns(y - 1, from, to);
    }
}

struct FilledArea {
    int32_t pixels = 0;
    CGMExtents extents;  // not valid when nothing was painted
};

// The same fill for those who want only the size and the box of what was painted.
template <Connectivity connectivity, class Pixel, class Belongs>
FilledArea FloodFill(PixelView<Pixel> view, int seedX, int seedY, Belongs belongs,
                     typename PixelView<Pixel>::Value replacement, FillWorkBuffer& work) {
    FilledArea area;
    FloodFillRuns<connectivity>(view, seedX, seedY, belongs, replacement, work, [&](int y, int left, int right) {
        area.pixels += right - left + 1;
        area.extents = area.extents.Union({left, y, right, y});
    });
    return area;
}

// The usual `belongs`.
constexpr auto EqualTo(uint8_t target) {
    return [target](uint8_t value) { return value == target; };
}
